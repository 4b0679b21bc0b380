/*
 * Builds the modeless Find dialog: a text box, whole-word and match-case boxes, an Up/Down choice
 * and two buttons laid out in one grid. Callers read and set the choices through accessors that go
 * straight to the widgets, so the values last while the dialog is merely hidden. Find Next only
 * emits OnFind; the search itself belongs to whatever is connected to that signal.
 */
#include "FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrel::app {

TFindDialog::TFindDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FD"));
    setWindowTitle(QStringLiteral("Find"));
    // Modeless, so show() in Execute returns at once and the song editor keeps taking input.
    setModal(false);

    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    auto *label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(edFind);

    cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
    cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));

    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    rbUp = new QRadioButton(QStringLiteral("&Up"), direction);
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown = new QRadioButton(QStringLiteral("&Down"), direction);
    rbDown->setObjectName(QStringLiteral("rbDown"));
    rbDown->setChecked(true);
    auto *dirRow = new QHBoxLayout(direction);
    dirRow->addWidget(rbUp);
    dirRow->addWidget(rbDown);

    btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnFindNext->setDefault(true);
    // Starts disabled because the text box starts empty; the textChanged connection below turns it
    // on, also when setFindText puts text in.
    btnFindNext->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edFind, 0, 1, 1, 2);
    grid->addWidget(btnFindNext, 0, 3);
    grid->addWidget(cbWholeWord, 1, 0, 1, 2);
    // The Direction group spans rows 1 and 2 of column 2, beside both check boxes.
    grid->addWidget(direction, 1, 2, 2, 1);
    grid->addWidget(btnCancel, 1, 3);
    grid->addWidget(cbMatchCase, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // Nothing to look for until something is typed.
    connect(edFind, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnFindNext->setEnabled(!text.isEmpty()); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { Q_EMIT OnFind(); });
    // Cancel only hides the dialog, so its text and choices are kept for the next Find Next.
    connect(btnCancel, &QPushButton::clicked, this, &TFindDialog::CloseDialog);
}

QString TFindDialog::FindText() const { return edFind->text(); }
void TFindDialog::setFindText(const QString &text) { edFind->setText(text); }
bool TFindDialog::MatchCase() const { return cbMatchCase->isChecked(); }
void TFindDialog::setMatchCase(bool on) { cbMatchCase->setChecked(on); }
bool TFindDialog::WholeWord() const { return cbWholeWord->isChecked(); }
void TFindDialog::setWholeWord(bool on) { cbWholeWord->setChecked(on); }
bool TFindDialog::Down() const { return rbDown->isChecked(); }

void TFindDialog::Execute(const QPoint &topLeft) {
    move(topLeft);
    show();
    raise();
    activateWindow();
    // Focus plus select-all means typing straight away replaces the previous search text.
    edFind->setFocus();
    edFind->selectAll();
}

}  // namespace tavrel::app
