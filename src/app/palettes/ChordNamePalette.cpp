/*
 * Builds a tool window that keeps a list of chord names and inserts the selected name into the
 * current song. The upper panel holds the chord list and five command buttons. The lower pick
 * panel stays hidden until "Add Chords To List" is pressed; it then offers the chord library
 * window's names as checkable items, with a search box. The chord list is filled from the song's
 * chords through the library (gatherSongChords) or from checked pick items (addPickedNames);
 * gatheredChords keeps the last result so that a later show can refill the list. fitHeight resizes
 * and may move the window whenever the pick panel opens or closes, and closing the window empties
 * the chord list.
 */
#include "app/palettes/ChordNamePalette.h"
#include "settings/SettingKeys.h"

#include "app/palettes/PaletteList.h"
#include "app/palettes/TagTemplates.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/common/EditorInsertion.h"
#include "app/common/SongEditor.h"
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


namespace {
// TabFocus means the button is reached by Tab but never takes the focus from a mouse click.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Copies the lines in order, skipping empty strings only; lines holding just spaces are kept.
QStringList withoutEmpty(const QStringList &lines) {
    QStringList out;
    for (const QString &l : lines)
        if (!l.isEmpty())
            out << l;
    return out;
}
}  // namespace

// Both panels share one margin-free vertical layout. The pick panel is hidden before the one
// fitHeight at the end, so the first size covers the chord panel alone.
ChordNamePalette::ChordNamePalette(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Names"), SavedPlace{settings::keys::section::CrdNames, false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("CrdNames"));
    setWindowFlag(Qt::Tool);
    setClosesOnEscape(true);
    // One font object shared by the chord list, the pick list and the search box.
    QFont tahoma(QStringLiteral("Tahoma"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_ui.chordPanel = new QWidget(this);
    m_ui.chordPanel->setObjectName(QStringLiteral("CrdNamePanel"));
    auto *top = new QVBoxLayout(m_ui.chordPanel);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(3);
    m_ui.chordList = new PaletteList(m_ui.chordPanel);
    m_ui.chordList->setObjectName(QStringLiteral("ChordList"));
    m_ui.chordList->setFont(tahoma);
    m_ui.chordList->setUniformItemSizes(true);
    m_ui.chordList->setDragEnabled(true);
    // Names can be dragged out of the chord list, but nothing can be dropped into it.
    m_ui.chordList->setDragDropMode(QAbstractItemView::DragOnly);
    m_ui.chordList->setMinimumHeight(kChordListHeight);
    top->addWidget(m_ui.chordList);
    m_ui.insertButton = button(m_ui.chordPanel, "btnInsertCrdNames", QStringLiteral("Insert Chord Names"),
                               QStringLiteral("Insert chord name"));
    m_ui.pickButton = button(m_ui.chordPanel, "btnGetCrdName", QStringLiteral("Add Chords To List"),
                           QStringLiteral("Select chords for list"));
    m_ui.removeButton = button(m_ui.chordPanel, "btnClearItem", QStringLiteral("Cut Selected Chord"),
                          QStringLiteral("Clear selected chord"));
    m_ui.clearButton = button(m_ui.chordPanel, "btnClearList", QStringLiteral("Clear Chord List"),
                          QStringLiteral("Clear All Chords"));
    m_ui.gatherButton = button(m_ui.chordPanel, "btnGrabChords", QStringLiteral("Get Chords from Song"),
                           QStringLiteral("Get Song Chords"));
    for (QPushButton *b : {m_ui.insertButton, m_ui.pickButton, m_ui.removeButton, m_ui.clearButton, m_ui.gatherButton})
        top->addWidget(b);
    outer->addWidget(m_ui.chordPanel);

    m_ui.pickPanel = new QWidget(this);
    m_ui.pickPanel->setObjectName(QStringLiteral("ChkCrdNamePanel"));
    auto *pick = new QVBoxLayout(m_ui.pickPanel);
    pick->setContentsMargins(4, 0, 4, 4);
    pick->setSpacing(3);
    m_ui.pickLabel = new QLabel(QStringLiteral("Check Chords and click Add To List button."), m_ui.pickPanel);
    m_ui.pickLabel->setObjectName(QStringLiteral("sLabel1"));
    m_ui.pickLabel->setWordWrap(true);
    pick->addWidget(m_ui.pickLabel);
    m_ui.pickList = new QListWidget(m_ui.pickPanel);
    m_ui.pickList->setObjectName(QStringLiteral("CrdNameCLB"));
    m_ui.pickList->setFont(tahoma);
    m_ui.pickList->setMinimumHeight(kPickListHeight);
    pick->addWidget(m_ui.pickList);
    auto *searchRow = new QHBoxLayout;
    m_ui.searchEdit = new QLineEdit(m_ui.pickPanel);
    m_ui.searchEdit->setObjectName(QStringLiteral("Edit1"));
    m_ui.searchEdit->setFont(tahoma);
    m_ui.searchButton = button(m_ui.pickPanel, "btnSearch", QStringLiteral("?"), QStringLiteral("Search for chord"));
    m_ui.searchButton->setFixedWidth(26);
    searchRow->addWidget(m_ui.searchEdit);
    searchRow->addWidget(m_ui.searchButton);
    pick->addLayout(searchRow);
    m_ui.addButton = button(m_ui.pickPanel, "btnAddNames", QStringLiteral("Add To List"),
                         QStringLiteral("Add chords to list"));
    pick->addWidget(m_ui.addButton);
    m_ui.pickPanel->hide();
    outer->addWidget(m_ui.pickPanel);

    // The filter goes on the viewport because the viewport, not the list, receives the mouse
    // presses. The search edit's filter handles both its clicks and its keys.
    m_ui.chordList->viewport()->installEventFilter(this);
    m_ui.searchEdit->installEventFilter(this);

    connect(m_ui.insertButton, &QPushButton::clicked, this, [this] { insertChordName(); });
    connect(m_ui.chordList, &QListWidget::itemDoubleClicked, this, [this] { insertChordName(); });
    connect(m_ui.pickButton, &QPushButton::clicked, this, [this] { openPickPanel(); });
    connect(m_ui.removeButton, &QPushButton::clicked, this, [this] { removeChord(); });
    connect(m_ui.clearButton, &QPushButton::clicked, this, [this] { clearChords(); });
    connect(m_ui.gatherButton, &QPushButton::clicked, this, [this] { gatherSongChords(); });
    connect(m_ui.searchButton, &QPushButton::clicked, this, [this] { searchPickList(); });
    connect(m_ui.addButton, &QPushButton::clicked, this, [this] { addPickedNames(); });

    fitHeight();
}

// Message boxes open 20 pixels right of and below the palette's top-left corner.
QPoint ChordNamePalette::messagePos() const { return QPoint(x() + 20, y() + 20); }

// The current row counts only while its item is also selected. An empty list (currentRow -1), or a
// current item left after a deselect, gives -1.
int ChordNamePalette::selectedRow(const QListWidget *list) {
    const int row = list->currentRow();
    return (row >= 0 && list->item(row)->isSelected()) ? row : -1;
}

QStringList ChordNamePalette::chordListItems() const {
    QStringList out;
    for (int i = 0; i < m_ui.chordList->count(); ++i)
        out << m_ui.chordList->item(i)->text();
    return out;
}

// Takes the focus off whichever widget in the palette holds it before a command runs.
void ChordNamePalette::dropFocus() {
    if (QWidget *w = focusWidget())
        w->clearFocus();
}

void ChordNamePalette::fitHeight() {
    // The window's client area follows the panels; the frame is the window
    // manager's.
    // Each fit starts from the lists' full heights.
    m_ui.chordList->setMinimumHeight(kChordListHeight);
    // Resetting the minimums and lifting the maximums undoes any shrinking from an earlier fit, so
    // every fit measures the lists at their full heights.
    m_ui.pickList->setMinimumHeight(kPickListHeight);
    for (QListWidget *list : {m_ui.chordList, m_ui.pickList})
        list->setMaximumHeight(QWIDGETSIZE_MAX);
    m_ui.chordPanel->adjustSize();
    // isVisibleTo(this) asks whether the panel would show relative to the palette. The answer is
    // therefore right even while the palette itself is hidden, as it is during the constructor.
    const bool picking = m_ui.pickPanel->isVisibleTo(this);
    auto needed = [this, picking] {
        return m_ui.chordPanel->sizeHint().height() + (picking ? m_ui.pickPanel->sizeHint().height() : 0);
    };
    int h = needed();
    if (picking) {
        // The pick panel opens below the buttons. Where the palette then
        // reaches past the screen's bottom it moves up, whole; only a screen
        // too short for all of it takes rows from its lists (the pick list
        // first, down to a few rows each), so "Add To List" can always be
        // reached.
        const QRect avail = screen()->availableGeometry();
        const QRect frame = frameGeometry();
        // decoration is the frame's extra height over the client area; room is the client height
        // that the screen's available area allows.
        const int decoration = frame.height() - height();
        const int room = avail.height() - decoration;
        for (QListWidget *list : {m_ui.pickList, m_ui.chordList}) {
            if (h <= room)
                break;
            // The floor for a shrunken list is four text rows plus its two frames and 4 pixels. A
            // list gives up only the excess h - room, down to that floor. Example: a 16-pixel font
            // and a 1-pixel frame give a floor of 64 + 2 + 4 = 70; a list 200 high with h 50 over
            // room keeps max(70, 150) = 150.
            const int rows = 4 * list->fontMetrics().height() + 2 * list->frameWidth() + 4;
            const int now = qMax(list->sizeHint().height(), list->minimumHeight());
            const int keep = qMax(rows, now - (h - room));
            if (keep < now) {
                // Setting both limits pins the list, so the layout cannot grow it back. The height
                // is then measured again, and the loop stops as soon as it fits.
                list->setMinimumHeight(keep);
                list->setMaximumHeight(keep);
                m_ui.chordPanel->adjustSize();
                h = needed();
            }
        }
        // QRect::bottom() is one less than top plus height, so avail.bottom() + 1 is the first row
        // below the usable area. Example: avail 0 to 1079, frame top 700, decoration 30 and h 400
        // give 1130 > 1080, so the window moves to y = 1080 - 430 = 650. The move never goes above
        // avail.top().
        if (frame.top() + decoration + h > avail.bottom() + 1)
            move(x(), qMax(avail.top(), avail.bottom() + 1 - decoration - h));
    }
    // Width and height are both fixed, so the user cannot resize the palette. The width is at
    // least kClientWidth.
    setFixedWidth(qMax(kClientWidth, m_ui.chordPanel->sizeHint().width()));
    setFixedHeight(h);
}

// Does nothing without a song or while the song takes no palette text. With no selected name, a
// message asks for one. The name goes to EditorInsertion together with both of the song's views
// and its formatted flag. The editor gets the focus back only for a non-empty name.
void ChordNamePalette::insertChordName() {
    command([&] {
        dropFocus();
        SongEditor *song = m_song;
        if (!song || !song->takesPaletteText())
            return;
        const int row = selectedRow(m_ui.chordList);
        if (row < 0) {
            dialogs().messageAt(MsgNoName, platform::MsgType::Custom, platform::mbOK, messagePos(), this);
            return;
        }
        const QString name = m_ui.chordList->item(row)->text();
        EditorInsertion::putChordName(song->textEdit(), song->formattedView(), song->isFormatted(), name);
        if (!name.isEmpty())
            TagTemplates::focusEditor(song->textEdit());
    });
}

// Refuses while the song is formatted and does nothing for an empty document. Otherwise it clears
// the list, calls listSongChords(), and only then reads the names back from the library window.
// With no library window, gatheredChords is cleared and the list stays empty.
void ChordNamePalette::gatherSongChords() {
    command([&] {
        dropFocus();
        SongEditor *song = m_song;
        if (!song)
            return;
        if (song->isFormatted()) {
            dialogs().messageAt(MsgFormatted, platform::MsgType::Custom, platform::mbOK, messagePos(), this);
            return;
        }
        if (song->textEdit()->document()->isEmpty())
            return;
        m_ui.chordList->clear();
        song->listSongChords();
        ChordLibraryWindow *lib = m_library;
        gatheredChords = lib ? withoutEmpty(lib->songChordNames()) : QStringList();
        m_ui.chordList->addItems(gatheredChords);
    });
}

void ChordNamePalette::setLibrary(ChordLibraryWindow *library) {
    // Drops every connection from the old library to this palette, so only the current library can
    // refresh the pick list. A null library leaves the palette with none.
    if (m_library)
        disconnect(m_library, nullptr, this, nullptr);
    m_library = library;
    if (!m_library)
        return;
    // An open pick list offers the song's database as it is now; what the
    // user checked stays checked where the name is still offered.
    auto follow = [this] {
        // A hidden pick panel needs no refresh, because openPickPanel refills it on every opening.
        if (m_ui.pickPanel->isHidden())
            return;
        QStringList checked;
        for (int i = 0; i < m_ui.pickList->count(); ++i)
            if (m_ui.pickList->item(i)->checkState() == Qt::Checked)
                checked << m_ui.pickList->item(i)->text();
        fillPickList();
        for (int i = 0; i < m_ui.pickList->count(); ++i)
            if (checked.contains(m_ui.pickList->item(i)->text()))
                m_ui.pickList->item(i)->setCheckState(Qt::Checked);
    };
    connect(m_library, &ChordLibraryWindow::chordLinesChanged, this, follow);
    connect(m_library, &ChordLibraryWindow::songDatabaseChanged, this, follow);
}

// Clears first, so with no library the pick list ends up empty. Every added item starts unchecked.
void ChordNamePalette::fillPickList() {
    m_ui.pickList->clear();
    ChordLibraryWindow *lib = m_library;
    if (!lib)
        return;
    // The names of the song's database: a name picked here is one its page
    // can draw.
    for (const QString &name : TagTemplates::sortedUnique(lib->songChordNameList())) {
        auto *item = new QListWidgetItem(name, m_ui.pickList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void ChordNamePalette::openPickPanel() {
    command([&] {
        dropFocus();
        // The panel is shown before fitHeight so that the fit counts it, and may move the palette
        // up to keep it on screen.
        m_ui.pickPanel->show();
        fillPickList();
        fitHeight();
    });
}

void ChordNamePalette::addPickedNames() {
    command([&] {
        // gatheredChords becomes the checked names followed by the names already listed; checking
        // Am with G and C listed gives Am, G, C. The list is then refilled from
        // TagTemplates::sortedUnique, and the pick panel closes before the window is fitted again.
        gatheredChords.clear();
        for (int i = 0; i < m_ui.pickList->count(); ++i)
            if (m_ui.pickList->item(i)->checkState() == Qt::Checked)
                gatheredChords << m_ui.pickList->item(i)->text();
        const QStringList before = chordListItems();
        gatheredChords << before;
        m_ui.chordList->clear();
        m_ui.chordList->addItems(TagTemplates::sortedUnique(gatheredChords + before));
        m_ui.pickPanel->hide();
        fitHeight();
    });
}

void ChordNamePalette::searchPickList() {
    command([&] {
        dropFocus();
        QStringList names;
        for (int i = 0; i < m_ui.pickList->count(); ++i)
            names << m_ui.pickList->item(i)->text();
        // A negative result from findFirst leaves the current row as it was.
        const int row = TagTemplates::findFirst(names, m_ui.searchEdit->text());
        if (row >= 0)
            m_ui.pickList->setCurrentRow(row);
    });
}

void ChordNamePalette::removeChord() {
    command([&] {
        dropFocus();
        const int row = selectedRow(m_ui.chordList);
        if (row < 0)
            return;
        // Nothing changes unless the user answers Yes. takeItem detaches the item and hands it
        // over, hence the delete.
        if (dialogs().messageAt(MsgCutChord, platform::MsgType::Confirmation, platform::mbYesNo, messagePos(), this) ==
            platform::ModalResult::Yes)
            delete m_ui.chordList->takeItem(row);
    });
}

void ChordNamePalette::clearChords() {
    command([&] {
        dropFocus();
        // An empty list is left alone without asking.
        if (m_ui.chordList->count() == 0)
            return;
        if (dialogs().messageAt(MsgClearList, platform::MsgType::Confirmation, platform::mbYesNo, messagePos(), this) ==
            platform::ModalResult::Yes)
            m_ui.chordList->clear();
    });
}

void ChordNamePalette::noteChordListPressed() {
    // The flag is set before the signal goes out, so receivers already see it set.
    chordListPressed = true;
    Q_EMIT chordListWasPressed();
}

void ChordNamePalette::searchKeyTyped(QChar &key) {
    // The key is taken by reference and may be changed. A character typed at position 0 with
    // nothing selected is upper-cased, so typing a there yields A. A carriage return runs the
    // search.
    if (m_ui.searchEdit->cursorPosition() == 0 && !m_ui.searchEdit->hasSelectedText())
        key = key.toUpper();
    if (key == QLatin1Char('\r'))
        searchPickList();
}

void ChordNamePalette::selectSearchText() { m_ui.searchEdit->selectAll(); }

// Refills only an empty chord list, and only when the song's text contains '[' and its document is
// not empty. Empty names are also dropped from gatheredChords itself.
void ChordNamePalette::showGatheredChords() {
    command([&] {
        SongEditor *song = m_song;
        if (!song)
            return;
        const QString text = song->textEdit()->toPlainText();
        if (text.contains(QLatin1Char('[')) && !song->textEdit()->document()->isEmpty() &&
            m_ui.chordList->count() == 0) {
            gatheredChords = withoutEmpty(gatheredChords);
            m_ui.chordList->addItems(gatheredChords);
        }
    });
}

void ChordNamePalette::emptyChordList() { m_ui.chordList->clear(); }

void ChordNamePalette::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    // Only shows that the program makes, not spontaneous ones from the window system, refill the
    // list.
    if (!event->spontaneous())
        showGatheredChords();
}

void ChordNamePalette::closeEvent(QCloseEvent *event) {
    // The list is emptied after ToolWindow's handling, but gatheredChords is kept, so the next
    // show can refill the list from it.
    ToolWindow::closeEvent(event);
    emptyChordList();
}

bool ChordNamePalette::eventFilter(QObject *watched, QEvent *event) {
    // Every event that is not swallowed below still goes on to ToolWindow's filter and from there
    // to its target.
    if (watched == m_ui.chordList->viewport() && event->type() == QEvent::MouseButtonPress) {
        noteChordListPressed();
    } else if (watched == m_ui.searchEdit && event->type() == QEvent::MouseButtonPress) {
        // After the edit's own handling, which would place the caret and undo the selection.
        QTimer::singleShot(0, this, [this] { selectSearchText(); });
    } else if (watched == m_ui.searchEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only Enter, or a key that yields exactly one character, is looked at; arrows and other
        // keys with no text pass unchanged. Enter is swallowed once the search has run.
        if (enter || key->text().size() == 1) {
            QChar c = enter ? QChar(QLatin1Char('\r')) : key->text().at(0);
            const QChar typed = c;
            searchKeyTyped(c);
            if (enter)
                return true;
            // When searchKeyTyped changed the character, the new one is inserted here and the
            // original key is swallowed, so it is not typed twice.
            if (c != typed) {
                m_ui.searchEdit->insert(QString(c));
                return true;
            }
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace tavrel::app
