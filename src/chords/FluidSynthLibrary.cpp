/*
 * Opens a FluidSynth shared library by name with dlopen and fills a FluidSynthLibrary with one
 * pointer for each function in TAVREL_FLUIDSYNTH_FUNCTIONS, resolved with dlsym. Libraries that
 * load are cached by file name under a mutex, so every caller using the same name shares one
 * object. A failure caches nothing, and the next call tries again.
 */
#include "chords/FluidSynthLibrary.h"

#include <QFile>
#include <QMutex>
#include <dlfcn.h>
#include <map>
#include <memory>

namespace tavrel::chords {

const FluidSynthLibrary *FluidSynthLibrary::get(const QString &fileName, QString *reason) {
    // The lock is held through loading and resolving, so two first calls for one name cannot both
    // load it.
    static QMutex mutex;
    // Never destroyed: a device still alive at exit may call through it.
    static auto *loaded = new std::map<QString, std::unique_ptr<FluidSynthLibrary>>;
    QMutexLocker lock(&mutex);
    if (auto it = loaded->find(fileName); it != loaded->end()) return it->second.get();

    // All symbols bound now, so a library with a missing dependency fails
    // here with a message rather than later in the middle of playing.
    void *handle = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (reason)
            *reason = QStringLiteral(
                          "The FluidSynth library \"%1\" could not be loaded for MIDI playback (%2). "
                          "Installing the package libfluidsynth3 provides it.")
                          .arg(fileName, QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    std::unique_ptr<FluidSynthLibrary> library(new FluidSynthLibrary);
    // Resolution stops at the first symbol not found, and missing keeps its name for the message.
    const char *missing = nullptr;
#define TAVREL_FLUIDSYNTH_RESOLVE(name)                                                            \
    if (!missing) {                                                                                \
        library->name = reinterpret_cast<decltype(library->name)>(dlsym(handle, #name));           \
        if (!library->name) missing = #name;                                                       \
    }
    TAVREL_FLUIDSYNTH_FUNCTIONS(TAVREL_FLUIDSYNTH_RESOLVE)
#undef TAVREL_FLUIDSYNTH_RESOLVE
    if (missing) {
        // The handle is closed and the partly filled object dropped, so the failure leaves nothing
        // cached.
        dlclose(handle);
        if (reason)
            *reason = QStringLiteral(
                          "The library \"%1\" cannot be used for MIDI playback: it has no function %2. "
                          "Installing the package libfluidsynth3 provides a FluidSynth that does.")
                          .arg(fileName, QLatin1String(missing));
        return nullptr;
    }
    // No entry for this name can exist here, since the lookup above ran under the same lock.
    return loaded->emplace(fileName, std::move(library)).first->second.get();
}

}  // namespace tavrel::chords
