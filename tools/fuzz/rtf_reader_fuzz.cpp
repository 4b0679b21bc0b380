// Feeds arbitrary bytes to the RTF reader. Any input must end either in a
// loaded document or in tavrel::Error; a crash, a hang, a sanitizer report or
// any other exception is a bug.
#include "platform/Error.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tavrel::sheet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    RichDoc doc;
    try {
        RtfReader::load(doc, bytes, RtfReader::Mode::Replace);
        // What was read must write and read back without trouble.
        const QByteArray again = RtfWriter::toRtf(doc);
        RichDoc second;
        RtfReader::load(second, again, RtfReader::Mode::Append);
        if (RtfWriter::toRtf(second) != again)
            abort();
    } catch (const tavrel::Error &) {
    }
    return 0;
}
