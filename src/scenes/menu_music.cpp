#include "scenes/menu_music.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/note_loop.hpp"
#include "platform/core/game_object.hpp"
#include "scenes/sound_bank.hpp"

namespace game {

namespace {

using platform::synth::LoopNote;

constexpr float kBar = 3.0f;  // 80 beats a minute, four beats a bar
constexpr float kEighth = kBar / 8.0f;

float frequencyOf(int midiNote) {
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

/// A bar: the bass note and four chord tones, lowest first.
struct Chord {
    int bass;
    std::array<int, 4> tones;
};
// D major 7, B minor 7, G major 7, A 7: warm, unhurried, and the last leads back to the first.
constexpr std::array<Chord, 4> kChords{{
    {50, {62, 66, 69, 73}},
    {47, {59, 62, 66, 69}},
    {43, {59, 62, 66, 67}},
    {45, {61, 64, 67, 69}},
}};
// Up and back down the chord, an octave above it, one tone an eighth.
constexpr std::array<int, 8> kArpeggio{0, 1, 2, 3, 2, 1, 0, 1};

void addBar(std::vector<LoopNote>& notes, const Chord& chord, float at) {
    notes.push_back({.start = at,
                     .hold = kBar - 0.4f,
                     .frequency = frequencyOf(chord.bass),
                     .gain = 0.22f,
                     .attack = 0.06f,
                     .release = 0.7f,
                     .decay = 2.5f,
                     .overtone = 0.25f});
    for (int tone : chord.tones)
        notes.push_back({.start = at,
                         .hold = kBar - 0.3f,
                         .frequency = frequencyOf(tone),
                         .gain = 0.07f,
                         .attack = 0.8f,
                         .release = 1.2f,
                         .overtone = 0.12f,
                         .detune = 0.003f});
    for (std::size_t i = 0; i < kArpeggio.size(); ++i)
        notes.push_back({.start = at + static_cast<float>(i) * kEighth,
                         .hold = 0.08f,
                         .frequency = frequencyOf(chord.tones[kArpeggio[i]] + 12),
                         .gain = 0.08f,
                         .attack = 0.005f,
                         .release = 0.6f,
                         .decay = 0.35f,
                         .overtone = 0.3f});
}

}  // namespace

platform::ClipRef makeMenuMusic() {
    std::vector<LoopNote> notes;
    for (std::size_t bar = 0; bar < kChords.size(); ++bar)
        addBar(notes, kChords[bar], static_cast<float>(bar) * kBar);
    return platform::synth::noteLoop("menu music", kBar * kChords.size(), notes, 0.5f);
}

platform::ClipRef menuMusicClip() {
    return soundBank().menuMusic;
}

void addMenuMusic(platform::Scene& scene) {
    auto& music = scene.createObject("MenuMusic").addComponent<platform::AudioSource>();
    music.clip = menuMusicClip();
    music.channel = platform::AudioChannel::Music;
    music.loop = true;
    music.playOnAwake = true;
    music.volume = 0.5f;  // under the clicks and the voice of a video
}

}  // namespace game
