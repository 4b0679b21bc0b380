#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace tavrel::app {

// The song editor's text box. Text of several lines, pasted or dropped, goes
// in on lines of its own, where it parts no chord line from its lyric and no
// line of the song from itself; a single line goes in at the caret as typed,
// and in the plain view a paste over a selection replaces it.
class SongTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SongTextEdit(QWidget *parent = nullptr);

    // Asked at each paste: whether the song shows the formatted view.
    void setFormattedQuery(std::function<bool()> formatted) { m_formatted = std::move(formatted); }

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    std::function<bool()> m_formatted;
};

}  // namespace tavrel::app
