#pragma once

#include "chords/MidiStreamDevice.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace tavrel::chords {

enum MidiNote : quint8 {
    mgC, mgCsharp, mgD, mgDsharp, mgE, mgF, mgFsharp, mgG, mgGsharp, mgA, mgAsharp, mgB
};

// mgCh10 is the General MIDI percussion channel.
enum MidiChannel : quint8 {
    mgCh01, mgCh02, mgCh03, mgCh04, mgCh05, mgCh06, mgCh07, mgCh08,
    mgCh09, mgCh10, mgCh11, mgCh12, mgCh13, mgCh14, mgCh15, mgCh16
};

// General MIDI programs in their standard order, then the percussion sounds.
enum MidiInstrument : quint8 {
    mgAcousticGrandPiano = 0, mgBrightAcousticPiano, mgElectricGrandPiano, mgHonkyTonkPiano,
    mgElectricPiano1, mgElectricPiano2, mgHarpsichord, mgClavinet, mgCelesta, mgGlockenspiel,
    mgMusicBox, mgVibraphone, mgMarimba, mgXylophone, mgTubularBells, mgDulcimer, mgDrawbarOrgan,
    mgPercussiveOrgan, mgRockOrgan, mgChurchOrgan, mgReedOrgan, mgAccordion, mgHarmonica,
    mgTangoAccordion, mgAcousticNylonGuitar, mgAcousticSteelGuitar, mgJazzElectricGuitar,
    mgCleanElectricGuitar, mgMutedElectricGuitar, mgOverdrivenGuitar, mgDistortionGuitar,
    mgGuitarHarmonics, mgAcousticBass, mgFingeredElectricBass, mgPickedElectricBass,
    mgFretlessBass, mgSlapBass1, mgSlapBass2, mgSynthBass1, mgSynthBass2, mgViolin, mgViola,
    mgCello, mgContrabass, mgTremoloStrings, mgPizzicatoStrings, mgOrchestralHarp, mgTimpani,
    mgStringEnsemble1, mgStringEnsemble2, mgSynthStrings1, mgSynthStrings2, mgChoirAahs,
    mgVoiceOohs, mgSynthVoice, mgOrchestraHit, mgTrumpet, mgTrombone, mgTuba, mgMutedTrumpet,
    mgFrenchHorn, mgBrassSection, mgSynthBrass1, mgSynthBrass2, mgSopranoSax, mgAltoSax,
    mgTenorSax, mgBaritoneSax, mgOboe, mgEnglishHorn, mgBassoon, mgClarinet, mgPiccolo, mgFlute,
    mgRecorder, mgPanFlute, mgBlownBottle, mgShakuhachi, mgWhistle, mgOcarina, mgSquareLead,
    mgSawtoothLead, mgCalliopeLead, mgChiffLead, mgCharangLead, mgVoiceLead, mgFifthsLead,
    mgBassandLead, mgNewAgePad, mgWarmPad, mgPolySynthPad, mgChoirPad, mgBowedPad, mgMetallicPad,
    mgHaloPad, mgSweepPad, mgSynthFXRain, mgSynthFXSoundtrack, mgSynthFXCrystal,
    mgSynthFXAtmosphere, mgSynthFXBrightness, mgSynthFXGoblins, mgSynthFXEchoes, mgSynthFXSciFi,
    mgSitar, mgBanjo, mgShamisen, mgKoto, mgKalimba, mgBagpipe, mgFiddle, mgShanai, mgTinkleBell,
    mgAgogo, mgSteelDrums, mgWoodblock, mgTaikoDrum, mgMelodicTom, mgSynthDrum, mgReverseCymbal,
    mgGuitarFretNoise, mgBreathNoise, mgSeashore, mgBirdTweet, mgTelephoneRing, mgHelicopter,
    mgApplause, mgGunshot,
    // Percussion sounds, General MIDI keys 35..81 (key = value - 93).
    mgAcousticBassDrum, mgBassDrum1, mgSideStick, mgAcousticSnare, mgHandClap, mgElectricSnare,
    mgLowFloorTom, mgClosedHiHat, mgHighFloorTom, mgPedalHiHat, mgLowTom, mgOpenHiHat, mgLowMidTom,
    mgHiMidTom, mgCrashCymbal1, mgHighTom, mgRideCymbal1, mgChineseCymbal, mgRideBell,
    mgTambourine, mgSplashCymbal, mgCowbell, mgCrashCymbal2, mgVibraslap, mgRideCymbal2, mgHiBongo,
    mgLowBongo, mgMuteHiConga, mgOpenHiConga, mgLowConga, mgHighTimbale, mgLowTimbale, mgHighAgogo,
    mgLowAgogo, mgCabasa, mgMaracas, mgShortWhistle, mgLongWhistle, mgShortGuiro, mgLongGuiro,
    mgClaves, mgHiWoodBlock, mgLowWoodBlock, mgMuteCuica, mgOpenCuica, mgMuteTriangle,
    mgOpenTriangle
};

// Kinds of a MidiEvent.
constexpr quint8 mgProgramChange = 6;
constexpr quint8 mgNoteOn = 8;
constexpr quint8 mgNoteOff = 9;

// One timed event of a note string, before it becomes stream bytes.
struct MidiEvent {
    qint32 time = 0;     // ticks from the start of the stream (10 ms each)
    quint8 Kind = 0;     // mgProgramChange, mgNoteOn or mgNoteOff
    quint32 Value = 0;   // program 0..174, MIDI note 0..127 or percussion sound 128..174
    quint8 channel = 0;  // 0..15
    bool operator==(const MidiEvent &) const = default;
};

// What the note-string reader needs to know of the player.
struct NoteStringContext {
    int octave = 4;
    int Instrument = 0;
    int channelInUse = 0;
    quint32 Duration = 50;
};

// Plays note strings such as "12,E3,A3,D4,G4,B4,E5" as one timed MIDI
// stream. All work happens on the GUI thread; the device's notifications
// arrive as queued calls. A new request cuts off the sound that is playing;
// a request made while the previous one is still starting is refused.
class MidiPlayer : public QObject {
    Q_OBJECT
public:
    // Without a device the default FluidSynth output is used.
    explicit MidiPlayer(QObject *AOwner = nullptr, std::unique_ptr<MidiStreamDevice> device = {});
    ~MidiPlayer() override;

    // True when a stream was started. Throws tavrel::Error (class
    // "EMidiError") when no MIDI/audio output can be opened; the player is
    // then ready for the next request.
    bool playString(const QString &Notes);
    bool playNote(int NoteVal);
    bool play();
    void stop();
    bool midiAvailable();
    bool setDevice(int Device);

    int volume() const { return m_volume; }
    void setVolume(int v);
    int pan() const { return m_pan; }
    void setPan(int v);
    int reverb() const { return m_reverb; }
    void setReverb(int v);
    int chorus() const { return m_chorus; }
    void setChorus(int v);
    bool sustain() const { return m_sustain; }
    void setSustain(bool v) { m_sustain = v; }
    int modulation() const { return m_modulation; }
    void setModulation(int v);
    int pitchBend() const { return m_pitchBend; }
    void setPitchBend(int v);
    int pbDelay() const { return m_pbDelay; }
    void setPBDelay(int v);
    int pbDuration() const { return m_pbDuration; }
    void setPBDuration(int v);
    quint32 duration() const { return m_duration; }
    void setDuration(quint32 v) { m_duration = v; }
    MidiNote note() const { return m_note; }
    void setNote(int v);
    int octave() const { return m_octave; }
    void setOctave(int v);
    MidiInstrument instrument() const { return m_instrument; }
    void setInstrument(int v);
    MidiChannel channel() const { return m_channel; }
    void setChannel(int v);
    quint32 loops() const { return m_loops; }
    void setLoops(quint32 v) { m_loops = v; }
    bool isPlaying() const { return m_isPlaying; }

    // Whether a new request would be accepted (false while one is starting).
    bool canPlay() const { return CanPlay; }
    // How long any wait for the device may last before the player gives up
    // on that stream and closes it itself.
    void setWaitTimeout(int ms) { m_waitTimeoutMs = ms; }
    MidiStreamDevice *device() const { return m_device.get(); }

    // Turns a note string into the sorted event list; returns the chord
    // flag (all notes start together and stop together).
    static bool parseNoteString(const QString &Notes, const NoteStringContext &ctx,
                                QList<MidiEvent> &events);
    // Semitone 0..11 of a note name ("C", "C#", "D-", ...), -1 for none.
    static int noteIndex(const QString &name);
    // The stream records of an event list, set-up events first.
    QList<MidiStreamEvent> buildStream(const QList<MidiEvent> &events, bool chord) const;

    static constexpr int TimeDivision = 50;
    static constexpr int MaxBufferBytes = 65535;

private:
    enum class Wait { Met, TimedOut, Destroyed };
    class RequestScope;

    bool prepareToPlay();
    bool buildAndPlay(const QList<MidiEvent> &events, bool chord);
    // Plays `events` (nothing when empty); when nothing started, or on a
    // failure, the player is free for the next request.
    // The steps every play request shares; build fills the events and says
    // whether they sound together as a chord.
    bool request(const std::function<bool(QList<MidiEvent> &events)> &build);
    bool playOrRelease(const QPointer<MidiPlayer> &self, const QList<MidiEvent> &events, bool chord);
    void onStreamNotification(quint32 stream, int notification);
    Wait waitUntil(const std::function<bool()> &done);
    void abandonStream();
    void closeFailedStream();
    void releaseBuffer();
    bool probeOutput(QString *reason);

    std::unique_ptr<MidiStreamDevice> m_device;
    int m_waitTimeoutMs = 3000;
    bool m_destroying = false;
    bool m_inRequest = false;
    QElapsedTimer m_startClock;  // from a stream's start to its first event

    int m_volume = 100;
    int m_pan = 0;
    int m_reverb = 0;
    int m_chorus = 0;
    bool m_sustain = false;
    int m_modulation = 0;
    int m_pitchBend = 0;
    int m_pbDelay = 0;
    int m_pbDuration = 100;
    quint32 m_duration = 50;
    MidiNote m_note = mgC;
    int m_octave = 4;
    MidiInstrument m_instrument = mgAcousticGrandPiano;
    MidiChannel m_channel = mgCh01;
    quint32 m_loops = 1;
    bool m_isPlaying = false;

    quint32 OutHandle = 0;
    int MidiDevice = -1;
    QList<MidiStreamEvent> DataBuffer;
    qint32 BufferSize = 0;
    qint32 sEventCount = 0;
    qint32 ID = 0;
    MidiChannel channelInUse = mgCh01;
    bool DeviceOpened = false;
    bool LoopAllowed = false;
    quint32 LoopCount = 0;
    bool CanPlay = true;
};

}  // namespace tavrel::chords
