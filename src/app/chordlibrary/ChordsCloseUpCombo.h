#pragma once

#include <QComboBox>

namespace tavrel::app {

// A drop-down list that says when its list closes, whether or not an item was
// chosen; the chord library reloads on that. The notice is queued by whoever
// connects, so the reload (and any message it shows) runs after the list has gone.
class ChordsCloseUpCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;

Q_SIGNALS:
    void closedUp();
};

}  // namespace tavrel::app
