// The desktop's link opener hands the link to the handler as one argument, never to a shell.

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/backend/link_opener.hpp"
#include "support/test_engine.hpp"

namespace {

// Polls for the file up to 500 times at 10 ms, about five seconds, then reads all of it. If the
// file never appears the stream does not open and the result is an empty string, so the caller's
// comparison fails instead of the test hanging.
std::string readWhenThere(const std::filesystem::path& file) {
    // The handler runs on its own; give it a moment to write down what it was given.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(XdgLinkOpener, HandsTheLinkOverAsOneArgumentWithNothingRun) {
    testing_support::TempDir dir;
    const auto handler = dir.path() / "fake-open";
    const auto record = dir.path() / "args";
    {
        std::ofstream script(handler);
        // printf repeats its format for each argument, so one argument x is recorded as "1|x|" and
        // a link split in two as "2|a|b|". Writing to a .part file and renaming it means the
        // record exists under its final name only once it is complete.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);

    // A shell would split this at the space and the semicolon and run both substitutions; the
    // touch would leave a file behind as evidence.
    const std::string link = "https://example.com/a b?x=1&y=$(touch pwned);z=`id`";
    platform::backend::XdgLinkOpener opener(handler.string());
    opener.open(link);
    EXPECT_EQ(readWhenThere(record), "1|" + link + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
    // The record can appear before the script has exited, so reaping is retried until no handler
    // is left.
    for (int i = 0; i < 500 && opener.reap() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(opener.running(), 0u) << "finished handlers are reaped";
}

TEST(XdgLinkOpener, MissingHandlerIsLoggedNotFatal) {
    platform::log::LogCapture log;
    platform::backend::XdgLinkOpener opener("no-such-link-handler-anywhere");
    opener.open("https://example.com");
    EXPECT_TRUE(log.contains("cannot start no-such-link-handler-anywhere"));
    EXPECT_EQ(opener.running(), 0u);
}

}  // namespace
