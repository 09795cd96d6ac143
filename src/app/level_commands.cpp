/*
 * Carries out the level makers' terminal commands and turns each outcome into an exit status. A
 * check loads the level, rides it headless one frame at a time with either recorded input or the
 * throttle held, and compares the finish frame with the one the proof claims. A plan runs the
 * search, writes the winning keys where a check looks for them, then starts this same program
 * again to ride that file. Frames become seconds at 60 a second throughout. Results go to stdout,
 * while errors and search progress go to stderr.
 */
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
#include "scenes/terrain.hpp"

namespace game {

namespace {

/// Outside text (file names, what a file holds) on its way to the terminal.
std::string shown(std::string_view text) {
    return platform::log::escapeControl(text);
}

/// A level's own proof: proofs/<name>.input beside the level file's folder.
std::filesystem::path ownProof(const std::filesystem::path& level) {
    // The path is made absolute before climbing two folders: a bare "level07.json" has an empty
    // parent path, which would leave nothing to climb.
    return std::filesystem::absolute(level).parent_path().parent_path() / "proofs" /
           (level.stem().string() + ".input");
}

std::filesystem::path proofOf(const GameOptions& o) {
    return o.level.proof.empty() ? ownProof(o.level.file) : std::filesystem::path(o.level.proof);
}

const char* kindName(TrackSegment::Kind k) {
    using Kind = TrackSegment::Kind;
    switch (k) {
        case Kind::Flat:
            return "flat";
        case Kind::Ramp:
            return "ramp";
        case Kind::Gap:
            return "gap";
        case Kind::Curve:
            return "curve";
        case Kind::Hill:
            return "hill";
        case Kind::Bumps:
            return "bumps";
        case Kind::Kicker:
            return "kicker";
        case Kind::Step:
            return "step";
        case Kind::Stairs:
            return "stairs";
        case Kind::Points:
            return "points";
    }
    return "?";
}

/// Where each segment and obstacle stands, for the level maker.
void printLayout(const LevelData& level) {
    // Segments are laid end to end, so each one starts where the running sums of length and rise
    // stand. A segment of length 12 and rise 2 met at x 30, height 1 prints 30.0, 42.0 and 1.0 to
    // 3.0, and the next starts at 42, 3.
    float x = level.track.startX, y = 0.0f;
    std::cout << "segment                      from x     to x    height\n";
    for (std::size_t i = 0; i < level.track.segments.size(); ++i) {
        const TrackSegment& s = level.track.segments[i];
        const std::string name = s.name.empty() ? "Piece" + std::to_string(i) : shown(s.name);
        std::cout << fmt::format("{:>3} {:<12} {:<8} {:8.1f} {:8.1f} {:5.1f} to {:.1f}\n", i, name,
                                 kindName(s.kind), x, x + s.length, y, y + s.rise);
        x += s.length;
        y += s.rise;
    }
    std::cout << fmt::format("finish at x {:.1f}\n", x);
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const ObstacleDef& o = level.obstacles[i];
        std::cout << fmt::format("obstacle {:>3} {:<12} {:<10} x {:.1f}\n", i,
                                 o.name.empty() ? "-" : shown(o.name), obstacleKindName(o.kind),
                                 o.x);
    }
}

/// Rides the session until the ride ends; the throttle alone, or the script.
void rideOut(LevelSession& s, InputScript* script) {
    // A backstop in frames, 300 past the level's time limit: 60 s gives 3600 + 300 = 3900. It ends
    // the loop even if the session still reports Riding. A script that runs out of events doesn't
    // end the ride.
    const int limit = static_cast<int>(s.timeLimit() * 60.0f) + 300;
    while (s.state() == RideState::Riding && s.frame() < limit) {
        if (script)
            s.step(*script);
        else
            s.step(RidingKeys{.throttle = true});
    }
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

int check(const GameOptions& o) {
    const std::filesystem::path file = o.level.file;
    const std::optional<LevelData> loaded = loadForCommand(file);
    if (!loaded) return 2;
    const LevelData& level = *loaded;
    // Printed before the proof is looked for, so a level that has no proof yet can still be laid
    // out.
    if (o.level.layout) printLayout(level);
    InputScript script;
    std::optional<int> expected;
    const std::filesystem::path proof = proofOf(o);
    platform::log::setConsoleLevel(spdlog::level::warn);
    if (!o.level.throttle) {
        // A missing proof is status 1, like a ride that fails; a proof that exists but can't be
        // parsed is status 2.
        if (!std::filesystem::exists(proof)) {
            std::cerr << "No proof at " << shown(proof.string())
                      << ": stunt-trials level plan makes one\n";
            return 1;
        }
        try {
            script = InputScript::load(proof);
        } catch (const InputScriptError& e) {
            std::cerr << "Bad proof: " << shown(e.what()) << '\n';
            return 2;
        }
        // Stays empty when the proof has no finish line in its header, or with the throttle alone;
        // the frame comparison at the end is then skipped.
        expected = proofFinishFrame(proof);
    }
    LevelSession s(file);
    rideOut(s, o.level.throttle ? nullptr : &script);
    const std::string who = o.level.throttle ? "throttle alone" : "its proof";
    const std::string name = shown(file.filename().string());
    // Frame 0 stands for "never finished". Any end other than a crash is reported as time up,
    // including the frame backstop in rideOut.
    if (s.finishFrame() == 0) {
        const RideView v = s.view();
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
    // The match must be exact: a ride that finishes even one frame off its header's claim fails
    // the check.
    if (expected && *expected != s.finishFrame()) {
        std::cout << fmt::format("{}: but its proof says frame {}\n", name, *expected);
        return 1;
    }
    return 0;
}

/// Runs this program again with `args` and waits for it: its exit status.
int runSelf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string self = "stunt-trials";
    argv.push_back(self.data());
    // execv wants writable char pointers, so the arguments are copied; the copy must not change or
    // go away once argv points into it.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Pushes out this process's buffered text first, so that it appears ahead of what the new
    // process prints.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // execv returns only on failure; _exit then leaves without running the parent's exit handlers
    // or destructors in the child, and 127 reaches the caller as a failed run.
    if (pid == 0) {
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return 1;
    // A child ended by a signal has no exit status of its own and counts as 1.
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
    try {
        platform::files::writeFile(out, proofText(file, r.events, r.finishFrame, level.timeLimit));
    } catch (const platform::files::FileError& e) {
        std::cerr << "No proof written: " << shown(e.what()) << '\n';
        return 1;
    }
    std::cout << fmt::format("Proof written to {} ({} rides tried in {:.0f} s)\n",
                             shown(out.string()), r.rides, took);
    // The output path is passed on explicitly, so the file just written is the one ridden. A
    // failed check doesn't hold back the medal lines, but any nonzero status from it makes the
    // plan return 1.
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
    // Rounds to half seconds, down or up: 39.36 doubles to 78.72, floors to 78 and gives 39.0.
    auto half = [](float s, bool up) {
        return (up ? std::ceil(s * 2.0f) : std::floor(s * 2.0f)) / 2.0f;
    };
    // Riding 41 s of 60: gold 39.36 becomes 39.0, silver 44.28 becomes 44.5, and bronze, 60 % of
    // the way from the ride to the limit, 52.4 becomes 52.5.
    MedalTimes m;
    m.gold = half(riding * 0.96f, false);
    m.silver = std::min(limit, half(riding * 1.08f, true));
    m.bronze = std::min(limit, half(riding + (limit - riding) * 0.6f, true));
    // Near the limit bronze can fall below silver: riding 58 s of 60 gives silver 60 (capped from
    // 63) but bronze 59.5, which is raised to 60 to keep the medals in order.
    m.bronze = std::max(m.bronze, m.silver);
    return m;
}

int runLevelCommand(const GameOptions& o) {
    return o.command == GameOptions::Command::LevelCheck ? check(o) : plan(o);
}

}  // namespace game
