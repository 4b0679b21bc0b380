#include "app/palettes/ChordVariationsTool.h"

#include "app/palettes/ChordVariationsBlock.h"
#include "app/palettes/TagTemplates.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace tavrel::app {

ChordVariationsTool *ChordVars = nullptr;

namespace {
const QString kNameHint = QStringLiteral("Chord Name");
const QString kTabHint = QStringLiteral("TAB");

// The fingering edit shows and keeps its letters in upper case (X for a
// string not played).
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override {
        input = input.toUpper();
        return Acceptable;
    }
};
}  // namespace

ChordVariationsTool::ChordVariationsTool(settings::SettingsStore &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Variations"), SavedPlace{QStringLiteral("ChordVars"), false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("ChordVars"));
    setWindowFlag(Qt::Dialog);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setClosesOnEscape(true);
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(618, 290);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *column = new QVBoxLayout(Panel1);
    column->setContentsMargins(4, 4, 4, 4);
    auto *row = new QHBoxLayout;
    auto button = [&](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        return b;
    };
    btnInsert = button("btnInsert", QStringLiteral("Add To Editor"), QStringLiteral("Add selected chords"));
    btnClear = button("btnClear", QStringLiteral("Deselect Chords"), QStringLiteral("UnCheck all chords"));
    btnClear->setEnabled(false);
    NameEdit = new QLineEdit(kNameHint, Panel1);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    btnName = button("btnName", QStringLiteral("Name Search"), QStringLiteral("Name search"));
    TabEdit = new QLineEdit(kTabHint, Panel1);
    TabEdit->setObjectName(QStringLiteral("TabEdit"));
    TabEdit->setValidator(new UpperCase(TabEdit));
    btnTab = button("btnTab", QStringLiteral("Tab Search"), QStringLiteral("Tab search"));
    ckbNotOnLS = new QCheckBox(QStringLiteral("No Text On Lyric Sheet"), Panel1);
    ckbNotOnLS->setObjectName(QStringLiteral("ckbNotOnLS"));
    // Two rows: the block's own buttons, then the two searches.
    auto *searches = new QHBoxLayout;
    row->addWidget(btnInsert);
    row->addWidget(btnClear);
    row->addWidget(ckbNotOnLS);
    row->addStretch(1);
    NameEdit->setMinimumWidth(110);
    TabEdit->setMinimumWidth(110);
    for (QWidget *w : std::initializer_list<QWidget *>{NameEdit, btnName, TabEdit, btnTab})
        searches->addWidget(w);
    searches->addStretch(1);
    column->addLayout(row);
    column->addLayout(searches);
    outer->addWidget(Panel1);

    ChordsLB = new QListWidget(this);
    ChordsLB->setObjectName(QStringLiteral("ChordsLB"));
    ChordsLB->setFlow(QListView::TopToBottom);
    ChordsLB->setWrapping(true);
    ChordsLB->setResizeMode(QListView::Adjust);
    ChordsLB->setUniformItemSizes(true);
    fitGrid({});
    outer->addWidget(ChordsLB, 1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->hide();

    connect(btnInsert, &QPushButton::clicked, this, [this] { btnInsertClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnName, &QPushButton::clicked, this, [this] { btnNameClick(); });
    connect(btnTab, &QPushButton::clicked, this, [this] { btnTabClick(); });
    connect(ckbNotOnLS, &QCheckBox::clicked, this, [this] { ckbNotOnLSClick(); });
    connect(ChordsLB, &QListWidget::itemChanged, this, [this] { ChordsLBClickCheck(); });
    NameEdit->installEventFilter(this);
    TabEdit->installEventFilter(this);

    setLibrary(Chords);
}

MainWindow *ChordVariationsTool::mainOf() const { return mainWindow ? mainWindow : Main; }
ChordLibraryWindow *ChordVariationsTool::libraryOf() const { return m_library; }

void ChordVariationsTool::setLibrary(ChordLibraryWindow *chords) {
    if (m_library)
        disconnect(m_library, nullptr, this, nullptr);
    m_library = chords;
    if (m_library)
        connect(m_library, &ChordLibraryWindow::chordLinesChanged, this, [this] {
            if (isVisible())
                fillList();
        });
}

template <class F> void ChordVariationsTool::command(F &&body) { platform::runCommand(dialogs(), this, std::forward<F>(body)); }

void ChordVariationsTool::dropFocus() {
    if (QWidget *w = focusWidget())
        w->clearFocus();
}

QStringList ChordVariationsTool::lines() const {
    QStringList out;
    for (int i = 0; i < ChordsLB->count(); ++i)
        out << ChordsLB->item(i)->text();
    return out;
}

void ChordVariationsTool::fillList() {
    const QSignalBlocker quiet(ChordsLB);
    ChordsLB->clear();
    if (ChordLibraryWindow *lib = libraryOf()) {
        const QStringList all = lib->chordLines();
        fitGrid(all);
        // Each row as tall as its cell: the check box and the text stand in
        // its middle, with room above the first row as below the last.
        const QSize cell = ChordsLB->gridSize();
        for (const QString &line : all) {
            auto *item = new QListWidgetItem(line, ChordsLB);
            item->setSizeHint(cell);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
}

void ChordVariationsTool::fitGrid(const QStringList &shown) {
    // Every cell as wide as the widest line, so no line is cut short, and
    // as tall as a check box or a line of text with room around it, so no
    // row (the first included) is clipped.
    const QFontMetrics fm(ChordsLB->font());
    int widest = fm.horizontalAdvance(QStringLiteral("00:X,X,X,X,X,X<Chord>00"));
    // Only the longest lines can be the widest; a large database is not
    // measured line by line.
    qsizetype longest = 0;
    for (const QString &line : shown)
        longest = std::max(longest, line.size());
    for (const QString &line : shown)
        if (line.size() + 3 >= longest)
            widest = std::max(widest, fm.horizontalAdvance(line));
    QStyleOptionButton box;
    const int indicator = ChordsLB->style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, ChordsLB);
    const int indicatorHeight = ChordsLB->style()->pixelMetric(QStyle::PM_IndicatorHeight, &box, ChordsLB);
    const int rowHeight = std::max({18, fm.height() + 4, indicatorHeight + 4});
    ChordsLB->setGridSize(QSize(widest + indicator + 16, rowHeight));
    // Room for three columns side by side, as the window was laid out for.
    const int needed = 3 * ChordsLB->gridSize().width() + 2 * ChordsLB->frameWidth() + 2;
    if (width() < needed)
        resize(needed, height());
}

void ChordVariationsTool::select(int row) {
    if (row >= 0)
        ChordsLB->setCurrentRow(row);
}

void ChordVariationsTool::btnInsertClick() {
    command([&] {
        dropFocus();
        // A read-only song (being transposed) takes nothing.
        if (MainWindow *m = mainOf(); m && m->ui().songEditor->isReadOnly())
            return;
        Memo1->clear();
        QStringList checked;
        for (int i = 0; i < ChordsLB->count(); ++i)
            if (ChordsLB->item(i)->checkState() == Qt::Checked)
                checked << ChordsLB->item(i)->text();
        if (checked.isEmpty()) {
            dialogs().messageAt(MsgNoChord, platform::MsgType::Custom, platform::mbOK, platform::thirdOf(this), this);
            return;
        }
        Memo1->setPlainText(ChordVariationsBlock::blockOf(checked).join(QLatin1Char('\n')));
        // Taking the old block out and putting the new one in is one edit
        // of the song: one undo step gives back the song as it was.
        QTextCursor edit;
        if (MainWindow *m = mainOf()) {
            edit = QTextCursor(m->ui().songEditor->document());
            edit.beginEditBlock();
        }
        struct EndEdit {
            QTextCursor &c;
            ~EndEdit() {
                if (!c.isNull())
                    c.endEditBlock();
            }
        } endEdit{edit};
        RemoveChordVars();
        AddVarsToEditor();
    });
}

void ChordVariationsTool::RemoveChordVars() {
    if (MainWindow *m = mainOf())
        ChordVariationsBlock::removeFrom(m->ui().songEditor);
}

void ChordVariationsTool::AddVarsToEditor() {
    MainWindow *m = mainOf();
    if (!m)
        return;
    // Straight through the editor's cursor: the user's clipboard is theirs.
    ChordVariationsBlock::insertAt(m->ui().songEditor, Memo1->toPlainText().split(QLatin1Char('\n')));
    m->ui().songEditor->ensureCursorVisible();
}

void ChordVariationsTool::btnNameClick() {
    command([&] {
        dropFocus();
        const QString text = NameEdit->text();
        const QStringList all = lines();
        for (int i = 0; i < all.size(); ++i) {
            const bool hit = text.isEmpty() ? all[i].isEmpty()
                                            : TagTemplates::equalsAZ(all[i], text) ||
                                                  TagTemplates::startsWithAZ(ChordVariationsBlock::nameOf(all[i]), text);
            if (hit) {
                select(i);
                return;
            }
        }
    });
}

void ChordVariationsTool::btnTabClick() {
    command([&] {
        dropFocus();
        const QString text = TabEdit->text();
        if (text.size() < 2)
            return;
        if (!text.contains(QLatin1Char(','))) {
            dialogs().messageAt(MsgTabFormat, platform::MsgType::Custom, platform::mbOK, platform::thirdOf(this), this);
            return;
        }
        const QStringList all = lines();
        for (int i = 0; i < all.size(); ++i) {
            if (TagTemplates::equalsAZ(all[i], text) ||
                TagTemplates::startsWithAZ(ChordVariationsBlock::fingeringOf(all[i]), text)) {
                select(i);
                return;
            }
        }
    });
}

void ChordVariationsTool::btnClearClick() {
    command([&] {
        dropFocus();
        const QSignalBlocker quiet(ChordsLB);
        for (int i = 0; i < ChordsLB->count(); ++i)
            ChordsLB->item(i)->setCheckState(Qt::Unchecked);
        ChordsLB->viewport()->update();
        btnClear->setEnabled(false);
    });
}

void ChordVariationsTool::ChordsLBClickCheck() { btnClear->setEnabled(true); }

void ChordVariationsTool::ckbNotOnLSClick() {
    command([&] { iniSave().SaveCKB(ckbNotOnLS, QStringLiteral("ExCrds"), QStringLiteral("On")); });
}

void ChordVariationsTool::NameEditClick() {
    if (NameEdit->text() == kNameHint)
        NameEdit->clear();
}

void ChordVariationsTool::TabEditClick() {
    if (TabEdit->text() == kTabHint)
        TabEdit->clear();
}

void ChordVariationsTool::NameEditKeyPress(QChar &Key) {
    if (NameEdit->cursorPosition() == 0 && !NameEdit->hasSelectedText())
        Key = Key.toUpper();
}

void ChordVariationsTool::FormShow() {
    command([&] {
        iniSave().ReadCKB(QStringLiteral("ExCrds"), QStringLiteral("On"), ckbNotOnLS);
        fillList();
        btnClear->setEnabled(false);
    });
}

void ChordVariationsTool::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool ChordVariationsTool::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == NameEdit)
            NameEditClick();
        else if (watched == TabEdit)
            TabEditClick();
    } else if (watched == NameEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;  // Enter starts no search
        if (key->text().size() == 1) {
            QChar c = key->text().at(0);
            const QChar typed = c;
            NameEditKeyPress(c);
            if (c != typed) {
                NameEdit->insert(QString(c));
                return true;
            }
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace tavrel::app
