/*
 * A frameless popup for changing one chord line of the library's open database: its tab, name and
 * preferred flag. openUnder keeps a copy of the chosen line, its position and the database path.
 * writeChord later finds that same line again, by position or else by its text. It then checks the
 * entries, has ChordEditRules rebuild the lines, writes and reloads them through the library,
 * selects the written line again and closes. A refusal returns the box to put the keyboard back
 * in. The group box frame is the drag handle, and paintEvent draws the border that the frameless
 * window lacks.
 */
#include "app/chordlibrary/EditChordDialog.h"

#include "app/chordlibrary/AddChordDialog.h"
#include "app/common/CapitalFirst.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "chords/ChordDatabase.h"
#include "chords/ChordEditRules.h"
#include "chords/ChordLine.h"
#include "chords/ChordLookup.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QWindow>

namespace tavrel::app {


using chords::ChordDatabase;
using chords::ChordLine;

EditChordDialog::EditChordDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Edit Chords"), SavedPlace{}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("EditChords"));
    // No title bar or border, so eventFilter supplies dragging and paintEvent supplies the frame.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    m_ui.frameBox = new QGroupBox(QStringLiteral("Edit Chords"), this);
    m_ui.frameBox->setObjectName(QStringLiteral("gbEditChords"));
    m_ui.frameBox->installEventFilter(this);
    outer->addWidget(m_ui.frameBox);
    auto *grid = new QGridLayout(m_ui.frameBox);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setSpacing(2);
    auto *capitals = new CapitalFirst(this);
    grid->addWidget(new QLabel(QStringLiteral("Change Tab:"), m_ui.frameBox), 0, 0, 1, 6);
    for (int k = 0; k < 6; ++k) {
        auto *e = new QLineEdit(m_ui.frameBox);
        e->setObjectName(QStringLiteral("Str%1").arg(k + 1));
        e->setFixedSize(22, 20);
        e->setMaxLength(2);
        e->setAlignment(Qt::AlignCenter);
        capitals->watch(e);
        m_ui.fretEdits << e;
        grid->addWidget(e, 1, k);
    }
    grid->addWidget(new QLabel(QStringLiteral("Change Name:"), m_ui.frameBox), 2, 0, 1, 6);
    m_ui.nameEdit = new QLineEdit(m_ui.frameBox);
    m_ui.nameEdit->setObjectName(QStringLiteral("EditName"));
    capitals->watch(m_ui.nameEdit);
    grid->addWidget(m_ui.nameEdit, 3, 0, 1, 6);
    m_ui.preferredCheck = new QCheckBox(QStringLiteral("Change Preferred"), m_ui.frameBox);
    m_ui.preferredCheck->setObjectName(QStringLiteral("ckbPre"));
    grid->addWidget(m_ui.preferredCheck, 4, 0, 1, 6);
    m_ui.okButton = new QPushButton(QStringLiteral("OK"), m_ui.frameBox);
    m_ui.okButton->setObjectName(QStringLiteral("btnOK"));
    m_ui.okButton->setToolTip(QStringLiteral("Save changes"));
    m_ui.cancelButton = new QPushButton(QStringLiteral("Cancel"), m_ui.frameBox);
    m_ui.cancelButton->setObjectName(QStringLiteral("btnCancel"));
    // Escape presses Cancel.
    setEscapeButton(m_ui.cancelButton);
    m_ui.cancelButton->setToolTip(QStringLiteral("Cancel edits"));
    for (QPushButton *b : {m_ui.okButton, m_ui.cancelButton})
        b->setAutoDefault(false);
    grid->addWidget(m_ui.okButton, 5, 0, 1, 3);
    grid->addWidget(m_ui.cancelButton, 5, 3, 1, 3);

    // After a refusal or a failed write the dialog keeps everything typed
    // and has the keyboard again: at the refused box, else at OK.
    connect(m_ui.okButton, &QPushButton::clicked, this, [this] {
        // Starts at OK, so if writeChord throws, the keyboard returns to OK.
        QWidget *back = m_ui.okButton;
        command([&] { back = writeChord(); });
        if (back)
            giveKeyboardBack(back);
    });
    connect(m_ui.cancelButton, &QPushButton::clicked, this, [this] { command([this] { cancel(); }); });
}

ChordLibraryWindow &EditChordDialog::library() const { return LibraryOf(m_library); }

void EditChordDialog::takeFocus() {
    if (QWidget *f = focusWidget())
        f->clearFocus();
}

void EditChordDialog::clearFrets() {
    for (QLineEdit *e : m_ui.fretEdits)
        e->clear();
}

void EditChordDialog::openUnder(ChordLibraryWindow &lib, const ButtonEdges &button) {
    const int row = lib.library().chosenLine();
    // With no chosen line, or one past the database's lines, the dialog does not open.
    if (row < 0 || row >= lib.database().chordLines().size())
        return;
    m_library = &lib;
    // The path and the line text are kept so that writeChord can tell when the database or the
    // line has changed since the dialog was filled.
    m_dbPath = lib.database().crdsPath();
    m_index = row;
    m_line = lib.database().chordLines().at(row);
    // Any family whose string count is not 4 is treated as six strings.
    m_strings = ChordDatabase::stringCount(lib.database().family()) == 4 ? 4 : 6;
    const ChordLine line = ChordLine::readLast(m_line);
    clearFrets();
    m_highFret = line.highFret;
    m_ui.nameEdit->setText(line.Name);
    // Boxes past the family's strings are disabled and stay empty. Box k shows column k + 1, so
    // box 0 holds the first column.
    for (int k = 0; k < 6; ++k) {
        m_ui.fretEdits.at(k)->setEnabled(k < m_strings);
        if (k < m_strings)
            m_ui.fretEdits.at(k)->setText(line.columnValue(k + 1));
    }
    m_variation = line.variation;
    // Any Preferred value other than "1" or "0" leaves the check box as it was.
    if (line.Preferred == QLatin1String("1"))
        m_ui.preferredCheck->setChecked(true);
    else if (line.Preferred == QLatin1String("0"))
        m_ui.preferredCheck->setChecked(false);
    m_anchor = platform::thirdOf(&lib);
    // A dialog that is already open is hidden first, then shown again under the new button with
    // the new chord.
    if (isVisible())
        hide();
    adjustSize();
    PopupAt(this, button);
}

void EditChordDialog::cancel() {
    takeFocus();
    close();
}

QWidget *EditChordDialog::writeChord() {
    takeFocus();
    // Reset on each attempt; it is set only when editLines refuses the frets.
    m_refused = false;
    ChordLibraryWindow &lib = library();
    ChordDatabase &db = lib.database();
    // The line is written to the database it came from, wherever the
    // library's selection has moved since the dialog was filled.
    if (db.crdsPath() != m_dbPath)
        throw Error(QStringLiteral("The chord database changed while the chord was being edited. "
                                   "Open the chord again to edit it."));
    int index = m_index;
    const QStringList &lines = db.chordLines();
    // The kept position is tried first. If the line there differs, the text is searched: a line
    // that moved from 5 to 4 after a deletion is found at 4. With duplicate lines, the first one
    // matches.
    if (index < 0 || index >= lines.size() || lines.at(index) != m_line)
        index = static_cast<int>(lines.indexOf(m_line));
    if (index < 0)
        throw Error(QStringLiteral("The chord being edited is no longer in the database."));
    auto say = [this](const QString &text) {
        dialogs().messageAt(text, platform::MsgType::Custom, platform::mbOK, m_anchor, this);
    };
    auto refuse = [&say](const QString &text, QWidget *box) {
        say(text);
        return box;
    };
    // A blank field would be written as a string that can be neither drawn
    // nor played, so the fields are refused as the add dialog refuses them.
    QStringList values;
    for (int k = 0; k < m_strings; ++k)
        values << m_ui.fretEdits.at(k)->text().trimmed();
    for (int k = 0; k < m_strings; ++k)
        if (values.at(k).isEmpty())
            return refuse(chords::ChordEditRules::EditMissingNotesMessage, m_ui.fretEdits.at(k));
    const QString name = m_ui.nameEdit->text().trimmed();
    if (name.isEmpty())
        return refuse(chords::ChordEditRules::NameTheChordMessage, m_ui.nameEdit);
    // Each refusal names the box that holds what is refused.
    if (!command([&] { ChordLine::checkName(name); }))
        return m_ui.nameEdit;
    // The edited line's own name is dropped by position, so keeping its current name is not taken
    // as a clash with itself.
    QStringList others = db.chordNames();
    others.removeAt(index);
    if (const QString twin = chords::ChordEditRules::blankOnlyTwin(others, name); !twin.isEmpty())
        return refuse(chords::ChordEditRules::blankOnlyMessage(name, twin), m_ui.nameEdit);
    for (int k = 0; k < m_strings; ++k)
        if (!command([&] { ChordDatabase::checkValue(values.at(k)); }))
            return m_ui.fretEdits.at(k);
    // Only an error matters here; whether the frets pass is decided by editLines below.
    if (!command([&] { ChordDatabase::checkFrets(values); }))
        return m_ui.fretEdits.first();
    const chords::ChordEditRules::EditResult r = chords::ChordEditRules::editLines(lines, index, values, name, m_ui.preferredCheck->isChecked());
    if (!r.passes) {
        m_refused = true;
        return refuse(ChordDatabase::FourFretEditMessage,
                      m_ui.fretEdits.value(chords::ChordEditRules::highestFretString(values)));
    }
    // The database is written through the library, then reloaded, and the written line is selected
    // by its text.
    lib.writeDatabase([&] { db.writeAndReload(r.lines); });
    m_written = r.line;
    lib.reloadDatabase();
    SelectWrittenLine(lib, m_written);
    // Cleared once written, so the copy is not used again.
    m_line.clear();
    close();
    // Only now is it true that the name has no preferred line.
    for (const QString &n : r.namesWithoutPreferred)
        say(chords::ChordEditRules::noPreferredMessage(n));
    return nullptr;
}

bool EditChordDialog::eventFilter(QObject *watched, QEvent *event) {
    // The dialog has no title bar; its frame is where it is dragged.
    if (watched == m_ui.frameBox && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (QWindow *w = windowHandle())
            w->startSystemMove();
        // Returning true keeps the group box from also handling the press.
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}

void EditChordDialog::paintEvent(QPaintEvent *event) {
    ToolWindow::paintEvent(event);
    QPainter p(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    // A 2-pixel raised frame around the whole window, painted after the base class so it lies on
    // top.
    frame.lineWidth = 2;
    frame.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
}

}  // namespace tavrel::app
