#pragma once

#include <QByteArray>
#include <QString>

namespace tavrel::sheet {

class RichDoc;

// Writes the Preview document as RTF. The output depends only on the document,
// so saving the same document twice gives the same bytes.
class RtfWriter {
public:
    static QByteArray toRtf(const RichDoc &doc);
    // Whole or nothing: a failed write leaves an existing file untouched.
    static void save(const RichDoc &doc, const QString &path);
};

}  // namespace tavrel::sheet
