#pragma once
// Fingerprints of the data a riding scene rides on: its level (a level's content, or the course
// files' bytes) and the bikes' file. A replay keeps them, and plays back only on the same data,
// since a moved ramp or a heavier frame would ride the same input into a different run; a
// refused replay says which of the two has changed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct RideFingerprints {
    std::uint64_t level = 0;
    std::uint64_t bikes = 0;
    /// Replays of formats 1 and 2 kept one fingerprint of the level file's and the bikes' file's
    /// bytes together: this one, for the scenes they were recorded in.
    std::uint64_t combined = 0;
    bool operator==(const RideFingerprints&) const = default;
};

/// The fingerprints of a riding scene's data (`levelFile`: the level a "FileLevel" run rides),
/// or none for a scene that is not a riding scene. A level file that cannot be read gives none.
using RideDataFingerprint = std::function<std::optional<RideFingerprints>(
    const std::string& scene, const std::string& levelFile)>;

/// The scene list sets how riding scenes are fingerprinted (it knows their files).
void setRideDataFingerprint(RideDataFingerprint fingerprint);
/// None when the scene is not a riding scene (or nothing was set).
std::optional<RideFingerprints> rideDataFingerprint(const std::string& scene,
                                                    const std::string& levelFile = {});

struct Replay;
/// True when `replay` was recorded on the data `now` fingerprints.
bool ridesOn(const Replay& replay, const RideFingerprints& now);

/// A hash of the files' bytes under the data folder, in this order; a file that cannot be read
/// counts as empty.
std::uint64_t fingerprintDataFiles(const std::vector<std::string>& relativePaths);

}  // namespace game
