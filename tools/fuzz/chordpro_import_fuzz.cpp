// Feeds arbitrary bytes to the ChordPro import. Any input must end in an
// imported song or in tavrel::Error; anything else is a bug.
#include "platform/Error.h"
#include "platform/LineFile.h"
#include "songtext/ChordProImport.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        tavrel::songtext::ChordProImport::import(tavrel::platform::LineFile::decode(bytes));
    } catch (const tavrel::Error &) {
    }
    return 0;
}
