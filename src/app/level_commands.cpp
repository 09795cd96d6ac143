#include "app/level_commands.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "app/input_script.hpp"
#include "app/level_planner.hpp"
#include "app/level_session.hpp"
#include "platform/base/errors.hpp"
#include "platform/base/files.hpp"
#include "platform/base/log.hpp"
#include "scenes/level_packs.hpp"
#include "scenes/obstacles.hpp"
#include "scenes/terrain.hpp"

namespace game {

namespace {

/// Outside text (file names, what a file holds) on its way to the terminal.
std::string shown(std::string_view text) {
    return platform::log::escapeControl(text);
}

std::filesystem::path proofOf(const GameOptions& o) {
    return o.level.proof.empty() ? proofFileOf(o.level.file) : std::filesystem::path(o.level.proof);
}

/// The track's segments: where each begins and ends, and its heights there.
void printSegments(const LevelData& level) {
    float x = level.track.startX, y = 0.0f;
    std::cout << "segment                      from x     to x    height\n";
    for (std::size_t i = 0; i < level.track.segments.size(); ++i) {
        const TrackSegment& s = level.track.segments[i];
        const std::string name = s.name.empty() ? "Piece" + std::to_string(i) : shown(s.name);
        std::cout << fmt::format("{:>3} {:<12} {:<8} {:8.1f} {:8.1f} {:5.1f} to {:.1f}\n", i, name,
                                 segmentKindName(s.kind), x, x + s.length, y, y + s.rise);
        x += s.length;
        y += s.rise;
    }
    std::cout << fmt::format("finish at x {:.1f}, height {:.1f}\n", x, y);
}

/// The spawn poses and the checkpoint gates: where the bike starts and restarts, and the gates
/// that store a restart.
void printPoses(const LevelData& level) {
    static const char* const kPoses[] = {"start", "restart 1", "restart 2", "restart 3"};
    for (std::size_t i = 0; i < level.spawnPoints.size() && i < std::size(kPoses); ++i) {
        const glm::vec3 p = level.spawnPoints[i].position;
        std::cout << fmt::format("spawn    {:<10} x {:7.1f}  height {:.2f}\n", kPoses[i], p.x, p.y);
    }
    for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
        const glm::vec3 p = level.checkpoints[i];
        std::cout << fmt::format("gate     checkpoint {} x {:7.1f}  height {:.2f}\n", i + 1, p.x,
                                 p.y);
    }
}

/// The obstacles: where each stands along and across the track, and from what height to what.
void printObstacles(const LevelData& level) {
    const TrackProfile profile = levelProfile(level);
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const ObstacleDef& o = level.obstacles[i];
        const float half = o.kind == ObstacleDef::Kind::Bridge ? 0.0f : o.size.x * 0.5f;
        const float ground = profileHighestBetween(profile, o.x - half, o.x + half);
        const float bottom = o.y.value_or(ground) + o.lift;
        const float top =
            bottom + obstaclePieceHeight(o) * static_cast<float>(std::max(1, o.stack));
        std::cout << fmt::format(
            "obstacle {:>3} {:<12} {:<10} x {:7.1f}  z {:5.1f}  height {:.2f} "
            "to {:.2f}\n",
            i, o.name.empty() ? "-" : shown(o.name), obstacleKindName(o.kind), o.x, o.z, bottom,
            top);
    }
}

/// Where each segment, pose, gate and obstacle stands, for the level maker.
void printLayout(const LevelData& level) {
    printSegments(level);
    printPoses(level);
    printObstacles(level);
}

/// Rides the session until the ride ends; the throttle alone, or the script. Where the bike was
/// last seen riding (the results after a time up have no bike to look at).
RideView rideOut(LevelSession& s, InputScript* script) {
    const int limit = static_cast<int>(s.timeLimit() * 60.0f) + 300;
    RideView last = s.view();
    while (s.state() == RideState::Riding && s.frame() < limit) {
        if (script)
            s.step(*script);
        else
            s.step(RidingKeys{.throttle = true});
        if (s.state() != RideState::Over) last = s.view();
    }
    return last;
}

/// The level in `file`, or nothing when it cannot be read (said on stderr).
std::optional<LevelData> loadForCommand(const std::filesystem::path& file) {
    try {
        return loadLevelPath(file);
    } catch (const platform::SceneDataError& e) {
        std::cerr << "Bad level file: " << shown(e.what()) << '\n';
        return std::nullopt;
    }
}

/// One level to check: its file, the proof to ride (unless the throttle alone rides it).
struct CheckRide {
    std::filesystem::path file;
    std::filesystem::path proof;
    bool throttle = false;
};

/// Reads the proof to ride into `script`: 0 when it is ready, else the exit status (said on
/// stderr).
int readProof(const CheckRide& c, InputScript& script, std::optional<int>& expected) {
    if (!std::filesystem::exists(c.proof)) {
        std::cerr << "No proof at " << shown(c.proof.string())
                  << ": stunt-trials level plan makes one\n";
        return 1;
    }
    try {
        script = InputScript::load(c.proof);
    } catch (const InputScriptError& e) {
        std::cerr << "Bad proof: " << shown(e.what()) << '\n';
        return 2;
    }
    // Another level's proof would only fail somewhere along the way, saying nothing useful.
    const std::optional<std::string> proves = proofLevelName(c.proof);
    if (proves && *proves != c.file.filename().string()) {
        std::cerr << "Bad proof: " << shown(c.proof.string()) << " is the proof of "
                  << shown(*proves) << ", not of " << shown(c.file.filename().string()) << '\n';
        return 2;
    }
    expected = proofFinishFrame(c.proof);
    return 0;
}

/// Rides the level and says how the ride ended: 0 when it finishes (on the frame the proof
/// expects), 1 when not.
int rideAndReport(const CheckRide& c, const LevelData& level, InputScript* script,
                  std::optional<int> expected) {
    LevelSession s(c.file);
    const RideView last = rideOut(s, script);
    const std::string who = c.throttle ? "throttle alone" : "its proof";
    const std::string name = shown(c.file.filename().string());
    if (s.finishFrame() == 0) {
        const RideView& v = last;
        const bool crashed = s.state() == RideState::Crashed;
        std::cout << fmt::format("{}: {} does not finish: {} at {:.2f} s, x {:.1f} m\n", name, who,
                                 crashed ? "crashed" : "time up", s.frame() / 60.0, v.position.x);
        return 1;
    }
    const double riding = s.finishFrame() / 60.0;
    const double left = level.timeLimit - riding;
    std::cout << fmt::format(
        "{}: {} finishes in {:.2f} s (frame {}): {:.2f} s of {:g} s left "
        "({:.0f} %)\n",
        name, who, riding, s.finishFrame(), left, level.timeLimit, 100.0 * left / level.timeLimit);
    if (expected && *expected != s.finishFrame()) {
        std::cout << fmt::format("{}: but its proof says frame {}\n", name, *expected);
        return 1;
    }
    return 0;
}

int checkLevel(const CheckRide& c, bool layout) {
    const std::optional<LevelData> loaded = loadForCommand(c.file);
    if (!loaded) return 2;
    if (layout) printLayout(*loaded);
    InputScript script;
    std::optional<int> expected;
    platform::log::setConsoleLevel(spdlog::level::warn);
    if (!c.throttle)
        if (const int fault = readProof(c, script, expected)) return fault;
    return rideAndReport(c, *loaded, c.throttle ? nullptr : &script, expected);
}

int check(const GameOptions& o) {
    return checkLevel({.file = o.level.file, .proof = proofOf(o), .throttle = o.level.throttle},
                      o.level.layout);
}

/// Every level of a pack, each ridden by its proof in the pack's proofs folder: the worst of
/// their exit statuses (2 a bad file, 1 a ride that does not finish as its proof says).
int packCheck(const GameOptions& o) {
    LevelPack pack;
    try {
        pack = readLevelPack(o.level.file);
    } catch (const platform::SceneDataError& e) {
        std::cerr << "Bad pack: " << shown(e.what()) << '\n';
        return 2;
    }
    int worst = 0, proven = 0;
    for (const std::filesystem::path& level : pack.levels) {
        const int status =
            checkLevel({.file = level, .proof = proofFileOf(level), .throttle = false}, false);
        if (status == 0) ++proven;
        worst = std::max(worst, status);
    }
    std::cout << fmt::format("Pack {}: {} of {} levels proven\n", shown(pack.name), proven,
                             pack.levels.size());
    if (pack.levels.empty()) {
        std::cerr << "The pack holds no level\n";
        return 2;
    }
    return worst;
}

/// Runs this program again with `args` and waits for it: its exit status.
int runSelf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string self = "stunt-trials";
    argv.push_back(self.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int plan(const GameOptions& o) {
    const std::filesystem::path file = std::filesystem::absolute(o.level.file);
    const std::optional<LevelData> loaded = loadForCommand(file);
    if (!loaded) return 2;
    const LevelData& level = *loaded;
    PlanOptions p;
    p.levelFile = file;
    p.jobs = o.level.jobs;
    p.samples = o.level.samples;
    p.spacing = o.level.spacing;
    p.seed = o.level.seed;
    platform::log::setConsoleLevel(spdlog::level::err);  // the rides' own lines stay quiet
    const auto began = std::chrono::steady_clock::now();
    const PlanResult r = planLevel(p, [](const std::string& line) { std::cerr << line << '\n'; });
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!r.found) {
        std::cerr << fmt::format("No ride found that finishes {} ({} rides tried in {:.0f} s)\n",
                                 shown(file.filename().string()), r.rides, took);
        return 1;
    }
    const std::filesystem::path out = proofOf(o);
    std::error_code made;
    std::filesystem::create_directories(out.parent_path(), made);  // a pack's proofs folder
    try {
        platform::files::writeFile(out, proofText(file, r.events, r.finishFrame, level.timeLimit));
    } catch (const platform::files::FileError& e) {
        std::cerr << "No proof written: " << shown(e.what()) << '\n';
        return 1;
    }
    std::cout << fmt::format("Proof written to {} ({} rides tried in {:.0f} s)\n",
                             shown(out.string()), r.rides, took);
    const int checked = runSelf({"level", "check", file.string(), "--proof", out.string()});
    const MedalTimes m = suggestedMedals(r.finishFrame / 60.0f, level.timeLimit);
    std::cout << fmt::format(
        "Medals from it: \"medals\": {{\"gold\": {:g}, \"silver\": {:g}, "
        "\"bronze\": {:g}}}\n",
        m.gold, m.silver, m.bronze);
    return checked == 0 ? 0 : 1;
}

}  // namespace

MedalTimes suggestedMedals(float riding, float limit) {
    auto half = [](float s, bool up) {
        return (up ? std::ceil(s * 2.0f) : std::floor(s * 2.0f)) / 2.0f;
    };
    MedalTimes m;
    m.gold = half(riding * 0.96f, false);
    m.silver = std::min(limit, half(riding * 1.08f, true));
    m.bronze = std::min(limit, half(riding + (limit - riding) * 0.6f, true));
    m.bronze = std::max(m.bronze, m.silver);
    return m;
}

int runLevelCommand(const GameOptions& o) {
    switch (o.command) {
        case GameOptions::Command::LevelCheck:
            return check(o);
        case GameOptions::Command::PackCheck:
            return packCheck(o);
        default:
            return plan(o);
    }
}

}  // namespace game
