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

    // The chord library whose diagrams of the song's chords the diagram
    // element shows, drawn for `capoItem`; without a library the element
    // adds only its paragraphs.
    chords::ChordLibrary *chordLibrary = nullptr;
    QString capoItem;
    // Called about every tenth of a second while a long song body is added,
    // for a window to keep painting meanwhile.
    std::function<void()> stillWorking;

    // The whole build on `songLines` (the editor's text): addElements, then
    // the removal of the paragraph holding item 0. ExtraChordList is filled
    // from the song on the way.
    void build(const QStringList &songLines, const songtext::SongHeader &header, const QStringList &order);

    // Removes the paragraph holding item 0 (the one the first style choice
    // made in the empty document), leaving no undo step behind.
    void removeFirstParagraph();
    // Clears the document and adds every element of the order list. The
    // song body consumes bodyLines.
    void addElements(const songtext::SongHeader &header, const QStringList &order);
    // One body line: the first of bodyLines, which it removes.
    void addBodyLine();
    // Appends one diagram to the last paragraph as a JPEG picture.
    void InsertDiagrams(const QImage &image);

    // The long label when [AllowLS] "Hide start of" is "0", else the short one.
    QString HideStartOf(const QString &aStr, const QString &Tag, const QString &RStr,
                        const QString &RStr2) const;
    // The first occurrence only, letter case significant.
    static QString ReplaceFirst(const QString &text, const QString &oldText, const QString &newText);
    // Capitalises the section words inside "{c:" labels, all of them, in place.
    static void CapTags(QStringList &lines);
    // The picture's bytes as the encoder writes them with its default settings.
    static QByteArray jpegBytes(const QImage &image);

    PageStyles &styles() { return m_styles; }
    RichDoc &document() { return m_doc; }

    QStringList bodyLines;
    QStringList ExtraChordList;
    BlockFlags flags;

private:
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
};

}  // namespace tavrel::sheet
