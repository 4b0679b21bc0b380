// Feeds arbitrary bytes to the ChordPro import. Any input must end in an
// imported song or in tavrel::Error; anything else is a bug.
#include "FuzzSupport.h"

#include "platform/LineFile.h"
#include "songtext/ChordProImport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    tavrel::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList lines = tavrel::platform::LineFile::decode(tavrel::fuzz::bytesOf(data, size));
    tavrel::fuzz::refusalAllowed([&] { tavrel::songtext::ChordProImport::import(lines); });
    return 0;
}
