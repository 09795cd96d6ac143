/*
 * Describes the game's sounds as recipes for the synthesiser: phrases of notes for the countdown,
 * the stings and the results, loops for the engine, and noise bursts or plain tones for most of
 * the rest. makeSoundBank gathers them in one struct, soundBank keeps a single shared bank, and
 * all() lists its clips for code that handles them together. Phrases are written in MIDI note
 * numbers, which midi() turns into frequencies.
 */
#include "scenes/sound_bank.hpp"

#include <cmath>

#include "platform/audio/note_loop.hpp"
#include "platform/audio/synth.hpp"
#include "scenes/menu_music.hpp"

namespace game {

namespace {

using platform::synth::LoopNote;
using platform::synth::notePhrase;

// Equal temperament around note 69, the A at 440 Hz: twelve notes up double the frequency, so 81
// gives 880 Hz and 93 gives 1760 Hz.
float midi(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

/// A bright, short note: a beep or one note of a fanfare.
LoopNote bright(float at, int note, float hold, float gain = 1.0f) {
    return {.start = at,
            .hold = hold,
            .frequency = midi(note),
            .gain = gain,
            .attack = 0.004f,
            .release = 0.08f,
            .overtone = 0.35f};
}

/// A brassy note: its octave strong and a second voice a little sharp, beating against it.
LoopNote brassy(float at, int note, float hold, float release, float gain = 1.0f) {
    return {.start = at,
            .hold = hold,
            .frequency = midi(note),
            .gain = gain,
            .attack = 0.02f,
            .release = release,
            .overtone = 0.6f,
            .detune = 0.012f};
}

// The countdown: three short A5 beeps a digit, then an octave up, held, as the ride starts.
platform::ClipRef countdownBeep() {
    return notePhrase("countdown beep", {bright(0.0f, 81, 0.15f)}, 0.85f);
}
platform::ClipRef startTone() {
    // The lower A starts and holds together with the upper one at 0.4 of its gain, so the two are
    // heard as one fuller tone.
    return notePhrase("start tone", {bright(0.0f, 93, 0.5f), bright(0.0f, 81, 0.5f, 0.4f)}, 0.85f);
}

// The finish: C major climbing to the top C, held over its chord.
platform::ClipRef finishSting() {
    std::vector<LoopNote> notes;
    // The notes start at 0, 0.09, 0.18 and 0.27, so the last falls together with the long top C
    // and the chord below, which both start at 0.27. Changing the step means moving those two as
    // well.
    const int climb[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        notes.push_back(bright(0.09f * static_cast<float>(i), climb[i], 0.1f));
    notes.push_back({.start = 0.27f,
                     .hold = 0.5f,
                     .frequency = midi(84),
                     .gain = 0.8f,
                     .attack = 0.01f,
                     .release = 0.4f,
                     .decay = 0.8f,
                     .overtone = 0.3f});
    // C, E and G under the top C, at less than half its gain so that the melody stays in front.
    for (int n : {60, 64, 67})
        notes.push_back({.start = 0.27f,
                         .hold = 0.45f,
                         .frequency = midi(n),
                         .gain = 0.35f,
                         .attack = 0.02f,
                         .release = 0.4f,
                         .overtone = 0.2f});
    return notePhrase("finish sting", notes, 0.85f, 1.5f);
}

// The crash: a brass line falling by semitones, the last note sagging long.
platform::ClipRef crashSting() {
    // The first three notes hold 0.14 and release over 0.05, which is 0.19 in all and under the
    // 0.2 between starts; longer values would blur the steps together.
    return notePhrase("crash sting",
                      {brassy(0.0f, 64, 0.14f, 0.05f), brassy(0.2f, 63, 0.14f, 0.05f),
                       brassy(0.4f, 62, 0.14f, 0.05f), brassy(0.6f, 61, 0.45f, 0.35f)},
                      0.85f, 2.0f);
}

// Time up: two blasts of a low horn, a semitone rubbing against it.
platform::ClipRef timeUpSting() {
    std::vector<LoopNote> notes;
    // Notes 55 and 56 are about 196 and 208 Hz, and the difference of some 12 Hz is heard as a
    // rough beat. The second is quieter, so the lower note still sets the pitch.
    for (float at : {0.0f, 0.45f}) {
        notes.push_back(brassy(at, 55, 0.3f, 0.08f));
        notes.push_back(brassy(at, 56, 0.3f, 0.08f, 0.7f));
    }
    return notePhrase("time up sting", notes, 0.85f, 2.0f);
}

// The results of a completed level: a fanfare up to a held major chord.
platform::ClipRef levelComplete() {
    std::vector<LoopNote> notes;
    // G, C, E, G, starting 0.13 apart up to 0.39. The chord comes in at 0.55, a little later than
    // a fifth step at 0.52 would.
    const int run[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i)
        notes.push_back(bright(0.13f * static_cast<float>(i), run[i], 0.11f, 0.8f));
    for (int n : {72, 76, 79, 84})
        notes.push_back({.start = 0.55f,
                         .hold = 0.9f,
                         .frequency = midi(n),
                         .gain = 0.45f,
                         .attack = 0.02f,
                         .release = 0.6f,
                         .decay = 1.5f,
                         .overtone = 0.3f,
                         .detune = 0.003f});
    // A low C under the chord. Its start, hold, release and decay repeat the chord's, so that they
    // sound and fade together; change them as a pair.
    notes.push_back({.start = 0.55f,
                     .hold = 0.9f,
                     .frequency = midi(48),
                     .gain = 0.5f,
                     .attack = 0.02f,
                     .release = 0.6f,
                     .decay = 1.5f,
                     .overtone = 0.4f});
    return notePhrase("level complete", notes, 0.85f, 1.2f);
}

// The results of a crash or a time-up: a soft phrase falling to a minor chord.
platform::ClipRef tryAgain() {
    std::vector<LoopNote> notes;
    // G, E flat, C: the C minor chord taken downwards, in steps of 0.22.
    const int fall[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        notes.push_back({.start = 0.22f * static_cast<float>(i),
                         .hold = 0.18f,
                         .frequency = midi(fall[i]),
                         .gain = 0.8f,
                         .attack = 0.01f,
                         .release = 0.12f,
                         .overtone = 0.25f});
    // The chord starts at 0.66, which is 3 * 0.22, exactly where a fourth step would fall. The
    // slower attack of 0.05 softens its entry.
    for (int n : {48, 55, 60, 63})
        notes.push_back({.start = 0.66f,
                         .hold = 0.6f,
                         .frequency = midi(n),
                         .gain = 0.4f,
                         .attack = 0.05f,
                         .release = 0.6f,
                         .decay = 1.2f,
                         .overtone = 0.2f});
    return notePhrase("try again", notes, 0.85f, 1.2f);
}

}  // namespace

SoundBank makeSoundBank() {
    using namespace platform::synth;
    // Designated initialisers must follow the order of the fields in SoundBank, so a new clip goes
    // in the same place in both. One left out here still compiles and stays a default ClipRef.
    return {
        .engine = engineLoop("engine", {.firing = 70.0f, .darkness = 1.0f, .volume = 0.45f}),
        .engineRevving = engineLoop("engine revving", {.firing = 70.0f,
                                                       .darkness = 0.55f,
                                                       .rasp = 0.4f,
                                                       .raspCutoff = 3000.0f,
                                                       .drive = 2.2f,
                                                       .volume = 0.4f,
                                                       .seed = 9}),
        .bonesCrack = noiseBurst("bones crack", 0.25f, 18.0f, 7, 0.55f),
        .hit = noiseBurst("hit", 0.4f, 9.0f, 11, 0.6f),
        .oohCrowd = tone("ooh crowd", 220.0f, 1.2f, 0.25f),
        .landing = noiseBurst("landing", 0.3f, 14.0f, 5, 0.6f),
        .crash = noiseBurst("crash", 0.6f, 6.0f, 1, 0.75f),
        .countdownBeep = countdownBeep(),
        .startTone = startTone(),
        .finishSting = finishSting(),
        .crashSting = crashSting(),
        .timeUpSting = timeUpSting(),
        .checkpoint = tone("checkpoint", 1320.0f, 0.35f),
        .rotor = noiseBurst("rotor", 1.0f, 2.0f, 3, 0.6f),
        .levelComplete = levelComplete(),
        .tryAgain = tryAgain(),
        .click = tone("click", 1200.0f, 0.05f),
        .browse = tone("browse", 800.0f, 0.07f, 0.4f),
        .button = tone("button", 1500.0f, 0.03f, 0.3f),
        .menuMusic = makeMenuMusic(),
    };
}

// Kept by hand: a clip added to the struct but not to this list still compiles, yet is missing for
// whoever walks the whole bank.
std::vector<SoundBank::Clip> SoundBank::all() const {
    return {engine,        engineRevving, bonesCrack,  hit,        oohCrowd,    landing,    crash,
            countdownBeep, startTone,     finishSting, crashSting, timeUpSting, checkpoint, rotor,
            levelComplete, tryAgain,      click,       browse,     button,      menuMusic};
}

// The local static is built on the first call, and only once even if several threads ask together.
// Each later call returns the same bank, whereas makeSoundBank builds a new one each time.
const SoundBank& soundBank() {
    static const SoundBank bank = makeSoundBank();
    return bank;
}

}  // namespace game
