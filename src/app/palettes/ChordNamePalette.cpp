#include "app/palettes/ChordNamePalette.h"

#include "app/palettes/TagTemplates.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "app/palettes/TagPalette.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrel::app {

ChordNamePalette *CrdNames = nullptr;

namespace {
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QStringList withoutEmpty(const QStringList &lines) {
    QStringList out;
    for (const QString &l : lines)
        if (!l.isEmpty())
            out << l;
    return out;
}
}  // namespace

ChordNamePalette::ChordNamePalette(settings::SettingsStore &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Names"), SavedPlace{QStringLiteral("CrdNames"), false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("CrdNames"));
    setWindowFlag(Qt::Tool);
    QFont tahoma(QStringLiteral("Tahoma"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    CrdNamePanel = new QWidget(this);
    CrdNamePanel->setObjectName(QStringLiteral("CrdNamePanel"));
    auto *top = new QVBoxLayout(CrdNamePanel);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(3);
    ChordList = new QListWidget(CrdNamePanel);
    ChordList->setObjectName(QStringLiteral("ChordList"));
    ChordList->setFont(tahoma);
    ChordList->setUniformItemSizes(true);
    ChordList->setDragEnabled(true);
    ChordList->setDragDropMode(QAbstractItemView::DragOnly);
    ChordList->setMinimumHeight(kChordListHeight);
    top->addWidget(ChordList);
    btnInsertCrdNames = button(CrdNamePanel, "btnInsertCrdNames", QStringLiteral("Insert Chord Names"),
                               QStringLiteral("Insert chord name"));
    btnGetCrdName = button(CrdNamePanel, "btnGetCrdName", QStringLiteral("Add Chords To List"),
                           QStringLiteral("Select chords for list"));
    btnClearItem = button(CrdNamePanel, "btnClearItem", QStringLiteral("Cut Selected Chord"),
                          QStringLiteral("Clear selected chord"));
    btnClearList = button(CrdNamePanel, "btnClearList", QStringLiteral("Clear Chord List"),
                          QStringLiteral("Clear All Chords"));
    btnGrabChords = button(CrdNamePanel, "btnGrabChords", QStringLiteral("Get Chords from Song"),
                           QStringLiteral("Get Song Chords"));
    for (QPushButton *b : {btnInsertCrdNames, btnGetCrdName, btnClearItem, btnClearList, btnGrabChords})
        top->addWidget(b);
    outer->addWidget(CrdNamePanel);

    ChkCrdNamePanel = new QWidget(this);
    ChkCrdNamePanel->setObjectName(QStringLiteral("ChkCrdNamePanel"));
    auto *pick = new QVBoxLayout(ChkCrdNamePanel);
    pick->setContentsMargins(4, 0, 4, 4);
    pick->setSpacing(3);
    sLabel1 = new QLabel(QStringLiteral("Check Chords and click Add To List button."), ChkCrdNamePanel);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    sLabel1->setWordWrap(true);
    pick->addWidget(sLabel1);
    CrdNameCLB = new QListWidget(ChkCrdNamePanel);
    CrdNameCLB->setObjectName(QStringLiteral("CrdNameCLB"));
    CrdNameCLB->setFont(tahoma);
    CrdNameCLB->setMinimumHeight(kPickListHeight);
    pick->addWidget(CrdNameCLB);
    auto *searchRow = new QHBoxLayout;
    Edit1 = new QLineEdit(ChkCrdNamePanel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(tahoma);
    btnSearch = button(ChkCrdNamePanel, "btnSearch", QStringLiteral("?"), QStringLiteral("Search for chord"));
    btnSearch->setFixedWidth(26);
    searchRow->addWidget(Edit1);
    searchRow->addWidget(btnSearch);
    pick->addLayout(searchRow);
    btnAddNames = button(ChkCrdNamePanel, "btnAddNames", QStringLiteral("Add To List"),
                         QStringLiteral("Add chords to list"));
    pick->addWidget(btnAddNames);
    ChkCrdNamePanel->hide();
    outer->addWidget(ChkCrdNamePanel);

    ChordList->viewport()->installEventFilter(this);
    Edit1->installEventFilter(this);

    connect(btnInsertCrdNames, &QPushButton::clicked, this, [this] { btnInsertCrdNamesClick(); });
    connect(ChordList, &QListWidget::itemDoubleClicked, this, [this] { btnInsertCrdNamesClick(); });
    connect(btnGetCrdName, &QPushButton::clicked, this, [this] { btnGetCrdNameClick(); });
    connect(btnClearItem, &QPushButton::clicked, this, [this] { btnClearItemClick(); });
    connect(btnClearList, &QPushButton::clicked, this, [this] { btnClearListClick(); });
    connect(btnGrabChords, &QPushButton::clicked, this, [this] { btnGrabChordsClick(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnAddNames, &QPushButton::clicked, this, [this] { btnAddNamesClick(); });

    fitHeight();
}

MainWindow *ChordNamePalette::mainOf() const { return mainWindow ? mainWindow : Main; }
ChordLibraryWindow *ChordNamePalette::libraryOf() const { return library ? library : Chords; }
TagPalette *ChordNamePalette::tagsOf() const { return tags ? tags : Tags; }

template <class F> void ChordNamePalette::command(F &&body) { platform::runCommand(dialogs(), this, std::forward<F>(body)); }

QPoint ChordNamePalette::messagePos() const { return QPoint(x() + 20, y() + 20); }

int ChordNamePalette::selectedRow(const QListWidget *list) {
    const int row = list->currentRow();
    return (row >= 0 && list->item(row)->isSelected()) ? row : -1;
}

QStringList ChordNamePalette::chordListItems() const {
    QStringList out;
    for (int i = 0; i < ChordList->count(); ++i)
        out << ChordList->item(i)->text();
    return out;
}

void ChordNamePalette::dropFocus() {
    if (QWidget *w = focusWidget())
        w->clearFocus();
}

void ChordNamePalette::fitHeight() {
    // The window's client area follows the panels; the frame is the window
    // manager's.
    // Each fit starts from the lists' full heights.
    ChordList->setMinimumHeight(kChordListHeight);
    CrdNameCLB->setMinimumHeight(kPickListHeight);
    for (QListWidget *list : {ChordList, CrdNameCLB})
        list->setMaximumHeight(QWIDGETSIZE_MAX);
    CrdNamePanel->adjustSize();
    const bool picking = ChkCrdNamePanel->isVisibleTo(this);
    auto needed = [this, picking] {
        return CrdNamePanel->sizeHint().height() + (picking ? ChkCrdNamePanel->sizeHint().height() : 0);
    };
    int h = needed();
    if (picking) {
        // The pick panel opens below the buttons: where the palette then
        // reaches past the screen's bottom, its lists give up rows (the pick
        // list first, down to a few rows each), and only then does the
        // palette move up, so "Add To List" can always be reached.
        const QRect avail = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        const int decoration = frame.height() - height();
        const int room = avail.bottom() + 1 - frame.top() - decoration;
        for (QListWidget *list : {CrdNameCLB, ChordList}) {
            if (h <= room)
                break;
            const int rows = 4 * list->fontMetrics().height() + 2 * list->frameWidth() + 4;
            const int now = qMax(list->sizeHint().height(), list->minimumHeight());
            const int keep = qMax(rows, now - (h - room));
            if (keep < now) {
                list->setMinimumHeight(keep);
                list->setMaximumHeight(keep);
                CrdNamePanel->adjustSize();
                h = needed();
            }
        }
        if (h > room)
            move(x(), qMax(avail.top(), avail.bottom() + 1 - decoration - h));
    }
    setFixedWidth(qMax(kClientWidth, CrdNamePanel->sizeHint().width()));
    setFixedHeight(h);
}

void ChordNamePalette::btnInsertCrdNamesClick() {
    command([&] {
        dropFocus();
        MainWindow *m = mainOf();
        if (!m || !m->songTakesPaletteText())
            return;
        const int row = selectedRow(ChordList);
        if (row < 0) {
            dialogs().messageAt(MsgNoName, platform::MsgType::Custom, platform::mbOK, messagePos(), this);
            return;
        }
        const QString name = ChordList->item(row)->text();
        m->ui().songEditor->textCursor().insertText(TagTemplates::chordNameText(name, m->isFormatted));
        if (!name.isEmpty())
            TagTemplates::focusEditor(m->ui().songEditor);
    });
}

void ChordNamePalette::btnGrabChordsClick() {
    command([&] {
        dropFocus();
        MainWindow *m = mainOf();
        if (!m)
            return;
        if (m->isFormatted) {
            dialogs().messageAt(MsgFormatted, platform::MsgType::Custom, platform::mbOK, messagePos(), this);
            return;
        }
        if (m->ui().songEditor->document()->isEmpty())
            return;
        ChordList->clear();
        m->process().listChords();
        ChordLibraryWindow *lib = libraryOf();
        SLChords = lib ? withoutEmpty(lib->songChordNames()) : QStringList();
        ChordList->addItems(SLChords);
    });
}

void ChordNamePalette::AddNewChords() {
    CrdNameCLB->clear();
    ChordLibraryWindow *lib = libraryOf();
    if (!lib)
        return;
    for (const QString &name : TagTemplates::sortedUnique(lib->chordNames())) {
        auto *item = new QListWidgetItem(name, CrdNameCLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void ChordNamePalette::btnGetCrdNameClick() {
    command([&] {
        dropFocus();
        ChkCrdNamePanel->show();
        AddNewChords();
        fitHeight();
    });
}

void ChordNamePalette::btnAddNamesClick() {
    command([&] {
        SLChords.clear();
        for (int i = 0; i < CrdNameCLB->count(); ++i)
            if (CrdNameCLB->item(i)->checkState() == Qt::Checked)
                SLChords << CrdNameCLB->item(i)->text();
        const QStringList before = chordListItems();
        SLChords << before;
        ChordList->clear();
        ChordList->addItems(TagTemplates::sortedUnique(SLChords + before));
        ChkCrdNamePanel->hide();
        fitHeight();
    });
}

void ChordNamePalette::btnSearchClick() {
    command([&] {
        dropFocus();
        QStringList names;
        for (int i = 0; i < CrdNameCLB->count(); ++i)
            names << CrdNameCLB->item(i)->text();
        const int row = TagTemplates::findFirst(names, Edit1->text());
        if (row >= 0)
            CrdNameCLB->setCurrentRow(row);
    });
}

void ChordNamePalette::btnClearItemClick() {
    command([&] {
        dropFocus();
        const int row = selectedRow(ChordList);
        if (row < 0)
            return;
        if (dialogs().messageAt(MsgCutChord, platform::MsgType::Confirmation, platform::mbYesNo, messagePos(), this) ==
            platform::ModalResult::Yes)
            delete ChordList->takeItem(row);
    });
}

void ChordNamePalette::btnClearListClick() {
    command([&] {
        dropFocus();
        if (ChordList->count() == 0)
            return;
        if (dialogs().messageAt(MsgClearList, platform::MsgType::Confirmation, platform::mbYesNo, messagePos(), this) ==
            platform::ModalResult::Yes)
            ChordList->clear();
    });
}

void ChordNamePalette::ChordListMouseDown() {
    ChordListClicked = true;
    if (TagPalette *t = tagsOf())
        t->TagsBoxClicked = false;
}

void ChordNamePalette::Edit1KeyPress(QChar &Key) {
    if (Edit1->cursorPosition() == 0 && !Edit1->hasSelectedText())
        Key = Key.toUpper();
    if (Key == QLatin1Char('\r'))
        btnSearchClick();
}

void ChordNamePalette::Edit1MouseDown() { Edit1->selectAll(); }

void ChordNamePalette::FormShow() {
    command([&] {
        MainWindow *m = mainOf();
        if (!m)
            return;
        const QString text = m->ui().songEditor->toPlainText();
        if (text.contains(QLatin1Char('[')) && !m->ui().songEditor->document()->isEmpty() && ChordList->count() == 0) {
            SLChords = withoutEmpty(SLChords);
            ChordList->addItems(SLChords);
        }
    });
}

void ChordNamePalette::FormClose() { ChordList->clear(); }

void ChordNamePalette::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void ChordNamePalette::closeEvent(QCloseEvent *event) {
    ToolWindow::closeEvent(event);
    FormClose();
}

bool ChordNamePalette::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ChordList->viewport() && event->type() == QEvent::MouseButtonPress) {
        ChordListMouseDown();
    } else if (watched == Edit1 && event->type() == QEvent::MouseButtonPress) {
        // After the edit's own handling, which would place the caret and undo the selection.
        QTimer::singleShot(0, this, [this] { Edit1MouseDown(); });
    } else if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter || key->text().size() == 1) {
            QChar c = enter ? QChar(QLatin1Char('\r')) : key->text().at(0);
            const QChar typed = c;
            Edit1KeyPress(c);
            if (enter)
                return true;
            if (c != typed) {
                Edit1->insert(QString(c));
                return true;
            }
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace tavrel::app
