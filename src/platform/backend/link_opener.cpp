/*
 * Starts the handler program as a child process for each link and keeps its pid until waitpid()
 * has collected it. open() first reaps the children that have ended, so they do not pile up as
 * zombies from link to link.
 */
#include "platform/backend/link_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "platform/base/log.hpp"

extern char** environ;

namespace platform::backend {

XdgLinkOpener::~XdgLinkOpener() {
    if (reap() > 0) log::debug("Links", "{} opener(s) still running at exit", children_.size());
}

std::size_t XdgLinkOpener::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG the result is 0 while the child runs, its pid once it has ended and -1 on
        // an error.
        return ::waitpid(pid, &status, WNOHANG) != 0;  // done, or not ours any more
    });
    return children_.size();
}

void XdgLinkOpener::open(const std::string& url) {
    reap();
    // argv takes pointers to writable characters, so both strings are copied, each with its own
    // terminator.
    std::vector<char> program(program_.begin(), program_.end());
    program.push_back('\0');
    std::vector<char> link(url.begin(), url.end());
    link.push_back('\0');
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::error("Links", "cannot start {} for {}: {}", program_, url, std::strerror(rc));
        return;
    }
    children_.push_back(pid);
    log::info("Links", "opening {}", url);
}

}  // namespace platform::backend
