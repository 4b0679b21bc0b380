#include "platform/LineFile.h"
#include "songtext/SongFile.h"
#include "songtext/SongLoader.h"
#include "songtext/SongModel.h"

#include <QSignalSpy>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

class SongModelTest : public ::testing::Test {
protected:
    QTextDocument text;
    SongModel model{text};

    // The capo line a song read from `fileLine` is saved with, through the model.
    QString savedCapoLine(const QString &fileLine)
    {
        model.setHeader(SongLoader::open({fileLine, "[G]x"}).header);
        return SongFile::build(model.header(), "Chord.dat", "6str", {}).at(6);
    }
};

// A capo is a fret inside the program and the list's item text only in the
// file: every spelling a file may hold comes back out as the list spells it,
// and one the list does not hold is saved as no item chosen.
TEST_F(SongModelTest, CapoSpellingsReadAsOneFretAndSaveAsTheListSpellsThem)
{
    struct Case {
        QString line;
        Capo capo;
        int fret;  // what the diagrams are drawn for
        QString saved;
    };
    const Case cases[] = {
        {"{ca:2}", 2, 2, "{ca:Capo 2}"},
        {"{ca:Capo 2}", 2, 2, "{ca:Capo 2}"},
        {"{ca: 3}", 3, 3, "{ca:Capo 3}"},
        {"{ca:10}", 10, 10, "{ca:Capo 10}"},
        {"{ca:Capo 0}", 0, 0, "{ca:Capo 0}"},
        {"{ca:Capo 11}", std::nullopt, 0, "{ca:}"},
        {"{ca:capo 2}", std::nullopt, 0, "{ca:}"},
        {"{ca:}", std::nullopt, 0, "{ca:}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(savedCapoLine(c.line), c.saved);
        EXPECT_EQ(model.capo(), c.capo);
        EXPECT_EQ(model.capoFret(), c.fret);
    }
    // What is saved reads back as the same capo.
    for (const Case &c : cases) {
        const QString saved = savedCapoLine(c.line);
        EXPECT_EQ(SongLoader::open({saved}).header.capo, c.capo) << c.line.toStdString();
    }
    EXPECT_EQ(SongLoader::open({"{ca:2}"}).header, SongLoader::open({"{ca:Capo 2}"}).header);
    // The list's items are the frets in order.
    const QStringList items = capoItems();
    ASSERT_EQ(items.size(), 11);
    for (int fret = 0; fret < items.size(); ++fret)
        EXPECT_EQ(capoFromText(items.at(fret)), Capo(fret));
}

TEST_F(SongModelTest, DatabaseValueIsSplitIntoNameAndFamily)
{
    struct Case {
        QString value;
        SongDatabase split;
    };
    const Case cases[] = {
        {"Chord.dat|6str", {"Chord", "6str"}},
        {"Ukulele.dat|4str", {"Ukulele", "4str"}},
        {"My.G.dat|4str", {"My", "4str"}},  // the first dot ends the name
        {"Chord", {"Chord", "Chord"}},      // neither part marked: the whole text for both
        {"|6str", {"|6str", "6str"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SongDatabase::fromValue(c.value), c.split) << c.value.toStdString();
    EXPECT_EQ((SongDatabase{"Open D", "6str"}).fileName(), "Open D.dat");

    // Every choice is handed on, the same one again too: the library may have
    // moved to another database since.
    QSignalSpy chosen(&model, &SongModel::databaseChosen);
    model.chooseDatabase({"Open D", "6str"});
    model.chooseDatabase({"Open D", "6str"});
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(1).at(0).value<SongDatabase>(), (SongDatabase{"Open D", "6str"}));
    EXPECT_EQ(model.database(), (SongDatabase{"Open D", "6str"}));
}

TEST_F(SongModelTest, ChangeSignalsFireOnChangeOnly)
{
    QSignalSpy header(&model, &SongModel::headerChanged);
    QSignalSpy capo(&model, &SongModel::capoChanged);
    QSignalSpy label(&model, &SongModel::databaseLabelChanged);

    SongHeader h = model.header();
    h.title = "Far Away";
    model.setHeader(h);
    model.setHeader(h);
    EXPECT_EQ(header.size(), 1);
    EXPECT_EQ(capo.size(), 0);  // the title is no capo change

    model.setCapo(4);
    model.setCapo(4);
    ASSERT_EQ(capo.size(), 1);
    EXPECT_EQ(capo.at(0).at(0).toInt(), 4);
    EXPECT_EQ(header.size(), 2);
    EXPECT_EQ(model.header().title, "Far Away");  // the rest of the header stays

    // No item chosen draws as no capo.
    model.setCapo(std::nullopt);
    ASSERT_EQ(capo.size(), 2);
    EXPECT_EQ(capo.at(1).at(0).toInt(), 0);

    // A song read afresh is shown again even when its header is the same;
    // it is no change, and no capo change.
    QSignalSpy loaded(&model, &SongModel::headerLoaded);
    const qsizetype changes = header.size();
    model.loadHeader(model.header());
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_EQ(header.size(), changes);
    EXPECT_EQ(capo.size(), 2);
    SongHeader other = model.header();
    other.capo = 1;
    model.loadHeader(other);
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_EQ(header.size(), changes + 1);
    EXPECT_EQ(capo.size(), 3);

    model.setDatabaseLabel("Database: Chord");
    model.setDatabaseLabel("Database: Chord");
    EXPECT_EQ(label.size(), 1);
    EXPECT_EQ(model.databaseLabel(), "Database: Chord");
}

TEST_F(SongModelTest, ViewStateAndModifiedMark)
{
    QSignalSpy formatted(&model, &SongModel::formattedChanged);
    QSignalSpy transposing(&model, &SongModel::transposingChanged);
    QSignalSpy modified(&model, &SongModel::modifiedChanged);
    EXPECT_FALSE(model.formatted());
    EXPECT_FALSE(model.transposing());
    EXPECT_FALSE(model.modified());

    model.setFormatted(true);
    model.setFormatted(true);
    model.setTransposing(true);
    model.setTransposing(false);
    EXPECT_TRUE(model.formatted());
    EXPECT_FALSE(model.transposing());
    EXPECT_EQ(formatted.size(), 1);
    EXPECT_EQ(transposing.size(), 2);

    // The mark is the text's own: typing sets it, and the model tells once.
    text.setPlainText("words");
    text.setModified(false);
    modified.clear();
    model.setModified(true);
    model.setModified(true);
    EXPECT_TRUE(text.isModified());
    EXPECT_EQ(modified.size(), 1);
    model.setModified(false);
    EXPECT_FALSE(model.modified());
    EXPECT_EQ(modified.size(), 2);
}

// The lines are the text's blocks as they stand: no-break spaces stay, and a
// last empty line is not one.
TEST_F(SongModelTest, LinesComeFromTheTextTheEditorShows)
{
    EXPECT_EQ(model.lines(), QStringList{});
    EXPECT_EQ(model.lineCount(), 0);
    const QString nbsp = QString(QChar(0x00A0));
    text.setPlainText("[G]one" + nbsp + "two\n\nthree\n");
    EXPECT_EQ(model.lines(), (QStringList{"[G]one" + nbsp + "two", "", "three"}));
    EXPECT_EQ(model.lineCount(), 3);
    text.setPlainText("a\n\n");
    EXPECT_EQ(model.lines(), (QStringList{"a", ""}));
    EXPECT_EQ(model.lineCount(), 2);
}

}  // namespace
