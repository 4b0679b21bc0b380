#pragma once

#include "app/mainwindow/MainWindow.h"

namespace tavrel::app {

// The main window's widgets, for the tests and benchmarks that drive the
// window as a user does: they click its buttons, type into its editors and
// read its panels. The program itself hands each part of the window only the
// widgets that part wires.
inline const MainWindowUi &widgetsOf(const MainWindow &main) { return main.m_ui; }

}  // namespace tavrel::app
