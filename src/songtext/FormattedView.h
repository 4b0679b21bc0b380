#pragma once

#include "songtext/ChordPlacement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavrel::songtext {

// The formatted view of a song: every chord-and-lyric line set as a chord
// line over its lyric line, each name over its syllable, and directives shown
// as readable labels; and the way back to the inline notation. It works on
// the editor's lines handed in and out as string lists; the window owns the
// editor.
class FormattedView {
public:
    explicit FormattedView(TextWidth width = {});

    // Every placement measures with this; without one, each character counts
    // as one unit, which is what a fixed-pitch font gives.
    void setTextWidth(TextWidth width);
    const TextWidth &textWidth() const { return m_width; }

    // Inline notation to the formatted view. The caller has wrapped plain
    // lines first, as the Format command does. Remembers which song line
    // each shown line or chord/lyric pair came from, for unformatFile.
    QStringList formatFile(const QStringList &editorLines);
    // Formatted view back to the inline notation. A line or pair left as the
    // last formatFile showed it gives back the song line it came from; an
    // edited one is rebuilt, each chord in front of the character under which
    // its name starts.
    QStringList unformatFile(const QStringList &formattedLines);

    // How UnFormat reads the formatted view: each piece of lines gives one
    // song line. A chord line takes the line under it as its lyric (a last
    // chord line has none); the lines of a tab, lyric or chord-variation
    // block stand as they are, up to the block's end or the text's.
    enum class PieceKind { Label, Directive, Plain, Pair, BlockStart, BlockLine, BlockEnd };
    struct Piece {
        qsizetype first = 0;
        qsizetype count = 1;
        PieceKind kind = PieceKind::Plain;
    };
    static QList<Piece> pieces(const QStringList &formattedLines);

    // The lyric character a caret at `column` of a chord line stands over:
    // the one whose start is nearest, measured in the view's font; the
    // lyric's length past its end.
    int syllableUnder(const QString &chordLine, int column, const QString &lyricLine) const;

    // The chord `name` added to a chord line and its lyric line (`pair`; a
    // last chord line may come alone) before the lyric's character
    // `position`, after any chord already there. Gives the pair as the view
    // shows it then, and the column where the new name ends on its chord
    // line; UnFormat gives the pair's song line back with exactly that chord
    // added. Nothing when the pair cannot take a chord (a label or other
    // directive the view shows with chords in it, or a name that would read
    // as something else than a chord line).
    struct ChordAdded {
        QStringList pair;
        int nameEnd = 0;
    };
    std::optional<ChordAdded> addChord(const QStringList &pair, int position, const QString &name);

    // Directives to their readable labels and back, line by line. Only the
    // braces of a directive go; a "}" of the song's text stays.
    static QStringList tagsToLabels(const QStringList &lines);
    static QStringList labelsToTags(const QStringList &lines);

    // A lyric-only line, as the load wraps a plain line: "{ll:" with no
    // complete chord in it (an unclosed "[" is a typing slip, not a chord).
    static bool isLyricOnlyLine(const QString &line);

    // Splits every line into splitResult: a line holding "[" becomes its chord line
    // and its lyric line, any other line is copied.
    void splitLines(const QStringList &lines);
    // Splits one line the same way (the page builder's entry): splitResult holds
    // the result, and lastChordLine and lastLyricLine the chord and lyric line
    // when the line holds "[".
    void splitLine(const QString &s);

    // Merges a chord line and its lyric line into one inline line: each name
    // goes in front of the lyric character that starts nearest to where the
    // name starts, both measured with `width`; without it, in columns of one
    // character each.
    static QString mergeLines(const QString &chordLine, const QString &lyricLine);
    static QString mergeLines(const QString &chordLine, const QString &lyricLine, const TextWidth &width);

    QStringList splitResult;  // result of the last split
    QString lastChordLine;    // chord line last built
    QString lastLyricLine;    // lyric line last built

private:
    void pullChords(const QString &line);
    // The song line the last Format made `shown` from, when it made one.
    std::optional<QString> sourceOf(const QString &shown) const;

    TextWidth m_width;
    // Formatted-view text of a line or pair -> the song lines it was made
    // from, in order (the same text may come from several lines).
    QHash<QString, QStringList> m_viewSources;
};

}  // namespace tavrel::songtext
