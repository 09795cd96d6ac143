#pragma once
// How the outside services answer the game: never from inside the game's own call and never
// from another thread, but queued for the start of the next frame (frame step 1), where the
// engine delivers each answer through the fault boundary. Without an engine (a service tested
// on its own) the answer runs at once.

#include <functional>

namespace platform {

/// `from` names the service in the log line of an answer that throws.
void deliverToGame(std::function<void()> answer, const char* from);

}  // namespace platform
