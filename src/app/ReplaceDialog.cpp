/*
 * Builds the modeless Replace dialog and turns its buttons into signals. Find Next emits OnFind,
 * and Replace and Replace All emit OnReplace with false or true; whoever listens does the
 * searching. The getters and setters read and write the boxes and check boxes directly, so texts
 * and choices live in the widgets between showings. Cancel only hides the window, and Execute
 * later moves, shows and focuses it again.
 */
#include "ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrel::app {

TReplaceDialog::TReplaceDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RD"));
    setWindowTitle(QStringLiteral("Replace"));
    // Not modal, so the song editor keeps taking input while the dialog stays open.
    setModal(false);

    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edReplace = new QLineEdit(this);
    edReplace->setObjectName(QStringLiteral("edReplace"));
    auto *findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(edFind);
    auto *replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(edReplace);

    cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
    cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));

    btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    // As the default button, Find Next is what Enter in either text box presses.
    btnFindNext->setDefault(true);
    btnReplace = new QPushButton(QStringLiteral("&Replace"), this);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(edFind, 0, 1);
    grid->addWidget(btnFindNext, 0, 2);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(edReplace, 1, 1);
    grid->addWidget(btnReplace, 1, 2);
    grid->addWidget(cbWholeWord, 2, 0, 1, 2);
    grid->addWidget(btnReplaceAll, 2, 2);
    grid->addWidget(cbMatchCase, 3, 0, 1, 2);
    grid->addWidget(btnCancel, 3, 2);
    // Only the text column grows when the dialog is widened; labels and buttons keep their width.
    grid->setColumnStretch(1, 1);

    // The three action buttons are usable only while the find text is not empty. Called once with
    // an empty text, they start disabled. After that, textChanged also fires for setFindText, so
    // text set from code enables them too.
    auto follow = [this](const QString &text) {
        for (QPushButton *b : {btnFindNext, btnReplace, btnReplaceAll})
            b->setEnabled(!text.isEmpty());
    };
    follow(QString());
    connect(edFind, &QLineEdit::textChanged, this, follow);
    connect(btnFindNext, &QPushButton::clicked, this, [this] { Q_EMIT OnFind(); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { Q_EMIT OnReplace(false); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { Q_EMIT OnReplace(true); });
    // Cancel hides rather than closes, so the find text, replace text and options are still there
    // at the next Execute.
    connect(btnCancel, &QPushButton::clicked, this, &TReplaceDialog::CloseDialog);
}

QString TReplaceDialog::FindText() const { return edFind->text(); }
void TReplaceDialog::setFindText(const QString &text) { edFind->setText(text); }
QString TReplaceDialog::ReplaceText() const { return edReplace->text(); }
void TReplaceDialog::setReplaceText(const QString &text) { edReplace->setText(text); }
bool TReplaceDialog::MatchCase() const { return cbMatchCase->isChecked(); }
void TReplaceDialog::setMatchCase(bool on) { cbMatchCase->setChecked(on); }
bool TReplaceDialog::WholeWord() const { return cbWholeWord->isChecked(); }
void TReplaceDialog::setWholeWord(bool on) { cbWholeWord->setChecked(on); }

// show brings a hidden dialog back, and raise with activateWindow brings one already open to the
// front. Selecting all the find text lets the next typing replace the old search.
void TReplaceDialog::Execute(const QPoint &topLeft) {
    move(topLeft);
    show();
    raise();
    activateWindow();
    edFind->setFocus();
    edFind->selectAll();
}

}  // namespace tavrel::app
