// Feeds arbitrary bytes to the song reader: decoding into lines and both
// clean-up pipelines (Open and opening from the recent-files list). Any input
// must end in a cleaned song or in tavrel::Error; anything else is a bug.
#include "FuzzSupport.h"

#include "platform/LineFile.h"
#include "songtext/SongLoader.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    tavrel::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tavrel::songtext;
    const QStringList lines = tavrel::platform::LineFile::decode(tavrel::fuzz::bytesOf(data, size));
    tavrel::fuzz::refusalAllowed([&] {
        const LoadedSong song = SongLoader::open(lines);
        // What was cleaned must come through a second cleaning.
        SongLoader::open(song.body);
    });
    tavrel::fuzz::refusalAllowed([&] { SongLoader::openRecent(lines, SongHeader{}); });
    return 0;
}
