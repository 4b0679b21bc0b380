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
    setModal(false);
    platform::keepOnlyCloseBox(this);

    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(edFind);

    cbWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    cbWholeWord->setObjectName(QStringLiteral("cbWholeWord"));
    cbMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));

    btnFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnFindNext->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    // Nothing to look for until something is typed.
    btnFindNext->setEnabled(false);
    connect(edFind, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnFindNext->setEnabled(!text.isEmpty()); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { Q_EMIT OnFind(); });
    connect(btnCancel, &QPushButton::clicked, this, &SearchDialog::CloseDialog);
}

void SearchDialog::setTabChain(std::initializer_list<QWidget *> order) {
    QWidget *previous = nullptr;
    for (QWidget *w : order) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

QString SearchDialog::FindText() const { return edFind->text(); }
void SearchDialog::setFindText(const QString &text) { edFind->setText(text); }
bool SearchDialog::MatchCase() const { return cbMatchCase->isChecked(); }
void SearchDialog::setMatchCase(bool on) { cbMatchCase->setChecked(on); }
bool SearchDialog::WholeWord() const { return cbWholeWord->isChecked(); }
void SearchDialog::setWholeWord(bool on) { cbWholeWord->setChecked(on); }

void SearchDialog::Execute(const QPoint &topLeft) {
    move(topLeft);
    show();
    raise();
    activateWindow();
    edFind->setFocus();
    edFind->selectAll();
}

}  // namespace tavrel::app
