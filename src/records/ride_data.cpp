#include "records/ride_data.hpp"

#include <fstream>
#include <iterator>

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
    if (!current()) return std::nullopt;
    return current()(scene);
}

std::uint64_t fingerprintDataFiles(const std::vector<std::string>& relativePaths) {
    Fnv64 h;
    for (const std::string& path : relativePaths) {
        h.add(path.data(), path.size());
        std::ifstream in(platform::dataDirectory() / path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // A fixed width: size_t is 8 bytes on the desktop and 4 in the browser, and a
        // replay recorded on one must be playable on the other.
        h.addValue(static_cast<std::uint64_t>(bytes.size()));
        h.add(bytes.data(), bytes.size());
    }
    return h.value();
}

}  // namespace game
