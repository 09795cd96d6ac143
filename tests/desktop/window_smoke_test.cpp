// The real game in its window, on a virtual X server of the test's own: Level1 at two sizes, the
// main menu, the garage and the results, each run once, then their last frames read back from the
// screenshots. The checks look for the widgets where the scenes put them, in the styles the
// desktop draws them with, rather than comparing with a stored image.
//
// Every case is its own ctest entry. The suite plays the runs once, as a ctest fixture
// (`desktop_window_tests --record DIR`), and each case reads its run from there (`--runs DIR`);
// started on its own, the program plays the runs its cases need itself. The game's path comes in
// `--game PATH` or STUNT_TRIALS_GAME.

#include <gmock/gmock.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>

#include "support/test_engine.hpp"

#ifndef STUNT_SOURCE_DIR
#define STUNT_SOURCE_DIR "."
#endif

extern char** environ;

namespace {

struct Options {
    std::string game;                // the game to run
    std::filesystem::path runs;      // recorded runs to read; empty: play them here
    std::filesystem::path recordTo;  // --record: play every run into this folder, then stop
} options;

struct GameRun {
    int exitCode = -1;
    std::string log;
};

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs the game with `args`, its output in `logFile`. `set` adds (or replaces) environment
/// variables; `unset` names those the game must not see.
GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& logFile,
                const std::vector<std::string>& unset = {},
                const std::map<std::string, std::string>& set = {}) {
    if (options.game.empty()) return {-1, "no game: pass --game PATH or set STUNT_TRIALS_GAME"};
    std::vector<std::string> argvText{options.game};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool drop =
            std::find(unset.begin(), unset.end(), name) != unset.end() || set.count(name) > 0;
        if (!drop) envText.push_back(entry);
    }
    for (const auto& [name, value] : set) envText.push_back(name + "=" + value);
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, options.game.c_str(), &files, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return {-1, "cannot start the game " + options.game};
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), contentsOf(logFile)};
}

/// The environment every game run gets: its data, a silent sound device, its log file in its own
/// folder rather than the home directory.
std::map<std::string, std::string> gameEnvironment(const std::filesystem::path& stateFolder) {
    std::map<std::string, std::string> env{{"ALSOFT_DRIVERS", "null"},
                                           {"XDG_STATE_HOME", stateFolder.string()}};
    if (!std::getenv("STUNT_TRIALS_DATA"))
        env["STUNT_TRIALS_DATA"] = std::string(STUNT_SOURCE_DIR) + "/data";
    return env;
}

// --- the virtual display ------------------------------------------------------------------------

/// An X server of this process's own, 1280x720x24. Xvfb picks a free display number itself and
/// writes it to a pipe (-displayfd), so test processes started together never race for one.
/// Started on first use, stopped when the process ends.
class VirtualDisplay {
  public:
    /// ":N", or "" (with the reason on stderr) when the server cannot start.
    static const std::string& name() {
        static VirtualDisplay display;
        return display.name_;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

  private:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x720x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&files, fds[0]);
        const int rc =
            posix_spawnp(&pid_, "Xvfb", &files, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&files);
        close(fds[1]);
        if (rc != 0) {
            std::cerr << "Cannot start Xvfb (package xvfb)\n";
            pid_ = 0;
            close(fds[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty())
            std::cerr << "Xvfb gave no display number\n";
        else
            name_ = ":" + number;
    }
    pid_t pid_ = 0;
    std::string name_;
};

// --- the runs the checks read -------------------------------------------------------------------

struct WindowRun {
    std::string name;                      // also the name of its files
    std::vector<std::string> args{};       // besides --screenshot and --store
    std::vector<std::string> storeSets{};  // "set-int KEY N" / "set-text KEY TEXT" before the run
    const char* input = nullptr;           // an input file's text, or nullptr
};

// The level runs last long enough for the six seconds of countdown after a slow first frame (the
// shaders are compiled as it is drawn), so their screenshots show the riding screen.
// Every run's frames are exactly 1/60 s: the input file's times, --seconds and the game's own
// waits (the splash, the loading panels, the countdown) then count the same frames, and a busy
// machine's long frames only make a run take longer, never land its shot elsewhere.
const WindowRun kRuns[] = {
    {"Level1-1280x720",
     {"--scene", "Level1", "--seconds", "10", "--res", "1280x720", "--frame-stats",
      "--exact-frames"}},
    {"Level1-960x540",
     {"--scene", "Level1", "--seconds", "10", "--res", "960x540", "--frame-stats",
      "--exact-frames"}},
    {"MainMenu", {"--seconds", "9", "--frame-stats", "--exact-frames"}},
    // The menu opens 4 s in; the garage's loading panel stands 4 s after the click.
    {"Garage", {"--seconds", "12", "--exact-frames"}, {}, "5 click GarageButton\n"},
    {"Results",
     {"--scene", "Game Over", "--seconds", "2", "--exact-frames"},
     {"set-int Level 2", "set-int Earning 150", "set-int Time 37",
      "set-text GameOver LevelComplete"}},
};

/// Plays `run` in its window into `folder`: its store, input, screenshot, log and exit code.
GameRun play(const WindowRun& run, const std::filesystem::path& folder) {
    const auto file = [&](const std::string& ending) { return folder / (run.name + ending); };
    const std::string display = VirtualDisplay::name();
    if (display.empty()) return {-1, "no virtual display"};
    std::map<std::string, std::string> env = gameEnvironment(file(".state"));
    env["DISPLAY"] = display;
    for (const std::string& set : run.storeSets) {
        std::istringstream words(set);
        std::vector<std::string> args{"store"};
        for (std::string w; words >> w;) args.push_back(w);
        args.insert(args.end(), {"--store", file(".db").string()});
        runGame(args, file(".set.log"), {}, env);
    }
    std::vector<std::string> args = run.args;
    if (run.input) {
        std::ofstream(file(".input")) << run.input;
        args.insert(args.end(), {"--input", file(".input").string()});
    }
    args.insert(args.end(),
                {"--screenshot", file(".png").string(), "--store", file(".db").string()});
    GameRun result = runGame(args, file(".log"), {}, env);
    std::ofstream(file(".exit")) << result.exitCode;
    return result;
}

/// --record: every run at once (most of each is waiting for the scene to get where the shot is).
int recordRuns(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (VirtualDisplay::name().empty()) return 1;
    std::vector<std::future<GameRun>> started;
    for (const WindowRun& r : kRuns)
        started.push_back(
            std::async(std::launch::async, [&r, &folder] { return play(r, folder); }));
    for (std::size_t i = 0; i < started.size(); ++i)
        std::cout << kRuns[i].name << ": exit " << started[i].get().exitCode << '\n';
    return 0;
}

/// Where the runs' files are: the recorded folder, or one of this process's own.
const std::filesystem::path& runsFolder() {
    static testing_support::TempDir own;
    return options.runs.empty() ? own.path() : options.runs;
}

/// The run named `name`: as recorded, or played now (once per process).
const GameRun& runNamed(const std::string& name) {
    static std::mutex guard;
    static std::map<std::string, GameRun> done;
    std::lock_guard lock(guard);
    if (auto it = done.find(name); it != done.end()) return it->second;
    const auto run = std::find_if(std::begin(kRuns), std::end(kRuns),
                                  [&](const WindowRun& r) { return r.name == name; });
    GameRun result{-1, "no run named " + name};
    if (run != std::end(kRuns) && !options.runs.empty()) {
        std::ifstream exit(runsFolder() / (name + ".exit"));
        if (!(exit >> result.exitCode)) result.exitCode = -1;
        result.log = contentsOf(runsFolder() / (name + ".log"));
    } else if (run != std::end(kRuns)) {
        result = play(*run, runsFolder());
    }
    return done.emplace(name, std::move(result)).first->second;
}

std::filesystem::path screenshotOf(const std::string& name) {
    runNamed(name);
    return runsFolder() / (name + ".png");
}

struct Rgb {
    float r, g, b;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

class Screenshot {
  public:
    explicit Screenshot(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
        if (data) pixels_.assign(data, data + static_cast<std::size_t>(width_) * height_ * 3);
        stbi_image_free(data);
    }
    bool loaded() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    /// A pixel at a point of the 1280x720 reference canvas.
    Rgb at(float cx, float cy) const {
        const int x = std::clamp(static_cast<int>(cx * width_ / 1280.0f), 0, width_ - 1);
        const int y = std::clamp(static_cast<int>(cy * height_ / 720.0f), 0, height_ - 1);
        const unsigned char* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    /// Every pixel in a canvas rect (x0, y0, x1, y1), a step of one reference pixel.
    std::vector<Rgb> region(float x0, float y0, float x1, float y1) const {
        std::vector<Rgb> out;
        for (float y = y0; y < y1; y += 1.0f)
            for (float x = x0; x < x1; x += 1.0f) out.push_back(at(x, y));
        return out;
    }
    std::size_t distinctColours() const {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i + 2 < pixels_.size(); i += 3)
            seen.insert(pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]);
        return seen.size();
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

Rgb mean(const std::vector<Rgb>& px) {
    Rgb m{0, 0, 0};
    for (const Rgb& p : px) {
        m.r += p.r / px.size();
        m.g += p.g / px.size();
        m.b += p.b / px.size();
    }
    return m;
}
float brightShare(const std::vector<Rgb>& px, float above = 0.75f) {
    return static_cast<float>(std::count_if(px.begin(), px.end(),
                                            [&](const Rgb& p) { return p.luminance() > above; })) /
           static_cast<float>(px.size());
}

// --- Level1 after its countdown, at two window sizes ------------------------------------------

struct WindowSize {
    int width, height;
};
const WindowSize kSizes[] = {{1280, 720}, {960, 540}};
void PrintTo(const WindowSize& s, std::ostream* out) {
    *out << s.width << 'x' << s.height;
}

class Level1InItsWindow : public ::testing::TestWithParam<WindowSize> {
  protected:
    std::string runName() const {
        return "Level1-" + std::to_string(GetParam().width) + "x" +
               std::to_string(GetParam().height);
    }
    const GameRun& run() { return runNamed(runName()); }
    Screenshot shot() { return Screenshot(screenshotOf(runName())); }
};

TEST_P(Level1InItsWindow, RunsInAWindowAndWritesAFullSizeScreenshot) {
    ASSERT_EQ(run().exitCode, 0) << run().log;
    EXPECT_THAT(run().log, testing::HasSubstr("First frame on screen"));
    EXPECT_THAT(run().log, testing::HasSubstr("Frame time: median"));
    EXPECT_THAT(run().log, testing::Not(testing::HasSubstr("No display")));
    const Screenshot s = shot();
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(s.width(), GetParam().width);
    EXPECT_EQ(s.height(), GetParam().height);
    EXPECT_GT(s.distinctColours(), 200u) << "a level, not a blank or single-colour frame";
}

TEST_P(Level1InItsWindow, TimerPanelSitsAtTheTopCentre) {
    const Screenshot s = shot();
    ASSERT_TRUE(s.loaded());
    // The panel: 220x56 around (640, 40), dark blue-grey at 85% over whatever is behind.
    const Rgb panel = mean(s.region(536, 16, 560, 64));
    EXPECT_LT(panel.luminance(), 0.25f);
    EXPECT_GE(panel.b, panel.r) << "the panel's blue-grey";
    // Its white time text in the middle, and the scene again just left of its edge.
    EXPECT_GT(brightShare(s.region(580, 22, 700, 58)), 0.03f) << "the time is written on the panel";
    const Rgb outside = mean(s.region(500, 16, 522, 64));
    EXPECT_GT(std::abs(outside.luminance() - panel.luminance()), 0.15f)
        << "the panel ends at x = 530";
}

TEST_P(Level1InItsWindow, TheCountdownIsGoneAndTheBikeIsInFrame) {
    const Screenshot s = shot();
    ASSERT_TRUE(s.loaded());
    // The digits stand in white over the middle of the sky; a shown "1" fills a fifth of this.
    EXPECT_LT(brightShare(s.region(600, 90, 680, 230), 0.95f), 0.02f)
        << "a countdown digit is still on screen";
    // The first bike's red paint, around the middle of the screen where the camera keeps it.
    const auto middle = s.region(440, 200, 840, 520);
    const auto paint = std::count_if(middle.begin(), middle.end(), [](const Rgb& p) {
        return p.r > 0.5f && p.g < 0.35f && p.b < 0.35f;
    });
    EXPECT_GT(static_cast<float>(paint) / static_cast<float>(middle.size()), 0.004f)
        << "no bike in the middle of the screen";
}

/// The share of the rows (or columns) of a canvas rect that hold a pixel brighter than `above`
/// somewhere across it: finds a thin light line wherever it falls within the rect.
float lineShare(const Screenshot& s, float x0, float y0, float x1, float y1, bool rows,
                float above) {
    int hits = 0, lines = 0;
    for (float u = rows ? y0 : x0; u < (rows ? y1 : x1); u += 1.0f, ++lines) {
        float brightest = 0.0f;
        for (float v = rows ? x0 : y0; v < (rows ? x1 : y1); v += 0.5f)
            brightest = std::max(brightest, (rows ? s.at(v, u) : s.at(u, v)).luminance());
        if (brightest > above) ++hits;
    }
    return lines ? static_cast<float>(hits) / static_cast<float>(lines) : 0.0f;
}

TEST_P(Level1InItsWindow, RidingButtonsStandInTheBottomCorners) {
    const Screenshot s = shot();
    ASSERT_TRUE(s.loaded());
    struct Place {
        const char* name;
        float left;  // canvas x of the button's left edge; all are 150 wide, from y = 535 to 685
    };
    // The frame is near white; the sky, the lightest thing behind the buttons, is well below.
    constexpr float kFrame = 0.85f;
    for (Place b : {Place{"Brake", 35}, Place{"LeanBack", 215}, Place{"LeanForward", 915},
                    Place{"Throttle", 1095}}) {
        SCOPED_TRACE(b.name);
        const float top = 535, size = 150, l = b.left, r = b.left + size;
        // A light frame round the edge ...
        EXPECT_GT(lineShare(s, l - 1, top + 20, l + 5, top + size - 20, true, kFrame), 0.9f)
            << "left edge";
        EXPECT_GT(lineShare(s, r - 5, top + 20, r + 1, top + size - 20, true, kFrame), 0.9f)
            << "right edge";
        EXPECT_GT(lineShare(s, l + 20, top - 1, r - 20, top + 5, false, kFrame), 0.9f)
            << "top edge";
        // ... and none just outside it,
        EXPECT_LT(lineShare(s, l - 12, top + 20, l - 5, top + size - 20, true, kFrame), 0.1f)
            << "outside";
        // a dark translucent face inside, with the caption in the middle.
        EXPECT_LT(mean(s.region(l + 12, top + 12, l + 30, top + 30)).luminance(), 0.45f) << "face";
        EXPECT_GT(brightShare(s.region(l + 55, top + 60, r - 55, top + 90)), 0.04f) << "caption";
    }
}

// The font the widgets are drawn with comes from a package of scripts/packages.txt, so a fresh
// machine that installs the list draws the same glyphs as this one (the built-in fallback draws
// "<" and ">" too thin for the checks above).
TEST(WindowFont, IsAFileOfAPackageTheProjectInstalls) {
    const GameRun& run = runNamed("Level1-1280x720");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.log, found, std::regex("\\[UI\\] font (\\S+)"))) << run.log;
    const std::string file = found[1];
    std::string owner;
    if (FILE* query = popen(("dpkg-query -S '" + file + "' 2>/dev/null").c_str(), "r")) {
        char line[512] = {};
        if (fgets(line, sizeof line, query)) owner = line;
        pclose(query);
    }
    owner = owner.substr(0, owner.find(':'));
    ASSERT_FALSE(owner.empty()) << file << " belongs to no installed package";
    std::ifstream list(std::string(STUNT_SOURCE_DIR) + "/scripts/packages.txt");
    std::set<std::string> packages;
    for (std::string line; std::getline(list, line);) packages.insert(line);
    EXPECT_TRUE(packages.count(owner))
        << owner << " (which has " << file << ") is not in scripts/packages.txt";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Level1InItsWindow, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<WindowSize>& p) {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

// --- the menus and the results, each in its window --------------------------------------------

/// A button as the desktop draws it: a light frame round a dark face, its caption inside.
void expectButton(const Screenshot& s, float left, float top, float width, float height) {
    constexpr float kFrame = 0.85f;
    const float r = left + width, b = top + height;
    EXPECT_GT(lineShare(s, left - 1, top + 12, left + 5, b - 12, true, kFrame), 0.9f)
        << "left edge";
    EXPECT_GT(lineShare(s, r - 5, top + 12, r + 1, b - 12, true, kFrame), 0.9f) << "right edge";
    EXPECT_LT(mean(s.region(left + 8, top + 8, left + 22, top + 20)).luminance(), 0.45f) << "face";
    EXPECT_GT(brightShare(s.region(left + 40, top + 20, r - 40, b - 20)), 0.04f) << "caption";
}

struct MenuShot {
    const char* name;                // the run (see kRuns)
    float left, top, width, height;  // the button that must be drawn
};

const MenuShot kMenuShots[] = {
    {"MainMenu", 300, 432, 320, 76},  // GarageButton
    {"Garage", 1060, 625, 200, 70},   // NEXT
    {"Results", 760, 495, 200, 70},   // NextButton on the level-complete panel
};

void PrintTo(const MenuShot& m, std::ostream* out) {
    *out << m.name;
}

class MenusInTheirWindow : public ::testing::TestWithParam<MenuShot> {};

TEST_P(MenusInTheirWindow, DrawsItsScreenWithItsButtons) {
    const MenuShot& m = GetParam();
    const GameRun& run = runNamed(m.name);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const Screenshot s(screenshotOf(m.name));
    ASSERT_TRUE(s.loaded());
    EXPECT_GT(s.distinctColours(), 30u) << "a drawn screen, not a blank frame";
    expectButton(s, m.left, m.top, m.width, m.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenusInTheirWindow, testing::ValuesIn(kMenuShots),
                         [](const testing::TestParamInfo<MenuShot>& p) { return p.param.name; });

// The level-complete results: the headline in large white letters on the green panel, and the
// figures under their captions in the panel's middle.
TEST(ResultsInItsWindow, ShowTheHeadlineAndTheLabelledFigures) {
    const GameRun& run = runNamed("Results");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const Screenshot s(screenshotOf("Results"));
    ASSERT_TRUE(s.loaded());
    const Rgb panel = mean(s.region(290, 140, 330, 160));
    EXPECT_GT(panel.g, panel.r * 1.5f) << "the level-complete panel is green";
    EXPECT_GT(brightShare(s.region(400, 165, 880, 215)), 0.15f) << "the headline";
    for (float x : {410.0f, 640.0f, 870.0f}) {
        EXPECT_GT(brightShare(s.region(x - 70, 267, x + 70, 293)), 0.04f) << "a caption at " << x;
        EXPECT_GT(brightShare(s.region(x - 70, 310, x + 70, 350)), 0.04f) << "a figure at " << x;
    }
}

// --- frames kept rather than drawn again ------------------------------------------------------

// The splash and the main menu stand still most of the time: the window keeps showing the
// picture it has instead of drawing the same one again (which costs a core on a software
// rasteriser, and battery on a phone). The numbers come from the frame-stats line.
TEST(StillScreens, AreKeptOnScreenRatherThanDrawnAgain) {
    const GameRun& run = runNamed("MainMenu");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    std::smatch found;
    ASSERT_TRUE(
        std::regex_search(run.log, found, std::regex("over (\\d+) frames, (\\d+) of them drawn")))
        << run.log;
    const int frames = std::stoi(found[1]), drawn = std::stoi(found[2]);
    EXPECT_GT(frames, 100) << "nine seconds of frames";
    EXPECT_GE(drawn, 2) << "the splash, then the menu";
    EXPECT_LT(drawn, frames / 4) << "the splash and the menu stand still";
}

// --- without pixels ---------------------------------------------------------------------------

TEST(ScreenshotWithoutPixels, IsRefusedOrReportedAsAFailure) {
    testing_support::TempDir dir;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> unset;  // no DISPLAY: the game finds no display
        int exitCode;
        const char* says;
    };
    const std::string shot = (dir.path() / "shot.png").string();
    const std::string store = (dir.path() / "p.db").string();
    const Case cases[] = {
        {"headless asked for a screenshot",
         {"--headless", "--seconds", "1", "--screenshot", shot, "--store", store},
         {},
         2,
         "no pixels"},
        {"no display, a screenshot asked for",
         {"--seconds", "1", "--screenshot", shot, "--store", store},
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         1,
         "no pixels"},
        {"no display, no screenshot",
         {"--seconds", "1", "--store", store},
         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"},
         0,
         "No display: running the headless game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun r =
            runGame(c.args, dir.path() / "log", c.unset, gameEnvironment(dir.path() / "state"));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.log;
        EXPECT_THAT(r.log, testing::HasSubstr(c.says));
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (const char* game = std::getenv("STUNT_TRIALS_GAME")) options.game = game;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 < argc && arg == "--game")
            options.game = argv[++i];
        else if (i + 1 < argc && arg == "--runs")
            options.runs = argv[++i];
        else if (i + 1 < argc && arg == "--record")
            options.recordTo = argv[++i];
        else {
            std::cerr << "Unknown argument " << arg
                      << " (expected --game PATH, --runs DIR or --record DIR)\n";
            return 2;
        }
    }
    if (!options.recordTo.empty()) return recordRuns(options.recordTo);
    return RUN_ALL_TESTS();
}
