// Feeds an arbitrary chord database line (and, after a line break, a capo
// item) to the line readers, the diagram of both families and the notes the
// chord plays. Any input must end in a drawing or in tavrel::Error.
#include "FuzzSupport.h"

#include "chords/ChordDatabase.h"
#include "chords/ChordDiagram.h"
#include "chords/ChordLine.h"
#include "platform/LineFile.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
// Set once by LLVMFuzzerInitialize and read by every run; it points at the static database, so it
// stays valid for the whole process.
tavrel::chords::ChordDatabase *g_db = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    tavrel::fuzz::startOffscreenApplication(argc, argv);
    // Static so the folder outlives this function: a QTemporaryDir removes its folder when
    // destroyed, and the database may still read from it.
    static QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("6str"));
    // Without the folder the database has nothing to load, so the fuzzer stops before any run.
    if (!dir.isValid() || !QDir().mkpath(folder))
        abort();
    tavrel::platform::LineFile::save(folder + QStringLiteral("/Chord.dat"), {QStringLiteral("3:X,3,2,0,1,0<C>11")});
    tavrel::platform::LineFile::save(folder + QStringLiteral("/Chord.note"), {QStringLiteral("E3,A3,D4,G4,B4,E5")});
    static tavrel::chords::ChordDatabase db;
    db.load(folder + QStringLiteral("/Chord.dat"));
    g_db = &db;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tavrel::chords;
    const QStringList parts = tavrel::platform::LineFile::decode(tavrel::fuzz::bytesOf(data, size));
    const QString line = parts.value(0);
    const QString capo = parts.value(1);
    const ChordLine c = ChordLine::readLast(line);
    ChordLine::firstName(line);
    ChordLine::firstPreferred(line);
    ChordLine::preferredKey(line);
    ChordLine::variationKey(line);
    for (const char *family : {"6str", "4str"}) {
        ChordDiagram d;
        QImage window = ChordDiagram::createImage(QLatin1String(family), DiagramTarget::Window);
        QImage page = ChordDiagram::createImage(QLatin1String(family), DiagramTarget::Page);
        tavrel::fuzz::refusalAllowed([&] { d.drawLine(window, QLatin1String(family), line, capo); });
        tavrel::fuzz::refusalAllowed([&] { d.drawPageLine(page, QLatin1String(family), line, capo); });
    }
    tavrel::fuzz::refusalAllowed([&] {
        // An empty capo means fret 0. If CapoFromItem throws, the sounding notes are skipped for
        // this input.
        const int capoFret = capo.isEmpty() ? 0 : ChordDatabase::CapoFromItem(capo);
        // Asks for the sounding note of columns 1 to 6 of the chord read above.
        for (int k = 1; k <= 6; ++k)
            g_db->soundingNote(k, c.columnValue(k), capoFret);
    });
    tavrel::fuzz::refusalAllowed([&] { ChordDatabase::checkFrets(c.values.split(QLatin1Char(','))); });
    return 0;
}
