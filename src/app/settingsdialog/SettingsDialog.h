#pragma once

#include "app/settingsdialog/FontChoices.h"
#include "app/common/ToolWindow.h"
#include "sheet/PageOrder.h"
#include "sheet/WordsFormat.h"
#include "songtext/ChordTransposer.h"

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
    // Edits `order`, the element order Process builds from, in place.
    SettingsDialog(SettingsBinding &ini, platform::Dialogs &dialogs, sheet::PageOrder &order,
                   QWidget *parent = nullptr, FontQuery fonts = FontQuery::system());

    // Builds the pages and loads them from the settings, once.
    void ensurePages();
    bool pagesBuilt() const { return m_ui.tabs != nullptr; }
    void setVisible(bool visible) override;

    // The stored values into the controls, the element order read again.
    void reloadValues();
    // The transposition spelling from the settings into the chord library's
    // choice and the song engine; the chord library calls it after a change.
    void applyTransposeSpelling();
    // Appends the elements the order lacks, and stores the order if it did.
    void completeOrder();
    void showChordLyricsSamples();
    // A [Tab] section without a font name gets the whole default section.
    void completeTabSection();

    // OK, Apply and Cancel, and the element order's buttons.
    void acceptChanges();
    void applyChanges();
    void discardChanges();
    void moveUp();
    void moveDown();
    void insertBlankLine();
    void insertSolidLine();
    void deleteBlankLine();
    void deleteSolidLine();

    // The element order, chord sort and save-on-process that Process reads:
    // the main window's when there is one, else the dialog's own.
    sheet::PageOrder &pageOrder();
    // The order has been read from the settings (the dialog reads it as it
    // is made).
    bool hasLoadedPageOrder() const { return m_orderLoaded; }
    // The word-sheet boxes as they stand now, stored or not.
    sheet::WordSheetChoices wordSheetChoices();

    // One header element's page (Title, Author, ...): its font, style,
    // colour, position and sample, and the extras a few of them have.
    struct ElementPage {
        QComboBox *font = nullptr, *size = nullptr;
        QCheckBox *bold = nullptr, *italics = nullptr, *underline = nullptr;
        QCheckBox *allCaps = nullptr;  // Title's
        ColorSwatch *color = nullptr;
        QButtonGroup *position = nullptr;
        QLabel *sample = nullptr;
        QLineEdit *text = nullptr;  // User Define's text, the CCLI member number
    };

    // The controls; null until the pages are built.
    struct Ui {
        QTabWidget *tabs = nullptr;
        QPushButton *okButton = nullptr, *applyButton = nullptr, *cancelButton = nullptr;

        // Tags page
        QComboBox *tagsFont = nullptr, *tagsSize = nullptr, *tagsIndent = nullptr;
        QCheckBox *tagsBold = nullptr, *tagsItalics = nullptr, *tagsUnderline = nullptr;
        QLabel *tagsSample = nullptr;
        ColorSwatch *bridgeColor = nullptr, *chorusColor = nullptr, *commentColor = nullptr,
                    *introColor = nullptr, *outroColor = nullptr, *refrainColor = nullptr, *verseColor = nullptr,
                    *startOfBridgeColor = nullptr, *startOfChorusColor = nullptr, *startOfVerseColor = nullptr,
                    *preChorusColor = nullptr;
        QCheckBox *stayOnTop = nullptr;

        ElementPage title, author, capo, key, bpm, copyright, userDefine, ccliSong, ccliMember;

        // Tab page
        QComboBox *tabFont = nullptr, *tabSize = nullptr;
        QCheckBox *tabBold = nullptr, *tabItalics = nullptr, *tabUnderline = nullptr;
        QButtonGroup *tabPosition = nullptr;
        ColorSwatch *tabColor = nullptr, *tabBackColor = nullptr;
        QLabel *tabSample = nullptr;

        // Chords/Lyrics page
        QComboBox *chordLyricsFont = nullptr, *chordLyricsSize = nullptr, *chordLyricsIndent = nullptr,
                  *editorSize = nullptr;
        QCheckBox *chordBold = nullptr, *chordItalics = nullptr, *chordUnderline = nullptr;
        QCheckBox *lyricsBold = nullptr, *lyricsItalics = nullptr, *lyricsUnderline = nullptr;
        ColorSwatch *chordColor = nullptr, *lyricsColor = nullptr;
        QCheckBox *sortChords = nullptr, *editorBold = nullptr;
        QButtonGroup *chordWarnings = nullptr;
        QLabel *lyricsSample = nullptr, *chordSample = nullptr;

        // Lyric Sheet Options page
        QCheckBox *sheetAuthor = nullptr, *sheetKeyText = nullptr, *sheetKey = nullptr, *sheetBpmText = nullptr,
                  *sheetBpm = nullptr, *sheetHideStartOf = nullptr, *sheetCapo = nullptr, *sheetCopyright = nullptr,
                  *sheetChordsUsed = nullptr, *sheetChordDiagrams = nullptr, *sheetChordVariations = nullptr,
                  *sheetUserDefine = nullptr, *sheetCcliSong = nullptr, *sheetCcliMember = nullptr;
        QCheckBox *noFooter = nullptr, *saveOnProcess = nullptr;
        QComboBox *sheetMarginLeft = nullptr, *sheetMarginRight = nullptr, *sheetMarginTop = nullptr,
                  *sheetMarginBottom = nullptr;
        QComboBox *printMarginLeft = nullptr, *printMarginRight = nullptr, *printMarginTop = nullptr,
                  *printMarginBottom = nullptr;
        QListWidget *orderList = nullptr;
        QPushButton *moveUpButton = nullptr, *moveDownButton = nullptr, *insertBlankButton = nullptr,
                    *insertSolidButton = nullptr, *deleteBlankButton = nullptr, *deleteSolidButton = nullptr;

        // Word Sheet Options page
        QCheckBox *wordsAuthor = nullptr, *wordsTitle = nullptr, *wordsCopyright = nullptr, *wordsSongCcli = nullptr,
                  *wordsBridge = nullptr, *wordsChorus = nullptr, *wordsComment = nullptr, *wordsRefrain = nullptr,
                  *wordsVerse = nullptr, *wordsPreChorus = nullptr, *wordsBlankLines = nullptr,
                  *wordsIndents = nullptr;
        QLineEdit *wordSheetsHeader = nullptr;
        QComboBox *twoColumnSize = nullptr;

        // Folder Options page
        QLineEdit *editorOpenFolder = nullptr, *editorSaveFolder = nullptr, *previewOpenFolder = nullptr,
                  *previewSaveFolder = nullptr, *wordSheetsSaveFolder = nullptr;
        QPushButton *browseEditorOpen = nullptr, *browseEditorSave = nullptr, *browsePreviewOpen = nullptr,
                    *browsePreviewSave = nullptr, *browseWordSheetsSave = nullptr;

    };
    const Ui &ui() const { return m_ui; }

Q_SIGNALS:
    // The element order was read from the settings again.
    void pageOrderLoaded();
    // The transposition spelling, the palettes' stay-on-top choice and the
    // song editor's font are announced through the store's shared settings.

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls' values into the settings, and the stay-on-top choice applied.
    void saveValues();
    // The song editor's font from the settings, as a font change and no edit.
    void applySongEditorFont();
    void writeOrder();
    // The sample of the page shown follows its font, size and style boxes.
    void refreshShownSample();
    QPoint messagePosition() const;
    void dragOrderItemTo(int row);
    void chooseSwatchColor(ColorSwatch *swatch);
    QString customColorsPath() const;

    struct Keyed {
        QString section, key;
    };
    struct CheckEntry { QCheckBox *box; Keyed at; };
    struct RadioEntry { QButtonGroup *group; Keyed at; };
    struct ListEntry { QComboBox *list; Keyed at; };
    struct TextEntry { QLineEdit *edit; Keyed at; };
    struct ColorEntry { ColorSwatch *swatch; Keyed at; };
    struct FontPair { QComboBox *family, *size; QString section; };

    void buildPages();
    void buildSchema();
    // The stored values into the controls; the element order is read again
    // from the settings or only shown as it stands.
    void loadValues(bool readOrder);
    void loadOrder();
    ColorSwatch *swatch(QWidget *parent, const QString &name);
    void loadCheck(QCheckBox *box, const QString &section, const QString &key);
    void storeCheck(QCheckBox *box, const QString &section, const QString &key);
    void loadRadio(QButtonGroup *group, const QString &section, const QString &key);
    void storeRadio(QButtonGroup *group, const QString &section, const QString &key);
    void loadColor(ColorSwatch *swatch, const QString &section, const QString &key);
    void storeColor(ColorSwatch *swatch, const QString &section, const QString &key);
    void browse(QLineEdit *edit, const QString &section, const QString &key, const QString &defaultName);
    void resetFontLists();
    void resetChordLyricsFontList();
    void updateFooterChoice();
    void updateSaveOnProcess();
    void updateSortChoice();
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

    Ui m_ui;
    FontQuery m_fonts;
    SettingsDialog(SettingsBinding &ini, platform::Dialogs &dialogs, sheet::PageOrder *order,
                   QWidget *parent, FontQuery fonts);

    sheet::PageOrder m_ownOrder;
    sheet::PageOrder *m_order = nullptr;
    bool m_orderLoaded = false;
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


}  // namespace tavrel::app
