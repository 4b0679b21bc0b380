// Chords written back to back ("[C][Dm7][Em][F]", an instrumental bar) are
// each a chord of the song: every one reaches the page's diagrams, the
// chord-name palette's "Get Chords from Song" and the chord library's
// "Add These Chords:", however the brackets are spaced and wherever the run
// stands.
#include "app/palettes/PalettesFixture.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "sheet/RichDoc.h"
#include "support/MainWindowWidgets.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>
#include <random>
#include <set>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// Names the shipped guitar database holds, and names it lacks.
const QStringList kInDatabase = {"C",    "Dm7",   "Em",    "F",    "G",     "Am",     "Bm7",
                                 "F#m7", "G#m7",  "Amaj7", "D/F#", "Cadd9", "Esus4",  "Bb",
                                 "E7",   "A7sus4", "Ebmaj7", "Gm6", "C/G"};
const QStringList kNotInDatabase = {"C#11", "Emadd9", "Zz9", "Qm7"};

using Names = std::set<QString>;

Names asSet(const QStringList &names) {
    Names out;
    for (const QString &n : names)
        if (!n.isEmpty())
            out.insert(n);
    return out;
}

std::string show(const Names &names) {
    QStringList l(names.begin(), names.end());
    return l.join(' ').toStdString();
}

// The main window, the chord library over the shipped databases, and the
// chord-name palette, joined as the program joins them.
class ChordRunsTest : public PalettesFixture {
protected:
    void SetUp() override {
        ChordLibraryWindowTest::SetUp();
        make();
        app::Program::joinProcess(processOf(*main), chords.get());
        joinPalettes();
        main->show();
        names->show();
        pump();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    }

    struct Seen {
        Names listed;     // the chord library's list of the song's chords
        int diagrams = 0;  // pictures on the page
        Names missing;    // "Add These Chords:"
        Names palette;    // "Get Chords from Song"
    };

    // Process, then "Get Chords from Song", as the user presses them.
    Seen run(const QStringList &song) {
        widgetsOf(*main).tabs->setCurrentIndex(0);
        app::MainSongHost::putLines(widgetsOf(*main).songEditor, song);
        widgetsOf(*main).songEditor->document()->setModified(false);
        main->showSongModified(false);
        previewFileOf(*main).setModified(false);
        dialogs.messages.clear();
        widgetsOf(*main).processButton->click();
        Seen seen;
        seen.listed = asSet(chords->songChordNames());
        for (const sheet::DocItem &it : main->previewDoc().items())
            seen.diagrams += it.isPicture;
        seen.missing = asSet(chords->ui().missingChordsEdit->toPlainText().split('\n'));
        names->ui().gatherButton->click();
        seen.palette = asSet(names->chordListItems());
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        return seen;
    }

    static Names missingOf(const Names &wanted) {
        Names out;
        for (const QString &n : wanted)
            if (!kInDatabase.contains(n))
                out.insert(n);
        return out;
    }
};

TEST_F(ChordRunsTest, EveryChordOfARunGetsItsDiagramAndIsListed) {
    struct Case {
        const char *what;
        QStringList song;
        QStringList chords;
    };
    const Case cases[] = {
        {"an instrumental bar", {"[C][Dm7][Em][F]", "[G]Sing it"}, {"C", "Dm7", "Em", "F", "G"}},
        {"sharps inside a run", {"[Bm7][F#m7][G#m7][Amaj7]"}, {"Bm7", "F#m7", "G#m7", "Amaj7"}},
        {"a run inside a line, one chord missing from the database",
         {"Far a[C][Zz9][Em]way [G]home"}, {"C", "Zz9", "Em", "G"}},
        {"runs in an intro and a chord line", {"{c:Intro: [Am][E7][Am]}", "{cl:[F][C][Gm6]}", "[G]go"},
         {"Am", "E7", "F", "C", "Gm6", "G"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Names wanted = asSet(c.chords);
        const Seen seen = run(c.song);
        EXPECT_EQ(show(seen.listed), show(wanted));
        EXPECT_EQ(seen.diagrams, int(wanted.size() - missingOf(wanted).size()));
        EXPECT_EQ(show(seen.missing), show(missingOf(wanted)));
        EXPECT_EQ(show(seen.palette), show(wanted));
    }
}

// Songs made of runs of two to six chords, bracketed back to back or with
// blanks between, at the start, in the middle and at the end of lyric
// lines, in chord lines, intros and outros.
TEST_F(ChordRunsTest, GeneratedSongsListEveryDistinctChordEverywhere) {
    std::mt19937 rng(47);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    QStringList pool = kInDatabase + kNotInDatabase;

    auto runOf = [&](Names &used) {
        QStringList run;
        const int n = pick(2, 6);
        for (int i = 0; i < n; ++i) {
            const QString name = pool.at(pick(0, int(pool.size()) - 1));
            run << name;
            used.insert(name);
        }
        return run;
    };
    auto bracketed = [&](const QStringList &run, bool spaced) {
        QStringList parts;
        for (const QString &name : run)
            parts << '[' + name + ']';
        return parts.join(spaced ? " " : "");
    };

    int songs = 0, lines = 0, runs = 0;
    for (int s = 0; s < 240; ++s) {
        Names used;
        QStringList song;
        const int count = pick(2, 7);
        for (int l = 0; l < count; ++l) {
            QStringList run = runOf(used);
            ++runs;
            const bool spaced = pick(0, 1) == 1;
            switch (pick(0, 7)) {
            case 0:
                song << bracketed(run, spaced) + "Morning comes";
                break;
            case 1:
                song << "Morning " + bracketed(run, spaced) + "comes";
                break;
            case 2:
                song << "Morning comes " + bracketed(run, spaced);
                break;
            case 3:
                song << "{cl:" + run.join(' ') + "}";
                break;
            case 4:
                song << "{cl:" + bracketed(run, spaced) + "}";
                break;
            case 5:
                song << (pick(0, 1) ? "{c:Intro: " : "{c:Intro:") + run.join(' ') + "}";
                break;
            case 6:
                song << "{c:Outro: " + bracketed(run, spaced) + "}";
                break;
            default:
                song << "{c:Intro: " + run.first() + ' ' + bracketed(run.mid(1), spaced) + "}";
                break;
            }
        }
        // Process needs one bracketed chord somewhere.
        song << "[" + *used.begin() + "]Amen";
        lines += int(song.size());

        SCOPED_TRACE(song.join(" | ").toStdString());
        const Seen seen = run(song);
        EXPECT_EQ(show(seen.listed), show(used));
        EXPECT_EQ(seen.diagrams, int(used.size() - missingOf(used).size()));
        EXPECT_EQ(show(seen.missing), show(missingOf(used)));
        EXPECT_EQ(show(seen.palette), show(used));
        ++songs;
    }
    std::printf("chord runs: %d songs, %d lines, %d runs\n", songs, lines, runs);
    RecordProperty("songs", songs);
    RecordProperty("lines", lines);
    RecordProperty("runs", runs);
}

}  // namespace
