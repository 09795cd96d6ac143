/*
 * Runs clip recipes one at a time, in the order asked, on a worker started by the first request.
 * The mutex guards the queue and the flags; wake_ tells the worker of a new clip or of the end,
 * and idle_ tells finish() that nothing is queued or under way.
 */
#include "platform/audio/clip_maker.hpp"

#include <exception>
#include <system_error>

#include "platform/base/log.hpp"

namespace platform {

ClipMaker::~ClipMaker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ClipMaker::request(const ClipRef& clip) {
    if (!clip || clip->ready()) return;
    {
        std::lock_guard lock(mutex_);
        if (!threadless_ && !thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error& e) {
                log::warn("Audio",
                          "no thread to make sounds on ({}): each is made as it is asked for",
                          e.what());
                threadless_ = true;
            }
        }
        if (!threadless_) queue_.push_back(clip);
    }
    if (threadless_) {
        clip->shared();  // a platform without threads: made here, at once
        return;
    }
    wake_.notify_one();
}

void ClipMaker::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ClipMaker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        ClipRef clip = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released, or finish() would see an empty queue while this clip is
        // still being made.
        busy_ = true;
        lock.unlock();
        try {
            clip->shared();  // the recipe runs here, off the frame's thread
        } catch (const std::exception& e) {
            // A failed clip is not retried here, but it stays unready, so a later request queues
            // it again.
            log::error("Audio", "clip '{}' could not be made: {}", clip->name, e.what());
        }
        // Dropped before locking, so that if this was the last reference, the samples are freed
        // without holding up request().
        clip.reset();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace platform
