#pragma once

class QTextDocument;

namespace tavrel::app {

// Where Print 2-Column shows a word sheet: the print preview, the sheet laid
// out in two columns under its header. The main window's printing implements
// it; the word sheets know no more of that window.
class WordSheetPreview {
public:
    virtual ~WordSheetPreview() = default;

    // Shows the sheet in the print preview; throws for a bad header size
    // before anything changes.
    virtual void previewWordSheet(const QTextDocument &wordSheet) = 0;
};

}  // namespace tavrel::app
