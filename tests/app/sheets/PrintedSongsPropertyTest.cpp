// Generated songs on paper: whatever their lines, every lyric word is printed
// whole, inside the print area (its column in two columns), in order, every
// chord within one character of its syllable, and no piece of a pair between
// chords under an empty chord line: fresh, from our saved file, from the file as a word
// processor saves it again, in a set list and as LibreOffice lays our file out.

#include "app/AppFixture.h"
#include "sheet/PairSheets.h"
#include "sheet/PrintedWords.h"

#include "app/mainwindow/MainPreviewPage.h"
#include "app/mainwindow/MainWindow.h"
#include "app/sheets/SetListWindow.h"
#include "settings/SettingsStore.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"
#include "support/MainWindowWidgets.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <iostream>
#include <map>
#include <optional>
#include <random>

using namespace tavrel;
using test::TestEnv;

namespace {

// Songs of lines from 10 to 400 characters: chords at a line's start, in its
// middle and at its end, lines without chords, long single words, words wider
// than a column, and pairs many times wider than one. The same seed gives the
// same songs.
class SongGenerator {
public:
    explicit SongGenerator(unsigned seed) : m_rng(seed) {}

    QStringList song(int lines) {
        QStringList out;
        for (int n = 0; n < lines; ++n)
            out << line(Kind(n % kKinds));
        return out;
    }
    // Songs of the same kinds of line, and lines with chords over their
    // first and last words only, long enough that the pieces a cut leaves
    // between them hold no chord.
    QStringList songWithEnds(int lines) {
        QStringList out;
        for (int n = 0; n < lines; ++n)
            out << line(Kind(n % (kKinds + 1)));
        return out;
    }

private:
    enum class Kind { ChordsAtStart, ChordsAll, NoChords, ChordsAtEnd, LongWord, WiderThanAColumn, Short, ChordsInMiddle,
                      ChordsAtBothEnds };
    static constexpr int kKinds = 8;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Lower-case made-up words: never a chord name, never a section word the
    // page capitalises.
    QString word(int length) {
        static const QString consonants = "bcdfghjklmnpqrstvwz", vowels = "aeiou";
        static const QStringList sections{"intro", "outro", "verse", "chorus", "bridge", "refrain"};
        for (;;) {
            QString w;
            while (w.size() < length)
                w += w.size() % 2 ? vowels[pick(0, int(vowels.size()) - 1)]
                                  : consonants[pick(0, int(consonants.size()) - 1)];
            if (std::none_of(sections.begin(), sections.end(), [&](const QString &s) { return w.contains(s); }))
                return w;
        }
    }
    QString chord() {
        static const QStringList names{"G", "C", "D", "Em", "Am", "F", "Bm", "D7", "A7", "Cmaj7", "F#m", "Bb", "Gsus4", "E"};
        return names[pick(0, int(names.size()) - 1)];
    }

    QString line(Kind kind) {
        const int length = kind == Kind::Short ? pick(10, 40) : kind == Kind::ChordsAtBothEnds ? pick(250, 400) : pick(60, 400);
        QStringList words;
        int size = 0;
        while (size < length) {
            words << word(pick(1, 9));
            size += int(words.back().size()) + 1;
        }
        if (kind == Kind::LongWord)
            words.insert(pick(0, int(words.size())), word(pick(25, 40)));
        if (kind == Kind::WiderThanAColumn)
            words.insert(pick(1, int(words.size())), word(pick(60, 110)));
        // Which words get a chord, and where in them.
        const int n = int(words.size());
        std::vector<bool> chorded(size_t(n), false);
        switch (kind) {
        case Kind::NoChords:
            break;
        case Kind::ChordsAtStart:
            chorded[0] = true;
            if (n > 2)
                chorded[2] = true;
            break;
        case Kind::ChordsAtEnd:
            chorded[size_t(n - 1)] = true;
            if (n > 3)
                chorded[size_t(n - 3)] = true;
            break;
        case Kind::ChordsInMiddle:
            chorded[size_t(n / 2)] = true;
            break;
        case Kind::ChordsAtBothEnds:
            chorded[0] = true;
            chorded[size_t(n - 1)] = true;
            break;
        default:
            for (int i = 0; i < n; i += pick(2, 5))
                chorded[size_t(i)] = true;
            chorded[size_t(n - 1)] = true;
            break;
        }
        QString out;
        int sinceChord = 1000, lastChord = 0;
        for (int i = 0; i < n; ++i) {
            QString w = words[i];
            // Far enough from the chord before it that neither pushes the
            // other aside.
            if (chorded[size_t(i)] && sinceChord > lastChord + 3) {
                const QString c = chord();
                const int at = w.size() > 4 && pick(0, 2) == 0 ? pick(1, int(w.size()) - 2) : 0;
                w.insert(at, "[" + c + "]");
                lastChord = int(c.size());
                sinceChord = int(words[i].size()) - at;
            } else {
                sinceChord += int(words[i].size());
            }
            out += w + " ";
            sinceChord += 1;
        }
        // Now and then a chord after the last word, over no syllable.
        if (kind == Kind::ChordsAtEnd && pick(0, 1) == 0)
            out += "[" + chord() + "]";
        return out.trimmed();
    }

    std::mt19937 m_rng;
};

// The chord and lyric font as shipped, and a proportional one: there the
// chords are placed by measuring, not by counting characters.
const char *const kFonts[] = {"Bitstream Vera Sans Mono", "Liberation Sans"};

QFont lyricFont(const QString &family) {
    QFont f(family);
    f.setPointSize(11);
    return f;
}

// LibreOffice converts the files to `format` (PDF: lays them out; RTF:
// saves them again) into a folder beside them, in one run.
QStringList libreOffice(const QStringList &files, const QString &format) {
    const QString out = QFileInfo(files.front()).absolutePath() + "/lo-" + format;
    QDir().mkpath(out);
    QProcess lo;
    lo.start(QStandardPaths::findExecutable("soffice"),
             QStringList{"--headless", "--convert-to", format, "--outdir", out} + files);
    EXPECT_TRUE(lo.waitForFinished(600000)) << "LibreOffice did not finish";
    EXPECT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    QStringList converted;
    for (const QString &file : files)
        converted << out + "/" + QFileInfo(file).completeBaseName() + "." + format;
    return converted;
}

// What a word processor keeps of our file when it saves it again: the text,
// its look and the paragraphs' indents, not our marks. A chord line cut off
// a pair keeps the first-line indent that sets it over its syllables.
QByteArray withoutOurMarks(const QByteArray &rtf) {
    return QString::fromLatin1(rtf).remove(QRegularExpression("\\{\\\\\\*\\\\tavrel[a-z]*\\}")).toLatin1();
}

class PrintedSongsProperty : public test::AppTest, public ::testing::WithParamInterface<const char *> {
protected:
    QString dir;
    std::unique_ptr<app::MainWindow> main;

    void SetUp() override {
        AppTest::SetUp();
        dir = TestEnv::home() + "/generated";
        QDir().mkpath(dir);
        writeSettings(TestEnv::readFile(TestEnv::shippedData("Settings.ini")));
        main = makeMain();
        settingsOf(*main).setValue("ChordLyrics", "FontName", GetParam());
    }
    void TearDown() override {
        main.reset();
        AppTest::TearDown();
    }

    // The saved sheets joined by the set-list creator into the Preview page.
    sheet::RichDoc &setList(const QStringList &paths) {
        app::SetListWindow lyrics(settingsOf(*main), dialogs);
        lyrics.setPreviewPage(&previewPageOf(*main));
        lyrics.show();
        dialogs.filesAnswers.push_back(paths);
        lyrics.addButton()->click();
        lyrics.createButton()->click();
        return main->previewDoc();
    }
};

using Columns = sheet::PageRenderer::Columns;

test::PrintAreas areasOf(const test::PdfDoc &pdf, Columns columns) {
    return columns == Columns::Two
               ? test::PrintAreas::twoColumns(pdf)
               : test::PrintAreas::oneColumn(pdf, test::kPrintMargins.left, test::kPrintMargins.top,
                                             test::kPrintMargins.right, test::kPrintMargins.bottom);
}

}  // namespace

TEST_P(PrintedSongsProperty, EveryWordWholeInsideThePrintAreaInOrderAndEveryChordOverItsSyllable) {
    const QString family = GetParam();
    // Five songs from each seed: every fault these prints showed while the
    // cut was mended lies in one of them (the last seed's in the set list).
    // The songs of the last seed have lines with chords at both ends too.
    constexpr int kSongsPerSeed = 5;
    const unsigned seeds[] = {20261213, 2, 3, 41, 7};
    const unsigned withEnds = 7;
    const sheet::RtfPage a4 = test::a4();

    std::map<std::string, test::PrintedSong> figures;
    auto checkPdf = [&](const std::string &mode, const test::SongText &song, const test::PdfDoc &pdf, Columns columns,
                        const QString &name) {
        test::PrintedSong r = test::checkPrint(song, pdf, areasOf(pdf, columns), lyricFont(family), test::charWidth(family));
        for (QString &f : r.faults)
            f = name + ": " + f;
        figures[mode] += r;
    };
    auto check = [&](const std::string &mode, const test::SongText &song, const QTextDocument &doc, Columns columns,
                     const QString &name) {
        checkPdf(mode, song, test::printed(doc, dir + "/" + name + ".pdf", columns), columns, name);
    };

    QStringList paths;
    QStringList allLines;
    std::vector<test::SongText> songs;
    std::optional<SongGenerator> generate;
    for (int s = 1; s <= kSongsPerSeed * int(std::size(seeds)); ++s) {
        const unsigned seed = seeds[(s - 1) / kSongsPerSeed];
        if ((s - 1) % kSongsPerSeed == 0)
            generate.emplace(seed);
        const QStringList lines = seed == withEnds ? generate->songWithEnds(14) : generate->song(14);
        allLines << lines;
        const test::SongText song = test::SongText::of(lines);
        sheet::RichDoc fresh;
        test::buildSheet(fresh, settingsOf(*main), lines);
        // Named in list order: the set list joins the sheets by name.
        const QString name = QStringLiteral("Song%1").arg(s, 2, 10, QLatin1Char('0'));
        paths << dir + "/" + name + ".rtf";
        sheet::RtfWriter::save(fresh, paths.back(), a4);
        sheet::RichDoc reopened;
        sheet::RtfReader::loadFile(reopened, paths.back());
        sheet::RichDoc resaved;
        sheet::RtfReader::load(resaved, withoutOurMarks(TestEnv::readFile(paths.back())));
        for (Columns columns : {Columns::One, Columns::Two}) {
            const std::string cols = columns == Columns::One ? "one column" : "two columns";
            check("fresh, " + cols, song, *fresh.document(), columns, name + "-fresh");
            check("reopened RTF, " + cols, song, *reopened.document(), columns, name + "-reopened");
            check("re-saved without our marks, " + cols, song, *resaved.document(), columns, name + "-resaved");
        }
        songs.push_back(song);
    }
    // Our files as LibreOffice lays them out, and as it saves them again
    // (with the indents of the chord lines cut off pairs), reopened.
    if (test::haveLibreOffice()) {
        const QStringList pdfs = libreOffice(paths, "pdf");
        const QStringList rtfs = libreOffice(paths, "rtf");
        for (int i = 0; i < pdfs.size(); ++i) {
            const QString name = QFileInfo(pdfs[i]).completeBaseName();
            checkPdf("LibreOffice, one column", songs[size_t(i)], test::readPdf(pdfs[i]), Columns::One,
                     name + " in LibreOffice");
            sheet::RichDoc resaved;
            sheet::RtfReader::loadFile(resaved, rtfs[i]);
            for (Columns columns : {Columns::One, Columns::Two})
                check(columns == Columns::One ? "LibreOffice re-saved, one column" : "LibreOffice re-saved, two columns",
                      songs[size_t(i)], *resaved.document(), columns, name + "-libreoffice");
        }
    }
    // All the sheets in one set list, each on pages of its own.
    const sheet::RichDoc &joined = setList(paths);
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    const test::SongText all = test::SongText::of(allLines);
    for (Columns columns : {Columns::One, Columns::Two})
        check(columns == Columns::One ? "set list, one column" : "set list, two columns", all, *joined.document(),
              columns, "setlist");

    for (const auto &[mode, r] : figures) {
        SCOPED_TRACE(mode);
        std::cout << family.toStdString() << ", " << mode << ": " << r.wordsKept << " of " << r.words << " words kept, " << r.chordsInPlace << " of "
                  << r.chords << " chords in place\n";
        EXPECT_GT(r.words, 0);
        EXPECT_GT(r.chords, 0);
        EXPECT_EQ(r.wordsKept, r.words) << r.faults.join("\n").toStdString();
        EXPECT_EQ(r.chordsInPlace, r.chords) << r.faults.join("\n").toStdString();
        EXPECT_EQ(r.emptyChordLines, 0) << r.faults.join("\n").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, PrintedSongsProperty, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return QString(info.param).remove(' ').toStdString();
                         });
