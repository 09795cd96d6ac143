#pragma once
// Makes clips' samples on a thread of its own, so that no frame waits for a recipe: a device
// that plays asks here for each clip it is given, and starts the sound once the clip is ready.
// The thread starts with the first request; the maker's owner joins it when it goes. Where no
// thread can be started, each clip is made as it is asked for.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/audio/audio_clip.hpp"

namespace platform {

class ClipMaker {
  public:
    ClipMaker() = default;
    /// Finishes the clip under way, drops the others still asked for, and joins the thread.
    ~ClipMaker();
    ClipMaker(const ClipMaker&) = delete;
    ClipMaker& operator=(const ClipMaker&) = delete;

    /// Asks for `clip`'s samples and returns at once. A clip ready already costs nothing; one
    /// asked for twice is made once (the clip makes its samples only once, whoever asks).
    void request(const ClipRef& clip);
    /// Waits until every clip asked for so far is made (tests, and a device going away).
    void finish();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<ClipRef> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    bool threadless_ = false;
    std::thread thread_;
};

}  // namespace platform
