#pragma once

#include "chords/MidiStreamDevice.h"

#include <QStringList>
#include <QTimer>
#include <atomic>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
typedef struct _fluid_sequencer_t fluid_sequencer_t;
typedef struct _fluid_event_t fluid_event_t;

namespace tavrel::chords {

class FluidSynthLibrary;

// The default MIDI output: a FluidSynth synthesizer with a General MIDI sound
// font, whose sequencer times the stream's events against the audio clock.
// The synthesizer is created on first use and kept for the rest of the run;
// its audio output is opened for a stream and closed again after a short
// idle time. An output that failed to open is tried again on the next
// request, so a sound server started later is picked up.
class FluidSynthDevice : public MidiStreamDevice {
    Q_OBJECT
public:
    struct Options {
        // The FluidSynth library (a soname or a path), opened on first use.
        QString library = QStringLiteral("libfluidsynth.so.3");
        // Empty: the first General MIDI sound font found in Debian's folder.
        QString soundFont;
        // Audio drivers to try in turn. Empty: no audio output at all, the
        // owner renders the synthesizer itself (see synth()).
        QStringList audioDrivers = {QStringLiteral("pulseaudio"), QStringLiteral("alsa")};
        // Further FluidSynth string settings, applied before anything opens.
        QList<QPair<QString, QString>> settings;
        // How long the audio output stays open once nothing plays, so the
        // last notes ring out and a quick next chord starts at once.
        int idleCloseMs = 3000;
    };

    explicit FluidSynthDevice(QObject *parent = nullptr);
    explicit FluidSynthDevice(Options options, QObject *parent = nullptr);
    ~FluidSynthDevice() override;

    // The sound fonts looked for, best first.
    static QStringList soundFontCandidates();

    int deviceCount() override;
    bool probe(int device, QString *reason) override;
    quint32 openStream(int device, QString *reason) override;
    bool reset(quint32 stream) override;
    bool setTimeDivision(quint32 stream, int ticksPerQuarter) override;
    bool queue(quint32 stream, const QList<MidiStreamEvent> &events) override;
    bool restart(quint32 stream) override;
    bool stop(quint32 stream) override;
    bool close(quint32 stream) override;

    // For rendering without a sound card: the synthesizer, its settings and
    // the library's functions to drive them (null until a probe or open
    // succeeded).
    fluid_synth_t *synth() const { return m_synth; }
    fluid_settings_t *settings() const { return m_settings; }
    const FluidSynthLibrary *library() const { return m_synth ? m_fs : nullptr; }
    // Whether an audio output is open now.
    bool audioOpen() const { return m_audio != nullptr; }

private:
    bool ensureSynth(QString *reason);
    bool ensureAudio(QString *reason);
    // Closes the audio output when no stream has been open for a while.
    void closeIdleAudio();
    void onTimer(quintptr data);
    static void sequencerCallback(unsigned int time, fluid_event_t *event, fluid_sequencer_t *seq,
                                  void *data);

    Options m_options;
    const FluidSynthLibrary *m_fs = nullptr;
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    fluid_audio_driver_t *m_audio = nullptr;
    fluid_sequencer_t *m_sequencer = nullptr;
    short m_synthClient = -1;
    short m_ownClient = -1;
    bool m_audioReady = false;
    QTimer *m_idle = nullptr;

    quint32 m_streamCounter = 0;
    quint32 m_stream = 0;  // the open stream, 0 when none
    QList<MidiStreamEvent> m_buffer;
    bool m_queued = false;
    int m_division = 0;
    double m_scale = 0;
    // Which stream's buffer is playing and not yet reported done; the audio
    // thread and stop() race for it and only the winner reports Done.
    std::atomic<quint32> m_playing{0};
    std::atomic<quint32> m_current{0};
};

}  // namespace tavrel::chords
