/*
 * Converts the player's settings to and from a JSON file. Reading fills structs shaped like the
 * file's sections through tables of fields, checks ranges and names, and copies the values into
 * PlayerSettings after the whole document has passed, so one bad value rejects the file. Writing
 * builds the document straight from PlayerSettings, with the same control names as reading. A
 * failed read is reported in the result together with default settings, while a failed write
 * throws.
 */
#include "settings/player_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/base/files.hpp"
#include "platform/base/log.hpp"
#include "platform/data/json_fields.hpp"

namespace game {

namespace {

using nlohmann::json;
using platform::data::field;
using platform::data::FieldFault;
using platform::data::nested;
using platform::data::Range;

// Written to new files and also the one version accepted: raising it makes files that carry the
// old number fail the range check below.
constexpr int kFileVersion = 1;
/// A settings file is a few hundred bytes: anything past this is not one.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;
constexpr Range kVolume{0.0, 1.0};
// Holds for width and height separately: 1280 by 300 fails on its height.
constexpr Range kWindowSide{320.0, 16384.0};
constexpr Range kTilt{0.25, 3.0};
constexpr Range kRenderScale{0.5, 1.0};
constexpr const char* kAuto = "auto";

// --- the file's sections, read by declaration ----------------------------------------------

struct SoundDef {
    float master = 1.0f, effects = 1.0f, engine = 1.0f;
    bool mute = false;
};
const auto kSoundFields = std::make_tuple(
    field("master", &SoundDef::master, kVolume), field("effects", &SoundDef::effects, kVolume),
    field("engine", &SoundDef::engine, kVolume), field("mute", &SoundDef::mute));

struct WindowDef {
    bool fullscreen = false;
    int width = 1280, height = 720;
};
const auto kWindowFields = std::make_tuple(field("fullscreen", &WindowDef::fullscreen),
                                           field("width", &WindowDef::width, kWindowSide),
                                           field("height", &WindowDef::height, kWindowSide));

using Names = std::map<std::string, std::string>;

// Holds the bindings the file lists and nothing else. A control that is absent here keeps the
// binding a new InputMapping starts with.
struct ControlsDef {
    Names keys;  // game key name -> physical key
    Names pad;   // "throttle", "brake", "leanBack", "leanForward" -> pad button
    float tiltSensitivity = 1.0f;
};

// The one table that ties the file's pad names to the enum. checkPad, settingsOf and
// settingsToJson share it, so a name added here is accepted, applied and saved.
const std::map<std::string, platform::PadControl>& padControlNames() {
    static const std::map<std::string, platform::PadControl> names = {
        {"throttle", platform::PadControl::Throttle},
        {"brake", platform::PadControl::Brake},
        {"leanBack", platform::PadControl::LeanBack},
        {"leanForward", platform::PadControl::LeanForward},
    };
    return names;
}

// Checks the shape alone: an object whose values are strings. Whether the names mean anything is
// left to checkKeys and checkPad, because the same reader serves both maps.
void readNames(const json& j, Names& out) {
    if (!j.is_object()) platform::data::detail::typeFault(j, "expected an object of names");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it->is_string())
            platform::data::detail::typeFault(
                *it, "type must be string, but is " + std::string(it->type_name()));
        out[it.key()] = it->get<std::string>();
    }
}

void checkKeys(const Names& keys) {
    for (const auto& [game, physical] : keys) {
        if (!isBindableKey(game)) throw FieldFault("keys", "'" + game + "' is not a control key");
        // A key name has at most 32 bytes, no control characters and no upper-case letters, so
        // "space" passes and "Space" does not. The cast keeps bytes above 127, which are negative
        // where char is signed, from counting as below 0x20.
        const bool plain =
            physical.size() <= 32 && std::none_of(physical.begin(), physical.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || (c >= 'A' && c <= 'Z');
            });
        if (!plain) throw FieldFault("keys", "'" + physical + "' is not a key name");
        // An empty name passes the test above, since there is no character in it to object to; it
        // is refused here.
        if (isReservedKey(physical))
            throw FieldFault("keys", "'" + physical + "' cannot work a control");
    }
}

// Both sides must be known names. settingsOf relies on this: it looks the control up with at(),
// which would throw for an unknown one.
void checkPad(const Names& pad) {
    const auto& buttons = padButtonNames();
    for (const auto& [control, button] : pad) {
        if (!padControlNames().count(control))
            throw FieldFault("pad", "'" + control + "' is not a pad control");
        if (std::find(buttons.begin(), buttons.end(), button) == buttons.end())
            throw FieldFault("pad", "'" + button + "' is not a pad button");
    }
}

const auto kControlsFields =
    std::make_tuple(nested("keys", &ControlsDef::keys, &readNames, false),
                    nested("pad", &ControlsDef::pad, &readNames, false),
                    field("tiltSensitivity", &ControlsDef::tiltSensitivity, kTilt));

// The common path of the sections: read the fields, then check their ranges, then run the
// section's own check if there is one. `check` can therefore count on the ranges holding.
template <class Def, class Fields>
void readSection(const json& j, Def& def, const Fields& fields,
                 void (*check)(const Def&) = nullptr) {
    platform::data::readFields(j, def, fields, [&](const Def& d) {
        platform::data::checkRanges(d, fields);
        if (check) check(d);
    });
}

void readSound(const json& j, SoundDef& d) {
    readSection(j, d, kSoundFields);
}
void readWindow(const json& j, WindowDef& d) {
    readSection(j, d, kWindowFields);
}
void readControls(const json& j, ControlsDef& d) {
    // ControlsDef is named explicitly because it cannot be deduced from a lambda. `check` is a
    // plain function pointer, so the lambda must not capture anything.
    readSection<ControlsDef>(j, d, kControlsFields, [](const ControlsDef& c) {
        checkKeys(c.keys);
        checkPad(c.pad);
    });
}

// "graphics": {"quality": "low" | "medium" | "high" | "auto", "renderScale": 0.5 to 1 | "auto"};
// "auto" (or no key) leaves the choice to the machine.
struct GraphicsDef {
    // Empty means the machine chooses, here and in PlayerSettings.
    std::optional<platform::GraphicsQuality> quality;
    std::optional<float> renderScale;
};

void readQuality(const json& j, std::optional<platform::GraphicsQuality>& out) {
    const std::string name = j.is_string() ? j.get<std::string>() : "";
    // Returns with `out` untouched, so "auto" ends up the same as a missing key.
    if (name == kAuto) return;
    out = platform::qualityNamed(name);
    if (!out)
        platform::data::detail::typeFault(j, "expected \"low\", \"medium\", \"high\" or \"auto\"");
}

// The range is tested here because the value may be a word or a number, which a plain ranged field
// does not express. It is tested as a double, before the value is narrowed to float.
void readRenderScale(const json& j, std::optional<float>& out) {
    if (j.is_string() && j.get<std::string>() == kAuto) return;
    if (!j.is_number() || !kRenderScale.holds(j.get<double>()))
        platform::data::detail::typeFault(j, "expected a number from 0.5 to 1 or \"auto\"");
    out = j.get<float>();
}

const auto kGraphicsFields =
    std::make_tuple(nested("quality", &GraphicsDef::quality, &readQuality, false),
                    nested("renderScale", &GraphicsDef::renderScale, &readRenderScale, false));

void readGraphics(const json& j, GraphicsDef& d) {
    readSection(j, d, kGraphicsFields);
}

// The whole file. Its initial values stand in for what the file leaves out, so a file without a
// version counts as the current one.
struct FileDef {
    int version = kFileVersion;
    SoundDef sound;
    WindowDef window;
    ControlsDef controls;
    bool ghost = true;
    GraphicsDef graphics;
};
const auto kFileFields = std::make_tuple(
    field("version", &FileDef::version, {kFileVersion, kFileVersion}),
    nested("sound", &FileDef::sound, &readSound, false),
    nested("window", &FileDef::window, &readWindow, false),
    nested("controls", &FileDef::controls, &readControls, false), field("ghost", &FileDef::ghost),
    nested("graphics", &FileDef::graphics, &readGraphics, false));

// Expects a checked FileDef. It starts from default settings and lays the listed bindings over
// them, so a file with one key binding changes that one and leaves the rest to InputMapping's
// defaults.
PlayerSettings settingsOf(const FileDef& f) {
    PlayerSettings s;
    s.masterVolume = f.sound.master;
    s.effectsVolume = f.sound.effects;
    s.engineVolume = f.sound.engine;
    s.mute = f.sound.mute;
    s.fullscreen = f.window.fullscreen;
    s.windowWidth = f.window.width;
    s.windowHeight = f.window.height;
    for (const auto& [game, physical] : f.controls.keys) s.controls.bindKey(game, physical);
    for (const auto& [control, button] : f.controls.pad)
        s.controls.bindPad(padControlNames().at(control), button);
    s.controls.tiltSensitivity = f.controls.tiltSensitivity;
    s.ghost = f.ghost;
    s.quality = f.graphics.quality;
    s.renderScale = f.graphics.renderScale;
    return s;
}

}  // namespace

// The key names are also the names the file uses under "keys". Renaming or removing one makes
// checkKeys refuse saved files that bind it, and with it all their other settings. Controls with
// std::nullopt have no pad button to bind.
const std::vector<BindableControl>& bindableControls() {
    using platform::PadControl;
    static const std::vector<BindableControl> controls = {
        {"THROTTLE", {"up", "w"}, PadControl::Throttle},
        {"BRAKE", {"down", "s"}, PadControl::Brake},
        {"LEAN BACK", {"left", "a"}, PadControl::LeanBack},
        {"LEAN FORWARD", {"right", "d"}, PadControl::LeanForward},
        {"TILT BACK", {"q"}, std::nullopt},
        {"TILT FORWARD", {"e"}, std::nullopt},
        {"RIDE AGAIN", {"r"}, std::nullopt},
        {"CHECKPOINT", {"c"}, std::nullopt},
    };
    return controls;
}

// Compares with the game's own key names, not with the physical keys they are bound to: "up" is
// bindable however the player has mapped it.
bool isBindableKey(const std::string& gameKey) {
    for (const BindableControl& c : bindableControls())
        for (const char* k : c.keyNames)
            if (gameKey == k) return true;
    return false;
}

// Applied to the physical side of a binding, so {"up": "escape"} is refused.
bool isReservedKey(const std::string& physicalKey) {
    return physicalKey == "escape" || physicalKey.empty();
}

// Matching is exact: "a" is a button, "A" is not.
const std::vector<std::string>& padButtonNames() {
    static const std::vector<std::string> names = {"a",  "b",      "x",       "y",    "lb",
                                                   "rb", "dpleft", "dpright", "dpup", "dpdown"};
    return names;
}

std::filesystem::path defaultSettingsPath() {
    // A variable that is set but empty counts as unset. With HOME at /home/p and no
    // XDG_CONFIG_HOME the result is /home/p/.config/stunt-trials/settings.json; with neither, the
    // path is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "stunt-trials" / "settings.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "stunt-trials" /
           "settings.json";
}

// Gives complete settings or throws std::runtime_error for a JSON fault; values read before the
// fault are dropped with `f`.
PlayerSettings settingsFromJson(const std::string& text) {
    FileDef f;
    try {
        const json doc = json::parse(text);
        readSection(doc, f, kFileFields);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at ...": the player needs the part after
        // the library's tag.
        std::string what = e.what();
        if (what.rfind("[json.exception.", 0) == 0)
            if (const auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
        throw std::runtime_error(what);
    }
    return settingsOf(f);
}

std::string settingsToJson(const PlayerSettings& s) {
    json keys = json::object(), pad = json::object();
    for (const auto& [game, physical] : s.controls.keys()) keys[game] = physical;
    for (const auto& [name, control] : padControlNames()) {
        const std::string button = s.controls.padButtonOf(control);
        // A pad button equal to the default is left out, so a control set back to its default
        // disappears from the file, and a player who never changed it follows the default if that
        // changes.
        if (button != platform::InputMapping().padButtonOf(control)) pad[name] = button;
    }
    // Choices left to the machine are written as "auto" instead of being omitted; readQuality and
    // readRenderScale turn that back into an empty optional.
    const json doc = {
        {"version", kFileVersion},
        {"sound",
         {{"master", s.masterVolume},
          {"effects", s.effectsVolume},
          {"engine", s.engineVolume},
          {"mute", s.mute}}},
        {"window",
         {{"fullscreen", s.fullscreen}, {"width", s.windowWidth}, {"height", s.windowHeight}}},
        {"controls",
         {{"keys", keys}, {"pad", pad}, {"tiltSensitivity", s.controls.tiltSensitivity}}},
        {"ghost", s.ghost},
        {"graphics",
         {{"quality", s.quality ? std::string(platform::qualityName(*s.quality)) : kAuto},
          // In hundredths, as the screen steps it: 0.6, never 0.6000000238.
          {"renderScale",
           s.renderScale ? json(std::round(*s.renderScale * 100.0) / 100.0) : json(kAuto)}}},
    };
    return doc.dump(2) + "\n";
}

// Does not throw for a file that cannot be read or parsed: `problem` then says why and the
// settings are the defaults.
SettingsRead readSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // No file is the normal state before the first save, so it yields defaults without a problem
    // or a warning. The error_code overload also returns false when the lookup itself fails,
    // instead of throwing.
    if (!std::filesystem::exists(file, ec)) return {};
    SettingsRead read;
    try {
        read.settings = settingsFromJson(platform::files::readFile(file, kMaxFileBytes));
    } catch (const platform::files::FileError& e) {
        read.problem = e.what();
    } catch (const std::exception& e) {
        read.problem = e.what();
        read.settings = {};
    }
    if (!read.problem.empty())
        platform::log::warn("Settings",
                            "Settings file {} not used ({}): playing with the default settings; "
                            "the file stays as it is until new settings are saved",
                            file.string(), read.problem);
    return read;
}

// The text is complete before writeFile is called, so a fault while building it does not touch the
// file. File errors are rethrown as std::runtime_error with the same message, and nothing is
// logged here: telling the player is left to the caller.
void writeSettingsFile(const std::filesystem::path& file, const PlayerSettings& settings) {
    try {
        platform::files::writeFile(file, settingsToJson(settings));
    } catch (const platform::files::FileError& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace game
