#include "RtfReader.h"

#include "platform/Error.h"
#include "platform/TextCodec.h"
#include "sheet/ChordPairs.h"
#include "sheet/RichDoc.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

namespace tavrel::sheet {

namespace {

constexpr int kTwipsPerPixel = 15;

// The code page a font's character set (\fcharset) stands for; 0 for the
// document's own (\ansicpg), as for a font that names none.
int codePageOfCharset(qint64 charset) {
    switch (charset) {
    case 0: case 2: return 1252;  // Western, and Symbol as it has always been read
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

QByteArray codecNameOf(int codePage) {
    switch (codePage) {
    case 932: return "windows-31j";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 437: case 850: case 852: case 866: return "IBM" + QByteArray::number(codePage);
    default: return "windows-" + QByteArray::number(codePage);
    }
}

constexpr int kMaxPixels = 20000;  // indents and picture sizes beyond this are nonsense
constexpr int kMaxTwips = kMaxPixels * 15;

// Destinations whose content we do not keep.
constexpr const char *kSkippedDestinations[] = {
    "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
    "footerr", "footerf", "annotation", "fldinst", "xe", "tc", "nonshppict",
    "objdata", "shprslt", "listtable", "listoverridetable", "revtbl", "rsidtbl",
    "generator", "themedata", "colorschememapping", "datastore", "latentstyles",
    "xmlnstbl", "pgdsctbl", "filetbl", "object", "txe", "author", "operator", "title",
    "comment", "doccomm", "keywords", "subject", "company", "bkmkstart", "bkmkend",
    "pnseclvl", "template", "userprops", "mmathPr", "wgrffmtfilter", "ftnsep",
    "ftnsepc", "aftnsep", "aftnsepc", "do", "blipuid", "picprop", "background",
};

Error rtfError(const QString &what) { return Error(what, QStringLiteral("ERTFError")); }

enum class Dest {
    Normal,
    Skip,        // nothing inside counts
    IgnoreText,  // text inside is dropped, but pictures inside still count
    FontTable,
    ColorTable,
    Pict,
    PropName,  // the name of a shape property
    ListText,  // a list label: kept only when it holds more than a tab
};

// Which characters the font words that follow are for. Word processors
// give right-to-left text a set of its own (after \rtlch, or through the
// associated words \af, \afs, \ab, \ai); \ltrch, \loch and \hich name the
// left-to-right set, \dbch the fonts of East Asian text, which we do not keep.
enum class FontTarget { LeftToRight, RightToLeft, EastAsian };

struct CharState {
    int font = -1;  // -1: the default font
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    TextStyle::Script script = TextStyle::Script::Normal;
    int fg = 0;  // colour table index, 0 = automatic
    int bg = 0;  // colour table index, 0 = none
    // The right-to-left set, where the file gives one; what it leaves out
    // is the left-to-right set's.
    std::optional<int> rtlFont, rtlHalfPoints;
    std::optional<bool> rtlBold, rtlItalic;
    FontTarget target = FontTarget::LeftToRight;
    bool rightToLeft = false;  // the direction last named: what blanks and marks take
};

struct ParaState {
    ParaAlign align = ParaAlign::Left;
    int li = 0, ri = 0, fi = 0;  // twips
    int sb = 0, sa = 0;          // twips
    int borderSides = 0;
    int currentSide = 0;
    int spacing[4] = {0, 0, 0, 0};  // left, top, right, bottom, twips
    bool inTable = false;
    bool pageBreakBefore = false;
    bool rightToLeft = false;  // \rtlpar: the alignment words name the page's sides
    bool keepWithNext = false;
};

struct PictState {
    bool png = false, jpeg = false;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    int shapew = 0, shapeh = 0;  // twips: the rectangle of the shape showing it
    QByteArray data;
    int pendingNibble = -1;
};

struct Group {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Normal;
    int uc = 1;
    bool startsPict = false;
    bool startsSide = false;      // a footnote or text box: its paragraphs follow the one holding it
    bool startsListText = false;
    int shapeLeft = 0, shapeTop = 0, shapeRight = 0, shapeBottom = 0;  // twips
};

struct IrRun {
    bool isPicture = false;
    QString text;
    TextStyle style;
    Picture picture;
    QSize shown;
};

struct IrPara {
    ParaStyle style;
    bool pageBreakBefore = false;
    TextStyle markStyle;
    std::vector<IrRun> runs;
    bool inTable = false;
    bool endsCell = false;
    bool endsRow = false;
    std::vector<int> cellWidths;  // twips, on a row's last paragraph
    int borderWidth = 0;          // twips, the cell borders of that row; 0 for none
    bool keepWithNext = false;
    bool chordLine = false;  // our mark: the chord line over the next paragraph
    bool cutRest = false;    // our mark: goes on the line of its kind above it
    bool tabLine = false;    // our mark: a line of a tab block
};

int clampInt(qint64 v, int lo, int hi) { return int(std::clamp<qint64>(v, lo, hi)); }

class Parser {
public:
    explicit Parser(const QByteArray &data) : m_p(data.constData()), m_end(data.constData() + data.size()) {}

    std::vector<IrPara> run() {
        skipLeadingSpace();
        if (m_p == m_end)
            throw rtfError(QStringLiteral("The RTF file is empty."));
        if (m_end - m_p < 5 || std::string_view(m_p, 5) != "{\\rtf")
            throw rtfError(QStringLiteral("The file is not an RTF document."));
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == '{') {
                ++m_p;
                openGroup();
            } else if (c == '}') {
                ++m_p;
                closeGroup();
                if (m_stack.empty()) {
                    checkTrailing();
                    break;
                }
            } else if (c == '\\') {
                ++m_p;
                controlWord();
            } else if (c == '\r' || c == '\n' || c == 0) {
                ++m_p;
            } else {
                ++m_p;
                if (c == '\t') {
                    flushBytes();
                    controlSymbolText(QStringLiteral("\t"));
                } else {
                    textByte(uchar(c));
                }
            }
        }
        if (!m_stack.empty())
            throw rtfError(QStringLiteral("The RTF file is incomplete: it ends inside a group."));
        flushBytes();
        finishParagraph(/*atEnd=*/true);
        for (IrPara &p : m_sideParas)
            m_paras.push_back(std::move(p));
        return std::move(m_paras);
    }

private:
    Group &top() { return m_stack.back(); }

    void skipLeadingSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\r' || *m_p == '\n' || *m_p == '\t'))
            ++m_p;
    }

    void checkTrailing() {
        for (const char *q = m_p; q < m_end; ++q) {
            if (*q == '}')
                throw rtfError(QStringLiteral("The RTF file has more closing braces than opening ones."));
        }
        m_p = m_end;
    }

    void openGroup() {
        flushBytes();
        if (int(m_stack.size()) >= RtfReader::kMaxDepth)
            throw rtfError(QStringLiteral("The RTF file nests its groups too deeply."));
        Group g = m_stack.empty() ? Group() : top();
        g.startsPict = false;
        g.startsSide = false;
        g.startsListText = false;
        m_stack.push_back(g);
        m_ucPending = 0;
        m_groupFresh = true;
        m_skipDestPending = false;  // \* marks only the control word right after it
    }

    void closeGroup() {
        flushBytes();
        if (m_stack.empty())
            throw rtfError(QStringLiteral("The RTF file has more closing braces than opening ones."));
        if (top().dest == Dest::FontTable)
            commitFont();
        const bool pictEnds = top().startsPict;
        if (pictEnds) {
            m_pict.shapew = std::max(0, top().shapeRight - top().shapeLeft);
            m_pict.shapeh = std::max(0, top().shapeBottom - top().shapeTop);
        }
        if (top().startsSide)
            endSide();
        const bool listTextEnds = top().startsListText;
        if (listTextEnds) {
            // Word draws its bullets from symbol fonts.
            const QString font = fontName(top().ch.font);
            if (font.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
                m_listLabel.replace(QChar(0xB7), QChar(0x2022));
            else if (font.compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0)
                m_listLabel.replace(QChar(0xA7), QChar(0x25AA));
        }
        m_stack.pop_back();
        if (pictEnds)
            finishPicture();
        if (listTextEnds) {
            // A label of only a tab (before headings) adds nothing; a bullet or
            // number keeps its label, followed by a space rather than the tab.
            const QString label = m_listLabel.trimmed();
            m_listLabel.clear();
            if (!label.isEmpty() && !m_stack.empty() && top().dest == Dest::Normal)
                appendText(label + QLatin1Char(' '));
        }
        m_ucPending = 0;
        m_skipDestPending = false;
    }

    // ------------------------------------------------------------ control words

    void controlWord() {
        // A byte written as \'hh joins the bytes before it: the two halves of
        // a Japanese or Chinese character are written that way.
        if (m_p >= m_end || *m_p != '\'')
            flushBytes();
        if (m_p >= m_end)
            throw rtfError(QStringLiteral("The RTF file is incomplete: it ends inside a group."));
        const char c = *m_p;
        if (!std::isalpha(uchar(c))) {
            ++m_p;
            controlSymbol(c);
            return;
        }
        const char *start = m_p;
        while (m_p < m_end && std::isalpha(uchar(*m_p)) && m_p - start < 32)
            ++m_p;
        const std::string_view word(start, size_t(m_p - start));
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        if (m_p < m_end && *m_p == '-') {
            negative = true;
            ++m_p;
        }
        const char *digits = m_p;
        while (m_p < m_end && std::isdigit(uchar(*m_p))) {
            if (m_p - digits >= 12)
                throw rtfError(QStringLiteral("The RTF file holds a number that is out of range."));
            param = param * 10 + (*m_p - '0');
            ++m_p;
        }
        hasParam = m_p > digits;
        if (negative)
            param = -param;
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        handleWord(word, hasParam, param);
    }

    void controlSymbol(char c) {
        if (c != '*')
            m_groupFresh = m_skipDestPending = false;
        switch (c) {
        case '\\': case '{': case '}':
            controlSymbolText(QString(QLatin1Char(c)));
            break;
        case '~':
            controlSymbolText(QString(QChar(0xA0)));
            break;
        case '_':
            controlSymbolText(QString(QChar(0x2011)));
            break;
        case '\'': {
            if (m_end - m_p < 2)
                throw rtfError(QStringLiteral("The RTF file is incomplete: it ends inside a group."));
            const int hi = hexValue(m_p[0]), lo = hexValue(m_p[1]);
            m_p += 2;
            if (hi < 0 || lo < 0)
                return;
            textByte(uchar(hi * 16 + lo));
            break;
        }
        case '*':
            m_skipDestPending = true;
            break;
        case '\r': case '\n':
            paragraphMark();
            break;
        default:
            break;  // optional hyphen and the like
        }
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void setDest(Dest d) {
        // A destination opens a group of its own; outside skipped text it can only narrow.
        if (top().dest == Dest::Skip)
            return;
        top().dest = d;
    }

    void handleWord(std::string_view w, bool hasParam, qint64 param) {
        const bool starred = m_skipDestPending;
        m_skipDestPending = false;
        // Only the group's first word (after \*) can make it a destination;
        // one anywhere else is a stray word, and taking it for one would lose
        // the rest of the group, the rest of the file at the top level.
        const bool opensGroup = m_groupFresh;
        m_groupFresh = false;
        if (m_stack.empty())
            throw rtfError(QStringLiteral("The file is not an RTF document."));
        Group &g = top();

        if (w == "bin") {
            binary(hasParam ? param : 0);
            return;
        }
        if (g.dest == Dest::Skip)
            return;

        // Destinations.
        if (!opensGroup && isDestination(w, starred))
            return;
        if (w == "tavrelpairs") {
            // Older files said with it that every pair was marked; the pairs
            // a file does not mark are found again all the same.
            g.dest = Dest::Skip;
            return;
        }
        if (w == "tavrelchords" || w == "tavrelrest" || w == "tavreltab") {
            if (g.dest == Dest::Normal && m_side.empty())
                (w == "tavrelchords" ? m_pendingChordLine : w == "tavrelrest" ? m_pendingCutRest : m_pendingTabLine) =
                    true;
            g.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") { setDest(Dest::FontTable); return; }
        if (w == "colortbl") { setDest(Dest::ColorTable); return; }
        if (w == "pict") {
            if (g.dest == Dest::Normal || g.dest == Dest::IgnoreText) {
                g.dest = Dest::Pict;
                g.startsPict = true;
                m_pict = PictState();
            } else {
                g.dest = Dest::Skip;
            }
            return;
        }
        if (w == "shppict" || w == "fldrslt") return;
        // Text boxes and footnotes keep their text, as paragraphs after the
        // paragraph that holds them.
        if (w == "shptxt") {
            if (g.dest == Dest::Normal || g.dest == Dest::IgnoreText) {
                g.dest = Dest::Normal;
                beginSide(g, QString());
            } else {
                g.dest = Dest::Skip;
            }
            return;
        }
        if (w == "footnote") {
            if (g.dest == Dest::Normal && m_side.empty()) {
                ++m_footnotes;
                g.ch.script = TextStyle::Script::Normal;
                beginSide(g, QStringLiteral("[%1] ").arg(m_footnotes));
            } else {
                g.dest = Dest::Skip;
            }
            return;
        }
        if (w == "listtext" || w == "pntext") {
            if (g.dest == Dest::Normal) {
                g.dest = Dest::ListText;
                g.startsListText = true;
                m_listLabel.clear();
            } else {
                g.dest = Dest::Skip;
            }
            return;
        }
        if (w == "shpleft") { g.shapeLeft = clampInt(param, -kMaxTwips, kMaxTwips); return; }
        if (w == "shpright") { g.shapeRight = clampInt(param, -kMaxTwips, kMaxTwips); return; }
        if (w == "shptop") { g.shapeTop = clampInt(param, -kMaxTwips, kMaxTwips); return; }
        if (w == "shpbottom") { g.shapeBottom = clampInt(param, -kMaxTwips, kMaxTwips); return; }
        if (w == "shpinst") { setDest(Dest::IgnoreText); return; }
        // A shape lists its properties as name/value pairs; only the value of
        // "pib" is the picture shown (a fill picture is decoration).
        if (w == "sn") { setDest(Dest::PropName); m_propName.clear(); return; }
        if (w == "sv") {
            setDest(m_propName == "pib" ? Dest::IgnoreText : Dest::Skip);
            return;
        }
        for (const char *s : kSkippedDestinations) {
            if (w == s) {
                // An object keeps its result; only its data is skipped.
                if (w == "object")
                    return;
                top().dest = Dest::Skip;
                return;
            }
        }
        if (starred) {
            top().dest = Dest::Skip;
            return;
        }

        if (g.dest == Dest::FontTable && w != "u" && w != "uc") {
            if (w == "f") {
                commitFont();
                m_fontNo = clampInt(param, 0, 1 << 20);
            } else if (w == "fcharset" && m_fontNo >= 0) {
                if (const int cp = codePageOfCharset(param))
                    m_fontCodePages.emplace_back(m_fontNo, cp);
            }
            return;
        }
        if (g.dest == Dest::ColorTable) {
            if (w == "red") m_color.red = clampInt(param, 0, 255);
            else if (w == "green") m_color.green = clampInt(param, 0, 255);
            else if (w == "blue") m_color.blue = clampInt(param, 0, 255);
            else return;
            m_color.set = true;
            return;
        }
        if (g.dest == Dest::Pict) {
            pictWord(w, hasParam, param);
            return;
        }

        if (w == "rtf" || w == "ansi") return;
        if (w == "ansicpg") { m_codePage = hasParam && param > 0 ? clampInt(param, 1, 65535) : 1252; return; }
        if (w == "deff") { m_defaultFont = clampInt(param, 0, 1 << 20); return; }
        if (w == "uc") { g.uc = clampInt(param, 0, 16); return; }
        if (w == "u") {
            qint64 v = param;
            if (v < 0)
                v += 65536;
            // Characters beyond the basic plane come as two surrogate halves,
            // which join again once both are in the text.
            const QChar ch = (v > 0 && v <= 0xFFFF) ? QChar(char16_t(v)) : QChar(QChar::ReplacementCharacter);
            if ((g.dest == Dest::Normal || g.dest == Dest::ListText) && v != 0)
                appendText(QString(ch));
            else if (g.dest == Dest::FontTable && v >= 0x20)
                m_fontName += ch;
            m_ucPending = g.uc;
            return;
        }

        // Character formatting.
        const bool on = !hasParam || param != 0;
        CharState &ch = g.ch;
        if (w == "plain") { ch = CharState(); return; }
        if (w == "rtlch") { ch.target = FontTarget::RightToLeft; ch.rightToLeft = true; return; }
        if (w == "ltrch") { ch.target = FontTarget::LeftToRight; ch.rightToLeft = false; return; }
        if (w == "loch" || w == "hich") { ch.target = FontTarget::LeftToRight; return; }
        if (w == "dbch") { ch.target = FontTarget::EastAsian; return; }
        const bool rtlSet = ch.target == FontTarget::RightToLeft;
        if (w == "f") { ch.font = clampInt(param, 0, 1 << 20); return; }
        if (w == "af") {
            const int font = clampInt(param, 0, 1 << 20);
            if (rtlSet)
                ch.rtlFont = font;
            else if (ch.target == FontTarget::LeftToRight)
                ch.font = font;
            return;
        }
        if (w == "fs" || w == "afs") {
            const int size = hasParam ? clampInt(param, 0, 3276) : 24;
            if (rtlSet)
                ch.rtlHalfPoints = size;
            else
                ch.halfPoints = size;
            return;
        }
        if (w == "b" || w == "ab") {
            if (rtlSet)
                ch.rtlBold = on;
            else
                ch.bold = on;
            return;
        }
        if (w == "i" || w == "ai") {
            if (rtlSet)
                ch.rtlItalic = on;
            else
                ch.italic = on;
            return;
        }
        if (w == "ulnone") { ch.underline = false; return; }
        if (w == "ul" || w == "uld" || w == "uldash" || w == "uldashd" || w == "uldashdd" ||
            w == "uldb" || w == "ulth" || w == "ulw" || w == "ulwave" || w == "ulhwave" ||
            w == "ulldash" || w == "ulthd" || w == "ulthdash") {
            ch.underline = on;
            return;
        }
        if (w == "strike" || w == "striked") { ch.strike = on; return; }
        if (w == "super") { ch.script = TextStyle::Script::Super; return; }
        if (w == "sub") { ch.script = TextStyle::Script::Sub; return; }
        if (w == "nosupersub") { ch.script = TextStyle::Script::Normal; return; }
        if (w == "up" || w == "dn") {
            ch.script = (hasParam && param == 0) ? TextStyle::Script::Normal
                        : w == "up"              ? TextStyle::Script::Super
                                                 : TextStyle::Script::Sub;
            return;
        }
        if (w == "chftn") {
            // The reference mark in the text; inside the note its number is our prefix.
            if (m_side.empty() && g.dest == Dest::Normal)
                appendText(QString::number(m_footnotes + 1));
            return;
        }
        if (w == "cf") { ch.fg = clampInt(param, 0, 1 << 20); return; }
        if (w == "cb" || w == "chcbpat" || w == "highlight") { ch.bg = clampInt(param, 0, 1 << 20); return; }

        // Paragraph formatting.
        ParaState &pa = g.para;
        if (w == "pard") { pa = ParaState(); return; }
        if (w == "rtlpar") { pa.rightToLeft = true; return; }
        if (w == "ltrpar") { pa.rightToLeft = false; return; }
        if (w == "ql") { pa.align = ParaAlign::Left; return; }
        if (w == "qr") { pa.align = ParaAlign::Right; return; }
        if (w == "qc") { pa.align = ParaAlign::Center; return; }
        if (w == "qj" || w == "qd") { pa.align = ParaAlign::Justify; return; }
        if (w == "li" || w == "lin") { pa.li = clampInt(param, -kMaxPixels * kTwipsPerPixel, kMaxPixels * kTwipsPerPixel); return; }
        if (w == "ri" || w == "rin") { pa.ri = clampInt(param, -kMaxPixels * kTwipsPerPixel, kMaxPixels * kTwipsPerPixel); return; }
        if (w == "fi") { pa.fi = clampInt(param, -kMaxTwips, kMaxTwips); return; }
        if (w == "sb") { pa.sb = clampInt(param, 0, kMaxTwips); return; }
        if (w == "sa") { pa.sa = clampInt(param, 0, kMaxTwips); return; }

        // Table rows: column edges and cell borders.
        if (w == "trowd") { m_row = RowState(); return; }
        if (w == "trleft") { m_row.left = clampInt(param, -kMaxTwips, kMaxTwips); return; }
        if (w == "cellx") {
            if (m_row.cellx.size() < 4096)
                m_row.cellx.push_back(clampInt(param, -kMaxTwips, kMaxTwips));
            return;
        }
        if (w == "clbrdrt" || w == "clbrdrl" || w == "clbrdrb" || w == "clbrdrr") {
            ++m_row.borderSides;
            m_row.cellBorderOpen = true;
            return;
        }
        if (w == "brdrw" && m_row.cellBorderOpen) {
            m_row.borderWidth = std::max(m_row.borderWidth, clampInt(param, 0, 1000));
            return;
        }
        if ((w == "brdrnone" || w == "brdrnil") && m_row.cellBorderOpen) {
            --m_row.borderSides;
            m_row.cellBorderOpen = false;
            return;
        }
        if (w == "intbl") { pa.inTable = true; return; }
        if (w == "pagebb") { pa.pageBreakBefore = on; return; }
        if (w == "keepn") { pa.keepWithNext = on; return; }
        if (w == "brdrt" || w == "brdrl" || w == "brdrb" || w == "brdrr" || w == "box")
            m_row.cellBorderOpen = false;
        if (w == "brdrt") { pa.currentSide = BorderTop; pa.borderSides |= BorderTop; return; }
        if (w == "brdrl") { pa.currentSide = BorderLeft; pa.borderSides |= BorderLeft; return; }
        if (w == "brdrb") { pa.currentSide = BorderBottom; pa.borderSides |= BorderBottom; return; }
        if (w == "brdrr") { pa.currentSide = BorderRight; pa.borderSides |= BorderRight; return; }
        if (w == "box") {
            pa.currentSide = BorderLeft | BorderTop | BorderRight | BorderBottom;
            pa.borderSides = pa.currentSide;
            return;
        }
        if (w == "brdrnone" || w == "brdrnil" || w == "brdrtbl") {
            pa.borderSides &= ~pa.currentSide;
            return;
        }
        if (w == "brsp") {
            const int v = clampInt(param, 0, kMaxPixels * kTwipsPerPixel);
            if (pa.currentSide & BorderLeft) pa.spacing[0] = v;
            if (pa.currentSide & BorderTop) pa.spacing[1] = v;
            if (pa.currentSide & BorderRight) pa.spacing[2] = v;
            if (pa.currentSide & BorderBottom) pa.spacing[3] = v;
            return;
        }

        // Breaks and special characters.
        if (w == "par" || w == "sect") { paragraphMark(); return; }
        if (w == "line") { controlSymbolText(QString(QChar::LineSeparator)); return; }
        if (w == "tab") { controlSymbolText(QStringLiteral("\t")); return; }
        if (w == "page") { pageBreak(); return; }
        if (w == "cell") { finishParagraph(false, /*cell=*/true); return; }
        if (w == "nestcell") { finishParagraph(false, true); return; }
        if (w == "row" || w == "nestrow") {
            if (!m_paras.empty() && m_paras.back().inTable) {
                IrPara &last = m_paras.back();
                last.endsRow = true;
                int from = m_row.left;
                last.cellWidths.clear();
                for (int x : m_row.cellx) {
                    last.cellWidths.push_back(std::max(0, x - from));
                    from = x;
                }
                last.borderWidth = m_row.borderSides > 0 ? std::max(1, m_row.borderWidth) : 0;
            }
            return;
        }
        if (w == "emdash") { controlSymbolText(QString(QChar(0x2014))); return; }
        if (w == "endash") { controlSymbolText(QString(QChar(0x2013))); return; }
        if (w == "bullet") { controlSymbolText(QString(QChar(0x2022))); return; }
        if (w == "lquote") { controlSymbolText(QString(QChar(0x2018))); return; }
        if (w == "rquote") { controlSymbolText(QString(QChar(0x2019))); return; }
        if (w == "ldblquote") { controlSymbolText(QString(QChar(0x201C))); return; }
        if (w == "rdblquote") { controlSymbolText(QString(QChar(0x201D))); return; }
        if (w == "emspace" || w == "enspace" || w == "qmspace") { controlSymbolText(QStringLiteral(" ")); return; }
        // Every other word is formatting we do not keep.
    }

    static bool isDestination(std::string_view w, bool starred) {
        static const char *const ours[] = {
            "tavrelpairs", "tavrelchords", "tavrelrest", "tavreltab", "fonttbl", "colortbl", "pict", "shptxt",
            "footnote", "listtext", "pntext", "shpinst", "sn", "sv",
        };
        if (starred)
            return true;
        for (const char *d : ours)
            if (w == d)
                return true;
        for (const char *d : kSkippedDestinations)
            if (w == d)
                return true;
        return false;
    }

    void pictWord(std::string_view w, bool hasParam, qint64 param) {
        if (w == "jpegblip") m_pict.jpeg = true;
        else if (w == "pngblip") m_pict.png = true;
        else if (w == "picw") m_pict.picw = clampInt(param, 0, kMaxPixels);
        else if (w == "pich") m_pict.pich = clampInt(param, 0, kMaxPixels);
        else if (w == "picwgoal") m_pict.goalw = clampInt(param, 0, kMaxPixels * kTwipsPerPixel);
        else if (w == "pichgoal") m_pict.goalh = clampInt(param, 0, kMaxPixels * kTwipsPerPixel);
        else if (w == "picscalex") m_pict.scalex = hasParam ? clampInt(param, 1, 1000) : 100;
        else if (w == "picscaley") m_pict.scaley = hasParam ? clampInt(param, 1, 1000) : 100;
    }

    void binary(qint64 n) {
        if (n < 0)
            throw rtfError(QStringLiteral("The RTF file holds a number that is out of range."));
        if (n > m_end - m_p)
            throw rtfError(QStringLiteral("The RTF file is incomplete: binary data runs past its end."));
        if (!m_stack.empty() && top().dest == Dest::Pict)
            m_pict.data.append(m_p, qsizetype(n));
        m_p += n;
    }

    // ------------------------------------------------------------ text

    void textByte(uchar b) {
        m_skipDestPending = false;
        if (b != ' ')
            m_groupFresh = false;
        Group &g = top();
        if (g.dest == Dest::Pict) {
            const int v = hexValue(char(b));
            if (v < 0)
                return;
            if (m_pict.pendingNibble < 0) {
                m_pict.pendingNibble = v;
            } else {
                m_pict.data.append(char(m_pict.pendingNibble * 16 + v));
                m_pict.pendingNibble = -1;
            }
            return;
        }
        if (g.dest == Dest::PropName) {
            if (m_propName.size() < 64)
                m_propName.append(char(b));
            return;
        }
        if (g.dest == Dest::FontTable) {
            if (m_ucPending > 0 && b != ';') {
                --m_ucPending;
                return;
            }
            if (b == ';')
                commitFont();
            else
                m_fontName += platform::fromWindows1252(QByteArrayView(reinterpret_cast<const char *>(&b), 1));
            return;
        }
        if (g.dest == Dest::ColorTable) {
            if (b == ';') {
                m_colors.push_back(m_color.set ? std::optional<QColor>(QColor(m_color.red, m_color.green, m_color.blue))
                                               : std::nullopt);
                m_color = ColorEntry();
            }
            return;
        }
        if (m_ucPending > 0) {
            --m_ucPending;
            return;
        }
        if ((g.dest != Dest::Normal && g.dest != Dest::ListText) || b < 0x20)
            return;  // control characters are not text
        m_byteText.append(char(b));
    }

    void flushBytes() {
        if (m_byteText.isEmpty())
            return;
        const QByteArray bytes = m_byteText;
        m_byteText.clear();
        appendText(decodeBytes(bytes));
    }

    // Bytes are text in the code page of their font's character set, or of
    // the document where the font names none: WordPad and Word write Russian,
    // Greek or Polish that way, and Japanese or Chinese as byte pairs.
    QString decodeBytes(const QByteArray &bytes) {
        const int font = m_stack.empty() || m_stack.back().ch.font < 0 ? m_defaultFont : m_stack.back().ch.font;
        int codePage = m_codePage;
        for (const auto &[number, cp] : m_fontCodePages)
            if (number == font)
                codePage = cp;
        if (codePage == 1252)
            return platform::fromWindows1252(bytes);
        if (codePage != m_decoderCodePage) {
            m_decoder = QStringDecoder(codecNameOf(codePage).constData(), QStringConverter::Flag::Stateless);
            m_decoderCodePage = codePage;
        }
        if (!m_decoder.isValid())
            return platform::fromWindows1252(bytes);
        return m_decoder.decode(bytes);
    }

    void controlSymbolText(const QString &s) {
        const Dest d = top().dest;
        if (d != Dest::Normal && d != Dest::FontTable && d != Dest::ListText)
            return;
        if (m_ucPending > 0) {
            --m_ucPending;
            return;
        }
        if (d == Dest::FontTable)
            m_fontName += s;
        else
            appendText(s);
    }

    // The name of a font of the table, or of the default font; empty when neither is there.
    QString fontName(int number) const {
        const int font = number >= 0 ? number : m_defaultFont;
        auto it = std::find_if(m_fonts.begin(), m_fonts.end(),
                               [font](const auto &f) { return f.first == font; });
        if (it == m_fonts.end() && !m_fonts.empty())
            it = std::find_if(m_fonts.begin(), m_fonts.end(),
                              [this](const auto &f) { return f.first == m_defaultFont; });
        return it != m_fonts.end() ? it->second : QString();
    }

    // The look of text in the current state; `rightToLeft` text takes the
    // right-to-left set.
    TextStyle currentTextStyle(std::optional<bool> rightToLeft = std::nullopt) const {
        const CharState &ch = m_stack.empty() ? CharState() : m_stack.back().ch;
        const bool rtl = rightToLeft.value_or(ch.rightToLeft);
        TextStyle s;
        const QString font = fontName(rtl ? ch.rtlFont.value_or(ch.font) : ch.font);
        if (!font.isEmpty())
            s.fontName = font;
        const int halfPoints = rtl ? ch.rtlHalfPoints.value_or(ch.halfPoints) : ch.halfPoints;
        s.size = halfPoints / 2;
        s.halfPoint = halfPoints % 2 != 0;
        s.strike = ch.strike;
        s.script = ch.script;
        s.bold = rtl ? ch.rtlBold.value_or(ch.bold) : ch.bold;
        s.italic = rtl ? ch.rtlItalic.value_or(ch.italic) : ch.italic;
        s.underline = ch.underline;
        s.color = colorAt(ch.fg, kWindowTextColor);
        s.backColor = colorAt(ch.bg, platform::clNone);
        return s;
    }

    TColor colorAt(int index, TColor fallback) const {
        if (index <= 0 || index >= int(m_colors.size()) || !m_colors[size_t(index)])
            return fallback;
        return platform::fromQColor(*m_colors[size_t(index)]);
    }

    void appendText(QString s) {
        // Control characters are not text, however they were written; a tab is.
        s.removeIf([](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
        if (s.isEmpty())
            return;
        if (!m_stack.empty() && top().dest == Dest::ListText) {
            m_listLabel += s;
            return;
        }
        if (!m_sidePrefix.isEmpty()) {
            // A note's own number, and the tab after it, give way to "[n] ".
            int lead = 0;
            while (lead < s.size() && s[lead].isSpace())
                ++lead;
            s.remove(0, lead);
            if (s.isEmpty())
                return;
            s.prepend(m_sidePrefix);
            m_sidePrefix.clear();
        }
        // Each stretch of one direction in the set meant for it; blanks,
        // digits and marks go with the text before them, or at the start
        // with the direction last named.
        const bool named = m_stack.empty() ? false : top().ch.rightToLeft;
        qsizetype from = 0;
        std::optional<bool> stretch;
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar::Direction d = s[i].direction();
            const std::optional<bool> strong = d == QChar::DirR || d == QChar::DirAL ? std::optional(true)
                                               : d == QChar::DirL                   ? std::optional(false)
                                                                                    : std::nullopt;
            if (!strong || strong == stretch)
                continue;
            if (stretch || i > 0) {
                if (i > from)
                    appendRun(s.mid(from, i - from), stretch.value_or(named));
                from = i;
            }
            stretch = strong;
        }
        appendRun(s.mid(from), stretch.value_or(named));
    }

    void appendRun(const QString &s, bool rightToLeft) {
        if (s.isEmpty())
            return;
        const TextStyle style = currentTextStyle(rightToLeft);
        if (!m_runs.empty() && !m_runs.back().isPicture && m_runs.back().style.sameLook(style)) {
            m_runs.back().text += s;
            return;
        }
        IrRun r;
        r.text = s;
        r.style = style;
        m_runs.push_back(std::move(r));
    }

    void commitFont() {
        QString name = m_fontName;
        name.removeIf([](QChar c) { return c.unicode() < 0x20; });
        name = name.trimmed();
        if (name.endsWith(QLatin1Char(';')))
            name.chop(1);
        if (m_fontNo >= 0 && !name.isEmpty())
            m_fonts.emplace_back(m_fontNo, name);
        m_fontName.clear();
        m_fontNo = -1;
    }

    void finishPicture() {
        const PictState p = std::move(m_pict);
        m_pict = PictState();
        if (!p.jpeg && !p.png)
            return;  // metafiles and device bitmaps: the PNG or JPEG twin is what we take
        Picture pic;
        pic.bytes = p.data;
        pic.png = p.png;
        const bool magicOk = p.png ? pic.bytes.startsWith("\x89PNG\r\n\x1a\n")
                                   : pic.bytes.startsWith("\xFF\xD8\xFF");
        if (magicOk)
            pic.image = QImage::fromData(pic.bytes, p.png ? "PNG" : "JPEG");
        if (pic.image.isNull())
            throw rtfError(pic.png ? QStringLiteral("The RTF file holds a picture that is not a valid PNG image.")
                                 : QStringLiteral("The RTF file holds a picture that is not a valid JPEG image."));
        // The size shown, in twips until the end so that scaling loses nothing.
        double w = pic.image.width() * double(kTwipsPerPixel);
        double h = pic.image.height() * double(kTwipsPerPixel);
        if (p.goalw > 0 && p.goalh > 0) {
            w = p.goalw;
            h = p.goalh;
        } else if (p.shapew > 0 && p.shapeh > 0) {
            // Pictures written as shapes are sized by the shape.
            w = p.shapew;
            h = p.shapeh;
        }
        const QSize shown(std::clamp(int(std::lround(w * p.scalex / 100 / kTwipsPerPixel)), 1, kMaxPixels),
                          std::clamp(int(std::lround(h * p.scaley / 100 / kTwipsPerPixel)), 1, kMaxPixels));
        if (m_stack.empty() || top().dest == Dest::Skip)
            return;
        IrRun r;
        r.isPicture = true;
        r.picture = std::move(pic);
        r.shown = shown;
        m_runs.push_back(std::move(r));
    }

    // The style of the paragraph made of `runs`. A right-to-left paragraph's
    // \ql is the page's left side, where a paragraph shown right to left
    // here ends: its alignment is turned to what it means here.
    ParaStyle paraStyleOf(const std::vector<IrRun> &runs) const {
        ParaStyle s = currentParaStyle();
        const ParaState &pa = m_stack.empty() ? ParaState() : m_stack.back().para;
        if (!pa.rightToLeft || (s.align != ParaAlign::Left && s.align != ParaAlign::Right))
            return s;
        QString text;
        for (const IrRun &r : runs)
            text += r.text;
        if (text.isRightToLeft())
            s.align = s.align == ParaAlign::Left ? ParaAlign::Right : ParaAlign::Left;
        return s;
    }

    ParaStyle currentParaStyle() const {
        const ParaState &pa = m_stack.empty() ? ParaState() : m_stack.back().para;
        ParaStyle s;
        s.align = pa.align;
        s.leftIndent = int(std::lround(pa.li / double(kTwipsPerPixel)));
        s.rightIndent = int(std::lround(pa.ri / double(kTwipsPerPixel)));
        s.firstIndent = int(std::lround(pa.fi / double(kTwipsPerPixel)));
        s.spaceBefore = int(std::lround(pa.sb / double(kTwipsPerPixel)));
        s.spaceAfter = int(std::lround(pa.sa / double(kTwipsPerPixel)));
        s.borderSides = pa.borderSides;
        if (s.borderSides) {
            auto px = [](int tw) { return int(std::lround(tw / double(kTwipsPerPixel))); };
            s.borderLeftOffset = (pa.borderSides & BorderLeft) ? px(pa.spacing[0]) : 0;
            s.borderTopOffset = (pa.borderSides & BorderTop) ? px(pa.spacing[1]) : 0;
            s.borderRightOffset = (pa.borderSides & BorderRight) ? px(pa.spacing[2]) : 0;
            s.borderBottomOffset = (pa.borderSides & BorderBottom) ? px(pa.spacing[3]) : 0;
        }
        return s;
    }

    void paragraphMark() {
        if (top().dest != Dest::Normal)
            return;
        finishParagraph(false);
    }

    void pageBreak() {
        if (top().dest != Dest::Normal)
            return;
        if (!m_runs.empty())
            finishParagraph(false);
        m_pendingPageBreak = true;
    }

    void beginSide(Group &g, const QString &prefix) {
        m_side.push_back(std::move(m_runs));
        m_runs.clear();
        m_sidePrefix = prefix;
        g.startsSide = true;
        g.para.inTable = false;
    }

    // Closes a footnote or text box: what is left becomes its last paragraph,
    // and the holding paragraph's text so far comes back.
    void endSide() {
        if (!m_runs.empty())
            finishParagraph(false);
        m_runs = std::move(m_side.back());
        m_side.pop_back();
        m_sidePrefix.clear();
    }

    void finishParagraph(bool atEnd, bool cell = false) {
        if (atEnd && m_runs.empty())
            return;  // the file's last paragraph mark already ended the last paragraph
        if (!m_side.empty()) {
            IrPara p;
            p.style = paraStyleOf(m_runs);
            p.markStyle = currentTextStyle();
            p.runs = std::move(m_runs);
            m_runs.clear();
            m_sideParas.push_back(std::move(p));
            return;
        }
        IrPara p;
        p.style = paraStyleOf(m_runs);
        const ParaState &pa = m_stack.empty() ? ParaState() : m_stack.back().para;
        p.pageBreakBefore = m_pendingPageBreak || pa.pageBreakBefore;
        p.markStyle = currentTextStyle();
        p.runs = std::move(m_runs);
        m_runs.clear();
        p.inTable = pa.inTable || cell;
        p.endsCell = cell;
        p.keepWithNext = pa.keepWithNext;
        p.chordLine = m_pendingChordLine && !p.inTable;
        p.cutRest = m_pendingCutRest && !p.inTable;
        p.tabLine = m_pendingTabLine && !p.inTable && !p.chordLine;
        m_pendingChordLine = m_pendingCutRest = m_pendingTabLine = false;
        m_pendingPageBreak = false;
        const bool inTable = p.inTable;
        m_paras.push_back(std::move(p));
        // Notes and boxes follow their paragraph, but never split a table.
        if (!inTable && !m_sideParas.empty()) {
            for (IrPara &side : m_sideParas)
                m_paras.push_back(std::move(side));
            m_sideParas.clear();
        }
    }

    struct RowState {
        int left = 0;
        std::vector<int> cellx;
        int borderSides = 0;
        int borderWidth = 0;
        bool cellBorderOpen = false;
    };

    struct ColorEntry {
        int red = 0, green = 0, blue = 0;
        bool set = false;
    };

    const char *m_p;
    const char *m_end;
    std::vector<Group> m_stack;
    std::vector<IrPara> m_paras;
    std::vector<IrRun> m_runs;
    std::vector<std::pair<int, QString>> m_fonts;
    std::vector<std::optional<QColor>> m_colors;
    ColorEntry m_color;
    QString m_fontName;
    QByteArray m_propName;
    int m_fontNo = -1;
    int m_defaultFont = 0;
    std::vector<std::pair<int, int>> m_fontCodePages;  // font number, code page of its character set
    int m_codePage = 1252;
    int m_decoderCodePage = 0;
    QStringDecoder m_decoder;
    QByteArray m_byteText;
    PictState m_pict;
    int m_ucPending = 0;
    bool m_skipDestPending = false;
    bool m_groupFresh = false;  // no word or text yet in the group just opened
    bool m_pendingPageBreak = false;
    bool m_pendingChordLine = false;
    bool m_pendingCutRest = false;
    bool m_pendingTabLine = false;
    std::vector<std::vector<IrRun>> m_side;  // the holding paragraphs' runs, per open note or box
    std::vector<IrPara> m_sideParas;
    QString m_sidePrefix;
    int m_footnotes = 0;
    QString m_listLabel;
    RowState m_row;
};

// ------------------------------------------------------------ building

class Builder {
public:
    Builder(RichDoc &doc) : m_doc(doc), m_cursor(doc.document()) {}

    void build(std::vector<IrPara> &paras) {
        joinCutRests(paras);
        RichDoc::ProgramEdit edit(m_doc);
        m_cursor.beginEditBlock();
        m_cursor.movePosition(QTextCursor::End);
        m_reuseBlock = m_doc.hasNoItems();
        const int firstBlock = m_cursor.block().blockNumber() + (m_reuseBlock ? 0 : 1);
        size_t i = 0;
        while (i < paras.size()) {
            if (!paras[i].inTable) {
                addPara(paras[i]);
                ++i;
                continue;
            }
            size_t j = i;
            while (j < paras.size() && paras[j].inTable)
                ++j;
            addTable(paras, i, j);
            i = j;
        }
        // A sheet we saved names its pairs; the pairs it does not name (the
        // marks were lost on the way: another program saved the sheet, or a
        // pair came onto the page without its mark) are found again.
        for (int n : m_chordLines)
            markChordPair(m_doc.document()->findBlockByNumber(n));
        for (int n : m_tabLines)
            markTabLine(m_doc.document()->findBlockByNumber(n));
        const QTextBlock first = m_doc.document()->findBlockByNumber(firstBlock);
        if (first.isValid())
            rebuildChordPairs(*m_doc.document(), first);
        m_cursor.endEditBlock();
    }

private:
    // A pair our print cut goes back to one pair: the print cuts it for its
    // own paper.
    static void joinCutRests(std::vector<IrPara> &paras) {
        std::vector<IrPara> out;
        out.reserve(paras.size());
        std::ptrdiff_t chord = -1, lyric = -1;
        // The lines of the tab block read last; the rests of a cut follow
        // it a line each, in the same order, piece after piece.
        std::vector<std::ptrdiff_t> tab;
        size_t tabRests = 0;
        for (IrPara &p : paras) {
            if (p.tabLine && p.cutRest && !tab.empty()) {
                std::vector<IrRun> &runs = out[size_t(tab[tabRests++ % tab.size()])].runs;
                runs.insert(runs.end(), std::make_move_iterator(p.runs.begin()), std::make_move_iterator(p.runs.end()));
                continue;
            }
            if (p.tabLine) {
                if (tab.empty() || tab.back() != std::ptrdiff_t(out.size()) - 1)
                    tab.clear();
                tab.push_back(std::ptrdiff_t(out.size()));
                tabRests = 0;
            } else {
                tab.clear();
            }
            const std::ptrdiff_t into = p.chordLine ? chord : lyric;
            if (p.cutRest && into >= 0) {
                std::vector<IrRun> &runs = out[size_t(into)].runs;
                runs.insert(runs.end(), std::make_move_iterator(p.runs.begin()), std::make_move_iterator(p.runs.end()));
                continue;
            }
            const auto at = std::ptrdiff_t(out.size());
            if (p.chordLine) {
                chord = at;
                lyric = -1;
            } else if (chord >= 0 && chord == at - 1) {
                lyric = at;
            } else {
                chord = lyric = -1;
            }
            out.push_back(std::move(p));
        }
        paras = std::move(out);
    }

    void startBlock(const IrPara &p) {
        QTextBlockFormat bf = m_doc.blockFormat(m_doc.findOrAddParaStyle(p.style), p.pageBreakBefore);
        if (p.keepWithNext && !p.chordLine && !p.tabLine && !p.inTable)
            bf.setProperty(kKeepWithNextProperty, true);
        const QTextCharFormat cf = m_doc.charFormat(m_doc.findOrAddTextStyle(p.markStyle));
        if (m_reuseBlock) {
            m_cursor.setBlockFormat(bf);
            m_cursor.setBlockCharFormat(cf);
            m_reuseBlock = false;
        } else {
            m_cursor.insertBlock(bf, cf);
        }
    }

    void addRuns(const IrPara &p) {
        for (const IrRun &r : p.runs) {
            if (r.isPicture) {
                const int id = m_doc.registerPicture(r.picture);
                m_cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                                    m_doc.pictureFormat(id, r.shown));
            } else {
                m_cursor.insertText(r.text, m_doc.charFormat(m_doc.findOrAddTextStyle(r.style)));
            }
        }
    }

    void addPara(const IrPara &p) {
        startBlock(p);
        if (p.chordLine)
            m_chordLines.push_back(m_cursor.block().blockNumber());
        if (p.tabLine)
            m_tabLines.push_back(m_cursor.block().blockNumber());
        addRuns(p);
    }

    void addTable(const std::vector<IrPara> &paras, size_t from, size_t to) {
        // Rows of cells of paragraphs.
        std::vector<std::vector<std::vector<const IrPara *>>> rows(1);
        rows.back().emplace_back();
        for (size_t k = from; k < to; ++k) {
            rows.back().back().push_back(&paras[k]);
            if (paras[k].endsRow && k + 1 < to) {
                rows.emplace_back();
                rows.back().emplace_back();
            } else if (paras[k].endsCell && !paras[k].endsRow) {
                rows.back().emplace_back();
            }
        }
        size_t cols = 1;
        for (auto &r : rows) {
            while (r.size() > 1 && r.back().empty())
                r.pop_back();
            cols = std::max(cols, r.size());
        }
        if (m_reuseBlock) {
            // A table cannot be the document's very first thing; it follows an empty paragraph.
            m_cursor.setBlockFormat(m_doc.blockFormat(0));
            m_cursor.setBlockCharFormat(m_doc.charFormat(0));
        }
        QTextTableFormat tf;
        tf.setBorder(0);
        tf.setCellPadding(2);
        // Column widths and borders as the file's first row gives them; the
        // values stay in twips over pixels so that writing gives them back.
        int border = 0;
        const std::vector<int> *widths = nullptr;
        for (size_t k = from; k < to; ++k) {
            border = std::max(border, paras[k].borderWidth);
            if (!widths && paras[k].endsRow && paras[k].cellWidths.size() == cols)
                widths = &paras[k].cellWidths;
        }
        if (widths && std::all_of(widths->begin(), widths->end(), [](int w) { return w > 0; })) {
            QList<QTextLength> lengths;
            for (int w : *widths)
                lengths << QTextLength(QTextLength::FixedLength, w / double(kTwipsPerPixel));
            tf.setColumnWidthConstraints(lengths);
        }
        if (border > 0) {
            tf.setBorder(border / double(kTwipsPerPixel));
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderBrush(Qt::black);
            tf.setBorderCollapse(true);
        }
        QTextTable *table = m_cursor.insertTable(int(rows.size()), int(cols), tf);
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < cols; ++c) {
                m_cursor = table->cellAt(int(r), int(c)).firstCursorPosition();
                m_reuseBlock = true;
                if (c >= rows[r].size() || rows[r][c].empty()) {
                    // A row shorter than the table still gets indexed, empty cells.
                    m_cursor.setBlockFormat(m_doc.blockFormat(0));
                    m_cursor.setBlockCharFormat(m_doc.charFormat(0));
                    continue;
                }
                for (const IrPara *p : rows[r][c])
                    addPara(*p);
            }
        }
        m_cursor = QTextCursor(m_doc.document());
        m_cursor.movePosition(QTextCursor::End);
        // The paragraph the document keeps after a table takes the next paragraph read.
        m_cursor.setBlockFormat(m_doc.blockFormat(0));
        m_cursor.setBlockCharFormat(m_doc.charFormat(0));
        m_reuseBlock = true;
    }

    RichDoc &m_doc;
    QTextCursor m_cursor;
    bool m_reuseBlock = false;
    std::vector<int> m_chordLines;  // block numbers
    std::vector<int> m_tabLines;
};

}  // namespace

void RtfReader::load(RichDoc &doc, const QByteArray &rtf, Mode mode) {
    // Everything is parsed and checked before the document is touched.
    Parser parser(rtf);
    std::vector<IrPara> paras = parser.run();
    if (mode == Mode::Replace)
        doc.clear();
    Builder(doc).build(paras);
}

void RtfReader::loadFile(RichDoc &doc, const QString &path, Mode mode) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read file \"%1\". %2").arg(path, f.errorString()));
    load(doc, bytes, mode);
}

}  // namespace tavrel::sheet
