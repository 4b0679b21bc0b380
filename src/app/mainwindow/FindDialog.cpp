#include "FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tavrel::app {

FindDialog::FindDialog(QWidget *parent) : SearchDialog(QStringLiteral("FD"), QStringLiteral("Find"), parent) {
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    rbUp = new QRadioButton(QStringLiteral("&Up"), direction);
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbDown = new QRadioButton(QStringLiteral("&Down"), direction);
    rbDown->setObjectName(QStringLiteral("rbDown"));
    rbDown->setChecked(true);
    auto *dirRow = new QHBoxLayout(direction);
    dirRow->addWidget(rbUp);
    dirRow->addWidget(rbDown);
    setTabChain({edFind, cbWholeWord, cbMatchCase, rbUp, rbDown, btnFindNext, btnCancel});

    auto *grid = new QGridLayout(this);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(edFind, 0, 1, 1, 2);
    grid->addWidget(btnFindNext, 0, 3);
    grid->addWidget(cbWholeWord, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2, 2, 1);
    grid->addWidget(btnCancel, 1, 3);
    grid->addWidget(cbMatchCase, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // A fixed dialog: a larger one only spreads its controls apart.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

bool FindDialog::Down() const { return rbDown->isChecked(); }

}  // namespace tavrel::app
