#pragma once

#include "platform/ColorNames.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTextDocument;
class QTextBlock;
class QTextTable;

namespace tavrel::sheet {

using platform::TColor;

// The text colour that follows the window's text colour (the "auto" colour of RTF).
constexpr TColor kWindowTextColor = static_cast<TColor>(0xFF000008u);

struct TextStyle {
    QString name;
    QString fontName = QStringLiteral("Arial");
    int size = 10;  // points
    TColor color = kWindowTextColor;
    TColor backColor = platform::clNone;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool jump = false;
    bool standard = true;  // false for styles the editing tools or files appended
    // Kept from files other programs wrote.
    bool halfPoint = false;  // the size is half a point more than `size`
    bool strike = false;
    enum class Script { Normal, Super, Sub } script = Script::Normal;

    // Equal in every property that shows; the name and the standard mark do not count.
    bool sameLook(const TextStyle &o) const {
        return fontName == o.fontName && size == o.size && color == o.color &&
               backColor == o.backColor && bold == o.bold && italic == o.italic &&
               underline == o.underline && jump == o.jump && halfPoint == o.halfPoint &&
               strike == o.strike && script == o.script;
    }
};

enum class ParaAlign { Left, Right, Center, Justify };

// Which sides of a paragraph carry the single line border.
enum BorderSide : int { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8 };

struct ParaStyle {
    QString name;
    ParaAlign align = ParaAlign::Left;
    int leftIndent = 0;   // pixels
    int rightIndent = 0;  // pixels
    int borderSides = 0;  // BorderSide bits; 0 = no border
    int borderLeftOffset = 0;
    int borderTopOffset = 0;
    int borderRightOffset = 0;
    int borderBottomOffset = 0;
    bool standard = true;
    // Kept from files other programs wrote, in pixels.
    int firstIndent = 0;  // the first line against the left indent; negative hangs
    int spaceBefore = 0;
    int spaceAfter = 0;

    bool sameLook(const ParaStyle &o) const {
        return align == o.align && leftIndent == o.leftIndent && rightIndent == o.rightIndent &&
               borderSides == o.borderSides && borderLeftOffset == o.borderLeftOffset &&
               borderTopOffset == o.borderTopOffset && borderRightOffset == o.borderRightOffset &&
               borderBottomOffset == o.borderBottomOffset && firstIndent == o.firstIndent &&
               spaceBefore == o.spaceBefore && spaceAfter == o.spaceAfter;
    }
};

// A picture as it came in: its encoded bytes are what files get, never a re-encoding.
struct Picture {
    QByteArray bytes;
    bool png = false;  // otherwise JPEG
    QImage image;
};

// One item of the document as the page builder and the files see it: a run of
// text in one text style, or one picture.
struct DocItem {
    bool isPicture = false;
    QString text;
    int styleNo = 0;   // text style; -1 for a picture
    int paraNo = 0;    // paragraph style of the paragraph holding it
    int pictureId = -1;
    QSize pictureSize;
    bool startsPara = false;
    bool pageBreakBefore = false;  // meaningful on a paragraph's first item
    int position = 0;  // document position of the item's first character
    int length = 0;
};

// The Preview document: a QTextDocument for content, caret, undo and layout, plus
// the append-only tables of text and paragraph styles. Every run and paragraph
// carries its style index in a user property, and its visible format is always
// generated from the table, so the index and the look cannot drift apart.
class RichDoc : public QObject {
    Q_OBJECT
public:
    // Properties of QTextFormat that carry our indices.
    static constexpr int kTextStyleProperty = 0x100000 + 1;  // QTextFormat::UserProperty + 1
    static constexpr int kParaStyleProperty = 0x100000 + 2;
    static constexpr int kPictureProperty = 0x100000 + 3;

    explicit RichDoc(QObject *parent = nullptr);
    ~RichDoc() override;

    QTextDocument *document() const { return m_doc; }
    // A copy for printing: same content and pictures, owned by the caller.
    std::unique_ptr<QTextDocument> cloneDocument(QObject *parent = nullptr) const;

    // --- the style table ---------------------------------------------------
    int textStyleCount() const { return int(m_textStyles.size()); }
    int paraStyleCount() const { return int(m_paraStyles.size()); }
    const TextStyle &textStyle(int index) const;  // throws for an index outside the table
    const ParaStyle &paraStyle(int index) const;
    int addTextStyle(const TextStyle &style);
    int addParaStyle(const ParaStyle &style);
    // Index of the first style that looks the same, or -1.
    int findTextStyle(const TextStyle &style) const;
    int findParaStyle(const ParaStyle &style) const;
    int findOrAddTextStyle(const TextStyle &style);
    int findOrAddParaStyle(const ParaStyle &style);
    QTextCharFormat charFormat(int styleNo) const;
    QTextBlockFormat blockFormat(int paraNo, bool pageBreakBefore = false) const;

    // --- the items the page builder adds -------------------------------------
    // Empties the document; the style table and the screen margins stay.
    void clear();

    // The page's margins on screen, in pixels. They belong to the view, not
    // to the content: setting them is no edit (no undo step, no modified
    // mark, no change report). A document with an undo or redo history would
    // lose it to the change, so there the margins wait for the next clear().
    void setScreenMargins(const QMarginsF &margins);
    // As last set, whether in place or waiting.
    QMarginsF screenMargins() const;
    void addLine(const QString &text, int styleNo, int paraNo);
    // Appends a picture to the last paragraph. Throws tavrel::Error when the
    // bytes are not an image of the named kind. Returns the picture's id.
    int addPicture(const QByteArray &bytes, bool png = false);
    // A table of plain text cells, each cell one paragraph in the given styles.
    // Returns the table added (nullptr for no cells), valid while it stands.
    QTextTable *addTable(const QList<QStringList> &rows, int styleNo, int paraNo);

    int itemCount() const;
    std::vector<DocItem> items() const;
    DocItem item(int index) const;  // throws for an index outside the document
    // Sets or clears the page break before the paragraph that holds item `index`.
    // Returns false (changing nothing) when there is no such item.
    bool setPageBreakBeforeItem(int index, bool on = true);
    bool pageBreakBeforeItem(int index) const;

    // Current styles; on an empty document the first call makes one empty
    // paragraph that takes the style.
    void applyTextStyle(int styleNo);
    void applyParaStyle(int paraNo);
    int curTextStyleNo() const { return m_curText; }
    int curParaStyleNo() const { return m_curPara; }
    QTextCursor &caret() { return m_caret; }

    // Removes the paragraphs holding items first..last (inclusive).
    void deleteParas(int first, int last);

    // No item, or exactly one text item with empty text.
    bool isEmpty() const;
    bool hasNoItems() const;
    int paragraphCount() const;
    // Display lines of the laid-out document (at its current text width).
    int lineCount() const;

    // --- pictures ----------------------------------------------------------
    const Picture *picture(int id) const;
    // The id of the picture item at a document position, or -1.
    static int pictureIdOf(const QTextCharFormat &format);

    // --- editing ------------------------------------------------------------
    // Runs `change` on a copy of the style of every text run in the cursor's
    // selection and gives the run an equal existing style or a new one. With no
    // selection only the style for typing at the caret changes. One undo step.
    // Returns the style index now current at the cursor.
    int applyStyleConversion(QTextCursor &cursor, const std::function<void(TextStyle &)> &change);
    int applyParaStyleConversion(QTextCursor &cursor, const std::function<void(ParaStyle &)> &change);
    int insertPicture(QTextCursor &cursor, const QByteArray &bytes, bool png = false);
    void insertPageBreak(QTextCursor &cursor);
    void removeCurrentPageBreak(QTextCursor &cursor);
    // Gives every run and paragraph between the two positions a style index
    // matching how it looks (typed or pasted text), reusing equal styles.
    void restyleRange(int from, int to);
    // The style a format shows, read back from its visible properties.
    TextStyle textStyleFromFormat(const QTextCharFormat &format) const;
    ParaStyle paraStyleFromFormat(const QTextBlockFormat &format) const;

    // Holds the typed-text restyling off while program code edits the document
    // through its own cursor with formats taken from the table.
    class ProgramEdit {
    public:
        explicit ProgramEdit(RichDoc &doc) : m_doc(doc), m_old(doc.m_building) { doc.m_building = true; }
        ~ProgramEdit() { m_doc.m_building = m_old; }
        ProgramEdit(const ProgramEdit &) = delete;
        ProgramEdit &operator=(const ProgramEdit &) = delete;
    private:
        RichDoc &m_doc;
        bool m_old;
    };

    // Used by the RTF reader: a picture already checked and decoded.
    int registerPicture(Picture picture);
    QTextCharFormat pictureFormat(int id, QSize displaySize) const;

private:
    void addPredefinedStyles();
    void stampNewFirstBlock(int styleNo, int paraNo);
    void onContentsChange(int from, int removed, int added);
    static Picture decodePicture(const QByteArray &bytes, bool png);
    QString textKey(const TextStyle &s) const;
    QString paraKey(const ParaStyle &s) const;

    QTextDocument *m_doc = nullptr;
    std::optional<QMarginsF> m_waitingMargins;
    QTextCursor m_caret;
    std::vector<TextStyle> m_textStyles;
    std::vector<ParaStyle> m_paraStyles;
    QHash<QString, int> m_textIndex;  // look -> first index with that look
    QHash<QString, int> m_paraIndex;
    QHash<int, Picture> m_pictures;
    int m_nextPictureId = 1;
    int m_curText = 0;
    int m_curPara = 0;
    bool m_restyling = false;
    bool m_building = false;
};

}  // namespace tavrel::sheet
