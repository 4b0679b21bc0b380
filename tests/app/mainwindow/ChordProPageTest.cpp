// What a ChordPro import leaves out stays out of the page: a block's label
// is its one heading, layout attributes and markup are named in the message
// and never printed, and another program's notation (ABC) prints neither as
// lyrics nor as chords.
#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/PreviewDocumentFile.h"
#include "sheet/RichDoc.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

using namespace tavrel;

namespace tavrel::test {

namespace {

class ChordProPageTest : public ChordLibraryWindowTest {
protected:
    struct Imported {
        QString message;  // empty: none
        QStringList page;
        QStringList chords;   // the chord library's list of the song's chords
        QStringList missing;  // "Add These Chords:"
    };

    // File > Open Chord Pro File, then Process, as the user does them.
    Imported importAndProcess(const QString &fixture) {
        widgetsOf(*main).tabs->setCurrentIndex(0);
        previewFileOf(*main).setModified(false);
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(TestEnv::fixture("chordpro/" + fixture));
        widgetsOf(*main).openChordProAction->trigger();
        Imported out;
        EXPECT_LE(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        if (!dialogs.messages.empty())
            out.message = dialogs.messages[0].text;
        dialogs.messages.clear();
        widgetsOf(*main).processButton->click();
        pump();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        for (QTextBlock b = main->previewDoc().document()->begin(); b.isValid(); b = b.next())
            out.page << b.text();
        out.chords = chords->songChordNames();
        out.missing = chords->missingChords();
        out.missing.removeAll(QString());
        return out;
    }
};

TEST_F(ChordProPageTest, WhatTheImportLeavesOutNeverReachesThePage) {
    make();
    app::Program::joinProcess(processOf(*main), chords.get());
    main->show();
    const QString times = QString::fromUtf8("\u00D7");
    const struct Case {
        const char *file;
        QStringList printed;     // paragraphs the page holds
        QStringList notPrinted;  // texts no paragraph holds
        QStringList notParagraphs;  // paragraphs the page does not hold
        QString messagePart;     // empty: no message at all
        QStringList chords;
    } cases[] = {
        {"block-labels-attributes.chopro",
         {"Verse 1", "Chorus 2", "Verse: Coda", "Verse 3 All", "One line"},
         {"label"},
         {"Verse", "Chorus", "Coda"},
         "",
         {"A", "B7", "E"}},
        {"block-labels-colon.chopro",
         {"Verse 1", "Tab: Intro riff", "e|--3--2--0--|", "Verse 2"},
         {},
         {"Verse", "Intro riff"},
         "",
         {"C", "D", "Em", "G"}},
        {"textblock-attributes.chopro",
         {"Words set to the right", "Note", "A centred note"},
         {"align", "flush", "right flush"},
         {},
         "These layout attributes have no place in a song here and were left out:\r\nalign 2" + times +
             ", flush 1" + times,
         {"C", "G"}},
        {"markup.chopro",
         {"Softly", "Some bold and slanted words", "Intro riff"},
         {"<", ">", "img", "span"},
         {},
         "This markup has no place in a song here and was left out:\r\n<img> 2" + times + ", <span> 1" + times +
             ", <b> 2" + times + ", <i> 1" + times,
         {"C", "D", "G"}},
        {"abc-with-chords.chopro",
         {"Sing the tune"},
         {"X: 1", "M: 3/4", "K: G", "K:D", "GGG", "ABc"},
         {},
         "{start_of_abc} 1" + times + " with 4 lines, {end_of_abc} 1" + times,
         {"D", "G"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const Imported got = importAndProcess(QString::fromUtf8(c.file));
        const std::string page = got.page.join(" | ").toStdString();
        for (const QString &p : c.printed)
            EXPECT_TRUE(got.page.contains(p)) << p.toStdString() << " not in " << page;
        for (const QString &t : c.notPrinted)
            for (const QString &p : got.page)
                EXPECT_FALSE(p.contains(t)) << t.toStdString() << " in " << p.toStdString();
        for (const QString &p : c.notParagraphs)
            EXPECT_FALSE(got.page.contains(p)) << p.toStdString() << " in " << page;
        if (c.messagePart.isEmpty()) {
            EXPECT_TRUE(got.message.isEmpty()) << got.message.toStdString();
        } else {
            EXPECT_TRUE(got.message.contains(c.messagePart)) << got.message.toStdString();
        }
        QStringList sorted = got.chords;
        sorted.sort();
        EXPECT_EQ(sorted.join(' ').toStdString(), c.chords.join(' ').toStdString());
        EXPECT_TRUE(got.missing.isEmpty()) << got.missing.join(' ').toStdString();
    }
}

}  // namespace

}  // namespace tavrel::test
