/*
 * Builds the tag palette window: a list filled from the template table, plus Insert and Close
 * buttons. Insert or a double-click puts the selected row's template into the song editor at the
 * caret, in plain or formatted form, and then gives the editor the keyboard. An event filter on
 * the list's viewport catches mouse presses to set tagListPressed and clear the chord-name
 * palette's flag. A press on the chord-name list clears this palette's flag again, through the
 * connection made in setChordNamePalette. Inserting does nothing until setSongEditor has handed
 * over an editor.
 */
#include "app/palettes/TagPalette.h"
#include "settings/SettingKeys.h"

#include "app/palettes/PaletteList.h"
#include "app/palettes/TagTemplates.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/common/EditorInsertion.h"
#include "app/common/SongEditor.h"
#include "platform/CommandGuard.h"

#include <QEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrel::app {


TagPalette::TagPalette(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Tags"), SavedPlace{settings::keys::section::TagNames, false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("Tags"));
    setWindowFlag(Qt::Tool);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(3);
    m_ui.panel = new QWidget(this);
    m_ui.panel->setObjectName(QStringLiteral("TagsPanel"));
    auto *panel = new QVBoxLayout(m_ui.panel);
    panel->setContentsMargins(0, 0, 0, 0);
    m_ui.tagList = new PaletteList(m_ui.panel);
    m_ui.tagList->setObjectName(QStringLiteral("TagsBox"));
    m_ui.tagList->setFont(QFont(QStringLiteral("Tahoma")));
    m_ui.tagList->setUniformItemSizes(true);
    m_ui.tagList->setDragEnabled(true);
    m_ui.tagList->setDragDropMode(QAbstractItemView::DragOnly);
    m_ui.tagList->addItems(TagTemplates::tagItems());
    // Makes the list tall enough to show every row without scrolling: with rows of 18 pixels, 16
    // templates and a 1-pixel frame, that is 18 * 16 + 2 = 290.
    m_ui.tagList->setMinimumHeight(m_ui.tagList->sizeHintForRow(0) * m_ui.tagList->count() + 2 * m_ui.tagList->frameWidth());
    panel->addWidget(m_ui.tagList);
    outer->addWidget(m_ui.panel, 1);
    m_ui.insertButton = new QPushButton(QStringLiteral("Insert Tags"), this);
    m_ui.insertButton->setObjectName(QStringLiteral("btnInsertTags"));
    m_ui.insertButton->setToolTip(QStringLiteral("Insert tags"));
    m_ui.closeButton = new QPushButton(QStringLiteral("Close"), this);
    m_ui.closeButton->setObjectName(QStringLiteral("btnClose"));
    setEscapeButton(m_ui.closeButton);
    m_ui.closeButton->setToolTip(QStringLiteral("Close the dialog"));
    outer->addWidget(m_ui.insertButton);
    outer->addWidget(m_ui.closeButton);

    // Mouse presses on a list arrive at its viewport, not at the list widget itself, so the filter
    // is installed there.
    m_ui.tagList->viewport()->installEventFilter(this);
    connect(m_ui.insertButton, &QPushButton::clicked, this, [this] { insertTag(); });
    connect(m_ui.tagList, &QListWidget::itemDoubleClicked, this, [this] { insertTag(); });
    connect(m_ui.closeButton, &QPushButton::clicked, this, [this] { closePalette(); });

    // Shrinks the window to the size its layout asks for, which includes the list's minimum height
    // set above.
    adjustSize();
    // The two palettes stand side by side as a pair of the same width.
    if (ChordNamePalette *names = m_chordNames)
        resize(names->width(), height());
}

void TagPalette::putTemplate(bool formatted, QPlainTextEdit *editor, const TagTemplate &t) {
    // Every template is a directive that stands on a line of its own; put
    // inside a lyric line it would print as part of the lyric, and between a
    // chord line and its lyric it would part them.
    if (formatted)
        EditorInsertion::putTemplate(editor, true, t.formatted, t.formattedBack, t.wraps);
    else
        EditorInsertion::putTemplate(editor, false, t.plain, t.plainBack, t.wraps);
    TagTemplates::focusEditor(editor);
}

void TagPalette::insertTag() {
    command([&] {
        if (QWidget *w = focusWidget())
            w->clearFocus();
        // With no editor, or one that does not take palette text, the insert does nothing.
        SongEditor *song = m_song;
        if (!song || !song->takesPaletteText())
            return;
        // A negative row is taken as no selection, and nothing is inserted.
        const int row = ChordNamePalette::selectedRow(m_ui.tagList);
        if (row < 0)
            return;
        // The list was filled from tagItems() in table order, so a row indexes the table directly.
        // at() throws for a row past the 16 entries.
        putTemplate(song->isFormatted(), song->textEdit(), TagTemplates::tagTemplates().at(size_t(row)));
    });
}

void TagPalette::setChordNamePalette(ChordNamePalette *names) {
    m_chordNames = names;
    // A press on the chord-name list clears this flag, so the two flags tell which list was
    // pressed last.
    if (names)
        connect(names, &ChordNamePalette::chordListWasPressed, this, [this] { tagListPressed = false; });
}

void TagPalette::noteTagListPressed() {
    tagListPressed = true;
    if (ChordNamePalette *names = m_chordNames)
        names->chordListPressed = false;
}

void TagPalette::closePalette() {
    if (QWidget *w = focusWidget())
        w->clearFocus();
    close();
}

void TagPalette::focusTagList() { m_ui.tagList->setFocus(); }

void TagPalette::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore; only a show made by the
    // program puts the focus on the list.
    if (!event->spontaneous())
        focusTagList();
}

bool TagPalette::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_ui.tagList->viewport() && event->type() == QEvent::MouseButtonPress)
        noteTagListPressed();
    // Every event is passed on, so the filter only watches the press and never swallows it.
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace tavrel::app
