/*
 * Builds the Find dialog from SearchDialog's shared controls and adds an Up/Down direction group
 * that starts on Down. The tab chain runs through the search edit, the whole-word and match-case
 * boxes, the direction buttons, then Find Next and Cancel. A grid puts the edit row with Find Next
 * beside it, and the option rows with Cancel and the direction group to their right. searchesDown
 * only reports the Down button's state.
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

namespace tavrel::app {

FindDialog::FindDialog(QWidget *parent) : SearchDialog(QStringLiteral("FD"), QStringLiteral("Find"), parent) {
    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    m_upButton = new QRadioButton(QStringLiteral("&Up"), direction);
    m_upButton->setObjectName(QStringLiteral("rbUp"));
    m_downButton = new QRadioButton(QStringLiteral("&Down"), direction);
    m_downButton->setObjectName(QStringLiteral("rbDown"));
    m_downButton->setChecked(true);
    auto *dirRow = new QHBoxLayout(direction);
    dirRow->addWidget(m_upButton);
    dirRow->addWidget(m_downButton);
    setTabChain(
        {findEdit(), wholeWordBox(), matchCaseBox(), m_upButton, m_downButton, findNextButton(), cancelButton()});

    auto *grid = new QGridLayout(this);
    grid->addWidget(findLabel(), 0, 0);
    grid->addWidget(findEdit(), 0, 1, 1, 2);
    grid->addWidget(findNextButton(), 0, 3);
    grid->addWidget(wholeWordBox(), 1, 0, 1, 2);
    // The direction group spans rows 1 and 2 of column 2, so it sits beside both check boxes.
    grid->addWidget(direction, 1, 2, 2, 1);
    grid->addWidget(cancelButton(), 1, 3);
    grid->addWidget(matchCaseBox(), 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // A fixed dialog: a larger one only spreads its controls apart.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

bool FindDialog::searchesDown() const { return m_downButton->isChecked(); }

}  // namespace tavrel::app
