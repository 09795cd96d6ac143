#include "records/ride_data.hpp"

#include <string>

#include "platform/base/files.hpp"
#include "platform/data/json_file.hpp"
#include "records/replay.hpp"

namespace game {

namespace {
RideDataFingerprint& current() {
    static RideDataFingerprint fingerprint;
    return fingerprint;
}
}  // namespace

void setRideDataFingerprint(RideDataFingerprint fingerprint) {
    current() = std::move(fingerprint);
}

std::optional<std::uint64_t> rideDataFingerprint(const std::string& scene) {
    // Calling an empty std::function would throw, so with none set every scene gets no
    // fingerprint.
    if (!current()) return std::nullopt;
    return current()(scene);
}

std::uint64_t fingerprintDataFiles(const std::vector<std::string>& relativePaths) {
    Fnv64 h;
    for (const std::string& path : relativePaths) {
        h.add(path.data(), path.size());
        // A file that cannot be read fingerprints as empty: its scene says what is wrong with it.
        std::string bytes;
        try {
            bytes = platform::files::readFile(platform::dataDirectory() / path,
                                              platform::kMaxDataFileBytes);
        } catch (const platform::files::FileError&) {
        }
        // A fixed width: size_t is 8 bytes on the desktop and 4 in the browser, and a
        // replay recorded on one must be playable on the other.
        h.addValue(static_cast<std::uint64_t>(bytes.size()));
        h.add(bytes.data(), bytes.size());
    }
    return h.value();
}

}  // namespace game
