#pragma once
// A replay: everything a run needs to be ridden again. The run's frames with their own game
// deltas and fixed steps, what the bike read of its rider in each frame and each step, the
// engine's random seed, the level, the bike, the checkpoint it started from, the game's version
// and a fingerprint of the data it rode on. A finished run from the start also keeps its bike's
// poses (for the ghost) and the steps at which it reached each checkpoint.
//
// Playback rides the run again through the real game: same binary, same input, same ride. Every
// 25 steps the recording keeps a hash of the bike's state, so a playback that goes off its
// course is caught at once instead of riding on into nonsense.
//
// The file ("*.replay") is binary, little-endian, versioned, and ends with a checksum of all
// that comes before it: a damaged or truncated file is refused whole, never played in part.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "riding/ride_input.hpp"

namespace game {

/// A replay that cannot be read, written or played: the message says why, for the player;
/// `reason` is the why alone ("the disk is full"), for a notice.
struct ReplayError : std::runtime_error {
    explicit ReplayError(const std::string& what, std::string why = {})
        : std::runtime_error(what), reason(why.empty() ? what : std::move(why)) {}
    std::string reason;
};

struct ReplayFrame {
    double gameDelta = 0.0;
    std::uint8_t fixedSteps = 0;
    bool hasFrameInput = false;  // the bike read its rider this frame (it was controllable)
    FrameRideInput frameInput{};
    std::uint8_t stepInputs = 0;  // steps of this frame in which the bike read its rider
    bool operator==(const ReplayFrame&) const = default;
};

/// The bike's state hash after a number of physics steps of the run.
struct ReplayCheck {
    std::uint32_t step = 0;
    std::uint64_t hash = 0;
    bool operator==(const ReplayCheck&) const = default;
};

/// One part of the bike or rider as the ghost draws it.
struct PartPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The bike's parts, every `stepsPerSample` physics steps from the run's first.
struct PoseTrack {
    std::vector<std::string> parts;  // the parts' object names, as in the bike
    std::uint32_t stepsPerSample = 2;
    std::vector<PartPose> poses;  // parts.size() a sample, sample after sample
    std::size_t sampleCount() const { return parts.empty() ? 0 : poses.size() / parts.size(); }
};

struct Replay {
    /// Format 2 adds the course level and the OK on the course's objective panel; files of
    /// format 1 (numbered levels and the test track) still play.
    static constexpr std::uint32_t kFormat = 2;
    static constexpr std::uint32_t kOldestFormat = 1;
    static constexpr std::uint32_t kStepsPerCheck = 25;

    std::string gameVersion;
    std::string scene;  // the riding scene: "Level3", "TestTrack", "Gameplay"
    int vehicle = 1;
    int checkPoint = 0;  // where the run started: 0 = the level's start
    int level = 0;       // the course level a "Gameplay" run rode ("Level"); 0 for other scenes
    int okFrame = -1;    // the tape frame in which the course's objective got its OK; -1: none
    std::uint64_t seed = 0;
    std::uint64_t dataFingerprint = 0;
    double startTime = 0.0;    // game time when the run's first frame ran
    std::string ending;        // how it ended ("LevelComplete", "Crash", "TimeUp"), or ""
    int ridingHundredths = 0;  // a finish from the start: its riding time; otherwise 0

    std::vector<ReplayFrame> frames;
    std::vector<StepRideInput> steps;
    std::vector<ReplayCheck> checks;
    std::uint64_t finalHash = 0;        // the bike's state after the last frame
    std::vector<std::uint32_t> splits;  // the steps at which checkpoints 1, 2, ... were reached
    PoseTrack ghost;

    /// Game seconds the replay covers (its frames' deltas).
    double seconds() const;
    std::uint32_t totalSteps() const;

    /// The file's bytes.
    std::vector<std::uint8_t> encode() const;
    /// Reads the bytes of a replay file; throws ReplayError saying what is wrong with it (not a
    /// replay, another format or version, damaged or cut short).
    static Replay decode(const std::vector<std::uint8_t>& bytes);

    /// Writes the file whole or not at all (a new file beside it, then renamed over it); throws
    /// ReplayError when it cannot.
    void save(const std::filesystem::path& file) const;
    /// Reads and decodes a file of at most kMaxFileBytes; throws ReplayError naming the file.
    static Replay load(const std::filesystem::path& file);
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
};

/// The bytes of a replay file as the file layer takes them.
std::string_view asText(const std::vector<std::uint8_t>& bytes);

/// A 64-bit FNV-1a hash, as replays use for their checks and their checksum.
class Fnv64 {
  public:
    void add(const void* data, std::size_t size);
    /// The value's bytes as they lie in memory: give it a fixed-width type (std::uint64_t, not
    /// std::size_t), or a hash differs between the desktop and the browser.
    template <class T>
    void addValue(const T& value) {
        add(&value, sizeof value);
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace game
