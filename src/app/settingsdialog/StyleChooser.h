#pragma once

#include "app/common/ToolWindow.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tavrel::app {

class StyleManager;

// The interface style chooser: place read on every show, written when it closes.
class StyleChooser : public ToolWindow {
    Q_OBJECT
public:
    StyleChooser(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    struct Ui {
        // The registered interface styles, sorted, no typing; the main window
        // fills it and chooses the saved style each time the main window is shown.
        QComboBox *styleList = nullptr;
        QLabel *preview = nullptr;
        QPushButton *applyButton = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    // The styles the program has loaded, handed over by the program.
    void setStyles(StyleManager *styles) { m_styles = styles; }

    QString selectedStyleName() const;
    // Draws the chosen style into the picture; the system look draws nothing.
    void showPreview();
    // Sets the chosen style on the whole program, stores its name and closes.
    void applyStyle();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui m_ui;
    StyleManager *m_styles = nullptr;
};


}  // namespace tavrel::app
