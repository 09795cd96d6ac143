#pragma once
// The engine log, on spdlog. Every diagnostic line of the engine and the game goes here, never
// to the screen. Messages are plain text: tests read them back exactly through LogCapture.
//
// Logged text can carry outside input (a link from the settings, a file name, a JSON message):
// control characters in it are written as visible escapes ("\n", "\x1b"), so a message is always
// one line and cannot forge others or drive the terminal. That happens here, once, for every
// message of every sink.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

/// The one engine logger. Lives for the process; console sink on stderr by default. Log through
/// info/warn/error/debug below, which escape the text; the logger itself is for its sinks.
spdlog::logger& logger();

/// `text` with every control character (below 0x20, and DEL) written as a visible escape:
/// "\n", "\r", "\t", or "\xHH". Everything else, UTF-8 included, is left as it is.
std::string escapeControl(std::string_view text);

/// Logs `text` at `level` as one line, control characters escaped.
void write(spdlog::level::level_enum level, std::string_view text);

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

/// Sets the lowest level that reaches the console ("info" by default; tests use "warn").
void setConsoleLevel(spdlog::level::level_enum level);

template <class... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    write(spdlog::level::info, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    write(spdlog::level::warn, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    write(spdlog::level::err, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    write(spdlog::level::debug, fmt::format(fmt, std::forward<Args>(args)...));
}

struct CapturedLine {
    spdlog::level::level_enum level;
    std::string text;
};

/// Collects every line logged while it exists (tests read them). Captures nest.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> lines() const;
    /// True when some line contains `fragment`.
    bool contains(const std::string& fragment) const;
    /// Number of lines that contain `fragment`.
    int count(const std::string& fragment) const;
    /// Number of lines at error level or above.
    int errors() const;
    void clear();

  private:
    struct Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace platform::log
