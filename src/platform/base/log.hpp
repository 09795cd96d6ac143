#pragma once
// The engine log, on spdlog. Every diagnostic line of the engine and the game goes here, never
// to the screen. Each line has a category, the module or subsystem that wrote it ("Physics",
// "Store", "Riding", ...), apart from its message: the console and the file show it as
// "[Physics]", while the message stays plain text that tests read back exactly (LogCapture).
//
// Logged text can carry outside input (a link from the settings, a file name, a JSON message):
// control characters in it are written as visible escapes ("\n", "\x1b"), so a message is always
// one line and cannot forge others or drive the terminal. That happens here, once, for every
// message of every sink.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

/// The one engine logger. Lives for the process; console sink on stderr by default. Log through
/// info/warn/error/debug below, which escape the text; the logger itself is for its sinks.
spdlog::logger& logger();

/// `text` with every control character (below 0x20, and DEL) written as a visible escape:
/// "\n", "\r", "\t", or "\xHH", and each character of `alsoEscape` as "\xHH" too (a dump
/// that must read back escapes its backslash and separators). Everything else, UTF-8 included,
/// is left as it is. The one escaper for outside text on its way to a terminal, a dump or the
/// clipboard.
std::string escapeControl(std::string_view text, std::string_view alsoEscape = {});

/// Logs `text` at `level` under `category` as one line, control characters escaped (in the
/// category too).
void write(spdlog::level::level_enum level, std::string_view category, std::string_view text);

/// The game's log file: $XDG_STATE_HOME/stunt-trials/stunt-trials.log, or
/// ~/.local/state/stunt-trials/stunt-trials.log when XDG_STATE_HOME is unset (or not absolute).
std::filesystem::path defaultLogFile();

/// Sends the log to `file` as well, rotating it when it grows past `maxBytes` (the old ones kept
/// as name.1.log ... name.N.log, N = `keepFiles`). Creates the folder; one log file at a time, so
/// opening another closes the first. Returns false, with a warning on the console, when the file
/// cannot be opened: the game then logs to the console only. The game opens its file at launch;
/// the test fixture never does.
bool openLogFile(const std::filesystem::path& file, std::size_t maxBytes = 1024 * 1024,
                 std::size_t keepFiles = 3);
/// Stops writing the log file (nothing when none is open).
void closeLogFile();
/// Why the log file could not be opened or written, in a player's words ("the disk is full"),
/// once a process: the engine takes it to tell the player. None otherwise.
std::optional<std::string> takeFileFailure();

/// Sets the lowest level that reaches the console ("info" by default; tests use "warn").
void setConsoleLevel(spdlog::level::level_enum level);

// The categories are short words, one per engine module or game subsystem; a message never
// repeats its category as a prefix.
template <class... Args>
void info(std::string_view category, spdlog::format_string_t<Args...> fmt, Args&&... args) {
    write(spdlog::level::info, category, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void warn(std::string_view category, spdlog::format_string_t<Args...> fmt, Args&&... args) {
    write(spdlog::level::warn, category, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void error(std::string_view category, spdlog::format_string_t<Args...> fmt, Args&&... args) {
    write(spdlog::level::err, category, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void debug(std::string_view category, spdlog::format_string_t<Args...> fmt, Args&&... args) {
    write(spdlog::level::debug, category, fmt::format(fmt, std::forward<Args>(args)...));
}

struct CapturedLine {
    spdlog::level::level_enum level;
    std::string text;  // the message alone, without its category
    std::string category;
};

/// Collects every line logged while it exists (tests read them). Captures nest.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> lines() const;
    /// True when some message contains `fragment`.
    bool contains(const std::string& fragment) const;
    /// True when some message of `category` contains `fragment`.
    bool contains(std::string_view category, const std::string& fragment) const;
    /// Number of messages that contain `fragment`.
    int count(const std::string& fragment) const;
    /// Number of lines at error level or above.
    int errors() const;
    void clear();

  private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace platform::log
