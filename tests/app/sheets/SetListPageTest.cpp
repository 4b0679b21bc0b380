#include "app/AppFixture.h"

#include "app/common/PreviewPage.h"
#include "app/common/SettingsBinding.h"
#include "app/sheets/SetListWindow.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfWriter.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <stdexcept>

using namespace tavrel;
using test::TestEnv;

namespace {

// A Preview page of the test's own, with no main window behind it: it
// records what the set list asks of it, in order.
class RecordingPreviewPage : public app::PreviewPage {
public:
    mutable sheet::RichDoc doc;
    bool saveAnswer = true;
    bool painting = true;
    QStringList calls;

    sheet::RichDoc &document() const override { return doc; }
    void bringToFront() override { calls << "front"; }
    bool maybeSave() override {
        calls << "save?";
        return saveAnswer;
    }
    void showNewPage(const QString &name, int lines) override {
        calls << QStringLiteral("new page '%1', %2 lines").arg(name).arg(lines);
    }
    void setPainting(bool on) override {
        painting = on;
        // What the page holds as it stops and starts painting: the sheets
        // must go in while it does not paint.
        calls << QStringLiteral("%1 at %2 paragraphs").arg(on ? "paint" : "no paint").arg(paragraphs().size());
    }
    void takeFocus() override { calls << "focus"; }

    QStringList paragraphs() const {
        QStringList out;
        for (const sheet::DocItem &it : doc.items())
            if (it.startsPara)
                out << (it.pageBreakBefore ? "|" : "") + it.text;
        return out;
    }
    // Types at the page's end, as the user would after the set list.
    void type(const QString &text) {
        QTextCursor c(doc.document());
        c.movePosition(QTextCursor::End);
        c.insertText(text);
    }
};

// A set-list creator handed the recording page, over a settings file alone,
// with two sheets in its list.
class SetListPageTest : public test::AppTest {
protected:
    app::SettingsBinding ini;
    QStringList sheets;
    std::unique_ptr<RecordingPreviewPage> page;
    std::unique_ptr<app::SetListWindow> lyrics;

    void SetUp() override {
        AppTest::SetUp();
        writeSettings(test::kPlainSettings);
        ini.setProgramName("Tavrelpad");
        ini.setSettingsFileName("Settings.ini");
        ini.openSettingsFile();
        const QString dir = TestEnv::home() + "/lyrics";
        QDir().mkpath(dir);
        sheets << sheet(dir + "/A.rtf", {"Alpha one", "Alpha two"}) << sheet(dir + "/B.rtf", {"Bravo"});
    }
    void TearDown() override {
        lyrics.reset();
        page.reset();
        AppTest::TearDown();
    }

    // A fresh page holding one paragraph of the user's, and the window over it.
    void open() {
        lyrics.reset();
        page = std::make_unique<RecordingPreviewPage>();
        page->doc.addLine("My page", 0, 0);
        page->doc.document()->clearUndoRedoStacks();
        lyrics = std::make_unique<app::SetListWindow>(ini, dialogs);
        lyrics->setPreviewPage(page.get());
        lyrics->show();
        dialogs.filesAnswers.push_back(sheets);
        lyrics->addButton()->click();
        dialogs.messages.clear();
    }

    static QString sheet(const QString &path, const QStringList &paragraphs) {
        sheet::RichDoc doc;
        for (const QString &p : paragraphs)
            doc.addLine(p, 0, 0);
        sheet::RtfWriter::save(doc, path);
        return path;
    }
};

// The set list brings the page forward and asks about it before anything is
// written, writes every sheet while the page does not paint, and names the
// page only as the window closes. The page's undo works again afterwards,
// with nothing of the building to undo.
TEST_F(SetListPageTest, TheSheetsGoOnTheHandedPageWhichIsNamedAsTheWindowCloses) {
    open();
    ASSERT_EQ(lyrics->songList()->count(), 2);
    lyrics->createButton()->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(page->paragraphs(), (QStringList{"Alpha one", "Alpha two", "|Bravo"}));
    EXPECT_EQ(page->calls, (QStringList{"front", "save?", "no paint at 1 paragraphs", "paint at 3 paragraphs",
                                       "new page 'Set List', 3 lines", "focus"}));
    EXPECT_FALSE(lyrics->isVisible());
    EXPECT_FALSE(page->doc.document()->isUndoAvailable());
    page->type(" and more");
    EXPECT_TRUE(page->doc.document()->isUndoAvailable());
}

// Whichever way the set list is not made, the page is left painting with its
// undo working, and the list keeps every sheet for another try.
TEST_F(SetListPageTest, ASetListNotMadeLeavesThePageAndTheListUsable) {
    struct Case {
        const char *what;
        bool saveAnswer;
        bool breaksOff;
        QStringList paragraphs;
        QStringList calls;
        // Closing the window names the page: it no longer holds what it did.
        QStringList callsOnClose;
    };
    const Case cases[] = {
        {"the save question is cancelled", false, false, {"My page"}, {"front", "save?"}, {}},
        {"a sheet breaks off the building",
         true,
         true,
         {"Alpha one", "Alpha two"},
         {"front", "save?", "no paint at 1 paragraphs", "paint at 2 paragraphs"},
         {"new page 'Set List', 2 lines", "focus"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        page->saveAnswer = c.saveAnswer;
        QMetaObject::Connection failing;
        if (c.breaksOff)
            failing = QObject::connect(lyrics.get(), &app::SetListWindow::previewPageStarted,
                                       [] { throw std::runtime_error("out of luck"); });
        lyrics->createButton()->click();
        QObject::disconnect(failing);

        EXPECT_EQ(dialogs.messages.size(), c.breaksOff ? 1u : 0u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(page->paragraphs(), c.paragraphs);
        EXPECT_EQ(page->calls, c.calls);
        EXPECT_TRUE(page->painting);
        EXPECT_TRUE(lyrics->isVisible());
        EXPECT_EQ(lyrics->songList()->count(), 2);
        EXPECT_TRUE(lyrics->createButton()->isEnabled());
        page->type(" and more");
        EXPECT_TRUE(page->doc.document()->isUndoAvailable());

        page->calls.clear();
        lyrics->close();
        EXPECT_EQ(page->calls, c.callsOnClose);
    }
}

}  // namespace
