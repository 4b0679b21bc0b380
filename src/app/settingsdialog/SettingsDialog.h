#pragma once

#include "app/settingsdialog/FontChoices.h"
#include "app/common/ToolWindow.h"
#include "sheet/PageOrder.h"
#include "sheet/WordsFormat.h"

#include <QColor>
#include <QList>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace tavrel::app {

class ColorSwatch;

// The settings dialog. Every control holds its setting for the whole run:
// loaded when the pages are built and on Cancel, written by OK and Apply. The
// element order, the chord sort, save-on-process and the word-sheet boxes act
// at once, before they are stored.
//
// Start-up makes the dialog without its pages: they are built, and loaded,
// when it is first shown or when a member that works on them is first called
// (ensurePages). Until then the control members below are null; the element
// order, which Process shares, is read when the dialog is made.
class SettingsDialog : public ToolWindow {
    Q_OBJECT
public:
    static inline const QString MsgSelectBlank = QStringLiteral("Please select a blank line to delete");
    static inline const QString MsgSelectSolid = QStringLiteral("Please select a solid line to delete");
    static inline const QString BrowseTitle = QStringLiteral("Please Select a Folder");
    static inline const QString DefaultColorText = QStringLiteral("$00666666");
    static inline const QString CustomColorsFile = QStringLiteral("colors.clr");

    SettingsDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr,
              FontQuery fonts = FontQuery::system());

    // Builds the pages and loads them from the settings, once.
    void ensurePages();
    bool pagesBuilt() const { return PCSettings != nullptr; }
    void setVisible(bool visible) override;

    void GetValues();
    void SetValues();
    void SetMainRE();
    // The transposition spelling from the settings into the chord library's
    // choice and the song engine; the chord library calls it after a change.
    void SetScales();
    void ReadInsertOrder();
    void WriteInsertOrder();
    void AddToOrderList();
    void GetTheFonts();
    void CrdLyricFonts();
    void TwoPanels();
    void StateChanged();
    void WriteTab();
    QPoint SetLeftTopPosition() const;

    void btnOKClick();
    void btnApplyClick();
    void btnCancelClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void btnInsertBlankClick();
    void btnInsertSolidClick();
    void btnDeleteBlankClick();
    void btnDeleteSolidClick();
    void lbOrderListDragOver(int row);
    void btnBrowseSEOpenClick();
    void btnBrowseSESaveClick();
    void btnBrowseLEOpenClick();
    void btnBrowseLESaveClick();
    void btnBrowseWSSaveClick();
    void CD1ChangeColor(QObject *sender);

    // The element order, chord sort and save-on-process that Process reads:
    // the main window's when there is one, else the dialog's own.
    sheet::PageOrder &pageOrder();
    // The word-sheet boxes as they stand now, stored or not.
    sheet::WordSheetChoices wordSheetChoices();
    // The colour dialog's last colour (shared with the Preview's colour buttons).
    QColor CD1Color;
    QString customColorsPath() const;

    // ---- controls ------------------------------------------------------------------
    QTabWidget *PCSettings = nullptr;
    QPushButton *btnOK = nullptr, *btnApply = nullptr, *btnCancel = nullptr;

    // Tags page
    QComboBox *fnTags = nullptr, *fsTags = nullptr, *cbTagsIndent = nullptr;
    QCheckBox *ckbTagsBold = nullptr, *ckbTagsItalics = nullptr, *ckbTagsUnderline = nullptr;
    QLabel *TagsPanel = nullptr;
    ColorSwatch *BridgeColor = nullptr, *ChorusColor = nullptr, *CommentColor = nullptr, *IntroColor = nullptr,
              *OutroColor = nullptr, *RefrainColor = nullptr, *VerseColor = nullptr, *SOBColor = nullptr,
              *SOCColor = nullptr, *SOVColor = nullptr, *PreChorusColor = nullptr;
    QCheckBox *ckbStayOnTop = nullptr;

    // The nine header element pages, named after their section's word.
    struct ElementControls {
        QString section;
        QComboBox *fn = nullptr, *fs = nullptr;
        QCheckBox *bold = nullptr, *italics = nullptr, *underline = nullptr;
        QButtonGroup *position = nullptr;
        ColorSwatch *color = nullptr;
        QLabel *panel = nullptr;
    };
    ElementControls Title, Author, Capo, Key, Bpm, Copyright, UserDefine, CCLISong, CCLIMem;
    QCheckBox *ckbTitleAC = nullptr;
    QLineEdit *EditUserDefine = nullptr, *EditCCLINum = nullptr;

    // Tab page
    QComboBox *fnTab = nullptr, *fsTab = nullptr;
    QCheckBox *ckbTabBold = nullptr, *ckbTabItalics = nullptr, *ckbTabUnderline = nullptr;
    QButtonGroup *rgTab = nullptr;
    ColorSwatch *SOTTabColor = nullptr, *SOTBackColor = nullptr;
    QLabel *TabPanel = nullptr;

    // Chords/Lyrics page
    QComboBox *fnChordLyrics = nullptr, *fsChordLyrics = nullptr, *cbChordLyricsIndent = nullptr, *fsEditor = nullptr;
    QCheckBox *ckbCrdBold = nullptr, *ckbChordItalics = nullptr, *ckbChordUnderline = nullptr;
    QCheckBox *ckbLLBold = nullptr, *ckbLyricsItalics = nullptr, *ckbLyricsUnderline = nullptr;
    ColorSwatch *ChordColor = nullptr, *LYRICScOLOR = nullptr;
    QCheckBox *ckbSort = nullptr, *ckbCrdLL = nullptr;
    QButtonGroup *rgWarnings = nullptr;
    QLabel *LyricsPanel = nullptr, *ChordPanel = nullptr;

    // Lyric Sheet Options page
    QCheckBox *ckbAuthor = nullptr, *ckbKeyof = nullptr, *ckbKey = nullptr, *ckbBpmText = nullptr, *ckbBpm = nullptr,
              *ckbHide = nullptr, *ckbCapo = nullptr, *ckbCopyright = nullptr, *ckbChordsUsed = nullptr,
              *ckbChordDia = nullptr, *ckbChordVar = nullptr, *ckbUserDefine = nullptr, *ckbCCLISong = nullptr,
              *ckbCCLIMem = nullptr;
    QCheckBox *ckbNoFoot = nullptr, *ckbSaveOnSend = nullptr;
    QComboBox *cbRVELeft = nullptr, *cbRVERight = nullptr, *cbRVETop = nullptr, *cbRVEBot = nullptr;
    QComboBox *cbPrintLeft = nullptr, *cbPrintRight = nullptr, *cbPrintTop = nullptr, *cbPrintBot = nullptr;
    QListWidget *lbOrderList = nullptr;
    QPushButton *btnMoveUp = nullptr, *btnMoveDown = nullptr, *btnInsertBlank = nullptr, *btnInsertSolid = nullptr,
                *btnDeleteBlank = nullptr, *btnDeleteSolid = nullptr;

    // Word Sheet Options page
    QCheckBox *ckbAuthorWords = nullptr, *ckbTitleWords = nullptr, *ckbCopyrightWords = nullptr,
              *ckbSongCCLIWords = nullptr, *ckbBridgeWords = nullptr, *ckbChorusWords = nullptr,
              *ckbCommentWords = nullptr, *ckbRefrainWords = nullptr, *ckbVerseWords = nullptr,
              *ckbPreChorusWords = nullptr, *ckbBlankWords = nullptr, *ckbIndentWords = nullptr;
    QLineEdit *EditWSHeader = nullptr;
    QComboBox *fsWords = nullptr;

    // Folder Options page
    QLineEdit *EditSEOpen = nullptr, *EditSESave = nullptr, *EditLEOpen = nullptr, *EditLESave = nullptr,
              *EditWSSave = nullptr;
    QPushButton *btnBrowseSEOpen = nullptr, *btnBrowseSESave = nullptr, *btnBrowseLEOpen = nullptr,
                *btnBrowseLESave = nullptr, *btnBrowseWSSave = nullptr;

    // The Tags page's sample colour, and a swatch that is never stored.
    ColorSwatch *Fake = nullptr, *KQZshape1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Keyed {
        QString section, key;
    };
    struct CheckEntry { QCheckBox *box; Keyed at; };
    struct RadioEntry { QButtonGroup *group; Keyed at; };
    struct ListEntry { QComboBox *list; Keyed at; };
    struct TextEntry { QLineEdit *edit; Keyed at; };
    struct ColorEntry { ColorSwatch *swatch; Keyed at; };
    struct FontPair { QComboBox *fn, *fs; QString section; };

    void buildPages();
    void buildSchema();
    // The stored values into the controls; the element order is read again
    // from the settings or only shown as it stands.
    void loadValues(bool readOrder);
    void loadOrder();
    ColorSwatch *swatch(QWidget *parent, const QString &name);
    void ReadCheckBoxValue(QCheckBox *CKB, const QString &sec, const QString &val);
    void SaveCheckBoxValue(QCheckBox *CKB, const QString &sec, const QString &val);
    void ReadRadioGroupValue(QButtonGroup *RG, const QString &sec, const QString &val);
    void SaveRadioGroupValue(QButtonGroup *RG, const QString &sec, const QString &val);
    void GetColorValue(ColorSwatch *Shape, const QString &sec, const QString &val);
    void SaveColorValue(ColorSwatch *Shape, const QString &sec, const QString &val);
    void GetFolders(const QString &Dir, const QString &Folder, QLineEdit *Edit);
    void SetFolders(const QString &Dir, const QString &Folder, const QString &Path);
    void browse(QLineEdit *edit, const QString &section, const QString &key, const QString &defaultName);
    void ckbNoFootClick();
    void ckbSaveOnSendClick();
    void ckbSortClick();
    void showOrder(int selected);
    void editOrder(const std::function<void(class OrderListEdit &)> &gesture);
    void refreshSample(int page);
    void applyStayOnTop();
    void writeValues();
    // Every value of the settings file, by case-folded section and key.
    struct StoredValue {
        QString section, key, value;
    };
    using StoredValues = QHash<QString, StoredValue>;
    StoredValues storedValues() const;
    // writeValues, inside a write of the whole file, except that a value the
    // dialog would write back as it holds it, but which the file no longer
    // holds (another copy of the program, or another window, stored it
    // since), stays as the file has it now. What the user changed here is
    // stored. Returns the values as the dialog's controls hold them.
    StoredValues writeKeepingValuesStoredElsewhere();
    // The values (and whatever `alsoWrite` writes) in one write of the whole
    // file; on success they are what the dialog last stored.
    void storeValues(const std::function<void()> &alsoWrite = {});
    // The values as the dialog's controls hold them, when it last loaded or
    // stored them.
    StoredValues m_read;
    QStringList m_readOrder;
    void closeDialog();

    FontQuery m_fonts;
    sheet::PageOrder m_ownOrder;
    bool m_loading = false;
    // The font lists hold every family only once the dialog has been shown;
    // until then each holds just its stored name (when it is one the full
    // list would offer), which is all loading, samples and OK look at.
    bool m_fontListsFilled = false;
    void fillFontLists();
    bool m_dragging = false;
    std::vector<CheckEntry> m_checks;
    std::vector<RadioEntry> m_radios;
    std::vector<ListEntry> m_lists;
    std::vector<TextEntry> m_texts;
    std::vector<ColorEntry> m_colors;
    std::vector<FontPair> m_fontPairs;
};

extern SettingsDialog *Settings;

}  // namespace tavrel::app
