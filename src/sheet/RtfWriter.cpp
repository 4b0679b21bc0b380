#include "RtfWriter.h"

#include "platform/Error.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "sheet/ChordPairs.h"
#include "sheet/RichDoc.h"
#include "sheet/ScriptFallback.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>
#include <memory>

namespace tavrel::sheet {

namespace {

// Our length unit is the screen pixel at 96 per inch.
constexpr int kTwipsPerPixel = 15;

class Writer {
public:
    Writer(const RichDoc &doc, const std::optional<RtfPage> &page)
        : m_doc(doc), m_page(page), m_text(doc.document()) {
        cutWidePairs();
    }

    QByteArray run() {
        QByteArray body;
        body.reserve(1 << 16);
        if (!m_doc.hasNoItems())
            writeFrame(m_text->rootFrame(), body);
        QByteArray out;
        out.reserve(body.size() + 1024);
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            out += m_fonts[i];
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (const QColor &c : m_colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                   "\\blue" + QByteArray::number(c.blue()) + ";";
        out += "}\n";
        // Word processors take a file without a generator for one of Word's
        // and then stretch runs of spaces the way Word does; named, the file
        // keeps the spacing our chord lines are measured for.
        out += "{\\*\\generator Tavrel;}\n";
        // Says that the file's chord lines carry our marks; a pair without
        // one is found again from the way its lines look all the same.
        out += "{\\*\\tavrelpairs}\n";
        // A tab in a lyric moves the text to our tab stop, and the chords over
        // it are set for that stop; the reader's own default would move them.
        const double tabStop = m_text->defaultTextOption().tabStopDistance();
        if (tabStop > 0)
            out += "\\deftab" + QByteArray::number(qint64(std::lround(tabStop * kTwipsPerPixel))) + "\n";
        if (m_page) {
            auto twips = [](double mm) { return QByteArray::number(qint64(std::lround(mm * 1440 / 25.4))); };
            if (m_page->paperMm.width() > 0 && m_page->paperMm.height() > 0)
                out += "\\paperw" + twips(m_page->paperMm.width()) + "\\paperh" + twips(m_page->paperMm.height());
            out += "\\margl" + twips(m_page->margins.left) + "\\margr" + twips(m_page->margins.right);
            out += "\\margt" + twips(m_page->margins.top) + "\\margb" + twips(m_page->margins.bottom) + "\n";
        }
        out += "\\viewkind4\n";
        out += body;
        out += "}\n";
        return out;
    }

private:
    // A word processor wraps a chord line and its lyric line each on its own,
    // so a pair wider than the page would stand as chord lines over lyric
    // lines. Such a pair is written cut as our print cuts it, into pieces a
    // little narrower than the page, since another program measures text a
    // little differently; each rest says so, and our reader joins the rests
    // back. A pair that fits the page is written whole: cut, it would come
    // back from another program as two pairs, and paginate differently.
    void cutWidePairs() {
        if (!m_page || m_doc.hasNoItems())
            return;
        const double widthMm = m_page->paperMm.width() - m_page->margins.left - m_page->margins.right;
        if (m_page->paperMm.width() <= 0 || widthMm <= 0)
            return;
        bool pairs = false;
        for (QTextBlock b = m_text->begin(); b.isValid() && !pairs; b = b.next())
            pairs = isChordLine(b) || isTabLine(b);
        if (!pairs)
            return;
        constexpr double kRoom = 0.96;
        m_cut.reset(m_text->clone());
        m_cut->setDocumentMargin(0);
        ScriptFallback::watch(*m_cut);  // measured in the faces the print uses
        const double width = widthMm / 25.4 * 96;
        tavrel::sheet::cutWidePairs(*m_cut, width, width * (1 - kRoom));
        m_text = m_cut.get();
    }

    // Fonts are told apart by the name as written, so two names that write
    // the same never make two table entries.
    int fontIndex(const QString &name) {
        QByteArray written;
        appendText(written, name, false);
        const int i = int(m_fonts.indexOf(written));
        if (i >= 0)
            return i;
        m_fonts.append(written);
        return int(m_fonts.size() - 1);
    }

    // 0 means the automatic colour.
    int colorIndex(TColor color) {
        if (color == kWindowTextColor || color == platform::clDefault)
            return 0;
        const QColor c = platform::toQColor(color, Qt::black);
        const QRgb key = c.rgb();
        for (int i = 0; i < m_colors.size(); ++i)
            if (m_colors[i].rgb() == key)
                return i + 1;
        m_colors.append(c);
        return int(m_colors.size());
    }

    static void appendText(QByteArray &out, QStringView text, bool allowBreaks) {
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t' && allowBreaks) {
                out += "\\tab ";
            } else if ((u == QChar::LineSeparator || u == '\n') && allowBreaks) {
                out += "\\line ";
            } else if (u == 0xA0) {
                out += "\\~";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u < 0x20) {
                continue;  // control characters have no place in the text
            } else {
                bool ok = true;
                const QByteArray b = platform::toWindows1252(QStringView(&ch, 1), &ok);
                if (ok && b.size() == 1) {
                    out += "\\'";
                    out += QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
                } else {
                    out += "\\u" + QByteArray::number(qint16(u)) + "?";
                }
            }
        }
    }

    void paraProps(const QTextBlock &b, bool inTable, QByteArray &out) {
        const QTextBlockFormat bf = b.blockFormat();
        // Read from the format, so text pasted a moment ago and not yet given
        // its index is written as it looks.
        const ParaStyle p = m_doc.paraStyleFromFormat(bf);
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\pagebb";
        // Other programs keep a chord line on the page of its lyric line,
        // a label on the page of what it names, and the lines of a piece of
        // a tab block together.
        const bool tabGoesOn = isTabLine(b) && isTabLine(b.next()) && !startsTabPiece(b.next());
        if (!inTable && (isChordLine(b) || keepsWithNext(b) || tabGoesOn))
            out += "\\keepn";
        // A paragraph shown right to left starts at the page's right side,
        // where its "left" alignment puts it; RTF names the sides as they
        // are on the page, and other programs lay it out right to left only
        // when told.
        const bool rightToLeft = bf.layoutDirection() == Qt::RightToLeft ||
                                 (bf.layoutDirection() != Qt::LeftToRight && b.text().isRightToLeft());
        if (rightToLeft)
            out += "\\rtlpar";
        switch (p.align) {
        case ParaAlign::Left: out += rightToLeft ? "\\qr" : "\\ql"; break;
        case ParaAlign::Right: out += rightToLeft ? "\\ql" : "\\qr"; break;
        case ParaAlign::Center: out += "\\qc"; break;
        case ParaAlign::Justify: out += "\\qj"; break;
        }
        if (p.leftIndent)
            out += "\\li" + QByteArray::number(p.leftIndent * kTwipsPerPixel);
        if (p.rightIndent)
            out += "\\ri" + QByteArray::number(p.rightIndent * kTwipsPerPixel);
        if (p.firstIndent)
            out += "\\fi" + QByteArray::number(p.firstIndent * kTwipsPerPixel);
        if (p.spaceBefore)
            out += "\\sb" + QByteArray::number(p.spaceBefore * kTwipsPerPixel);
        if (p.spaceAfter)
            out += "\\sa" + QByteArray::number(p.spaceAfter * kTwipsPerPixel);
        auto side = [&](int bit, const char *word, int offset) {
            if (!(p.borderSides & bit))
                return;
            out += word;
            out += "\\brdrs\\brdrw15";
            if (offset)
                out += "\\brsp" + QByteArray::number(offset * kTwipsPerPixel);
        };
        side(BorderTop, "\\brdrt", p.borderTopOffset);
        side(BorderLeft, "\\brdrl", p.borderLeftOffset);
        side(BorderBottom, "\\brdrb", p.borderBottomOffset);
        side(BorderRight, "\\brdrr", p.borderRightOffset);
        out += ' ';
    }

    void runProps(const QTextCharFormat &format, QByteArray &out) {
        const TextStyle s = m_doc.textStyleFromFormat(format);
        const QByteArray font = QByteArray::number(fontIndex(s.fontName));
        const QByteArray size = QByteArray::number(qint64(s.size) * 2 + (s.halfPoint ? 1 : 0));
        // The font for right-to-left text first, as Word writes it: without
        // it a word processor sets such words, and the blanks between chords
        // over them, in its own font for those scripts.
        out += "\\plain\\rtlch\\af" + font + "\\afs" + size;
        if (s.bold)
            out += "\\ab";
        if (s.italic)
            out += "\\ai";
        out += "\\ltrch\\f" + font + "\\fs" + size;
        if (s.bold)
            out += "\\b";
        if (s.italic)
            out += "\\i";
        if (s.underline)
            out += "\\ul";
        if (s.strike)
            out += "\\strike";
        if (s.script == TextStyle::Script::Super)
            out += "\\super";
        else if (s.script == TextStyle::Script::Sub)
            out += "\\sub";
        out += "\\cf" + QByteArray::number(colorIndex(s.color));
        if (s.backColor != platform::clNone && s.backColor != platform::clDefault)
            out += "\\chcbpat" + QByteArray::number(colorIndex(s.backColor));
        out += ' ';
    }

    void picture(const QTextCharFormat &cf, QByteArray &out) {
        const int id = RichDoc::pictureIdOf(cf);
        const Picture *pic = m_doc.picture(id);
        if (!pic)
            return;  // a picture we hold no bytes for cannot be written faithfully
        const QTextImageFormat imf = cf.toImageFormat();
        const int w = imf.width() > 0 ? int(std::lround(imf.width())) : pic->image.width();
        const int h = imf.height() > 0 ? int(std::lround(imf.height())) : pic->image.height();
        out += pic->png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
        out += "\\picw" + QByteArray::number(pic->image.width());
        out += "\\pich" + QByteArray::number(pic->image.height());
        out += "\\picwgoal" + QByteArray::number(w * kTwipsPerPixel);
        out += "\\pichgoal" + QByteArray::number(h * kTwipsPerPixel);
        out += '\n';
        static const char hex[] = "0123456789abcdef";
        const QByteArray &b = pic->bytes;
        const qsizetype start = out.size();
        out.resize(start + b.size() * 2 + b.size() / 64 + 1);
        char *d = out.data() + start;
        for (qsizetype i = 0; i < b.size(); ++i) {
            const uchar v = uchar(b[i]);
            *d++ = hex[v >> 4];
            *d++ = hex[v & 15];
            if (i % 64 == 63)
                *d++ = '\n';
        }
        out.resize(d - out.data());
        out += "}";
    }

    void writeBlockContent(const QTextBlock &b, QByteArray &out) {
        if (b.length() == 1) {
            runProps(b.charFormat(), out);
            return;
        }
        QTextCharFormat last;
        bool any = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (cf.isImageFormat()) {
                for (int i = 0; i < f.length(); ++i)
                    picture(cf, out);
                continue;
            }
            // LibreOffice drops the rest of a paragraph after a raised or
            // lowered run that is not a group of its own.
            const bool raised = cf.verticalAlignment() == QTextCharFormat::AlignSuperScript ||
                                cf.verticalAlignment() == QTextCharFormat::AlignSubScript;
            if (raised) {
                out += '{';
                runProps(cf, out);
                appendText(out, f.text(), true);
                out += '}';
                any = false;
                continue;
            }
            if (!any || cf != last) {
                runProps(cf, out);
                last = cf;
                any = true;
            }
            appendText(out, f.text(), true);
        }
    }

    void writeTable(QTextTable *t, QByteArray &out) {
        const int cols = t->columns();
        const QTextTableFormat tf = t->format();
        // Column widths where the table has them, else equal columns.
        const QList<QTextLength> widths = tf.columnWidthConstraints();
        QByteArray cells;
        qint64 right = 0;
        const QByteArray border =
            tf.border() > 0 ? "\\brdrs\\brdrw" + QByteArray::number(qint64(std::lround(tf.border() * kTwipsPerPixel)))
                            : QByteArray();
        for (int c = 0; c < cols; ++c) {
            if (widths.size() == cols && widths[c].type() == QTextLength::FixedLength)
                right += std::lround(widths[c].rawValue() * kTwipsPerPixel);
            else
                right += 9000 / std::max(1, cols);
            if (!border.isEmpty())
                cells += "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
            cells += "\\cellx" + QByteArray::number(right);
        }
        for (int r = 0; r < t->rows(); ++r) {
            out += "\\trowd\\trgaph108";
            out += cells;
            out += '\n';
            for (int c = 0; c < cols; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                bool firstPara = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid())
                        continue;
                    if (!firstPara)
                        out += "\\par\n";
                    firstPara = false;
                    paraProps(b, true, out);
                    writeBlockContent(b, out);
                }
                out += "\\cell\n";
            }
            out += "\\row\n";
        }
    }

    // Every paragraph ends with its own mark, the last one too, so that an
    // empty last paragraph survives the trip.
    void writeFrame(QTextFrame *frame, QByteArray &out) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *t = qobject_cast<QTextTable *>(child))
                    writeTable(t, out);
                continue;
            }
            const QTextBlock b = it.currentBlock();
            // The chord line the cut hid over a piece between two others
            // goes to the end of the chord line before it.
            if (isDroppedChordLine(b) && isCutRest(b))
                continue;
            paraProps(b, false, out);
            // Marks only our reader knows: other programs skip them.
            if (isChordLine(b))
                out += "{\\*\\tavrelchords}";
            if (isTabLine(b))
                out += "{\\*\\tavreltab}";
            if (isCutRest(b))
                out += "{\\*\\tavrelrest}";
            writeBlockContent(b, out);
            if (isChordLine(b))
                appendText(out, blanksDroppedAfter(b), false);
            out += "\\par\n";
        }
    }

    // The blanks of the chord lines the cut hid over the pieces after this
    // chord line's own: at its end they show nothing, and our reader,
    // joining the pieces again, finds every chord after them where it stood.
    // Other programs show those pieces with no empty line over them. (The
    // first piece of a pair keeps its chord line in the file: our reader
    // joins the pieces on it.)
    static QString blanksDroppedAfter(const QTextBlock &chord) {
        QString blanks;
        QTextBlock b = chord.next();
        if (b.isValid() && !isChordLine(b))
            b = b.next();  // its lyric line
        for (; isDroppedChordLine(b) && isCutRest(b); b = b.next().next())
            blanks += b.text();
        return blanks;
    }

    const RichDoc &m_doc;
    std::optional<RtfPage> m_page;
    const QTextDocument *m_text;  // the document, or m_cut
    std::unique_ptr<QTextDocument> m_cut;
    QList<QByteArray> m_fonts;
    QList<QColor> m_colors;
};

}  // namespace

QByteArray RtfWriter::toRtf(const RichDoc &doc, const std::optional<RtfPage> &page) {
    return Writer(doc, page).run();
}

void RtfWriter::save(const RichDoc &doc, const QString &path, const std::optional<RtfPage> &page) {
    platform::LineFile::writeWhole(path, toRtf(doc, page));
}

}  // namespace tavrel::sheet
