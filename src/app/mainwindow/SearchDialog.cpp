/*
 * Builds the part the Find and Replace dialogs share: the find field and its label, two match
 * checkboxes, and the Find Next and Cancel buttons, all owned by the dialog as Qt children. Find
 * Next is the default button and is enabled only while the find field holds text; its click
 * becomes findRequested. Cancel only hides the dialog, so texts and choices survive until it is
 * shown again. A subclass makes its own layout from the accessors and fixes Tab order with
 * setTabChain. showAt places, raises and focuses the dialog with the find text selected.
 */
#include "SearchDialog.h"

#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrel::app {

SearchDialog::SearchDialog(const QString &objectName, const QString &title, QWidget *parent) : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    // Modeless, so the editor stays usable while the dialog is up.
    setModal(false);
    platform::keepOnlyCloseBox(this);

    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("edFind"));
    m_findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_findLabel->setBuddy(m_findEdit);

    m_wholeWordBox = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWordBox->setObjectName(QStringLiteral("cbWholeWord"));
    m_matchCaseBox = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCaseBox->setObjectName(QStringLiteral("cbMatchCase"));

    m_findNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    m_findNextButton->setObjectName(QStringLiteral("btnFindNext"));
    // As the default button, Enter in the find field runs Find Next when it is enabled.
    m_findNextButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));

    // Nothing to look for until something is typed.
    m_findNextButton->setEnabled(false);
    connect(m_findEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_findNextButton->setEnabled(!text.isEmpty()); });
    connect(m_findNextButton, &QPushButton::clicked, this, [this] { Q_EMIT findRequested(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &SearchDialog::closeDialog);
}

void SearchDialog::setTabChain(std::initializer_list<QWidget *> order) {
    QWidget *previous = nullptr;
    // Each widget is linked to the one before it: for {a, b, c} this calls setTabOrder(a, b), then
    // setTabOrder(b, c), and the first widget has no predecessor.
    for (QWidget *w : order) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

QString SearchDialog::findText() const { return m_findEdit->text(); }
void SearchDialog::setFindText(const QString &text) { m_findEdit->setText(text); }
bool SearchDialog::matchCase() const { return m_matchCaseBox->isChecked(); }
void SearchDialog::setMatchCase(bool on) { m_matchCaseBox->setChecked(on); }
bool SearchDialog::wholeWord() const { return m_wholeWordBox->isChecked(); }
void SearchDialog::setWholeWord(bool on) { m_wholeWordBox->setChecked(on); }

void SearchDialog::showAt(const QPoint &topLeft) {
    // A palette that stays on top would otherwise cover the field typed in.
    platform::QtDialogs::standAboveWhileNeeded(this);
    // Its frame at the place, the first time too, before the window manager
    // has told how large the frame is.
    platform::showFrameAt(this, topLeft);
    raise();
    activateWindow();
    // With the old text selected, typing replaces it straight away.
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

}  // namespace tavrel::app
