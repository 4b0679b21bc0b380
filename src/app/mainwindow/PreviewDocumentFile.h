#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "platform/FileStamp.h"

#include <QObject>
#include <QString>
#include <functional>

namespace tavrel::sheet {
struct RtfPage;
}

namespace tavrel::app {

class MainWindow;
class SettingsBinding;

// The Preview document as a file: New, Open, Save and Save As of RTF lyric
// sheets, its modified mark and name in the Preview status bar, the question
// that protects unsaved work, and the empty test.
class PreviewDocumentFile : public QObject {
    Q_OBJECT
public:
    static inline const QString NothingToSave = QStringLiteral("There is nothing to save\r\nin the Preview Editor.");
    static inline const QString OpenTitle = QStringLiteral("Open Lyric Files");
    static inline const QString SaveTitle = QStringLiteral("Save Lyric Files");
    static inline const QString Filter = QStringLiteral("Lyric Files (*.rtf*)");
    static inline const QString LinesPrefix = QStringLiteral("Lines in file: ");

    // Its files name the page the print uses, as `printedPage` gives it
    // when a file is written.
    PreviewDocumentFile(MainWindow &main, SettingsBinding &settings, std::function<sheet::RtfPage()> printedPage,
                        const PreviewTabWidgets &previewTab);

    // The name the status bar shows for a file: no folder, no ".rtf".
    static QString shownName(const QString &fileName);
    // The save question's text for a document shown as `name`; one that was
    // never saved has no file to name, only its name.
    static QString saveQuestion(const QString &name, bool hasFile = true);

    void newDocument();
    void open();
    // Save and Save As of the Preview tab, whichever button or menu asks:
    // an empty document is refused with a message.
    void save();
    void saveAs();

    // The document's name: its file's without folder and ".rtf", or what a
    // page made here is called until it is saved. Printing and the save
    // questions name the document by it; the status bar shows it.
    QString name() const { return m_name; }
    void setName(const QString &name);
    // The file the document was read from or last written to; empty for a
    // page made here and not saved yet.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    // Changed since it was made, read or written (the status bar's mark).
    bool isModified() const { return m_modified; }
    // A page just made here (Process, a set list): named, no file yet, and
    // the status bar counts its lines.
    void showNewPage(const QString &name, int lines);
    // The status bar's count of the page's display lines, as it is now.
    void showLineCount();

    // Saves under the current name (asks for one when there is none, and
    // asks before overwriting a file changed on disk since this window read
    // or wrote it). False when nothing was saved: a question or the dialog
    // was cancelled. A failed write throws
    // and leaves the modified mark and the name as they were.
    bool saveToFile();
    bool saveToChosenFile();
    // Discards the document: empty, unnamed, not modified.
    void discard();
    // What "No" in the save question does with the page: throw it away now
    // (New, a page built in its place), or leave it to the caller, who
    // replaces it only once something has been read to take its place.
    enum class OnNo { Discard, Keep };
    // Asks about a modified document. False means the caller must stop: the
    // user cancelled, or chose Yes and the save did not happen (a failure is
    // reported here).
    bool maybeSave(OnNo onNo = OnNo::Discard);

    void markModified();
    void updateUndoButtons();
    // The modified state, its mark and the document's own flag together.
    void setModified(bool Value);
    void showFileName(const QString &FileName);
    bool isEmpty() const;

    // While one is alive, document changes are the program's own and do not
    // mark the document modified.
    class Quiet {
    public:
        explicit Quiet(PreviewDocumentFile &f) : m_f(f) { ++m_f.m_quiet; }
        ~Quiet() { --m_f.m_quiet; }
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;
    private:
        PreviewDocumentFile &m_f;
    };

private:
    void documentChanged();
    void clearFocus();
    void message(const QString &text);
    QString setting(const QString &section, const QString &key) const;
    // Writes the whole document to path and makes it the document's file.
    void writeDocument(const QString &path);

    MainWindow &m_main;
    SettingsBinding &m_settings;
    std::function<sheet::RtfPage()> m_printedPage;
    const PreviewTabWidgets &m_previewTab;
    int m_quiet = 0;
    QString m_name;
    QString m_fileName;
    bool m_modified = false;
    // The document's file as this window last read or wrote it.
    platform::FileStamp m_stamp;
};

}  // namespace tavrel::app
