#include "app/chordlibrary/ChordsCloseUpCombo.h"

#include <QAbstractItemView>

namespace tavrel::app {

void ChordsCloseUpCombo::hidePopup() {
    // Qt may ask a closed list to close again; only a list that was open closes up.
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (wasOpen)
        Q_EMIT closedUp();
}

}  // namespace tavrel::app
