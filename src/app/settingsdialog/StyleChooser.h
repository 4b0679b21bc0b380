#pragma once

#include "app/common/ToolWindow.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tavrel::app {

class MainWindow;

// The interface style chooser: place read on every show, written when it closes.
class StyleChooser : public ToolWindow {
    Q_OBJECT
public:
    StyleChooser(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // The main window whose style manager holds the styles, handed over by the program.
    MainWindow *mainWindow = nullptr;

    // The registered interface styles, sorted, no typing; the main window
    // fills it and chooses the saved style each time the main window is shown.
    QComboBox *cbStyles = nullptr;
    QLabel *ImageVCLStyle = nullptr;
    QPushButton *btnApply = nullptr;

    QString SelectedStyleName() const;
    void ShowStylePreview();
    void btnApplyClick();
    void cbStylesCloseUp();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MainWindow *mainOf() const;
};


}  // namespace tavrel::app
