#include "frmPreviewPrint.h"

namespace tavrel::app {

TPreviewPrint *PreviewPrint = nullptr;

TPreviewPrint::TPreviewPrint(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Print Preview"), SavedPlace{QStringLiteral("PrintPreview"), false, true, true, true}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("PreviewPrint"));
}

}  // namespace tavrel::app
