#pragma once

#include <QList>
#include <QStringView>
#include <QTextLayout>

class QFont;
class QTextDocument;

namespace tavrel::sheet {

// An italic face often carries fewer scripts than the upright face of its
// family, and the system's own fallback only looks at italic faces for
// italic text: Arabic in an italic label would show as empty boxes. The
// characters a font cannot show are set in the upright face that has them,
// which the renderer slants when the text asks for italic.
class ScriptFallback {
public:
    // Formats for the characters of `text` that `font` cannot show, each
    // naming the face that can; empty when the font shows all of it.
    static QList<QTextLayout::FormatRange> formats(const QFont &font, QStringView text);

    // From now on every paragraph of `doc`, as it stands and as it is
    // edited, is laid out and drawn in faces that show its text. The
    // document's content and formats are left as they are: a saved file
    // names the fonts the user chose.
    static void watch(QTextDocument &doc);
};

}  // namespace tavrel::sheet
