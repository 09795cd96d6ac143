/*
 * Sends log lines through one process-wide spdlog logger to the console, to a rotating file while
 * one is open, and to whatever captures are attached. write() escapes control characters, so one
 * call gives one line, and passes the category on as the message's logger name. The logger lets
 * every level through and each sink filters for itself. The first failure of the file is kept for
 * takeFileFailure() to hand over. The sinks are spdlog's single-threaded kind, which take no lock,
 * so logging, opening, closing and capturing have to stay on one thread.
 */
#include "platform/base/log.hpp"

#include <pwd.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/base/files.hpp"

namespace platform::log {

namespace {

// The category travels as the message's logger name (%n in the patterns): spdlog hands that to
// every sink with the line, so the console, the file and a capture all see it without a second
// logger per category.
void noteFileFailure(int error, const std::string& what);

class CategoryLogger : public spdlog::logger {
  public:
    using spdlog::logger::logger;
    // Builds the message by hand because the public log calls would stamp it with the logger's own
    // name. log_it_ is told outright that the level is enabled, so the caller must have asked
    // should_log() first. The message only views category and text, which have to last until the
    // call returns.
    void logAs(std::string_view category, spdlog::level::level_enum level, std::string_view text) {
        const spdlog::details::log_msg msg(spdlog::string_view_t(category.data(), category.size()),
                                           level, spdlog::string_view_t(text.data(), text.size()));
        log_it_(msg, true, tracer_.enabled());
    }
};

std::shared_ptr<spdlog::sinks::sink>& consoleSink() {
    static std::shared_ptr<spdlog::sinks::sink> sink = [] {
        auto s = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
        s->set_pattern("[%H:%M:%S.%e] [%^%l%$] [%n] %v");
        // Debug and trace lines stop here unless setConsoleLevel() lowers this, while the file and
        // the captures still get them.
        s->set_level(spdlog::level::info);
        return s;
    }();
    return sink;
}

CategoryLogger& categoryLogger() {
    static std::shared_ptr<CategoryLogger> instance = [] {
        auto l = std::make_shared<CategoryLogger>("engine", consoleSink());
        l->set_level(spdlog::level::trace);
        // A sink that fails (the log file on a full disk) is noted once for the player.
        l->set_error_handler([](const std::string& what) { noteFileFailure(errno, what); });
        l->flush_on(spdlog::level::warn);
        return l;
    }();
    return *instance;
}

// Has to agree with the byte test in escapeControl(). The cast matters where char is signed: a
// UTF-8 byte such as 0xc3 would be negative, count as below 0x20 and be escaped.
bool isClean(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

spdlog::logger& logger() {
    return categoryLogger();
}

// Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable. Characters in `alsoEscape` take
// the same path as control ones: a quote listed there comes out as \x22. A backslash already in
// the text is left alone unless listed, so the result cannot be turned back with certainty.
std::string escapeControl(std::string_view text, std::string_view alsoEscape) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f && alsoEscape.find(c) == std::string_view::npos) {
            out += c;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                // Exactly a backslash, an x, two hex digits and the closing zero.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", byte);
                out += hex;
            }
        }
    }
    return out;
}

void write(spdlog::level::level_enum level, std::string_view category, std::string_view text) {
    assert(!category.empty() && "every log line names its module or subsystem");
    CategoryLogger& l = categoryLogger();
    if (!l.should_log(level)) return;
    // Most lines are clean: escape only when there is something to escape.
    const std::string escapedCategory = isClean(category) ? std::string() : escapeControl(category);
    const std::string escapedText = isClean(text) ? std::string() : escapeControl(text);
    // An empty copy means the original was clean: escaping never shortens text, so unclean text
    // cannot give an empty result.
    l.logAs(escapedCategory.empty() ? category : escapedCategory, level,
            escapedText.empty() ? text : escapedText);
}

std::filesystem::path defaultLogFile() {
    std::filesystem::path base;
    // As with the store: the XDG rules say a relative XDG_STATE_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        // An unset or empty HOME falls back to the user's entry in the password database.
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (home && home[0]) base = std::filesystem::path(home) / ".local" / "state";
    }
    // With no home found either, base is empty and the path is relative to the working directory.
    return base / "stunt-trials" / "stunt-trials.log";
}

namespace {
std::shared_ptr<spdlog::sinks::sink>& fileSink() {
    static std::shared_ptr<spdlog::sinks::sink> sink;
    return sink;
}

struct FileFailure {
    bool seen = false;                  // once a process: the player hears of it once
    std::optional<std::string> reason;  // until the engine takes it
};

FileFailure& fileFailure() {
    static FileFailure failure;
    return failure;
}

void noteFileFailure(int error, const std::string& what) {
    FileFailure& f = fileFailure();
    if (f.seen) return;
    f.seen = true;
    f.reason = files::plainReason(error);
    // Not through the log, which is what failed: once, on the console.
    std::fprintf(stderr, "stunt-trials: the log file cannot be written: %s\n",
                 escapeControl(what).c_str());
}
}  // namespace

// Empties the reason as it hands it over, while `seen` stays set, so later failures never fill it
// again.
std::optional<std::string> takeFileFailure() {
    return std::exchange(fileFailure().reason, std::nullopt);
}

bool openLogFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keepFiles) {
    // Dropping the old sink first keeps a second open from writing lines to two files, and means a
    // failed open leaves no file sink at all: the warnings below go to the sinks that remain.
    closeLogFile();
    try {
        // A bare file name has no folder to make.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(file.string(), maxBytes,
                                                                           keepFiles);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] [%n] %v");
        fileSink() = sink;
        logger().sinks().push_back(sink);
    } catch (const std::filesystem::filesystem_error& e) {
        noteFileFailure(e.code().value(), e.what());
        warn("Log", "cannot write the log file {}: {}", file.string(), e.what());
        return false;
    } catch (const std::exception& e) {
        noteFileFailure(errno, e.what());
        warn("Log", "cannot write the log file {}: {}", file.string(), e.what());
        return false;
    }
    // Every line reaches the file as it is logged: after a crash the last lines are the ones a
    // bug report needs.
    logger().flush_on(spdlog::level::trace);
    return true;
}

// Does nothing when no file is open, so openLogFile() can call it freely.
void closeLogFile() {
    auto& sink = fileSink();
    if (!sink) return;
    auto& sinks = logger().sinks();
    // The sink is found by comparing pointers, so this must come before the reset: afterwards
    // `sink` is null and would match nothing, leaving the file attached.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    sink.reset();
    logger().flush_on(spdlog::level::warn);
}

void setConsoleLevel(spdlog::level::level_enum level) {
    consoleSink()->set_level(level);
}

struct LogCapture::Sink : spdlog::sinks::base_sink<spdlog::details::null_mutex> {
    std::vector<CapturedLine> lines;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The message only views its text, so both strings are copied to outlive the call. Text
        // that came through write() is stored as escaped: a test for a line break must look for \n
        // spelled out.
        lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end()),
                         std::string(msg.logger_name.begin(), msg.logger_name.end())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    // The logger shares the sink, so lines arrive until the destructor takes it out again.
    // Captures may overlap, each keeping its own lines.
    logger().sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
    auto& sinks = logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<CapturedLine> LogCapture::lines() const {
    return sink_->lines;
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

bool LogCapture::contains(std::string_view category, const std::string& fragment) const {
    return std::any_of(sink_->lines.begin(), sink_->lines.end(), [&](auto& l) {
        return l.category == category && l.text.find(fragment) != std::string::npos;
    });
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](auto& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::errors() const {
    // spdlog orders levels by severity, so critical lines count too.
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
                                          [](auto& l) { return l.level >= spdlog::level::err; }));
}

void LogCapture::clear() {
    sink_->lines.clear();
}

}  // namespace platform::log
