/*
 * Tests that the chord library's spelling buttons, once Program::joinSpelling has joined them to
 * the settings dialog and the song engine, set the chord transposer's spelling and store the
 * button's index under Transpose/Position. They also test that a stored Position is read back into
 * a checked button and a spelling when the dialog reapplies it.
 */
#include "app/chordlibrary/ChordsFixture.h"

#include "app/Program.h"
#include "app/mainwindow/SongActions.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "support/MainWindowWidgets.h"

#include <QAbstractButton>
#include <QButtonGroup>

using namespace tavrel;
using songtext::Spelling;

namespace tavrel::test {

// The chord library's spelling choice reaches the song engine through the
// settings dialog, as the program joins the three.
class SettingsScalesTest : public ChordLibraryWindowTest {
protected:
    std::unique_ptr<app::SettingsDialog> dlg;

    // make() must come first, since the dialog is built on the window's settings and the join
    // needs the window, its songs and the chord library to exist.
    void join() {
        make();
        dlg = std::make_unique<app::SettingsDialog>(settingsOf(*main), dialogs);
        app::Program::joinSpelling(*main, songsOf(*main), chords.get(), dlg.get());
    }
    void TearDown() override {
        // The dialog goes before the base teardown destroys the window whose settings it holds.
        dlg.reset();
        ChordLibraryWindowTest::TearDown();
    }
    // Reads the spelling from the song engine's transposer, not from the dialog, so each check
    // shows that the join reached the engine.
    Spelling spelling() const { return songsOf(*main).chordTransposer().spelling(); }
};

TEST_F(SettingsScalesTest, ChoosingASpellingInTheChordLibrarySetsTheSongEngine) {
    join();
    chords->ui().spellingGroup->button(2)->click();
    EXPECT_EQ(read("Transpose", "Position"), "2");
    EXPECT_EQ(spelling(), Spelling::Sharp);
    chords->ui().spellingGroup->button(1)->click();
    EXPECT_EQ(spelling(), Spelling::Flat);
    chords->ui().spellingGroup->button(0)->click();
    EXPECT_EQ(spelling(), Spelling::Normal);
}

TEST_F(SettingsScalesTest, StoredPositionReadsByTheRadioGroupRule) {
    join();
    struct Case {
        const char *stored;
        int index;
        Spelling spelling;
    };
    // "-1" lands on button 1 (Flat), "7" on button 2 (Sharp), and the non-number "x" on button 0
    // (Normal). An in-range "2" is kept as it is.
    const Case cases[] = {{"-1", 1, Spelling::Flat}, {"7", 2, Spelling::Sharp}, {"x", 0, Spelling::Normal},
                          {"2", 2, Spelling::Sharp}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        settingsOf(*main).setValue("Transpose", "Position", c.stored);
        // The setting is written behind the dialog's back, so it must be told to read it again.
        dlg->applyTransposeSpelling();
        EXPECT_EQ(chords->ui().spellingGroup->checkedId(), c.index);
        EXPECT_EQ(spelling(), c.spelling);
    }
}

}  // namespace tavrel::test
