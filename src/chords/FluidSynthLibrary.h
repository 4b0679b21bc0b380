#pragma once

#include <QString>
#include <fluidsynth.h>

namespace tavrel::chords {

// Every FluidSynth function the program (and its tests and benchmarks) calls.
#define TAVREL_FLUIDSYNTH_FUNCTIONS(X)                                                              \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_settings_getnum)                                                                       \
    X(fluid_settings_getint)                                                                       \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_cc)                                                                              \
    X(fluid_synth_all_notes_off)                                                                   \
    X(fluid_synth_all_sounds_off)                                                                  \
    X(fluid_synth_get_active_voice_count)                                                          \
    X(new_fluid_audio_driver)                                                                      \
    X(delete_fluid_audio_driver)                                                                   \
    X(new_fluid_file_renderer)                                                                     \
    X(fluid_file_renderer_process_block)                                                           \
    X(delete_fluid_file_renderer)                                                                  \
    X(new_fluid_sequencer2)                                                                        \
    X(delete_fluid_sequencer)                                                                      \
    X(fluid_sequencer_register_fluidsynth)                                                         \
    X(fluid_sequencer_register_client)                                                             \
    X(fluid_sequencer_unregister_client)                                                           \
    X(fluid_sequencer_set_time_scale)                                                              \
    X(fluid_sequencer_get_tick)                                                                    \
    X(fluid_sequencer_send_at)                                                                     \
    X(fluid_sequencer_remove_events)                                                               \
    X(new_fluid_event)                                                                             \
    X(delete_fluid_event)                                                                          \
    X(fluid_event_set_source)                                                                      \
    X(fluid_event_set_dest)                                                                        \
    X(fluid_event_timer)                                                                           \
    X(fluid_event_noteon)                                                                          \
    X(fluid_event_noteoff)                                                                         \
    X(fluid_event_control_change)                                                                  \
    X(fluid_event_program_change)                                                                  \
    X(fluid_event_pitch_bend)                                                                      \
    X(fluid_event_get_type)                                                                        \
    X(fluid_event_get_data)

// The FluidSynth shared library, opened when a chord is first played rather
// than linked: it brings some forty libraries of its own (sound servers,
// codecs, ...) that nothing else needs, and loading them slowed every start.
// Only the headers are compiled against; each function is called through the
// pointer of the same name, typed from its declaration.
class FluidSynthLibrary {
public:
    // The library `fileName` (a soname or a path), opened on the first call
    // and kept open for the rest of the run, since FluidSynth's own threads
    // may outlive whoever asked. Null when it cannot be opened or lacks one of
    // the functions, with *reason saying so; the next call tries again.
    static const FluidSynthLibrary *get(const QString &fileName, QString *reason);

#define TAVREL_FLUIDSYNTH_POINTER(name) decltype(&::name) name = nullptr;
    TAVREL_FLUIDSYNTH_FUNCTIONS(TAVREL_FLUIDSYNTH_POINTER)
#undef TAVREL_FLUIDSYNTH_POINTER

private:
    FluidSynthLibrary() = default;
};

}  // namespace tavrel::chords
