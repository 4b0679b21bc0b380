/*
 * Turns note strings and single notes into timed MIDI event lists, packs them into one stream
 * buffer with set-up controller messages, and plays that buffer through a MidiStreamDevice. A play
 * request goes request → prepareToPlay → the build step → playOrRelease → buildAndPlay, and each
 * wait inside it pumps the Qt event loop so the device's queued notifications can arrive.
 * onStreamNotification is the only place that marks a stream as opened, first-played, done or
 * closed, and the waits watch the flags it sets. CanPlay stays false from the start of a request
 * until the stream's first event reports back, and OutHandle names the only stream whose
 * notifications count.
 */
#include "chords/MidiPlayer.h"

#include "chords/FluidSynthDevice.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace tavrel::chords {

namespace {

// Shared by every player of the run: the next instance number and the
// instance whose stream the output belongs to (0: none).
qint32 g_instanceCounter = 1;
// Set by buildAndPlay once an open is confirmed and cleared only by the destructor, so while one
// player exists after playing, buildAndPlay of every other player returns false.
qint32 g_streamOwner = 0;

const QString kErrorClass = QStringLiteral("EMidiError");

// Clamps rather than rejects; for example setPan(150) stores 100 and setNote(-3) stores 0.
int rangeCheck(int minimum, int maximum, int value) {
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Spaces and control characters go from both ends, as the note-string
// language has always trimmed.
QString trimmed(const QString &s) {
    // Every character at or below code 32 counts as blank, so tabs and line breaks are trimmed as
    // well as spaces.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32) ++b;
    while (e > b && s.at(e - 1).unicode() <= 32) --e;
    return s.mid(b, e - b);
}

// A decimal whole number with an optional sign; anything else is -1, which
// every caller treats as "no value".
qint64 readNumber(const QString &s) {
    if (s.isEmpty()) return -1;
    qsizetype i = 0;
    bool negative = false;
    // A leading '-' still yields a negative result such as -5, which the callers' >= 0 tests
    // reject just like -1.
    if (s.at(0) == QLatin1Char('+') || s.at(0) == QLatin1Char('-')) {
        negative = s.at(0) == QLatin1Char('-');
        i = 1;
    }
    // A lone sign has no digits and is refused.
    if (i == s.size()) return -1;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        if (!isDigit(s.at(i))) return -1;
        v = v * 10 + (s.at(i).unicode() - '0');
        // Checked after every digit, so v never exceeds about ten times the 32-bit maximum and
        // cannot overflow qint64.
        if (v > std::numeric_limits<qint32>::max()) return -1;
    }
    return negative ? -v : v;
}

// Times are 32-bit; a long string of long delays saturates rather than wraps.
qint32 saturate(qint64 v) {
    return v > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() : qint32(v);
}

// Data bytes are masked to 7 bits, so an out-of-range value wraps (128 becomes 0) instead of
// clamping; callers clamp first where it matters.
MidiStreamEvent shortMessage(quint32 delta, int status, int data1, int data2,
                             bool callback = false) {
    MidiStreamEvent e;
    e.deltaTime = delta;
    e.streamId = 0;
    e.event = MidiStreamEvent::ShortMessage | quint32(status & 0xFF) |
              (quint32(data1 & 0x7F) << 8) | (quint32(data2 & 0x7F) << 16);
    if (callback) e.event |= MidiStreamEvent::CallbackFlag;
    return e;
}

// The stream buffer never grows beyond 64 KB; later events are dropped.
void appendEvent(QList<MidiStreamEvent> &buffer, const MidiStreamEvent &e) {
    // The limit applies to the whole buffer, so a long string loses its final events, NoteOffs
    // included, without any error.
    if ((buffer.size() + 1) * qsizetype(sizeof(MidiStreamEvent)) > MidiPlayer::MaxBufferBytes)
        return;
    buffer.append(e);
}

}  // namespace

MidiPlayer::MidiPlayer(QObject *AOwner, std::unique_ptr<MidiStreamDevice> device)
    : QObject(AOwner), m_device(std::move(device)) {
    // A null device argument is replaced here, so m_device is never null for the rest of the
    // player's life.
    if (!m_device) m_device = std::make_unique<FluidSynthDevice>();
    ID = g_instanceCounter++;
    // Queued, so notifications are delivered only when the event loop runs, which is why waitUntil
    // pumps it.
    connect(m_device.get(), &MidiStreamDevice::notify, this, &MidiPlayer::onStreamNotification,
            Qt::QueuedConnection);
}

MidiPlayer::~MidiPlayer() {
    // Makes prepareToPlay refuse any request started from inside the waits below.
    m_destroying = true;
    stop();
    if (DeviceOpened && !CanPlay) {
        // Still starting: stop() leaves such a stream alone, but it must end now.
        LoopAllowed = false;
        m_device->stop(OutHandle);
    }
    // Waits for the Close notification; on timeout DeviceOpened stays true and the stream is
    // dropped below.
    if (DeviceOpened) waitUntil([this] { return !DeviceOpened; });
    // A stream whose close never came, or whose open is still unconfirmed.
    if (OutHandle != 0) abandonStream();
    // The output is free for whichever player comes next.
    if (g_streamOwner == ID) g_streamOwner = 0;
    // Any notification still queued for this object is dropped rather than delivered to a
    // half-destroyed player.
    disconnect(m_device.get(), nullptr, this, nullptr);
}

void MidiPlayer::setVolume(int v) { m_volume = rangeCheck(0, 100, v); }
void MidiPlayer::setPan(int v) { m_pan = rangeCheck(-100, 100, v); }
void MidiPlayer::setReverb(int v) { m_reverb = rangeCheck(0, 100, v); }
void MidiPlayer::setChorus(int v) { m_chorus = rangeCheck(0, 100, v); }
void MidiPlayer::setModulation(int v) { m_modulation = rangeCheck(0, 100, v); }
void MidiPlayer::setPitchBend(int v) { m_pitchBend = rangeCheck(-120, 120, v); }
void MidiPlayer::setPBDelay(int v) { m_pbDelay = rangeCheck(0, 100, v); }
void MidiPlayer::setPBDuration(int v) { m_pbDuration = rangeCheck(0, 100, v); }
// setNote, setInstrument and setChannel clamp to the enum ranges, so the casts always hold a named
// enumerator.
void MidiPlayer::setNote(int v) { m_note = MidiNote(rangeCheck(0, 11, v)); }
void MidiPlayer::setOctave(int v) { m_octave = rangeCheck(0, 10, v); }
void MidiPlayer::setInstrument(int v) { m_instrument = MidiInstrument(rangeCheck(0, 174, v)); }
void MidiPlayer::setChannel(int v) { m_channel = MidiChannel(rangeCheck(0, 15, v)); }

int MidiPlayer::noteIndex(const QString &name) {
    static const QString table = QStringLiteral(
        "00C01C+01C#02D01D-03D+03D#04E03E-05F06F+06F#07G06G-08G+08G#09A08A-10A+10A#11B10B-");
    const QString n = name.toUpper();
    // Only one- or two-character names can match, so the table scan is skipped for anything
    // longer.
    if (n.isEmpty() || n.size() > 2) return -1;
    // Each entry is two digits and a one- or two-character name; an entry
    // ends where the next two digits begin.
    qsizetype i = 0;
    while (i < table.size()) {
        const int semitone = table.mid(i, 2).toInt();
        qsizetype j = i + 2;
        while (j < table.size() && !isDigit(table.at(j))) ++j;
        if (table.mid(i + 2, j - i - 2) == n) return semitone;
        i = j;
    }
    return -1;
}

bool MidiPlayer::parseNoteString(const QString &Notes, const NoteStringContext &ctx,
                               QList<MidiEvent> &events) {
    events.clear();
    // Upper-casing makes note names, 'I' and 'N' prefixes case-insensitive; spaces anywhere are
    // removed after trimming.
    QString s = trimmed(Notes).toUpper();
    s.remove(QLatin1Char(' '));
    bool chord = true;
    // An empty string yields no events and counts as a chord.
    if (s.isEmpty()) return chord;

    qint64 delay = 0;
    // Delay, duration and octave carry from item to item, so an item that omits one reuses the
    // last value given.
    qint64 duration = -1;  // unset
    int octave = ctx.octave;
    qint64 time = 0;
    // Percussion instruments (above 127) and percussion channel 10 both send every note on channel
    // index 9.
    int channel = (ctx.Instrument > 127 || ctx.channelInUse == 9) ? 9 : ctx.channelInUse;
    int percussion = ctx.Instrument;
    const qint64 defaultDuration =
        ctx.Duration > quint32(std::numeric_limits<qint32>::max()) ? -1 : qint64(ctx.Duration);

    qsizetype pos = 0;
    // Uses <= so that a trailing item after the last comma is still read.
    while (pos <= s.size()) {
        qsizetype comma = s.indexOf(QLatin1Char(','), pos);
        if (comma < 0) comma = s.size();
        QString item = s.mid(pos, comma - pos);
        const bool last = comma >= s.size();
        pos = comma + 1;
        if (item.isEmpty()) {
            if (last) break;
            continue;
        }
        item = trimmed(item);
        // Since spaces are already removed, an item that trims to nothing held only control
        // characters.
        if (item.isEmpty()) break;  // a tab or other control item ends the string

        // Bring the item to the full form delay;note;duration.
        if (!isDigit(item.at(0)) && item.at(0) != QLatin1Char(';')) item.prepend(QLatin1Char(';'));
        if (item.at(0) == QLatin1Char(';')) item.prepend(QString::number(delay));
        if (item.count(QLatin1Char(';')) <= 1) item.append(QLatin1Char(';'));
        if (item.endsWith(QLatin1Char(';'))) {
            if (duration < 0) duration = defaultDuration;
            item.append(QString::number(duration));
        }

        const qsizetype semi1 = item.indexOf(QLatin1Char(';'));
        const QString delayText = item.left(semi1);
        const QString rest = item.mid(semi1 + 1);
        QString noteText, durationText;
        const qsizetype semi2 = rest.indexOf(QLatin1Char(';'));
        if (semi2 >= 0) {
            noteText = rest.left(semi2);
            durationText = rest.mid(semi2 + 1);
        } else {
            durationText = rest;
        }

        const qint64 d = readNumber(delayText);
        if (d >= 0) delay = d;
        // Any non-zero or unreadable delay means the notes do not start together, so the result is
        // not a chord.
        if (d != 0) chord = false;

        int program = -1;
        int note = -1;
        bool readNote = true;
        // "I" plus 0..174 selects an instrument; a number above 174 makes the item neither
        // instrument nor note, while an unreadable one lets it be tried as a note name.
        if (noteText.startsWith(QLatin1Char('I'))) {
            const qint64 p = readNumber(noteText.mid(1));
            if (p >= 0 && p <= 174) {
                program = int(p);
                readNote = false;
            } else if (p > 174) {
                readNote = false;
            }
        }
        // "N" plus 0..127 gives a raw MIDI note number, bypassing names and octaves.
        if (readNote && noteText.startsWith(QLatin1Char('N'))) {
            const qint64 n = readNumber(noteText.mid(1));
            if (n >= 0 && n <= 127) {
                note = int(n);
                readNote = false;
            }
        }
        if (readNote && !noteText.isEmpty()) {
            QString text = noteText;
            // A name without an octave digit gets the current octave, so "E3,A" plays A in octave
            // 3.
            if (text.size() < 2 || !isDigit(text.back())) text.append(QString::number(octave));
            QString name, octaveText;
            // A second character that is not a digit is an accidental such as '#' or '-', giving a
            // two-character name.
            if (!isDigit(text.at(1))) {
                name = text.left(2);
                octaveText = text.mid(2);
            } else {
                name = text.left(1);
                octaveText = text.mid(1);
            }
            const qint64 o = readNumber(octaveText);
            const int semitone = noteIndex(name);
            // A valid octave is kept for later items even when the resulting note exceeds 127 and
            // is dropped.
            if (o >= 0 && o <= 10 && semitone >= 0) {
                octave = int(o);
                const int n = semitone + 12 * int(o);
                if (n <= 127) note = n;
            }
        }

        const qint64 u = readNumber(durationText);
        if (u > 0) {
            // A changed duration means notes stop at different times, so the result is not a
            // chord.
            if (duration >= 0 && duration != u) chord = false;
            duration = u;
        } else if (u == 0 && duration < 0) {
            duration = defaultDuration;
        }

        // An item sounds only if its delay and duration both parsed and it names an instrument or
        // a note; time only advances for such items.
        if (u >= 0 && d >= 0 && (program >= 0 || note >= 0) && duration >= 0) {
            time += delay;
            if (program >= 0) {
                const int ch = program > 127 ? 9 : ctx.channelInUse;
                channel = ch;
                if (program > 127) percussion = program;
                // On the percussion channel no program change is emitted, but the channel and
                // percussion sound still change for later notes.
                if (ctx.channelInUse != 9)
                    events.append({saturate(time), mgProgramChange, quint32(program), quint8(ch)});
            } else {
                // On the forced percussion channel the note plays the percussion sound chosen by
                // the instrument, not the named pitch.
                const int v = (channel == 9 && ctx.channelInUse != 9) ? percussion : note;
                events.append({saturate(time), mgNoteOn, quint32(v), quint8(channel)});
                events.append({saturate(time + duration), mgNoteOff, quint32(v), quint8(channel)});
            }
        }
        if (last) break;
    }

    // CompareEvents: by time, and a program change before anything else at
    // the same time so the note already sounds with its instrument.
    std::stable_sort(events.begin(), events.end(), [](const MidiEvent &a, const MidiEvent &b) {
        // stable_sort keeps items that share a time in string order, so a NoteOn and NoteOff at
        // one time stay as written.
        if (a.time != b.time) return a.time < b.time;
        return a.Kind == mgProgramChange && b.Kind != mgProgramChange;
    });
    return chord;
}

QList<MidiStreamEvent> MidiPlayer::buildStream(const QList<MidiEvent> &events, bool chord) const {
    QList<MidiStreamEvent> out;
    // The reserve leaves room for the set-up messages and is capped near the buffer limit.
    out.reserve(std::min<qsizetype>(events.size() + 32, MaxBufferBytes / 12));
    const int C = channelInUse;
    const int cc = 0xB0 + C;
    const int cc10 = 0xB9;
    const int pan = 64 + m_pan * 63 / 100;
    const int volume = m_volume * 127 / 100;
    // Reset All Controllers on the player's channel and on the percussion channel; this first
    // event alone carries the callback flag, whose Position notification frees the player for the
    // next request.
    appendEvent(out, shortMessage(0, cc, 121, 0, true));
    appendEvent(out, shortMessage(0, cc10, 121, 0));
    // Selects RPN 0, pitch-bend sensitivity, sets it to 12 semitones through Data Entry, then
    // deselects with RPN 127/127 so later data entries change nothing.
    appendEvent(out, shortMessage(0, cc, 100, 0));
    appendEvent(out, shortMessage(0, cc, 101, 0));
    appendEvent(out, shortMessage(0, cc, 6, 12));
    appendEvent(out, shortMessage(0, cc, 100, 127));
    appendEvent(out, shortMessage(0, cc, 101, 127));
    // Pan maps -100..100 to 1..127 with 0 at 64; for example m_pan = 50 gives 64 + 3150/100 = 95.
    appendEvent(out, shortMessage(0, cc, 10, pan));
    appendEvent(out, shortMessage(0, cc10, 10, pan));
    appendEvent(out, shortMessage(0, cc, 1, m_modulation * 127 / 100));
    appendEvent(out, shortMessage(0, cc, 7, volume));
    appendEvent(out, shortMessage(0, cc10, 7, volume));
    // Controllers 64, 91 and 93 are sustain, reverb depth and chorus depth; volume 50 gives
    // 50*127/100 = 63.
    appendEvent(out, shortMessage(0, cc, 64, m_sustain ? 127 : 0));
    appendEvent(out, shortMessage(0, cc, 91, m_reverb * 127 / 100));
    appendEvent(out, shortMessage(0, cc, 93, m_chorus * 127 / 100));

    // The bend ramp is applied at most once, and only when all notes start and stop together.
    bool glide = m_pitchBend != 0 && chord;
    // When the list does not open with its own program change, the player's instrument is sent,
    // capped at 127.
    if (!events.isEmpty() && events.first().Kind != mgProgramChange)
        appendEvent(out, shortMessage(0, 0xC0 + C, std::min<int>(m_instrument, 127), 0));

    qint32 previous = 0;
    bool first = true;
    for (const MidiEvent &e : events) {
        // Stream times are deltas; the first event's delta is its absolute time from the stream
        // start.
        quint32 delta = quint32(first ? e.time : e.time - previous);
        first = false;
        previous = e.time;
        const int ch = e.channel & 0x0F;
        if (e.Kind == mgProgramChange) {
            appendEvent(out, shortMessage(delta, 0xC0 + ch, int(std::min<quint32>(e.Value, 127)), 0));
            continue;
        }
        int status, key;
        // Percussion values 128..174 become General MIDI keys 35..81 on channel 10; for example
        // 128 gives key 35.
        if (ch == 9 && C != 9) {
            status = 0x99;
            // The clamp keeps any stray value within the valid percussion key range.
            key = rangeCheck(35, 81, int(e.Value) - 93);
        } else {
            status = 0x90 + ch;
            key = int(std::min<quint32>(e.Value, 127));
        }
        if (e.Kind == mgNoteOn) {
            appendEvent(out, shortMessage(delta, status, key, 127));
        } else {
            // The bend is spread over the gap before the first NoteOff, which for a chord is the
            // note duration.
            if (glide) {
                glide = false;
                // PitchBendRamp: bend towards pitchBend over part of the note.
                const qint64 a = delta;
                if (a != 0 && m_pbDuration != 0 && m_pbDelay != 100 && m_pitchBend != 0) {
                    // Worked case: a = 50, pbDelay 20, pbDuration 100, pitchBend 120 gives lead
                    // 10, n = 40 steps and step = 8191/40 = 204.
                    const qint64 lead = a * m_pbDelay / 100;
                    const qint64 n = (a - lead) * m_pbDuration / 100;
                    if (n != 0 && n <= 8191) {
                        // pitchBend ±120 maps to the full 14-bit bend of ±8191 around the centre
                        // 8192, so the last step stays within 0..16383.
                        const qint64 step = (qint64(m_pitchBend) * 8191 / 120) / n;
                        for (qint64 k = 1; k <= n; ++k) {
                            const int value = int(8192 + k * step);
                            // The first bend waits lead + 1 ticks and each later one 1 tick; in
                            // the example 11 + 39 = 50 ticks.
                            appendEvent(out, shortMessage(quint32(k == 1 ? lead + 1 : 1),
                                                          0xE0 + ch, value & 0x7F,
                                                          (value >> 7) & 0x7F));
                        }
                        // Keeps the NoteOff at its original time: 50 - 10 - 40 = 0 in the example.
                        delta = quint32(a - lead - n);
                    }
                }
            }
            appendEvent(out, shortMessage(delta, status, key, 0));
        }
    }
    return out;
}

bool MidiPlayer::probeOutput(QString *reason) {
    // A confirmed open stream counts as available without asking the device again.
    if (OutHandle != 0 && DeviceOpened) return true;
    return m_device->probe(MidiDevice, reason);
}

bool MidiPlayer::midiAvailable() {
    QString reason;
    return probeOutput(&reason);
}

bool MidiPlayer::setDevice(int Device) {
    MidiDevice = Device;
    const int count = m_device->deviceCount();
    // The index is stored even when out of range; the result only reports whether it lies below
    // the device count.
    return count >= 1 && Device < count;
}

void MidiPlayer::stop() {
    LoopAllowed = false;
    // A stream still starting (CanPlay false) is left alone here; only LoopAllowed is cleared so
    // it will not repeat.
    if (DeviceOpened && CanPlay) m_device->stop(OutHandle);
}

MidiPlayer::Wait MidiPlayer::waitUntil(const std::function<bool()> &done) {
    // processEvents can run code that deletes this player, so the guard is checked before any
    // member is read again.
    QPointer<MidiPlayer> self(this);
    QElapsedTimer clock;
    clock.start();
    // Wakes the event loop when nothing else arrives before the deadline.
    QTimer wake;
    // The timer's only purpose is to end WaitForMoreEvents at the deadline when no notification
    // arrives.
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // Read once so the deadline cannot move during the wait.
    const int timeout = m_waitTimeoutMs;
    for (;;) {
        if (!self) return Wait::Destroyed;
        if (done()) return Wait::Met;
        const qint64 left = timeout - clock.elapsed();
        if (left <= 0) return Wait::TimedOut;
        wake.start(int(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

// Clears the buffer and its size and event counters together, so they always describe the same
// buffer.
void MidiPlayer::releaseBuffer() {
    DataBuffer.clear();
    BufferSize = 0;
    sEventCount = 0;
}

// The device stopped answering: close the stream ourselves and forget it, so
// that anything it still sends is ignored.
void MidiPlayer::abandonStream() {
    const quint32 stream = OutHandle;
    // Cleared first so notifications already queued for this stream fail the OutHandle check in
    // onStreamNotification.
    OutHandle = 0;
    m_startClock.invalidate();
    DeviceOpened = false;
    m_isPlaying = false;
    LoopAllowed = false;
    if (stream != 0) {
        m_device->stop(stream);
        m_device->reset(stream);
        m_device->close(stream);
    }
}

// A stream that opened but could not be started is closed again, so no
// later request waits for it.
void MidiPlayer::closeFailedStream() {
    LoopAllowed = false;
    const quint32 stream = OutHandle;
    // Nothing is open when OutHandle is 0, and the remaining steps would act on no stream.
    if (stream == 0) return;
    m_device->stop(stream);
    m_device->reset(stream);
    releaseBuffer();
    m_device->close(stream);
    // Waits for the Close notification, which zeroes OutHandle; if none comes in time the stream
    // is dropped by hand.
    if (waitUntil([this, stream] { return OutHandle != stream || !DeviceOpened; }) ==
        Wait::Destroyed)
        return;
    if (OutHandle == stream) abandonStream();
}

// Marks a request as under way for its whole length, so a request made from
// inside one of its waits is refused even before CanPlay is cleared.
class MidiPlayer::RequestScope {
public:
    // Holds a reference to the caller's guard so the destructor skips the reset if the player was
    // deleted during the request.
    explicit RequestScope(QPointer<MidiPlayer> &owner) : m_owner(owner) { owner->m_inRequest = true; }
    ~RequestScope() {
        if (m_owner) m_owner->m_inRequest = false;
    }

private:
    QPointer<MidiPlayer> &m_owner;
};

// Returns false to refuse a request and throws when no output is available; CanPlay is still true
// then, so a failed probe leaves the player free.
bool MidiPlayer::prepareToPlay() {
    if (m_destroying) return false;
    if (!CanPlay) {
        // A started stream whose first event never played (an audio output
        // that died) would otherwise refuse every request for the rest of
        // the run; after the wait timeout it counts as dead and is dropped.
        if (OutHandle == 0 || !m_startClock.isValid() || m_startClock.elapsed() < m_waitTimeoutMs)
            return false;
        abandonStream();
        releaseBuffer();
        CanPlay = true;
    }
    QString reason;
    // Thrown before CanPlay is cleared, so the player keeps accepting requests after this error.
    if (!probeOutput(&reason)) throw Error(reason, kErrorClass);
    // From here until the new stream's first event reports back, further requests are refused.
    CanPlay = false;
    LoopAllowed = false;
    // Any stream still open is stopped and its Close awaited, so the new request cuts off the old
    // sound.
    if (DeviceOpened) {
        m_device->stop(OutHandle);
        switch (waitUntil([this] { return !DeviceOpened; })) {
        case Wait::Destroyed:
            return false;
        case Wait::TimedOut:
            abandonStream();
            releaseBuffer();
            break;
        case Wait::Met:
            break;
        }
    }
    return true;
}

bool MidiPlayer::playString(const QString &Notes) {
    return request([&](QList<MidiEvent> &events) {
        // The context is built after request has copied m_channel into channelInUse, so the parser
        // sees the channel of this request.
        return parseNoteString(Notes, {m_octave, m_instrument, channelInUse, m_duration}, events);
    });
}

bool MidiPlayer::playNote(int NoteVal) {
    return request([&](QList<MidiEvent> &events) {
        int channel = channelInUse;
        // Outside percussion channel 10 a program change at time 0 is sent first, and instruments
        // above 127 move the note to channel index 9.
        if (channelInUse != 9) {
            channel = m_instrument > 127 ? 9 : channelInUse;
            events.append({0, mgProgramChange, quint32(m_instrument), quint8(channel)});
        }
        // Percussion instruments play their own sound and ignore NoteVal; otherwise NoteVal is
        // clamped to 0..127.
        const quint32 value = (channel == 9 && channelInUse != 9) ? quint32(m_instrument)
                                                                  : quint32(rangeCheck(0, 127, NoteVal));
        events.append({0, mgNoteOn, value, quint8(channel)});
        // Durations above the 32-bit maximum are saturated, not wrapped.
        events.append({saturate(qint64(m_duration)), mgNoteOff, value, quint8(channel)});
        return true;
    });
}

bool MidiPlayer::request(const std::function<bool(QList<MidiEvent> &events)> &build) {
    // A request made while one is being handled (from a callback of the
    // device) is refused rather than nested.
    if (m_inRequest) return false;
    QPointer<MidiPlayer> self(this);
    // Set before any wait so that a request made from inside those waits sees m_inRequest and is
    // refused.
    RequestScope scope(self);
    if (!prepareToPlay()) return false;
    if (!self) return false;
    // The loop count is reloaded from m_loops for each request.
    LoopCount = m_loops;
    channelInUse = m_channel;
    QList<MidiEvent> events;
    const bool chord = build(events);
    return playOrRelease(self, events, chord);
}

bool MidiPlayer::playOrRelease(const QPointer<MidiPlayer> &self, const QList<MidiEvent> &events, bool chord) {
    bool started = false;
    // An empty event list starts nothing, and the player is freed again below.
    if (!events.isEmpty()) {
        try {
            started = buildAndPlay(events, chord);
        } catch (...) {
            // buildAndPlay throws when the output cannot be opened; CanPlay is restored so the
            // next request is accepted.
            if (self) CanPlay = true;
            throw;
        }
    }
    // Playing may have ended in this player's deletion: touch nothing then.
    if (!self) return false;
    if (!started) CanPlay = true;
    return started;
}

// For example mgE (4) in octave 4 asks for note 52; values above 127 are clamped in playNote.
bool MidiPlayer::play() { return playNote(int(m_note) + 12 * m_octave); }

bool MidiPlayer::buildAndPlay(const QList<MidiEvent> &events, bool chord) {
    // Only the destructor releases ownership, so a second player cannot start any stream once the
    // first has played.
    if (g_streamOwner != 0 && g_streamOwner != ID) return false;
    channelInUse = m_channel;
    DataBuffer = buildStream(events, chord);
    BufferSize = qint32(DataBuffer.size() * qsizetype(sizeof(MidiStreamEvent)));
    sEventCount = qint32(DataBuffer.size());

    // Waits for a stream closed in prepareToPlay whose Close notification has not yet arrived.
    switch (waitUntil([this] { return !DeviceOpened; })) {
    case Wait::Destroyed:
        return false;
    case Wait::TimedOut:
        abandonStream();
        break;
    case Wait::Met:
        break;
    }

    QString reason;
    const quint32 stream = m_device->openStream(MidiDevice, &reason);
    if (stream == 0) {
        releaseBuffer();
        if (reason.isEmpty()) reason = QStringLiteral("The MIDI output could not be opened.");
        throw Error(reason, kErrorClass);
    }
    // Set before the wait so the Open notification for this stream passes the OutHandle check.
    OutHandle = stream;

    switch (waitUntil([this] { return DeviceOpened; })) {
    case Wait::Destroyed:
        return false;
    case Wait::TimedOut:
        // The open was never confirmed; close it rather than wait forever.
        abandonStream();
        releaseBuffer();
        return false;
    case Wait::Met:
        break;
    }

    // Claimed only once the open is confirmed, so a failed open leaves no owner behind.
    g_streamOwner = ID;
    m_device->reset(stream);
    // Each step runs only if the previous one succeeded; any failure closes the stream so nothing
    // waits for it.
    bool ok = m_device->setTimeDivision(stream, TimeDivision);
    ok = ok && m_device->queue(stream, DataBuffer);
    ok = ok && m_device->restart(stream);
    if (!ok) {
        closeFailedStream();
        return false;
    }
    // Measures how long the first event takes to report back; prepareToPlay treats a stream older
    // than the wait timeout as dead.
    m_startClock.start();
    return true;
}

void MidiPlayer::onStreamNotification(quint32 stream, int notification) {
    // Notifications of a stream given up on are of no interest.
    if (stream == 0 || stream != OutHandle) return;
    switch (notification) {
    case MidiStreamDevice::Open:
        // Marks the open as confirmed, which releases buildAndPlay's wait, and permits looping
        // with a fresh count.
        DeviceOpened = true;
        m_isPlaying = true;
        LoopAllowed = true;
        LoopCount = m_loops;
        break;
    case MidiStreamDevice::Position:
        // The first event has played, so the player accepts the next request.
        CanPlay = true;
        m_startClock.invalidate();
        break;
    case MidiStreamDevice::Done:
        // With m_loops = 3 the buffer is queued again at the first two Done notifications (count 3
        // then 2) and closed at the third; a count of 0 is never decremented, so the string
        // repeats until stop() clears LoopAllowed.
        if (LoopAllowed && LoopCount != 1) {
            m_device->queue(stream, DataBuffer);
            m_device->restart(stream);
            if (LoopCount > 1) --LoopCount;
        } else {
            m_device->stop(stream);
            m_device->reset(stream);
            releaseBuffer();
            m_device->close(stream);
        }
        break;
    case MidiStreamDevice::Close:
        // Releases the waits for !DeviceOpened and closes out the stream, so later notifications
        // with its handle are ignored.
        DeviceOpened = false;
        m_isPlaying = false;
        LoopAllowed = false;
        OutHandle = 0;
        m_startClock.invalidate();
        break;
    default:
        break;
    }
}

}  // namespace tavrel::chords
