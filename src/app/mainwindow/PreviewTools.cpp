/*
 * Wires the Preview tab's formatting, page-break and file buttons to the Preview document, keeps
 * the bold, italic, underline and alignment buttons following the caret, enables copy, cut and
 * delete only while text is selected, and takes chord diagrams dropped on the editor. Each button
 * handler is passed through run(), which hands its body to platform::runCommand with the main
 * window's dialogs. Style changes go through textConversion, which asks the document to apply
 * convertTextStyle with a tag code to the caret's cursor. The font and colour dialogs store their
 * results in members before that conversion reads them. An event filter on the editor's viewport
 * keeps the page-break overlay sized to the viewport and handles diagram drags.
 */
#include "app/mainwindow/PreviewTools.h"

#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/CommandGuard.h"
#include "platform/CustomColorFile.h"
#include "platform/Dialogs.h"
#include "app/common/SettingsBinding.h"
#include "sheet/PageStyles.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

namespace tavrel::app {

using sheet::ParaAlign;
using sheet::ParaStyle;
using sheet::TextStyle;


namespace {

// Shows where the page breaks are: the editor lays the document out as one
// long page, so a break would otherwise be invisible until printing. Drawn
// over the editor's viewport, never part of the document or its prints.
class PageBreakMarks : public QWidget {
public:
    // The overlay is a child of the viewport, so it shares the viewport's coordinates; its size is
    // set here and again on each viewport Resize in eventFilter.
    explicit PageBreakMarks(QTextEdit *editor) : QWidget(editor->viewport()), m_editor(editor) {
        setObjectName(QStringLiteral("PageBreakMarks"));
        // Clicks and drags pass through the overlay to the viewport beneath, so editing and the
        // diagram drop filter still receive them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(editor->viewport()->rect());
        // Any edit, relayout or scroll can move a break line, so each of them repaints the whole
        // overlay.
        auto refresh = [this] { update(); };
        connect(editor->document(), &QTextDocument::contentsChanged, this, refresh);
        connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                refresh);
        connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, refresh);
        connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        const QTextDocument *doc = m_editor->document();
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        const int dy = m_editor->verticalScrollBar()->value();
        QPainter p(this);
        p.setPen(QPen(PreviewTools::kPageBreakColor, 1, Qt::DashLine));
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            // Only paragraphs whose format asks for a break before them get a line, drawn at the
            // top of that paragraph.
            if (!(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
                continue;
            // Layout positions are in document coordinates; subtracting the scroll value gives
            // viewport ones. For example, a block at 1200 with the bar at 900 is drawn at y 300,
            // and blocks outside the visible height are skipped.
            const int y = int(layout->blockBoundingRect(b).top()) - dy;
            if (y >= 0 && y < height())
                p.drawLine(0, y, width(), y);
        }
    }

private:
    QTextEdit *m_editor;
};

}  // namespace

PreviewTools::PreviewTools(MainWindow &main, SettingsBinding &settings, PreviewDocumentFile &documentFile,
                           sheet::PageStyles &pageStyles, const MainTabs &tabs, const PreviewTabWidgets &previewTab,
                           const MainMenuActions &menus)
    : QObject(&main), m_main(main), m_settings(settings), m_pageStyles(pageStyles), m_tabs(tabs),
      m_previewTab(previewTab), m_menus(menus), m_files(&documentFile) {
    setObjectName(QStringLiteral("PreviewWiring"));

    // Hints, caption and tags as the tools are known by.
    m_previewTab.previewSaveButton->setToolTip(QStringLiteral("Save current file"));
    m_previewTab.previewSaveAsButton->setToolTip(QStringLiteral("Save current file as"));
    m_previewTab.previewSaveAsButton->setText(QStringLiteral("SaveAs"));
    // The tag is both stored as the button's "Tag" property and passed to applyFontStyle; it is
    // the code convertTextStyle switches on.
    const struct { QToolButton *button; const char *hint; int tag; } styleButtons[] = {
        {m_previewTab.boldButton, "Font bold", Bold},
        {m_previewTab.italicButton, "Font Italic", Italic},
        {m_previewTab.underlineButton, "Font underline", Underline},
    };
    for (const auto &b : styleButtons) {
        b.button->setToolTip(QLatin1String(b.hint));
        b.button->setProperty("Tag", b.tag);
        // The tag is copied out of the array element so each lambda keeps its own value once the
        // array is gone.
        const int tag = b.tag;
        connect(b.button, &QToolButton::clicked, this, [this, tag] { run([&] { applyFontStyle(tag); }); });
    }
    m_previewTab.alignCenterButton->setToolTip(QStringLiteral("Align center"));
    // All three alignment buttons share one handler, because applyAlignment reads which button is
    // down rather than which one was clicked.
    for (QToolButton *b : {m_previewTab.alignLeftButton, m_previewTab.alignCenterButton, m_previewTab.alignRightButton})
        connect(b, &QToolButton::clicked, this, [this] { run([&] { applyAlignment(); }); });

    auto on = [this](QToolButton *button, void (PreviewTools::*slot)()) {
        connect(button, &QToolButton::clicked, this, [this, slot] { run([&] { (this->*slot)(); }); });
    };
    on(m_previewTab.growButton, &PreviewTools::grow);
    on(m_previewTab.shrinkButton, &PreviewTools::shrink);
    on(m_previewTab.fontButton, &PreviewTools::chooseFont);
    on(m_previewTab.fontColorButton, &PreviewTools::chooseTextColor);
    on(m_previewTab.backColorButton, &PreviewTools::chooseBackColor);
    connect(m_menus.pageBreakAction, &QAction::triggered, this, [this] { run([&] { insertPageBreak(); }); });
    connect(m_menus.noPageBreakAction, &QAction::triggered, this, [this] { run([&] { removePageBreak(); }); });

    // The file commands go through the same run wrapper as the formatting ones, on the
    // PreviewDocumentFile given to the constructor.
    auto files = [this](QToolButton *button, void (PreviewDocumentFile::*slot)()) {
        connect(button, &QToolButton::clicked, this, [this, slot] { run([&] { (m_files->*slot)(); }); });
    };
    files(m_previewTab.previewNewButton, &PreviewDocumentFile::newDocument);
    files(m_previewTab.previewOpenButton, &PreviewDocumentFile::open);
    files(m_previewTab.previewSaveButton, &PreviewDocumentFile::save);
    files(m_previewTab.previewSaveAsButton, &PreviewDocumentFile::saveAs);

    QTextEdit *rve = m_previewTab.previewEditor;
    // A format change updates only the style buttons; a caret move also updates the alignment
    // buttons.
    connect(rve, &QTextEdit::currentCharFormatChanged, this, [this] { showCaretTextStyle(); });
    connect(rve, &QTextEdit::cursorPositionChanged, this, [this] {
        showCaretTextStyle();
        showCaretAlignment();
    });
    connect(rve, &QTextEdit::selectionChanged, this, [this] { enableSelectionTools(); });
    // Resizes, drags and drops arrive at the viewport, not at the QTextEdit itself, so the filter
    // is installed there.
    rve->viewport()->installEventFilter(this);
    m_breakMarks = new PageBreakMarks(rve);
    // Sets the selection tools' state once at start, before any selectionChanged signal arrives.
    enableSelectionTools();
}

template <class F> void PreviewTools::run(F &&body) {
    platform::runCommand(m_main.dialogs(), &m_main, std::forward<F>(body));
}

bool PreviewTools::previewShowing() const { return m_tabs.tabs->currentWidget() == m_tabs.previewTab; }

void PreviewTools::clearFocus() {
    QWidget *focus = QApplication::focusWidget();
    // Only focus inside the main window is cleared; a widget focused in another top-level window
    // keeps it.
    if (focus && (focus == &m_main || m_main.isAncestorOf(focus)))
        focus->clearFocus();
}

// ---- conversions ------------------------------------------------------------------

void PreviewTools::convertTextStyle(TextStyle &s, int UserData) const {
    // Bold, Italic and Underline take the button's checked state, which the click has already
    // toggled; FontSelect copies the dialog's font and stored colour; Grow and Shrink step the
    // size by one; any other code leaves the style unchanged.
    switch (UserData) {
    case Bold: s.bold = m_previewTab.boldButton->isChecked(); break;
    case Italic: s.italic = m_previewTab.italicButton->isChecked(); break;
    case Underline: s.underline = m_previewTab.underlineButton->isChecked(); break;
    case FontSelect: {
        const QString family = m_dialogFont.family();
        // An empty family keeps the current font name.
        if (!family.isEmpty())
            s.fontName = family;
        const double points = m_dialogFont.pointSizeF();
        // A font without a point size reports a non-positive pointSizeF, so the size is left as it
        // was.
        if (points > 0) {
            // Sizes are whole points plus a half-point flag. For 10.5 pt, halves is 21, size 10
            // and halfPoint true; for 11 pt, halves is 22, size 11 and halfPoint false. When the
            // size is raised to kSmallestSize, the flag ends up false because size no longer
            // equals halves / 2.
            const long halves = std::lround(points * 2);
            s.size = std::max(kSmallestSize, int(halves / 2));
            s.halfPoint = halves % 2 != 0 && s.size == halves / 2;
        }
        s.strike = m_dialogFont.strikeOut();
        s.color = m_dialogFontColor;
        s.bold = m_dialogFont.bold();
        s.italic = m_dialogFont.italic();
        s.underline = m_dialogFont.underline();
        break;
    }
    // Grow and Shrink never go below kSmallestSize, and they leave halfPoint as it was.
    case Grow: s.size = std::max(kSmallestSize, s.size + 1); break;
    case Shrink: s.size = std::max(kSmallestSize, s.size - 1); break;
    default: break;
    }
}

void PreviewTools::convertParaStyle(ParaStyle &s, int UserData) const {
    // Only code 1 sets the alignment, and applyAlignment is the caller that passes it.
    if (UserData == 1)
        s.align = AlignmentFromButtons();
}

void PreviewTools::textConversion(int code) {
    QTextCursor c = m_previewTab.previewEditor->textCursor();
    m_main.previewDoc().applyStyleConversion(c, [&](TextStyle &s) { convertTextStyle(s, code); });
    // The conversion works on a copy of the caret's cursor, so that cursor is set back on the
    // editor afterwards, and the style buttons are refreshed to match.
    m_previewTab.previewEditor->setTextCursor(c);
    showCaretTextStyle();
}

void PreviewTools::applyFontStyle(int tag) { textConversion(tag); }

void PreviewTools::applyAlignment() {
    QTextCursor c = m_previewTab.previewEditor->textCursor();
    m_main.previewDoc().applyParaStyleConversion(c, [&](ParaStyle &s) { convertParaStyle(s, 1); });
    m_previewTab.previewEditor->setTextCursor(c);
}

void PreviewTools::grow() {
    textConversion(Grow);
    // Focus is taken from the clicked button and given back to the editor, so typing goes on in
    // the text.
    clearFocus();
    m_previewTab.previewEditor->setFocus();
}

void PreviewTools::shrink() {
    textConversion(Shrink);
    clearFocus();
    m_previewTab.previewEditor->setFocus();
}

void PreviewTools::chooseFont() {
    const TextStyle current = m_main.previewDoc().textStyleFromFormat(m_previewTab.previewEditor->currentCharFormat());
    QFont preset(current.fontName);
    // The preset uses whole points, so a half point at the caret is not shown in the dialog.
    preset.setPointSize(std::max(kSmallestSize, current.size));
    preset.setBold(current.bold);
    preset.setItalic(current.italic);
    preset.setUnderline(current.underline);
    const std::optional<QFont> chosen = m_main.dialogs().chooseFont(&m_main, preset);
    // A cancelled dialog changes nothing, but focus still returns to the editor.
    if (chosen) {
        m_dialogFont = *chosen;
        // The font dialog has no colour of its own: the font keeps the one it was shown with.
        m_dialogFontColor = current.color;
        textConversion(FontSelect);
    }
    m_previewTab.previewEditor->setFocus();
}

void PreviewTools::chooseTextColor() { colorClick(false); }

void PreviewTools::chooseBackColor() { colorClick(true); }

void PreviewTools::colorClick(bool back) {
    const QString file = m_settings.appDataFolder() + ColorsFile;
    const QList<QColor> stored = platform::CustomColorFile::load(file);
    QList<QColor> custom = stored;
    // The dialog shows an empty slot white, as it does on its own.
    for (QColor &c : custom)
        if (!c.isValid())
            c = Qt::white;
    (back ? PendingBackColor : PendingFontColor) = true;
    const auto clearFlags = qScopeGuard([this] {
        PendingFontColor = false;
        PendingBackColor = false;
    });
    // The dialog opens with the last colour chosen here, and the user may edit the custom slots in
    // it.
    const std::optional<QColor> chosen = m_main.dialogs().chooseColor(&m_main, m_dialogColor, &custom);
    if (chosen && chosen->isValid()) {
        m_dialogColor = *chosen;
        QTextCursor c = m_previewTab.previewEditor->textCursor();
        m_pageStyles.changeTextColor(c, platform::fromQColor(*chosen), PendingFontColor,
                                                            PendingBackColor);
        m_previewTab.previewEditor->setTextCursor(c);
        m_previewTab.previewEditor->setFocus();
    }
    // The custom slots are written back even when the dialog is cancelled. A slot that was empty
    // before and is still white is stored as empty again, so the white shown for an empty slot is
    // never saved as a colour. For example, stored {red, empty} saves {red, empty} if left
    // unchanged.
    QList<QColor> keep(platform::CustomColorFile::kCount);
    for (int i = 0; i < keep.size(); ++i) {
        const bool wasEmpty = i >= stored.size() || !stored[i].isValid();
        const QColor now = i < custom.size() ? custom[i] : QColor();
        keep[i] = wasEmpty && now == QColor(Qt::white) ? QColor() : now;
    }
    platform::CustomColorFile::save(file, keep);
}

// ---- page breaks ---------------------------------------------------------------------

void PreviewTools::insertPageBreak() {
    // Page-break commands come from menu actions, which can fire on any tab. Elsewhere they only
    // show a message at the main window's dialog position.
    if (!previewShowing()) {
        m_main.dialogs().messageAt(NotOnThisTab, platform::MsgType::Custom, platform::mbOK,
                                   m_main.dialogPos());
        return;
    }
    QTextCursor c = m_previewTab.previewEditor->textCursor();
    m_main.previewDoc().insertPageBreak(c);
    m_previewTab.previewEditor->setTextCursor(c);
}

void PreviewTools::removePageBreak() {
    if (!previewShowing()) {
        m_main.dialogs().messageAt(NotOnThisTab, platform::MsgType::Custom, platform::mbOK,
                                   m_main.dialogPos());
        return;
    }
    QTextCursor c = m_previewTab.previewEditor->textCursor();
    m_main.previewDoc().removeCurrentPageBreak(c);
    m_previewTab.previewEditor->setTextCursor(c);
}

// ---- buttons following the caret and the selection ------------------------------------

void PreviewTools::showCaretTextStyle() {
    const TextStyle s = m_main.previewDoc().textStyleFromFormat(m_previewTab.previewEditor->currentCharFormat());
    m_previewTab.boldButton->setChecked(s.bold);
    m_previewTab.italicButton->setChecked(s.italic);
    m_previewTab.underlineButton->setChecked(s.underline);
}

void PreviewTools::showCaretAlignment() {
    ShowAlignment(m_main.previewDoc().paraStyleFromFormat(m_previewTab.previewEditor->textCursor().blockFormat()).align);
}

// The buttons are checked in the order left, right, center; with none down, the alignment is
// Justify.
ParaAlign PreviewTools::AlignmentFromButtons() const {
    if (m_previewTab.alignLeftButton->isChecked())
        return ParaAlign::Left;
    if (m_previewTab.alignRightButton->isChecked())
        return ParaAlign::Right;
    if (m_previewTab.alignCenterButton->isChecked())
        return ParaAlign::Center;
    return ParaAlign::Justify;
}

void PreviewTools::ShowAlignment(ParaAlign alignment) {
    QToolButton *down = nullptr;
    switch (alignment) {
    case ParaAlign::Left: down = m_previewTab.alignLeftButton; break;
    case ParaAlign::Right: down = m_previewTab.alignRightButton; break;
    case ParaAlign::Center: down = m_previewTab.alignCenterButton; break;
    // Justify has no button, so the buttons are left as they were.
    case ParaAlign::Justify: return;
    }
    down->setChecked(true);  // the group lets the others up
}

void PreviewTools::enableSelectionTools() {
    // The buttons and the matching menu items follow the selection together.
    const bool selection = m_previewTab.previewEditor->textCursor().hasSelection();
    for (QToolButton *b :
         {m_previewTab.previewCopyButton, m_previewTab.previewCutButton, m_previewTab.previewDeleteButton})
        b->setEnabled(selection);
    for (QAction *a : {m_previewTab.previewCopyItem, m_previewTab.previewCutItem, m_previewTab.previewDeleteItem})
        a->setEnabled(selection);
}

// ---- caret moves and dropped diagrams ----------------------------------------------------

void PreviewTools::MoveCaretTo(QPoint point) {
    // An empty document has nowhere to place the caret, so the caret stays where it is.
    if (m_main.previewDoc().hasNoItems())
        return;
    // Not strict: a point beside or below the text finds the nearest position.
    QTextCursor c = m_previewTab.previewEditor->cursorForPosition(point);
    c.clearSelection();
    m_previewTab.previewEditor->setTextCursor(c);
}

void PreviewTools::GoToParagraph(int ParagraphIndex) {
    const QTextBlock b = m_main.previewDoc().document()->findBlockByNumber(ParagraphIndex);
    // findBlockByNumber returns an invalid block for a number out of range, so both checks lead to
    // returning without moving the caret.
    if (ParagraphIndex < 0 || !b.isValid())
        return;
    QTextCursor c(b);
    m_previewTab.previewEditor->setTextCursor(c);
}

QByteArray PreviewTools::diagramJpeg(const QImage &diagram) {
    // JPEG has no transparency: the diagram is laid on white paper first.
    QImage flat(diagram.size(), QImage::Format_RGB32);
    // Format_RGB32 has no alpha, so the white fill is what the diagram's transparent pixels
    // become.
    flat.fill(Qt::white);
    {
        // The painter is scoped so it finishes before the image is encoded.
        QPainter p(&flat);
        p.drawImage(0, 0, diagram);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!flat.save(&buffer, "JPEG"))
        throw Error(QStringLiteral("The chord diagram could not be made into a picture."));
    return bytes;
}

void PreviewTools::dropDiagram(QPoint point, const QImage &diagram) {
    // A drop without usable image data gives a null image and does nothing.
    if (diagram.isNull())
        return;
    // The picture is encoded first, so a failed encode throws before the caret moves or the
    // document changes.
    const QByteArray jpeg = diagramJpeg(diagram);
    // The picture goes in at the drop point, unless the document is empty, where it goes in at the
    // current caret.
    MoveCaretTo(point);
    QTextCursor c = m_previewTab.previewEditor->textCursor();
    m_main.previewDoc().insertPicture(c, jpeg);
    m_previewTab.previewEditor->setTextCursor(c);
}

bool PreviewTools::eventFilter(QObject *watched, QEvent *event) {
    // Only the editor's viewport is handled here; everything else goes to the base filter.
    if (watched != m_previewTab.previewEditor->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        m_breakMarks->setGeometry(m_previewTab.previewEditor->viewport()->rect());
        // Returning false lets the viewport handle its own resize as well.
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A drag-enter event is also a drag-move event, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Drags without the diagram format are left to the editor's own handling.
        if (!drag->mimeData()->hasFormat(ChordLibraryWindow::DiagramMimeType))
            return false;
        if (previewShowing() && drag->mimeData()->hasImage())
            drag->acceptProposedAction();
        else
            drag->ignore();
        // A diagram drag is consumed whether it is accepted or not, so the editor never treats it
        // as an ordinary drop.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasFormat(ChordLibraryWindow::DiagramMimeType))
            return false;
        if (!previewShowing() || !drop->mimeData()->hasImage()) {
            drop->ignore();
            return true;
        }
        // The image and the point are copied out of the event before the command runs.
        const QImage diagram = qvariant_cast<QImage>(drop->mimeData()->imageData());
        const QPoint at = drop->position().toPoint();
        drop->acceptProposedAction();
        run([&] { dropDiagram(at, diagram); });
        // Focus moves to the editor so the user can go on editing where the diagram went.
        m_previewTab.previewEditor->setFocus();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace tavrel::app
