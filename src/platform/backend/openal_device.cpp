/*
 * Plays the game's sounds through OpenAL, or mixes them into memory on a loopback device. An
 * AudioSource that plays gets one lasting voice, found by its handle's serial, while one-shots
 * share a fixed set of sources. Both take their samples from a cache of AL buffers, and sounds
 * whose clips are not made yet wait until startWaitingSounds() finds them ready. update() carries
 * the components' settings and the camera's place over to OpenAL, drops voices whose component is
 * gone, and sweeps the cache now and then. keepMixUnderCeiling() sets the listener's gain from how
 * loud the sounding sources can get together.
 */
#include "platform/backend/openal_device.hpp"

#ifndef AL_ALEXT_PROTOTYPES
// Makes alext.h declare the extension functions, such as the loopback ones, so they can be called
// directly.
#define AL_ALEXT_PROTOTYPES 1
#endif
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace platform::backend {

namespace {

ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

/// Our left-handed world into OpenAL's right-handed one.
glm::vec3 toAl(const glm::vec3& v) {
    // Positions and directions both go through here, so the two stay in one system: (1, 2, 3)
    // becomes (1, 2, -3).
    return {v.x, v.y, -v.z};
}

AudioSource* sourceOf(Handle h) {
    // Null when the handle no longer leads to an AudioSource; update() takes that as the sign to
    // end the voice.
    return dynamic_cast<AudioSource*>(resolveHandle(h));
}

ALint stateOf(unsigned source) {
    // A query that writes nothing leaves the source counted as stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

/// Playing, or held by a pause: either way the sound is not over.
bool sounding(unsigned source) {
    const ALint state = stateOf(source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Every how many frames clip buffers no scene uses any more are freed (each level makes its own
// clips when it is built).
constexpr std::uint64_t kBufferSweepFrames = 300;

}  // namespace

// Gives back a device in either case: a silent one stands in when no output opens, so the caller
// has no null to handle.
std::unique_ptr<AudioDevice> OpenAlDevice::openDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log::warn("Audio", "no audio output could be opened; the game runs silent");
        return std::make_unique<NullAudioDevice>();
    }
    // The output limiter keeps a crash on top of the engine from clipping on the speakers.
    const ALCint limited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    // The limiter attribute belongs to an extension, so it is passed only where the device lists
    // it.
    const bool canLimit = alcIsExtensionPresent(device, "ALC_SOFT_output_limiter");
    ALCcontext* context = alcCreateContext(device, canLimit ? limited : nullptr);
    if (!context) {
        log::warn("Audio", "the audio output refused a context (error {:#x}); the game runs silent",
                  alcGetError(device));
        alcCloseDevice(device);
        return std::make_unique<NullAudioDevice>();
    }
    // mixClock() turns seconds into samples with this rate; the starting value stands if the query
    // writes nothing.
    ALCint rate = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    log::info("Audio", "OpenAL on '{}' at {} Hz", name ? name : "?", rate);
    return std::unique_ptr<AudioDevice>(new OpenAlDevice(device, context, false, rate));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::openLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log::error("Audio", "this OpenAL has no loopback device");
        return nullptr;
    }
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device ||
        !alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        log::error("Audio", "no loopback device for stereo float at {} Hz", sampleRate);
        if (device) alcCloseDevice(device);
        return nullptr;
    }
    // Stereo float is the layout render() allocates for. HRTF and the limiter are off so that
    // neither alters the mix that is read back.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        log::error("Audio", "the loopback device refused a context");
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, true, sampleRate));
}

OpenAlDevice::OpenAlDevice(void* device, void* context, bool loopback, int sampleRate)
    : device_(device),
      context_(context),
      loopback_(loopback),
      sampleRate_(sampleRate),
      opened_(std::chrono::steady_clock::now()) {
    // The calls below act on the current context, so this one must be made current first.
    makeCurrent();
    // The gain falls in a straight line from the reference distance to the maximum; reachOf()
    // repeats that formula and has to change along with this model.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    for (OneShot& o : oneShots_) alGenSources(1, &o.source);
}

OpenAlDevice::~OpenAlDevice() {
    // The order matters: a buffer cannot be deleted while a source uses it, so sources go first;
    // the context must not be current when destroyed, and the device closes last.
    makeCurrent();
    for (auto& [serial, v] : voices_) alDeleteSources(1, &v.source);
    for (OneShot& o : oneShots_) alDeleteSources(1, &o.source);
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

void OpenAlDevice::makeCurrent() const {
    // The current context is shared by the whole process, so another device may have taken it
    // since the last call.
    if (alcGetCurrentContext() != ctx(context_)) alcMakeContextCurrent(ctx(context_));
}

// Returns the clip's AL buffer, making it on first use. 0 means there is nothing to play now: the
// clip is not made yet (it is requested here), has no samples, or was refused by OpenAL.
unsigned OpenAlDevice::bufferFor(const AudioClip& clip) {
    if (!clip.ready()) {
        maker_.request(clip.shared_from_this());
        return 0;
    }
    const Samples& samples = clip.shared();
    if (samples->empty()) return 0;
    // Clips that share samples share a buffer. The cache entry holds the samples too, so their
    // address cannot be reused by others while it serves as a key.
    const void* key = samples.get();
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second.buffer;
    CachedBuffer cached{0, samples};
    alGenBuffers(1, &cached.buffer);
    const std::vector<float>& s = *samples;
    // Without float support the samples are clamped and rounded to 16 bits: 0.5 becomes 16384, and
    // 1.5 becomes 32767. OpenAL copies the data, so the temporary vector may go at once.
    if (alIsExtensionPresent("AL_EXT_FLOAT32")) {
        alBufferData(cached.buffer, AL_FORMAT_MONO_FLOAT32, s.data(),
                     static_cast<ALsizei>(s.size() * sizeof(float)), clip.sampleRate);
    } else {
        std::vector<std::int16_t> pcm(s.size());
        std::transform(s.begin(), s.end(), pcm.begin(), [](float f) {
            return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(cached.buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * 2), clip.sampleRate);
    }
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
        log::error("Audio", "clip '{}' cannot be loaded (error {:#x})", clip.name, e);
        alDeleteBuffers(1, &cached.buffer);
        // Nothing was cached, so the next play of this clip tries again.
        return 0;
    }
    buffers_.emplace(key, cached);
    return cached.buffer;
}

void OpenAlDevice::place(unsigned s, const AudioSource& source) const {
    if (source.spatial) {
        const glm::vec3 p = toAl(source.transform().position());
        const float reference = std::max(0.001f, source.minDistance);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, p.x, p.y, p.z);
        alSourcef(s, AL_REFERENCE_DISTANCE, reference);
        // The maximum stays above the reference so that the falloff never divides by zero:
        // distances of 5 and 2 become 5 and 5.001. reachOf() applies the same limits.
        alSourcef(s, AL_MAX_DISTANCE, std::max(reference + 0.001f, source.maxDistance));
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Plays as if at the listener's ear: no distance, no panning.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

// Starts the component's sound from the beginning, or leaves it waiting for its clip. Without a
// clip it returns before touching anything, so a sound already playing goes on.
void OpenAlDevice::play(const AudioSource& source) {
    if (!source.clip) return;
    makeCurrent();
    // The first play creates the entry with no AL source yet; later plays reuse both.
    Voice& v = voices_[source.handle().serial];
    if (!v.source) {
        alGenSources(1, &v.source);
        v.owner = source.handle();
    }
    alSourceStop(v.source);  // a buffer can only change on a stopped source; play starts over
    v.waiting.reset();
    if (!source.clip->ready()) {
        // It starts in the update after its clip is made, as the component is then.
        v.waiting = source.clip;
        maker_.request(source.clip);
        return;
    }
    startVoice(source);
}

// Loads the component's present settings into its voice and plays it. play() must have made the
// voice already. Without a buffer the voice stays stopped.
void OpenAlDevice::startVoice(const AudioSource& source) {
    Voice& v = voices_[source.handle().serial];
    const unsigned buffer = bufferFor(*source.clip);
    if (!buffer) return;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    // Only an address, for freeUnusedBuffers() to compare with its keys; it does not keep the
    // samples alive.
    v.samples = source.clip->shared().get();
    v.peak = source.clip->peak();
    alSourcef(v.source, AL_GAIN, gainOf(source.channel, source.volume));
    alSourcef(v.source, AL_PITCH, std::clamp(source.pitch, 0.01f, 16.0f));
    alSourcei(v.source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    place(v.source, source);
    start(v.source);
    keepMixUnderCeiling();  // with the new sound counted
}

float OpenAlDevice::gainOf(AudioChannel channel, float volume) const {
    // The volume is clamped before the channel scales it: 1.5 on a channel at 0.5 gives 0.5, not
    // 0.75.
    return std::clamp(volume, 0.0f, 1.0f) * volumeScale(channel);
}

// During a pause the source is played and paused at once. That leaves it in the paused state, the
// one setPaused(false) resumes from, and sounding() counts it, so its one-shot slot is not taken
// as free.
void OpenAlDevice::start(unsigned alSource) const {
    alSourcePlay(alSource);
    if (paused_) alSourcePause(alSource);
}

void OpenAlDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    AudioDevice::setPaused(paused);
    makeCurrent();
    // Stopped sources are left alone in both directions, so ending a pause does not replay sounds
    // that were already over.
    auto follow = [paused](unsigned s) {
        const ALint state = stateOf(s);
        if (paused && state == AL_PLAYING) alSourcePause(s);
        if (!paused && state == AL_PAUSED) alSourcePlay(s);
    };
    for (auto& [serial, v] : voices_) follow(v.source);
    for (OneShot& o : oneShots_) follow(o.source);
}

void OpenAlDevice::stop(const AudioSource& source) {
    auto it = voices_.find(source.handle().serial);
    if (it == voices_.end()) return;
    makeCurrent();
    // Otherwise the sound would still start once its clip was made. The voice itself is kept for
    // the next play.
    it->second.waiting.reset();
    alSourceStop(it->second.source);
}

bool OpenAlDevice::isPlaying(const AudioSource& source) const {
    auto it = voices_.find(source.handle().serial);
    if (it == voices_.end()) return false;
    if (it->second.waiting) return true;  // it starts as soon as its clip is made
    makeCurrent();
    return sounding(it->second.source);
}

void OpenAlDevice::playOneShot(const AudioSource& source, const AudioClip& clip, float volume,
                               AudioChannel channel) {
    makeCurrent();
    if (!clip.ready()) {
        // The update count is noted so that startWaitingSounds() can drop the request when the
        // clip takes too long.
        waitingOneShots_.push_back(
            {clip.shared_from_this(), source.handle(), volume, channel, updates_});
        maker_.request(clip.shared_from_this());
        return;
    }
    startOneShot(source, clip, volume, channel);
}

// Plays the clip on the first source that is not sounding, or on the one started longest ago, with
// the component's present pitch and place.
void OpenAlDevice::startOneShot(const AudioSource& source, const AudioClip& clip, float volume,
                                AudioChannel channel) {
    const unsigned buffer = bufferFor(clip);
    if (!buffer) return;
    OneShot* slot = nullptr;
    for (OneShot& o : oneShots_) {
        if (!sounding(o.source)) {
            slot = &o;
            break;
        }
    }
    if (!slot)  // all busy: the oldest one gives way
        slot = &*std::min_element(
            oneShots_.begin(), oneShots_.end(),
            [](const OneShot& a, const OneShot& b) { return a.startedAt < b.startedAt; });
    // As with a voice, the buffer can only be changed once the source is stopped.
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    slot->gain = gainOf(channel, volume);
    // Holding the clip lets keepMixUnderCeiling() ask for the peak of what is left to play; it
    // lets go when the sound ends.
    slot->clip = clip.shared_from_this();
    alSourcef(slot->source, AL_GAIN, slot->gain);
    alSourcef(slot->source, AL_PITCH, std::clamp(source.pitch, 0.01f, 16.0f));
    alSourcei(slot->source, AL_LOOPING, AL_FALSE);
    place(slot->source, source);
    slot->owner = source.handle();
    // A running count, not a time, so two sounds started in one frame still have an order. With
    // slots at 7, 5 and 9 all busy, 5 gives way.
    slot->startedAt = ++plays_;
    start(slot->source);
    keepMixUnderCeiling();  // with the new sound counted
}

void OpenAlDevice::prepare(const std::vector<ClipRef>& clips) {
    for (const ClipRef& clip : clips) maker_.request(clip);
}

void OpenAlDevice::finishClips() {
    maker_.finish();
    makeCurrent();
    // Sounds whose clips are now ready start here rather than in the next update().
    startWaitingSounds();
}

// Starts voices and one-shots whose clips have become ready. A sound whose component has gone
// meanwhile is dropped.
void OpenAlDevice::startWaitingSounds() {
    for (auto& [serial, v] : voices_) {
        if (!v.waiting || !v.waiting->ready()) continue;
        const AudioSource* s = sourceOf(v.owner);
        // Cleared before startVoice(), whose call to keepMixUnderCeiling() skips voices still
        // waiting and would leave the new sound out. startVoice() finds this same entry, so the
        // map does not grow during the loop.
        v.waiting.reset();
        if (s && s->clip) startVoice(*s);
    }
    // This calls startOneShot(), not playOneShot(), which could append to the very list being
    // filtered.
    std::erase_if(waitingOneShots_, [this](const WaitingOneShot& w) {
        if (updates_ - w.since > kOneShotPatience) return true;  // too late to be heard as meant
        if (!w.clip->ready()) return false;
        if (const AudioSource* s = sourceOf(w.owner))
            startOneShot(*s, *w.clip, w.volume, w.channel);
        return true;
    });
}

void OpenAlDevice::update() {
    makeCurrent();
    startWaitingSounds();
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const AudioSource* s = sourceOf(v.owner);
        if (!s) {  // the component is gone: so is its sound
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
            // erase() gives the next entry, so only voices that stay reach the increment below.
            it = voices_.erase(it);
            continue;
        }
        // Set again in each update, so changes to the component are heard without a new play().
        alSourcef(v.source, AL_GAIN, gainOf(s->channel, s->volume));
        alSourcef(v.source, AL_PITCH, std::clamp(s->pitch, 0.01f, 16.0f));
        alSourcei(v.source, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        place(v.source, *s);
        ++it;
    }
    for (OneShot& o : oneShots_)  // a one-shot follows its source while both last
        if (const AudioSource* s = sourceOf(o.owner)) place(o.source, *s);

    // Without an engine or a camera the listener stands at the origin looking along +z, which
    // toAl() turns into OpenAL's own default of -z.
    glm::vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
    if (Engine::exists()) {
        if (GameObject* camera = engine().findWithTag("MainCamera")) {
            const Transform& t = camera->transform();
            position = t.position();
            forward = t.forward();
            up = t.up();
        }
    }
    const glm::vec3 p = toAl(position), f = toAl(forward), u = toAl(up);
    const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    // Kept in the world's axes, not OpenAL's, because reachOf() compares them with unconverted
    // component positions.
    listenerAt_ = position;
    listenerForward_ = forward;
    listenerUp_ = up;
    // Sources and listener may have moved since a starting sound last set the gain, so it is
    // worked out again.
    keepMixUnderCeiling();

    // Counts updates, which also age the waiting one-shots; the sweep runs in every 300th.
    if (++updates_ % kBufferSweepFrames == 0) freeUnusedBuffers();
}

// Estimates the most a source can add to one speaker per unit of its clip's peak: gain times pan
// times distance fade.
float OpenAlDevice::reachOf(const AudioSource* source, float gain) const {
    // What a source puts on the louder speaker of a stereo mix, for each unit of gain, by how
    // far it is off straight ahead (measured on OpenAL Soft 1.19's loopback device): 0.596 ahead
    // (and at the listener's ear: not spatial), 0.78 at 15 degrees, 0.92 at 30, all of it from
    // 45 on. The line over those is never below them. Another OpenAL or a surround output may
    // pan otherwise: the playing device's output limiter stays on behind this.
    constexpr float kCentred = 0.596f;
    if (!source) return gain;  // left where its source last was: anywhere
    if (!source->spatial) return gain * kCentred;
    const glm::vec3 to = source->transform().position() - listenerAt_;
    const float reference = std::max(0.001f, source->minDistance);
    const float far = std::max(reference + 0.001f, source->maxDistance);
    const float length = glm::length(to);
    const float distance = std::clamp(length, reference, far);
    // Matches the linear distance model: with a reference of 2 and a maximum of 10, a source 4
    // away keeps 1 - 2/8 = 0.75.
    const float fade = 1.0f - (distance - reference) / (far - reference);
    // A source almost on top of the listener has no usable direction, so it counts in full.
    float pan = 1.0f;
    if (length > 1e-3f) {
        const glm::vec3 right = glm::cross(listenerUp_, listenerForward_);
        // The absolute value treats left and right alike. atan2 needs only the ratio, so `to` is
        // not normalised.
        const float side = std::abs(glm::dot(to, right)), ahead = glm::dot(to, listenerForward_);
        const float degrees = glm::degrees(std::atan2(side, ahead));
        // At 15 degrees this gives 0.60 + 0.2025 = 0.8025, just over the measured 0.78; from about
        // 30 degrees on, behind the listener too, it is capped at 1.
        pan = std::min(1.0f, 0.60f + 0.0135f * degrees);
    }
    return gain * pan * fade;
}

// Time in samples since the device opened: half a second at 48000 Hz is 24000. A loopback device
// counts rendered frames instead, so its time moves only with render(), however fast that runs.
std::uint64_t OpenAlDevice::mixClock() const {
    if (loopback_) return rendered_;
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - opened_;
    return static_cast<std::uint64_t>(since.count() * sampleRate_);
}

void OpenAlDevice::keepMixUnderCeiling() {
    // How loud each sounding source can get on one speaker: a loop at its clip's loudest, a
    // one-shot at the loudest of what it has still to play.
    std::vector<MixCeiling::Sound> sounds;
    for (const auto& [serial, v] : voices_) {
        if (v.waiting || !sounding(v.source)) continue;
        // A clip peaking at 0.9, played at gain 0.5 within its minimum distance and 15 degrees
        // off, counts 0.9 * 0.5 * 0.8025, about 0.36.
        if (const AudioSource* s = sourceOf(v.owner))
            sounds.push_back({v.source, v.peak * reachOf(s, gainOf(s->channel, s->volume))});
    }
    for (OneShot& o : oneShots_) {
        if (!o.clip) continue;
        if (!sounding(o.source)) {
            o.clip.reset();  // over: its clip's buffer may go when no scene holds it
            continue;
        }
        // The part already played no longer matters: once a loud start is over, a quiet tail
        // counts only for itself.
        ALint played = 0;
        alGetSourcei(o.source, AL_SAMPLE_OFFSET, &played);
        const float rest = o.clip->peakFrom(static_cast<std::size_t>(std::max(0, played)));
        sounds.push_back({o.source, rest * reachOf(sourceOf(o.owner), o.gain)});
    }
    const float gain = ceiling_.gainFor(sounds, mixClock());
    if (gain == mixGain_) return;
    mixGain_ = gain;
    // The listener's gain scales the whole mix, so the balance between sounds is kept.
    alListenerf(AL_GAIN, gain);
}

// Deletes cached buffers that nothing needs. A buffer stays while its samples are held outside the
// cache, while a voice last loaded it, or while a one-shot sounds with it.
void OpenAlDevice::freeUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // The cache entry's own hold accounts for one.
        const bool heldElsewhere = it->second.samples.use_count() > 1;
        // Stopped voices count as well: their AL source still has the buffer attached, and OpenAL
        // refuses to delete a buffer in use.
        const bool onVoice = std::any_of(voices_.begin(), voices_.end(), [&](const auto& v) {
            return v.second.samples == it->first;
        });
        bool onOneShot = false;
        // The loop does not stop at the first match, because each finished source must let go of
        // the buffer before it can be deleted.
        for (OneShot& o : oneShots_) {
            ALint bound = 0;
            alGetSourcei(o.source, AL_BUFFER, &bound);
            if (static_cast<unsigned>(bound) != it->second.buffer) continue;
            if (sounding(o.source))
                onOneShot = true;
            else
                alSourcei(o.source, AL_BUFFER, 0);
        }
        if (heldElsewhere || onVoice || onOneShot) {
            ++it;
            continue;
        }
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
    }
}

std::vector<float> OpenAlDevice::render(int frames) {
    // Two floats a frame, left and right: 480 frames give 960 values. A device that is not a
    // loopback returns them as silence, and a negative count gives an empty vector.
    std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)) * 2, 0.0f);
    if (!loopback_ || frames <= 0) return out;
    makeCurrent();
    alcRenderSamplesSOFT(dev(device_), out.data(), frames);
    // Moves mixClock() on, so the ceiling's time follows the sound actually mixed.
    rendered_ += static_cast<std::uint64_t>(frames);
    return out;
}

}  // namespace platform::backend
