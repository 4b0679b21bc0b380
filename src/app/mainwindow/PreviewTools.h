#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "songtext/CommandMessages.h"
#include "sheet/RichDoc.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QString>

class QImage;

namespace tavrel::sheet {
class PageStyles;
}

namespace tavrel::app {

class MainWindow;
class PreviewDocumentFile;
class SettingsBinding;

// The Preview tab's editing tools: bold, italic, underline, alignment, font,
// text and background colour, grow and shrink, page breaks, chord diagrams
// dropped from the chord library; the buttons that follow the caret and the
// selection. Every tool changes the look of text by finding a style equal to
// the wanted one in the document's table or appending one: no style in the
// table is ever changed. The files of the document are PreviewDocumentFile'.
class PreviewTools : public QObject {
    Q_OBJECT
public:
    static inline const QString &NotOnThisTab = songtext::CommandMessages::NotOnEditorTab;
    // The custom colours of the two colour buttons, in the data folder.
    static inline const QString ColorsFile = QStringLiteral("lecolors.clr");
    // Text style conversions, by the code each tool asks for.
    enum TextConversion { Bold = 1, Italic = 2, Underline = 3, FontSelect = 5, TextColor = 7, BackColor = 8,
                          Grow = 9, Shrink = 10 };
    // The dashed line that marks a page break on screen.
    static inline const QColor kPageBreakColor = QColor(0x9a, 0x6e, 0xc8);
    // Repeated Shrink stops here.
    static constexpr int kSmallestSize = 1;

    // The colour tools change the page's text through `pageStyles`, the
    // styles Process builds the page with; the file buttons run `documentFile`.
    PreviewTools(MainWindow &main, SettingsBinding &settings, PreviewDocumentFile &documentFile,
                 sheet::PageStyles &pageStyles, const MainTabs &tabs, const PreviewTabWidgets &previewTab,
                 const MainMenuActions &menus);

    PreviewDocumentFile &files() const { return *m_files; }

    // The change a conversion code makes to a copy of a text style.
    void convertTextStyle(sheet::TextStyle &style, int UserData) const;
    void convertParaStyle(sheet::ParaStyle &style, int UserData) const;

    void applyFontStyle(int tag);
    void applyAlignment();
    void grow();
    void shrink();
    void chooseFont();
    void chooseTextColor();
    void chooseBackColor();
    void insertPageBreak();
    void removePageBreak();

    void showCaretTextStyle();
    void showCaretAlignment();
    void enableSelectionTools();

    sheet::ParaAlign AlignmentFromButtons() const;
    void ShowAlignment(sheet::ParaAlign alignment);

    // A point of the document's viewport.
    void MoveCaretTo(QPoint point);
    void GoToParagraph(int ParagraphIndex);
    // Inserts the diagram as a JPEG picture at the viewport point.
    void dropDiagram(QPoint point, const QImage &diagram);
    static QByteArray diagramJpeg(const QImage &diagram);

    bool PendingFontColor = false;
    bool PendingBackColor = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class F> void run(F &&body);
    void textConversion(int code);
    void colorClick(bool back);
    bool previewShowing() const;
    void clearFocus();

    MainWindow &m_main;
    SettingsBinding &m_settings;
    sheet::PageStyles &m_pageStyles;
    const MainTabs &m_tabs;
    const PreviewTabWidgets &m_previewTab;
    const MainMenuActions &m_menus;
    PreviewDocumentFile *m_files = nullptr;
    QWidget *m_breakMarks = nullptr;
    QFont m_dialogFont;
    platform::TColor m_dialogFontColor = sheet::kWindowTextColor;
    QColor m_dialogColor = Qt::black;  // the colour dialog keeps its last colour
};

}  // namespace tavrel::app
