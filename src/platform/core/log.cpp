/*
 * Sends engine messages through one process-wide logger to the console sink and to sinks added
 * later. The logger itself passes every level and leaves filtering to the sinks, so a file or a
 * capture can hold lines that the console drops. The sinks take no locks, so logging and changes
 * to the sink list belong on one thread.
 */
#include "platform/core/log.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>

namespace platform::log {

namespace {

std::shared_ptr<spdlog::sinks::sink>& consoleSink() {
    static std::shared_ptr<spdlog::sinks::sink> sink = [] {
        auto s = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
        s->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        s->set_level(spdlog::level::info);
        return s;
    }();
    return sink;
}

}  // namespace

spdlog::logger& logger() {
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto l = std::make_shared<spdlog::logger>("engine", consoleSink());
        l->set_level(spdlog::level::trace);
        // Warnings and worse are flushed at once; lower levels may sit in a file's buffer until
        // then.
        l->flush_on(spdlog::level::warn);
        return l;
    }();
    return *instance;
}

void addFileSink(const std::string& path) {
    // `true` truncates the file, so what it held before is lost on opening.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    logger().sinks().push_back(sink);
}

void setConsoleLevel(spdlog::level::level_enum level) {
    consoleSink()->set_level(level);
}

struct LogCapture::Sink : spdlog::sinks::base_sink<spdlog::details::null_mutex> {
    std::vector<CapturedLine> lines;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is only a view during this call, so it is copied. It is the message without
        // the sink pattern's time and level.
        lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    logger().sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
    auto& sinks = logger().sinks();
    // Removal goes by pointer and not by position, so nested captures and sinks added later stay
    // in place.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<CapturedLine> LogCapture::lines() const {
    return sink_->lines;
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

// Counts lines, not occurrences: "gate, gate" adds one for "gate".
int LogCapture::count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(), [&](auto& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::errors() const {
    return static_cast<int>(std::count_if(sink_->lines.begin(), sink_->lines.end(),
                                          [](auto& l) { return l.level >= spdlog::level::err; }));
}

void LogCapture::clear() {
    sink_->lines.clear();
}

}  // namespace platform::log
