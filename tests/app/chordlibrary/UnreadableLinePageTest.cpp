#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/ProcessActions.h"
#include "sheet/RichDoc.h"

#include <QCryptographicHash>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// A song whose chord has an unreadable line in the database: Process builds
// the whole page with the diagrams that can be drawn, and the user is told
// once which file and line is at fault, not given a bare conversion error.
TEST_F(ChordLibraryWindowTest, ProcessLeavesAnUnreadableDiagramOffAndSaysWhichLine) {
    writeDatabase("6str", "Bad.dat", "3:X,3,2,0,1,0<C>11\r\n2:X,0,,2,2,0<Em>11\r\n3:3,2,0,0,0,3<G>11\r\n");
    setting("Instrument", "6strDB", "Bad.dat");
    make();
    app::Program::joinProcess(processOf(*main), chords.get());
    main->show();
    pump();
    const QByteArray before = TestEnv::readFile(folder("6str") + "Bad.dat");
    app::MainSongHost::putLines(widgetsOf(*main).songEditor, {"[C]la [Em]la [G]end", "last line"});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        dialogs.messages.clear();
        previewFileOf(*main).setModified(false);  // the page before counts as saved
        widgetsOf(*main).processButton->click();
        pump();
        if (run == 0) {
            ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
            const QString text = dialogs.messages.front().text;
            EXPECT_TRUE(text.contains("\"Bad.dat\"")) << text.toStdString();
            EXPECT_TRUE(text.contains("line 2")) << text.toStdString();
            EXPECT_FALSE(text.contains("valid integer")) << text.toStdString();
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << "told once: " << messageTexts().join(" | ").toStdString();
        }
        int pictures = 0;
        for (const sheet::DocItem &it : main->previewDoc().items())
            pictures += it.isPicture;
        EXPECT_EQ(pictures, 2) << "C and G are drawn";
        const QString page = main->previewDoc().document()->toPlainText();
        EXPECT_TRUE(page.contains("last line")) << page.toStdString();
    }
    EXPECT_EQ(TestEnv::readFile(folder("6str") + "Bad.dat"), before);
}

}  // namespace
