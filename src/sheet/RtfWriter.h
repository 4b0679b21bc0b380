#pragma once

#include "sheet/PageRenderer.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <optional>

namespace tavrel::sheet {

class RichDoc;

// The page a saved document is meant for, so a word processor lays out the
// same page as our print.
struct RtfPage {
    QSizeF paperMm{210, 297};
    MarginsMm margins;
};

// Writes the Preview document as RTF. The output depends only on the document
// (and the page), so saving the same document twice gives the same bytes.
// Chord lines carry marks only our reader knows, and keep-with-next for
// other programs; with a page, a pair wider than it is written cut into pairs.
class RtfWriter {
public:
    static QByteArray toRtf(const RichDoc &doc, const std::optional<RtfPage> &page = std::nullopt);
    // Whole or nothing: a failed write leaves an existing file untouched.
    static void save(const RichDoc &doc, const QString &path,
                     const std::optional<RtfPage> &page = std::nullopt);
};

}  // namespace tavrel::sheet
