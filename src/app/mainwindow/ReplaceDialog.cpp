#include "ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrel::app {

ReplaceDialog::ReplaceDialog(QWidget *parent)
    : SearchDialog(QStringLiteral("RD"), QStringLiteral("Replace"), parent) {
    edReplace = new QLineEdit(this);
    edReplace->setObjectName(QStringLiteral("edReplace"));
    auto *replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(edReplace);

    btnReplace = new QPushButton(QStringLiteral("&Replace"), this);
    btnReplace->setObjectName(QStringLiteral("btnReplace"));
    btnReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    btnReplaceAll->setObjectName(QStringLiteral("btnReplaceAll"));
    setTabChain({edFind, edReplace, cbWholeWord, cbMatchCase, btnFindNext, btnReplace, btnReplaceAll, btnCancel});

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
    grid->setColumnStretch(1, 1);
    // A fixed dialog: a larger one only spreads its controls apart.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Replacing needs something to look for, as finding does.
    auto follow = [this](const QString &text) {
        for (QPushButton *b : {btnReplace, btnReplaceAll})
            b->setEnabled(!text.isEmpty());
    };
    follow(QString());
    connect(edFind, &QLineEdit::textChanged, this, follow);
    connect(btnReplace, &QPushButton::clicked, this, [this] { Q_EMIT OnReplace(false); });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] { Q_EMIT OnReplace(true); });
}

QString ReplaceDialog::ReplaceText() const { return edReplace->text(); }
void ReplaceDialog::setReplaceText(const QString &text) { edReplace->setText(text); }

}  // namespace tavrel::app
