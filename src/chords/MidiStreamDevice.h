#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

namespace tavrel::chords {

// One record of a stream buffer, laid out as the classic MIDI stream format
// has it: ticks since the previous record, a stream id, and an event word
// whose low three bytes hold a short message (status, data 1, data 2) and
// whose top byte holds the event type and flags.
struct MidiStreamEvent {
    quint32 deltaTime = 0;
    quint32 streamId = 0;
    quint32 event = 0;

    static constexpr quint32 ShortMessage = 0x00000000;
    static constexpr quint32 CallbackFlag = 0x40000000;

    quint8 status() const { return quint8(event & 0xFF); }
    quint8 data1() const { return quint8((event >> 8) & 0xFF); }
    quint8 data2() const { return quint8((event >> 16) & 0xFF); }
    bool wantsCallback() const { return (event & CallbackFlag) != 0; }
};
static_assert(sizeof(MidiStreamEvent) == 12, "a stream record is three 32-bit words");

// Where a timed event stream is played. The device, not the program, times
// the events. Every call is made on the GUI thread. The four notifications
// come through `notify`, which a device may emit from any thread; the player
// receives them as queued calls, so for one stream they arrive in the order
// Open, Position (once per reached callback event), Done, Close.
//
// Stream numbers are never reused, so a late notification of a stream the
// player has given up on can be told apart from the current one.
class MidiStreamDevice : public QObject {
    Q_OBJECT
public:
    enum Notification { Open = 1, Position = 2, Done = 3, Close = 4 };

    using QObject::QObject;
    ~MidiStreamDevice() override = default;

    // How many outputs there are to choose from.
    virtual int deviceCount() = 0;
    // Whether `device` (-1: the default output) could be opened now. On false
    // `reason` says why, in words a user can act on.
    virtual bool probe(int device, QString *reason) = 0;

    // Opens a stream, paused, and notifies Open later. Returns the stream
    // number, or 0 with `reason` filled when the output cannot be opened.
    virtual quint32 openStream(int device, QString *reason) = 0;
    // Silences everything the stream has started.
    virtual bool reset(quint32 stream) = 0;
    // Ticks per quarter note; the tempo is always 500 000 us per quarter.
    virtual bool setTimeDivision(quint32 stream, int ticksPerQuarter) = 0;
    // Queues one buffer. The device keeps its own copy. When the buffer has
    // played, or the stream is stopped while it is queued, Done follows.
    virtual bool queue(quint32 stream, const QList<MidiStreamEvent> &events) = 0;
    // Starts (or resumes) the queued buffer from its beginning.
    virtual bool restart(quint32 stream) = 0;
    // Stops playing and gives the queued buffer back (Done follows).
    virtual bool stop(quint32 stream) = 0;
    // Closes the stream; Close follows.
    virtual bool close(quint32 stream) = 0;

Q_SIGNALS:
    void notify(quint32 stream, int notification);
};

}  // namespace tavrel::chords
