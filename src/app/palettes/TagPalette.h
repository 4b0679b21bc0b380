#pragma once

#include "app/common/ToolWindow.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavrel::app {

class MainWindow;
class ChordNamePalette;

// The tag palette: section labels, block pairs and the other templates of the
// song notation, put into the song at the caret. Place read on every show;
// only the main window's close writes it.
class TagPalette : public ToolWindow {
    Q_OBJECT
public:
    TagPalette(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // Collaborators, handed over by the program; null when missing.
    MainWindow *mainWindow = nullptr;
    ChordNamePalette *crdNames = nullptr;

    // True after a mouse button went down on TagsBox, until one goes down on
    // the chord-name palette's list.
    bool TagsBoxClicked = false;

    QWidget *TagsPanel = nullptr;
    QListWidget *TagsBox = nullptr;
    QPushButton *btnInsertTags = nullptr;
    QPushButton *btnClose = nullptr;

    void btnInsertTagsClick();
    // Puts Tag in when the view (isF) is the one the template is for (Value),
    // then steps the caret mNum positions back.
    static void FormatTags(bool isF, bool Value, QPlainTextEdit *RE, const QString &Tag, int mNum);
    void TagsBoxMouseDown();
    void btnCloseClick();
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow *mainOf() const;
    ChordNamePalette *crdNamesOf() const;
};


}  // namespace tavrel::app
