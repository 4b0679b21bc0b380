#include "app/palettes/TagPalette.h"

#include "app/palettes/TagTemplates.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/CommandGuard.h"

#include <QEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrel::app {

TagPalette *Tags = nullptr;

TagPalette::TagPalette(settings::SettingsStore &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Tags"), SavedPlace{QStringLiteral("TagNames"), false, true, false, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("Tags"));
    setWindowFlag(Qt::Tool);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(3);
    TagsPanel = new QWidget(this);
    TagsPanel->setObjectName(QStringLiteral("TagsPanel"));
    auto *panel = new QVBoxLayout(TagsPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    TagsBox = new QListWidget(TagsPanel);
    TagsBox->setObjectName(QStringLiteral("TagsBox"));
    TagsBox->setFont(QFont(QStringLiteral("Tahoma")));
    TagsBox->setUniformItemSizes(true);
    TagsBox->setDragEnabled(true);
    TagsBox->setDragDropMode(QAbstractItemView::DragOnly);
    TagsBox->addItems(TagTemplates::tagItems());
    TagsBox->setMinimumHeight(TagsBox->sizeHintForRow(0) * TagsBox->count() + 2 * TagsBox->frameWidth());
    panel->addWidget(TagsBox);
    outer->addWidget(TagsPanel, 1);
    btnInsertTags = new QPushButton(QStringLiteral("Insert Tags"), this);
    btnInsertTags->setObjectName(QStringLiteral("btnInsertTags"));
    btnInsertTags->setToolTip(QStringLiteral("Insert tags"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    setEscapeButton(btnClose);
    btnClose->setToolTip(QStringLiteral("Close the dialog"));
    outer->addWidget(btnInsertTags);
    outer->addWidget(btnClose);

    TagsBox->viewport()->installEventFilter(this);
    connect(btnInsertTags, &QPushButton::clicked, this, [this] { btnInsertTagsClick(); });
    connect(TagsBox, &QListWidget::itemDoubleClicked, this, [this] { btnInsertTagsClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });

    adjustSize();
    // The two palettes stand side by side as a pair of the same width.
    if (ChordNamePalette *names = crdNamesOf())
        resize(names->width(), height());
}

MainWindow *TagPalette::mainOf() const { return mainWindow ? mainWindow : Main; }
ChordNamePalette *TagPalette::crdNamesOf() const { return crdNames ? crdNames : CrdNames; }

void TagPalette::FormatTags(bool isF, bool Value, QPlainTextEdit *RE, const QString &Tag, int mNum) {
    if (isF != Value)
        return;
    TagTemplates::insertAndStepBack(RE, Tag, mNum);
}

void TagPalette::btnInsertTagsClick() {
    platform::runCommand(dialogs(), this, [&] {
        if (QWidget *w = focusWidget())
            w->clearFocus();
        MainWindow *m = mainOf();
        if (!m || !m->songTakesPaletteText())
            return;
        const int row = ChordNamePalette::selectedRow(TagsBox);
        if (row < 0)
            return;
        const TagTemplate &t = TagTemplates::tagTemplates().at(size_t(row));
        if (m->isFormatted)
            FormatTags(m->isFormatted, true, m->ui().songEditor, t.formatted, t.formattedBack);
        else
            FormatTags(m->isFormatted, false, m->ui().songEditor, t.plain, t.plainBack);
    });
}

void TagPalette::TagsBoxMouseDown() {
    TagsBoxClicked = true;
    if (ChordNamePalette *names = crdNamesOf())
        names->ChordListClicked = false;
}

void TagPalette::btnCloseClick() {
    if (QWidget *w = focusWidget())
        w->clearFocus();
    close();
}

void TagPalette::FormShow() { TagsBox->setFocus(); }

void TagPalette::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TagPalette::eventFilter(QObject *watched, QEvent *event) {
    if (watched == TagsBox->viewport() && event->type() == QEvent::MouseButtonPress)
        TagsBoxMouseDown();
    return ToolWindow::eventFilter(watched, event);
}

}  // namespace tavrel::app
