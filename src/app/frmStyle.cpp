/*
 * Builds the style-chooser tool window, whose SavedPlace is keyed "StylesSelect", and puts an
 * empty, non-editable combo box at 12,12.
 */
#include "frmStyle.h"
#include <QComboBox>

namespace tavrel::app {

TStyleSelect *StyleSelect = nullptr;

TStyleSelect::TStyleSelect(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Select Interface Style"), SavedPlace{QStringLiteral("StylesSelect"), false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("StyleSelect"));
    cbStyles = new QComboBox(this);
    cbStyles->setObjectName(QStringLiteral("cbStyles"));
    cbStyles->setEditable(false);
    // The box is 240 pixels wide, and its height comes from its own size hint, so it fits the font
    // in use.
    cbStyles->setGeometry(12, 12, 240, cbStyles->sizeHint().height());
}

}  // namespace tavrel::app
