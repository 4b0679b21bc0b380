#pragma once

#include "sheet/PageStyles.h"
#include "sheet/RichDoc.h"
#include "songtext/ChordPlacement.h"
#include "songtext/SongHeader.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::chords {
class ChordLibrary;
}

namespace tavrel::sheet {

// Builds the printable page of one song into the Preview document: the
// elements in the user's order, each made of paragraphs in the style pair its
// style choice appends, the body line by line and the chord diagrams in one
// paragraph. It keeps the current style pair from build to build; the block
// flags start cleared for every build.
class PageBuilder {
public:
    PageBuilder(RichDoc &doc, const settings::SettingsStore &settings);

    static const QString kSolidLine, kBlankLine, kSongBody, kDiagrams;
    static const QString kChordsUsedCaption;

    // Called about every tenth of a second while a long song body is added,
    // for a window to keep painting meanwhile.
    std::function<void()> stillWorking;

    // The whole page of a song: its lines (the editor's text), header and the
    // order of the elements, with the diagrams of the song's chords from
    // `chordLibrary` drawn for the capo's fret; without a library the diagram
    // element adds only its paragraphs. Ends with the removal of the
    // paragraph holding item 0. Gives the song's chord variations (its
    // "extra chords"), which the diagrams drew from.
    QStringList build(const QStringList &songLines, const songtext::SongHeader &header, const QStringList &order,
                      int capo = 0, chords::ChordLibrary *chordLibrary = nullptr);

    // Appends one diagram to the last paragraph as a JPEG picture.
    void addDiagram(const QImage &image);
    // The body lines the last build did not place; none once it is done.
    const QStringList &unplacedLines() const { return m_bodyLines; }

    // The long label when [AllowLS] "Hide start of" is "0", else the short one.
    QString startLabel(const QString &text, const QString &tag, const QString &longLabel,
                       const QString &shortLabel) const;
    // The first occurrence only, letter case significant.
    static QString replaceFirst(const QString &text, const QString &oldText, const QString &newText);
    // Capitalises the section words inside "{c:" labels, all of them, in place.
    static void capitaliseLabels(QStringList &lines);
    // The picture's bytes as the encoder writes them with its default settings.
    static QByteArray jpegBytes(const QImage &image);

    PageStyles &styles() { return m_styles; }
    RichDoc &document() { return m_doc; }

    BlockFlags flags;

private:
    // What one build reads besides the header.
    struct Song {
        QStringList extraChords;
        int capo = 0;
        chords::ChordLibrary *chordLibrary = nullptr;
    };
    // Removes the paragraph holding item 0 (the one the first style choice
    // made in the empty document), leaving no undo step behind.
    void removeFirstParagraph();
    // Clears the document and adds every element of the order list. The
    // song body consumes m_bodyLines.
    void addElements(const songtext::SongHeader &header, const QStringList &order);
    // One body line: the first of m_bodyLines, which it removes.
    void addBodyLine();
    bool allowed(const QString &key) const;
    void addCurrent(const QString &text);
    void headerElement(const QString &tag, const QString &text, bool shown);
    void addElement(const QString &name, const songtext::SongHeader &header);
    void chordLine(const QString &line);
    void labelWithChords(const QString &shown, const songtext::SplitChordLine &split);
    // Marks the last two paragraphs as a chord line and its lyric line.
    void markChordLine();
    void markKeepWithNext();
    void markTabLine();
    // A page-break directive ends the page where it stands: the break waits
    // for the next paragraph the build adds, which starts the new page.
    void breakPageBeforeNext();
    void placeWaitingBreak();
    songtext::TextWidth widthFor(const TextStyle &style);

    RichDoc &m_doc;
    const settings::SettingsStore &m_settings;
    PageStyles m_styles;
    QHash<QString, songtext::TextWidth> m_widths;
    int m_breakAfterBlock = -1;  // a waiting page break goes before the paragraph after this one
    QStringList m_bodyLines;
    Song m_song;
};

}  // namespace tavrel::sheet
