#pragma once
// Opens links with the desktop's handler: `xdg-open URL`, started directly with an argument
// vector (never through a shell, so nothing in a link is ever run as a command). Children are
// reaped without waiting, on the next open and when the opener goes.

#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/core/application.hpp"

namespace platform::backend {

class XdgLinkOpener : public LinkOpener {
  public:
    explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~XdgLinkOpener() override;

    void open(const std::string& url) override;
    /// Children started and not reaped yet.
    std::size_t running() const { return children_.size(); }
    /// Collects the children that have finished; returns how many still run.
    std::size_t reap();

  private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace platform::backend
