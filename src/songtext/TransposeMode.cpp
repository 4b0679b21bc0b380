/*
 * Runs one transposition session over a TFormatText. start checks the song, sets the spelling and
 * key names, keeps the button states and loads the bracketed song into it. Each step moves the key
 * and the chords held there by a half step, and done takes the brackets off and hands the kept
 * states back.
 */
#include "songtext/TransposeMode.h"

#include "songtext/TransposeKey.h"

namespace tavrel::songtext {

namespace {

bool isBlankLine(const QString &line) {
    for (QChar c : line)
        if (c.unicode() > u' ')
            return false;
    return true;
}

}  // namespace

QString TTransposeMode::start(Song &song, bool isFormatted, const QString &position,
                              const ButtonStates &enabledBefore, QStringList &bracketList) {
    if (m_active)
        return {};
    if (song.lines.isEmpty())
        return MsgNoSong;
    if (isFormatted)
        return MsgFormatted;

    const Spelling spelling = SpellingFromPosition(position);
    m_ft.setSpelling(spelling);
    m_keyNames = KeyNamesOf(spelling);
    m_saved = enabledBefore;

    TFormatText::BracketChords(song.lines, bracketList);
    song.lines = ChangeTheKey(song.lines, spelling);
    song.key = ChangeEditKey(song.key, spelling);
    m_ft.LoadSong(song.lines);
    m_active = true;
    return {};
}

QString TTransposeMode::step(Song &song, bool up) {
    if (!m_active)
        return MsgNotStarted;
    song.key = KeyChange(song.key, up ? u'+' : u'-', m_keyNames);
    m_ft.Transpose(up);
    // The lines come from m_ft, not from the song passed in, so each step builds on the previous
    // ones.
    song.lines = m_ft.Song();
    // Lines made only of spaces or control characters, and empty lines, are trimmed from the end.
    while (!song.lines.isEmpty() && isBlankLine(song.lines.last()))
        song.lines.removeLast();
    return {};
}

TTransposeMode::ButtonStates TTransposeMode::done(Song &song, QStringList &bracketList) {
    // Ending is never refused: a song whose blank lines were all trimmed away
    // must not leave the editor locked in the mode.
    if (!m_active)
        return {};
    TFormatText::UnBracketChords(song.lines, bracketList);
    m_active = false;
    m_ft.LoadSong({});
    ButtonStates restored;
    restored.swap(m_saved);
    return restored;
}

}  // namespace tavrel::songtext
