/*
 * Queues an answer when an engine exists; otherwise runs it before returning.
 */
#include "platform/services/deliver.hpp"

#include "platform/core/engine.hpp"

namespace platform {

void deliverToGame(std::function<void()> answer, const char* from) {
    if (Engine::exists())
        engine().serviceEvents().post(std::move(answer), from);
    else
        answer();
}

}  // namespace platform
