#include "platform/backend/desktop.hpp"

#include <SDL.h>

#include "platform/backend/gl.hpp"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/audio/audio_device.hpp"
#include "platform/backend/desktop_input.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/backend/graphics_presets.hpp"
#include "platform/backend/link_opener.hpp"
#include "platform/backend/openal_device.hpp"
#include "platform/backend/scene_renderer.hpp"
#include "platform/backend/widget_painter.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/frame_record.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/services/local_share_sheet.hpp"
#include "platform/services/outside_services.hpp"
#include "platform/ui/gui.hpp"

namespace platform::backend {

namespace {

// How many frames it takes to tell whether the swap really waits for the display.
constexpr int kVsyncProbeFrames = 60;

/// Our own share sheet, when the engine was wired with it.
LocalShareSheet* localShareSheet() {
    OutsideServices* services = outsideServices();
    return services ? dynamic_cast<LocalShareSheet*>(&services->currentActivity()) : nullptr;
}

/// The drawing's costly parts as STUNT_MSAA (samples a pixel, 1 for none), STUNT_SMOOTH_EDGES
/// (0 or 1, with one sample), STUNT_SHADOW_MAP (texels a side, 0 for no shadows) and
/// STUNT_RENDER_SCALE (0.5 to 1) set them for measuring: over whatever the graphics settings
/// ask for.
struct OptionOverrides {
    std::optional<int> samples, smoothEdges, shadowMapSize;
    std::optional<float> renderScale;

    static OptionOverrides fromEnvironment() {
        auto number = [](const char* name, double low, double high) -> std::optional<double> {
            const char* text = SDL_getenv(name);
            if (!text || !*text) return std::nullopt;
            char* end = nullptr;
            const double value = std::strtod(text, &end);
            if (*end != '\0' || !(value >= low && value <= high)) {
                log::warn("Desktop", "{}={} is not a number from {} to {}; left alone", name, text,
                          low, high);
                return std::nullopt;
            }
            return value;
        };
        OptionOverrides o;
        auto whole = [](std::optional<double> v) {
            return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
        };
        o.samples = whole(number("STUNT_MSAA", 1, 16));
        o.smoothEdges = whole(number("STUNT_SMOOTH_EDGES", 0, 1));
        o.shadowMapSize = whole(number("STUNT_SHADOW_MAP", 0, 8192));
        if (auto scale = number("STUNT_RENDER_SCALE", kMinRenderScale, 1))
            o.renderScale = static_cast<float>(*scale);
        return o;
    }
    RendererOptions over(RendererOptions options) const {
        if (samples) options.samples = *samples;
        if (smoothEdges) options.smoothEdges = *smoothEdges == 1;
        if (shadowMapSize) options.shadowMapSize = *shadowMapSize;
        if (renderScale) options.renderScale = *renderScale;
        return options;
    }
};

/// Here the player sees a full-screen ad and closes it with its close button, and the
/// service's achievements and leaderboard screens with their X; until then the game is held
/// behind them (headless, they close themselves).
void letThePlayerCloseWhatCoversTheGame(Engine& engine) {
    if (auto* ads = dynamic_cast<LocalAdsSdk*>(&engine.ads())) ads->settings.closeUnseen = false;
    if (OutsideServices* services = outsideServices())
        if (auto* social = dynamic_cast<LocalSocialService*>(&services->social()))
            social->setCloseUnseen(false);
}

/// Everything ImGui hands the GL backend: the display, then each list's vertices, indices and
/// commands, field by field (ImDrawCmd has padding).
void recordDrawData(FrameRecord& out, const ImDrawData& data) {
    out.add(data.DisplayPos);
    out.add(data.DisplaySize);
    out.add(data.FramebufferScale);
    out.add(data.CmdListsCount);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        static_assert(sizeof(ImDrawVert) == 2 * sizeof(ImVec2) + sizeof(ImU32), "no padding");
        out.addAll(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size));
        out.addAll(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size));
        out.add(list.CmdBuffer.Size);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            out.add(cmd.ClipRect);
            out.add(cmd.TextureId);
            out.add(cmd.VtxOffset);
            out.add(cmd.IdxOffset);
            out.add(cmd.ElemCount);
            out.add(reinterpret_cast<std::uintptr_t>(cmd.UserCallback));
            out.add(cmd.UserCallbackData);
        }
    }
}

class SdlDesktop final : public Desktop, public FrameRenderer {
  public:
    SdlDesktop(Engine& engine, DeviceInput& devices)
        : engine_(engine),
          devices_(devices),
          input_(std::make_unique<DesktopInput>(engine, devices)) {}
    ~SdlDesktop() override;

    /// False (logged) when there is no display or no usable GL.
    bool open(const DesktopConfig& config);

    void pumpEvents() override;
    void placeInput(double start, double end) override { input_->place(start, end); }
    std::optional<double> nextInputTime() const override { return input_->nextTime(); }
    void playInputUntil(double now) override { input_->playUntil(now); }
    void applyWindowMode(const WindowMode& mode);
    bool present(const std::filesystem::path& screenshot) override;
    bool drewLastFrame() const override { return drewLast_; }
    bool vsync() const override { return vsync_; }
    void draw() override;

  private:
    bool createContext();
    void beginGuiFrame();
    /// Whether the finished frame differs from the picture on screen.
    bool frameChanged();
    void probeVsync();
    bool writePng(const std::filesystem::path& path);
    /// What the graphics settings in effect ask the renderer for.
    RendererOptions wantedOptions() const;
    /// Follows a change of the graphics settings.
    void followGraphics();
    /// Once the first frame is on screen (the splash, as a rule), the next one first compiles
    /// every shader variant the riding frames use, rather than the first riding frame.
    void warmUpAfterFirstFrame();
    glm::ivec2 windowSize() const;
    glm::ivec2 drawableSize() const;

    Engine& engine_;
    DeviceInput& devices_;
    std::unique_ptr<DesktopInput> input_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool es_ = false;
    bool imgui_ = false;
    bool imguiGl_ = false;
    bool frameOpen_ = false;
    std::unique_ptr<WidgetPainter> painter_;
    std::unique_ptr<SceneRenderer> renderer_;
    FrameRecord record_;
    RedrawGate gate_;
    bool drewLast_ = false;
    OptionOverrides overrides_ = OptionOverrides::fromEnvironment();
    bool warmedUp_ = false;

    bool vsync_ = false;
    bool vsyncProbed_ = false;
    std::vector<double> probeIntervals_;  // between swaps of consecutive frames
    bool swapped_ = false;
    std::uint64_t lastSwapFrame_ = 0;  // the engine frame of the last swap
    std::chrono::steady_clock::time_point lastPresent_{};
};

SdlDesktop::~SdlDesktop() {
    engine_.setRenderer(nullptr);
    if (auto* share = localShareSheet()) share->setClipboard({});  // SDL goes below
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();
    painter_.reset();
    if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
    if (imgui_) ImGui::DestroyContext();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    input_.reset();  // closes controllers and sensors while SDL still runs
    if (sdlStarted_) SDL_Quit();
}

bool SdlDesktop::open(const DesktopConfig& config) {
    // Touches come as fingers and mouse clicks as the mouse, never one dressed as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::warn("Desktop", "no display to open a window on ({})", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // SDL falls back to drawing off screen when it finds no display. That is a display only
    // when asked for by name (render tests do): otherwise nobody would see the window.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offScreen =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (offScreen && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        log::warn("Desktop", "no display to open a window on (only SDL's '{}' video driver)",
                  driver);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::info("Desktop", "no game controller support ({})", SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        log::info("Desktop", "no sensor support ({})", SDL_GetError());

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(64, config.width), std::max(64, config.height), flags);
    if (!window_) {
        log::warn("Desktop", "no window ({}); no display to draw on", SDL_GetError());
        return false;
    }
    if (!createContext()) return false;
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the game keeps no ImGui layout file
    io.LogFilename = nullptr;
    painter_ = std::make_unique<WidgetPainter>();
    if (!ImGui_ImplOpenGL3_Init(es_ ? "#version 300 es" : "#version 330 core")) {
        log::error("Desktop", "the widget drawing cannot start on this GL");
        return false;
    }
    imguiGl_ = true;
    renderer_ = std::make_unique<SceneRenderer>(es_, wantedOptions());
    engine_.app().renderScaleInUse = renderer_->drawScale();

    input_->openDevices();
    devices_.setWindowSize(windowSize());
    engine_.app().orientation = ScreenOrientation::LandscapeLeft;
    engine_.app().setLinkOpener(std::make_unique<XdgLinkOpener>());
    letThePlayerCloseWhatCoversTheGame(engine_);
    // A text shared here goes to the window's clipboard.
    if (auto* share = localShareSheet())
        share->setClipboard(
            [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    if (config.mute)
        log::info("Audio", "muted");
    else
        engine_.setAudioDevice(OpenAlDevice::openDefault());
    engine_.setRenderer(this);
    const glm::ivec2 w = windowSize(), d = drawableSize();
    log::info("Desktop", "window {}x{} (drawable {}x{}){} on '{}', {}", w.x, w.y, d.x, d.y,
              config.fullscreen ? " full screen" : "", driver ? driver : "?",
              vsync_ ? "vsync" : "no vsync");
    return true;
}

bool SdlDesktop::createContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // A phone or a small GPU may offer only OpenGL ES 3.0: the shaders are written for both.
        log::info("Desktop", "no OpenGL 3.3 core context ({}); trying OpenGL ES 3.0",
                  SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
        context_ = SDL_GL_CreateContext(window_);
        es_ = true;
    }
    if (!context_) {
        log::warn("Desktop", "no OpenGL context ({}); no display to draw on", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? reinterpret_cast<const char*>(s) : "?";
    };
    log::info("Desktop", "{} on {}", str(GL_VERSION), str(GL_RENDERER));
    engine_.app().graphicsDefault = defaultQualityFor(str(GL_RENDERER));
    log::info("Desktop", "graphics start at {} on this machine",
              qualityName(engine_.app().graphicsDefault));
    return true;
}

glm::ivec2 SdlDesktop::windowSize() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

glm::ivec2 SdlDesktop::drawableSize() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

void SdlDesktop::pumpEvents() {
    if (auto mode = engine_.app().takeWindowRequest()) applyWindowMode(*mode);
    SDL_Event e;
    const Uint32 now = SDL_GetTicks();
    while (SDL_PollEvent(&e)) input_->queue(e, now);
    if (input_->takePictureLost()) gate_.invalidate();
}

void SdlDesktop::applyWindowMode(const WindowMode& mode) {
    // The size change arrives as a resize event, which the devices and the picture follow.
    SDL_SetWindowFullscreen(window_, mode.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!mode.fullscreen) {
        SDL_SetWindowSize(window_, std::max(64, mode.width), std::max(64, mode.height));
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    log::info("Desktop", "window {}",
              mode.fullscreen ? std::string("full screen")
                              : fmt::format("{}x{}", mode.width, mode.height));
}

void SdlDesktop::beginGuiFrame() {
    if (frameOpen_) ImGui::EndFrame();  // two engine frames without a present: drop the first
    const glm::ivec2 w = windowSize(), d = drawableSize();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w.x), static_cast<float>(w.y));
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(d.x) / static_cast<float>(w.x),
                                        static_cast<float>(d.y) / static_cast<float>(w.y));
    io.DeltaTime = std::max(1e-4f, engine_.time().unscaledDeltaTime());
    ImGui_ImplOpenGL3_NewFrame();
    // The font atlas is on the GPU from the first frame on: its pixels need not stay here too.
    if (io.Fonts->TexPixelsAlpha8 || io.Fonts->TexPixelsRGBA32) io.Fonts->ClearTexData();
    ImGui::NewFrame();
    painter_->setWindowSize(glm::vec2(w));
    frameOpen_ = true;
}

RendererOptions SdlDesktop::wantedOptions() const {
    const Application& app = engine_.app();
    return overrides_.over(optionsFor(app.graphics, app.graphicsDefault));
}

void SdlDesktop::followGraphics() {
    const RendererOptions wanted = wantedOptions();
    if (wanted == renderer_->options()) return;
    renderer_->setOptions(wanted);
    engine_.app().renderScaleInUse = renderer_->drawScale();
    gate_.invalidate();
}

void SdlDesktop::warmUpAfterFirstFrame() {
    if (warmedUp_ || !swapped_) return;
    warmedUp_ = true;
    const auto start = std::chrono::steady_clock::now();
    renderer_->warmUp(drawableSize());
    log::info("Desktop", "shaders made ready in {:.0f} ms",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
}

void SdlDesktop::draw() {
    // Gathered now, while the scene is as the frame left it; drawn in present() if it changed.
    warmUpAfterFirstFrame();
    followGraphics();
    beginGuiFrame();
    const ScreenVeil veil =
        painter_->paintWidgets(*ImGui::GetBackgroundDrawList(), engine_,
                               [this](const Button& b) { return devices_.holds(b); });
    renderer_->prepare(engine_, drawableSize(), veil);
}

bool SdlDesktop::frameChanged() {
    record_.clear();
    renderer_->record(record_);
    recordDrawData(record_, *ImGui::GetDrawData());
    // New GPU copies may sit under old names, which the record cannot tell apart.
    const bool meshes = renderer_->takeUploaded(), textures = painter_->takeUploaded();
    if (meshes || textures) gate_.invalidate();
    return gate_.needsDrawing(record_);
}

bool SdlDesktop::present(const std::filesystem::path& screenshot) {
    if (!frameOpen_) {  // the engine drew nothing this frame: widgets and ads over black
        beginGuiFrame();
        renderer_->prepare(engine_, drawableSize(), {.keep = 0.0f, .add = glm::vec3(0.0f)});
    }
    ImDrawList& top = *ImGui::GetForegroundDrawList();
    painter_->paintGui(top, gui::commands());
    painter_->paintGui(top, devices_.ads().drawList());
    painter_->paintNotices(top, engine_.app().notices());
    painter_->paintGui(top, devices_.services().drawList());  // the dialogs over everything
    ImGui::Render();
    frameOpen_ = false;
    drewLast_ = frameChanged() || !screenshot.empty();
    if (!drewLast_) return true;

    renderer_->submit();
    const glm::ivec2 d = drawableSize();
    glViewport(0, 0, d.x, d.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    const bool saved = screenshot.empty() || writePng(screenshot);
    SDL_GL_SwapWindow(window_);
    probeVsync();
    return saved;
}

void SdlDesktop::probeVsync() {
    // Some drivers accept a swap interval and still return at once (a virtual X server does):
    // then the caller has to pace the frames itself. Only swaps of consecutive frames count: a
    // frame left undrawn in between was paced by the caller.
    const auto now = std::chrono::steady_clock::now();
    const std::uint64_t frame = engine_.time().frameCount();
    if (vsync_ && !vsyncProbed_ && swapped_ && frame == lastSwapFrame_ + 1) {
        probeIntervals_.push_back(
            std::chrono::duration<double, std::milli>(now - lastPresent_).count());
        if (probeIntervals_.size() + 1 >= kVsyncProbeFrames) {
            vsyncProbed_ = true;
            std::sort(probeIntervals_.begin(), probeIntervals_.end());
            const double median = probeIntervals_[probeIntervals_.size() / 2];
            if (median < 4.0) {
                vsync_ = false;
                log::info("Desktop",
                          "the swap does not wait for the display ({:.2f} ms a frame); pacing "
                          "frames",
                          median);
            }
        }
    }
    swapped_ = true;
    lastSwapFrame_ = frame;
    lastPresent_ = now;
}

bool SdlDesktop::writePng(const std::filesystem::path& path) {
    const glm::ivec2 d = drawableSize();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(d.x) *
                                      static_cast<std::size_t>(d.y) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.x, d.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom up, PNG's top down.
    const std::size_t row = static_cast<std::size_t>(d.x) * 3;
    for (int y = 0; y < d.y / 2; ++y)
        std::swap_ranges(
            pixels.begin() + static_cast<long>(row * static_cast<std::size_t>(y)),
            pixels.begin() + static_cast<long>(row * static_cast<std::size_t>(y + 1)),
            pixels.begin() + static_cast<long>(row * static_cast<std::size_t>(d.y - 1 - y)));
    if (!stbi_write_png(path.c_str(), d.x, d.y, 3, pixels.data(), static_cast<int>(row))) {
        log::error("Desktop", "cannot write the screenshot {}", path.string());
        return false;
    }
    log::info("Desktop", "screenshot {} ({}x{})", path.string(), d.x, d.y);
    return true;
}

}  // namespace

std::unique_ptr<Desktop> openDesktop(Engine& engine, DeviceInput& devices,
                                     const DesktopConfig& config) {
    auto desktop = std::make_unique<SdlDesktop>(engine, devices);
    try {
        if (!desktop->open(config)) return nullptr;
    } catch (const std::exception& e) {
        log::error("Desktop", "cannot draw on this display: {}", e.what());
        return nullptr;
    }
    return desktop;
}

}  // namespace platform::backend
