#include "app/mainwindow/PreviewDocumentFile.h"
#include "settings/SettingKeys.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewEditor.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "app/common/SettingsBinding.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"
#include "songtext/SongFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace tavrel::app {

using platform::ModalResult;
using platform::MsgType;

PreviewDocumentFile::PreviewDocumentFile(MainWindow &main, SettingsBinding &settings,
                                         std::function<sheet::RtfPage()> printedPage,
                                         const PreviewTabWidgets &previewTab)
    : QObject(&main), m_main(main), m_settings(settings), m_printedPage(std::move(printedPage)),
      m_previewTab(previewTab) {
    setObjectName(QStringLiteral("PreviewFiles"));
    QTextDocument *doc = m_main.previewDoc().document();
    // The document's own modified flag goes on with any edit, typed, undone or
    // made by a tool, and not with a relayout; the mark then stays until a
    // save, New or Open clears both.
    connect(doc, &QTextDocument::modificationChanged, this, [this](bool changed) {
        if (changed)
            documentChanged();
    });
    connect(doc, &QTextDocument::undoAvailable, this, [this] { updateUndoButtons(); });
    connect(doc, &QTextDocument::redoAvailable, this, [this] { updateUndoButtons(); });
    if (auto *editor = qobject_cast<PreviewEditor *>(m_previewTab.previewEditor))
        connect(editor, &PreviewEditor::pasted, this, &PreviewDocumentFile::showLineCount);
}

QString PreviewDocumentFile::shownName(const QString &fileName) {
    QString name = QFileInfo(fileName).fileName();
    if (name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString PreviewDocumentFile::saveQuestion(const QString &name, bool hasFile) {
    return QStringLiteral("Save changes to\r\n\"%1\"\r\nfrom the Preview tab?")
        .arg(hasFile ? name + QStringLiteral(".rtf") : name);
}

QString PreviewDocumentFile::setting(const QString &section, const QString &key) const {
    return m_settings.value(section, key);
}

void PreviewDocumentFile::clearFocus() {
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == &m_main || m_main.isAncestorOf(focus)))
        focus->clearFocus();
}

void PreviewDocumentFile::message(const QString &text) {
    m_main.dialogs().messageAt(text, MsgType::Custom, platform::mbOK, m_main.dialogPos());
}

// ---- modified state and name ---------------------------------------------------

void PreviewDocumentFile::documentChanged() {
    if (m_quiet == 0)
        markModified();
}

void PreviewDocumentFile::markModified() {
    m_modified = true;
    m_previewTab.previewPanels[1]->setText(MainWindow::ModifiedMark);
    updateUndoButtons();
}

void PreviewDocumentFile::updateUndoButtons() {
    const QTextDocument *doc = m_main.previewDoc().document();
    m_previewTab.previewUndoButton->setEnabled(doc->isUndoAvailable());
    m_previewTab.previewRedoButton->setEnabled(doc->isRedoAvailable());
}

void PreviewDocumentFile::setModified(bool Value) {
    m_modified = Value;
    m_previewTab.previewPanels[1]->setText(Value ? MainWindow::ModifiedMark : QString());
    m_main.previewDoc().document()->setModified(Value);
}

void PreviewDocumentFile::showFileName(const QString &FileName) { setName(shownName(FileName)); }

void PreviewDocumentFile::setName(const QString &name) {
    m_name = name;
    m_previewTab.previewPanels[2]->setText(name);
}

void PreviewDocumentFile::showNewPage(const QString &name, int lines) {
    setName(name);
    m_fileName.clear();
    m_previewTab.previewPanels[0]->setText(LinesPrefix + QString::number(lines));
}

void PreviewDocumentFile::showLineCount() {
    m_previewTab.previewPanels[0]->setText(LinesPrefix + QString::number(m_main.previewDoc().lineCount()));
}

bool PreviewDocumentFile::isEmpty() const { return m_main.previewDoc().isEmpty(); }

// ---- commands -----------------------------------------------------------------------

void PreviewDocumentFile::newDocument() {
    if (!maybeSave())
        return;
    discard();
    clearFocus();
}

void PreviewDocumentFile::discard() {
    {
        Quiet quiet(*this);
        m_main.previewDoc().clear();
    }
    m_fileName.clear();
    m_stamp = {};
    setName(QString());
    setModified(false);
    m_previewTab.previewPanels[0]->clear();
    updateUndoButtons();
}

void PreviewDocumentFile::open() {
    clearFocus();
    // "No" is "don't save it": the page stays, with its mark and its history,
    // until a file has been read whole in its place. A cancelled dialog or a
    // file that cannot be read leaves the user's edits where they were.
    if (!maybeSave(OnNo::Keep))
        return;
    platform::FileRequest request;
    request.title = OpenTitle;
    request.directory =
        m_settings.folder(settings::keys::section::LEOpen, settings::keys::folder::Open, QStringLiteral("Lyrics"));
    request.filter = Filter;
    const QString path = m_main.dialogs().openFile(&m_main, request);
    if (path.isEmpty())
        return;

    QTextDocument *doc = m_main.previewDoc().document();
    // Taken before the read: a save landing in between makes the next Save ask.
    const platform::FileStamp stamp = platform::FileStamp::of(path);
    try {
        Quiet quiet(*this);
        sheet::RtfReader::loadFile(m_main.previewDoc(), path);
        // The file is where the document's history starts.
        doc->clearUndoRedoStacks();
    } catch (const Error &) {
        // The reader checks the whole file before it touches the document:
        // the page, its file and its name are as they were.
        throw;
    } catch (...) {
        // Failed while the page was being replaced: no part of it may stay
        // behind, or a later Save would write it over the previous file.
        discard();
        throw;
    }
    showFileName(path);
    m_fileName = path;
    m_stamp = stamp;
    m_previewTab.previewEditor->moveCursor(QTextCursor::Start);
    m_previewTab.previewEditor->setFocus();
    showLineCount();
    setModified(false);
    updateUndoButtons();
}

void PreviewDocumentFile::save() {
    clearFocus();
    if (isEmpty()) {
        message(NothingToSave);
        return;
    }
    saveToFile();
}

void PreviewDocumentFile::saveAs() {
    clearFocus();
    if (isEmpty()) {
        message(NothingToSave);
        return;
    }
    saveToChosenFile();
}

bool PreviewDocumentFile::saveToFile() {
    const QString path = m_fileName;
    if (path.isEmpty() || path == QLatin1String("Untitled"))
        return saveToChosenFile();
    // Another copy of the program saved this file after we read it: its
    // change is not overwritten unasked.
    const QPoint at = m_main.dialogPos();
    switch (platform::askBeforeOverwrite(m_main.dialogs(), m_stamp, path, at)) {
    case platform::OverwriteChoice::SaveElsewhere:
        return saveToChosenFile();
    case platform::OverwriteChoice::Cancel:
        return false;
    case platform::OverwriteChoice::Write:
        break;
    }
    writeDocument(path);
    return true;
}

void PreviewDocumentFile::writeDocument(const QString &path) {
    // The file names the page our print uses, so a word processor opening it
    // lays out the same page.
    const sheet::RtfPage page = m_printedPage();
    // Written first: a failed write leaves the document marked modified.
    sheet::RtfWriter::save(m_main.previewDoc(), path, page);
    m_stamp = platform::FileStamp::of(path);
    showFileName(path);
    setModified(false);
}

bool PreviewDocumentFile::saveToChosenFile() {
    QString folder =
        m_settings.folder(settings::keys::section::LESave, settings::keys::folder::Save, QStringLiteral("Lyrics"));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    platform::FileRequest request;
    request.title = SaveTitle;
    request.directory = folder;
    request.filter = Filter;
    request.defaultName =
        folder + QLatin1Char('/') + songtext::SongFile::proposedName(m_name, QStringLiteral(".rtf"));
    request.defaultSuffix = QStringLiteral("rtf");
    const QString chosen = m_main.dialogs().saveFile(&m_main, request);
    if (chosen.isEmpty())
        return false;
    const QString previous = m_fileName;
    m_fileName = chosen;
    try {
        // The dialog asked before replacing the chosen file.
        writeDocument(chosen);
        return true;
    } catch (...) {
        // The document is not in the chosen file; it keeps the name it had.
        m_fileName = previous;
        throw;
    }
}

bool PreviewDocumentFile::maybeSave(OnNo onNo) {
    if (!m_modified)
        return true;
    const QString question = saveQuestion(m_name, !m_fileName.isEmpty());
    const ModalResult answer = m_main.dialogs().messageAt(question, MsgType::Confirmation, platform::mbYesNoCancel,
                                                          m_main.dialogPos());
    switch (answer) {
    case ModalResult::Yes: {
        // A save that did not happen must stop the caller like Cancel, or the
        // page it protects is lost.
        bool saved = false;
        const bool ran = platform::runCommand(m_main.dialogs(), &m_main, [&] { saved = saveToFile(); });
        return ran && saved;
    }
    case ModalResult::No:
        if (onNo == OnNo::Discard)
            discard();
        return true;
    default:
        return false;
    }
}

}  // namespace tavrel::app
