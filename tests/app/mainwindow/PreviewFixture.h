#pragma once

#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/PrintActions.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/PreviewTools.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/print/PrintService.h"
#include "sheet/PrintPdfReader.h"
#include "sheet/RichDoc.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace tavrel::test {

// The main window and the chord library over a first start's data folder,
// with the Preview tab's folders pointing into the test's home.
class PreviewTest : public ChordLibraryWindowTest {
protected:
    QString lyricDir;

    void SetUp() override {
        ChordLibraryWindowTest::SetUp();
        lyricDir = TestEnv::home() + "/lyrics";
        QDir().mkpath(lyricDir);
        setting("LEOpen", "OpenDir", lyricDir);
        setting("LESave", "SaveDir", lyricDir);
    }

    app::MainWindow &window() {
        make();
        app::Program::joinProcess(processOf(*main), chords.get());
        main->show();
        widgetsOf(*main).tabs->setCurrentIndex(1);
        pump();
        dialogs.messages.clear();
        return *main;
    }

    app::PreviewTools &tools() const { return *main->findChild<app::PreviewTools *>(); }
    app::PreviewDocumentFile &files() const { return tools().files(); }
    sheet::RichDoc &doc() const { return main->previewDoc(); }

    // A page built by Process from a song.
    void process(const QStringList &lines, const QString &title = "Amazing Grace") {
        widgetsOf(*main).titleEdit->setText(title);
        app::MainSongHost::putLines(widgetsOf(*main).songEditor, lines);
        widgetsOf(*main).songEditor->document()->setModified(false);
        main->showSongModified(false);
        widgetsOf(*main).tabs->setCurrentIndex(0);
        widgetsOf(*main).processButton->click();
        pump();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        dialogs.messages.clear();
    }

    // A page of plain paragraphs in the normal styles, as the program would
    // have built it, not modified.
    void page(const QStringList &paragraphs, int styleNo = 0) {
        doc().clear();
        for (const QString &p : paragraphs)
            doc().addLine(p, styleNo, 0);
        pump();
        files().setModified(false);
        previewFileOf(*main).setModified(false);
    }

    // Selects `length` characters from `from` in the Preview editor.
    void select(int from, int length) {
        QTextCursor c(widgetsOf(*main).previewEditor->document());
        c.setPosition(from);
        c.setPosition(from + length, QTextCursor::KeepAnchor);
        widgetsOf(*main).previewEditor->setTextCursor(c);
    }
    void caretAt(int position) { select(position, 0); }

    // The text style of the character at a document position.
    sheet::TextStyle styleAt(int position) const {
        QTextCursor c(widgetsOf(*main).previewEditor->document());
        c.setPosition(position + 1);
        return doc().textStyleFromFormat(c.charFormat());
    }
    int styleNoAt(int position) const {
        QTextCursor c(widgetsOf(*main).previewEditor->document());
        c.setPosition(position + 1);
        return c.charFormat().intProperty(sheet::RichDoc::kTextStyleProperty);
    }

    QStringList paragraphs() const {
        QStringList out;
        for (QTextBlock b = main->previewDoc().document()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }
};

// The Preview tab printing into a PDF file of the test's own, read back with
// poppler, so that Print runs as a user's click does and its paper is seen.
class PreviewPrintTest : public PreviewTest {
protected:
    QString pdfPath;
    std::unique_ptr<app::PdfPrintService> pdf;

    void SetUp() override {
        PreviewTest::SetUp();
        if (!havepoppler())
            GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
        pdfPath = TestEnv::home() + "/job.pdf";
        pdf = std::make_unique<app::PdfPrintService>(pdfPath, 300);
    }

    app::MainWindow &ready() {
        app::MainWindow &m = window();
        printingOf(m).setPrintService(pdf.get());
        return m;
    }
};

}  // namespace tavrel::test
