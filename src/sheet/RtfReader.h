#pragma once

#include <QByteArray>
#include <QString>

namespace tavrel::sheet {

class RichDoc;

// Reads RTF into the Preview document: what our writer writes and what
// LibreOffice Writer and Word write. Styles are matched against the document's
// table and appended only where no equal style exists. A file that cannot be
// read throws tavrel::Error with a message a user can act on and leaves the
// document exactly as it was.
class RtfReader {
public:
    enum class Mode {
        Replace,  // the file becomes the whole document
        Append    // the file's paragraphs follow the document's own
    };
    static void load(RichDoc &doc, const QByteArray &rtf, Mode mode = Mode::Replace);
    static void loadFile(RichDoc &doc, const QString &path, Mode mode = Mode::Replace);

    // Deepest group nesting accepted; real files stay far below it.
    static constexpr int kMaxDepth = 512;
};

}  // namespace tavrel::sheet
