/*
 * Mixes a run's audio in step with its frames and saves it as one WAV file. start() hands the
 * engine a loopback device and keeps a reference to it, so the engine must hold that device for as
 * long as frames are captured. Each afterFrame() appends its share of samples to a mix held in
 * memory until write() puts a header before it.
 */
#include "app/sound_capture.hpp"

#include <cstdint>
#include <fstream>

#include "platform/backend/openal_device.hpp"
#include "platform/base/log.hpp"
#include "scenes/sound_bank.hpp"

namespace game {

namespace {

constexpr int kRate = 44100;

// The type fixes the field's width in the header, so calls name it: kRate * 2 * sizeof(float)
// alone would be written as a size_t.
template <typename T>
void put(std::ofstream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);  // WAV is little-endian
}

}  // namespace

std::unique_ptr<SoundCapture> SoundCapture::start(platform::Engine& engine,
                                                  std::filesystem::path file) {
    auto loopback = platform::backend::OpenAlDevice::openLoopback(kRate);
    if (!loopback) return nullptr;
    // Taken before the move below, which leaves the pointer empty but the device where it is.
    platform::backend::OpenAlDevice& device = *loopback;
    engine.setAudioDevice(std::move(loopback));
    // Every clip made before the first frame: a capture must not miss a sound's start.
    device.prepare(soundBank().all());
    device.finishClips();
    return std::unique_ptr<SoundCapture>(new SoundCapture(device, std::move(file)));
}

SoundCapture::SoundCapture(platform::backend::OpenAlDevice& device, std::filesystem::path file)
    : device_(device), file_(std::move(file)) {}

void SoundCapture::afterFrame(double seconds) {
    // The fraction is carried over so the sound keeps pace with the frames: 1/144 s is 306.25
    // sample frames, so 306 are mixed and 0.25 waits.
    owed_ += seconds * kRate;
    const int frames = static_cast<int>(owed_);
    owed_ -= frames;
    const std::vector<float> part = device_.render(frames);
    mix_.insert(mix_.end(), part.begin(), part.end());
}

bool SoundCapture::write() const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    const auto bytes = static_cast<std::uint32_t>(mix_.size() * sizeof(float));
    out.write("RIFF", 4);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples.
    put<std::uint32_t>(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put<std::uint32_t>(out, 16);
    put<std::uint16_t>(out, 3);  // IEEE float
    put<std::uint16_t>(out, 2);
    put<std::uint32_t>(out, kRate);
    put<std::uint32_t>(out, kRate * 2 * sizeof(float));
    put<std::uint16_t>(out, 2 * sizeof(float));
    put<std::uint16_t>(out, 32);
    out.write("data", 4);
    put<std::uint32_t>(out, bytes);
    out.write(reinterpret_cast<const char*>(mix_.data()), bytes);
    if (!out) {
        platform::log::error("App", "cannot write the sound to {}", file_.string());
        return false;
    }
    platform::log::info("App", "{:.2f} s of sound written to {}",
                        static_cast<double>(mix_.size() / 2) / kRate, file_.string());
    return true;
}

}  // namespace game
