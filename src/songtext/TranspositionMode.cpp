/*
 * Keeps a transposition session reversible. start saves the original song, brackets its bare
 * chords into m_base and notes which intro or outro lines the bracketing gave a colon. Every step
 * transposes m_base afresh by the net half-step count rather than building on the last result.
 * done either gives the original back or removes the brackets and those colons.
 */
#include "songtext/TranspositionMode.h"

#include "songtext/Notation.h"
#include "songtext/ChordBrackets.h"
#include "songtext/TransposeKey.h"

namespace tavrel::songtext {

namespace {

constexpr QLatin1StringView kColonKeywords[] = {notation::IntroLabel, notation::OutroLabel};

qsizetype indentOf(const QString &line) {
    qsizetype s = 0;
    while (s < line.size() && line[s] == u' ')
        ++s;
    return s;
}

// Where the bracketing will put a colon after an intro or outro keyword that
// has none, or -1.
qsizetype missingColonAt(const QString &line) {
    // Only leading spaces are skipped, not tabs; with an indent of 2 and a keyword of 5
    // characters, the result is 7 unless a colon stands there. The first keyword that matches
    // decides.
    const qsizetype s = indentOf(line);
    for (QLatin1StringView keyword : kColonKeywords) {
        if (!QStringView(line).sliced(s).startsWith(keyword))
            continue;
        const qsizetype p = s + keyword.size();
        return p < line.size() && line[p] == u':' ? -1 : p;
    }
    return -1;
}

}  // namespace

QString TranspositionMode::start(Song &song, bool isFormatted, const QString &position) {
    if (m_active)
        return {};
    if (song.lines.isEmpty())
        return MsgNoSong;
    if (isFormatted)
        return MsgFormatted;

    const Spelling spelling = spellingFromPosition(position);
    m_transposer.setSpelling(spelling);
    m_keySpelling = spelling;
    m_keyNames = keyNamesOf(spelling);

    m_original = song;
    m_bracketed.clear();
    ChordBrackets::bracketChords(song.lines, m_bracketed);
    m_colonAdded.clear();
    // Lines are paired by index, so a line counts only if the bracketing changed it and its
    // original lacked the colon.
    for (qsizetype i = 0; i < song.lines.size() && i < m_original.lines.size(); ++i)
        if (song.lines[i] != m_original.lines[i] && missingColonAt(m_original.lines[i]) >= 0)
            m_colonAdded.append(i);
    m_base = song;
    m_shown = song;
    m_net = 0;
    m_rebased = false;
    m_gaveBack = false;
    m_transposer.loadSong(song.lines);
    m_active = true;
    return {};
}

QString TranspositionMode::step(Song &song, bool up) {
    if (!m_active)
        return MsgNotStarted;
    if (song.lines != m_shown.lines || song.key != m_shown.key) {
        // Something reached the editor or the key field by another way: the
        // steps go on from what stands there now, and nothing of it is undone.
        m_base = song;
        m_net = 0;
        m_rebased = true;
    }
    m_net += up ? 1 : -1;
    // Reloading m_base each time means that moves which cancel out, say up then down, leave m_net
    // at 0 and the lines as m_base had them.
    m_transposer.loadSong(m_base.lines);
    m_transposer.transposeBy(m_net);
    song.lines = m_transposer.song();
    if (m_net == 0) {
        song.key = m_base.key;
    } else {
        // The base key is respelled first so that its root is among m_keyNames. The count is
        // brought into 0..11 as moves up: an m_net of -1 gives 11 moves up, which is one down with
        // twelve names, and 13 gives 1.
        QString key = respellKey(m_base.key, m_keySpelling);
        for (int k = ((m_net % 12) + 12) % 12; k > 0; --k)
            key = keyChange(key, u'+', m_keyNames);
        song.key = key;
    }
    m_shown = song;
    return {};
}

void TranspositionMode::done(Song &song) {
    // Ending is never refused: whatever the editor holds, the mode must not
    // leave it locked.
    if (!m_active)
        return;
    // The original comes back only when the net is zero, nothing rebased the song, and the editor
    // still holds exactly what the last step showed.
    m_gaveBack = !m_rebased && m_net == 0 && song.lines == m_shown.lines && song.key == m_shown.key;
    if (m_gaveBack) {
        song = m_original;
        m_bracketed.clear();
    } else {
        ChordBrackets::unbracketChords(song.lines, m_bracketed);
        // The colon was the bracketing's, not the user's.
        if (song.lines.size() == m_original.lines.size()) {
            for (qsizetype i : std::as_const(m_colonAdded)) {
                QString &line = song.lines[i];
                const qsizetype s = indentOf(line);
                for (QLatin1StringView keyword : kColonKeywords) {
                    const qsizetype p = s + keyword.size();
                    if (QStringView(line).sliced(s).startsWith(keyword) && p < line.size() && line[p] == u':') {
                        line.remove(p, 1);
                        break;
                    }
                }
            }
        }
    }
    m_active = false;
    m_transposer.loadSong({});
    m_original = m_base = m_shown = Song{};
    m_colonAdded.clear();
}

}  // namespace tavrel::songtext
