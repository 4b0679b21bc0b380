/*
 * Plays MIDI streams through a FluidSynth library loaded at run time. probe and openStream create
 * the library functions, settings, synthesizer, sound font and sequencer once, then open an audio
 * driver. A single-shot idle timer closes that driver again when no stream is open. One stream at
 * a time exists: setTimeDivision sets the sequencer's tick rate, queue stores one buffer, and
 * restart schedules its messages at absolute ticks along with timer events addressed back to this
 * device. stop and close remove everything scheduled, and timer events arriving on the audio
 * thread become Position and Done notifications.
 */
#include "chords/FluidSynthDevice.h"

#include "chords/FluidSynthLibrary.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrel::chords {

namespace {

// A timer event carries its stream and what it announces in its data word.
constexpr quintptr kindBits = 3;
// With 3 bits, kinds must be below 8 and the stream sits above them: timerData(5, 2) is 5 << 3 | 2
// = 42, and onTimer splits 42 back into 42 >> 3 = 5 and 42 & 7 = 2.
constexpr quintptr kindMask = (quintptr(1) << kindBits) - 1;

quintptr timerData(quint32 stream, int kind) { return (quintptr(stream) << kindBits) | quintptr(kind); }

}  // namespace

FluidSynthDevice::FluidSynthDevice(QObject *parent) : FluidSynthDevice(Options{}, parent) {}

FluidSynthDevice::FluidSynthDevice(Options options, QObject *parent)
    : MidiStreamDevice(parent), m_options(std::move(options)), m_idle(new QTimer(this)) {
    m_idle->setSingleShot(true);
    // A negative idleCloseMs is clamped to 0, so the output then closes as soon as the event loop
    // runs the timer.
    m_idle->setInterval(std::max(0, m_options.idleCloseMs));
    connect(m_idle, &QTimer::timeout, this, [this] { closeIdleAudio(); });
}

FluidSynthDevice::~FluidSynthDevice() {
    // The audio thread goes first, so no sequencer callback can reach a half
    // destroyed device.
    if (m_audio) m_fs->delete_fluid_audio_driver(m_audio);
    // The own client is unregistered before its sequencer goes. The synthesizer is deleted after
    // the sequencer that sends to it, and the settings last, as the synthesizer was made from
    // them.
    if (m_sequencer) {
        if (m_ownClient >= 0) m_fs->fluid_sequencer_unregister_client(m_sequencer, m_ownClient);
        m_fs->delete_fluid_sequencer(m_sequencer);
    }
    if (m_synth) m_fs->delete_fluid_synth(m_synth);
    if (m_settings) m_fs->delete_fluid_settings(m_settings);
}

QStringList FluidSynthDevice::soundFontCandidates() {
    return {QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf3/default-GM.sf3")};
}

bool FluidSynthDevice::ensureSynth(QString *reason) {
    // Once a synthesizer exists every call succeeds at once. A library pointer found earlier is
    // kept even when a later step fails, so it is not looked up again.
    if (m_synth) return true;
    if (!m_fs) {
        m_fs = FluidSynthLibrary::get(m_options.library, reason);
        if (!m_fs) return false;
    }
    QString font = m_options.soundFont;
    // Candidates are consulted only when no font is configured; a configured font is never
    // replaced by one.
    if (font.isEmpty()) {
        for (const QString &candidate : soundFontCandidates()) {
            if (QFileInfo(candidate).isFile()) {
                font = candidate;
                break;
            }
        }
    }
    // The message names what was looked for: the configured font, or the whole candidate list.
    if (font.isEmpty() || !QFileInfo(font).isFile()) {
        if (reason)
            *reason = QStringLiteral(
                "No General MIDI sound font was found for MIDI playback (looked for %1). "
                "Installing the package timgm6mb-soundfont provides one.")
                          .arg(m_options.soundFont.isEmpty() ? soundFontCandidates().join(QStringLiteral(", "))
                                                             : m_options.soundFont);
        return false;
    }

    m_settings = m_fs->new_fluid_settings();
    // User settings go in before the synthesizer is created from them.
    for (const auto &[name, value] : m_options.settings)
        m_fs->fluid_settings_setstr(m_settings, name.toUtf8().constData(),
                                    value.toUtf8().constData());
    m_synth = m_fs->new_fluid_synth(m_settings);
    // On failure both objects are freed and the pointers reset, so the next call starts again from
    // new settings.
    if (!m_synth ||
        m_fs->fluid_synth_sfload(m_synth, QFile::encodeName(font).constData(), 1) == FLUID_FAILED) {
        if (reason)
            *reason = QStringLiteral("The sound font \"%1\" could not be loaded for MIDI playback.").arg(font);
        if (m_synth) m_fs->delete_fluid_synth(m_synth);
        m_fs->delete_fluid_settings(m_settings);
        m_synth = nullptr;
        m_settings = nullptr;
        return false;
    }
    // Timed by the synthesizer's own sample clock, so notes land where the
    // audio is, whatever the GUI thread is doing.
    m_sequencer = m_fs->new_fluid_sequencer2(0);
    m_synthClient = m_fs->fluid_sequencer_register_fluidsynth(m_sequencer, m_synth);
    // Timer events sent to this client reach sequencerCallback with this device as data.
    m_ownClient = m_fs->fluid_sequencer_register_client(m_sequencer, "tavrel", &sequencerCallback, this);
    // Changing the scale is not guarded against the audio thread, so the
    // scale every stream uses is set before any audio runs.
    m_scale = 2.0 * 50;
    m_fs->fluid_sequencer_set_time_scale(m_sequencer, m_scale);
    return true;
}

void FluidSynthDevice::closeIdleAudio() {
    // m_audioReady is cleared with the driver, so the next ensureAudio opens one again. With no
    // drivers configured, m_audio stays null and nothing is closed here.
    if (m_stream != 0 || !m_audio) return;
    m_fs->delete_fluid_audio_driver(m_audio);
    m_audio = nullptr;
    m_audioReady = false;
}

bool FluidSynthDevice::ensureAudio(QString *reason) {
    // An output opened for a probe or a stream stays only while it is used.
    m_idle->start();
    if (m_audioReady) return true;
    // No drivers configured counts as ready with no output, for rendering through synth().
    if (m_options.audioDrivers.isEmpty()) {
        m_audioReady = true;
        return true;
    }
    for (const QString &driver : m_options.audioDrivers) {
        // Each driver is named in the settings before the driver is created. The first that opens
        // is kept, and a complete failure leaves m_audio null so every driver is tried again next
        // time.
        m_fs->fluid_settings_setstr(m_settings, "audio.driver", driver.toUtf8().constData());
        m_audio = m_fs->new_fluid_audio_driver(m_settings, m_synth);
        if (m_audio) {
            m_audioReady = true;
            return true;
        }
    }
    if (reason)
        *reason = QStringLiteral(
                      "No audio output could be opened for MIDI playback (tried the FluidSynth "
                      "audio drivers %1). Check that a sound server or sound card is available.")
                      .arg(m_options.audioDrivers.join(QStringLiteral(", ")));
    return false;
}

int FluidSynthDevice::deviceCount() { return 1; }

bool FluidSynthDevice::probe(int device, QString *reason) {
    // -1 and 0 both select the single synthesizer.
    if (device != -1 && device != 0) {
        if (reason) *reason = QStringLiteral("There is no MIDI output number %1.").arg(device);
        return false;
    }
    return ensureSynth(reason) && ensureAudio(reason);
}

quint32 FluidSynthDevice::openStream(int device, QString *reason) {
    // A second open fails until close clears m_stream.
    if (m_stream != 0) {
        if (reason) *reason = QStringLiteral("The MIDI output is already in use.");
        return 0;
    }
    if (!probe(device, reason)) return 0;
    m_idle->stop();
    // Numbers start at 1 and only grow, so 0 keeps meaning none and a number from an earlier
    // stream no longer matches.
    m_stream = ++m_streamCounter;
    m_current.store(m_stream);
    m_buffer.clear();
    m_queued = false;
    // A division of 0 blocks queue until setTimeDivision is called.
    m_division = 0;
    Q_EMIT notify(m_stream, Open);
    return m_stream;
}

bool FluidSynthDevice::reset(quint32 stream) {
    // Every stream call refuses 0 and any number other than the open stream.
    if (stream == 0 || stream != m_stream) return false;
    // Pedal up first, or sustained notes would outlive the reset.
    for (int ch = 0; ch < 16; ++ch) {
        m_fs->fluid_synth_cc(m_synth, ch, 64, 0);
        m_fs->fluid_synth_all_notes_off(m_synth, ch);
    }
    return true;
}

bool FluidSynthDevice::setTimeDivision(quint32 stream, int ticksPerQuarter) {
    if (stream == 0 || stream != m_stream || ticksPerQuarter <= 0) return false;
    m_division = ticksPerQuarter;
    // 500 000 us per quarter note: ticks per second is twice the division.
    const double scale = 2.0 * ticksPerQuarter;
    // Setting only on change avoids touching the scale while audio may be running.
    if (scale != m_scale) {
        m_scale = scale;
        m_fs->fluid_sequencer_set_time_scale(m_sequencer, scale);
    }
    return true;
}

bool FluidSynthDevice::queue(quint32 stream, const QList<MidiStreamEvent> &events) {
    // Only one buffer may wait: a second queue before restart fails.
    if (stream == 0 || stream != m_stream || m_queued || m_division == 0) return false;
    m_buffer = events;
    m_queued = true;
    return true;
}

bool FluidSynthDevice::restart(quint32 stream) {
    if (stream == 0 || stream != m_stream || !m_queued) return false;
    m_queued = false;
    // The stream is marked as playing and not yet reported before anything is sent.
    m_playing.store(stream);
    // One event object is refilled and sent for every message, then deleted at the end.
    fluid_event_t *ev = m_fs->new_fluid_event();
    m_fs->fluid_event_set_source(ev, -1);
    // Deltas accumulate from the current tick into absolute ticks: deltas 0, 480 and 480 from tick
    // 1000 land at 1000, 1480 and 1960.
    const unsigned int base = m_fs->fluid_sequencer_get_tick(m_sequencer);
    unsigned int at = base;
    for (const MidiStreamEvent &e : std::as_const(m_buffer)) {
        at += e.deltaTime;
        // The position timer goes at the same tick, sent before the message itself.
        if (e.wantsCallback()) {
            m_fs->fluid_event_timer(ev, reinterpret_cast<void *>(timerData(stream, Position)));
            m_fs->fluid_event_set_dest(ev, m_ownClient);
            // The final 1 makes the time absolute.
            m_fs->fluid_sequencer_send_at(m_sequencer, ev, at, 1);
        }
        // The low nibble of the status byte is the channel, and the high nibble is the message
        // type.
        const int channel = e.status() & 0x0F;
        bool known = true;
        switch (e.status() & 0xF0) {
        case 0x80:
            m_fs->fluid_event_noteoff(ev, channel, e.data1());
            break;
        case 0x90:
            // A note on with velocity 0 is sent as a note off.
            if (e.data2() == 0)
                m_fs->fluid_event_noteoff(ev, channel, e.data1());
            else
                m_fs->fluid_event_noteon(ev, channel, e.data1(), e.data2());
            break;
        case 0xB0:
            m_fs->fluid_event_control_change(ev, channel, e.data1(), e.data2());
            break;
        case 0xC0:
            m_fs->fluid_event_program_change(ev, channel, e.data1());
            break;
        case 0xE0:
            // The two 7-bit bytes are joined low byte first: data1 0 and data2 64 give 8192, the
            // centre.
            m_fs->fluid_event_pitch_bend(ev, channel, e.data1() | (e.data2() << 7));
            break;
        // Other message types are not sent, but their deltas still move the time on.
        default:
            known = false;
            break;
        }
        if (known) {
            m_fs->fluid_event_set_dest(ev, m_synthClient);
            m_fs->fluid_sequencer_send_at(m_sequencer, ev, at, 1);
        }
    }
    // Done is scheduled at the tick of the last event.
    m_fs->fluid_event_timer(ev, reinterpret_cast<void *>(timerData(stream, Done)));
    m_fs->fluid_event_set_dest(ev, m_ownClient);
    m_fs->fluid_sequencer_send_at(m_sequencer, ev, at, 1);
    m_fs->delete_fluid_event(ev);
    return true;
}

bool FluidSynthDevice::stop(quint32 stream) {
    if (stream == 0 || stream != m_stream) return false;
    // -1 for source, destination and type removes every scheduled event, the Done timer included.
    m_fs->fluid_sequencer_remove_events(m_sequencer, -1, -1, -1);
    // Done is reported when a buffer was queued but never started, or when this call wins
    // m_playing from the audio thread. A stream already reported done gets no second Done.
    bool wasOut = m_queued;
    m_queued = false;
    quint32 expected = stream;
    if (m_playing.compare_exchange_strong(expected, 0)) wasOut = true;
    if (wasOut) Q_EMIT notify(stream, Done);
    return true;
}

bool FluidSynthDevice::close(quint32 stream) {
    if (stream == 0 || stream != m_stream) return false;
    // Unlike stop, close reports no Done. Clearing m_playing and m_current keeps any late timer of
    // this stream silent.
    m_fs->fluid_sequencer_remove_events(m_sequencer, -1, -1, -1);
    m_playing.store(0);
    m_current.store(0);
    m_stream = 0;
    m_queued = false;
    m_buffer.clear();
    m_idle->start();
    Q_EMIT notify(stream, Close);
    return true;
}

void FluidSynthDevice::sequencerCallback(unsigned int, fluid_event_t *event, fluid_sequencer_t *,
                                         void *data) {
    auto *self = static_cast<FluidSynthDevice *>(data);
    // Only timer events are turned into notifications.
    if (self->m_fs->fluid_event_get_type(event) != FLUID_SEQ_TIMER) return;
    self->onTimer(reinterpret_cast<quintptr>(self->m_fs->fluid_event_get_data(event)));
}

// Runs on the audio thread (or whoever renders); only announces, the player
// acts on the GUI thread.
void FluidSynthDevice::onTimer(quintptr data) {
    // Position is announced only while the stream is still current. Done goes only to whoever
    // swaps m_playing from this stream to 0, so stop and this timer never both report it.
    const quint32 stream = quint32(data >> kindBits);
    const int kind = int(data & kindMask);
    if (kind == Position) {
        if (m_current.load() == stream) Q_EMIT notify(stream, Position);
    } else if (kind == Done) {
        quint32 expected = stream;
        if (m_playing.compare_exchange_strong(expected, 0)) Q_EMIT notify(stream, Done);
    }
}

}  // namespace tavrel::chords
