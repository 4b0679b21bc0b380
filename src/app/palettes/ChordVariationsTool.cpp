/*
 * Shows the chord lines of the song's database, taken from the chord library window, as a wrapping
 * list of check boxes, and turns the checked ones into the song's chord-variation block. Add takes
 * out any block already in the song and puts the new one in as a single undo step. The two search
 * boxes make current the first row whose name or fingering matches. Each non-spontaneous show
 * reloads the list with nothing checked and reloads the lyric-sheet check box from settings. While
 * shown, the list follows the library's change signals and keeps checks on lines still offered.
 * Without a song editor Add builds the block but puts nothing in; without a library the list stays
 * empty.
 */
#include "app/palettes/ChordVariationsTool.h"
#include "settings/SettingKeys.h"

#include "app/palettes/ChordVariationsBlock.h"
#include "app/palettes/TagTemplates.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/common/SongEditor.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "app/common/SettingsBinding.h"
#include "platform/TextFields.h"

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


namespace {
// Its place, which only this window reads and writes.
const QString kPlaceSection = QStringLiteral("ChordVars");
const QString kNameHint = QStringLiteral("Chord Name");
const QString kTabHint = QStringLiteral("TAB");

// The fingering edit shows and keeps its letters in upper case (X for a
// string not played).
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Upper-cases everything typed or pasted and never rejects input, so "x,3,2" shows as "X,3,2".
    State validate(QString &input, int &) const override {
        input = input.toUpper();
        return Acceptable;
    }
};
}  // namespace

ChordVariationsTool::ChordVariationsTool(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Variations"), SavedPlace{kPlaceSection, false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("ChordVars"));
    setWindowFlag(Qt::Dialog);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setClosesOnEscape(true);
    setFont(QFont(QStringLiteral("Tahoma")));
    resize(618, 290);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_ui.toolbar = new QWidget(this);
    m_ui.toolbar->setObjectName(QStringLiteral("Panel1"));
    auto *column = new QVBoxLayout(m_ui.toolbar);
    column->setContentsMargins(4, 4, 4, 4);
    auto *row = new QHBoxLayout;
    auto button = [&](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, m_ui.toolbar);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        return b;
    };
    m_ui.addButton = button("btnInsert", QStringLiteral("Add To Editor"), QStringLiteral("Add selected chords"));
    m_ui.deselectButton = button("btnClear", QStringLiteral("Deselect Chords"), QStringLiteral("UnCheck all chords"));
    // Nothing is checked yet; itemChanged turns the button on.
    m_ui.deselectButton->setEnabled(false);
    // Both edits start out holding their hint text, which clearNameHint and clearTabHint remove on
    // the first click.
    m_ui.nameEdit = new QLineEdit(kNameHint, m_ui.toolbar);
    m_ui.nameEdit->setObjectName(QStringLiteral("NameEdit"));
    m_ui.nameSearchButton = button("btnName", QStringLiteral("Name Search"), QStringLiteral("Name search"));
    m_ui.tabEdit = new QLineEdit(kTabHint, m_ui.toolbar);
    m_ui.tabEdit->setObjectName(QStringLiteral("TabEdit"));
    // Only the fingering edit upper-cases all its text; the name edit upper-cases just a first
    // character, through eventFilter.
    m_ui.tabEdit->setValidator(new UpperCase(m_ui.tabEdit));
    m_ui.tabSearchButton = button("btnTab", QStringLiteral("Tab Search"), QStringLiteral("Tab search"));
    m_ui.hideOnSheetCheck = new QCheckBox(QStringLiteral("No Text On Lyric Sheet"), m_ui.toolbar);
    m_ui.hideOnSheetCheck->setObjectName(QStringLiteral("ckbNotOnLS"));
    // Two rows: the block's own buttons, then the two searches.
    auto *searches = new QHBoxLayout;
    row->addWidget(m_ui.addButton);
    row->addWidget(m_ui.deselectButton);
    row->addWidget(m_ui.hideOnSheetCheck);
    row->addStretch(1);
    m_ui.nameEdit->setMinimumWidth(110);
    m_ui.tabEdit->setMinimumWidth(110);
    for (QWidget *w : std::initializer_list<QWidget *>{m_ui.nameEdit, m_ui.nameSearchButton, m_ui.tabEdit, m_ui.tabSearchButton})
        searches->addWidget(w);
    searches->addStretch(1);
    column->addLayout(row);
    column->addLayout(searches);
    outer->addWidget(m_ui.toolbar);

    m_ui.chordList = new QListWidget(this);
    m_ui.chordList->setObjectName(QStringLiteral("ChordsLB"));
    // Rows run down and wrap into further columns as the list widens; the uniform sizes rely on
    // fitGrid giving every item the grid's size.
    m_ui.chordList->setFlow(QListView::TopToBottom);
    m_ui.chordList->setWrapping(true);
    m_ui.chordList->setResizeMode(QListView::Adjust);
    m_ui.chordList->setUniformItemSizes(true);
    // Sized for no lines: the sample line's width alone, and the window widened to fit three such
    // columns.
    fitGrid({});
    outer->addWidget(m_ui.chordList, 1);

    connect(m_ui.addButton, &QPushButton::clicked, this, [this] { addToSong(); });
    connect(m_ui.deselectButton, &QPushButton::clicked, this, [this] { deselectAll(); });
    connect(m_ui.nameSearchButton, &QPushButton::clicked, this, [this] { searchName(); });
    connect(m_ui.tabSearchButton, &QPushButton::clicked, this, [this] { searchTab(); });
    connect(m_ui.hideOnSheetCheck, &QCheckBox::clicked, this, [this] { saveHideOnSheet(); });
    // Any item change, a check or an uncheck, enables Deselect; code that sets checks itself
    // blocks the list's signals so the button keeps the state that code gives it.
    connect(m_ui.chordList, &QListWidget::itemChanged, this, [this] { enableDeselect(); });
    // Lets eventFilter clear the hints on a click and handle the name edit's keys before the edits
    // see them.
    m_ui.nameEdit->installEventFilter(this);
    m_ui.tabEdit->installEventFilter(this);

}

void ChordVariationsTool::setLibrary(ChordLibraryWindow *chords) {
    // Drops the connections to the previous library so its signals no longer refill this list.
    if (m_library)
        disconnect(m_library, nullptr, this, nullptr);
    m_library = chords;
    if (!m_library)
        return;
    // The fingerings offered are those of the song's database, which a
    // write, a song opened or a database picked for it may change.
    // What the user checked stays checked where the line is still offered.
    auto follow = [this] {
        // A hidden window is refreshed on its next show instead, and an unchanged set of lines
        // (same text, same order) keeps the list as it is, checks and current row included.
        if (!isVisible() || (m_library && m_library->songChordLines() == lines()))
            return;
        // Checks are remembered by text: if the new lines hold two rows with that text, both come
        // back checked.
        QStringList checked;
        for (int i = 0; i < m_ui.chordList->count(); ++i)
            if (m_ui.chordList->item(i)->checkState() == Qt::Checked)
                checked << m_ui.chordList->item(i)->text();
        fillList();
        // Restoring the checks emits no itemChanged, so the Deselect button keeps its state.
        const QSignalBlocker quiet(m_ui.chordList);
        for (int i = 0; i < m_ui.chordList->count(); ++i)
            if (checked.contains(m_ui.chordList->item(i)->text()))
                m_ui.chordList->item(i)->setCheckState(Qt::Checked);
    };
    connect(m_library, &ChordLibraryWindow::chordLinesChanged, this, follow);
    connect(m_library, &ChordLibraryWindow::songDatabaseChanged, this, follow);
}

void ChordVariationsTool::dropFocus() {
    if (QWidget *w = focusWidget())
        w->clearFocus();
}

// Every row's text in list order, checked or not; follow compares it with the library's
// songChordLines.
QStringList ChordVariationsTool::lines() const {
    QStringList out;
    for (int i = 0; i < m_ui.chordList->count(); ++i)
        out << m_ui.chordList->item(i)->text();
    return out;
}

void ChordVariationsTool::fillList() {
    // With the signals blocked, neither clearing nor the unchecked new items emit itemChanged, so
    // a refill never enables Deselect.
    const QSignalBlocker quiet(m_ui.chordList);
    m_ui.chordList->clear();
    if (ChordLibraryWindow *lib = m_library) {
        const QStringList all = lib->songChordLines();
        // The grid is fitted before the items are made, so each takes the new cell size as its
        // size hint.
        fitGrid(all);
        // Each row as tall as its cell: the check box and the text stand in
        // its middle, with room above the first row as below the last.
        const QSize cell = m_ui.chordList->gridSize();
        for (const QString &line : all) {
            auto *item = new QListWidgetItem(line, m_ui.chordList);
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
    const QFontMetrics fm(m_ui.chordList->font());
    // The sample line sets the least width, so an empty or short database still gets cells that
    // wide.
    int widest = fm.horizontalAdvance(QStringLiteral("00:X,X,X,X,X,X<Chord>00"));
    // Only the longest lines can be the widest; a large database is not
    // measured line by line.
    qsizetype longest = 0;
    for (const QString &line : shown)
        longest = std::max(longest, line.size());
    // Example: with a longest line of 30 characters, only lines of 27 or more characters are
    // measured.
    for (const QString &line : shown)
        if (line.size() + 3 >= longest)
            widest = std::max(widest, fm.horizontalAdvance(line));
    QStyleOptionButton box;
    const int indicator = m_ui.chordList->style()->pixelMetric(QStyle::PM_IndicatorWidth, &box, m_ui.chordList);
    const int indicatorHeight = m_ui.chordList->style()->pixelMetric(QStyle::PM_IndicatorHeight, &box, m_ui.chordList);
    // At least 18 pixels, and taller when the font or the check box indicator needs it, with 4
    // pixels to spare.
    const int rowHeight = std::max({18, fm.height() + 4, indicatorHeight + 4});
    m_ui.chordList->setGridSize(QSize(widest + indicator + 16, rowHeight));
    // Room for three columns side by side, as the window was laid out for.
    const int needed = 3 * m_ui.chordList->gridSize().width() + 2 * m_ui.chordList->frameWidth() + 2;
    if (width() < needed)
        resize(needed, height());
}

void ChordVariationsTool::select(int row) {
    // Negative rows are ignored and leave the current row alone.
    if (row >= 0)
        m_ui.chordList->setCurrentRow(row);
}

void ChordVariationsTool::addToSong() {
    command([&] {
        dropFocus();
        // A read-only song (being transposed) takes nothing.
        if (SongEditor *song = m_song; song && song->textEdit()->isReadOnly())
            return;
        // Cleared before the check, so that when nothing is checked m_block is left empty rather
        // than holding the previous Add's block.
        m_block.clear();
        QStringList checked;
        for (int i = 0; i < m_ui.chordList->count(); ++i)
            if (m_ui.chordList->item(i)->checkState() == Qt::Checked)
                checked << m_ui.chordList->item(i)->text();
        if (checked.isEmpty()) {
            dialogs().messageAt(MsgNoChord, platform::MsgType::Custom, platform::mbOK, platform::thirdOf(this), this);
            return;
        }
        // Checked rows A then B, top to bottom, give Start, B's entry, A's entry, End; a line such
        // as "0:X,3,2,0,1,0<C>1,1" becomes "cv:C X 3 2 0 1 0".
        m_block = ChordVariationsBlock::blockOf(checked);
        // Taking the old block out and putting the new one in is one edit
        // of the song: one undo step gives back the song as it was.
        QTextCursor edit;
        // Without a song editor the cursor stays null and no edit block is opened.
        if (SongEditor *song = m_song) {
            edit = QTextCursor(song->textEdit()->document());
            edit.beginEditBlock();
        }
        // Ends the edit block on every way out of the lambda, an exception included, and skips the
        // null cursor left when there is no song.
        struct EndEdit {
            QTextCursor &c;
            ~EndEdit() {
                if (!c.isNull())
                    c.endEditBlock();
            }
        } endEdit{edit};
        // Removal comes first: it leaves the caret where the topmost old block line began, so
        // insertBlock puts the new block at the old one's place; with no old block the caret stays
        // where the user left it.
        removeBlock();
        insertBlock();
    });
}

void ChordVariationsTool::removeBlock() {
    if (SongEditor *song = m_song)
        ChordVariationsBlock::removeFrom(song->textEdit());
}

void ChordVariationsTool::insertBlock() {
    SongEditor *song = m_song;
    if (!song)
        return;
    // Straight through the editor's cursor: the user's clipboard is theirs.
    ChordVariationsBlock::insertAt(song->textEdit(), song->isFormatted(), m_block);
    // Scrolls so the caret, which insertAt leaves after the block, is in view.
    song->textEdit()->ensureCursorVisible();
}

void ChordVariationsTool::searchName() {
    command([&] {
        dropFocus();
        const QString text = m_ui.nameEdit->text();
        const QStringList all = lines();
        for (int i = 0; i < all.size(); ++i) {
            // An empty search matches only an empty line. Otherwise a row matches when equalsAZ
            // accepts the whole line or startsWithAZ accepts the name between its last angle
            // brackets. The first match in list order becomes current; no match leaves the current
            // row alone.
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

void ChordVariationsTool::searchTab() {
    command([&] {
        dropFocus();
        const QString text = m_ui.tabEdit->text();
        // Fewer than two characters searches nothing and shows no message.
        if (text.size() < 2)
            return;
        // Any longer text needs a comma, so searching with the untouched hint "TAB" shows the
        // format message.
        if (!text.contains(QLatin1Char(','))) {
            dialogs().messageAt(MsgTabFormat, platform::MsgType::Custom, platform::mbOK, platform::thirdOf(this), this);
            return;
        }
        const QStringList all = lines();
        for (int i = 0; i < all.size(); ++i) {
            // The fingering compared is the text between the line's last colon and its last "<",
            // e.g. "X,3,2,0,1,0" from "0:X,3,2,0,1,0<C>1,1".
            if (TagTemplates::equalsAZ(all[i], text) ||
                TagTemplates::startsWithAZ(ChordVariationsBlock::fingeringOf(all[i]), text)) {
                select(i);
                return;
            }
        }
    });
}

void ChordVariationsTool::deselectAll() {
    command([&] {
        dropFocus();
        // Signals are blocked so the unchecks do not re-enable the button disabled below.
        const QSignalBlocker quiet(m_ui.chordList);
        for (int i = 0; i < m_ui.chordList->count(); ++i)
            m_ui.chordList->item(i)->setCheckState(Qt::Unchecked);
        m_ui.chordList->viewport()->update();
        m_ui.deselectButton->setEnabled(false);
    });
}

void ChordVariationsTool::enableDeselect() { m_ui.deselectButton->setEnabled(true); }

void ChordVariationsTool::saveHideOnSheet() {
    // Stores the check box under the ExCrds section's On key; refresh reads it back from the same
    // key.
    command([&] { settingsStore().saveCheckBox(m_ui.hideOnSheetCheck, settings::keys::section::ExCrds, settings::keys::exCrds::On); });
}

void ChordVariationsTool::clearNameHint() {
    // Only the untouched hint is removed, so a click into typed text keeps it.
    if (m_ui.nameEdit->text() == kNameHint)
        m_ui.nameEdit->clear();
}

void ChordVariationsTool::clearTabHint() {
    if (m_ui.tabEdit->text() == kTabHint)
        m_ui.tabEdit->clear();
}

void ChordVariationsTool::nameKeyTyped(QChar &key) {
    // Only a character typed at the very start with nothing selected is upper-cased: typing "a"
    // then "m" into an empty edit gives "Am".
    if (m_ui.nameEdit->cursorPosition() == 0 && !m_ui.nameEdit->hasSelectedText())
        key = key.toUpper();
}

void ChordVariationsTool::refresh() {
    command([&] {
        settingsStore().loadCheckBox(settings::keys::section::ExCrds, settings::keys::exCrds::On, m_ui.hideOnSheetCheck);
        // Every refresh drops the user's checks: the list is rebuilt unchecked and Deselect is
        // turned off.
        fillList();
        m_ui.deselectButton->setEnabled(false);
    });
}

void ChordVariationsTool::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    // Only shows the program asks for reload; a spontaneous one reported by the window system
    // keeps the list and its checks.
    if (!event->spontaneous())
        refresh();
}

bool ChordVariationsTool::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_ui.nameEdit)
            clearNameHint();
        else if (watched == m_ui.tabEdit)
            clearTabHint();
    } else if (watched == m_ui.nameEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true keeps the key from both the edit and ToolWindow's filter.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;  // Enter starts no search
        if (key->text().size() == 1) {
            QChar c = key->text().at(0);
            const QChar typed = c;
            nameKeyTyped(c);
            // A changed character is inserted by hand and the key consumed, so the edit never sees
            // the lower-case one; an unchanged key goes on to ToolWindow and the edit as usual.
            if (c != typed) {
                m_ui.nameEdit->insert(QString(c));
                return true;
            }
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace tavrel::app
