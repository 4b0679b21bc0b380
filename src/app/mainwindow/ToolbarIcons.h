#pragma once

#include <QIcon>
#include <QPixmap>

namespace tavrel::app {

// The pictures of the main window's toolbar buttons and menu items. Drawn
// here rather than taken from an icon theme: a fresh Debian desktop (or none
// at all under Xvfb) may have no theme, and the toolbars must not come up
// blank.
class ToolbarIcons {
public:
    enum class Pic {
        Open, New, Save, SaveAs, Process, Format, Reload, Undo, Redo, Find, Replace, Cut, Copy, Paste, Delete,
        Transpose, Up, Down, Chords, Settings, Words, Print, PrintPreview, Refresh, FontColor, FontBack, Grow,
        Shrink, FontSelect, Bold, Italic, Underline, AlignLeft, AlignCenter, AlignRight, Fakebook, Exit, Help,
        Web, Mail, Styles, Tags, ChordNames, PageBreak,
    };

    static constexpr int kPictureSide = 24;

    // Menus and both toolbars share pictures; each is drawn once per run, and
    // only when first shown: the hidden tab's buttons and the menus' items wait.
    static QIcon icon(Pic pic);
    // The picture itself, drawn now.
    static QPixmap draw(Pic pic);
};

}  // namespace tavrel::app
