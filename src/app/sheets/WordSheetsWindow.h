#pragma once

#include "app/sheets/SongListWindow.h"
#include "sheet/WordsFormat.h"

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavrel::sheet {
class RichDoc;
}

namespace tavrel::app {

class WordSheetPreview;

// Word sheets: songs picked and ordered by the user, filtered down to their
// lyrics, one table cell per song, printed in two columns or saved as RTF or
// plain text. Place read on every show, written when it closes.
class WordSheetsWindow : public SongListWindow {
    Q_OBJECT
public:
    WordSheetsWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
    ~WordSheetsWindow() override;

    // Where Print 2-Column shows the sheet, handed over by the program.
    void setPrintPreview(WordSheetPreview *preview) { m_printPreview = preview; }

    static inline const QString ProcessingText = QStringLiteral("Processing Files....");
    static inline const QString ProgressText = QStringLiteral("Progress:");
    static inline const QString NoSongsMessage = QStringLiteral(
        "There are no songs in the\r\n\"Songs To Be Printed\" list.\r\nClick the \"Add Songs\" button\r\n"
        "and select the song to print.");

    // The word-sheet check boxes. Until the settings dialog hands over its
    // live boxes, they are read from the settings file's [AllowWS] keys.
    std::function<sheet::WordSheetChoices()> ReadChoices;
    static sheet::WordSheetChoices choicesFromSettings(const settings::SettingsStore &ini);

    // Each builds the sheet from every listed song first.
    void printTwoColumns();
    void saveAsRtf();
    void saveAsText();
    // Builds the word-sheet document from every listed song. A song file
    // that cannot be read is left out and named in one message at the end;
    // false when no song could be read at all.
    bool buildSheet();

    sheet::RichDoc &sheetDocument() const { return *m_doc; }
    QPushButton *printButton() const { return m_printButton; }
    QPushButton *saveRtfButton() const { return m_saveRtfButton; }
    QPushButton *saveTextButton() const { return m_saveTextButton; }
    QLabel *progressLabel() const { return m_progressLabel; }
    QProgressBar *progressBar() const { return m_progressBar; }

private:
    // Adds the song listed at `row` to the sheet as one cell; false when its
    // file could not be read (the reason is kept for the message).
    bool addToSheet(int row);
    // The number of songs added.
    int addEverySong();
    bool checkNotEmpty();
    void saveAs(bool rtf);

    WordSheetPreview *m_printPreview = nullptr;
    QLabel *m_listLabel = nullptr;
    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_printButton = nullptr, *m_saveRtfButton = nullptr, *m_saveTextButton = nullptr;
    std::unique_ptr<sheet::RichDoc> m_doc;
    sheet::WordsFormat::WordSheetStyles m_styles;
    QStringList m_unreadable;
};


}  // namespace tavrel::app
