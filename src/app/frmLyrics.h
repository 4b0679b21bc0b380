#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// The set-list creator: place read on every show, written when it closes.
class TLyrics : public ToolWindow {
    Q_OBJECT
public:
    TLyrics(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TLyrics *Lyrics;

}  // namespace tavrel::app
