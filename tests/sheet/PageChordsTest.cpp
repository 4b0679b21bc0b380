/*
 * Checks how song lines become chord lists, how chord-variation blocks become database notation,
 * and how PageOrder reads its order and choices from a settings file. The chord cases go through
 * listFor: collectChords gathers chords from a copy of the song, displayList picks sorted or
 * first-appearance order, and missingChords keeps the shown chords absent from the database. The
 * PageOrder cases write an ini file, open the store on it, load a model, then compare the model
 * and the file on disk.
 */
#include "settings/SettingsStore.h"
#include "sheet/PageChords.h"
#include "sheet/PageOrder.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavrel::sheet;
using tavrel::settings::SettingsStore;
using tavrel::test::TestEnv;

namespace {

// The list shown for a song and the part of it that missingChords returns.
struct Listed {
    QStringList holder;
    QStringList memo;
};

// The song is passed as a copy and compared afterwards, so any marking collectChords adds to the
// lines must be undone by the time it returns.
Listed listFor(const QStringList &song, bool sorted, const QStringList &database) {
    QStringList lines = song, unsorted, sortedChords;
    PageChords::collectChords(lines, unsorted, sortedChords);
    EXPECT_EQ(lines, song) << "the bracketing round trip changed the song";
    const QStringList holder = PageChords::displayList(sorted, unsorted, sortedChords);
    return {holder, PageChords::missingChords(holder, database)};
}

}  // namespace

TEST(PageChordsTest, SongChordListsSortedOrInOrderOfAppearance) {
    struct Case {
        const char *what;
        QStringList song;
        bool sorted;
        QStringList database;
        QStringList holder, memo;
    };
    // In the "database" case G is found but d is not, so matching against the database is
    // case-sensitive, while the holder still lists G, d and F7.
    const Case cases[] = {
        {"first appearance", {"[G]a [C]b", "[G]c [D]d"}, false, {}, {"G", "C", "D"}, {"G", "C", "D"}},
        {"sorted", {"[G]a [C]b", "[G]c [D]d"}, true, {}, {"C", "D", "G"}, {"C", "D", "G"}},
        {"sorted ignores case and keeps the first spelling", {"[am]x [Am]y [Bb]z"}, true, {},
         {"am", "Bb"}, {"am", "Bb"}},
        {"unsorted shows only the kept spelling", {"[am]x [Am]y [Bb]z"}, false, {}, {"am", "Bb"}, {"am", "Bb"}},
        {"repeat marks and bars are no chords", {"[G]a [2x] [x3] [|] [nc] [||:]"}, true, {}, {"G"}, {"G"}},
        {"slash chords and no-chord markers reach the holder only", {"[G/B]a [N.C.]b [NC]c [(p)]d"}, false, {},
         {"G/B", "N.C.", "NC", "(p)"}, {"G/B"}},
        {"the database's chords are not missing", {"[G]a [d]b [F7]c"}, false, {"G", "C", "D"},
         {"G", "d", "F7"}, {"F7"}},
        {"a lone c or n is taken for part of a marker", {"[c]a [n]b [Cm]c"}, false, {}, {"Cm"}, {"Cm"}},
        {"bare chords of an intro count", {"{c:Intro: G C}", "[D]la"}, false, {}, {"G", "C", "D"}, {"G", "C", "D"}},
        {"annotations of ChordPro files are no chords", {"[G]a [*rit.]b [*Coda]"}, false, {}, {"G"}, {"G"}},
        {"no brackets", {"la la"}, true, {}, {}, {}},
    };
    // SCOPED_TRACE labels any failure with the case's text, since every case shares the same
    // checks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Listed l = listFor(c.song, c.sorted, c.database);
        EXPECT_EQ(l.holder, c.holder);
        EXPECT_EQ(l.memo, c.memo);
    }
}

TEST(PageChordsTest, ChordVariationsInDatabaseNotation) {
    struct Case {
        const char *what;
        QStringList song;
        QStringList extra;
    };
    // Each cv line of the first block gives its frets joined by commas, followed by the name in
    // angle brackets. For example, "cv:G 3 2 0 0 0 3" gives "3,2,0,0,0,3<G>", and "cv:G", which
    // has no frets, gives "G<G>".
    const Case cases[] = {
        {"one block", {"[G]x", "{scv}", "cv:G 3 2 0 0 0 3", "cv:C x 3 2 0 1 0", "{ecv}"},
         {"3,2,0,0,0,3<G>", "x,3,2,0,1,0<C>"}},
        {"only the first block", {"{scv}", "cv:G 3 2 0 0 0 3", "{ecv}", "{scv}", "cv:D x x 0 2 3 2", "{ecv}"},
         {"3,2,0,0,0,3<G>"}},
        {"a block never closed runs to the end", {"{scv}", "cv:Em 0 2 2 0 0 0"}, {"0,2,2,0,0,0<Em>"}},
        {"a line without a comma", {"{scv}", "cv:G", "{ecv}"}, {"G<G>"}},
        {"no block", {"[G]x"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PageChords::findExtraChords(c.song), c.extra);
    }
}

// SetUp creates the program folder so that open can write Settings.ini into it. Each call to open
// overwrites the file and reopens the same store.
class PageOrderTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(TestEnv::dataHome() + "/Tavrelpad"); }
    SettingsStore &open(const QByteArray &ini) {
        TestEnv::writeFile(path(), ini);
        settings.setProgramName("Tavrelpad");
        settings.setSettingsFileName("Settings.ini");
        settings.openSettingsFile();
        return settings;
    }
    static QString path() { return TestEnv::dataHome() + "/Tavrelpad/Settings.ini"; }
    SettingsStore settings;
};

TEST_F(PageOrderTest, OrderLoadsInFileOrderWithTheDefaultsAppended) {
    struct Case {
        const char *what;
        QByteArray ini;
        QStringList order;
        bool rewritten;
    };
    const QStringList defaults = PageOrder::defaultOrder();
    // In the second case, defaults[0] and defaults[5] are taken by the two listed entries, and the
    // other nine follow in default order: mid(1, 4) plus mid(6) gives 2 + 4 + 5 = 11 entries. In
    // the third case every default is present, with "title" matching regardless of case and both
    // separators kept, so nothing is appended and the file is left alone.
    const Case cases[] = {
        {"no section: the eleven defaults", "[Main]\r\nWidth=1\r\n", defaults, true},
        {"two kept first, nine appended", "[Order]\r\n1=Song Body\r\n2=Title\r\n",
         QStringList{"Song Body", "Title"} + (defaults.mid(1, 4) + defaults.mid(6)), true},
        {"case-free completion, file order, separators kept",
         "[Order]\r\n3=title\r\n1=Blank Line\r\n2=Author\r\n4=Key\r\n5=CCLI Member#\r\n6=CCLI Song#\r\n"
         "7=Song Body\r\n8=Diagrams\r\n9=User Define\r\n10=Copyright\r\n11=Bpm\r\n12=Capo\r\n13=Blank Line\r\n",
         {"title", "Blank Line", "Author", "Key", "CCLI Member#", "CCLI Song#", "Song Body", "Diagrams",
          "User Define", "Copyright", "Bpm", "Capo", "Blank Line"},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.ini);
        // The raw bytes are read before load so that any rewrite can be detected, even one that
        // produces the same list.
        const QByteArray before = TestEnv::readFile(path());
        PageOrder model;
        model.load(settings);
        EXPECT_EQ(model.order, c.order);
        EXPECT_EQ(TestEnv::readFile(path()) != before, c.rewritten);
        if (c.rewritten) {
            // The rewritten section reads back as the same list, keyed 1..n.
            const QStringList stored = settings.iniFile()->readSectionValues("Order");
            ASSERT_EQ(stored.size(), c.order.size());
            for (int i = 0; i < stored.size(); ++i)
                EXPECT_EQ(stored[i], QString::number(i + 1) + "=" + c.order[i]);
        }
    }
}

// Only the value 1 counts as ticked. Reloading the same model from a file where Sorted is "yes"
// and Save is absent turns both flags back off.
TEST_F(PageOrderTest, ChoicesReadTickedOnlyForOne) {
    open("[Chords]\r\nSorted=1\r\n[Send]\r\nSave=1\r\n");
    PageOrder model;
    model.load(settings);
    EXPECT_TRUE(model.sorted);
    EXPECT_TRUE(model.saveOnProcess);
    open("[Chords]\r\nSorted=yes\r\n");
    model.load(settings);
    EXPECT_FALSE(model.sorted);
    EXPECT_FALSE(model.saveOnProcess);
}
