#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextBlock>
#include <algorithm>
#include <memory>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;
class QTextDocument;

namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::sheet {

class ChordPairKeeper;

// Page margins in whole millimetres, measured from the edge of the paper.
struct MarginsMm {
    int left = 20;
    int top = 20;
    int right = 20;
    int bottom = 20;
    bool operator==(const MarginsMm &) const = default;
};

// Millimetres to device pixels, rounded: mm * dpi / 25.4.
int mmToDevice(int mm, int dpi);

// Width of one column of a two-column sheet: five elevenths of the print
// area, so the gap between the columns is the remaining eleventh.
int twoColumnWidth(int printAreaWidth);

// What the output device offers, in its own pixels.
struct DeviceGeometry {
    int dpiX = 600;
    int dpiY = 600;
    QSize paper;          // the whole sheet of paper
    QMargins unprintable; // edges the device cannot reach
    bool operator==(const DeviceGeometry &) const = default;

    // A printer, or any paged device: its resolution, paper and the edges it
    // cannot reach.
    static DeviceGeometry of(const QPagedPaintDevice &device);

    // The part of the paper inside the margins, in paper coordinates. A margin
    // narrower than the unprintable edge cuts nothing: the printer could not
    // have printed there anyway.
    QRect printArea(const MarginsMm &margins) const;
};

// Lays a copy of a document out in pages at the output device's resolution
// and paints them one at a time, with the footer or header of every page.
// In two-column mode the document is laid out in pages one column wide and
// two of them stand side by side on every sheet.
class PageRenderer {
public:
    enum class Columns { One, Two };

    struct Options {
        Columns columns = Columns::One;
        MarginsMm margins;    // the sheet's margins (two columns: 5 mm sides, 10 mm top and bottom)
        bool footer = false;  // document name and page number below the print area
        QString documentName; // the footer's left text starts with it
        bool header = false;  // a centred, bold title above the print area
        QString headerText;
        int headerPointSize = 0; // zero or less: the font's own size
        bool operator==(const Options &) const = default;
    };

    static MarginsMm twoColumnMargins() { return {5, 10, 5, 10}; }

    // One column with the given print margins; footer unless [AllowLS] NoFoot is "0".
    static Options oneColumn(const settings::SettingsStore &ini, const MarginsMm &margins,
                             const QString &documentName);
    // The Preview document in two columns: footer only when [AllowLS] NoFoot is "1".
    static Options twoColumnsWithFooter(const settings::SettingsStore &ini, const QString &documentName);
    // Word sheets in two columns under the [WordSheets] Header at the [WSFont]
    // FontSize. Throws tavrel::Error when the size is not a whole number, so a
    // bad setting stops the command before anything is laid out or painted.
    static Options twoColumnsWithHeader(const settings::SettingsStore &ini);

    // The document is copied; later edits of the original do not reach the pages.
    PageRenderer(const QTextDocument &document, Options options);
    ~PageRenderer();
    PageRenderer(const PageRenderer &) = delete;
    PageRenderer &operator=(const PageRenderer &) = delete;

    // The paper of this printer (or other paged device) as it is set up now,
    // in coordinates that start at the paper's corner whatever the printer's
    // own margins are (the device is switched to full-page mode for that).
    static DeviceGeometry paperOf(QPagedPaintDevice &printer);
    // Lays the document out for this printer (or other paged device) as it
    // is set up now.
    void layout(QPagedPaintDevice &printer);
    // The device gives the font metrics; the geometry where the pages go.
    void layout(QPaintDevice *device, const DeviceGeometry &geometry);
    bool isLaidOut() const { return m_laidOut; }
    // Laid out for this device and paper: a layout for them again changes nothing.
    bool laidOutFor(const QPaintDevice *device, const DeviceGeometry &geometry) const {
        return m_laidOut && device == m_device && geometry == m_geometry;
    }
    // The layout runs as far as it is asked to: a page painted lays out the
    // pages up to it, the page count all of them. A long document can be laid
    // out a step at a time: each call goes about `characters` further.
    // Returns true once the whole document is laid out.
    bool layoutFurther(int characters);
    // How far layoutFurther() has gone, of how far it goes, in characters.
    int layoutReached() const { return m_layoutFront; }
    int layoutLength() const;
    // The whole document is laid out: the page count costs nothing more.
    bool layoutComplete() const { return m_laidOut && m_complete; }
    const DeviceGeometry &geometry() const { return m_geometry; }

    // True when the document holds nothing to print (one empty paragraph).
    bool documentEmpty() const;
    // Pages of the layout: one-column pages, or column pages in two columns.
    int layoutPageCount() const;
    // What goes on paper: pages, or sheets in two columns; 0 when there is nothing.
    int pageCount() const;
    // The number a page counter shows: never below 1.
    int displayCount() const { return std::max(1, pageCount()); }

    QRect printArea() const { return m_area; }
    int columnWidth() const;
    const Options &options() const { return m_options; }

    // Paints page (or sheet) pageNo, counted from 1, on a painter whose
    // origin is the paper's top-left corner. The page counter printed in the
    // footer uses pageNo and pageCount(). Pages outside the layout paint only
    // the header or footer. Without `countKnown` the footer, which shows the
    // page count, is left out, so that painting lays out no further than the page.
    void paintPage(QPainter &painter, int pageNo, bool countKnown = true) const;

private:
    void paintDocumentPage(QPainter &painter, int layoutPage, QPoint topLeft) const;
    // The top-level paragraph that starts above pageTop and runs on below it.
    QTextBlock runOnBlock(qreal pageTop) const;
    int pointsToDevice(qreal points) const; // at the layout's resolution
    int ruleWidth() const;
    // Two columns: where the header or footer stands, and the room the
    // column pages leave it (moves m_bodyTop or bodyBottom).
    void placeSheetBands(const QPaintDevice *device, int &bodyBottom);
    void drawRule(QPainter &painter, int top) const;
    void paintOneColumnFooter(QPainter &painter, int pageNo) const;
    void paintTwoColumnFooter(QPainter &painter, int sheetNo) const;
    void paintHeader(QPainter &painter) const;

    // A copy of the document to lay out and edit for the paper.
    static QTextDocument *printCopy(const QTextDocument &document);
    // Back to the copy as it was made, for a layout on other paper.
    void undoPaperEdits();

    Options m_options;
    // The document as given, laid out for the paper and edited for it; the
    // undo history holds those edits, and the taking aside of what the
    // keeper has not brought back yet.
    std::unique_ptr<QTextDocument> m_document;
    bool m_empty = true; // the document as given holds nothing to print
    // Keeps chord lines with their lyric lines in m_document, as far as the
    // pages asked for so far.
    std::unique_ptr<ChordPairKeeper> m_pairs;
    DeviceGeometry m_geometry;
    QRect m_area;
    QSize m_docPage; // one page of the laid-out document
    int m_bodyTop = 0;       // where the pages stand on the paper
    int m_sheetRuleTop = 0;  // two columns: the header's or footer's rule
    int m_sheetTextTop = 0;  // two columns: the header's or footer's text
    bool m_laidOut = false;
    mutable bool m_complete = false; // the layout reached the document's end
    int m_layoutFront = 0;           // how far layoutFurther() asked for
    const QPaintDevice *m_device = nullptr; // the layout's, while laid out
};

}  // namespace tavrel::sheet
