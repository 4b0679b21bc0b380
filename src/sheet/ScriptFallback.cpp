#include "sheet/ScriptFallback.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <algorithm>

namespace tavrel::sheet {

namespace {

// A face of the font database, by family and style name.
struct Face {
    QString family;
    QString style;
    bool valid() const { return !family.isEmpty(); }
    bool operator==(const Face &) const = default;
};

// Characters every text face has, or that show nothing of their own
// (blanks, direction marks, joiners): never worth a face of their own.
bool needsNoFace(char32_t ucs4) {
    if (ucs4 < 0x80)
        return true;
    switch (QChar::category(ucs4)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return ucs4 == QChar::ObjectReplacementCharacter;
    }
}

// The upright face the system sets `ucs4` in, when `font` cannot show it;
// nothing when it can, or when no face can.
Face lookUpFace(const QFont &font, char32_t ucs4) {
    if (QFontMetricsF(font).inFontUcs4(ucs4))
        return {};
    QFont upright(font);
    upright.setStyle(QFont::StyleNormal);
    QTextLayout probe(QString::fromUcs4(&ucs4, 1), upright);
    probe.beginLayout();
    const QTextLine line = probe.createLine();
    probe.endLayout();
    if (!line.isValid())
        return {};
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (glyphs.isEmpty() || glyphs.contains(0u))
            continue;
        const QRawFont raw = run.rawFont();
        return {raw.familyName(), raw.styleName()};
    }
    return {};
}

Face faceFor(const QFont &font, char32_t ucs4) {
    // Asked for every letter of every paragraph that is not plain ASCII:
    // the answer is kept per font.
    thread_local QHash<QString, QHash<char32_t, Face>> known;
    QHash<char32_t, Face> &forFont = known[font.key()];
    const auto it = forFont.constFind(ucs4);
    if (it != forFont.constEnd())
        return *it;
    const Face face = lookUpFace(font, ucs4);
    forFont.insert(ucs4, face);
    return face;
}

QTextCharFormat formatOf(const Face &face) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{face.family});
    // By its style name the upright face is taken even for italic text,
    // which the renderer then slants.
    f.setFontStyleName(face.style);
    return f;
}

// Lays every paragraph of its document out in faces that show its text.
class FallbackHighlighter : public QSyntaxHighlighter {
public:
    explicit FallbackHighlighter(QTextDocument *doc) : QSyntaxHighlighter(doc) {}

protected:
    void highlightBlock(const QString &text) override {
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            return;
        const QTextBlock block = currentBlock();
        const QFont base = document()->defaultFont();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!fragment.isValid() || format.isImageFormat())
                continue;
            const int offset = fragment.position() - block.position();
            for (const QTextLayout::FormatRange &r :
                 ScriptFallback::formats(format.font().resolve(base), fragment.text()))
                setFormat(offset + r.start, r.length, r.format);
        }
    }
};

}  // namespace

QList<QTextLayout::FormatRange> ScriptFallback::formats(const QFont &font, QStringView text) {
    QList<QTextLayout::FormatRange> out;
    Face current;
    int start = 0;
    auto close = [&](int end) {
        if (current.valid() && end > start)
            out.append({start, end - start, formatOf(current)});
        current = {};
    };
    for (int i = 0; i < text.size();) {
        char32_t ucs4 = text[i].unicode();
        int width = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ucs4 = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        const Face face = needsNoFace(ucs4) ? Face{} : faceFor(font, ucs4);
        if (!(face == current)) {
            close(i);
            current = face;
            start = i;
        }
        i += width;
    }
    close(int(text.size()));
    return out;
}

void ScriptFallback::watch(QTextDocument &doc) {
    static const QString name = QStringLiteral("scriptFallback");
    if (doc.findChild<QSyntaxHighlighter *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *highlighter = new FallbackHighlighter(&doc);
    highlighter->setObjectName(name);
    // Now rather than when events next run: a copy made for the printer is
    // laid out before that.
    highlighter->rehighlight();
}

}  // namespace tavrel::sheet
