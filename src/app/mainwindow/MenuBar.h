#pragma once

class QMainWindow;
class QMenuBar;

namespace tavrel::app {

// The window's menu bar, made without reading any picture file.
//
// A menu bar asks the style for the picture of its overflow button as it is
// made, and the Fusion style reads that picture from a PNG file; Qt's first
// read of a PNG file by name loads every image-format plugin (and the icon
// theme machinery) to ask each whether it can read PNG, which costs the
// start-up several milliseconds. The overflow button shows only when the
// menus do not fit, so its picture is fetched from the same style when it is
// first drawn instead. Without a fitting style (a style sheet already set, a
// style not made by name) the menu bar is made the ordinary way.
QMenuBar *createMenuBar(QMainWindow &window);

}  // namespace tavrel::app
