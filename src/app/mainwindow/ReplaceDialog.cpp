/*
 * Builds the Replace dialog on top of the shared search dialog by adding a replacement field and
 * Replace and Replace All buttons. It lays every control out in a four-row grid and fixes the Tab
 * order. Both replace buttons follow whether the find field is empty, and their clicks become
 * replaceRequested(false) or replaceRequested(true). The replacing itself is left to whoever
 * listens.
 */
#include "ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavrel::app {

ReplaceDialog::ReplaceDialog(QWidget *parent)
    : SearchDialog(QStringLiteral("RD"), QStringLiteral("Replace"), parent) {
    m_replaceEdit = new QLineEdit(this);
    m_replaceEdit->setObjectName(QStringLiteral("edReplace"));
    auto *replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(m_replaceEdit);

    m_replaceButton = new QPushButton(QStringLiteral("&Replace"), this);
    m_replaceButton->setObjectName(QStringLiteral("btnReplace"));
    m_replaceAllButton = new QPushButton(QStringLiteral("Replace &All"), this);
    m_replaceAllButton->setObjectName(QStringLiteral("btnReplaceAll"));
    // The base constructor has already made the shared widgets, so without this chain the replace
    // field and buttons would come after Cancel in Tab order.
    setTabChain({findEdit(), m_replaceEdit, wholeWordBox(), matchCaseBox(), findNextButton(), m_replaceButton,
                 m_replaceAllButton, cancelButton()});

    auto *grid = new QGridLayout(this);
    grid->addWidget(findLabel(), 0, 0);
    grid->addWidget(findEdit(), 0, 1);
    grid->addWidget(findNextButton(), 0, 2);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replaceEdit, 1, 1);
    grid->addWidget(m_replaceButton, 1, 2);
    // The checkboxes span columns 0 and 1, under the labels and fields, which keeps column 2 for
    // the buttons only.
    grid->addWidget(wholeWordBox(), 2, 0, 1, 2);
    grid->addWidget(m_replaceAllButton, 2, 2);
    grid->addWidget(matchCaseBox(), 3, 0, 1, 2);
    grid->addWidget(cancelButton(), 3, 2);
    grid->setColumnStretch(1, 1);
    // A fixed dialog: a larger one only spreads its controls apart.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Replacing needs something to look for, as finding does.
    auto follow = [this](const QString &text) {
        for (QPushButton *b : {m_replaceButton, m_replaceAllButton})
            b->setEnabled(!text.isEmpty());
    };
    // Called once with empty text so both buttons start disabled, as Find Next does.
    follow(QString());
    // The base class's own textChanged connection still runs, so one edit updates all three
    // buttons.
    connect(findEdit(), &QLineEdit::textChanged, this, follow);
    connect(m_replaceButton, &QPushButton::clicked, this, [this] { Q_EMIT replaceRequested(false); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { Q_EMIT replaceRequested(true); });
}

QString ReplaceDialog::replaceText() const { return m_replaceEdit->text(); }
void ReplaceDialog::setReplaceText(const QString &text) { m_replaceEdit->setText(text); }

}  // namespace tavrel::app
