#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// The print preview: position and size read on every show, written when it closes.
class TPreviewPrint : public ToolWindow {
    Q_OBJECT
public:
    TPreviewPrint(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TPreviewPrint *PreviewPrint;

}  // namespace tavrel::app
