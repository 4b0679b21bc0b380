// Feeds arbitrary bytes to the RTF reader. Any input must end either in a
// loaded document or in tavrel::Error; a crash, a hang, a sanitizer report or
// any other exception is a bug.
#include "FuzzSupport.h"

#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    tavrel::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tavrel::sheet;
    tavrel::fuzz::refusalAllowed([&] {
        RichDoc doc;
        RtfReader::load(doc, tavrel::fuzz::bytesOf(data, size), RtfReader::Mode::Replace);
        // What was read must write and read back without trouble.
        const QByteArray again = RtfWriter::toRtf(doc);
        RichDoc second;
        RtfReader::load(second, again, RtfReader::Mode::Append);
        if (RtfWriter::toRtf(second) != again)
            abort();
    });
    return 0;
}
