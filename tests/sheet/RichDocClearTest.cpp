#include "sheet/RichDoc.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include <gtest/gtest.h>

using namespace tavrel::sheet;

// Emptying the document (New, Open) keeps the page's margins, and leaves no
// undo step or modified mark of its own behind.
TEST(RichDocClear, KeepsTheFrameMarginsWithoutAnEditOfItsOwn) {
    RichDoc doc;
    QTextFrameFormat frame = doc.document()->rootFrame()->frameFormat();
    frame.setLeftMargin(20);
    frame.setTopMargin(14);
    doc.document()->rootFrame()->setFrameFormat(frame);
    doc.addLine("text", 0, 0);
    doc.document()->clearUndoRedoStacks();
    doc.document()->setModified(false);

    doc.clear();
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_EQ(doc.document()->rootFrame()->frameFormat().leftMargin(), 20);
    EXPECT_EQ(doc.document()->rootFrame()->frameFormat().topMargin(), 14);
    EXPECT_FALSE(doc.document()->isUndoAvailable());
    EXPECT_FALSE(doc.document()->isModified());
}

// The editor reports its first layout of an empty document as a change; an
// untouched page must not come out of it modified or with an undo step.
TEST(RichDocClear, AShownEmptyDocumentStaysUntouched) {
    RichDoc doc;
    QTextEdit editor;
    editor.setDocument(doc.document());
    editor.resize(300, 200);
    editor.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(doc.document()->isModified());
    EXPECT_FALSE(doc.document()->isUndoAvailable());
    EXPECT_TRUE(doc.hasNoItems());

    // Typing into it still gets its style from the table.
    editor.insertPlainText("typed");
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const DocItem item = doc.item(0);
    EXPECT_EQ(item.text, "typed");
    EXPECT_TRUE(doc.textStyle(item.styleNo).sameLook(TextStyle()));
}
