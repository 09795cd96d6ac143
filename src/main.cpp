/*
 * Runs the game on the desktop backend and returns its exit code.
 */
#include "app/game_app.hpp"
#include "platform/backend/desktop.hpp"

int main(int argc, char** argv) {
    return game::runGame(argc, argv, platform::backend::openDesktop);
}
