// Feeds arbitrary bytes to the song reader: decoding into lines and both
// clean-up pipelines (Open and opening from the recent-files list). Any input
// must end in a cleaned song or in tavrel::Error; anything else is a bug.
#include "platform/Error.h"
#include "platform/LineFile.h"
#include "songtext/SongLoader.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tavrel::songtext;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = tavrel::platform::LineFile::decode(bytes);
    try {
        const LoadedSong song = SongLoader::open(lines);
        // What was cleaned must come through a second cleaning.
        SongLoader::open(song.body);
    } catch (const tavrel::Error &) {
    }
    try {
        SongLoader::openRecent(lines, SongHeader{});
    } catch (const tavrel::Error &) {
    }
    return 0;
}
