/*
 * Turns a level into one 64-bit number by feeding its fields, one after another, into a running
 * hash. The overloads of add break each type down until only numbers, flags and text bytes are
 * left, and the list and optional forms call back into the overload for what they hold. The order
 * of the calls is part of the result: moving, adding or dropping one changes the fingerprints of
 * existing levels, so whatever is kept under the old ones no longer matches.
 */
#include "scenes/level_fingerprint.hpp"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/bit_cast.hpp"
#include "records/replay.hpp"

namespace game {

namespace {

/// Feeds values to the hash at fixed widths: 32-bit numbers, counts and lengths, one byte a
/// flag, whatever the machine's own sizes.
class LevelHash {
  public:
    // The bit pattern is hashed, not the value, so 0.0 and -0.0 count as different although they
    // compare equal.
    void add(float v) { u32(platform::bitCast<std::uint32_t>(v)); }
    void add(int v) { u32(static_cast<std::uint32_t>(v)); }
    void add(bool v) { h_.addValue(static_cast<std::uint8_t>(v ? 1 : 0)); }
    void add(const std::string& s) {
        // The length goes first to mark where a text ends: without it "ab" then "c" would hash
        // like "a" then "bc".
        count(s.size());
        h_.add(s.data(), s.size());
    }
    void add(glm::vec2 v) {
        add(v.x);
        add(v.y);
    }
    void add(glm::vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    // Enums go in by their number, so reordering the enumerators changes fingerprints.
    template <class E>
    requires std::is_enum_v<E>
    void add(E e) { add(static_cast<int>(e)); }
    template <class T>
    void add(const std::optional<T>& v) {
        // The flag keeps an absent value apart from a present zero.
        add(v.has_value());
        if (v) add(*v);
    }
    template <class T>
    void add(const std::vector<T>& list) {
        // Elements are hashed in list order, so swapping two unlike ones gives another
        // fingerprint.
        count(list.size());
        for (const T& each : list) add(each);
    }
    void add(const Tint& t) {
        add(t.name);
        add(t.rgb);
    }
    void add(const Material& m) {
        add(m.surface);
        add(m.color);
    }
    void add(const Pose& p) {
        add(p.position);
        add(p.eulerDegrees);
        add(p.alongTrack);
    }
    void add(const TrackSegment& s);
    void add(const ObstacleDef& o);
    void add(const LevelTheme& t);

    std::uint64_t value() const { return h_.value(); }

  private:
    void u32(std::uint32_t v) { h_.addValue(v); }
    void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
    Fnv64 h_;
};

// A field left out here lets two levels that differ only in it share a fingerprint.
void LevelHash::add(const TrackSegment& s) {
    add(s.kind);
    add(s.length);
    add(s.rise);
    add(s.dirt);
    add(s.name);
    add(s.height);
    add(s.count);
    add(s.tread);
    add(s.points);
    add(s.smooth);
    add(s.surface);
    add(s.color);
}

void LevelHash::add(const ObstacleDef& o) {
    add(o.kind);
    add(o.name);  // a rock's shape grows from its name
    add(o.x);
    add(o.y);
    add(o.lift);
    add(o.z);
    add(o.angle);
    add(o.size);
    add(o.dynamic);
    add(o.mass);
    add(o.surface);
    add(o.color);
    add(o.count);
    add(o.spacing);
    add(o.stack);
    add(o.upright);
    add(o.pivot);
    add(o.limit);
    add(o.length);
    add(o.planks);
    add(o.sag);
    add(o.path);
    add(o.period);
    add(o.phase);
    add(o.pause);
}

void LevelHash::add(const LevelTheme& t) {
    // The look too: the surfaces grip, and what is drawn decides what is built.
    for (glm::vec3 v : {t.sky, t.skyTop, t.fog, t.sun, t.sunDirection, t.ambient, t.backdropColor,
                        t.paint, t.trim})
        add(v);
    add(t.clouds);
    add(t.fogStart);
    add(t.fogEnd);
    add(t.backdrop);
    add(t.track);
    add(t.land);
    add(t.earth);
}

}  // namespace

std::uint64_t levelFingerprint(const LevelData& level) {
    LevelHash h;
    h.add(level.timeLimit);
    h.add(level.spawnPoints);
    h.add(level.checkpoints);
    h.add(level.track.startX);
    h.add(level.track.segments);
    h.add(level.track.runOut);
    h.add(level.track.floor);
    h.add(level.theme);
    h.add(level.obstacles);
    return h.value();
}

}  // namespace game
