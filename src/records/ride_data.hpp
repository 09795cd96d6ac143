#pragma once
// A fingerprint of the data a riding scene rides on (its level file, the bikes' file): a replay
// keeps it, and plays back only on the same data, since a moved ramp or a heavier frame would
// ride the same input into a different run.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// The fingerprint of a riding scene's data, or none for a scene that is not a riding scene.
using RideDataFingerprint = std::function<std::optional<std::uint64_t>(const std::string& scene)>;

/// The scene list sets how riding scenes are fingerprinted (it knows their files).
void setRideDataFingerprint(RideDataFingerprint fingerprint);
/// None when the scene is not a riding scene (or nothing was set).
std::optional<std::uint64_t> rideDataFingerprint(const std::string& scene);

/// A hash of the files' bytes under the data folder, in this order; a file that cannot be read
/// counts as empty.
std::uint64_t fingerprintDataFiles(const std::vector<std::string>& relativePaths);

}  // namespace game
