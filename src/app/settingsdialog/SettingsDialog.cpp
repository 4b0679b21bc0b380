/*
 * Builds a tabbed settings window whose pages are created on first use, ties each control to an
 * ini section and key, loads stored values into the controls, and writes them back on OK or Apply.
 * buildPages creates the widgets. buildSchema then records every control in lists (m_checks,
 * m_radios, m_fontPairs, m_lists, m_texts, m_colors) that loadValues and writeValues walk, so a
 * control missing from those lists is shown but never loaded or stored. Writing happens as one
 * grouped write and merges with the file, keeping a value another copy of the program stored when
 * this dialog left that value unchanged since it read it. The element insert order lives in a
 * sheet::PageOrder that is either the dialog's own or one the caller shares; it is read at
 * construction, edited through OrderListEdit and written with the other values. Public entry
 * points call ensurePages before touching a control, and button and toggle handlers run inside
 * command().
 */
#include "app/settingsdialog/SettingsDialog.h"

#include "app/settingsdialog/FolderBrowser.h"
#include "app/settingsdialog/ColorSwatch.h"
#include "app/settingsdialog/OrderListEdit.h"
#include "platform/CommandGuard.h"
#include "platform/CustomColorFile.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "app/common/SettingsBinding.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <map>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrel::app {


namespace {

namespace keys = settings::keys;
namespace section = settings::keys::section;
namespace font = settings::keys::font;

// What only the settings dialog reads and writes.
namespace own {
// Section of the Word Sheets save folder; the word also forms that row's object names,
// "EditWSSave" and "btnBrowseWSSave".
constexpr QLatin1StringView WordSheetsSaveSection("WSSave");
// Section and key of the Chord Warnings radio group, which stores the checked button id: 0 for
// Yes, 1 for No.
constexpr QLatin1StringView WarningsSection("Warnings");
constexpr QLatin1StringView WarningsOnOff("OnOff");
// The dialog has always added a missing underline key spelled so; the page
// finds it all the same, names ignoring letter case.
constexpr QLatin1StringView UnderlineAsWritten("FontUnderLine");
}  // namespace own

// Used as the Tab section's Bold value when completeTabSection fills in a missing Tab section.
const QString kOne = QStringLiteral("1");

// Tags have no colour setting, so their sample is always shown in navy.
QColor tagsSampleInk() { return platform::toQColor(platform::StringToColor(QStringLiteral("clNavy")), Qt::black); }

// Returns the numbers from..to inclusive, as text, stepping by `by`. For example, steps(0, 100, 5)
// gives "0", "5", … "100", which is 21 items. When from is greater than to, the list is empty.
QStringList steps(int from, int to, int by) {
    QStringList out;
    for (int v = from; v <= to; v += by)
        out << QString::number(v);
    return out;
}

// steps(0, 68, 2) gives the 35 even values "0" to "68"; "75" and "100" are then appended, making
// 37 items in all.
QStringList indentItems() { return steps(0, 68, 2) << QStringLiteral("75") << QStringLiteral("100"); }

// Starts with no current item, so a list shows no choice until a loader selects one. writeValues
// relies on a list still at -1 to mean that the stored text matched none of the items.
QComboBox *combo(QWidget *parent, const QString &name, const QStringList &items = {}) {
    auto *cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->addItems(items);
    cb->setCurrentIndex(-1);
    return cb;
}

// A check box with a fixed object name, which the settings code finds it by.
QCheckBox *check(QWidget *parent, const QString &name, const QString &caption) {
    auto *ckb = new QCheckBox(caption, parent);
    ckb->setObjectName(name);
    return ckb;
}

// A titled row of radio buttons; the button ids are the stored indices.
QButtonGroup *radioGroup(QWidget *parent, QLayout *into, const QString &name, const QString &title,
                         const QStringList &items) {
    // The box, not the group, carries the "Box" suffix; the QButtonGroup itself takes the plain
    // name and is parented to the box.
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name + QStringLiteral("Box"));
    auto *row = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        auto *rb = new QRadioButton(items.at(i), box);
        // The id is the item's index, so checkedId() is the stored value: Left=0, Center=1,
        // Right=2 in the position groups.
        group->addButton(rb, i);
        row->addWidget(rb);
    }
    // Every group starts with its first button checked, so checkedId() has a value before anything
    // is loaded. items must not be empty, and each caller passes two or three.
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

// A framed, white, centred label of at least 70 pixels, styled with black ink until a sample
// routine restyles it for the page's font and colour.
QLabel *samplePanel(QWidget *parent, const QString &name) {
    auto *panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    panel->setStyleSheet(FontChoices::samplePanelSheet(Qt::black));
    panel->setMinimumHeight(70);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

// The header elements' pages, one row each: the section their values are
// stored under (also the stem of their controls' object names), the tab's
// caption and place, and the extras a few of them have.
struct ElementRow {
    // Pointer to a member of Ui, so the one table drives page building, schema entries, font
    // pairs, colours and sample refresh for every element page.
    SettingsDialog::ElementPage SettingsDialog::Ui::*page;
    // The section name, also the stem of each control's object name, such as "fn" + word, "ckb" +
    // word + "Bold" and word + "Color".
    QLatin1StringView word;
    const char *caption;
    // The tab's place. Because tabs are added in ascending place order, this is also the page
    // index that refreshSample receives.
    int tab;
    // Only Title sets this. It adds an ALL CAPS box stored under keys::title::AllCaps, and its
    // sample is drawn with showTitleSample.
    bool allCaps;
    // A text field under the sample, stored as the section's "Text".
    const char *textName;
    // When textName is null, the page gets no text field, and these two stay unused.
    const char *textLabel;
};

// The places 1–3, 5–8, 10 and 11 fill the gaps around the fixed pages 0 (Tags), 4 (Tab), 9
// (Chords/Lyrics), 12, 13 and 14, so all fifteen places from 0 to 14 are used once.
const ElementRow kElements[] = {
    {&SettingsDialog::Ui::title, section::Title, "Title", 1, true, nullptr, nullptr},
    {&SettingsDialog::Ui::author, section::Author, "Author", 2, false, nullptr, nullptr},
    {&SettingsDialog::Ui::capo, section::Capo, "Capo", 3, false, nullptr, nullptr},
    {&SettingsDialog::Ui::key, section::Key, "Key", 5, false, nullptr, nullptr},
    {&SettingsDialog::Ui::bpm, section::Bpm, "Bpm", 6, false, nullptr, nullptr},
    {&SettingsDialog::Ui::copyright, section::Copyright, "Copyright", 7, false, nullptr, nullptr},
    {&SettingsDialog::Ui::userDefine, section::UserDefine, "User Define", 8, false, "EditUserDefine", "User Define Text:"},
    {&SettingsDialog::Ui::ccliSong, section::CCLISong, "CCLI Song", 10, false, nullptr, nullptr},
    {&SettingsDialog::Ui::ccliMember, section::CCLIMem, "CCLI License", 11, false, "EditCCLINum", "CCLI Member number:"},
};

// The default folders, one row each: the section (also the stem of the
// controls' object names) and key they are stored under, the folder under
// the documents folder a first Browse starts in, and the row's caption.
struct FolderRow {
    // Pointers to the Ui members that buildPages fills with the row's read-only field and its
    // Browse button.
    QLineEdit *SettingsDialog::Ui::*edit;
    QPushButton *SettingsDialog::Ui::*browse;
    QLatin1StringView section;
    QLatin1StringView key;
    // Joined to the documents folder to give the start folder when the field holds no usable path.
    // The two Editor rows share "Words", and the two Preview rows share "Lyrics".
    const char *defaultName;
    const char *caption;
};

// Five folders. Each Browse click writes its folder straight to the store; the folder is also read
// and written again with the other values through kFolders.
const FolderRow kFolders[] = {
    {&SettingsDialog::Ui::editorOpenFolder, &SettingsDialog::Ui::browseEditorOpen, section::SEOpen, keys::folder::Open, "Words",
     "Editor default open directory:"},
    {&SettingsDialog::Ui::editorSaveFolder, &SettingsDialog::Ui::browseEditorSave, section::SESave, keys::folder::Save, "Words",
     "Editor default save directory:"},
    {&SettingsDialog::Ui::previewOpenFolder, &SettingsDialog::Ui::browsePreviewOpen, section::LEOpen, keys::folder::Open, "Lyrics",
     "Preview default open directory:"},
    {&SettingsDialog::Ui::previewSaveFolder, &SettingsDialog::Ui::browsePreviewSave, section::LESave, keys::folder::Save, "Lyrics",
     "Preview default save directory:"},
    {&SettingsDialog::Ui::wordSheetsSaveFolder, &SettingsDialog::Ui::browseWordSheetsSave, own::WordSheetsSaveSection, keys::folder::Save,
     "WordSheets", "Word Sheets default save directory:"},
};

}  // namespace

// Uses m_ownOrder, so the element order belongs to this dialog alone.
SettingsDialog::SettingsDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent, FontQuery fonts)
    : SettingsDialog(ini, dialogs, &m_ownOrder, parent, std::move(fonts)) {}

// Edits a PageOrder owned by the caller; the caller's object must outlive the dialog, which keeps
// only a pointer to it.
SettingsDialog::SettingsDialog(SettingsBinding &ini, platform::Dialogs &dialogs, sheet::PageOrder &order,
                               QWidget *parent, FontQuery fonts)
    : SettingsDialog(ini, dialogs, &order, parent, std::move(fonts)) {}

// Both public constructors land here. m_order is the only way pageOrder() reaches the list.
SettingsDialog::SettingsDialog(SettingsBinding &ini, platform::Dialogs &dialogs, sheet::PageOrder *order,
                               QWidget *parent, FontQuery fonts)
    : ToolWindow(QStringLiteral("Settings"), SavedPlace{section::Settings, true, false, true, false}, ini,
                 dialogs, parent),
      m_fonts(std::move(fonts)),
      m_order(order) {
    // Its object name matches the window caption passed to ToolWindow.
    setObjectName(QStringLiteral("Settings"));
    // A fixed-size dialog with only a title and a close button; showEvent sets the fixed size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Process reads the element order from the start, and completing it may
    // write the settings: that, and any failure to, belongs to start-up. The
    // pages wait for first use.
    command([&] { loadOrder(); });
    // The chord library outlives this dialog at shutdown.
}

// ---- building --------------------------------------------------------------------

void SettingsDialog::ensurePages() {
    // Idempotent: the first call builds everything, and later calls return at once. buildPages
    // must come before buildSchema, because the schema lists hold the widget pointers that
    // buildPages creates.
    if (pagesBuilt())
        return;
    buildPages();
    buildSchema();
    // Tab 0 is the Tags page, because tabs are added by ascending place.
    m_ui.tabs->setCurrentIndex(0);
    // The order was read when the dialog was made; it is only shown here.
    command([&] { loadValues(false); });
}

// Pages must exist before ToolWindow::setVisible shows the window's children.
void SettingsDialog::setVisible(bool visible) {
    // Before the window shows its children: pages added later would stay hidden.
    if (visible)
        ensurePages();
    ToolWindow::setVisible(visible);
}

// Each swatch is a 40×23 clickable colour patch. A click runs chooseSwatchColor inside command().
// An empty name leaves the object name unset, for a caller that renames the swatch afterwards.
ColorSwatch *SettingsDialog::swatch(QWidget *parent, const QString &name) {
    auto *s = new ColorSwatch(parent);
    s->setObjectName(name);
    s->setFixedSize(40, 23);
    s->setToolTip(QStringLiteral("Click to change"));
    s->setCursor(Qt::PointingHandCursor);
    // The context object `this` drops the connection when the dialog is destroyed; the swatch
    // pointer s is captured for the colour chooser.
    connect(s, &ColorSwatch::clicked, this, [this, s] {
        command([&] { chooseSwatchColor(s); });
    });
    return s;
}

// Creates every page and the OK, Apply and Cancel row, then wires the buttons and toggles. Values
// are loaded afterwards by ensurePages, through the schema.
void SettingsDialog::buildPages() {
    auto *outer = new QVBoxLayout(this);
    m_ui.tabs = new QTabWidget(this);
    m_ui.tabs->setObjectName(QStringLiteral("PCSettings"));
    outer->addWidget(m_ui.tabs);

    // Creates Bold, Italics and Underline boxes named "ckb<word>Bold", "ckb<word>Italics" and
    // "ckb<word>Underline", and hands them back through the reference parameters.
    auto styleRow = [&](QWidget *page, QLayout *into, const QString &word, QCheckBox *&b, QCheckBox *&i,
                        QCheckBox *&u) {
        auto *row = new QHBoxLayout;
        b = check(page, QStringLiteral("ckb%1Bold").arg(word), QStringLiteral("Bold"));
        i = check(page, QStringLiteral("ckb%1Italics").arg(word), QStringLiteral("Italics"));
        u = check(page, QStringLiteral("ckb%1Underline").arg(word), QStringLiteral("Underline"));
        row->addWidget(b);
        row->addWidget(i);
        row->addWidget(u);
        row->addStretch();
        // The cast requires `into` to be a box layout; every caller passes a QVBoxLayout.
        static_cast<QBoxLayout *>(into)->addLayout(row);
    };
    // The family ("fn" + word) and size ("fs" + word) lists start empty. resetFontLists,
    // resetChordLyricsFontList and fillFontLists fill the families, and fillFontSizes fills the
    // sizes from the chosen family.
    auto fontRow = [&](QWidget *page, QLayout *into, const QString &word, QComboBox *&fn, QComboBox *&fs) {
        auto *row = new QHBoxLayout;
        fn = combo(page, QStringLiteral("fn") + word);
        fn->setMinimumWidth(240);
        fs = combo(page, QStringLiteral("fs") + word);
        row->addWidget(new QLabel(QStringLiteral("Font:"), page));
        row->addWidget(fn, 1);
        row->addWidget(new QLabel(QStringLiteral("Size:"), page));
        row->addWidget(fs);
        static_cast<QBoxLayout *>(into)->addLayout(row);
    };
    // Only the "Tab Back Color" swatch gets a name here ("SOTBackColor"). The Tab swatch is named
    // just after this call on the Tab page.
    auto colorRow = [&](QWidget *page, QLayout *into, const QList<std::pair<QString, ColorSwatch **>> &swatches) {
        auto *row = new QHBoxLayout;
        for (const auto &[caption, target] : swatches) {
            row->addWidget(new QLabel(caption, page));
            *target = swatch(page, caption == QLatin1String("Tab Back Color") ? QStringLiteral("SOTBackColor")
                                                                               : QString());
            row->addWidget(*target);
        }
        row->addStretch();
        static_cast<QBoxLayout *>(into)->addLayout(row);
    };

    // Each page's tab, by its place: the tabs are added in order once all
    // are built.
    std::map<int, std::pair<QWidget *, QString>> pages;

    // Page 0: Tags
    {
        // Page 0, Tags: font, indent, style, a sample in fixed navy ink, eleven tag colour
        // swatches and the stay-on-top choice.
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        fontRow(page, v, QStringLiteral("Tags"), m_ui.tagsFont, m_ui.tagsSize);
        auto *indent = new QHBoxLayout;
        m_ui.tagsIndent = combo(page, QStringLiteral("cbTagsIndent"), indentItems());
        indent->addWidget(new QLabel(QStringLiteral("Indent:"), page));
        indent->addWidget(m_ui.tagsIndent);
        indent->addStretch();
        v->addLayout(indent);
        styleRow(page, v, QStringLiteral("Tags"), m_ui.tagsBold, m_ui.tagsItalics, m_ui.tagsUnderline);
        m_ui.tagsSample = samplePanel(page, QStringLiteral("TagsPanel"));
        v->addWidget(m_ui.tagsSample);
        // Three label/swatch pairs per row. Item i goes to row i / 3; its label goes to column (i
        // % 3) * 2 and its swatch to the next column. For example, i = 7 ("Start of Bridge") lands
        // in row 2, columns 2 and 3.
        auto *grid = new QGridLayout;
        const QList<std::pair<QString, ColorSwatch **>> tagSwatches{
            {QStringLiteral("Bridge"), &m_ui.bridgeColor},       {QStringLiteral("Chorus"), &m_ui.chorusColor},
            {QStringLiteral("Comment"), &m_ui.commentColor},     {QStringLiteral("Intro"), &m_ui.introColor},
            {QStringLiteral("Outro"), &m_ui.outroColor},         {QStringLiteral("Refrain"), &m_ui.refrainColor},
            {QStringLiteral("Verse"), &m_ui.verseColor},
            {QStringLiteral("Start of Bridge"), &m_ui.startOfBridgeColor},
            {QStringLiteral("Start of Chorus"), &m_ui.startOfChorusColor},
            {QStringLiteral("Start of Verse"), &m_ui.startOfVerseColor},
            {QStringLiteral("Pre-Chorus"), &m_ui.preChorusColor}};
        // Object names are matched to tagSwatches by index. Both lists hold eleven entries and
        // must keep the same order, or swatches get the wrong names and names.at(i) goes out of
        // range.
        const QStringList names{"BridgeColor", "ChorusColor", "CommentColor", "IntroColor",
                                "OutroColor",  "RefrainColor", "VerseColor", "SOBColor",
                                "SOCColor",    "SOVColor",     "PreChorusColor"};
        for (int i = 0; i < tagSwatches.size(); ++i) {
            grid->addWidget(new QLabel(tagSwatches.at(i).first, page), i / 3, (i % 3) * 2);
            *tagSwatches.at(i).second = swatch(page, names.at(i));
            grid->addWidget(*tagSwatches.at(i).second, i / 3, (i % 3) * 2 + 1);
        }
        v->addLayout(grid);
        // Not in m_checks: loadValues and writeValues handle it on their own, under
        // TagsChords/OnTop, and applyStayOnTop announces it after a save.
        m_ui.stayOnTop =
            check(page, QStringLiteral("ckbStayOnTop"), QStringLiteral("Tags and Chord Dialogs Stay On Top"));
        v->addWidget(m_ui.stayOnTop);
        v->addStretch();
        pages[0] = {page, QStringLiteral("Tags")};
    }

    // Page 4: Tab.
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        fontRow(page, v, QStringLiteral("Tab"), m_ui.tabFont, m_ui.tabSize);
        styleRow(page, v, QStringLiteral("Tab"), m_ui.tabBold, m_ui.tabItalics, m_ui.tabUnderline);
        colorRow(page, v,
                 {{QStringLiteral("Tab"), &m_ui.tabColor}, {QStringLiteral("Tab Back Color"), &m_ui.tabBackColor}});
        // Given its name here because colorRow names only the back-colour swatch.
        m_ui.tabColor->setObjectName(QStringLiteral("SOTTabColor"));
        m_ui.tabPosition = radioGroup(page, v, QStringLiteral("rgTab"), QStringLiteral("Position:"),
                           {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
        m_ui.tabSample = samplePanel(page, QStringLiteral("TabPanel"));
        v->addWidget(m_ui.tabSample);
        v->addStretch();
        pages[4] = {page, QStringLiteral("Tab")};
    }

    // Page 9: Chords/Lyrics
    {
        // Page 9: one font and size, shared by chord names and lyric lines. The family list holds
        // only fixed-pitch families. Each group has its own style boxes, colour and sample.
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        fontRow(page, v, QStringLiteral("ChordLyrics"), m_ui.chordLyricsFont, m_ui.chordLyricsSize);
        auto *indent = new QHBoxLayout;
        m_ui.chordLyricsIndent = combo(page, QStringLiteral("cbChordLyricsIndent"), indentItems());
        indent->addWidget(new QLabel(QStringLiteral("Indent:"), page));
        indent->addWidget(m_ui.chordLyricsIndent);
        indent->addStretch();
        v->addLayout(indent);
        auto *chordBox = new QGroupBox(QStringLiteral("Chord Name Attributes:"), page);
        auto *cv = new QVBoxLayout(chordBox);
        m_ui.chordBold = check(chordBox, QStringLiteral("ckbCrdBold"), QStringLiteral("Bold"));
        m_ui.chordItalics = check(chordBox, QStringLiteral("ckbChordItalics"), QStringLiteral("Italics"));
        m_ui.chordUnderline = check(chordBox, QStringLiteral("ckbChordUnderline"), QStringLiteral("Underline"));
        m_ui.chordColor = swatch(chordBox, QStringLiteral("ChordColor"));
        auto *cr = new QHBoxLayout;
        for (QWidget *w : {static_cast<QWidget *>(m_ui.chordBold), static_cast<QWidget *>(m_ui.chordItalics),
                           static_cast<QWidget *>(m_ui.chordUnderline), static_cast<QWidget *>(m_ui.chordColor)})
            cr->addWidget(w);
        cv->addLayout(cr);
        m_ui.chordSample = samplePanel(chordBox, QStringLiteral("ChordPanel"));
        cv->addWidget(m_ui.chordSample);
        v->addWidget(chordBox);
        auto *lyricBox = new QGroupBox(QStringLiteral("Lyric Line Attributes:"), page);
        auto *lv = new QVBoxLayout(lyricBox);
        m_ui.lyricsBold = check(lyricBox, QStringLiteral("ckbLLBold"), QStringLiteral("Bold"));
        m_ui.lyricsItalics = check(lyricBox, QStringLiteral("ckbLyricsItalics"), QStringLiteral("Italics"));
        m_ui.lyricsUnderline = check(lyricBox, QStringLiteral("ckbLyricsUnderline"), QStringLiteral("Underline"));
        m_ui.lyricsColor = swatch(lyricBox, QStringLiteral("LYRICScOLOR"));
        auto *lr = new QHBoxLayout;
        for (QWidget *w : {static_cast<QWidget *>(m_ui.lyricsBold), static_cast<QWidget *>(m_ui.lyricsItalics),
                           static_cast<QWidget *>(m_ui.lyricsUnderline), static_cast<QWidget *>(m_ui.lyricsColor)})
            lr->addWidget(w);
        lv->addLayout(lr);
        m_ui.lyricsSample = samplePanel(lyricBox, QStringLiteral("LyricsPanel"));
        lv->addWidget(m_ui.lyricsSample);
        v->addWidget(lyricBox);
        auto *bottom = new QHBoxLayout;
        // Stored as the checked id under Warnings/OnOff: Yes is 0 and No is 1.
        m_ui.chordWarnings = radioGroup(page, bottom, QStringLiteral("rgWarnings"), QStringLiteral("Chord Warnings:"),
                                {QStringLiteral("Yes"), QStringLiteral("No")});
        auto *editorBox = new QGroupBox(QStringLiteral("Editor Fonts:"), page);
        auto *eb = new QHBoxLayout(editorBox);
        // The editor's bold choice is stored under the CrdLL section. The size list is a fixed set
        // that loadValues selects through loadFontSizeComboBox.
        m_ui.editorBold = check(editorBox, QStringLiteral("ckbCrdLL"), QStringLiteral("Bold"));
        m_ui.editorSize = combo(editorBox, QStringLiteral("fsEditor"),
                         {"8", "9", "10", "11", "12", "14", "16", "18", "20"});
        eb->addWidget(m_ui.editorBold);
        eb->addWidget(m_ui.editorSize);
        bottom->addWidget(editorBox);
        auto *sortBox = new QGroupBox(QStringLiteral("Sort the Chords:"), page);
        auto *sb = new QHBoxLayout(sortBox);
        // The caption changes to "Sorted" or "UnSorted" with the check state, through
        // updateSortChoice and loadValues.
        m_ui.sortChords = check(sortBox, QStringLiteral("ckbSort"), QStringLiteral("UnSorted"));
        sb->addWidget(m_ui.sortChords);
        bottom->addWidget(sortBox);
        v->addLayout(bottom);
        v->addStretch();
        pages[9] = {page, QStringLiteral("Chords/Lyrics")};
    }

    // Page 12: Lyric Sheet Options
    {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        auto *allow = new QGroupBox(QStringLiteral("Allow these items on Lyric Sheets:"), page);
        auto *ag = new QGridLayout(allow);
        // Fourteen boxes, placed in columns of five: row i % 5, column i / 5. For example, i = 13
        // ("CCLI Member number") lands in row 3, column 2, so there are three columns.
        const QList<std::tuple<QCheckBox **, const char *, const char *>> boxes{
            {&m_ui.sheetAuthor, "ckbAuthor", "Author"},
            {&m_ui.sheetKeyText, "ckbKeyof", "Key of: (text)"},
            {&m_ui.sheetKey, "ckbKey", "Key"},
            {&m_ui.sheetBpmText, "ckbBpmText", "Bpm (text)"},
            {&m_ui.sheetBpm, "ckbBpm", "Bpm"},
            {&m_ui.sheetHideStartOf, "ckbHide", "Hide Start of"},
            {&m_ui.sheetCapo, "ckbCapo", "Capo"},
            {&m_ui.sheetCopyright, "ckbCopyright", "Copyright"},
            {&m_ui.sheetChordsUsed, "ckbChordsUsed", "Chords used (text)"},
            {&m_ui.sheetChordDiagrams, "ckbChordDia", "Chord diagrams"},
            {&m_ui.sheetChordVariations, "ckbChordVar", "Chord Variations"},
            {&m_ui.sheetUserDefine, "ckbUserDefine", "User Defined (text)"},
            {&m_ui.sheetCcliSong, "ckbCCLISong", "CCLI Song number"},
            {&m_ui.sheetCcliMember, "ckbCCLIMem", "CCLI Member number"}};
        for (int i = 0; i < boxes.size(); ++i) {
            auto [target, name, caption] = boxes.at(i);
            *target = check(allow, QLatin1String(name), QLatin1String(caption));
            ag->addWidget(*target, i % 5, i / 5);
        }
        grid->addWidget(allow, 0, 0, 1, 2);
        auto *left = new QVBoxLayout;
        grid->addLayout(left, 1, 0);

        // Lists pageOrder().order. The six buttons to its right reshape the order through
        // editOrder, and dragging inside the list moves the selected entry.
        auto *order = new QGroupBox(QStringLiteral("Insert Order:"), page);
        auto *og = new QGridLayout(order);
        m_ui.orderList = new QListWidget(order);
        m_ui.orderList->setObjectName(QStringLiteral("lbOrderList"));
        m_ui.orderList->setSelectionMode(QAbstractItemView::SingleSelection);
        m_ui.orderList->setMinimumWidth(120);
        m_ui.orderList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Mouse events arrive at the viewport, not at the list itself; eventFilter turns presses
        // and moves there into dragOrderItemTo calls.
        m_ui.orderList->viewport()->installEventFilter(this);
        // The list spans six grid rows, one for each button placed beside it in column 1.
        og->addWidget(m_ui.orderList, 0, 0, 6, 1);
        auto button = [&](QPushButton *&b, const char *name, const char *caption, int row) {
            b = new QPushButton(QLatin1String(caption), order);
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            b->setObjectName(QLatin1String(name));
            og->addWidget(b, row, 1);
        };
        button(m_ui.moveUpButton, "btnMoveUp", "Move Up", 0);
        button(m_ui.moveDownButton, "btnMoveDown", "Move Down", 1);
        button(m_ui.insertBlankButton, "btnInsertBlank", "Insert Blank Line", 2);
        button(m_ui.deleteBlankButton, "btnDeleteBlank", "Delete Blank Line", 3);
        button(m_ui.insertSolidButton, "btnInsertSolid", "Insert Solid line", 4);
        button(m_ui.deleteSolidButton, "btnDeleteSolid", "Delete Solid Line", 5);
        m_ui.moveUpButton->setToolTip(QStringLiteral("Move selected up"));
        m_ui.moveDownButton->setToolTip(QStringLiteral("Move selected down"));
        grid->addWidget(order, 1, 1);

        auto *foot = new QGroupBox(QStringLiteral("Footer on printer page:"), page);
        auto *fl = new QHBoxLayout(foot);
        // Stored as AllowLS/NoFoot. Checking it forces the printer bottom margin to the fourth
        // item; see updateFooterChoice.
        m_ui.noFooter = check(foot, QStringLiteral("ckbNoFoot"), QStringLiteral("Not Allow"));
        fl->addWidget(m_ui.noFooter);
        auto *save = new QGroupBox(QStringLiteral("Save on process file:"), page);
        auto *sl = new QHBoxLayout(save);
        m_ui.saveOnProcess = check(save, QStringLiteral("ckbSaveOnSend"), QStringLiteral("Not Allow"));
        sl->addWidget(m_ui.saveOnProcess);
        auto *small = new QVBoxLayout;
        small->addWidget(foot);
        small->addWidget(save);
        left->addLayout(small);

        // Builds one box of four margin lists, each offering "0" to "100" in steps of 5. Object
        // names are the prefix plus Left, Right, Top or Bot, for example "cbRVETop" or
        // "cbPrintBot".
        auto margins = [&](const QString &title, const QString &prefix, QComboBox *&l, QComboBox *&r, QComboBox *&t,
                           QComboBox *&b) {
            auto *box = new QGroupBox(title, page);
            auto *f = new QGridLayout(box);
            const QStringList items = steps(0, 100, 5);
            l = combo(box, prefix + QStringLiteral("Left"), items);
            r = combo(box, prefix + QStringLiteral("Right"), items);
            t = combo(box, prefix + QStringLiteral("Top"), items);
            b = combo(box, prefix + QStringLiteral("Bot"), items);
            f->addWidget(new QLabel(QStringLiteral("Left"), box), 0, 0);
            f->addWidget(l, 0, 1);
            f->addWidget(new QLabel(QStringLiteral("Right"), box), 0, 2);
            f->addWidget(r, 0, 3);
            f->addWidget(new QLabel(QStringLiteral("Top"), box), 1, 0);
            f->addWidget(t, 1, 1);
            f->addWidget(new QLabel(QStringLiteral("Bottom"), box), 1, 2);
            f->addWidget(b, 1, 3);
            return box;
        };
        left->addWidget(margins(QStringLiteral("Lyric Sheet Margins:"), QStringLiteral("cbRVE"), m_ui.sheetMarginLeft,
                                m_ui.sheetMarginRight, m_ui.sheetMarginTop, m_ui.sheetMarginBottom));
        left->addWidget(margins(QStringLiteral("Printer Margins:"), QStringLiteral("cbPrint"), m_ui.printMarginLeft,
                                m_ui.printMarginRight, m_ui.printMarginTop, m_ui.printMarginBottom));
        pages[12] = {page, QStringLiteral("Lyric Sheet Options")};
    }

    // Page 13: Word Sheet Options
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *allow = new QGroupBox(QStringLiteral("Allow these tags on Word Sheets"), page);
        auto *ag = new QGridLayout(allow);
        // Twelve boxes, placed in columns of six (row i % 6, column i / 6), giving two columns.
        const QList<std::tuple<QCheckBox **, const char *, const char *>> boxes{
            {&m_ui.wordsAuthor, "ckbAuthorWords", "Author"},
            {&m_ui.wordsTitle, "ckbTitleWords", "Title"},
            {&m_ui.wordsCopyright, "ckbCopyrightWords", "Copyright"},
            {&m_ui.wordsSongCcli, "ckbSongCCLIWords", "Song CCLI#"},
            {&m_ui.wordsBridge, "ckbBridgeWords", "Bridge"},
            {&m_ui.wordsChorus, "ckbChorusWords", "Chorus"},
            {&m_ui.wordsComment, "ckbCommentWords", "Comment"},
            {&m_ui.wordsRefrain, "ckbRefrainWords", "Refrain"},
            {&m_ui.wordsVerse, "ckbVerseWords", "Verse"},
            {&m_ui.wordsPreChorus, "ckbPreChorusWords", "Pre-Chorus"},
            {&m_ui.wordsBlankLines, "ckbBlankWords", "Blank lines"},
            {&m_ui.wordsIndents, "ckbIndentWords", "Indents"}};
        for (int i = 0; i < boxes.size(); ++i) {
            auto [target, name, caption] = boxes.at(i);
            *target = check(allow, QLatin1String(name), QLatin1String(caption));
            ag->addWidget(*target, i % 6, i / 6);
        }
        v->addWidget(allow);
        auto *f = new QFormLayout;
        // Stored under WordSheets/Header through m_texts.
        m_ui.wordSheetsHeader = new QLineEdit(page);
        m_ui.wordSheetsHeader->setObjectName(QStringLiteral("EditWSHeader"));
        f->addRow(QStringLiteral("Word Sheets Header:"), m_ui.wordSheetsHeader);
        // Unlike the other size lists, this one is loaded and saved as a plain list in m_lists,
        // under WSFont/Size; it is never refilled per family.
        m_ui.twoColumnSize = combo(page, QStringLiteral("fsWords"), {"8", "9", "10", "12", "14", "16"});
        f->addRow(QStringLiteral("Font size for 2-column printing:"), m_ui.twoColumnSize);
        v->addLayout(f);
        v->addStretch();
        pages[13] = {page, QStringLiteral("Word Sheet Options")};
    }

    // Page 14: Folder Options
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *box = new QGroupBox(QStringLiteral("Default Directories:"), page);
        auto *g = new QGridLayout(box);
        // Each folder takes two grid rows: its caption in row 2i, and its field and Browse button
        // in row 2i + 1.
        int i = 0;
        for (const FolderRow &row : kFolders) {
            const QString word = QLatin1String(row.section);
            g->addWidget(new QLabel(QLatin1String(row.caption), box), i * 2, 0, 1, 2);
            // A reference to the Ui member named by the table, so the assignment below fills m_ui
            // directly.
            QLineEdit *&edit = m_ui.*row.edit;
            edit = new QLineEdit(box);
            edit->setObjectName(QStringLiteral("Edit") + word);
            // Only Browse changes a folder: it writes at once, OK does not.
            edit->setReadOnly(true);
            QPushButton *&browseButton = m_ui.*row.browse;
            browseButton = new QPushButton(QStringLiteral("Browse"), box);
            browseButton->setObjectName(QStringLiteral("btnBrowse") + word);
            g->addWidget(edit, i * 2 + 1, 0);
            g->addWidget(browseButton, i * 2 + 1, 1);
            ++i;
        }
        v->addWidget(box);
        v->addStretch();
        pages[14] = {page, QStringLiteral("Folder Options")};
    }

    // Pages 1 to 3, 5 to 8, 10 and 11: the header elements.
    for (const ElementRow &row : kElements) {
        // A reference into m_ui, so the widgets created below become the element's members.
        ElementPage &e = m_ui.*row.page;
        const QString word = QLatin1String(row.word);
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        fontRow(page, v, word, e.font, e.size);
        styleRow(page, v, word, e.bold, e.italics, e.underline);
        // Only Title gets the box. For other rows e.allCaps is left as it is, and buildSchema and
        // refreshSample test it before use.
        if (row.allCaps) {
            e.allCaps = check(page, QStringLiteral("ckb%1AC").arg(word), QStringLiteral("ALL CAPS"));
            v->addWidget(e.allCaps);
        }
        auto *colorLine = new QHBoxLayout;
        colorLine->addWidget(new QLabel(QStringLiteral("Color:"), page));
        e.color = swatch(page, word + QStringLiteral("Color"));
        colorLine->addWidget(e.color);
        colorLine->addStretch();
        v->addLayout(colorLine);
        e.position = radioGroup(page, v, QStringLiteral("rg") + word, QStringLiteral("Position:"),
                                {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
        e.sample = samplePanel(page, word + QStringLiteral("Panel"));
        v->addWidget(e.sample);
        // Only the User Define and CCLI License rows have a text field; m_texts stores it under
        // the row's section as "Text".
        if (row.textName) {
            e.text = new QLineEdit(page);
            e.text->setObjectName(QLatin1String(row.textName));
            auto *f = new QFormLayout;
            f->addRow(QLatin1String(row.textLabel), e.text);
            v->addLayout(f);
        }
        v->addStretch();
        // The element's page goes into its place among the fixed pages.
        pages[row.tab] = {page, QLatin1String(row.caption)};
    }
    // std::map iterates by ascending place, so tab index n is place n whatever order the pages
    // were built in. refreshSample depends on this.
    for (const auto &[tab, page] : pages)
        m_ui.tabs->addTab(page.first, page.second);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ui.okButton = new QPushButton(QStringLiteral("OK"), this);
    m_ui.okButton->setObjectName(QStringLiteral("btnOK"));
    m_ui.applyButton = new QPushButton(QStringLiteral("Apply"), this);
    m_ui.applyButton->setObjectName(QStringLiteral("btnApply"));
    m_ui.cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_ui.cancelButton->setObjectName(QStringLiteral("btnCancel"));
    // Cancel is registered with ToolWindow as the escape button.
    setEscapeButton(m_ui.cancelButton);
    buttons->addWidget(m_ui.okButton);
    buttons->addWidget(m_ui.applyButton);
    buttons->addWidget(m_ui.cancelButton);
    outer->addLayout(buttons);

    // ---- wiring ----
    auto commandOf = [this](auto member) {
        // Turns a member function into a slot that runs it inside command().
        return [this, member] { command([&] { (this->*member)(); }); };
    };
    connect(m_ui.okButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::acceptChanges));
    connect(m_ui.applyButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::applyChanges));
    connect(m_ui.cancelButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::discardChanges));
    connect(m_ui.moveUpButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::moveUp));
    connect(m_ui.moveDownButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::moveDown));
    connect(m_ui.insertBlankButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::insertBlankLine));
    connect(m_ui.insertSolidButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::insertSolidLine));
    connect(m_ui.deleteBlankButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::deleteBlankLine));
    connect(m_ui.deleteSolidButton, &QPushButton::clicked, this, commandOf(&SettingsDialog::deleteSolidLine));
    // Each Browse button writes its folder through browse. The row captured by reference lives in
    // the static kFolders table.
    for (const FolderRow &row : kFolders)
        connect(m_ui.*row.browse, &QPushButton::clicked, this, [this, &row] {
            command([&] {
                browse(m_ui.*row.edit, QLatin1String(row.section), QLatin1String(row.key),
                       QLatin1String(row.defaultName));
            });
        });
    // The three toggles update their captions and, for sort and save, the PageOrder flags at once;
    // the stored values change only on OK or Apply.
    connect(m_ui.noFooter, &QCheckBox::toggled, this, commandOf(&SettingsDialog::updateFooterChoice));
    connect(m_ui.saveOnProcess, &QCheckBox::toggled, this, commandOf(&SettingsDialog::updateSaveOnProcess));
    connect(m_ui.sortChords, &QCheckBox::toggled, this, commandOf(&SettingsDialog::updateSortChoice));
}

void SettingsDialog::buildSchema() {
    // The underline key added for style boxes is spelled as the dialog always wrote it; the store
    // matches keys without regard to letter case.
    const QString fontBold = font::Bold, fontItalics = font::Italics, fontUnderLine = own::UnderlineAsWritten;
    // Adds the three style boxes of one section to m_checks, under Bold, Italics and the underline
    // spelling above.
    auto styleChecks = [&](const QString &sec, QCheckBox *b, QCheckBox *i, QCheckBox *u) {
        m_checks.push_back({b, {sec, fontBold}});
        m_checks.push_back({i, {sec, fontItalics}});
        m_checks.push_back({u, {sec, fontUnderLine}});
    };

    // Check boxes and radio groups, section by section.
    for (const ElementRow &row : kElements) {
        // For each element, the three style boxes, the ALL CAPS box when there is one, and the
        // position group are stored under the element's own section.
        const ElementPage &e = m_ui.*row.page;
        const QString section = QLatin1String(row.word);
        styleChecks(section, e.bold, e.italics, e.underline);
        // Only Title has this box, so only its section gets an AllCaps entry.
        if (e.allCaps)
            m_checks.push_back({e.allCaps, {section, keys::title::AllCaps}});
        m_radios.push_back({e.position, {section, font::Position}});
    }
    styleChecks(section::Tab, m_ui.tabBold, m_ui.tabItalics, m_ui.tabUnderline);
    m_radios.push_back({m_ui.tabPosition, {section::Tab, font::Position}});
    styleChecks(section::Tags, m_ui.tagsBold, m_ui.tagsItalics, m_ui.tagsUnderline);
    styleChecks(section::Chords, m_ui.chordBold, m_ui.chordItalics, m_ui.chordUnderline);
    m_checks.push_back({m_ui.sortChords, {section::Chords, keys::chords::Sorted}});
    styleChecks(section::Lyrics, m_ui.lyricsBold, m_ui.lyricsItalics, m_ui.lyricsUnderline);
    // Stored in the dialog's own Warnings section.
    m_radios.push_back({m_ui.chordWarnings, {own::WarningsSection, own::WarningsOnOff}});
    // Uses font::Bold directly rather than styleChecks, because CrdLL has a bold key only.
    m_checks.push_back({m_ui.editorBold, {section::CrdLL, font::Bold}});
    // Fifteen AllowLS keys: the fourteen sheet boxes plus the footer toggle, which is stored as
    // NoFoot.
    const QString allowLS = section::AllowLS;
    const QList<std::pair<QCheckBox *, QLatin1StringView>> ls{
        {m_ui.sheetAuthor, keys::allowLS::Author},
        {m_ui.sheetKeyText, keys::allowLS::KeyText},
        {m_ui.sheetKey, keys::allowLS::Key},
        {m_ui.sheetBpmText, keys::allowLS::BpmText},
        {m_ui.sheetBpm, keys::allowLS::Bpm},
        {m_ui.sheetHideStartOf, keys::allowLS::HideStartOf},
        {m_ui.sheetCapo, keys::allowLS::Capo},
        {m_ui.sheetCopyright, keys::allowLS::Copyright},
        {m_ui.sheetChordsUsed, keys::allowLS::ChordsUsedText},
        {m_ui.sheetChordDiagrams, keys::allowLS::ChordDiagrams},
        {m_ui.sheetChordVariations, keys::allowLS::ChordVars},
        {m_ui.sheetUserDefine, keys::allowLS::UserDefine},
        {m_ui.sheetCcliSong, keys::allowLS::CCLISong},
        {m_ui.sheetCcliMember, keys::allowLS::CCLIMem},
        {m_ui.noFooter, keys::allowLS::NoFoot}};
    for (const auto &[box, key] : ls)
        m_checks.push_back({box, {allowLS, QLatin1String(key)}});
    // The Save on process toggle is stored under Send/Save.
    m_checks.push_back({m_ui.saveOnProcess, {section::Send, keys::send::Save}});
    const QString allowWS = section::AllowWS;
    const QList<std::pair<QCheckBox *, QLatin1StringView>> ws{
        {m_ui.wordsAuthor, keys::allowWS::Author},         {m_ui.wordsTitle, keys::allowWS::Title},
        {m_ui.wordsCopyright, keys::allowWS::Copyright},   {m_ui.wordsSongCcli, keys::allowWS::CCLISong},
        {m_ui.wordsBridge, keys::allowWS::Bridge},         {m_ui.wordsChorus, keys::allowWS::Chorus},
        {m_ui.wordsComment, keys::allowWS::Comment},       {m_ui.wordsRefrain, keys::allowWS::Refrain},
        {m_ui.wordsVerse, keys::allowWS::Verse},           {m_ui.wordsPreChorus, keys::allowWS::PreChorus},
        {m_ui.wordsBlankLines, keys::allowWS::BlankLines}, {m_ui.wordsIndents, keys::allowWS::Indents}};
    for (const auto &[box, key] : ws)
        m_checks.push_back({box, {allowWS, QLatin1String(key)}});

    // Font pairs, in loading order.
    m_fontPairs = {{m_ui.tagsFont, m_ui.tagsSize, section::Tags}};
    for (const ElementRow &row : kElements)
        m_fontPairs.push_back({(m_ui.*row.page).font, (m_ui.*row.page).size, QLatin1String(row.word)});
    m_fontPairs.push_back({m_ui.chordLyricsFont, m_ui.chordLyricsSize, section::ChordLyrics});
    m_fontPairs.push_back({m_ui.tabFont, m_ui.tabSize, section::Tab});

    // The other lists.
    const QString rve = section::RVE, rvePrint = section::RVEPrint;
    // editorSize is listed so that writeValues saves it; loadValues skips it here and selects it
    // through loadFontSizeComboBox instead.
    m_lists = {{m_ui.editorSize, {section::Editor, font::Size}},
               {m_ui.sheetMarginTop, {rve, keys::margin::Top}},
               {m_ui.sheetMarginBottom, {rve, keys::margin::Bottom}},
               {m_ui.sheetMarginLeft, {rve, keys::margin::Left}},
               {m_ui.sheetMarginRight, {rve, keys::margin::Right}},
               {m_ui.printMarginTop, {rvePrint, keys::margin::Top}},
               {m_ui.printMarginBottom, {rvePrint, keys::margin::Bottom}},
               {m_ui.printMarginLeft, {rvePrint, keys::margin::Left}},
               {m_ui.printMarginRight, {rvePrint, keys::margin::Right}},
               {m_ui.twoColumnSize, {section::WSFont, font::Size}},
               {m_ui.chordLyricsIndent, {section::ChordLyrics, font::Indent}},
               {m_ui.tagsIndent, {section::Tags, font::Indent}}};

    // The Word Sheets header, plus the "Text" field of each element that has one.
    m_texts = {{m_ui.wordSheetsHeader, {section::WordSheets, keys::wordSheets::Header}}};
    for (const ElementRow &row : kElements)
        if (QLineEdit *text = (m_ui.*row.page).text)
            m_texts.push_back({text, {QLatin1String(row.word), keys::headerText::Text}});

    const QString tagColors = section::TagColors;
    // Eleven tag colours, nine element colours, then the Tab ink and back colours and the chord
    // and lyric colours, in that order. All go through colorSetting, so an unreadable colour text
    // loads as the default colour.
    m_colors = {{m_ui.bridgeColor, {tagColors, keys::tagColors::Bridge}},
                {m_ui.chorusColor, {tagColors, keys::tagColors::Chorus}},
                {m_ui.commentColor, {tagColors, keys::tagColors::Comment}},
                {m_ui.introColor, {tagColors, keys::tagColors::Intro}},
                {m_ui.outroColor, {tagColors, keys::tagColors::Outro}},
                {m_ui.refrainColor, {tagColors, keys::tagColors::Refrain}},
                {m_ui.verseColor, {tagColors, keys::tagColors::Verse}},
                {m_ui.startOfBridgeColor, {tagColors, keys::tagColors::SOB}},
                {m_ui.startOfChorusColor, {tagColors, keys::tagColors::SOC}},
                {m_ui.startOfVerseColor, {tagColors, keys::tagColors::SOV}},
                {m_ui.preChorusColor, {tagColors, keys::tagColors::PreChorus}}};
    for (const ElementRow &row : kElements)
        m_colors.push_back({(m_ui.*row.page).color, {QLatin1String(row.word), font::Color}});
    m_colors.push_back({m_ui.tabColor, {section::Tab, keys::tab::Tab}});
    m_colors.push_back({m_ui.tabBackColor, {section::Tab, keys::tab::Back}});
    m_colors.push_back({m_ui.chordColor, {section::Chords, font::Color}});
    m_colors.push_back({m_ui.lyricsColor, {section::Lyrics, font::Color}});

    // The samples follow the font, size and style boxes of pages 0 to 11.
    auto follow = [this](QObject *o) {
        // A combo box refreshes on a change of index and a check box on toggle; any other object
        // is ignored.
        if (auto *cb = qobject_cast<QComboBox *>(o))
            connect(cb, &QComboBox::currentIndexChanged, this, [this] { refreshShownSample(); });
        else if (auto *ckb = qobject_cast<QCheckBox *>(o))
            connect(ckb, &QCheckBox::toggled, this, [this] { refreshShownSample(); });
    };
    // Every family and size list, including the ChordLyrics and Tab pairs.
    for (const FontPair &p : m_fontPairs) {
        follow(p.family);
        follow(p.size);
    }
    for (QCheckBox *b : {m_ui.tagsBold, m_ui.tagsItalics, m_ui.tagsUnderline, m_ui.tabBold, m_ui.tabItalics,
                         m_ui.tabUnderline, m_ui.chordBold, m_ui.chordItalics, m_ui.chordUnderline, m_ui.lyricsBold,
                         m_ui.lyricsItalics, m_ui.lyricsUnderline})
        follow(b);
    // The element pages' style boxes, and ALL CAPS for Title; null pointers are skipped.
    for (const ElementRow &row : kElements) {
        const ElementPage &e = m_ui.*row.page;
        for (QCheckBox *b : {e.bold, e.italics, e.underline, e.allCaps})
            if (b)
                follow(b);
    }
}

// ---- values ------------------------------------------------------------------------

void SettingsDialog::loadCheck(QCheckBox *box, const QString &section, const QString &key) {
    // Reading and writing go through the settings store's own helpers; the store decides what a
    // missing or unreadable key gives.
    settingsStore().loadCheckBox(section, key, box);
}

void SettingsDialog::storeCheck(QCheckBox *box, const QString &section, const QString &key) {
    settingsStore().saveCheckBox(box, section, key);
}

void SettingsDialog::loadRadio(QButtonGroup *group, const QString &section, const QString &key) {
    settingsStore().loadRadioGroup(section, key, group);
}

void SettingsDialog::storeRadio(QButtonGroup *group, const QString &section, const QString &key) {
    // Stores the checked button id, which by construction is the button's index in its row.
    settingsStore().setInteger(section, key, group->checkedId());
}

namespace {

// A colour text that is neither a name nor a number loads as the default.
settings::Setting<platform::TColor> colorSetting(const QString &section, const QString &key) {
    // DefaultColorText is parsed once per call and used when the stored text reads as neither a
    // colour name nor a number.
    return settings::Setting<platform::TColor>(section, key, platform::StringToColor(SettingsDialog::DefaultColorText),
                                               settings::format::ColorOr);
}

}  // namespace

// The swatch shows the stored colour, or the default when the stored text cannot be read.
void SettingsDialog::loadColor(ColorSwatch *swatch, const QString &section, const QString &key) {
    swatch->setBrushColor(colorSetting(section, key).get(settingsStore()));
}

void SettingsDialog::storeColor(ColorSwatch *swatch, const QString &section, const QString &key) {
    colorSetting(section, key).set(settingsStore(), swatch->brushColor());
}

// Either m_ownOrder or the caller's order, depending on the constructor used.
sheet::PageOrder &SettingsDialog::pageOrder() { return *m_order; }

void SettingsDialog::showOrder(int selected) {
    // Signals are blocked while the list is refilled, so clearing and adding rows do not reach
    // other handlers.
    const QSignalBlocker quiet(m_ui.orderList);
    m_ui.orderList->clear();
    m_ui.orderList->addItems(pageOrder().order);
    // A row out of range, including -1, leaves the list with no current row.
    if (selected >= 0 && selected < m_ui.orderList->count())
        m_ui.orderList->setCurrentRow(selected);
}

// Emits pageOrderLoaded, so listeners can read pageOrder() once it holds the stored order.
void SettingsDialog::loadOrder() {
    pageOrder().load(settingsStore());
    m_orderLoaded = true;
    Q_EMIT pageOrderLoaded();
}

// Builds the pages when needed, lets PageOrder add entries missing from the list, and writes the
// order at once only when addToOrderList returns true. The current row is kept when the list is
// shown again.
void SettingsDialog::completeOrder() {
    ensurePages();
    // Writes outside storeValues, so this change is not part of m_readOrder until the next load.
    if (pageOrder().addToOrderList())
        writeOrder();
    showOrder(m_ui.orderList->currentRow());
}

void SettingsDialog::writeOrder() { pageOrder().writeInsertOrder(settingsStore()); }

// Refills every family list except ChordLyrics, which resetChordLyricsFontList handles with
// fixed-pitch families. Before fillFontLists has run, a list holds at most the stored family, and
// only if that family is installed. For example, a stored family that is not installed leaves the
// list empty at index -1, so writeValues keeps the stored text.
void SettingsDialog::resetFontLists() {
    ensurePages();
    const QStringList families = m_fonts.families();
    for (const FontPair &p : m_fontPairs) {
        // This list is refilled by resetChordLyricsFontList with fixed-pitch families only.
        if (p.family == m_ui.chordLyricsFont)
            continue;
        const QSignalBlocker quiet(p.family);
        p.family->clear();
        // Once fillFontLists has run, every installed family is offered again.
        if (m_fontListsFilled) {
            p.family->addItems(families);
        } else {
            // Reads the stored family straight from the store, so loadComboBox can select it from
            // a one-item list.
            const QString name = settingsStore().value(p.section, font::Name);
            if (families.contains(name))
                p.family->addItem(name);
        }
        p.family->setCurrentIndex(-1);
    }
}

// Like resetFontLists, but the ChordLyrics family must be both installed and fixed-pitch. Both
// lists are left with no current item for the loader to select.
void SettingsDialog::resetChordLyricsFontList() {
    ensurePages();
    const QSignalBlocker quiet(m_ui.chordLyricsFont);
    m_ui.chordLyricsFont->clear();
    if (m_fontListsFilled) {
        m_ui.chordLyricsFont->addItems(FontChoices::fixedPitchFamilies(m_fonts));
    } else {
        const QString name = settingsStore().value(section::ChordLyrics, font::Name);
        if (m_fonts.families().contains(name) && FontChoices::isFixedPitchFamily(name, m_fonts))
            m_ui.chordLyricsFont->addItem(name);
    }
    m_ui.chordLyricsFont->setCurrentIndex(-1);
}

// Runs at most once, when the dialog is shown. It swaps the short lists for full ones, keeping
// each current choice by exact, case-sensitive text; a choice not found in the full list leaves
// the list at -1.
void SettingsDialog::fillFontLists() {
    if (m_fontListsFilled)
        return;
    m_fontListsFilled = true;
    const QStringList families = m_fonts.families();
    const QStringList fixed = FontChoices::fixedPitchFamilies(m_fonts);
    for (const FontPair &p : m_fontPairs) {
        const QSignalBlocker quiet(p.family);
        // Read before clear(), which empties the list.
        const int chosen = p.family->currentIndex();
        const QString name = chosen >= 0 ? p.family->itemText(chosen) : QString();
        p.family->clear();
        p.family->addItems(p.family == m_ui.chordLyricsFont ? fixed : families);
        // findText returns -1 when the family is absent, which leaves that list showing no choice.
        p.family->setCurrentIndex(
            chosen >= 0 ? p.family->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
    }
}

// Reloads every control from the store and reads the order again; discardChanges uses this to drop
// unsaved edits.
void SettingsDialog::reloadValues() {
    ensurePages();
    loadValues(true);
}

// Fills every control from the store. With readOrder true, it first reads the element order from
// the store again. It then records the file's contents and the order as the baseline that the next
// write merges against.
void SettingsDialog::loadValues(bool readOrder) {
    SettingsBinding &ini = settingsStore();
    // The previous flag is restored on exit rather than cleared. A load nested inside another, as
    // in storeValues, therefore keeps the outer load's suppression of sample refreshes until that
    // load ends, even if a step throws.
    const bool wasLoading = m_loading;
    m_loading = true;
    struct Done {
        bool &flag, was;
        ~Done() { flag = was; }
    } done{m_loading, wasLoading};

    // The family lists are refilled before names are loaded, so each loader selects among the
    // current items.
    resetChordLyricsFontList();
    resetFontLists();
    // Constructor and first-use loads pass false, because the order was already read when the
    // dialog was made.
    if (readOrder)
        loadOrder();
    // -1 shows the order with no row selected.
    showOrder(-1);
    for (const FolderRow &row : kFolders)
        (m_ui.*row.edit)->setText(ini.value(QLatin1String(row.section), QLatin1String(row.key)));
    // The family must be selected before fillFontSizes, because the size items depend on the
    // chosen family. With no family chosen, an empty name is passed.
    for (const FontPair &p : m_fontPairs) {
        ini.loadComboBox(p.section, font::Name, p.family);
        const int chosen = p.family->currentIndex();
        FontChoices::fillFontSizes(chosen >= 0 ? p.family->itemText(chosen) : QString(), p.size, m_fonts);
        ini.loadFontSizeComboBox(p.section, font::Size, p.size);
    }
    ini.loadFontSizeComboBox(section::Editor, font::Size, m_ui.editorSize);
    // editorSize was already selected by the font-size loader just above.
    for (const ListEntry &l : m_lists)
        if (l.list != m_ui.editorSize)
            ini.loadComboBox(l.at.section, l.at.key, l.list);
    for (const TextEntry &t : m_texts)
        t.edit->setText(ini.value(t.at.section, t.at.key));
    for (const ColorEntry &c : m_colors)
        loadColor(c.swatch, c.at.section, c.at.key);
    // stayOnTop is outside m_checks, so it is loaded here by its own key.
    loadCheck(m_ui.stayOnTop, section::TagsChords, keys::tagsChords::OnTop);
    for (const CheckEntry &c : m_checks)
        loadCheck(c.box, c.at.section, c.at.key);
    for (const RadioEntry &r : m_radios)
        loadRadio(r.group, r.at.section, r.at.key);
    // The toggles state their caption whether or not loading changed them.
    m_ui.sortChords->setText(m_ui.sortChords->isChecked() ? QStringLiteral("Sorted") : QStringLiteral("UnSorted"));
    // Index 3 of the printer margin list ("0", "5", "10", "15", …) is "15"; a stored No footer
    // forces that bottom margin over the value just loaded.
    if (m_ui.noFooter->isChecked()) {
        m_ui.noFooter->setText(QStringLiteral("Allow"));
        m_ui.printMarginBottom->setCurrentIndex(3);
    }
    if (m_ui.saveOnProcess->isChecked())
        m_ui.saveOnProcess->setText(QStringLiteral("Allow"));
    // The PageOrder flags follow the loaded boxes, because the toggles' handlers do not see the
    // signals fired while loading.
    pageOrder().sorted = m_ui.sortChords->isChecked();
    pageOrder().saveOnProcess = m_ui.saveOnProcess->isChecked();
    // Pages 0 to 11 hold the samples; for pages 12 to 14 refreshSample does nothing.
    for (int page = 0; page <= 11; ++page)
        refreshSample(page);
    // The baseline writeKeepingValuesStoredElsewhere compares against: what the file held and what
    // the order was when the controls were last filled.
    m_read = storedValues();
    m_readOrder = pageOrder().order;
}

// Writes every value, then announces stay-on-top; the editor font is announced by the callers that
// need it.
void SettingsDialog::saveValues() {
    ensurePages();
    storeValues();
    applyStayOnTop();
}

// alsoWrite runs inside the same grouped write, so its values succeed or fail together with the
// settings. acceptChanges uses it to store the window's place.
void SettingsDialog::storeValues(const std::function<void()> &alsoWrite) {
    // One write of the whole file: a failure leaves every stored value as it
    // was, and nothing the values drive is applied.
    StoredValues written;
    // When writeTogether throws, m_read, m_readOrder and the controls are left untouched, because
    // the lines after it do not run.
    settingsStore().writeTogether([&] {
        written = writeKeepingValuesStoredElsewhere();
        if (alsoWrite)
            alsoWrite();
    });
    // Set to the file's contents right after writing; the loadValues below replaces it again with
    // what the file then holds.
    m_read = written;
    m_readOrder = pageOrder().order;
    // The file may now hold a value another copy of the program stored and
    // this dialog kept: the controls show the file, not what they held.
    const int row = m_ui.orderList->currentRow();
    loadValues(false);
    showOrder(row);
}

// Maps every key in the file by case-folded section, a newline and case-folded key, while keeping
// the original spelling. For example, the line "Bold=1" in section "Tab" is stored under
// "tab\nbold" as {Tab, Bold, "1"}.
SettingsDialog::StoredValues SettingsDialog::storedValues() const {
    StoredValues out;
    const platform::IniFile &file = *settingsStore().iniFile();
    // Reads the file through the store's IniFile, so the result reflects the file rather than the
    // controls.
    for (const QString &section : file.readSections()) {
        // The newline separates section from key, so different section/key splits of the same
        // letters cannot share a map key.
        const QString folded = section.toCaseFolded() + u'\n';
        for (const QString &line : file.readSectionValues(section)) {
            // Everything after the first '=' is the value, so a value may itself contain '='.
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq);
            // The first of a repeated section or key is the one read.
            if (!out.contains(folded + key.toCaseFolded()))
                out.insert(folded + key.toCaseFolded(), {section, key, line.mid(eq + 1)});
        }
    }
    return out;
}

// Writes the controls' values, then restores any key this dialog left as it read it but that
// changed in the file since the read. For example, the dialog read Tab Size=12, another copy then
// stored 14, and the control still shows 12: after 12 is written, 14 is written back. Returns the
// file's contents as they were right after writeValues.
SettingsDialog::StoredValues SettingsDialog::writeKeepingValuesStoredElsewhere() {
    platform::IniFile &file = *settingsStore().iniFile();
    // Snapshots taken before writing: the file's values and the order stored in the file.
    const StoredValues before = storedValues();
    const QStringList orderBefore = sheet::PageOrder::stored(settingsStore());
    // The element order is one list, Process's as well as the dialog's: left
    // as it was read here, it follows the file's whole.
    if (pageOrder().order == m_readOrder && !orderBefore.isEmpty() && orderBefore != m_readOrder) {
        // The order is unchanged here since it was read, so the file's newer order is adopted and
        // shown before writeValues writes it.
        pageOrder().order = orderBefore;
        showOrder(m_ui.orderList->currentRow());
    }
    // Writes every value from the controls, the order first.
    writeValues();
    const StoredValues after = storedValues();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // The Order section was merged as a whole above, so its keys are not compared one by one.
        if (it->section.compare(section::Order, Qt::CaseInsensitive) == 0)
            continue;
        const auto read = m_read.constFind(it.key());
        const auto now = before.constFind(it.key());
        // A key missing from the last read or from the file before this write has no earlier value
        // to restore.
        if (read == m_read.cend() || now == before.cend())
            continue;
        // Restores only when the dialog wrote back exactly what it had read and the file had
        // changed in the meantime.
        if (it->value == read->value && now->value != read->value)
            file.writeString(now->section, now->key, now->value);
    }
    return after;
}

void SettingsDialog::writeValues() {
    SettingsBinding &ini = settingsStore();
    // The order is written first; writeKeepingValuesStoredElsewhere may already have replaced it
    // with the file's order.
    writeOrder();
    storeCheck(m_ui.stayOnTop, section::TagsChords, keys::tagsChords::OnTop);
    for (const CheckEntry &c : m_checks)
        storeCheck(c.box, c.at.section, c.at.key);
    for (const RadioEntry &r : m_radios)
        storeRadio(r.group, r.at.section, r.at.key);
    // A font list shows no choice only when the stored text is not among its
    // items (a family not installed here, a size not offered for it); the
    // user cannot choose nothing, so the stored text stays. An empty size
    // would stop every page build.
    auto saveFontChoice = [&ini](const QString &section, const QString &key, const QComboBox *list) {
        // Keeps the stored family or size when the list shows no choice and the key exists. When
        // the key is missing, saveComboBox writes whatever the empty list gives.
        if (list->currentIndex() < 0 && ini.iniFile()->valueExists(section, key))
            return;
        ini.saveComboBox(section, key, list);
    };
    // Covers every family and size list, including Tab and ChordLyrics, by the same rule.
    for (const FontPair &p : m_fontPairs) {
        saveFontChoice(p.section, font::Name, p.family);
        saveFontChoice(p.section, font::Size, p.size);
    }
    // Includes editorSize, which loadValues loads separately.
    for (const ListEntry &l : m_lists)
        ini.saveComboBox(l.at.section, l.at.key, l.list);
    for (const TextEntry &t : m_texts)
        ini.setValue(t.at.section, t.at.key, t.edit->text());
    // Colours are written through colorSetting, the same format they were read with.
    for (const ColorEntry &c : m_colors)
        storeColor(c.swatch, c.at.section, c.at.key);
}

// The shared settings object announces stay-on-top; the listeners are outside this dialog.
void SettingsDialog::applyStayOnTop() { settingsStore().shared().announceStayOnTop(); }

// The shared settings object announces the editor font after OK or Apply.
void SettingsDialog::applySongEditorFont() { settingsStore().shared().announceEditorFont(); }

// The chord library's radio group reads the position by the same rule.
void SettingsDialog::applyTransposeSpelling() { settingsStore().shared().announceTransposeSpelling(); }

// Fills in the whole Tab section when its font name is empty or "0"; any other stored name leaves
// the section as it is.
void SettingsDialog::completeTabSection() {
    SettingsBinding &ini = settingsStore();
    // Only the name is tested, so a section that has a name but lacks other keys is not completed.
    const QString name = ini.value(section::Tab, font::Name);
    if (name != QLatin1String("0") && !name.isEmpty())
        return;
    const QString tab = section::Tab;
    // One write: a section cut short would have its font name and so never
    // be completed.
    ini.writeTogether([&] {
        // Defaults: a fixed-pitch family at size 12, bold on, italics and underline off, Left
        // position (id 0), green ink on a white background.
        ini.setValue(tab, font::Name, QStringLiteral("Bitstream Vera Sans Mono"));
        ini.setValue(tab, font::Size, QStringLiteral("12"));
        ini.setValue(tab, font::Bold, kOne);
        ini.setValue(tab, font::Italics, QStringLiteral("0"));
        ini.setValue(tab, font::Underline, QStringLiteral("0"));
        ini.setValue(tab, font::Position, QStringLiteral("0"));
        ini.setValue(tab, keys::tab::Tab, QStringLiteral("clGreen"));
        ini.setValue(tab, keys::tab::Back, QStringLiteral("clWhite"));
    });
}

// Where deleteBlankLine and deleteSolidLine place their message boxes.
QPoint SettingsDialog::messagePosition() const { return platform::thirdOf(this); }

// ---- samples ---------------------------------------------------------------------

void SettingsDialog::refreshSample(int page) {
    // page is a tab place. Tags draws in fixed navy, Tab in its ink swatch, and Chords/Lyrics in
    // its two samples; every other place is looked up in kElements.
    switch (page) {
    case 0:
        FontChoices::showFontSample(m_ui.tagsSample, m_ui.tagsFont, m_ui.tagsSize, tagsSampleInk(), m_ui.tagsBold,
                                    m_ui.tagsItalics, m_ui.tagsUnderline);
        return;
    case 4:
        FontChoices::showFontSample(m_ui.tabSample, m_ui.tabFont, m_ui.tabSize, m_ui.tabColor, m_ui.tabBold,
                                    m_ui.tabItalics, m_ui.tabUnderline);
        return;
    case 9:
        showChordLyricsSamples();
        return;
    default:
        break;
    }
    // At most one element row matches a given place; pages 12 to 14 match none and draw nothing.
    for (const ElementRow &row : kElements) {
        if (row.tab != page)
            continue;
        const ElementPage &e = m_ui.*row.page;
        // Title's sample also applies ALL CAPS; the other elements use the plain font sample.
        if (e.allCaps)
            FontChoices::showTitleSample(e.sample, e.font, e.size, e.color, e.bold, e.italics, e.underline,
                                         e.allCaps);
        else
            FontChoices::showFontSample(e.sample, e.font, e.size, e.color, e.bold, e.italics, e.underline);
    }
}

// Both samples use the shared ChordLyrics family and size; each uses its own colour and style
// boxes.
void SettingsDialog::showChordLyricsSamples() {
    ensurePages();
    FontChoices::showFontSample(m_ui.lyricsSample, m_ui.chordLyricsFont, m_ui.chordLyricsSize, m_ui.lyricsColor,
                                m_ui.lyricsBold, m_ui.lyricsItalics, m_ui.lyricsUnderline);
    FontChoices::showFontSample(m_ui.chordSample, m_ui.chordLyricsFont, m_ui.chordLyricsSize, m_ui.chordColor,
                                m_ui.chordBold, m_ui.chordItalics, m_ui.chordUnderline);
}

// Refreshes only the visible page, since the other pages are refreshed as each is shown or after a
// load.
void SettingsDialog::refreshShownSample() {
    ensurePages();
    // Also blocks signals fired by clear(), addItems and the loaders while the values are being
    // loaded.
    if (m_loading)
        return;  // loading refreshes every sample once it is done
    refreshSample(m_ui.tabs->currentIndex());
}

// ---- toggles ---------------------------------------------------------------------

void SettingsDialog::updateSortChoice() {
    // Changes only the caption and the live PageOrder flag; the stored value is written on OK or
    // Apply.
    m_ui.sortChords->setText(m_ui.sortChords->isChecked() ? QStringLiteral("Sorted") : QStringLiteral("UnSorted"));
    pageOrder().sorted = m_ui.sortChords->isChecked();
}

// A checked box forces the printer bottom margin to index 3 ("15"). Unchecking leaves the margin
// as it is.
void SettingsDialog::updateFooterChoice() {
    if (m_ui.noFooter->isChecked()) {
        m_ui.noFooter->setText(QStringLiteral("Allow"));
        m_ui.printMarginBottom->setCurrentIndex(3);
    } else {
        m_ui.noFooter->setText(QStringLiteral("NotAllow"));
    }
}

// Mirrors the box into PageOrder at once, so a Process run sees the choice before it is stored.
void SettingsDialog::updateSaveOnProcess() {
    m_ui.saveOnProcess->setText(m_ui.saveOnProcess->isChecked() ? QStringLiteral("Allow") : QStringLiteral("NotAllow"));
    pageOrder().saveOnProcess = m_ui.saveOnProcess->isChecked();
}

// Reads the Word Sheet boxes as they stand, unsaved edits included.
sheet::WordSheetChoices SettingsDialog::wordSheetChoices() {
    ensurePages();
    sheet::WordSheetChoices c;
    c.author = m_ui.wordsAuthor->isChecked();
    c.title = m_ui.wordsTitle->isChecked();
    c.copyright = m_ui.wordsCopyright->isChecked();
    c.songCcli = m_ui.wordsSongCcli->isChecked();
    c.bridge = m_ui.wordsBridge->isChecked();
    c.chorus = m_ui.wordsChorus->isChecked();
    c.preChorus = m_ui.wordsPreChorus->isChecked();
    c.comment = m_ui.wordsComment->isChecked();
    c.refrain = m_ui.wordsRefrain->isChecked();
    c.verse = m_ui.wordsVerse->isChecked();
    c.blankLines = m_ui.wordsBlankLines->isChecked();
    c.indents = m_ui.wordsIndents->isChecked();
    return c;
}

// ---- OK, Apply, Cancel -----------------------------------------------------------

void SettingsDialog::closeDialog() { close(); }

// Stores the values and the window's place, announces stay-on-top and the editor font, then
// closes.
void SettingsDialog::acceptChanges() {
    ensurePages();
    // The focused control gives up focus before any value is read.
    if (QWidget *f = focusWidget())
        f->clearFocus();
    // The values and the place the dialog closes at, in one write; closing
    // then finds its place already stored. A place that cannot be stored
    // does not keep the dialog open: the values are stored alone, and the
    // close tells of the place.
    try {
        storeValues([this] { storePlace(); });
    } catch (...) {
        // Reached when the first attempt throws, the failed grouped write having stored nothing.
        // If this second attempt throws too, the exception leaves acceptChanges and the dialog is
        // neither applied nor closed.
        storeValues();
    }
    // Announced only after the values are stored, so listeners read the new values.
    applyStayOnTop();
    applySongEditorFont();
    closeDialog();
}

// Stores and announces, keeping the dialog open with the controls reloaded from the file.
void SettingsDialog::applyChanges() {
    ensurePages();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    saveValues();
    applySongEditorFont();
}

// Drops unsaved edits by reloading every control and the order from the store, selects the first
// order entry, then closes.
void SettingsDialog::discardChanges() {
    ensurePages();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    // Also reads the order again, so order edits made since the last load are dropped too.
    reloadValues();
    if (m_ui.orderList->count() > 0)
        m_ui.orderList->setCurrentRow(0);
    closeDialog();
}

// The full font lists are filled before the base class shows the window.
void SettingsDialog::showEvent(QShowEvent *event) {
    // A no-op after the first show, because of the m_fontListsFilled guard.
    fillFontLists();
    ToolWindow::showEvent(event);
    // A spontaneous show, such as a restore from the system, keeps the selection, size and tab bar
    // as they were.
    if (event->spontaneous())
        return;
    if (m_ui.orderList->count() > 0)
        m_ui.orderList->setCurrentRow(0);
    // The width is fixed at 579; the height follows the layout's size hint at the time of showing.
    const int h = sizeHint().height();
    setFixedSize(579, h);
    // The tab bar keeps where its arrows scrolled it; bring the page's tab
    // into view. The bar scrolls only on a change of tab, so step off and
    // back, unheard by the pages.
    QTabBar *bar = m_ui.tabs->tabBar();
    const int page = bar->currentIndex();
    // Needs at least two tabs to step away and back.
    if (page >= 0 && bar->count() > 1) {
        const QSignalBlocker quiet(bar);
        // For example, page 0 steps to 1 and back to 0, and page 5 steps to 0 and back to 5.
        // Blocking signals keeps the pages' handlers from hearing either change.
        bar->setCurrentIndex(page == 0 ? 1 : 0);
        bar->setCurrentIndex(page);
    }
}

// ---- the element order -----------------------------------------------------------

void SettingsDialog::editOrder(const std::function<void(OrderListEdit &)> &gesture) {
    // Runs one gesture on the order list with the current row, then redraws the list, selecting
    // the row held in `selected`.
    ensurePages();
    int selected = m_ui.orderList->currentRow();
    // The edit works on pageOrder().order itself, so the change appears in the live order that
    // writeOrder writes.
    OrderListEdit edit(pageOrder().order, selected);
    gesture(edit);
    showOrder(selected);
}

// Each of the four buttons and dragOrderItemTo is a single gesture passed to editOrder.
void SettingsDialog::moveUp() {
    editOrder([](OrderListEdit &e) { e.moveUp(); });
}

void SettingsDialog::moveDown() {
    editOrder([](OrderListEdit &e) { e.moveDown(); });
}

void SettingsDialog::insertBlankLine() {
    editOrder([](OrderListEdit &e) { e.insertSeparator(OrderListEdit::BlankLine); });
}

void SettingsDialog::insertSolidLine() {
    editOrder([](OrderListEdit &e) { e.insertSeparator(OrderListEdit::SolidLine); });
}

void SettingsDialog::deleteBlankLine() {
    // deleteSeparator reports whether the kind asked for was removed. When it returns false, a
    // message asks the user to select that kind of line.
    bool deleted = false;
    editOrder([&](OrderListEdit &e) { deleted = e.deleteSeparator(OrderListEdit::BlankLine); });
    if (!deleted)
        dialogs().messageAt(MsgSelectBlank, platform::MsgType::Custom, platform::mbOK, messagePosition());
}

void SettingsDialog::deleteSolidLine() {
    bool deleted = false;
    editOrder([&](OrderListEdit &e) { deleted = e.deleteSeparator(OrderListEdit::SolidLine); });
    if (!deleted)
        dialogs().messageAt(MsgSelectSolid, platform::MsgType::Custom, platform::mbOK, messagePosition());
}

// Moves the selected entry toward the row under the cursor during a drag.
void SettingsDialog::dragOrderItemTo(int row) {
    editOrder([row](OrderListEdit &e) { e.dragOver(row); });
}

// Drag handling for the order list's viewport; every event, including the ones consumed here, is
// first checked against that viewport.
bool SettingsDialog::eventFilter(QObject *watched, QEvent *event) {
    // m_ui.orderList is null until the pages are built.
    if (m_ui.orderList && watched == m_ui.orderList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            // A drag starts only on a left-button press over an item; a press on empty space ends
            // any drag.
            m_dragging = me->button() == Qt::LeftButton && m_ui.orderList->itemAt(me->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            // A move with the left button held moves the entry and is consumed, so the list's own
            // drag handling does not also see it.
            if (me->buttons() & Qt::LeftButton) {
                const int row = m_ui.orderList->row(m_ui.orderList->itemAt(me->position().toPoint()));
                command([&] { dragOrderItemTo(row); });
                return true;
            }
        }
    }
    // Everything else goes to ToolWindow's filter.
    return ToolWindow::eventFilter(watched, event);
}

// ---- folders ---------------------------------------------------------------------

void SettingsDialog::browse(QLineEdit *edit, const QString &section, const QString &key, const QString &defaultName) {
    // "0", "Default" and an empty field all mean no folder, so the dialog starts in the row's
    // default folder under the documents folder, for example documentsFolder() + "Lyrics".
    QString start = edit->text();
    if (start == QLatin1String("0") || start == QLatin1String("Default") || start.isEmpty())
        start = settingsStore().documentsFolder() + defaultName;
    // An empty result means no folder was chosen.
    const QString chosen = BrowseForFolder(dialogs(), this, BrowseTitle, start);
    // No answer (Cancel, or nothing that is a folder) keeps the folder the
    // user had: the field and the stored key stay as they are.
    if (chosen.isEmpty())
        return;
    // Stored at once, outside any grouped write; the field is updated only after the store call
    // returns.
    settingsStore().setValue(section, key, chosen);
    edit->setText(chosen);
}

// ---- colours ---------------------------------------------------------------------

QString SettingsDialog::customColorsPath() const { return settingsStore().appDataFolder() + CustomColorsFile; }

// Opens the colour chooser from the swatch's colour and sets the swatch to the chosen colour. The
// custom colours are loaded from their file before the chooser opens and saved back afterwards.
void SettingsDialog::chooseSwatchColor(ColorSwatch *swatch) {
    QList<QColor> custom = platform::CustomColorFile::load(customColorsPath());
    // A swatch colour that does not convert shows as black.
    QColor color = platform::toQColor(swatch->brushColor(), Qt::black);
    // An empty answer, such as Cancel, keeps the starting colour.
    if (const auto chosen = dialogs().chooseColor(this, color, &custom))
        color = *chosen;
    // The swatch is set even when nothing was chosen, in which case it gets its own colour back,
    // or black when it did not convert.
    swatch->setBrushColor(platform::fromQColor(color));
    // Saved after every use, so changes the chooser made to the custom list persist even without
    // OK.
    platform::CustomColorFile::save(customColorsPath(), custom);
}

}  // namespace tavrel::app
