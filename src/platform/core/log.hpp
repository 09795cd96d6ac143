#pragma once
// The engine log, on spdlog. Every diagnostic line of the engine and the game goes here, never
// to the screen. Messages are plain text: tests read them back exactly through LogCapture.

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::log {

/// The one engine logger. Lives for the process; console sink on stderr by default.
spdlog::logger& logger();

/// Sends the log to a file as well (the game does this; tests do not).
void addFileSink(const std::string& path);

/// Sets the lowest level that reaches the console ("info" by default; tests use "warn").
void setConsoleLevel(spdlog::level::level_enum level);

template <class... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logger().info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logger().warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logger().error(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    logger().debug(fmt, std::forward<Args>(args)...);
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
