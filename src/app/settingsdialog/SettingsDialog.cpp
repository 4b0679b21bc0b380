#include "app/settingsdialog/SettingsDialog.h"

#include "app/settingsdialog/FolderBrowser.h"
#include "app/settingsdialog/ColorSwatch.h"
#include "app/settingsdialog/OrderListEdit.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/mainwindow/SongActions.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/mainwindow/MainWindow.h"
#include "app/palettes/TagPalette.h"
#include "platform/CommandGuard.h"
#include "platform/CustomColorFile.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "settings/SettingsStore.h"

#include <algorithm>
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

SettingsDialog *Settings = nullptr;

namespace {

const QString kOne = QStringLiteral("1");

QStringList steps(int from, int to, int by) {
    QStringList out;
    for (int v = from; v <= to; v += by)
        out << QString::number(v);
    return out;
}

QStringList indentItems() { return steps(0, 68, 2) << QStringLiteral("75") << QStringLiteral("100"); }

QComboBox *combo(QWidget *parent, const QString &name, const QStringList &items = {}) {
    auto *cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->addItems(items);
    cb->setCurrentIndex(-1);
    return cb;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &caption) {
    auto *ckb = new QCheckBox(caption, parent);
    ckb->setObjectName(name);
    return ckb;
}

// A titled row of radio buttons; the button ids are the stored indices.
QButtonGroup *radioGroup(QWidget *parent, QLayout *into, const QString &name, const QString &title,
                         const QStringList &items) {
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name + QStringLiteral("Box"));
    auto *row = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        auto *rb = new QRadioButton(items.at(i), box);
        group->addButton(rb, i);
        row->addWidget(rb);
    }
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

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

}  // namespace

SettingsDialog::SettingsDialog(settings::SettingsStore &ini, platform::Dialogs &dialogs, QWidget *parent, FontQuery fonts)
    : ToolWindow(QStringLiteral("Settings"), SavedPlace{QStringLiteral("Settings"), true, false, true, false}, ini,
                 dialogs, parent),
      m_fonts(std::move(fonts)) {
    setObjectName(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // Process reads the element order from the start, and completing it may
    // write the settings: that, and any failure to, belongs to start-up. The
    // pages wait for first use.
    platform::runCommand(this->dialogs(), this, [&] { loadOrder(); });
    // The chord library outlives this dialog at shutdown.
    if (Chords)
        Chords->SetScales = [self = QPointer<SettingsDialog>(this)] {
            if (self)
                self->SetScales();
        };
}

// ---- building --------------------------------------------------------------------

void SettingsDialog::ensurePages() {
    if (pagesBuilt())
        return;
    buildPages();
    buildSchema();
    PCSettings->setCurrentIndex(0);
    // The order was read when the dialog was made; it is only shown here.
    platform::runCommand(dialogs(), this, [&] { loadValues(false); });
}

void SettingsDialog::setVisible(bool visible) {
    // Before the window shows its children: pages added later would stay hidden.
    if (visible)
        ensurePages();
    ToolWindow::setVisible(visible);
}

ColorSwatch *SettingsDialog::swatch(QWidget *parent, const QString &name) {
    auto *s = new ColorSwatch(parent);
    s->setObjectName(name);
    s->setFixedSize(40, 23);
    s->setToolTip(QStringLiteral("Click to change"));
    s->setCursor(Qt::PointingHandCursor);
    connect(s, &ColorSwatch::clicked, this, [this, s] {
        platform::runCommand(this->dialogs(), this, [&] { CD1ChangeColor(s); });
    });
    return s;
}

void SettingsDialog::buildPages() {
    auto *outer = new QVBoxLayout(this);
    PCSettings = new QTabWidget(this);
    PCSettings->setObjectName(QStringLiteral("PCSettings"));
    outer->addWidget(PCSettings);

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
        static_cast<QBoxLayout *>(into)->addLayout(row);
    };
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

    // Page 0: Tags
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        fontRow(page, v, QStringLiteral("Tags"), fnTags, fsTags);
        auto *indent = new QHBoxLayout;
        cbTagsIndent = combo(page, QStringLiteral("cbTagsIndent"), indentItems());
        indent->addWidget(new QLabel(QStringLiteral("Indent:"), page));
        indent->addWidget(cbTagsIndent);
        indent->addStretch();
        v->addLayout(indent);
        styleRow(page, v, QStringLiteral("Tags"), ckbTagsBold, ckbTagsItalics, ckbTagsUnderline);
        TagsPanel = samplePanel(page, QStringLiteral("TagsPanel"));
        v->addWidget(TagsPanel);
        auto *grid = new QGridLayout;
        const QList<std::pair<QString, ColorSwatch **>> tagSwatches{
            {QStringLiteral("Bridge"), &BridgeColor},       {QStringLiteral("Chorus"), &ChorusColor},
            {QStringLiteral("Comment"), &CommentColor},     {QStringLiteral("Intro"), &IntroColor},
            {QStringLiteral("Outro"), &OutroColor},         {QStringLiteral("Refrain"), &RefrainColor},
            {QStringLiteral("Verse"), &VerseColor},         {QStringLiteral("Start of Bridge"), &SOBColor},
            {QStringLiteral("Start of Chorus"), &SOCColor}, {QStringLiteral("Start of Verse"), &SOVColor},
            {QStringLiteral("Pre-Chorus"), &PreChorusColor}};
        const QStringList names{"BridgeColor", "ChorusColor", "CommentColor", "IntroColor",
                                "OutroColor",  "RefrainColor", "VerseColor", "SOBColor",
                                "SOCColor",    "SOVColor",     "PreChorusColor"};
        for (int i = 0; i < tagSwatches.size(); ++i) {
            grid->addWidget(new QLabel(tagSwatches.at(i).first, page), i / 3, (i % 3) * 2);
            *tagSwatches.at(i).second = swatch(page, names.at(i));
            grid->addWidget(*tagSwatches.at(i).second, i / 3, (i % 3) * 2 + 1);
        }
        v->addLayout(grid);
        ckbStayOnTop = check(page, QStringLiteral("ckbStayOnTop"), QStringLiteral("Tags and Chord Dialogs Stay On Top"));
        v->addWidget(ckbStayOnTop);
        v->addStretch();
        PCSettings->addTab(page, QStringLiteral("Tags"));
    }

    // Pages 1 to 3, 5 to 8, 10 and 11: the header elements; page 4: Tab.
    auto elementPage = [&](ElementControls &e, const QString &word, const QString &caption) {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        e.section = word;
        fontRow(page, v, word, e.fn, e.fs);
        styleRow(page, v, word, e.bold, e.italics, e.underline);
        if (word == QLatin1String("Title")) {
            ckbTitleAC = check(page, QStringLiteral("ckbTitleAC"), QStringLiteral("ALL CAPS"));
            v->addWidget(ckbTitleAC);
        }
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Color:"), page));
        e.color = swatch(page, word + QStringLiteral("Color"));
        row->addWidget(e.color);
        row->addStretch();
        v->addLayout(row);
        e.position = radioGroup(page, v, QStringLiteral("rg") + word, QStringLiteral("Position:"),
                                {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
        e.panel = samplePanel(page, word + QStringLiteral("Panel"));
        v->addWidget(e.panel);
        if (word == QLatin1String("UserDefine")) {
            EditUserDefine = new QLineEdit(page);
            EditUserDefine->setObjectName(QStringLiteral("EditUserDefine"));
            auto *f = new QFormLayout;
            f->addRow(QStringLiteral("User Define Text:"), EditUserDefine);
            v->addLayout(f);
        }
        if (word == QLatin1String("CCLIMem")) {
            EditCCLINum = new QLineEdit(page);
            EditCCLINum->setObjectName(QStringLiteral("EditCCLINum"));
            auto *f = new QFormLayout;
            f->addRow(QStringLiteral("CCLI Member number:"), EditCCLINum);
            v->addLayout(f);
        }
        v->addStretch();
        PCSettings->addTab(page, caption);
    };
    elementPage(Title, QStringLiteral("Title"), QStringLiteral("Title"));
    elementPage(Author, QStringLiteral("Author"), QStringLiteral("Author"));
    elementPage(Capo, QStringLiteral("Capo"), QStringLiteral("Capo"));
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        fontRow(page, v, QStringLiteral("Tab"), fnTab, fsTab);
        styleRow(page, v, QStringLiteral("Tab"), ckbTabBold, ckbTabItalics, ckbTabUnderline);
        colorRow(page, v, {{QStringLiteral("Tab"), &SOTTabColor}, {QStringLiteral("Tab Back Color"), &SOTBackColor}});
        SOTTabColor->setObjectName(QStringLiteral("SOTTabColor"));
        rgTab = radioGroup(page, v, QStringLiteral("rgTab"), QStringLiteral("Position:"),
                           {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
        TabPanel = samplePanel(page, QStringLiteral("TabPanel"));
        v->addWidget(TabPanel);
        v->addStretch();
        PCSettings->addTab(page, QStringLiteral("Tab"));
    }
    elementPage(Key, QStringLiteral("Key"), QStringLiteral("Key"));
    elementPage(Bpm, QStringLiteral("Bpm"), QStringLiteral("Bpm"));
    elementPage(Copyright, QStringLiteral("Copyright"), QStringLiteral("Copyright"));
    elementPage(UserDefine, QStringLiteral("UserDefine"), QStringLiteral("User Define"));

    // Page 9: Chords/Lyrics
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        fontRow(page, v, QStringLiteral("ChordLyrics"), fnChordLyrics, fsChordLyrics);
        auto *indent = new QHBoxLayout;
        cbChordLyricsIndent = combo(page, QStringLiteral("cbChordLyricsIndent"), indentItems());
        indent->addWidget(new QLabel(QStringLiteral("Indent:"), page));
        indent->addWidget(cbChordLyricsIndent);
        indent->addStretch();
        v->addLayout(indent);
        auto *chordBox = new QGroupBox(QStringLiteral("Chord Name Attributes:"), page);
        auto *cv = new QVBoxLayout(chordBox);
        ckbCrdBold = check(chordBox, QStringLiteral("ckbCrdBold"), QStringLiteral("Bold"));
        ckbChordItalics = check(chordBox, QStringLiteral("ckbChordItalics"), QStringLiteral("Italics"));
        ckbChordUnderline = check(chordBox, QStringLiteral("ckbChordUnderline"), QStringLiteral("Underline"));
        ChordColor = swatch(chordBox, QStringLiteral("ChordColor"));
        auto *cr = new QHBoxLayout;
        for (QWidget *w : {static_cast<QWidget *>(ckbCrdBold), static_cast<QWidget *>(ckbChordItalics),
                           static_cast<QWidget *>(ckbChordUnderline), static_cast<QWidget *>(ChordColor)})
            cr->addWidget(w);
        cv->addLayout(cr);
        ChordPanel = samplePanel(chordBox, QStringLiteral("ChordPanel"));
        cv->addWidget(ChordPanel);
        v->addWidget(chordBox);
        auto *lyricBox = new QGroupBox(QStringLiteral("Lyric Line Attributes:"), page);
        auto *lv = new QVBoxLayout(lyricBox);
        ckbLLBold = check(lyricBox, QStringLiteral("ckbLLBold"), QStringLiteral("Bold"));
        ckbLyricsItalics = check(lyricBox, QStringLiteral("ckbLyricsItalics"), QStringLiteral("Italics"));
        ckbLyricsUnderline = check(lyricBox, QStringLiteral("ckbLyricsUnderline"), QStringLiteral("Underline"));
        LYRICScOLOR = swatch(lyricBox, QStringLiteral("LYRICScOLOR"));
        auto *lr = new QHBoxLayout;
        for (QWidget *w : {static_cast<QWidget *>(ckbLLBold), static_cast<QWidget *>(ckbLyricsItalics),
                           static_cast<QWidget *>(ckbLyricsUnderline), static_cast<QWidget *>(LYRICScOLOR)})
            lr->addWidget(w);
        lv->addLayout(lr);
        LyricsPanel = samplePanel(lyricBox, QStringLiteral("LyricsPanel"));
        lv->addWidget(LyricsPanel);
        v->addWidget(lyricBox);
        auto *bottom = new QHBoxLayout;
        rgWarnings = radioGroup(page, bottom, QStringLiteral("rgWarnings"), QStringLiteral("Chord Warnings:"),
                                {QStringLiteral("Yes"), QStringLiteral("No")});
        auto *editorBox = new QGroupBox(QStringLiteral("Editor Fonts:"), page);
        auto *eb = new QHBoxLayout(editorBox);
        ckbCrdLL = check(editorBox, QStringLiteral("ckbCrdLL"), QStringLiteral("Bold"));
        fsEditor = combo(editorBox, QStringLiteral("fsEditor"),
                         {"8", "9", "10", "11", "12", "14", "16", "18", "20"});
        eb->addWidget(ckbCrdLL);
        eb->addWidget(fsEditor);
        bottom->addWidget(editorBox);
        auto *sortBox = new QGroupBox(QStringLiteral("Sort the Chords:"), page);
        auto *sb = new QHBoxLayout(sortBox);
        ckbSort = check(sortBox, QStringLiteral("ckbSort"), QStringLiteral("UnSorted"));
        sb->addWidget(ckbSort);
        bottom->addWidget(sortBox);
        v->addLayout(bottom);
        v->addStretch();
        PCSettings->addTab(page, QStringLiteral("Chords/Lyrics"));
    }
    elementPage(CCLISong, QStringLiteral("CCLISong"), QStringLiteral("CCLI Song"));
    elementPage(CCLIMem, QStringLiteral("CCLIMem"), QStringLiteral("CCLI License"));

    // Page 12: Lyric Sheet Options
    {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        auto *allow = new QGroupBox(QStringLiteral("Allow these items on Lyric Sheets:"), page);
        auto *ag = new QGridLayout(allow);
        const QList<std::tuple<QCheckBox **, const char *, const char *>> boxes{
            {&ckbAuthor, "ckbAuthor", "Author"},
            {&ckbKeyof, "ckbKeyof", "Key of: (text)"},
            {&ckbKey, "ckbKey", "Key"},
            {&ckbBpmText, "ckbBpmText", "Bpm (text)"},
            {&ckbBpm, "ckbBpm", "Bpm"},
            {&ckbHide, "ckbHide", "Hide Start of"},
            {&ckbCapo, "ckbCapo", "Capo"},
            {&ckbCopyright, "ckbCopyright", "Copyright"},
            {&ckbChordsUsed, "ckbChordsUsed", "Chords used (text)"},
            {&ckbChordDia, "ckbChordDia", "Chord diagrams"},
            {&ckbChordVar, "ckbChordVar", "Chord Variations"},
            {&ckbUserDefine, "ckbUserDefine", "User Defined (text)"},
            {&ckbCCLISong, "ckbCCLISong", "CCLI Song number"},
            {&ckbCCLIMem, "ckbCCLIMem", "CCLI Member number"}};
        for (int i = 0; i < boxes.size(); ++i) {
            auto [target, name, caption] = boxes.at(i);
            *target = check(allow, QLatin1String(name), QLatin1String(caption));
            ag->addWidget(*target, i % 5, i / 5);
        }
        grid->addWidget(allow, 0, 0, 1, 2);
        auto *left = new QVBoxLayout;
        grid->addLayout(left, 1, 0);

        auto *order = new QGroupBox(QStringLiteral("Insert Order:"), page);
        auto *og = new QGridLayout(order);
        lbOrderList = new QListWidget(order);
        lbOrderList->setObjectName(QStringLiteral("lbOrderList"));
        lbOrderList->setSelectionMode(QAbstractItemView::SingleSelection);
        lbOrderList->setMinimumWidth(120);
        lbOrderList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lbOrderList->viewport()->installEventFilter(this);
        og->addWidget(lbOrderList, 0, 0, 6, 1);
        auto button = [&](QPushButton *&b, const char *name, const char *caption, int row) {
            b = new QPushButton(QLatin1String(caption), order);
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            b->setObjectName(QLatin1String(name));
            og->addWidget(b, row, 1);
        };
        button(btnMoveUp, "btnMoveUp", "Move Up", 0);
        button(btnMoveDown, "btnMoveDown", "Move Down", 1);
        button(btnInsertBlank, "btnInsertBlank", "Insert Blank Line", 2);
        button(btnDeleteBlank, "btnDeleteBlank", "Delete Blank Line", 3);
        button(btnInsertSolid, "btnInsertSolid", "Insert Solid line", 4);
        button(btnDeleteSolid, "btnDeleteSolid", "Delete Solid Line", 5);
        btnMoveUp->setToolTip(QStringLiteral("Move selected up"));
        btnMoveDown->setToolTip(QStringLiteral("Move selected down"));
        grid->addWidget(order, 1, 1);

        auto *foot = new QGroupBox(QStringLiteral("Footer on printer page:"), page);
        auto *fl = new QHBoxLayout(foot);
        ckbNoFoot = check(foot, QStringLiteral("ckbNoFoot"), QStringLiteral("Not Allow"));
        fl->addWidget(ckbNoFoot);
        auto *save = new QGroupBox(QStringLiteral("Save on process file:"), page);
        auto *sl = new QHBoxLayout(save);
        ckbSaveOnSend = check(save, QStringLiteral("ckbSaveOnSend"), QStringLiteral("Not Allow"));
        sl->addWidget(ckbSaveOnSend);
        auto *small = new QVBoxLayout;
        small->addWidget(foot);
        small->addWidget(save);
        left->addLayout(small);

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
        left->addWidget(margins(QStringLiteral("Lyric Sheet Margins:"), QStringLiteral("cbRVE"), cbRVELeft, cbRVERight,
                                cbRVETop, cbRVEBot));
        left->addWidget(margins(QStringLiteral("Printer Margins:"), QStringLiteral("cbPrint"), cbPrintLeft,
                                cbPrintRight, cbPrintTop, cbPrintBot));
        PCSettings->addTab(page, QStringLiteral("Lyric Sheet Options"));
    }

    // Page 13: Word Sheet Options
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *allow = new QGroupBox(QStringLiteral("Allow these tags on Word Sheets"), page);
        auto *ag = new QGridLayout(allow);
        const QList<std::tuple<QCheckBox **, const char *, const char *>> boxes{
            {&ckbAuthorWords, "ckbAuthorWords", "Author"},
            {&ckbTitleWords, "ckbTitleWords", "Title"},
            {&ckbCopyrightWords, "ckbCopyrightWords", "Copyright"},
            {&ckbSongCCLIWords, "ckbSongCCLIWords", "Song CCLI#"},
            {&ckbBridgeWords, "ckbBridgeWords", "Bridge"},
            {&ckbChorusWords, "ckbChorusWords", "Chorus"},
            {&ckbCommentWords, "ckbCommentWords", "Comment"},
            {&ckbRefrainWords, "ckbRefrainWords", "Refrain"},
            {&ckbVerseWords, "ckbVerseWords", "Verse"},
            {&ckbPreChorusWords, "ckbPreChorusWords", "Pre-Chorus"},
            {&ckbBlankWords, "ckbBlankWords", "Blank lines"},
            {&ckbIndentWords, "ckbIndentWords", "Indents"}};
        for (int i = 0; i < boxes.size(); ++i) {
            auto [target, name, caption] = boxes.at(i);
            *target = check(allow, QLatin1String(name), QLatin1String(caption));
            ag->addWidget(*target, i % 6, i / 6);
        }
        v->addWidget(allow);
        auto *f = new QFormLayout;
        EditWSHeader = new QLineEdit(page);
        EditWSHeader->setObjectName(QStringLiteral("EditWSHeader"));
        f->addRow(QStringLiteral("Word Sheets Header:"), EditWSHeader);
        fsWords = combo(page, QStringLiteral("fsWords"), {"8", "9", "10", "12", "14", "16"});
        f->addRow(QStringLiteral("Font size for 2-column printing:"), fsWords);
        v->addLayout(f);
        v->addStretch();
        PCSettings->addTab(page, QStringLiteral("Word Sheet Options"));
    }

    // Page 14: Folder Options
    {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        auto *box = new QGroupBox(QStringLiteral("Default Directories:"), page);
        auto *g = new QGridLayout(box);
        const QList<std::tuple<QLineEdit **, QPushButton **, const char *, const char *>> rows{
            {&EditSEOpen, &btnBrowseSEOpen, "SEOpen", "Editor default open directory:"},
            {&EditSESave, &btnBrowseSESave, "SESave", "Editor default save directory:"},
            {&EditLEOpen, &btnBrowseLEOpen, "LEOpen", "Preview default open directory:"},
            {&EditLESave, &btnBrowseLESave, "LESave", "Preview default save directory:"},
            {&EditWSSave, &btnBrowseWSSave, "WSSave", "Word Sheets default save directory:"}};
        for (int i = 0; i < rows.size(); ++i) {
            auto [edit, btn, word, caption] = rows.at(i);
            g->addWidget(new QLabel(QLatin1String(caption), box), i * 2, 0, 1, 2);
            *edit = new QLineEdit(box);
            (*edit)->setObjectName(QStringLiteral("Edit") + QLatin1String(word));
            // Only Browse changes a folder: it writes at once, OK does not.
            (*edit)->setReadOnly(true);
            *btn = new QPushButton(QStringLiteral("Browse"), box);
            (*btn)->setObjectName(QStringLiteral("btnBrowse") + QLatin1String(word));
            g->addWidget(*edit, i * 2 + 1, 0);
            g->addWidget(*btn, i * 2 + 1, 1);
        }
        v->addWidget(box);
        v->addStretch();
        PCSettings->addTab(page, QStringLiteral("Folder Options"));
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnApply = new QPushButton(QStringLiteral("Apply"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    setEscapeButton(btnCancel);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    Fake = new ColorSwatch(this);
    Fake->setObjectName(QStringLiteral("Fake"));
    Fake->setBrushColor(platform::StringToColor(QStringLiteral("clNavy")));
    Fake->hide();
    KQZshape1 = new ColorSwatch(this);
    KQZshape1->setObjectName(QStringLiteral("KQZshape1"));
    KQZshape1->lower();
    KQZshape1->hide();
    connect(KQZshape1, &ColorSwatch::clicked, this, [this] {
        platform::runCommand(dialogs(), this, [&] { CD1ChangeColor(KQZshape1); });
    });

    // ---- wiring ----
    auto command = [this](auto member) {
        return [this, member] { platform::runCommand(dialogs(), this, [&] { (this->*member)(); }); };
    };
    connect(btnOK, &QPushButton::clicked, this, command(&SettingsDialog::btnOKClick));
    connect(btnApply, &QPushButton::clicked, this, command(&SettingsDialog::btnApplyClick));
    connect(btnCancel, &QPushButton::clicked, this, command(&SettingsDialog::btnCancelClick));
    connect(btnMoveUp, &QPushButton::clicked, this, command(&SettingsDialog::btnMoveUpClick));
    connect(btnMoveDown, &QPushButton::clicked, this, command(&SettingsDialog::btnMoveDownClick));
    connect(btnInsertBlank, &QPushButton::clicked, this, command(&SettingsDialog::btnInsertBlankClick));
    connect(btnInsertSolid, &QPushButton::clicked, this, command(&SettingsDialog::btnInsertSolidClick));
    connect(btnDeleteBlank, &QPushButton::clicked, this, command(&SettingsDialog::btnDeleteBlankClick));
    connect(btnDeleteSolid, &QPushButton::clicked, this, command(&SettingsDialog::btnDeleteSolidClick));
    connect(btnBrowseSEOpen, &QPushButton::clicked, this, command(&SettingsDialog::btnBrowseSEOpenClick));
    connect(btnBrowseSESave, &QPushButton::clicked, this, command(&SettingsDialog::btnBrowseSESaveClick));
    connect(btnBrowseLEOpen, &QPushButton::clicked, this, command(&SettingsDialog::btnBrowseLEOpenClick));
    connect(btnBrowseLESave, &QPushButton::clicked, this, command(&SettingsDialog::btnBrowseLESaveClick));
    connect(btnBrowseWSSave, &QPushButton::clicked, this, command(&SettingsDialog::btnBrowseWSSaveClick));
    connect(ckbNoFoot, &QCheckBox::toggled, this, command(&SettingsDialog::ckbNoFootClick));
    connect(ckbSaveOnSend, &QCheckBox::toggled, this, command(&SettingsDialog::ckbSaveOnSendClick));
    connect(ckbSort, &QCheckBox::toggled, this, command(&SettingsDialog::ckbSortClick));
}

void SettingsDialog::buildSchema() {
    const QList<ElementControls *> elements{&Title, &Author, &Capo, &Key, &Bpm, &Copyright, &UserDefine, &CCLISong, &CCLIMem};
    const QString fontBold = QStringLiteral("FontBold"), fontItalics = QStringLiteral("FontItalics"),
                  fontUnderLine = QStringLiteral("FontUnderLine");
    auto styleChecks = [&](const QString &sec, QCheckBox *b, QCheckBox *i, QCheckBox *u) {
        m_checks.push_back({b, {sec, fontBold}});
        m_checks.push_back({i, {sec, fontItalics}});
        m_checks.push_back({u, {sec, fontUnderLine}});
    };

    // Check boxes and radio groups, section by section.
    for (ElementControls *e : elements) {
        styleChecks(e->section, e->bold, e->italics, e->underline);
        if (e == &Title)
            m_checks.push_back({ckbTitleAC, {QStringLiteral("Title"), QStringLiteral("AllCaps")}});
        m_radios.push_back({e->position, {e->section, QStringLiteral("Position")}});
    }
    styleChecks(QStringLiteral("Tab"), ckbTabBold, ckbTabItalics, ckbTabUnderline);
    m_radios.push_back({rgTab, {QStringLiteral("Tab"), QStringLiteral("Position")}});
    styleChecks(QStringLiteral("Tags"), ckbTagsBold, ckbTagsItalics, ckbTagsUnderline);
    styleChecks(QStringLiteral("Chords"), ckbCrdBold, ckbChordItalics, ckbChordUnderline);
    m_checks.push_back({ckbSort, {QStringLiteral("Chords"), QStringLiteral("Sorted")}});
    styleChecks(QStringLiteral("Lyrics"), ckbLLBold, ckbLyricsItalics, ckbLyricsUnderline);
    m_radios.push_back({rgWarnings, {QStringLiteral("Warnings"), QStringLiteral("OnOff")}});
    m_checks.push_back({ckbCrdLL, {QStringLiteral("CrdLL"), QStringLiteral("FontBold")}});
    const QString allowLS = QStringLiteral("AllowLS");
    const QList<std::pair<QCheckBox *, const char *>> ls{
        {ckbAuthor, "Author"},     {ckbKeyof, "Key of (text)"},       {ckbKey, "Key"},
        {ckbBpmText, "Bpm (text)"}, {ckbBpm, "Bpm"},                   {ckbHide, "Hide start of"},
        {ckbCapo, "Capo"},         {ckbCopyright, "Copyright"},       {ckbChordsUsed, "Chords used (text)"},
        {ckbChordDia, "Chord diagrams"}, {ckbChordVar, "Chord vars"}, {ckbUserDefine, "User Define"},
        {ckbCCLISong, "CCLISong"}, {ckbCCLIMem, "CCLIMem"},           {ckbNoFoot, "NoFoot"}};
    for (const auto &[box, key] : ls)
        m_checks.push_back({box, {allowLS, QLatin1String(key)}});
    m_checks.push_back({ckbSaveOnSend, {QStringLiteral("Send"), QStringLiteral("Save")}});
    const QString allowWS = QStringLiteral("AllowWS");
    const QList<std::pair<QCheckBox *, const char *>> ws{
        {ckbAuthorWords, "Author"},     {ckbTitleWords, "Title"},         {ckbCopyrightWords, "Copyright"},
        {ckbSongCCLIWords, "CCLI Song#"}, {ckbBridgeWords, "Bridge"},     {ckbChorusWords, "Chorus"},
        {ckbCommentWords, "Comment"},   {ckbRefrainWords, "Refrain"},     {ckbVerseWords, "Verse"},
        {ckbPreChorusWords, "PreChorus"}, {ckbBlankWords, "Blank Lines"}, {ckbIndentWords, "Indents"}};
    for (const auto &[box, key] : ws)
        m_checks.push_back({box, {allowWS, QLatin1String(key)}});

    // Font pairs, in loading order.
    m_fontPairs = {{fnTags, fsTags, QStringLiteral("Tags")}};
    for (ElementControls *e : elements) {
        if (e == &CCLISong)
            continue;
        if (e == &CCLIMem)
            continue;
        m_fontPairs.push_back({e->fn, e->fs, e->section});
    }
    m_fontPairs.push_back({CCLISong.fn, CCLISong.fs, CCLISong.section});
    m_fontPairs.push_back({CCLIMem.fn, CCLIMem.fs, CCLIMem.section});
    m_fontPairs.push_back({fnChordLyrics, fsChordLyrics, QStringLiteral("ChordLyrics")});
    m_fontPairs.push_back({fnTab, fsTab, QStringLiteral("Tab")});

    // The other lists.
    const QString rve = QStringLiteral("RVE"), rvePrint = QStringLiteral("RVEPrint");
    m_lists = {{fsEditor, {QStringLiteral("Editor"), QStringLiteral("FontSize")}},
               {cbRVETop, {rve, QStringLiteral("Top")}},
               {cbRVEBot, {rve, QStringLiteral("Bottom")}},
               {cbRVELeft, {rve, QStringLiteral("Left")}},
               {cbRVERight, {rve, QStringLiteral("Right")}},
               {cbPrintTop, {rvePrint, QStringLiteral("Top")}},
               {cbPrintBot, {rvePrint, QStringLiteral("Bottom")}},
               {cbPrintLeft, {rvePrint, QStringLiteral("Left")}},
               {cbPrintRight, {rvePrint, QStringLiteral("Right")}},
               {fsWords, {QStringLiteral("WSFont"), QStringLiteral("FontSize")}},
               {cbChordLyricsIndent, {QStringLiteral("ChordLyrics"), QStringLiteral("Indent")}},
               {cbTagsIndent, {QStringLiteral("Tags"), QStringLiteral("Indent")}}};

    m_texts = {{EditWSHeader, {QStringLiteral("WordSheets"), QStringLiteral("Header")}},
               {EditUserDefine, {QStringLiteral("UserDefine"), QStringLiteral("Text")}},
               {EditCCLINum, {QStringLiteral("CCLIMem"), QStringLiteral("Text")}}};

    const QString tagColors = QStringLiteral("TagColors");
    m_colors = {{BridgeColor, {tagColors, QStringLiteral("Bridge")}},
                {ChorusColor, {tagColors, QStringLiteral("Chorus")}},
                {CommentColor, {tagColors, QStringLiteral("Comment")}},
                {IntroColor, {tagColors, QStringLiteral("Intro")}},
                {OutroColor, {tagColors, QStringLiteral("Outro")}},
                {RefrainColor, {tagColors, QStringLiteral("Refrain")}},
                {VerseColor, {tagColors, QStringLiteral("Verse")}},
                {SOBColor, {tagColors, QStringLiteral("SOB")}},
                {SOCColor, {tagColors, QStringLiteral("SOC")}},
                {SOVColor, {tagColors, QStringLiteral("SOV")}},
                {PreChorusColor, {tagColors, QStringLiteral("PreChorus")}}};
    for (ElementControls *e : elements)
        m_colors.push_back({e->color, {e->section, QStringLiteral("Color")}});
    m_colors.push_back({SOTTabColor, {QStringLiteral("Tab"), QStringLiteral("Tab")}});
    m_colors.push_back({SOTBackColor, {QStringLiteral("Tab"), QStringLiteral("Back")}});
    m_colors.push_back({ChordColor, {QStringLiteral("Chords"), QStringLiteral("Color")}});
    m_colors.push_back({LYRICScOLOR, {QStringLiteral("Lyrics"), QStringLiteral("Color")}});

    // The samples follow the font, size and style boxes of pages 0 to 11.
    auto follow = [this](QObject *o) {
        if (auto *cb = qobject_cast<QComboBox *>(o))
            connect(cb, &QComboBox::currentIndexChanged, this, [this] { StateChanged(); });
        else if (auto *ckb = qobject_cast<QCheckBox *>(o))
            connect(ckb, &QCheckBox::toggled, this, [this] { StateChanged(); });
    };
    for (const FontPair &p : m_fontPairs) {
        follow(p.fn);
        follow(p.fs);
    }
    for (QCheckBox *b : {ckbTagsBold, ckbTagsItalics, ckbTagsUnderline, ckbTabBold, ckbTabItalics, ckbTabUnderline,
                         ckbCrdBold, ckbChordItalics, ckbChordUnderline, ckbLLBold, ckbLyricsItalics,
                         ckbLyricsUnderline, ckbTitleAC})
        follow(b);
    for (ElementControls *e : elements)
        for (QCheckBox *b : {e->bold, e->italics, e->underline})
            follow(b);
}

// ---- values ------------------------------------------------------------------------

void SettingsDialog::ReadCheckBoxValue(QCheckBox *CKB, const QString &sec, const QString &val) {
    iniSave().ReadCKB(sec, val, CKB);
}

void SettingsDialog::SaveCheckBoxValue(QCheckBox *CKB, const QString &sec, const QString &val) {
    iniSave().SaveCKB(CKB, sec, val);
}

void SettingsDialog::ReadRadioGroupValue(QButtonGroup *RG, const QString &sec, const QString &val) {
    iniSave().ReadRGInt(sec, val, RG);
}

void SettingsDialog::SaveRadioGroupValue(QButtonGroup *RG, const QString &sec, const QString &val) {
    iniSave().SaveIntRG(sec, val, RG->checkedId());
}

void SettingsDialog::GetColorValue(ColorSwatch *Shape, const QString &sec, const QString &val) {
    // A colour text that is neither a name nor a number loads as the default.
    platform::TColor c = 0;
    if (!platform::tryStringToColor(iniSave().ConfigFile()->readString(sec, val, DefaultColorText), &c))
        c = platform::StringToColor(DefaultColorText);
    Shape->setBrushColor(c);
}

void SettingsDialog::SaveColorValue(ColorSwatch *Shape, const QString &sec, const QString &val) {
    iniSave().SaveStr(sec, val, platform::ColorToString(Shape->brushColor()));
}

void SettingsDialog::GetFolders(const QString &Dir, const QString &Folder, QLineEdit *Edit) {
    Edit->setText(iniSave().ReadStr(Dir, Folder));
}

void SettingsDialog::SetFolders(const QString &Dir, const QString &Folder, const QString &Path) {
    iniSave().SaveStr(Dir, Folder, Path);
}

sheet::PageOrder &SettingsDialog::pageOrder() {
    if (Main)
        return Main->process().pageOrder();
    return m_ownOrder;
}

void SettingsDialog::showOrder(int selected) {
    const QSignalBlocker quiet(lbOrderList);
    lbOrderList->clear();
    lbOrderList->addItems(pageOrder().order);
    if (selected >= 0 && selected < lbOrderList->count())
        lbOrderList->setCurrentRow(selected);
}

void SettingsDialog::loadOrder() {
    pageOrder().load(iniSave());
    if (Main)
        Main->process().setPageOrderLoaded();
}

void SettingsDialog::ReadInsertOrder() {
    ensurePages();
    loadOrder();
    showOrder(-1);
}

void SettingsDialog::AddToOrderList() {
    ensurePages();
    if (pageOrder().AddToOrderList())
        WriteInsertOrder();
    showOrder(lbOrderList->currentRow());
}

void SettingsDialog::WriteInsertOrder() { pageOrder().WriteInsertOrder(iniSave()); }

void SettingsDialog::GetTheFonts() {
    ensurePages();
    const QStringList families = m_fonts.families();
    for (const FontPair &p : m_fontPairs) {
        if (p.fn == fnChordLyrics)
            continue;
        const QSignalBlocker quiet(p.fn);
        p.fn->clear();
        if (m_fontListsFilled) {
            p.fn->addItems(families);
        } else {
            const QString name = iniSave().ReadStr(p.section, QStringLiteral("FontName"));
            if (families.contains(name))
                p.fn->addItem(name);
        }
        p.fn->setCurrentIndex(-1);
    }
}

void SettingsDialog::CrdLyricFonts() {
    ensurePages();
    const QSignalBlocker quiet(fnChordLyrics);
    fnChordLyrics->clear();
    if (m_fontListsFilled) {
        fnChordLyrics->addItems(FontChoices::FixedPitchFamilies(m_fonts));
    } else {
        const QString name = iniSave().ReadStr(QStringLiteral("ChordLyrics"), QStringLiteral("FontName"));
        if (m_fonts.families().contains(name) && FontChoices::IsFixedPitchFamily(name, m_fonts))
            fnChordLyrics->addItem(name);
    }
    fnChordLyrics->setCurrentIndex(-1);
}

void SettingsDialog::fillFontLists() {
    if (m_fontListsFilled)
        return;
    m_fontListsFilled = true;
    const QStringList families = m_fonts.families();
    const QStringList fixed = FontChoices::FixedPitchFamilies(m_fonts);
    for (const FontPair &p : m_fontPairs) {
        const QSignalBlocker quiet(p.fn);
        const int chosen = p.fn->currentIndex();
        const QString name = chosen >= 0 ? p.fn->itemText(chosen) : QString();
        p.fn->clear();
        p.fn->addItems(p.fn == fnChordLyrics ? fixed : families);
        p.fn->setCurrentIndex(chosen >= 0 ? p.fn->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
    }
}

void SettingsDialog::GetValues() {
    ensurePages();
    loadValues(true);
}

void SettingsDialog::loadValues(bool readOrder) {
    settings::SettingsStore &ini = iniSave();
    const bool wasLoading = m_loading;
    m_loading = true;
    struct Done {
        bool &flag, was;
        ~Done() { flag = was; }
    } done{m_loading, wasLoading};

    CrdLyricFonts();
    GetTheFonts();
    if (readOrder)
        loadOrder();
    showOrder(-1);
    GetFolders(QStringLiteral("SEOpen"), QStringLiteral("OpenDir"), EditSEOpen);
    GetFolders(QStringLiteral("SESave"), QStringLiteral("SaveDir"), EditSESave);
    GetFolders(QStringLiteral("LEOpen"), QStringLiteral("OpenDir"), EditLEOpen);
    GetFolders(QStringLiteral("LESave"), QStringLiteral("SaveDir"), EditLESave);
    GetFolders(QStringLiteral("WSSave"), QStringLiteral("SaveDir"), EditWSSave);
    for (const FontPair &p : m_fontPairs) {
        ini.SetCBIDX(p.section, QStringLiteral("FontName"), p.fn);
        const int chosen = p.fn->currentIndex();
        FontChoices::FillFontSizes(chosen >= 0 ? p.fn->itemText(chosen) : QString(), p.fs, m_fonts);
        ini.SetfsCBIDX(p.section, QStringLiteral("FontSize"), p.fs);
    }
    ini.SetfsCBIDX(QStringLiteral("Editor"), QStringLiteral("FontSize"), fsEditor);
    for (const ListEntry &l : m_lists)
        if (l.list != fsEditor)
            ini.SetCBIDX(l.at.section, l.at.key, l.list);
    for (const TextEntry &t : m_texts)
        t.edit->setText(ini.ReadStr(t.at.section, t.at.key));
    for (const ColorEntry &c : m_colors)
        GetColorValue(c.swatch, c.at.section, c.at.key);
    ReadCheckBoxValue(ckbStayOnTop, QStringLiteral("TagsChords"), QStringLiteral("OnTop"));
    for (const CheckEntry &c : m_checks)
        ReadCheckBoxValue(c.box, c.at.section, c.at.key);
    for (const RadioEntry &r : m_radios)
        ReadRadioGroupValue(r.group, r.at.section, r.at.key);
    // The toggles state their caption whether or not loading changed them.
    ckbSort->setText(ckbSort->isChecked() ? QStringLiteral("Sorted") : QStringLiteral("UnSorted"));
    if (ckbNoFoot->isChecked()) {
        ckbNoFoot->setText(QStringLiteral("Allow"));
        cbPrintBot->setCurrentIndex(3);
    }
    if (ckbSaveOnSend->isChecked())
        ckbSaveOnSend->setText(QStringLiteral("Allow"));
    pageOrder().sorted = ckbSort->isChecked();
    pageOrder().saveOnProcess = ckbSaveOnSend->isChecked();
    for (int page = 0; page <= 11; ++page)
        refreshSample(page);
    m_read = storedValues();
    m_readOrder = pageOrder().order;
}

void SettingsDialog::SetValues() {
    ensurePages();
    storeValues();
    applyStayOnTop();
}

void SettingsDialog::storeValues(const std::function<void()> &alsoWrite) {
    // One write of the whole file: a failure leaves every stored value as it
    // was, and nothing the values drive is applied.
    StoredValues written;
    iniSave().WriteTogether([&] {
        written = writeKeepingValuesStoredElsewhere();
        if (alsoWrite)
            alsoWrite();
    });
    m_read = written;
    m_readOrder = pageOrder().order;
    // The file may now hold a value another copy of the program stored and
    // this dialog kept: the controls show the file, not what they held.
    const int row = lbOrderList->currentRow();
    loadValues(false);
    showOrder(row);
}

SettingsDialog::StoredValues SettingsDialog::storedValues() const {
    StoredValues out;
    const platform::IniFile &file = *iniSave().ConfigFile();
    for (const QString &section : file.readSections()) {
        const QString folded = section.toCaseFolded() + u'\n';
        for (const QString &line : file.readSectionValues(section)) {
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq);
            // The first of a repeated section or key is the one read.
            if (!out.contains(folded + key.toCaseFolded()))
                out.insert(folded + key.toCaseFolded(), {section, key, line.mid(eq + 1)});
        }
    }
    return out;
}

SettingsDialog::StoredValues SettingsDialog::writeKeepingValuesStoredElsewhere() {
    platform::IniFile &file = *iniSave().ConfigFile();
    const StoredValues before = storedValues();
    const QStringList orderBefore = sheet::PageOrder::stored(iniSave());
    // The element order is one list, Process's as well as the dialog's: left
    // as it was read here, it follows the file's whole.
    if (pageOrder().order == m_readOrder && !orderBefore.isEmpty() && orderBefore != m_readOrder) {
        pageOrder().order = orderBefore;
        showOrder(lbOrderList->currentRow());
    }
    writeValues();
    const StoredValues after = storedValues();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (it->section.compare(QLatin1String("Order"), Qt::CaseInsensitive) == 0)
            continue;
        const auto read = m_read.constFind(it.key());
        const auto now = before.constFind(it.key());
        if (read == m_read.cend() || now == before.cend())
            continue;
        if (it->value == read->value && now->value != read->value)
            file.writeString(now->section, now->key, now->value);
    }
    return after;
}

void SettingsDialog::writeValues() {
    settings::SettingsStore &ini = iniSave();
    WriteInsertOrder();
    SaveCheckBoxValue(ckbStayOnTop, QStringLiteral("TagsChords"), QStringLiteral("OnTop"));
    for (const CheckEntry &c : m_checks)
        SaveCheckBoxValue(c.box, c.at.section, c.at.key);
    for (const RadioEntry &r : m_radios)
        SaveRadioGroupValue(r.group, r.at.section, r.at.key);
    // A font list shows no choice only when the stored text is not among its
    // items (a family not installed here, a size not offered for it); the
    // user cannot choose nothing, so the stored text stays. An empty size
    // would stop every page build.
    auto saveFontChoice = [&ini](const QString &section, const QString &key, const QComboBox *list) {
        if (list->currentIndex() < 0 && ini.ConfigFile()->valueExists(section, key))
            return;
        ini.SaveCBValue(section, key, list);
    };
    for (const FontPair &p : m_fontPairs) {
        saveFontChoice(p.section, QStringLiteral("FontName"), p.fn);
        saveFontChoice(p.section, QStringLiteral("FontSize"), p.fs);
    }
    for (const ListEntry &l : m_lists)
        ini.SaveCBValue(l.at.section, l.at.key, l.list);
    for (const TextEntry &t : m_texts)
        ini.SaveStr(t.at.section, t.at.key, t.edit->text());
    for (const ColorEntry &c : m_colors)
        SaveColorValue(c.swatch, c.at.section, c.at.key);
}

void SettingsDialog::applyStayOnTop() {
    const QString onTop = iniSave().ReadStr(QStringLiteral("TagsChords"), QStringLiteral("OnTop"));
    if (onTop != QLatin1String("0") && onTop != QLatin1String("1"))
        return;
    setStayOnTop(Tags, onTop == QLatin1String("1"));
    setStayOnTop(CrdNames, onTop == QLatin1String("1"));
}

void SettingsDialog::SetMainRE() {
    if (!Main || !Main->ui().songEditor)
        return;
    // A font change is no edit of the song.
    struct Quiet {
        bool &flag;
        explicit Quiet(bool &f) : flag(f) { flag = true; }
        ~Quiet() { flag = false; }
    } quiet(Main->NotModified);
    settings::SettingsStore &ini = iniSave();
    const QString name = ini.ReadStr(QStringLiteral("ChordLyrics"), QStringLiteral("FontName"));
    const QString sizeText = ini.ReadStr(QStringLiteral("Editor"), QStringLiteral("FontSize"));
    const bool bold = ini.ReadStr(QStringLiteral("CrdLL"), QStringLiteral("FontBold")) == kOne;
    QFont f = Main->ui().songEditor->font();
    f.setFamily(name);
    // An empty or unreadable size leaves the editor's size as it is.
    int size = 0;
    if (platform::parseInteger(sizeText, &size) && size > 0)
        f.setPointSize(std::min(size, 500));
    f.setBold(bold);
    Main->ui().songEditor->setFont(f);
}

void SettingsDialog::SetScales() {
    int index = 0;
    if (Chords && Chords->rgTransOptions) {
        iniSave().ReadRGInt(QStringLiteral("Transpose"), QStringLiteral("Position"), Chords->rgTransOptions);
        index = Chords->rgTransOptions->checkedId();
    } else {
        // The same reading rule without the chord library's group of three.
        index = iniSave().ConfigFile()->readInteger(QStringLiteral("Transpose"), QStringLiteral("Position"), 0);
        if (index == -1)
            index = 1;
        index = qBound(0, index, 2);
    }
    if (Main)
        Main->songs().chordTransposer().setSpelling(index == 1   ? songtext::Spelling::Flat
                                               : index == 2 ? songtext::Spelling::Sharp
                                                            : songtext::Spelling::Normal);
}

void SettingsDialog::WriteTab() {
    settings::SettingsStore &ini = iniSave();
    const QString name = ini.ReadStr(QStringLiteral("Tab"), QStringLiteral("FontName"));
    if (name != QLatin1String("0") && !name.isEmpty())
        return;
    const QString tab = QStringLiteral("Tab");
    // One write: a section cut short would have its font name and so never
    // be completed.
    ini.WriteTogether([&] {
        ini.SaveStr(tab, QStringLiteral("FontName"), QStringLiteral("Bitstream Vera Sans Mono"));
        ini.SaveStr(tab, QStringLiteral("FontSize"), QStringLiteral("12"));
        ini.SaveStr(tab, QStringLiteral("FontBold"), kOne);
        ini.SaveStr(tab, QStringLiteral("FontItalics"), QStringLiteral("0"));
        ini.SaveStr(tab, QStringLiteral("FontUnderline"), QStringLiteral("0"));
        ini.SaveStr(tab, QStringLiteral("Position"), QStringLiteral("0"));
        ini.SaveStr(tab, QStringLiteral("Tab"), QStringLiteral("clGreen"));
        ini.SaveStr(tab, QStringLiteral("Back"), QStringLiteral("clWhite"));
    });
}

QPoint SettingsDialog::SetLeftTopPosition() const { return platform::thirdOf(this); }

// ---- samples ---------------------------------------------------------------------

void SettingsDialog::refreshSample(int page) {
    auto element = [](const ElementControls &e) {
        FontChoices::ShowFontSample(e.panel, e.fn, e.fs, e.color, e.bold, e.italics, e.underline);
    };
    switch (page) {
    case 0:
        FontChoices::ShowFontSample(TagsPanel, fnTags, fsTags, Fake, ckbTagsBold, ckbTagsItalics, ckbTagsUnderline);
        break;
    case 1:
        FontChoices::ShowTitleSample(Title.panel, Title.fn, Title.fs, Title.color, Title.bold, Title.italics,
                                   Title.underline, ckbTitleAC);
        break;
    case 2: element(Author); break;
    case 3: element(Capo); break;
    case 4:
        FontChoices::ShowFontSample(TabPanel, fnTab, fsTab, SOTTabColor, ckbTabBold, ckbTabItalics, ckbTabUnderline);
        break;
    case 5: element(Key); break;
    case 6: element(Bpm); break;
    case 7: element(Copyright); break;
    case 8: element(UserDefine); break;
    case 9: TwoPanels(); break;
    case 10: element(CCLISong); break;
    case 11: element(CCLIMem); break;
    default: break;
    }
}

void SettingsDialog::TwoPanels() {
    ensurePages();
    FontChoices::ShowFontSample(LyricsPanel, fnChordLyrics, fsChordLyrics, LYRICScOLOR, ckbLLBold, ckbLyricsItalics,
                              ckbLyricsUnderline);
    FontChoices::ShowFontSample(ChordPanel, fnChordLyrics, fsChordLyrics, ChordColor, ckbCrdBold, ckbChordItalics,
                              ckbChordUnderline);
}

void SettingsDialog::StateChanged() {
    ensurePages();
    if (m_loading)
        return;  // loading refreshes every sample once it is done
    refreshSample(PCSettings->currentIndex());
}

// ---- toggles ---------------------------------------------------------------------

void SettingsDialog::ckbSortClick() {
    ckbSort->setText(ckbSort->isChecked() ? QStringLiteral("Sorted") : QStringLiteral("UnSorted"));
    pageOrder().sorted = ckbSort->isChecked();
}

void SettingsDialog::ckbNoFootClick() {
    if (ckbNoFoot->isChecked()) {
        ckbNoFoot->setText(QStringLiteral("Allow"));
        cbPrintBot->setCurrentIndex(3);
    } else {
        ckbNoFoot->setText(QStringLiteral("NotAllow"));
    }
}

void SettingsDialog::ckbSaveOnSendClick() {
    ckbSaveOnSend->setText(ckbSaveOnSend->isChecked() ? QStringLiteral("Allow") : QStringLiteral("NotAllow"));
    pageOrder().saveOnProcess = ckbSaveOnSend->isChecked();
}

sheet::WordSheetChoices SettingsDialog::wordSheetChoices() {
    ensurePages();
    sheet::WordSheetChoices c;
    c.author = ckbAuthorWords->isChecked();
    c.title = ckbTitleWords->isChecked();
    c.copyright = ckbCopyrightWords->isChecked();
    c.songCcli = ckbSongCCLIWords->isChecked();
    c.bridge = ckbBridgeWords->isChecked();
    c.chorus = ckbChorusWords->isChecked();
    c.preChorus = ckbPreChorusWords->isChecked();
    c.comment = ckbCommentWords->isChecked();
    c.refrain = ckbRefrainWords->isChecked();
    c.verse = ckbVerseWords->isChecked();
    c.blankLines = ckbBlankWords->isChecked();
    c.indents = ckbIndentWords->isChecked();
    return c;
}

// ---- OK, Apply, Cancel -----------------------------------------------------------

void SettingsDialog::closeDialog() { close(); }

void SettingsDialog::btnOKClick() {
    ensurePages();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    // The values and the place the dialog closes at, in one write; closing
    // then finds its place already stored.
    storeValues([this] { storePlace(); });
    applyStayOnTop();
    SetMainRE();
    closeDialog();
}

void SettingsDialog::btnApplyClick() {
    ensurePages();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    SetValues();
    SetMainRE();
}

void SettingsDialog::btnCancelClick() {
    ensurePages();
    if (QWidget *f = focusWidget())
        f->clearFocus();
    GetValues();
    if (lbOrderList->count() > 0)
        lbOrderList->setCurrentRow(0);
    closeDialog();
}

void SettingsDialog::showEvent(QShowEvent *event) {
    fillFontLists();
    ToolWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (lbOrderList->count() > 0)
        lbOrderList->setCurrentRow(0);
    const int h = sizeHint().height();
    setFixedSize(579, h);
    // The tab bar keeps where its arrows scrolled it; bring the page's tab
    // into view. The bar scrolls only on a change of tab, so step off and
    // back, unheard by the pages.
    QTabBar *bar = PCSettings->tabBar();
    const int page = bar->currentIndex();
    if (page >= 0 && bar->count() > 1) {
        const QSignalBlocker quiet(bar);
        bar->setCurrentIndex(page == 0 ? 1 : 0);
        bar->setCurrentIndex(page);
    }
}

// ---- the element order -----------------------------------------------------------

void SettingsDialog::editOrder(const std::function<void(OrderListEdit &)> &gesture) {
    ensurePages();
    int selected = lbOrderList->currentRow();
    OrderListEdit edit(pageOrder().order, selected);
    gesture(edit);
    showOrder(selected);
}

void SettingsDialog::btnMoveUpClick() {
    editOrder([](OrderListEdit &e) { e.moveUp(); });
}

void SettingsDialog::btnMoveDownClick() {
    editOrder([](OrderListEdit &e) { e.moveDown(); });
}

void SettingsDialog::btnInsertBlankClick() {
    editOrder([](OrderListEdit &e) { e.insertSeparator(OrderListEdit::BlankLine); });
}

void SettingsDialog::btnInsertSolidClick() {
    editOrder([](OrderListEdit &e) { e.insertSeparator(OrderListEdit::SolidLine); });
}

void SettingsDialog::btnDeleteBlankClick() {
    bool deleted = false;
    editOrder([&](OrderListEdit &e) { deleted = e.deleteSeparator(OrderListEdit::BlankLine); });
    if (!deleted)
        dialogs().messageAt(MsgSelectBlank, platform::MsgType::Custom, platform::mbOK, SetLeftTopPosition());
}

void SettingsDialog::btnDeleteSolidClick() {
    bool deleted = false;
    editOrder([&](OrderListEdit &e) { deleted = e.deleteSeparator(OrderListEdit::SolidLine); });
    if (!deleted)
        dialogs().messageAt(MsgSelectSolid, platform::MsgType::Custom, platform::mbOK, SetLeftTopPosition());
}

void SettingsDialog::lbOrderListDragOver(int row) {
    editOrder([row](OrderListEdit &e) { e.dragOver(row); });
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event) {
    if (lbOrderList && watched == lbOrderList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *me = static_cast<QMouseEvent *>(event);
            m_dragging = me->button() == Qt::LeftButton && lbOrderList->itemAt(me->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->buttons() & Qt::LeftButton) {
                const int row = lbOrderList->row(lbOrderList->itemAt(me->position().toPoint()));
                platform::runCommand(dialogs(), this, [&] { lbOrderListDragOver(row); });
                return true;
            }
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

// ---- folders ---------------------------------------------------------------------

void SettingsDialog::browse(QLineEdit *edit, const QString &section, const QString &key, const QString &defaultName) {
    QString start = edit->text();
    if (start == QLatin1String("0") || start == QLatin1String("Default") || start.isEmpty())
        start = iniSave().PathToDocs() + defaultName;
    const QString chosen = BrowseForFolder(dialogs(), this, BrowseTitle, start);
    // No answer (Cancel, or nothing that is a folder) keeps the folder the
    // user had: the field and the stored key stay as they are.
    if (chosen.isEmpty())
        return;
    SetFolders(section, key, chosen);
    edit->setText(chosen);
}

void SettingsDialog::btnBrowseSEOpenClick() {
    ensurePages();
    browse(EditSEOpen, QStringLiteral("SEOpen"), QStringLiteral("OpenDir"), QStringLiteral("Words"));
}
void SettingsDialog::btnBrowseSESaveClick() {
    ensurePages();
    browse(EditSESave, QStringLiteral("SESave"), QStringLiteral("SaveDir"), QStringLiteral("Words"));
}
void SettingsDialog::btnBrowseLEOpenClick() {
    ensurePages();
    browse(EditLEOpen, QStringLiteral("LEOpen"), QStringLiteral("OpenDir"), QStringLiteral("Lyrics"));
}
void SettingsDialog::btnBrowseLESaveClick() {
    ensurePages();
    browse(EditLESave, QStringLiteral("LESave"), QStringLiteral("SaveDir"), QStringLiteral("Lyrics"));
}
void SettingsDialog::btnBrowseWSSaveClick() {
    ensurePages();
    browse(EditWSSave, QStringLiteral("WSSave"), QStringLiteral("SaveDir"), QStringLiteral("WordSheets"));
}

// ---- colours ---------------------------------------------------------------------

QString SettingsDialog::customColorsPath() const { return iniSave().PathToAppData() + CustomColorsFile; }

void SettingsDialog::CD1ChangeColor(QObject *sender) {
    QList<QColor> custom = platform::CustomColorFile::load(customColorsPath());
    if (auto *shape = qobject_cast<ColorSwatch *>(sender)) {
        CD1Color = platform::toQColor(shape->brushColor(), Qt::black);
        if (const auto chosen = dialogs().chooseColor(this, CD1Color, &custom))
            CD1Color = *chosen;
        shape->setBrushColor(platform::fromQColor(CD1Color));
    }
    platform::CustomColorFile::save(customColorsPath(), custom);
}

}  // namespace tavrel::app
