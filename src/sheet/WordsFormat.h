#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::sheet {

class RichDoc;

// Which parts of a song a word sheet keeps. Each flag is one check box of the
// settings dialog's word-sheet page.
struct WordSheetChoices {
    bool verse = false;
    bool chorus = false;
    bool preChorus = false;
    bool bridge = false;
    bool refrain = false;
    bool comment = false;
    bool author = false;
    bool songCcli = false;
    bool copyright = false;
    bool title = false;
    bool blankLines = false;
    bool indents = false;
};

// What the token scan of a song finds.
struct SongTokens {
    QStringList directives;  // in order of appearance, duplicates kept
    QStringList chords;      // sorted, no duplicates
};

// One song as it goes onto a word sheet.
struct WordSheetSong {
    QString title;
    QStringList lines;
    bool nothingLeft = false;  // the filter left no line at all
};

// The word-sheet lyrics filter: song-file lines in, the lines a word sheet
// shows out. Plain functions so that the window only reads files and settings.
namespace WordsFormat {

// Deletes every line from an end marker up to, not including, the nearest
// start marker above it.
void deleteBlocks(QStringList &lines, const QString &start, const QString &end);
void deleteTabBlocks(QStringList &lines);
void deleteChordVarBlocks(QStringList &lines);

SongTokens scanTokens(const QStringList &lines);

// The directive to delete the lines of, or an empty text when the choices keep
// the directive's lines.
QString directiveToDelete(const QString &directive, const WordSheetChoices &choices);

void deleteLinesWith(QStringList &lines, const QString &text);
// Removes every "[" .. "]" token of the line, from each "[" to the next "]".
void removeBracketed(QString &line);

// Blocks, directive lines and chords removed; returns the directive list the
// scan found.
SongTokens stripToWords(QStringList &lines, const WordSheetChoices &choices);

// The title from the last line holding "{t:"; `listedName` when there are no lines.
QString songTitle(const QStringList &lines, const QString &listedName);

// Deletes the author, copyright and CCLI lines whose value is blank: a song
// without them shows no empty label or blank line in their place.
void deleteEmptyHeaderLines(QStringList &lines);

// What is left of the directives a word sheet shows, as plain labels.
void rewriteDirectives(QStringList &lines);

void dropBlankLines(QStringList &lines);
void dropIndents(QStringList &lines);

// The whole filter for one song file's lines.
WordSheetSong filterSong(const QStringList &fileLines, const QString &listedName,
                         const WordSheetChoices &choices);

// The message for a song that has no lines left.
QString emptySongMessage(const QString &title);

// The word-sheet document's own design styles; the indices the cells use.
struct WordSheetStyles {
    int titleBase = 0;   // "Title" (Arial 9)
    int lyrics7 = 0;     // "Lyrics7" .. "Lyrics12" follow
    int title7 = 0;      // "Title7" .. "Title12" follow
};
WordSheetStyles addDesignStyles(RichDoc &doc);

// Appends the song as a borderless one-cell table: the title (when wanted) in
// the title style of the font size, then the lines in a lyric style of the
// given font, added to the document's style table for this song.
void appendSongTable(RichDoc &doc, const WordSheetStyles &styles, const WordSheetSong &song,
               const QString &fontName, int fontSize, bool withTitle);

// The plain-text form of a word sheet: one line per paragraph, table cells included.
QStringList plainLines(const RichDoc &doc);

}  // namespace WordsFormat

}  // namespace tavrel::sheet
