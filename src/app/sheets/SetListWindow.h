#pragma once

#include "app/sheets/SongListWindow.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrel::app {

class PreviewPage;

// The set-list creator: saved lyric sheets (RTF) joined one after another
// into the Preview document, each on a page of its own. Place read on every
// show, written when it closes.
class SetListWindow : public SongListWindow {
    Q_OBJECT
public:
    SetListWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // The page the set list is made on, handed over by the program.
    void setPreviewPage(PreviewPage *page) { m_page = page; }

    static inline const QString SetListName = QStringLiteral("Set List");
    static inline const QString NoSheetsMessage = QStringLiteral(
        "There are no lyric sheets in the list.\r\nClick the \"Add Songs\" button\r\nand select the sheets for the set list.");

    // Replaces the Preview document with the listed sheets and closes the window.
    void createSetList();
    void clearList() override;

    QLineEdit *searchField() const { return m_searchField; }
    QPushButton *createButton() const { return m_createButton; }

Q_SIGNALS:
    // The set list started a new Preview page: the page counts as modified.
    void previewPageStarted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void shown() override;
    void closing() override;
    void listChanged() override { updateCreate(); }

private:
    // Selects the first listed name that begins with the search text.
    void search();
    // A row the user clicks starts a new search.
    void clearSearch();
    void appendSheets();
    // Appends the sheet at `path` to the Preview document.
    void appendSheet(const QString &path);
    // Create Set List is offered only while there is something to make one of.
    void updateCreate();

    PreviewPage *m_page = nullptr;
    QLabel *m_searchLabel = nullptr;
    QLineEdit *m_searchField = nullptr;
    QPushButton *m_createButton = nullptr;
    // The sheets that could not be read while making the set list.
    QStringList m_failures;
    bool m_setListMade = false;
};


}  // namespace tavrel::app
