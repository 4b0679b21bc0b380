/*
 * Stands in for a MIDI stream output whose clock moves only when advance() is called. The code
 * under test opens a stream, sets the time division, queues one buffer and restarts it. Restart
 * plays whatever is already due, and advance() plays the rest at their due times, recording each
 * event in played and sending Position and Done notifications. Every call is logged in calls, and
 * a call on any id but the open stream's fails.
 */
#pragma once

#include "chords/MidiStreamDevice.h"

#include <QCoreApplication>
#include <QStringList>

namespace tavrel::chords::test {

// A MIDI output with a virtual clock: nothing plays until the test moves the
// clock on. It records every call and every event it "played".
class FakeMidiDevice : public MidiStreamDevice {
public:
    struct Played {
        qint64 ms;  // on the virtual clock
        MidiStreamEvent event;
        quint32 stream;
    };

    // Knobs a test turns.
    bool probeFails = false;
    bool openFails = false;
    bool holdOpen = false;  // the open notification waits for deliverOpen()
    bool queueFails = false;
    bool holdClose = false;  // the close notification never comes
    bool stalled = false;    // restart succeeds but nothing ever plays
    int devices = 1;

    QStringList calls;
    QList<Played> played;
    QList<QList<MidiStreamEvent>> queued;
    qint64 now = 0;
    quint32 stream = 0;

    int deviceCount() override { return devices; }

    bool probe(int, QString *reason) override {
        calls << QStringLiteral("probe");
        if (probeFails && reason) *reason = QStringLiteral("no output here");
        return !probeFails;
    }

    quint32 openStream(int, QString *reason) override {
        calls << QStringLiteral("open");
        // Only one stream is open at a time: a second open fails with 0. Ids count up from 1, so 0
        // never names a stream.
        if (openFails || stream != 0) {
            if (reason) *reason = QStringLiteral("the output refused to open");
            return 0;
        }
        stream = ++m_counter;
        if (!holdOpen) Q_EMIT notify(stream, Open);
        return stream;
    }
    void deliverOpen() { Q_EMIT notify(stream, Open); }

    bool reset(quint32 s) override { return record(s, QStringLiteral("reset")); }

    bool setTimeDivision(quint32 s, int division) override {
        m_division = division;
        return record(s, QStringLiteral("timediv %1").arg(division));
    }

    bool queue(quint32 s, const QList<MidiStreamEvent> &events) override {
        // The call is logged before the knob is checked, so a failed queue still shows in calls. A
        // new buffer replaces the previous one.
        if (!record(s, QStringLiteral("queue")) || queueFails) return false;
        queued << events;
        m_buffer = events;
        m_hasBuffer = true;
        return true;
    }

    bool restart(quint32 s) override {
        if (!record(s, QStringLiteral("restart")) || !m_hasBuffer) return false;
        // A stalled restart reports success but never starts the clock, so advance() plays nothing
        // and no Done comes.
        if (stalled) return true;
        m_running = true;
        m_start = now;
        m_next = 0;
        m_tick = 0;
        playDue();
        return true;
    }

    bool stop(quint32 s) override {
        if (!record(s, QStringLiteral("stop"))) return false;
        m_running = false;
        if (m_hasBuffer) {
            m_hasBuffer = false;
            // Done is sent only while a buffer is pending, so a second stop, or a stop after
            // playback ended, sends nothing.
            Q_EMIT notify(s, Done);
        }
        return true;
    }

    bool close(quint32 s) override {
        if (!record(s, QStringLiteral("close"))) return false;
        stream = 0;
        m_running = false;
        m_hasBuffer = false;
        if (!holdClose) Q_EMIT notify(s, Close);
        return true;
    }

    // Moves the virtual clock on, playing what falls due.
    void advance(qint64 ms) {
        const qint64 target = now + ms;
        // Steps the clock to each event's due time in turn, so every event is stamped with its own
        // time and not with the target.
        while (m_running && m_next < m_buffer.size()) {
            const qint64 due = msAt(m_tick + m_buffer.at(m_next).deltaTime);
            if (due > target) break;
            now = due;
            playDue();
        }
        now = target;
    }

    // Events of one kind (status high nibble) in the order played.
    QList<Played> playedWithStatus(int statusHigh) const {
        QList<Played> out;
        for (const Played &p : played)
            if ((p.event.status() & 0xF0) == statusHigh) out << p;
        return out;
    }

private:
    bool record(quint32 s, const QString &what) {
        calls << what;
        // Fails for id 0 and for any other id than the open one, for example after close() has set
        // stream to 0.
        return s != 0 && s == stream;
    }
    // Converts ticks to milliseconds at 500000 microseconds per quarter note of m_division ticks,
    // multiplying before dividing. At division 96, tick 96 gives 96*500000/96/1000 = 500 ms.
    // m_division starts at 1, so the conversion never divides by zero.
    qint64 msAt(qint64 tick) const { return m_start + tick * 500000 / m_division / 1000; }

    void playDue() {
        while (m_running && m_next < m_buffer.size()) {
            const MidiStreamEvent &e = m_buffer.at(m_next);
            if (msAt(m_tick + e.deltaTime) > now) return;
            m_tick += e.deltaTime;
            played << Played{now, e, stream};
            if (e.wantsCallback()) Q_EMIT notify(stream, Position);
            ++m_next;
        }
        // Running out of events ends playback once and clears the buffer, so a later stop() sends
        // no second Done.
        if (m_running && m_next >= m_buffer.size()) {
            m_running = false;
            m_hasBuffer = false;
            Q_EMIT notify(stream, Done);
        }
    }

    quint32 m_counter = 0;
    int m_division = 1;
    QList<MidiStreamEvent> m_buffer;
    bool m_hasBuffer = false;
    bool m_running = false;
    qint64 m_start = 0;
    qsizetype m_next = 0;
    qint64 m_tick = 0;
};

// Lets queued notifications reach the player.
inline void pump() {
    // Runs several rounds, so that events posted while earlier ones are handled are delivered too.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace tavrel::chords::test
