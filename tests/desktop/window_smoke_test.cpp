// The real game in its window (run under a virtual X server by the test suite): Level1 for a few
// seconds, then its last frame read back from the screenshot. The checks look for the widgets
// where the level puts them, in the styles the desktop draws them with, rather than comparing
// with a stored image. The game's path comes in STUNT_TRIALS_GAME.

#include <gmock/gmock.h>

#include <fcntl.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

#include "support/test_engine.hpp"

extern char** environ;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string log;
};

/// Runs the game with `args`; `unset` names environment variables the game must not see.
GameRun runGame(const std::vector<std::string>& args, const std::filesystem::path& logFile,
                const std::vector<std::string>& unset = {}) {
    const char* game = std::getenv("STUNT_TRIALS_GAME");
    if (!game) return {-1, "STUNT_TRIALS_GAME is not set"};
    std::vector<std::string> argvText{game};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool drop = std::any_of(unset.begin(), unset.end(), [&](const std::string& u) {
            return entry.rfind(u + "=", 0) == 0;
        });
        if (!drop) envText.push_back(entry);
    }
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, game, &files, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return {-1, "cannot start the game"};
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text.str()};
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

class Level1InItsWindow : public ::testing::TestWithParam<WindowSize> {
  protected:
    static inline testing_support::TempDir* dir = nullptr;
    static inline std::map<int, GameRun> runs;  // by window width

    static void SetUpTestSuite() {
        dir = new testing_support::TempDir;
        // Both sizes at once: the countdown takes most of the run.
        std::vector<std::future<std::pair<int, GameRun>>> started;
        for (WindowSize s : kSizes) {
            started.push_back(std::async(std::launch::async, [s] {
                const std::string tag = std::to_string(s.width);
                return std::pair{s.width,
                                 runGame({"--scene", "Level1", "--seconds", "7", "--res",
                                          tag + "x" + std::to_string(s.height), "--screenshot",
                                          (dir->path() / (tag + ".png")).string(), "--store",
                                          (dir->path() / (tag + ".db")).string(), "--frame-stats"},
                                         dir->path() / (tag + ".log"))};
            }));
        }
        for (auto& f : started) runs.insert(f.get());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    const GameRun& run() { return runs.at(GetParam().width); }
    Screenshot shot() {
        return Screenshot(dir->path() / (std::to_string(GetParam().width) + ".png"));
    }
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
    const char* name;
    std::vector<std::string> args;       // besides --screenshot and --store
    std::vector<std::string> storeSets;  // "set-int KEY N" / "set-text KEY TEXT" before the run
    const char* input;                   // an input file's text, or nullptr
    float left, top, width, height;      // the button that must be drawn
};

const MenuShot kMenuShots[] = {
    {"MainMenu", {"--seconds", "9"}, {}, nullptr, 300, 432, 320, 76},  // GarageButton
    {"Garage", {"--seconds", "10.5"}, {}, "5 click GarageButton\n", 1060, 625, 200, 70},  // NEXT
    {"Results",
     {"--scene", "Game Over", "--seconds", "2"},
     {"set-int Level 2", "set-int Earning 150", "set-int Time 37",
      "set-text GameOver LevelComplete"},
     nullptr,
     760,
     495,
     200,
     70},  // NextButton on the level-complete panel
};

class MenusInTheirWindow : public ::testing::TestWithParam<MenuShot> {
  protected:
    static inline testing_support::TempDir* dir = nullptr;
    static inline std::map<std::string, GameRun> runs;

    static void SetUpTestSuite() {
        dir = new testing_support::TempDir;
        std::vector<std::future<std::pair<std::string, GameRun>>> started;
        for (const MenuShot& m : kMenuShots) {
            started.push_back(std::async(std::launch::async, [&m] {
                const std::string name = m.name;
                const std::string store = (dir->path() / (name + ".db")).string();
                for (const std::string& set : m.storeSets) {
                    std::istringstream words(set);
                    std::vector<std::string> args{"store"};
                    for (std::string w; words >> w;) args.push_back(w);
                    args.push_back("--store");
                    args.push_back(store);
                    runGame(args, dir->path() / (name + ".set.log"));
                }
                std::vector<std::string> args = m.args;
                if (m.input) {
                    const auto file = dir->path() / (name + ".input");
                    std::ofstream(file) << m.input;
                    args.push_back("--input");
                    args.push_back(file.string());
                }
                args.insert(args.end(),
                            {std::string("--screenshot"), (dir->path() / (name + ".png")).string(),
                             std::string("--store"), store});
                return std::pair{name, runGame(args, dir->path() / (name + ".log"))};
            }));
        }
        for (auto& f : started) runs.insert(f.get());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
};

TEST_P(MenusInTheirWindow, DrawsItsScreenWithItsButtons) {
    const MenuShot& m = GetParam();
    const GameRun& run = runs.at(m.name);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const Screenshot s(dir->path() / (std::string(m.name) + ".png"));
    ASSERT_TRUE(s.loaded());
    EXPECT_GT(s.distinctColours(), 30u) << "a drawn screen, not a blank frame";
    expectButton(s, m.left, m.top, m.width, m.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenusInTheirWindow, testing::ValuesIn(kMenuShots),
                         [](const testing::TestParamInfo<MenuShot>& p) { return p.param.name; });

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
        const GameRun r = runGame(c.args, dir.path() / "log", c.unset);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.log;
        EXPECT_THAT(r.log, testing::HasSubstr(c.says));
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
}

}  // namespace
