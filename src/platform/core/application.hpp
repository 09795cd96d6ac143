#pragma once
// The application around the game: quitting, opening links, the screen and its sleep timeout,
// and short notices for the player that the engine itself has to give (a game that cannot save).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Opens a link outside the game (the desktop's link opener, a phone's browser).
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::string& url) = 0;
};

/// A line of text shown over everything for a while.
struct Notice {
    std::string text;
    double secondsLeft;
};

/// How the game's window should be: filling the screen, or a window of this size.
struct WindowMode {
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool operator==(const WindowMode&) const = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// How much the 3D drawing does, from a software rasteriser's budget to a real GPU's.
enum class GraphicsQuality { Low, Medium, High };

/// The name the settings file and the log give a quality ("low", "medium", "high"), and back.
std::string_view qualityName(GraphicsQuality quality);
std::optional<GraphicsQuality> qualityNamed(std::string_view name);

/// The player's graphics settings as the desktop reads them each frame. An empty field leaves the
/// choice to the machine: the quality it started at (graphicsDefault) and that quality's render
/// scale.
struct GraphicsMode {
    std::optional<GraphicsQuality> quality;
    /// The share of the window's width and height the 3D is drawn at (0.5 to 1), then scaled up
    /// to the window; the widgets and text are always drawn at the window's own size.
    std::optional<float> renderScale;
    bool operator==(const GraphicsMode&) const = default;
};

class Application {
  public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    Application();
    ~Application();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Opens http(s) and market links through the link opener; anything else is refused with a
    /// logged error (a link is never handed to a shell).
    void openURL(const std::string& url);
    void setLinkOpener(std::unique_ptr<LinkOpener> opener);
    /// Links opened so far (headless runs and tests read them).
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }

    /// Shows `text` to the player for `seconds` of real time (the desktop draws it at the top
    /// centre, over everything; headless only logs it). Also logged.
    void notify(std::string text, double seconds);
    /// How long a notice that something cannot be saved stays up.
    static constexpr double kNotSavedSeconds = 8.0;
    /// Tells the player once a session, for each `what` ("Replays", "The log", ...), that it
    /// cannot be saved: "<what> cannot be saved: <reason>. Play goes on, but <loss>." as a
    /// notice of kNotSavedSeconds, the way the progress store says it of progress. Later calls
    /// for the same `what` only log. True when this call told the player.
    bool notSaved(const std::string& what, const std::string& reason, const std::string& loss);
    /// The notices showing now, oldest first.
    const std::vector<Notice>& notices() const { return notices_; }
    /// Counts `seconds` of real time off every notice and drops those whose time is up (the
    /// engine calls it at the start of each frame).
    void ageNotices(double seconds);

    /// Asks the desktop to change its window (the settings screen); headless it stays a wish.
    void requestWindowMode(const WindowMode& mode) { windowRequest_ = mode; }
    /// The change asked for since the last call, once (the desktop takes it before a frame).
    std::optional<WindowMode> takeWindowRequest() { return std::exchange(windowRequest_, {}); }

    /// The graphics settings in effect (the settings screen sets them; the desktop follows).
    GraphicsMode graphics;
    /// The quality this machine starts at: what the desktop found it draws with (high on a real
    /// GPU, lower on a software rasteriser). Headless, nothing is drawn: high.
    GraphicsQuality graphicsDefault = GraphicsQuality::High;
    /// The render scale the desktop drew the last frame at (1 headless).
    float renderScaleInUse = 1.0f;

    int sleepTimeout = kSystemSetting;
    int screenWidth = 1280;
    int screenHeight = 720;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;

  private:
    bool quitRequested_ = false;
    std::unique_ptr<LinkOpener> opener_;
    std::vector<std::string> openedLinks_;
    std::vector<Notice> notices_;
    std::vector<std::string> notSavedTold_;  // the `what`s of notSaved told so far
    std::optional<WindowMode> windowRequest_;
};

}  // namespace platform
