// The planner's search. Section index:
//   waypoints      where the stretches end
//   rides          one ride in chosen styles over a stretch, and how it went
//   forks          trying rides in copies of this process, a few at once
//   search         stretch by stretch, going back when a stretch cannot be got through
//   proof files    the winning keys written down, and read back

#include "app/level_planner.hpp"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>

#include <fmt/format.h>

#include "app/input_script.hpp"
#include "platform/base/files.hpp"
#include "scenes/level_data.hpp"
#include "scenes/terrain.hpp"

namespace game {

namespace {

// --- waypoints ------------------------------------------------------------------------------

struct Goal {
    // For the finish, a ride is judged by the session reporting Finished; x then serves only for
    // messages.
    float x = 0.0f;
    bool finish = false;
};

/// Whether x lies over ground (not in a gap).
bool overGround(const TrackProfile& p, float x) {
    // Takes each run's points to stand in order of x, so the first and last bound it; both ends
    // count as ground.
    for (const ProfileRun& r : p.runs)
        if (x >= r.points.front().x && x <= r.points.back().x) return true;
    return false;
}

// Cuts the level into stretches, in riding order with the finish last. With the start at 0,
// spacing 10 and the finish at 35, x takes 10 and 20 (the bound is 30), which over solid ground
// gives goals at 11, 21 and 35. The half spacing left out at the end avoids a tiny last stretch.
std::vector<Goal> waypoints(const LevelData& level, float spacing) {
    const TrackProfile profile = levelProfile(level);
    std::vector<Goal> goals;
    const float start = level.spawnPoints[0].position.x;
    for (float x = start + spacing; x < profile.finishX - spacing * 0.5f; x += spacing) {
        // A waypoint over a gap would be judged in mid-jump, so it slides on to the far side. With
        // a gap from 18 to 24, x = 20 moves to 24 and the goal lands at 25, a metre past the edge.
        float at = x;
        while (!overGround(profile, at) && at < profile.finishX) at += 0.5f;
        // Two waypoints in one wide gap slide to the same edge: with ground again at 32, x = 20
        // gives goal 33, and x = 30 also reaches 32, which is not beyond 35, so it is dropped.
        if (at < profile.finishX - 2.0f && (goals.empty() || at > goals.back().x + 2.0f))
            goals.push_back({at + 1.0f, false});
    }
    goals.push_back({profile.finishX, true});
    return goals;
}

// --- rides ----------------------------------------------------------------------------------

struct Chunk {
    int frames = 0;  // 0: to the end of the ride
    RidingStyle style;
};

struct Ride {
    std::vector<Chunk> chunks;
};

// The outcome of one stretch, or in goOn of all stretches from one to the finish. Frames count
// from the level's first frame, not from the stretch's start, so results of successive stretches
// join without shifting.
struct RideResult {
    bool through = false;
    int endFrame = 0;    // the frame count the stretch ends at
    float score = 0.0f;  // lower is better
    float reach = 0.0f;  // the furthest x reached
    std::vector<KeyEvent> events;
};

constexpr int kSettleFrames = 30;  // a ride must stay up this long past its waypoint
constexpr int kStuckFrames = 240;  // no headway this long ends a ride
constexpr int kMaxStretchFrames = 1500;

// Picks the chunk that covers a frame of the stretch. With chunks of 20 and 0 frames, frame 19
// gets the first style and frame 20 onwards the second. The ride must hold at least one chunk.
const RidingStyle& styleAt(const Ride& ride, int framesIn) {
    int at = 0;
    for (const Chunk& c : ride.chunks) {
        if (c.frames == 0 || framesIn < at + c.frames) return c.style;
        at += c.frames;
    }
    return ride.chunks.back().style;
}

/// How well placed the bike is to ride on: upright on its wheels, not spinning, not falling.
float shapeOf(const RideView& v) {
    // Ground height here and a metre ahead gives the slope, so a bike lying along a ramp is not
    // marked down for its pitch. Where no ground is found, the slope counts as level.
    float y = 0.0f, slope = 0.0f;
    if (groundAt(v.position.x, v.position.y, y)) {
        float y1 = 0.0f;
        if (groundAt(v.position.x + 1.0f, v.position.y, y1)) slope = std::atan2(y1 - y, 1.0f);
    }
    // The penalty is added to a frame count, so its weights are in frames. On the ground, a pitch
    // 0.1 rad off the slope with a vertical speed of 1 costs 4 + 3 = 7 frames; being in the air
    // costs 15 more.
    return 15.0f * std::abs(v.spin) + 40.0f * std::abs(v.pitch - slope) + (v.inAir ? 15.0f : 0.0f) +
           3.0f * std::abs(v.velocity.y);
}

/// Rides `ride` from where the session is until the goal, a fall, or no headway.
RideResult rideStretch(LevelSession& s, const Ride& ride, const Goal& goal) {
    RideResult r;
    const int start = s.frame();
    // The session's event list holds the keys of earlier stretches too; only those from here on
    // belong to this ride.
    const std::size_t before = s.events().size();
    const int limit = static_cast<int>(s.timeLimit() * 60.0f);
    int crossed = 0, lastHeadway = start;
    r.reach = s.view().position.x;
    while (true) {
        const RideState state = s.state();
        if (state == RideState::Crashed || state == RideState::Over) break;
        if (goal.finish && state == RideState::Finished) {
            r.through = true;
            r.endFrame = s.finishFrame();
            r.score = static_cast<float>(r.endFrame - start);
            break;
        }
        const RideView v = s.view();
        // Headway is measured from the last recorded reach, so rocking on the spot does not count
        // while slow creeping adds up until it passes 0.3 m. The reach reported can therefore lag
        // the true furthest x by that much.
        if (v.position.x > r.reach + 0.3f) {
            r.reach = v.position.x;
            lastHeadway = s.frame();
        }
        // The score is fixed at the crossing, but the ride is not accepted yet: a bike that
        // crosses while toppling must still stay up for the settling frames below.
        if (!goal.finish && crossed == 0 && v.position.x >= goal.x) {
            crossed = s.frame();
            r.score = static_cast<float>(crossed - start) + shapeOf(v);
        }
        if (crossed != 0 && s.frame() >= crossed + kSettleFrames) {
            r.through = true;
            // The stretch ends at the crossing, not after the settling frames. Those only prove
            // that the ride holds, and the next stretch searches its own keys from the crossing
            // on.
            r.endFrame = crossed;
            break;
        }
        if (s.frame() - lastHeadway > kStuckFrames || s.frame() - start > kMaxStretchFrames ||
            s.frame() >= limit)
            break;
        // The frame passed to styleAt counts from the stretch's start, as chunk lengths do.
        s.step(decide(v, styleAt(ride, s.frame() - start)));
    }
    // An event carries the number of the frame about to run, so one at endFrame already belongs to
    // the next stretch. Keeping it would clash with the keys found there.
    for (std::size_t i = before; i < s.events().size(); ++i)
        if (!r.through || s.events()[i].frame < r.endFrame) r.events.push_back(s.events()[i]);
    return r;
}

/// Rides the key events of a stretch again, from where the session is up to `endFrame`.
void replay(LevelSession& s, const std::vector<KeyEvent>& events, int endFrame) {
    // Events are changes only, so they build on the keys held when the stretch began; starting
    // from none would let go of a throttle held across the waypoint.
    RidingKeys keys = s.held();
    std::size_t next = 0;
    while (s.frame() < endFrame) {
        // Events must be in frame order with none earlier than the current frame, or this loop
        // would wait on the first such event and apply no more. Several may fall on one frame.
        for (; next < events.size() && events[next].frame == s.frame(); ++next) {
            // The order must match asArray and kKeyNames in level_session.cpp, since the event's
            // key is an index into them.
            bool* key[] = {&keys.throttle, &keys.brake, &keys.leanBack, &keys.leanForward,
                           &keys.tilt};
            *key[events[next].key] = events[next].down;
        }
        s.step(keys);
    }
}

// --- forks ----------------------------------------------------------------------------------

/// Writes and reads a ride's result through a pipe.
std::string encode(const RideResult& r) {
    std::string out;
    auto put = [&](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
    // Plain memory images will do, as writer and reader are copies of the same running program.
    // The count goes ahead of the events so that decode knows how many follow.
    const std::uint32_t count = static_cast<std::uint32_t>(r.events.size());
    put(&r.through, sizeof r.through);
    put(&r.endFrame, sizeof r.endFrame);
    put(&r.score, sizeof r.score);
    put(&r.reach, sizeof r.reach);
    put(&count, sizeof count);
    for (const KeyEvent& e : r.events) put(&e, sizeof e);
    return out;
}

// Returns false when the bytes end too soon, as they do for a child that stopped before answering;
// r may then be partly filled and must not be used.
bool decode(const std::string& in, RideResult& r) {
    std::size_t at = 0;
    auto get = [&](void* p, std::size_t n) {
        if (at + n > in.size()) return false;
        std::memcpy(p, in.data() + at, n);
        at += n;
        return true;
    };
    std::uint32_t count = 0;
    if (!get(&r.through, sizeof r.through) || !get(&r.endFrame, sizeof r.endFrame) ||
        !get(&r.score, sizeof r.score) || !get(&r.reach, sizeof r.reach) ||
        !get(&count, sizeof count))
        return false;
    r.events.resize(count);
    for (KeyEvent& e : r.events)
        if (!get(&e, sizeof e)) return false;
    return true;
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may take fewer bytes than offered, hence the loop. On an error the answer stays
        // short, and decode then refuses it.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

/// A copy of this process running `work`, whose answer comes back through a pipe.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string bytes;
};

template <class Work>
Child spawn(Work&& work) {
    int p[2];
    if (::pipe(p) != 0) throw std::runtime_error("no pipe for the planner's rides");
    // Output still buffered would be copied into the child and could be printed twice, as the
    // child may print progress of its own.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("the planner cannot fork a ride");
    if (pid == 0) {
        ::close(p[0]);
        // The work runs on the child's own copy of the session, so whatever it rides leaves the
        // planner's session where it stood.
        writeAll(p[1], work());
        ::close(p[1]);
        ::_exit(0);  // no destructors: this copy's engine is the planner's
    }
    ::close(p[1]);
    // The parent's write end is closed by now, before another child is forked. Were it still open
    // here or inherited by a sibling, the end of this child's answer would never be seen.
    return {pid, p[0], {}};
}

/// Reads every child's answer to the end and reaps it.
void collect(std::vector<Child>& children) {
    // Kept at the same indices as the children, so that bytes read from an entry go to the right
    // child.
    std::vector<pollfd> fds;
    for (const Child& c : children) fds.push_back({c.fd, POLLIN, 0});
    std::size_t open = children.size();
    char buffer[65536];
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                children[i].bytes.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            ::close(fds[i].fd);
            // poll skips negative descriptors, so a finished child no longer wakes the loop.
            fds[i].fd = -1;
            --open;
        }
    }
    // Waiting comes after all reading: a child whose answer is larger than the pipe holds blocks
    // in write until it is read, and would never exit.
    for (const Child& c : children) ::waitpid(c.pid, nullptr, 0);
}

/// Rides every ride of `rides` over the stretch to `goal`, each in its own copy of this process,
/// `jobs` at a time.
std::vector<RideResult> tryRides(LevelSession& s, const std::vector<Ride>& rides, const Goal& goal,
                                 int jobs) {
    // Results stand in the order of the rides, whichever child finishes first, so timing does not
    // change the search. Rides without a readable answer are left out. `jobs` must be at least 1
    // for the loop to advance.
    std::vector<RideResult> results;
    for (std::size_t from = 0; from < rides.size(); from += static_cast<std::size_t>(jobs)) {
        std::vector<Child> batch;
        for (std::size_t i = from;
             i < std::min(rides.size(), from + static_cast<std::size_t>(jobs)); ++i)
            batch.push_back(spawn([&] { return encode(rideStretch(s, rides[i], goal)); }));
        collect(batch);
        for (const Child& c : batch) {
            RideResult r;
            if (decode(c.bytes, r)) results.push_back(std::move(r));
        }
    }
    return results;
}

// --- search ---------------------------------------------------------------------------------

/// What the search shares between all its processes.
struct Shared {
    // Ordinary memory becomes private to each process at a fork; this count lives in a shared
    // mapping so that rides tried deep in the search are seen by the processes above.
    std::atomic<std::int64_t> rides{0};
};

class Search {
  public:
    Search(const PlanOptions& o, std::vector<Goal> goals, Shared& shared,
           const std::function<void(const std::string&)>& progress)
        : o_(o), goals_(std::move(goals)), shared_(shared), progress_(progress) {}

    /// Rides on from stretch `g` (the session stands at its start); the whole ride's events
    /// and its finish frame when it gets to the finish.
    std::optional<RideResult> solve(LevelSession& s, std::size_t g, std::uint64_t path) {
        std::vector<RideResult> through;
        // The path tells apart the kept rides that led here, so returning to a stretch from
        // another ride draws other styles, while the same seed repeats the same search.
        std::mt19937_64 rng(o_.seed * 1000003ull + path * 7919ull + g);
        for (int round = 0; round < o_.rounds && static_cast<int>(through.size()) < o_.keep;
             ++round) {
            // Checked once a round, so the total can pass the limit by less than one round: at
            // 59,999 of 60,000, a further 24 rides are still tried.
            if (shared_.rides.load() >= o_.maxRides) return std::nullopt;
            std::vector<Ride> rides;
            for (int i = 0; i < o_.samples; ++i) rides.push_back(randomRide(rng, round, i));
            shared_.rides += static_cast<std::int64_t>(rides.size());
            float best = 0.0f;
            for (RideResult& r : tryRides(s, rides, goals_[g], o_.jobs)) {
                best = std::max(best, r.reach);
                if (r.through) through.push_back(std::move(r));
            }
            progress_(
                fmt::format("stretch {}/{} (to x {:.0f} m), round {}: {} rides through{}", g + 1,
                            goals_.size(), goals_[g].x, round + 1, through.size(),
                            through.empty() ? fmt::format(", furthest x {:.1f} m", best) : ""));
        }
        // Lowest score first. For the finish that is the earliest finish frame, and as goOn
        // returns such a ride at once, the search ends there without looking for a faster whole
        // ride.
        std::sort(through.begin(), through.end(),
                  [](const RideResult& a, const RideResult& b) { return a.score < b.score; });
        if (through.size() > static_cast<std::size_t>(o_.keep))
            through.resize(static_cast<std::size_t>(o_.keep));
        for (std::size_t k = 0; k < through.size(); ++k) {
            // The children's paths differ by k: from path 0 the kept rides get 1, 2 and 3, and
            // from path 1 they get 32, 33 and 34.
            if (auto whole = goOn(s, g, path * 31 + k + 1, through[k])) return whole;
            // Once the rides are used up, each remaining kept ride would be forked and replayed
            // only to be turned down in its first round.
            if (shared_.rides.load() >= o_.maxRides) break;
            if (k + 1 < through.size())
                progress_(fmt::format("stretch {}: back to its ride {} of {}", g + 1, k + 2,
                                      through.size()));
        }
        return std::nullopt;
    }

  private:
    /// Rides `ride` for real in a copy of this process and searches on from its end there.
    std::optional<RideResult> goOn(LevelSession& s, std::size_t g, std::uint64_t path,
                                   const RideResult& ride) {
        if (goals_[g].finish) return ride;
        // The nested search runs in the child, each stretch one process deeper, while this process
        // waits in collect. Its session stays at the start of stretch g, ready for the next kept
        // ride.
        std::vector<Child> one{spawn([&] {
            replay(s, ride.events, ride.endFrame);
            RideResult whole;
            if (auto rest = solve(s, g + 1, path)) {
                whole = ride;
                // This ride's events all come before its endFrame and the rest start from it, so
                // appending keeps frame order.
                whole.events.insert(whole.events.end(), rest->events.begin(), rest->events.end());
                whole.endFrame = rest->endFrame;
                whole.through = true;
            }
            return encode(whole);
        })};
        collect(one);
        RideResult whole;
        if (!decode(one[0].bytes, whole) || !whole.through) return std::nullopt;
        return whole;
    }

    /// A ride for the stretch: the plain rule first, then styles further and further from it,
    /// some opening with a held input.
    Ride randomRide(std::mt19937_64& rng, int round, int index) const {
        if (round == 0 && index == 0) return {{{0, RidingStyle{}}}};
        // Grows from 0 in the first round to 1 in the last: 0, 0.25, 0.5, 0.75, 1 for five rounds.
        // A single round is fully wild, which also avoids dividing by zero.
        const float wild = o_.rounds > 1 ? static_cast<float>(round) / (o_.rounds - 1) : 1.0f;
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        auto normal = [&](float sd) { return std::normal_distribution<float>(0.0f, sd)(rng); };
        auto style = [&] {
            RidingStyle s;
            s.speed = 3.0f + 11.0f * u(rng);
            s.pitchBias = std::clamp(normal(0.05f + 0.15f * wild), -0.5f, 0.5f);
            s.airBias = std::clamp(normal(0.08f + 0.2f * wild), -0.6f, 0.6f);
            s.wheelie = u(rng) < 0.1f + 0.3f * wild;
            s.brakes = u(rng) < 0.5f;
            s.deadband = 0.02f + 0.08f * u(rng);
            s.damping = 0.1f + 0.3f * u(rng);
            return s;
        };
        Ride ride;
        if (u(rng) < 0.15f + 0.35f * wild) {
            RidingStyle held;
            // Draws a hold from 1 to 5, never 0; the remainder guards against a draw that rounds
            // up to 1.0.
            held.hold = static_cast<RidingStyle::Hold>(1 + static_cast<int>(u(rng) * 5.0f) % 5);
            // Lasts 5 to 24 frames in the first round and up to 124 in the last.
            ride.chunks.push_back({5 + static_cast<int>(u(rng) * (20.0f + 100.0f * wild)), held});
        }
        const int plain = 1 + (u(rng) < 0.3f + 0.4f * wild) + (u(rng) < 0.2f * wild);
        for (int i = 0; i < plain; ++i)
            ride.chunks.push_back({20 + static_cast<int>(u(rng) * 100.0f), style()});
        // The last chunk runs until the ride ends, whatever length was drawn for it.
        ride.chunks.back().frames = 0;
        return ride;
    }

    // Options, shared count and progress are held by reference and must outlive the search;
    // planLevel keeps them until solve returns.
    const PlanOptions& o_;
    std::vector<Goal> goals_;
    Shared& shared_;
    const std::function<void(const std::string&)>& progress_;
};

}  // namespace

PlanResult planLevel(const PlanOptions& options,
                     const std::function<void(const std::string&)>& progress) {
    const LevelData level = loadLevelPath(options.levelFile);
    std::vector<Goal> goals = waypoints(level, options.spacing);
    auto* shared = static_cast<Shared*>(
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared == MAP_FAILED) throw std::runtime_error("the planner cannot share its count");
    // The mapping must exist before the first fork for the children to share it. This starts the
    // counter's life in it at zero.
    new (shared) Shared{};
    LevelSession session(options.levelFile);
    // Every ride forks from this state, so the wait for startFrame, 360 frames or 6 s by default,
    // is run only once.
    session.idleUntil(options.startFrame);
    progress(fmt::format("{} stretches to the finish at x {:.0f} m", goals.size(), goals.back().x));
    Search search(options, goals, *shared, progress);
    const std::optional<RideResult> found = search.solve(session, 0, 0);
    PlanResult result;
    // Read before the mapping goes, and filled in even when no ride was found.
    result.rides = shared->rides.load();
    ::munmap(shared, sizeof(Shared));
    if (!found) return result;
    result.found = true;
    result.events = found->events;
    result.finishFrame = found->endFrame;
    return result;
}

// --- proof files ----------------------------------------------------------------------------

std::string proofText(const std::filesystem::path& levelFile, const std::vector<KeyEvent>& events,
                      int finishFrame, float timeLimit) {
    const std::string stem = levelFile.stem().string();
    // Frame 2345 gives 39.08 s, and with a limit of 60 s leaves 20.92 s. The finish line's wording
    // is what proofFinishFrame looks for, so the two must change together.
    const double riding = finishFrame / 60.0;
    std::ostringstream out;
    out << "# Proof that " << levelFile.filename().string()
        << " can be finished: the ride the level planner found\n"
        << "# (stunt-trials level plan), as the keys it pressed.\n"
        << "# Play it from the level's first frame, on the first bike, from the level's start\n"
        << "# (no checkpoint stored): stunt-trials level check FILE plays it so, and so does\n"
        << "#   stunt-trials --headless --scene LevelN --input THIS --store NEW.db\n"
        << "# on a new store. Times are seconds from the level's first frame.\n"
        << "# vehicle: 1\n"
        << fmt::format("# finish: frame {}, riding time {:.2f} s, {:.2f} s of {:g} s left\n",
                       finishFrame, riding, timeLimit - riding, timeLimit);
    // Pressing key 0 before frame 739 writes "12.3166 key down up": "down" is the press, "up" the
    // name of the throttle key.
    for (const KeyEvent& e : events)
        out << frameTime(e.frame) << " key " << (e.down ? "down " : "up ") << keyName(e.key)
            << '\n';
    return out.str();
}

std::optional<int> proofFinishFrame(const std::filesystem::path& proofFile) {
    std::istringstream in;
    try {
        in.str(platform::files::readFile(proofFile, InputScript::kMaxFileBytes));
    } catch (const platform::files::FileError&) {
        return std::nullopt;  // loading it as an input file says what is wrong with it
    }
    for (std::string line; std::getline(in, line);) {
        int frame = 0;
        if (std::sscanf(line.c_str(), "# finish: frame %d", &frame) == 1) return frame;
    }
    return std::nullopt;
}

}  // namespace game
