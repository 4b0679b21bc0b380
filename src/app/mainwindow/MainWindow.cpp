#include "app/mainwindow/MainWindow.h"

#include "app/common/DeferredIcon.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MenuBar.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "app/mainwindow/SongUndoQueue.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/mainwindow/PreviewTools.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/PrintActions.h"
#include "app/mainwindow/SongActions.h"
#include "app/common/ToolWindow.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/ScreenFit.h"
#include "settings/SettingsStore.h"
#include "sheet/RichDoc.h"
#include "songtext/SongCommands.h"

#include <QAction>
#include <optional>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel::app {

MainWindow *Main = nullptr;

namespace {

// ---- button pictures ----------------------------------------------------------
// Drawn here rather than taken from an icon theme: a fresh Debian desktop (or
// none at all under Xvfb) may have no theme, and the toolbars must not come up
// blank.

enum class Pic {
    Open, New, Save, SaveAs, Process, Format, Reload, Undo, Redo, Find, Replace, Cut, Copy, Paste, Delete,
    Transpose, Up, Down, Chords, Settings, Words, Print, PrintPreview, Refresh, FontColor, FontBack, Grow,
    Shrink, FontSelect, Bold, Italic, Underline, AlignLeft, AlignCenter, AlignRight, Fakebook, Exit, Help,
    Web, Mail, Styles, Tags, ChordNames, PageBreak,
};

const QColor kInk(0x33, 0x3d, 0x4a);
const QColor kBlue(0x2a, 0x6f, 0xc9);
const QColor kGreen(0x2e, 0x8b, 0x57);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kAmber(0xe0, 0x9a, 0x1e);
const QColor kPaper(0xfd, 0xfd, 0xfb);

void page(QPainter &p, QRectF r, const QColor &fold = kInk) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(fold, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
    p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

void textLines(QPainter &p, QRectF r, int n, const QColor &c = QColor(0x8a, 0x95, 0xa5)) {
    p.setPen(QPen(c, 1.2));
    for (int i = 0; i < n; ++i) {
        const qreal y = r.top() + i * (r.height() / qMax(1, n - 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * 3, y));
    }
}

void glyph(QPainter &p, const QRectF &r, const QString &text, const QColor &c, int px, bool bold = true,
           bool italic = false, bool underline = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c) {
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QLineF l(to, from);
    QLineF a = l;
    a.setLength(5);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(5);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

void curvedArrow(QPainter &p, bool back, const QColor &c) {
    QPainterPath path;
    if (back) {
        path.moveTo(18, 18);
        path.cubicTo(20, 9, 13, 6, 6, 10);
    } else {
        path.moveTo(6, 18);
        path.cubicTo(4, 9, 11, 6, 18, 10);
    }
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPolygonF head;
    if (back)
        head << QPointF(3, 11) << QPointF(9, 6) << QPointF(9.5, 13.5);
    else
        head << QPointF(21, 11) << QPointF(15, 6) << QPointF(14.5, 13.5);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

void folder(QPainter &p) {
    p.setPen(QPen(QColor(0xa0, 0x7a, 0x1c), 1.2));
    p.setBrush(QColor(0xf3, 0xc6, 0x4b));
    QPainterPath path;
    path.moveTo(2.5, 6.5);
    path.lineTo(9, 6.5);
    path.lineTo(11, 8.5);
    path.lineTo(21.5, 8.5);
    path.lineTo(21.5, 19.5);
    path.lineTo(2.5, 19.5);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(0xf8, 0xd8, 0x7a));
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(5.5, 11.5);
    front.lineTo(23, 11.5);
    front.lineTo(20.5, 19.5);
    front.closeSubpath();
    p.drawPath(front);
}

void disk(QPainter &p, const QColor &body) {
    p.setPen(QPen(body.darker(150), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 4, 10, 6));
    p.setBrush(body.darker(130));
    p.drawRect(QRectF(7.5, 13.5, 9, 6));
}

void chordGrid(QPainter &p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 4.5, 13, 16));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(5.5, 4.5 + i * 4), QPointF(18.5, 4.5 + i * 4));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(5.5 + i * 2.6, 4.5), QPointF(5.5 + i * 2.6, 20.5));
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(5, 4.5), QPointF(19, 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8.1, 10.5), 1.8, 1.8);
    p.drawEllipse(QPointF(13.3, 14.5), 1.8, 1.8);
    p.drawEllipse(QPointF(15.9, 14.5), 1.8, 1.8);
}

constexpr int kPictureSide = 24;

QPixmap drawPicture(Pic pic) {
    QPixmap pm(kPictureSide, kPictureSide);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, 24, 24);
    switch (pic) {
    case Pic::Open: folder(p); break;
    case Pic::New:
        page(p, QRectF(5.5, 2.5, 13, 19));
        glyph(p, QRectF(10, 10, 14, 14), QStringLiteral("+"), kGreen, 14);
        break;
    case Pic::Save: disk(p, kBlue); break;
    case Pic::SaveAs:
        disk(p, kBlue);
        p.setPen(QPen(kAmber, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 21), QPointF(22, 12));
        break;
    case Pic::Process:
        page(p, QRectF(2.5, 3.5, 11, 15));
        arrow(p, QPointF(12, 13), QPointF(22, 13), kGreen);
        break;
    case Pic::Format: glyph(p, all, QStringLiteral("\u00B6"), kInk, 18); break;
    case Pic::Reload:
    case Pic::Refresh: {
        p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
        QPolygonF head;
        head << QPointF(13, 2.5) << QPointF(18.5, 6) << QPointF(13, 9.5);
        p.setBrush(kGreen);
        p.setPen(Qt::NoPen);
        p.drawPolygon(head);
        break;
    }
    case Pic::Undo: curvedArrow(p, true, kBlue); break;
    case Pic::Redo: curvedArrow(p, false, kBlue); break;
    case Pic::Find:
        p.setPen(QPen(kInk, 2.2));
        p.setBrush(QColor(0xdd, 0xee, 0xff));
        p.drawEllipse(QRectF(4, 4, 11, 11));
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 14), QPointF(20, 20));
        break;
    case Pic::Replace:
        glyph(p, QRectF(0, 0, 14, 14), QStringLiteral("a"), kInk, 13);
        glyph(p, QRectF(10, 10, 14, 14), QStringLiteral("b"), kBlue, 13);
        arrow(p, QPointF(13, 5), QPointF(19, 9), kAmber);
        break;
    case Pic::Cut: glyph(p, all, QStringLiteral("\u2702"), kInk, 19, false); break;
    case Pic::Copy:
        page(p, QRectF(3.5, 2.5, 11, 14));
        page(p, QRectF(9.5, 7.5, 11, 14));
        textLines(p, QRectF(12, 12, 6, 6), 3);
        break;
    case Pic::Paste:
        p.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 1.2));
        p.setBrush(QColor(0xc8, 0x8f, 0x4f));
        p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 2, 2);
        p.setBrush(QColor(0x9a, 0x9a, 0x9a));
        p.drawRect(QRectF(7.5, 2.5, 6, 4));
        page(p, QRectF(10.5, 9.5, 10, 12));
        break;
    case Pic::Delete:
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Pic::Transpose: glyph(p, all, QStringLiteral("\u266F\u266D"), kInk, 13); break;
    case Pic::Up: arrow(p, QPointF(12, 20), QPointF(12, 4), kGreen); break;
    case Pic::Down: arrow(p, QPointF(12, 4), QPointF(12, 20), kRed); break;
    case Pic::Chords: chordGrid(p); break;
    case Pic::Settings: {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawRect(QRectF(-1.8, -10, 3.6, 5));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 7, 7);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case Pic::Words:
        page(p, QRectF(4.5, 2.5, 15, 19));
        textLines(p, QRectF(7, 7, 10, 11), 5, kInk);
        break;
    case Pic::Print:
    case Pic::PrintPreview:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 2.5, 11, 8));
        p.setBrush(QColor(0x9a, 0xa3, 0xb0));
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        if (pic == Pic::PrintPreview) {
            p.setPen(QPen(kBlue, 2));
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawEllipse(QRectF(11, 11, 8, 8));
            p.drawLine(QPointF(18, 18), QPointF(22, 22));
        }
        break;
    case Pic::FontColor:
        glyph(p, QRectF(0, -3, 24, 22), QStringLiteral("A"), kInk, 16);
        p.fillRect(QRectF(3, 18, 18, 4), kRed);
        break;
    case Pic::FontBack:
        p.fillRect(QRectF(2, 2, 20, 17), QColor(0xff, 0xe8, 0x6b));
        glyph(p, QRectF(0, -1, 24, 22), QStringLiteral("ab"), kInk, 12);
        p.fillRect(QRectF(3, 19, 18, 3), kAmber);
        break;
    case Pic::Grow:
        glyph(p, QRectF(0, 2, 18, 22), QStringLiteral("A"), kInk, 16);
        glyph(p, QRectF(12, 0, 12, 12), QStringLiteral("+"), kGreen, 12);
        break;
    case Pic::Shrink:
        glyph(p, QRectF(0, 4, 16, 20), QStringLiteral("A"), kInk, 12);
        glyph(p, QRectF(12, 0, 12, 12), QStringLiteral("\u2212"), kRed, 12);
        break;
    case Pic::FontSelect: glyph(p, all, QStringLiteral("F"), kBlue, 17, true, true); break;
    case Pic::Bold: glyph(p, all, QStringLiteral("B"), kInk, 16, true); break;
    case Pic::Italic: glyph(p, all, QStringLiteral("I"), kInk, 16, false, true); break;
    case Pic::Underline: glyph(p, all, QStringLiteral("U"), kInk, 15, false, false, true); break;
    case Pic::AlignLeft:
    case Pic::AlignCenter:
    case Pic::AlignRight: {
        p.setPen(QPen(kInk, 2));
        const qreal widths[] = {16, 10, 16, 8};
        for (int i = 0; i < 4; ++i) {
            const qreal w = widths[i];
            qreal x = 4;
            if (pic == Pic::AlignCenter)
                x = 12 - w / 2;
            else if (pic == Pic::AlignRight)
                x = 20 - w;
            p.drawLine(QPointF(x, 5 + i * 4.5), QPointF(x + w, 5 + i * 4.5));
        }
        break;
    }
    case Pic::Fakebook:
        p.setPen(QPen(QColor(0x6b, 0x2e, 0x1e), 1.2));
        p.setBrush(QColor(0xa9, 0x4a, 0x2f));
        p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 1.5, 1.5);
        glyph(p, all, QStringLiteral("\u266B"), kPaper, 12, false);
        break;
    case Pic::Exit:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xe8, 0xe8, 0xe8));
        p.drawRect(QRectF(3.5, 3.5, 10, 17));
        arrow(p, QPointF(10, 12), QPointF(21, 12), kRed);
        break;
    case Pic::Help:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        glyph(p, all, QStringLiteral("?"), Qt::white, 15);
        break;
    case Pic::Web:
        p.setPen(QPen(kBlue, 1.4));
        p.setBrush(QColor(0xdd, 0xee, 0xff));
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case Pic::Mail:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 5.5, 19, 13));
        p.drawLine(QPointF(2.5, 5.5), QPointF(12, 13));
        p.drawLine(QPointF(21.5, 5.5), QPointF(12, 13));
        break;
    case Pic::Styles: {
        const QColor sw[] = {kRed, kAmber, kGreen, kBlue};
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(sw[i]);
            p.drawEllipse(QPointF(12 + (i % 2 ? 4.5 : -4.5), 12 + (i / 2 ? 4.5 : -4.5)), 4.5, 4.5);
        }
        break;
    }
    case Pic::Tags: glyph(p, all, QStringLiteral("{ }"), kBlue, 13); break;
    case Pic::ChordNames: glyph(p, all, QStringLiteral("[C]"), kBlue, 11); break;
    case Pic::PageBreak:
        page(p, QRectF(4.5, 1.5, 15, 8));
        page(p, QRectF(4.5, 14.5, 15, 8));
        p.setPen(QPen(kRed, 1.5, Qt::DashLine));
        p.drawLine(QPointF(1, 12), QPointF(23, 12));
        break;
    }
    p.end();
    return pm;
}

// Menus and both toolbars share pictures; each is drawn once per run, and
// only when first shown: the hidden tab's buttons and the menus' items wait.
QIcon makeIcon(Pic pic) {
    static QHash<int, QIcon> cache;
    auto it = cache.find(static_cast<int>(pic));
    if (it == cache.end())
        it = cache.insert(static_cast<int>(pic), deferredIcon(QSize(kPictureSide, kPictureSide),
                                                              [pic] { return drawPicture(pic); }));
    return *it;
}

QToolButton *toolButton(QWidget *parent, QLayout *layout, const char *name, Pic pic, const QString &hint,
                        int tag = 0, const QString &caption = QString()) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(makeIcon(pic));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(hint);
    b->setText(caption.isEmpty() ? hint : caption);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFocusPolicy(Qt::NoFocus);
    if (tag)
        b->setProperty("Tag", tag);
    layout->addWidget(b);
    return b;
}

void separator(QWidget *parent, QBoxLayout *layout) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setObjectName(QStringLiteral("Separator"));
    line->setFixedWidth(8);
    layout->addWidget(line);
}

// One button of a toolbar; a row without a button is a separator. Tag 100
// marks the song's file buttons, which the transposition mode turns off.
struct ToolRow {
    QToolButton *MainWindow::*button = nullptr;
    const char *name = nullptr;
    Pic pic{};
    const char *hint = nullptr;
    int tag = 0;
    const char *caption = nullptr;
};

void buildToolbar(MainWindow &window, QWidget *panel, QBoxLayout *layout, std::initializer_list<ToolRow> rows) {
    for (const ToolRow &r : rows) {
        if (!r.button) {
            separator(panel, layout);
            continue;
        }
        window.*r.button = toolButton(panel, layout, r.name, r.pic, QLatin1String(r.hint), r.tag,
                                      r.caption ? QLatin1String(r.caption) : QString());
    }
}

QAction *menuItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {},
                  std::optional<Pic> pic = std::nullopt) {
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    if (pic)
        a->setIcon(makeIcon(*pic));
    return a;
}

QLabel *statusPanel(QStatusBar *bar, const char *name, int width, const QString &text = QString()) {
    auto *l = new QLabel(text, bar);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setLineWidth(1);
    l->setContentsMargins(4, 1, 4, 1);
    if (width > 0) {
        l->setFixedWidth(width);
        bar->addWidget(l);
    } else {
        l->setMinimumWidth(150);
        bar->addWidget(l, 1);  // the last panel takes what is left
    }
    return l;
}

// The lists the song commands fill; empty at creation and again at the end.
void clearWorkLists(MainWindow &m) {
    for (QStringList *list : {&m.SortedChords, &m.UnsortedChords, &m.StyleList, &m.SheetLines,
                              &m.ExtraChordList, &m.BracketList})
        list->clear();
}

}  // namespace

// ---- construction ---------------------------------------------------------------

MainWindow::MainWindow(platform::Dialogs &dialogs, QWidget *parent) : QMainWindow(parent), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(songtext::SongCommands::Caption);
    // The design asks for 834 x 678 including the frame; what matters here is
    // that the tab control's 816 pixels always fit in the client area.
    setMinimumSize(818, 560);
    resize(kDesignWidth, kDesignHeight);

    IniS1 = new settings::SettingsStore(this);
    IniS1->setObjectName(QStringLiteral("IniS1"));
    IniS1->setProgramName(QStringLiteral("Tavrelpad"));
    IniS1->setIniFileName(QStringLiteral("Settings.ini"));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("MainClient"));
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    PC1 = new QTabWidget(m_client);
    PC1->setObjectName(QStringLiteral("PC1"));
    PC1->setDocumentMode(false);
    Editor = new QWidget;
    Editor->setObjectName(QStringLiteral("Editor"));
    Preview = new QWidget;
    Preview->setObjectName(QStringLiteral("Preview"));
    PC1->addTab(Editor, QStringLiteral("Editor"));
    PC1->addTab(Preview, QStringLiteral("Preview"));

    buildMenus();
    buildEditorTab();
    buildPreviewTab();
    m_songs = wireSongs(*this);
    m_process = wireProcess(*this);
    m_printing = wirePrinting(*this);
    m_preview = wirePreview(*this);
    connect(PC1, &QTabWidget::currentChanged, this, &MainWindow::PC1Change);
    Commands = new MainCommands(*this);
    FormResize();

    FormCreate();
    platform::keepOnScreenWhenShown(this);
}

PreviewDocumentFile &MainWindow::previewFile() const { return m_preview->files(); }

MainWindow::~MainWindow() {
    if (!m_destroyed) {
        // The program did not end through its own path (a test, a crash of
        // the event loop): write what can be written, quietly.
        m_destroyed = true;
        try {
            IniS1->SaveForm(QStringLiteral("Main"), this);
        } catch (...) {
        }
    }
    // Before the editor and the buttons go: a queue that outlived its editor
    // would report the loss to buttons already gone. The recent-files list
    // writes itself to the registry store as it goes.
    delete Undo1;
    Undo1 = nullptr;
    delete MRU1;
    MRU1 = nullptr;
    if (Main == this)
        Main = nullptr;
}

void MainWindow::buildMenus() {
    // Each item has a letter of its own within its menu ("&"), so an open
    // menu can be driven from the keyboard; what the menu shows is unchanged.
    QMenuBar *bar = createMenuBar(*this);
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    mmOpen = menuItem(file, "mmOpen", QStringLiteral("&Open Song File"), {}, Pic::Open);
    mmChordPro = menuItem(file, "mmChordPro", QStringLiteral("Open &Chord Pro File"));
    mmProFile = menuItem(file, "mmProFile", QStringLiteral("Open P&ro File"));
    file->addSeparator();
    mmNew = menuItem(file, "mmNew", QStringLiteral("&New Song File"), {}, Pic::New);
    file->addSeparator();
    mmSave = menuItem(file, "mmSave", QStringLiteral("&Save"), {}, Pic::Save);
    mmSaveAs = menuItem(file, "mmSaveAs", QStringLiteral("Save&As"), {}, Pic::SaveAs);
    file->addSeparator();
    mmPrintPreview = menuItem(file, "mmPrintPreview", QStringLiteral("Print Pre&view"), {}, Pic::PrintPreview);
    mmPrint = menuItem(file, "mmPrint", QStringLiteral("&Print"), {}, Pic::Print);
    mmTwoColPrint = menuItem(file, "mmTwoColPrint", QStringLiteral("Print &two column"));
    file->addSeparator();
    mmExit = menuItem(file, "mmExit", QStringLiteral("E&xit Tavrel"), {}, Pic::Exit);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    mmUndo = menuItem(edit, "mmUndo", QStringLiteral("&Undo"), {}, Pic::Undo);
    mmRedo = menuItem(edit, "mmRedo", QStringLiteral("&Redo"), {}, Pic::Redo);
    edit->addSeparator();
    mmCut = menuItem(edit, "mmCut", QStringLiteral("Cu&t"), {}, Pic::Cut);
    mmCopy = menuItem(edit, "mmCopy", QStringLiteral("&Copy"), {}, Pic::Copy);
    mmPaste = menuItem(edit, "mmPaste", QStringLiteral("&Paste"), {}, Pic::Paste);
    mmDelete = menuItem(edit, "mmDelete", QStringLiteral("&Delete"), {}, Pic::Delete);
    edit->addSeparator();
    mmSelectAll = menuItem(edit, "mmSelectAll", QStringLiteral("Select&All"));

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    mmFormat = menuItem(view, "mmFormat", QStringLiteral("&Format"), {}, Pic::Format);
    mmUnFormat = menuItem(view, "mmUnFormat", QStringLiteral("&UnFormat"));
    mmUnFormat->setEnabled(false);
    view->addSeparator();
    mmWordWrap = menuItem(view, "mmWordWrap", QStringLiteral("&Word Wrap"));
    mmWordWrap->setCheckable(true);

    QMenu *insert = bar->addMenu(QStringLiteral("&Insert"));
    insert->setObjectName(QStringLiteral("Insert1"));
    mmChordNames = menuItem(insert, "mmChordNames", QStringLiteral("&Chord Names"), {}, Pic::ChordNames);
    mmTags = menuItem(insert, "mmTags", QStringLiteral("&Tags"), {}, Pic::Tags);
    insert->addSeparator();
    mmCrdVars = menuItem(insert, "mmCrdVars", QStringLiteral("Chord &Variations"), {}, Pic::Chords);
    insert->addSeparator();
    mmPgBreak = menuItem(insert, "mmPgBreak", QStringLiteral("&Insert Page Break (Preview)"), {}, Pic::PageBreak);
    mmNoPgBreak = menuItem(insert, "mmNoPgBreak", QStringLiteral("&Remove Page Break (Preview)"));

    QMenu *search = bar->addMenu(QStringLiteral("&Search"));
    search->setObjectName(QStringLiteral("Search1"));
    mmFind = menuItem(search, "mmFind", QStringLiteral("&Find"), QKeySequence(QStringLiteral("Ctrl+F")), Pic::Find);
    FindNext1 = menuItem(search, "FindNext1", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3));
    search->addSeparator();
    mmReplace = menuItem(search, "mmReplace", QStringLiteral("&Replace"), QKeySequence(QStringLiteral("Ctrl+R")),
                         Pic::Replace);

    QMenu *go = bar->addMenu(QStringLiteral("&Go To"));
    go->setObjectName(QStringLiteral("GoTo1"));
    Settings1 = menuItem(go, "Settings1", QStringLiteral("&Settings"), {}, Pic::Settings);
    mmChordEditor = menuItem(go, "mmChordEditor", QStringLiteral("&Chord Editor"), {}, Pic::Chords);
    go->addSeparator();
    mmWordSheets = menuItem(go, "mmWordSheets", QStringLiteral("&Word Sheets"), {}, Pic::Words);
    mmFakeBook = menuItem(go, "mmFakeBook", QStringLiteral("&Fake Book"), {}, Pic::Fakebook);
    go->addSeparator();
    mmStyles = menuItem(go, "mmStyles", QStringLiteral("St&yles"), {}, Pic::Styles);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    mmHelpContents = menuItem(help, "mmHelpContents", QStringLiteral("&Help Contents"), {}, Pic::Help);
    help->addSeparator();
    mmHowto = menuItem(help, "mmHowto", QStringLiteral("How &to...(Internet)"), {}, Pic::Web);
    mmQuickStart = menuItem(help, "mmQuickStart", QStringLiteral("&Quick Start PDF"));
    help->addSeparator();
    mmContact = menuItem(help, "mmContact", QStringLiteral("&Contact Us"), {}, Pic::Mail);
    help->addSeparator();
    mmUpgrade = menuItem(help, "mmUpgrade", QStringLiteral("Check for &upgrade"), {}, Pic::Web);

    auto popup = [this](const char *name, QAction **items, const char *const *names) {
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        const QString captions[] = {QStringLiteral("&Undo"), QStringLiteral("&Redo"),  QStringLiteral("Cu&t"),
                                    QStringLiteral("&Copy"), QStringLiteral("&Paste"), QStringLiteral("&Delete"),
                                    QStringLiteral("Select&All")};
        const Pic pics[] = {Pic::Undo, Pic::Redo, Pic::Cut, Pic::Copy, Pic::Paste, Pic::Delete, Pic::Format};
        for (int i = 0; i < 7; ++i) {
            if (i == 2 || i == 6)
                m->addSeparator();
            items[i] = menuItem(m, names[i], captions[i], {}, i < 6 ? std::optional<Pic>(pics[i]) : std::nullopt);
        }
        return m;
    };
    QAction *re[7];
    static const char *const reNames[] = {"Undo2", "Redo1", "Cut1", "Copy1", "Paste1", "Delete1", "SelectAll1"};
    MainREPopUp = popup("MainREPopUp", re, reNames);
    Undo2 = re[0], Redo1 = re[1], Cut1 = re[2], Copy1 = re[3], Paste1 = re[4], Delete1 = re[5], SelectAll1 = re[6];
    QAction *rv[7];
    static const char *const rvNames[] = {"Undo3", "Redo2", "Cut2", "Copy2", "Paste2", "Delete2", "SelectAll2"};
    RVEPopup = popup("RVEPopup", rv, rvNames);
    Undo3 = rv[0], Redo2 = rv[1], Cut2 = rv[2], Copy2 = rv[3], Paste2 = rv[4], Delete2 = rv[5], SelectAll2 = rv[6];

    // F10 opens the menu bar at its first menu, as desktops expect.
    auto *openMenuBar = new QAction(this);
    openMenuBar->setObjectName(QStringLiteral("OpenMenuBar"));
    openMenuBar->setShortcut(QKeySequence(Qt::Key_F10));
    openMenuBar->setShortcutContext(Qt::WindowShortcut);
    addAction(openMenuBar);
    connect(openMenuBar, &QAction::triggered, this, [bar] {
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
    });

    MRUPopup = new QMenu(this);
    MRUPopup->setObjectName(QStringLiteral("MRUPopup"));
    Recent1 = MRUPopup->addMenu(QStringLiteral("&Recent"));
    Recent1->setObjectName(QStringLiteral("Recent1"));
}

void MainWindow::buildEditorTab() {
    auto *outer = new QVBoxLayout(Editor);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->setSpacing(4);

    EditsPanel = new QFrame(Editor);
    EditsPanel->setObjectName(QStringLiteral("EditsPanel"));
    auto *grid = new QGridLayout(EditsPanel);
    grid->setContentsMargins(2, 0, 2, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    auto field = [this](const char *name) {
        auto *e = new QLineEdit(EditsPanel);
        e->setObjectName(QLatin1String(name));
        e->setProperty("Tag", 200);
        e->installEventFilter(this);  // Alt with a letter: see eventFilter
        return e;
    };
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, EditsPanel);
        l->setBuddy(buddy);
        return l;
    };
    EditTitle = field("EditTitle");
    EditAuthor = field("EditAuthor");
    EditCCLI = field("EditCCLI");
    EditKey = field("EditKey");
    EditBpm = field("EditBpm");
    EditCopyright = field("EditCopyright");
    EditKey->setMaximumWidth(70);
    EditBpm->setMaximumWidth(70);
    EditCCLI->setMaximumWidth(110);

    cbCapo = new QComboBox(EditsPanel);
    cbCapo->setObjectName(QStringLiteral("cbCapo"));
    for (int i = 0; i <= 10; ++i)
        cbCapo->addItem(QStringLiteral("Capo %1").arg(i));
    cbCapo->setCurrentIndex(0);
    LabelCrdDB = new QLabel(QStringLiteral("Database:"), EditsPanel);
    LabelCrdDB->setObjectName(QStringLiteral("LabelCrdDB"));
    LabelCrdDB->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grid->addWidget(label(QStringLiteral("Title:"), EditTitle), 0, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("Author:"), EditAuthor), 0, 2);
    grid->addWidget(label(QStringLiteral("CCLI:"), EditCCLI), 0, 3);
    grid->addWidget(label(QStringLiteral("Key:"), EditKey), 0, 4);
    grid->addWidget(label(QStringLiteral("Bpm:"), EditBpm), 0, 5);
    grid->addWidget(EditTitle, 1, 0, 1, 2);
    grid->addWidget(EditAuthor, 1, 2);
    grid->addWidget(EditCCLI, 1, 3);
    grid->addWidget(EditKey, 1, 4);
    grid->addWidget(EditBpm, 1, 5);
    grid->addWidget(label(QStringLiteral("Copyright:"), EditCopyright), 2, 0, 1, 2);
    grid->addWidget(EditCopyright, 3, 0, 1, 3);
    grid->addWidget(cbCapo, 3, 3);
    grid->addWidget(LabelCrdDB, 3, 4, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 4);
    outer->addWidget(EditsPanel);

    ButtonsPanel = new QFrame(Editor);
    ButtonsPanel->setObjectName(QStringLiteral("ButtonsPanel"));
    static_cast<QFrame *>(ButtonsPanel)->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(ButtonsPanel);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    QWidget *bp = ButtonsPanel;
    buildToolbar(*this, bp, row, {
        {&MainWindow::btnOpen, "btnOpen", Pic::Open, "Open file", 100},
        {&MainWindow::btnNew, "btnNew", Pic::New, "New file", 100},
        {&MainWindow::btnSave, "btnSave", Pic::Save, "Save file", 100},
        {&MainWindow::btnSaveAs, "btnSaveAs", Pic::SaveAs, "Save file as", 100, "SaveAs"},
        {},
        {&MainWindow::btnProcess, "btnProcess", Pic::Process, "Process file", 100},
        {&MainWindow::btnFormat, "btnFormat", Pic::Format, "Format file", 50},
        {&MainWindow::btnReload, "btnReload", Pic::Reload, "Reload format file", 100},
        {},
        {&MainWindow::btnUndo, "btnUndo", Pic::Undo, "Undo", 100},
        {&MainWindow::btnRedo, "btnRedo", Pic::Redo, "Redo", 100},
        {&MainWindow::btnFind, "btnFind", Pic::Find, "Find", 100},
        {&MainWindow::btnReplace, "btnReplace", Pic::Replace, "Replace", 100},
        {},
        {&MainWindow::btnCut, "btnCut", Pic::Cut, "Cut selected", 100},
        {&MainWindow::btnCopy, "btnCopy", Pic::Copy, "Copy selected", 100},
        {&MainWindow::btnPaste, "btnPaste", Pic::Paste, "Paste from clipboard", 100},
        {&MainWindow::btnDelete, "btnDelete", Pic::Delete, "Delete selected", 100},
        {},
        {&MainWindow::btnTranspose, "btnTranspose", Pic::Transpose, "Transpose file", 0, "Transpose"},
        {&MainWindow::btnUp, "btnUp", Pic::Up, "Up by 1/2 step"},
        {&MainWindow::btnDown, "btnDown", Pic::Down, "Down by 1/2 step"},
        {},
        {&MainWindow::btnChords, "btnChords", Pic::Chords, "Chord Editor", 100},
        {&MainWindow::btnSettings, "btnSettings", Pic::Settings, "Settings", 100},
        {&MainWindow::btnWords, "btnWords", Pic::Words, "Word Sheets", 100},
    });
    btnOpen->setPopupMode(QToolButton::MenuButtonPopup);
    btnOpen->setMenu(MRUPopup);
    for (QToolButton *b : {btnReload, btnUndo, btnRedo, btnCut, btnCopy, btnPaste, btnDelete})
        b->setEnabled(false);
    row->addStretch(1);
    outer->addWidget(ButtonsPanel);

    MainRE = new QPlainTextEdit(Editor);
    MainRE->setObjectName(QStringLiteral("MainRE"));
    QFont f(QStringLiteral("Bitstream Vera Sans Mono"));
    f.setPointSize(10);
    f.setBold(true);
    f.setStyleHint(QFont::Monospace);
    MainRE->setFont(f);
    MainRE->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MainRE->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MainRE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MainRE->installEventFilter(this);
    MainRE->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainRE, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { MainREPopUp->popup(MainRE->viewport()->mapToGlobal(p)); });
    outer->addWidget(MainRE, 1);

    REStatusBar = new QStatusBar(Editor);
    REStatusBar->setObjectName(QStringLiteral("REStatusBar"));
    REStatusBar->setSizeGripEnabled(false);
    REPanels[0] = statusPanel(REStatusBar, "REPanel0", 120);
    REPanels[1] = statusPanel(REStatusBar, "REPanel1", 260);
    REPanels[2] = statusPanel(REStatusBar, "REPanel2", 260);
    REPanels[3] = statusPanel(REStatusBar, "REPanel3", 0, songtext::SongCommands::Caption);
    outer->addWidget(REStatusBar);
}

void MainWindow::buildPreviewTab() {
    auto *outer = new QVBoxLayout(Preview);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->setSpacing(4);

    LEButtonsPanel = new QFrame(Preview);
    LEButtonsPanel->setObjectName(QStringLiteral("LEButtonsPanel"));
    static_cast<QFrame *>(LEButtonsPanel)->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(LEButtonsPanel);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    QWidget *bp = LEButtonsPanel;
    buildToolbar(*this, bp, row, {
        {&MainWindow::btnLEOpen, "btnLEOpen", Pic::Open, "Open file"},
        {&MainWindow::btnLENew, "btnLENew", Pic::New, "New file"},
        {&MainWindow::btnLERefresh, "btnLERefresh", Pic::Refresh, "Refresh file"},
        {&MainWindow::btnLESave, "btnLESave", Pic::Save, "Save current file"},
        {&MainWindow::btnLESaveAS, "btnLESaveAS", Pic::SaveAs, "Save current file as"},
        {},
        {&MainWindow::btnPrint, "btnPrint", Pic::Print, "Print file"},
        {&MainWindow::btnPrintPreview, "btnPrintPreview", Pic::PrintPreview, "Print preview"},
        {},
        {&MainWindow::btnLEUndo, "btnLEUndo", Pic::Undo, "Undo"},
        {&MainWindow::btnLERedo, "btnLERedo", Pic::Redo, "Redo"},
        {&MainWindow::btnLECut, "btnLECut", Pic::Cut, "Cut selection"},
        {&MainWindow::btnLECopy, "btnLECopy", Pic::Copy, "Copy selection"},
        {&MainWindow::btnLEpaste, "btnLEpaste", Pic::Paste, "Paste from clipboard"},
        {&MainWindow::btnLEDelete, "btnLEDelete", Pic::Delete, "Delete selection"},
        {},
        {&MainWindow::btnLEFontColor, "btnLEFontColor", Pic::FontColor, "Font color"},
        {&MainWindow::btnLEFontBack, "btnLEFontBack", Pic::FontBack, "Font backcolor"},
        {&MainWindow::btnLEGrow, "btnLEGrow", Pic::Grow, "Grow font"},
        {&MainWindow::btnLEShrink, "btnLEShrink", Pic::Shrink, "Shrink font"},
        {&MainWindow::btnLEFontSelect, "btnLEFontSelect", Pic::FontSelect, "Select font"},
        {},
        {&MainWindow::btnBold, "btnBold", Pic::Bold, "Bold"},
        {&MainWindow::btnItalic, "btnItalic", Pic::Italic, "Italic"},
        {&MainWindow::btnUnderline, "btnUnderline", Pic::Underline, "Underline"},
        {},
        {&MainWindow::btnLeft, "btnLeft", Pic::AlignLeft, "Align left"},
        {&MainWindow::btnCenter, "btnCenter", Pic::AlignCenter, "Center"},
        {&MainWindow::btnRight, "btnRight", Pic::AlignRight, "Align right"},
        {},
        {&MainWindow::btnLEChords, "btnLEChords", Pic::Chords, "Chord Editor"},
        {&MainWindow::btnLESettings, "btnLESettings", Pic::Settings, "Settings"},
        {&MainWindow::btnFakebook, "btnFakebook", Pic::Fakebook, "Fakebook creator"},
    });
    for (QToolButton *b : {btnLEUndo, btnLERedo, btnLECut, btnLECopy, btnLEDelete})
        b->setEnabled(false);
    for (QToolButton *b : {btnBold, btnItalic, btnUnderline})
        b->setCheckable(true);
    auto *align = new QButtonGroup(this);
    align->setObjectName(QStringLiteral("AlignGroup"));
    for (QToolButton *b : {btnLeft, btnCenter, btnRight}) {
        b->setCheckable(true);
        align->addButton(b);
    }
    row->addStretch(1);
    outer->addWidget(LEButtonsPanel);

    RVE = new QTextEdit(Preview);
    RVE->setObjectName(QStringLiteral("RVE"));
    RVE->installEventFilter(this);
    // Made after the tabs, so the editor showing it is destroyed before it.
    RVS = new sheet::RichDoc(this);
    RVS->setObjectName(QStringLiteral("RVS"));
    RVE->setDocument(RVS->document());
    RVE->setAcceptRichText(true);
    RVE->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RVE, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { RVEPopup->popup(RVE->viewport()->mapToGlobal(p)); });
    outer->addWidget(RVE, 1);

    RVEStatusBar = new QStatusBar(Preview);
    RVEStatusBar->setObjectName(QStringLiteral("RVEStatusBar"));
    RVEStatusBar->setSizeGripEnabled(false);
    RVEPanels[0] = statusPanel(RVEStatusBar, "RVEPanel0", 200);
    RVEPanels[1] = statusPanel(RVEStatusBar, "RVEPanel1", 200);
    RVEPanels[2] = statusPanel(RVEStatusBar, "RVEPanel2", 0);
    outer->addWidget(RVEStatusBar);
}

// ---- life cycle ----------------------------------------------------------------

template <class F> void MainWindow::step(F &&body) { platform::runCommand(m_dialogs, this, std::forward<F>(body)); }

void MainWindow::FormCreate() {
    step([&] { LeftTopPos(); });
    step([&] { IniS1->CreateTheIniFile(); });
    step([&] { restoreGeometry(); });
    clearWorkLists(*this);
    step([&] { MRU1->setRegistryPath(QStringLiteral("\\Software\\Kestmoor\\MRU")); });
    step([&] {
        StylesDir = IniS1->PathToAppData() + QStringLiteral("Styles/");
        LoadStyles();
    });
    step([&] {
        aStyleName = IniS1->ReadStr(QStringLiteral("Style"), QStringLiteral("Name"));
        // No name stored (or a file that can't be read): the built-in look,
        // not a search for a style called "0".
        if (!IniS1->ConfigFile() || !IniS1->ConfigFile()->valueExists(QStringLiteral("Style"), QStringLiteral("Name")))
            aStyleName = StyleManager::kBuiltIn;
        try {
            m_styles.SetStyle(aStyleName);
        } catch (...) {
            // The window must still come up with a usable look.
            m_styles.SetStyle(StyleManager::kBuiltIn);
            m_styles.applyToApplication();
            exemptSongEditor();
            keepPaperLook();
            throw;
        }
        m_styles.applyToApplication();
    });
    step([&] { PC1->setCurrentIndex(0); });
    step([&] { exemptSongEditor(); });
    step([&] { keepPaperLook(); });
    step([&] { applyWordWrap(); });
    // The font the user chose last time, not the design font until the next
    // Settings OK; with none stored the editor keeps its own.
    step([&] {
        const platform::IniFile *f = IniS1->ConfigFile();
        if (f && (f->valueExists(QStringLiteral("ChordLyrics"), QStringLiteral("FontName")) ||
                  f->valueExists(QStringLiteral("Editor"), QStringLiteral("FontSize")) ||
                  f->valueExists(QStringLiteral("CrdLL"), QStringLiteral("FontBold"))))
            SetMainRE();
    });
    step([&] {
        MenusEnabled = true;
        UpDateMenus();
    });
}

void MainWindow::restoreGeometry() {
    try {
        IniS1->ReadForm(QStringLiteral("Main"), this);
    } catch (const Error &) {
        // A hand-edited or damaged [Main]: take what is usable and the design
        // size for the rest, rather than a window of whatever size it had.
        platform::IniFile *f = IniS1->ConfigFile();
        if (!f)
            throw;
        auto num = [f](const char *key, int def) {
            int v = 0;
            return platform::parseInteger(f->readString(QStringLiteral("Main"), QLatin1String(key), QString()), &v)
                       ? v
                       : def;
        };
        setGeometry(platform::placeInsideOnScreen(this, num("Left", 200), num("Top", 200), num("Width", kDesignWidth),
                                                  num("Height", kDesignHeight)));
    }
}

void MainWindow::applyWordWrap() {
    const QString wrap = IniS1->ReadStr(QStringLiteral("WordWrap"), QStringLiteral("Wrap"));
    if (wrap == QLatin1String("no")) {
        mmWordWrap->setChecked(false);
        MainRE->setLineWrapMode(QPlainTextEdit::NoWrap);
        MainRE->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        MainRE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else if (wrap == QLatin1String("yes")) {
        mmWordWrap->setChecked(true);
        MainRE->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        MainRE->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        MainRE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

void MainWindow::exemptSongEditor() {
    // The song editor keeps the plain look of the system whatever the
    // interface style: its own sheet outranks the application's, down to its
    // scroll bars, which a style's catch-all rules would otherwise reach.
    const QPalette base = QApplication::style()->standardPalette();
    const QString bg = base.color(QPalette::Base).name();
    const QString groove = base.color(QPalette::Window).name();
    const QString handle = base.color(QPalette::Mid).name();
    MainRE->setStyleSheet(
        QStringLiteral("QPlainTextEdit#MainRE { background-color: %1; color: %2; border: 1px solid %3;"
                       " selection-background-color: %4; selection-color: %5; }"
                       "QPlainTextEdit#MainRE QScrollBar { background: %6; border: none; margin: 0; }"
                       "QPlainTextEdit#MainRE QScrollBar:vertical { width: 14px; }"
                       "QPlainTextEdit#MainRE QScrollBar:horizontal { height: 14px; }"
                       "QPlainTextEdit#MainRE QScrollBar::handle { background: %7; border-radius: 4px; margin: 3px; }"
                       "QPlainTextEdit#MainRE QScrollBar::handle:vertical { min-height: 28px; }"
                       "QPlainTextEdit#MainRE QScrollBar::handle:horizontal { min-width: 28px; }"
                       "QPlainTextEdit#MainRE QScrollBar::add-line, QPlainTextEdit#MainRE QScrollBar::sub-line"
                       " { width: 0; height: 0; border: none; background: none; }"
                       "QPlainTextEdit#MainRE QScrollBar::add-page, QPlainTextEdit#MainRE QScrollBar::sub-page"
                       " { background: none; }"
                       "QPlainTextEdit#MainRE QAbstractScrollArea::corner { background: %6; border: none; }")
            .arg(bg, base.color(QPalette::Text).name(), base.color(QPalette::Mid).name(),
                 base.color(QPalette::Highlight).name(), base.color(QPalette::HighlightedText).name(), groove,
                 handle));
}

void MainWindow::keepPaperLook() {
    // The Preview page is paper: whatever the interface style, it shows the
    // page's own colours on the ground a printed page has, as the song
    // editor keeps its text readable.
    const QPalette base = QApplication::style()->standardPalette();
    RVE->setStyleSheet(QStringLiteral("QTextEdit#RVE { background-color: %1; color: %2;"
                                      " selection-background-color: %3; selection-color: %4; }")
                           .arg(base.color(QPalette::Base).name(), base.color(QPalette::Text).name(),
                                base.color(QPalette::Highlight).name(),
                                base.color(QPalette::HighlightedText).name()));
}

void MainWindow::FormShow() {
    step([&] { LeftTopPos(); });
    step([&] { restoreGeometry(); });
    step([&] {
        if (!StyleSelect)
            return;
        QStringList names = StyleList;
        std::sort(names.begin(), names.end(),
                  [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
        StyleSelect->cbStyles->clear();
        StyleSelect->cbStyles->addItems(names);
        IniS1->SetCBIDX(QStringLiteral("Style"), QStringLiteral("Name"), StyleSelect->cbStyles);
    });
    step([&] { ShowTagChord(); });
}

void MainWindow::ShowTagChord() {
    const QString onTop = IniS1->ReadStr(QStringLiteral("TagsChords"), QStringLiteral("OnTop"));
    if (onTop == QLatin1String("0") || onTop == QLatin1String("1")) {
        setStayOnTop(Tags, onTop == QLatin1String("1"));
        setStayOnTop(CrdNames, onTop == QLatin1String("1"));
    }
    if (Tags && IniS1->ReadStr(QStringLiteral("TagNames"), QStringLiteral("Show")) == QLatin1String("Yes")) {
        IniS1->ReadFormPos(QStringLiteral("TagNames"), Tags);
        Tags->show();
    }
    if (CrdNames && IniS1->ReadStr(QStringLiteral("CrdNames"), QStringLiteral("Show")) == QLatin1String("Yes")) {
        IniS1->ReadFormPos(QStringLiteral("CrdNames"), CrdNames);
        CrdNames->show();
    }
}

bool MainWindow::songTakesPaletteText() const { return PC1->currentIndex() == 0 && !MainRE->isReadOnly(); }

bool MainWindow::FormCloseQuery() {
    QString failure;
    try {
        if (checkSongSave && !checkSongSave())
            return false;
        if (checkPreviewSave && !checkPreviewSave())
            return false;
        return true;
    } catch (const Error &e) {
        failure = e.message();
    } catch (...) {
        failure = platform::errorText(std::current_exception());
    }
    try {
        m_dialogs.messageAt(failure, platform::MsgType::Error, platform::mbOK, QPoint(DlgLeft, DlgTop));
    } catch (...) {
    }
    return false;
}

void MainWindow::reportWriteFailure(const QString &text) {
    if (m_writeFailureReported)
        return;
    m_writeFailureReported = true;
    try {
        m_dialogs.messageAt(text, platform::MsgType::Error, platform::mbOK, QPoint(DlgLeft, DlgTop));
    } catch (...) {
    }
}

void MainWindow::FormClose() {
    // Every write is tried even after one fails (a read-only data folder
    // fails them all); the user hears about it once and the program ends.
    QString failure;
    auto write = [&](auto &&body) {
        try {
            body();
        } catch (const std::exception &) {
            if (failure.isEmpty())
                failure = platform::errorText(std::current_exception());
        }
    };
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    // Gathered in memory and written to the file once.
    std::optional<platform::IniBatch> batch;
    if (platform::IniFile *file = IniS1->ConfigFile())
        batch.emplace(*file);
    write([&] {
        if (Tags && Tags->isVisible()) {
            IniS1->SaveStr(QStringLiteral("TagNames"), QStringLiteral("Show"), yes);
            IniS1->SaveFormPos(QStringLiteral("TagNames"), Tags);
        } else {
            IniS1->SaveStr(QStringLiteral("TagNames"), QStringLiteral("Show"), no);
        }
    });
    write([&] {
        if (CrdNames && CrdNames->isVisible()) {
            IniS1->SaveStr(QStringLiteral("CrdNames"), QStringLiteral("Show"), yes);
            IniS1->SaveFormPos(QStringLiteral("CrdNames"), CrdNames);
        } else {
            IniS1->SaveStr(QStringLiteral("CrdNames"), QStringLiteral("Show"), no);
        }
    });
    write([&] {
        if (Chords && Chords->isVisible())
            IniS1->SaveFormPos(QStringLiteral("Crds"), Chords);
    });
    write([&] {
        if (Settings && Settings->isVisible())
            IniS1->SaveFormPos(QStringLiteral("Settings"), Settings);
    });
    write([&] { IniS1->SaveForm(QStringLiteral("Main"), this); });
    write([&] {
        if (batch)
            batch->commit();
    });
    if (!failure.isEmpty())
        reportWriteFailure(failure);
}

void MainWindow::FormDestroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    clearWorkLists(*this);
    try {
        IniS1->SaveForm(QStringLiteral("Main"), this);
    } catch (const std::exception &) {
        reportWriteFailure(platform::errorText(std::current_exception()));
    }
}

void MainWindow::FormResize() {
    if (!m_client)
        return;
    PC1->setGeometry(tabLeft(m_client->width()), 4, kTabWidth, qMax(0, m_client->height() - 12));
}

void MainWindow::LeftTopPos() {
    const QRect g = frameGeometry();
    DlgLeft = g.left() + g.width() / 3;
    DlgTop = g.top() + g.height() / 3;
}

// ---- styles -------------------------------------------------------------------------

void MainWindow::LoadStyles() {
    QStringList names;
    settings::SettingsStore::ListFileDir(QStringLiteral("*.qss*"), StylesDir, names);
    for (const QString &name : names) {
        // A duplicate name is reported like any error and the next file loads.
        platform::runCommand(m_dialogs, this, [&] { LoadStyleFile(StylesDir + name); });
    }
    StyleListRefresh();
}

void MainWindow::LoadStyleFile(const QString &FileName) {
    // One read of the file both checks and registers it.
    if (!m_styles.LoadIfStyle(FileName))
        m_dialogs.messageCentred(QStringLiteral("the Style is not valid"), platform::MsgType::Custom,
                                 platform::mbOK);
}

void MainWindow::StyleListRefresh() { StyleList = m_styles.StyleNames(); }

// ---- editor helpers ---------------------------------------------------------------

void MainWindow::SetMainRE() {
    const QString name = IniS1->ReadStr(QStringLiteral("ChordLyrics"), QStringLiteral("FontName"));
    // Up to 500 points; 0 or less, or no number (a size list left without a
    // choice stores nothing), keeps the editor's own size.
    int size = 0;
    if (!platform::parseInteger(IniS1->ReadStr(QStringLiteral("Editor"), QStringLiteral("FontSize")), &size))
        size = 0;
    size = std::clamp(size, 0, 500);
    const bool bold = IniS1->ReadStr(QStringLiteral("CrdLL"), QStringLiteral("FontBold")) == QLatin1String("1");
    QFont f = MainRE->font();
    // "0" is a name never stored, not a family.
    if (!name.isEmpty() && name != QLatin1String("0"))
        f.setFamily(name);
    if (size > 0)
        f.setPointSize(size);
    f.setBold(bold);
    MainRE->setFont(f);
}

void MainWindow::PC1Change(int index) {
    if (index == 1)
        RVE->setFocus();
    else if (index == 0)
        MainRE->setFocus();
}

bool MainWindow::MyDeleteFile(const QString &delFileName) {
    QFile::remove(delFileName);
    const QFileInfo info(delFileName);
    return !info.exists() && !info.isSymLink();
}

void MainWindow::SetCaretPos(QWidget *Edit, int LinePos, int CharPos) {
    // Only the scrolling is wanted; the caret and selection stay put.
    if (auto *pe = qobject_cast<QPlainTextEdit *>(Edit))
        pe->ensureCursorVisible();
    else if (auto *te = qobject_cast<QTextEdit *>(Edit))
        te->ensureCursorVisible();
}

int MainWindow::CharFromPos(QPlainTextEdit *Edit, int X, int Y) {
    return Edit->cursorForPosition(QPoint(X, Y)).position();
}

void MainWindow::UpDateMenus() {
    if (!MenusEnabled)
        return;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const bool canPaste = mime && mime->hasText();
    for (QWidget *w : {static_cast<QWidget *>(btnPaste)})
        w->setEnabled(canPaste);
    mmPaste->setEnabled(canPaste);
    Paste1->setEnabled(canPaste);
    const bool sel = MainRE->textCursor().hasSelection();
    btnCut->setEnabled(sel);
    btnCopy->setEnabled(sel);
    btnDelete->setEnabled(sel);
    for (QAction *a : {mmCut, mmCopy, mmDelete, Cut1, Copy1, Delete1})
        a->setEnabled(sel);
}

// ---- events ---------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        FormShow();
    QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    Q_EMIT closed();
}

void MainWindow::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    LeftTopPos();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_client && event->type() == QEvent::Resize)
        FormResize();
    // Alt with a key is a command (a menu's letter, or nothing), never text
    // for the song, its header fields or the page; Ctrl+Alt stays with the
    // keyboard layout.
    const bool songText = watched == MainRE || watched == RVE ||
                          (EditsPanel && watched->parent() == EditsPanel && qobject_cast<QLineEdit *>(watched));
    if (songText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
            key->text().at(0).isPrint())
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tavrel::app
