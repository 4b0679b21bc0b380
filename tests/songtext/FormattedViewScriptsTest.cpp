// A line edited in the formatted view is rebuilt from the view's columns.
// Those columns are display widths: a Korean, Chinese or Japanese glyph takes
// two, an accent written as a combining mark none, and a character beyond the
// first plane is two UTF-16 units wide in the string but one glyph on screen.
// The chords must come back in front of the syllables they stood over.

#include "songtext/FormattedView.h"

#include "songtext/LoadTestSupport.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

// What a fixed-pitch terminal-like font shows: East Asian wide characters
// take two columns, combining marks none, everything else one.
double displayWidth(const QString &s) {
    double w = 0;
    for (const char32_t c : s.toUcs4()) {
        const QChar::Category cat = QChar::category(c);
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing)
            continue;
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1F300 && c <= 0x1F64F) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        w += wide ? 2 : 1;
    }
    return w;
}

struct ScriptCase {
    const char *what;
    const char *line;    // the song line
    const char *edited;  // the same line after the view's lyric was edited
};

// Each edit is made in the lyric line of the view, where the user types.
const ScriptCase kScripts[] = {
    {"Korean, typed at the end", "[Db]벚꽃이 지는 [Ab/C]길을 따라 [Bbm7]걸었죠",
     "[Db]벚꽃이 지는 [Ab/C]길을 따라 [Bbm7]걸었죠!"},
    {"Chinese", "[C]月亮代表[G]我的心 [Am]你问我", "[C]月亮代表[G]我的心 [Am]你问我!"},
    {"Japanese kana and kanji", "[G]さくら [D]さくら [Em]弥生の空は", "[G]さくら [D]さくら [Em]弥生の空は!"},
    {"full-width letters", "[A]ＡＢＣ[E]ＤＥ", "[A]ＡＢＣ[E]ＤＥ!"},
    {"combining accents", "[C]Cafe\u0301 au [G]lai\u0302t [D]noir", "[C]Cafe\u0301 au [G]lai\u0302t [D]noir!"},
    {"Vietnamese stacked marks", "[G]Vie\u0323\u0302t [D]Nam", "[G]Vie\u0323\u0302t [D]Nam!"},
    {"surrogate pairs", "[C]𠮷野家で [G]𠀋を [Am]食べる", "[C]𠮷野家で [G]𠀋を [Am]食べる!"},
    {"emoji", "[G]😀 smile [C]😀😀 [D]now", "[G]😀 smile [C]😀😀 [D]now!"},
};

}  // namespace

TEST(FormattedViewScripts, AnEditedLineKeepsEveryChordOverItsSyllable)
{
    for (const ScriptCase &c : kScripts) {
        SCOPED_TRACE(c.what);
        FormattedView view(displayWidth);
        const QString line = QString::fromUtf8(c.line);
        QStringList formatted = view.formatFile({line});
        ASSERT_EQ(formatted.size(), 2);
        // The user types "!" where the edited line has it.
        const QString lyric = formatted[1];
        const QString wantedEdit = QString::fromUtf8(c.edited);
        const qsizetype bang = splitChords(wantedEdit).lyric.indexOf(u'!');
        ASSERT_GE(bang, 0);
        formatted[1] = lyric.left(bang) + u'!' + lyric.mid(bang);
        EXPECT_EQ(view.unformatFile(formatted), QStringList{wantedEdit}) << tavrel::test::show(formatted);
    }
}

// Conversion on its own, for the view's columns as the user may have typed
// them: a name that starts over the second half of a wide glyph belongs to
// that glyph; one over a combining mark belongs to its letter.

TEST(FormattedViewScripts, ANameGoesInFrontOfTheCharacterItStandsOver)
{
    const struct {
        const char *chords;
        const char *lyric;
        const char *merged;
    } cases[] = {
        {"G   D", "벚꽃이", "[G]벚꽃[D]이"},
        {"G  D", "벚꽃이", "[G]벚[D]꽃이"},  // column 3: the second half of 꽃
        {"G   D", "Cafe\u0301 au", "[G]Cafe\u0301[D] au"},
        {"G    D", "Cafe\u0301 au", "[G]Cafe\u0301 [D]au"},
        {"G  D", "𠮷野家", "[G]𠮷[D]野家"},
        {"G       D", "벚꽃", "[G]벚꽃    [D]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormattedView::mergeLines(QString::fromUtf8(c.chords), QString::fromUtf8(c.lyric), displayWidth),
                  QString::fromUtf8(c.merged))
            << c.chords;
}
