/*
 * Turns a Replay into a flat run of bytes and back, and keeps it in a file. encode() has a Writer
 * put down the header, the tape and the ghost, then closes them with an eight-byte checksum;
 * decode() checks the header, then the checksum, and only then reads the sections with a Reader.
 * The bytes carry no field names, so a write function and its read function must agree on the
 * order and width of their fields. Input that fails a check ends in a ReplayError, and save() and
 * load() turn file errors into one too.
 */
#include "records/replay.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "platform/base/bit_cast.hpp"
#include "platform/base/files.hpp"
#include "records/game_version.hpp"

namespace game {

namespace {

constexpr char kMagic[8] = {'S', 'T', 'R', 'E', 'P', 'L', 'A', 'Y'};

// Appends values low byte first whatever the machine's own order: u32(0x01020304) adds 04 03 02
// 01. Texts and lists start with a 32-bit count.
class Writer {
  public:
    std::vector<std::uint8_t> bytes;

    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void i16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        u8(static_cast<std::uint8_t>(u));
        u8(static_cast<std::uint8_t>(u >> 8));
    }
    // Floats go out as their exact bits, so a replayed input is the recorded one and not a rounded
    // neighbour.
    void f32(float v) { u32(platform::bitCast<std::uint32_t>(v)); }
    void f64(double v) { u64(platform::bitCast<std::uint64_t>(v)); }
    void text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
};

// Reads what Writer wrote. It keeps a reference, so the bytes must outlive it, and `end` must not
// be past their size. at_ never passes end_, which keeps the unsigned `end_ - at_` from wrapping.
class Reader {
  public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t end) : bytes_(bytes), end_(end) {}

    std::uint8_t u8() {
        need(1);
        return bytes_[at_++];
    }
    std::uint32_t u32() {
        need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[at_++]) << (8 * i);
        return v;
    }
    std::uint64_t u64() {
        need(8);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int16_t i16() {
        // Declarators in one declaration are evaluated left to right, so the low byte is surely
        // read first; two u8() calls inside one expression would have no such order.
        const std::uint16_t lo = u8(), hi = u8();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
    }
    float f32() { return platform::bitCast<float>(u32()); }
    double f64() { return platform::bitCast<double>(u64()); }
    std::string text() {
        // count(1) has already bounded n by the bytes left, so the range copied below stays inside
        // the body.
        const std::size_t n = count(1);
        std::string s(bytes_.begin() + static_cast<long>(at_),
                      bytes_.begin() + static_cast<long>(at_ + n));
        at_ += n;
        return s;
    }
    /// A count of items of at least `itemBytes` each: one the rest of the file cannot hold is
    /// damage, never a huge allocation.
    std::size_t count(std::size_t itemBytes) {
        const std::size_t n = u32();
        // Dividing avoids the overflow that n * itemBytes could have. With 30 bytes left and
        // 12-byte items, 30 / 12 allows 2, so a count of 3 is refused.
        if (itemBytes > 0 && n > (end_ - at_) / itemBytes) damaged("a count runs past the end");
        return n;
    }
    bool atEnd() const { return at_ == end_; }

    [[noreturn]] static void damaged(const std::string& what) {
        throw ReplayError("the replay file is damaged (" + what + ")");
    }

  private:
    void need(std::size_t n) const {
        if (end_ - at_ < n) damaged("it ends too early");
    }
    const std::vector<std::uint8_t>& bytes_;
    std::size_t end_;
    std::size_t at_ = 0;
};

std::uint64_t checksumOf(const std::uint8_t* data, std::size_t size) {
    Fnv64 h;
    h.add(data, size);
    return h.value();
}

// --- the sections, in file order --------------------------------------------------------------

void writeHeader(Writer& w, const Replay& r) {
    // Any change to these fields needs a new format number and a branch in readHeader, as the last
    // two fields have.
    w.bytes.insert(w.bytes.end(), std::begin(kMagic), std::end(kMagic));
    w.u32(Replay::kFormat);
    w.text(r.gameVersion);
    w.text(r.scene);
    w.i32(r.vehicle);
    w.i32(r.checkPoint);
    w.u64(r.seed);
    w.u64(r.dataFingerprint);
    w.f64(r.startTime);
    w.text(r.ending);
    w.i32(r.ridingHundredths);
    w.i32(r.level);
    w.i32(r.okFrame);
}

void readHeader(Reader& in, Replay& r) {
    for (char c : kMagic)
        if (in.u8() != static_cast<std::uint8_t>(c)) throw ReplayError("this is not a replay file");
    // Checked before the other fields, because the format decides which of them follow.
    const std::uint32_t format = in.u32();
    if (format < Replay::kOldestFormat || format > Replay::kFormat)
        throw ReplayError(fmt::format(
            "this replay is of format {}, and this version of the game plays formats {} to {} only",
            format, Replay::kOldestFormat, Replay::kFormat));
    r.gameVersion = in.text();
    if (r.gameVersion != kGameVersion)
        throw ReplayError("this replay was recorded with Stunt Trials " + r.gameVersion +
                          ", and this is " + kGameVersion + ": it would not ride the same");
    r.scene = in.text();
    r.vehicle = in.i32();
    r.checkPoint = in.i32();
    r.seed = in.u64();
    r.dataFingerprint = in.u64();
    r.startTime = in.f64();
    r.ending = in.text();
    r.ridingHundredths = in.i32();
    // Format 1 ends its header here; level and okFrame keep the defaults of a fresh Replay, and
    // the next byte already belongs to the tape.
    if (format < 2) return;  // a numbered level's or the test track's: no course, no OK
    r.level = in.i32();
    r.okFrame = in.i32();
}

void writeTape(Writer& w, const Replay& r) {
    w.count(r.frames.size());
    for (const ReplayFrame& f : r.frames) {
        w.f64(f.gameDelta);
        w.u8(f.fixedSteps);
        w.u8(f.hasFrameInput ? 1 : 0);
        w.u8(f.frameInput.pack());
        // The steps follow as one flat list for the whole run; this number says how many of them
        // the frame takes.
        w.u8(f.stepInputs);
    }
    w.count(r.steps.size());
    for (const StepRideInput& s : r.steps) {
        w.u8(s.packFlags());
        w.f32(s.tilt);
    }
    w.count(r.checks.size());
    for (const ReplayCheck& c : r.checks) {
        w.u32(c.step);
        w.u64(c.hash);
    }
    w.u64(r.finalHash);
}

void readTape(Reader& in, Replay& r) {
    // 12 is the size of a stored frame: 8 bytes of time and four single bytes. The sizes passed to
    // count() below are found the same way and must follow any change in writeTape.
    r.frames.resize(in.count(12));
    for (ReplayFrame& f : r.frames) {
        f.gameDelta = in.f64();
        f.fixedSteps = in.u8();
        f.hasFrameInput = in.u8() != 0;
        f.frameInput = FrameRideInput::unpack(in.u8());
        f.stepInputs = in.u8();
        if (!std::isfinite(f.gameDelta) || f.gameDelta < 0.0 || f.gameDelta > 1.0)
            Reader::damaged("a frame's time is out of range");
        if (f.stepInputs > f.fixedSteps) Reader::damaged("a frame reads more steps than it has");
    }
    r.steps.resize(in.count(5));
    for (StepRideInput& s : r.steps) {
        // Read into a variable first: the order in which function arguments are evaluated is not
        // fixed, and the flags come before the tilt.
        const std::uint8_t bits = in.u8();
        s = StepRideInput::unpack(bits, in.f32());
    }
    r.checks.resize(in.count(12));
    for (ReplayCheck& c : r.checks) {
        c.step = in.u32();
        c.hash = in.u64();
    }
    r.finalHash = in.u64();
    // Frames reading 1, 0 and 2 steps need exactly 3 stored ones; otherwise playback would run out
    // of steps or leave some over.
    std::size_t stepInputs = 0;
    for (const ReplayFrame& f : r.frames) stepInputs += f.stepInputs;
    if (stepInputs != r.steps.size()) Reader::damaged("its steps do not match its frames");
}

// Clamping keeps a component rounded slightly past 1 from overflowing 16 bits. 0.5 gives 16383.5,
// stored as 16384.
std::int16_t unitToI16(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

void writeGhost(Writer& w, const Replay& r) {
    w.count(r.splits.size());
    for (std::uint32_t s : r.splits) w.u32(s);
    const PoseTrack& g = r.ghost;
    w.count(g.parts.size());
    for (const std::string& p : g.parts) w.text(p);
    w.u32(g.stepsPerSample);
    w.count(g.poses.size());
    for (const PartPose& p : g.poses) {
        w.f32(p.position.x);
        w.f32(p.position.y);
        w.f32(p.position.z);
        // Rotations to 1/32767 of a unit: plenty for a drawn ghost, a third of the size.
        for (float c : {p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z})
            w.i16(unitToI16(c));
    }
}

void readGhost(Reader& in, Replay& r) {
    r.splits.resize(in.count(4));
    for (std::uint32_t& s : r.splits) s = in.u32();
    PoseTrack& g = r.ghost;
    // A part name takes at least the 4 bytes of its length, even when empty.
    g.parts.resize(in.count(4));
    for (std::string& p : g.parts) p = in.text();
    g.stepsPerSample = in.u32();
    g.poses.resize(in.count(20));
    for (PartPose& p : g.poses) {
        p.position.x = in.f32();
        p.position.y = in.f32();
        p.position.z = in.f32();
        const float w = in.i16() / 32767.0f, x = in.i16() / 32767.0f, y = in.i16() / 32767.0f,
                    z = in.i16() / 32767.0f;
        // Rounding to 16 bits leaves the length slightly off 1, so the rotation is made a unit one
        // again.
        p.rotation = glm::normalize(glm::quat(w, x, y, z));
        // One infinite or NaN coordinate makes the whole sum non-finite, so a single test covers
        // all three.
        if (!std::isfinite(p.position.x + p.position.y + p.position.z) ||
            !std::isfinite(p.rotation.w))
            Reader::damaged("a ghost pose is not a number");
    }
    // Each sample holds one pose per part: 7 poses for 3 parts leave 1 over and are refused. The
    // empty test comes first because a remainder by zero is undefined.
    if (g.stepsPerSample == 0 || (!g.parts.empty() && g.poses.size() % g.parts.size() != 0))
        Reader::damaged("its ghost is cut off");
}

}  // namespace

// The hash carries over between calls, so adding data in pieces gives the same value as adding it
// at once. Changing the order of the two steps would make existing files fail their checksum.
void Fnv64::add(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 0x100000001b3ull;
    }
}

double Replay::seconds() const {
    double t = 0.0;
    for (const ReplayFrame& f : frames) t += f.gameDelta;
    return t;
}

// Counts the physics steps the frames ran, which can be more than the entries in `steps`, since a
// frame may read fewer inputs than it has steps.
std::uint32_t Replay::totalSteps() const {
    std::uint32_t n = 0;
    for (const ReplayFrame& f : frames) n += f.fixedSteps;
    return n;
}

std::vector<std::uint8_t> Replay::encode() const {
    Writer w;
    writeHeader(w, *this);
    writeTape(w, *this);
    writeGhost(w, *this);
    // The checksum is computed before u64() appends it, so it covers everything but itself.
    w.u64(checksumOf(w.bytes.data(), w.bytes.size()));
    // A member of a local is not moved on return by itself; without std::move the whole buffer
    // would be copied.
    return std::move(w.bytes);
}

Replay Replay::decode(const std::vector<std::uint8_t>& bytes) {
    Replay r;
    {
        // The header first: another game's file, or another version's, says so plainly.
        Reader head(bytes, bytes.size());
        readHeader(head, r);
    }
    if (bytes.size() < 8) Reader::damaged("it ends too early");
    // The last eight bytes are the checksum, low byte first as u64() wrote them.
    const std::size_t body = bytes.size() - 8;
    std::uint64_t stored = 0;
    for (std::size_t i = 0; i < 8; ++i)
        stored |= static_cast<std::uint64_t>(bytes[body + i]) << (8 * i);
    if (stored != checksumOf(bytes.data(), body)) Reader::damaged("its checksum does not match");
    // Starts over with the checksum left out of reach, so a header that only fitted by running
    // into it is caught now.
    Reader in(bytes, body);
    readHeader(in, r);
    readTape(in, r);
    readGhost(in, r);
    if (!in.atEnd()) Reader::damaged("there is more after its end");
    return r;
}

void Replay::save(const std::filesystem::path& file) const {
    const std::vector<std::uint8_t> bytes = encode();
    try {
        // asText() only views `bytes`, which must stay alive and unchanged during the write.
        platform::files::writeFile(file, asText(bytes));
    } catch (const platform::files::FileError& e) {
        throw ReplayError(std::string("cannot write the replay: ") + e.what(), e.reason);
    }
}

Replay Replay::load(const std::filesystem::path& file) {
    std::string text;
    try {
        text = platform::files::readFile(file, kMaxFileBytes);
    } catch (const platform::files::FileError& e) {
        throw ReplayError(e.what(), e.reason);
    }
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    try {
        return decode(bytes);
    } catch (const ReplayError& e) {
        // decode() knows no path, so the file's name is put in front of its message here.
        throw ReplayError(file.string() + ": " + e.what());
    }
}

std::string_view asText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace game
