#include "app/game_app.hpp"

int main(int argc, char** argv) { return game::runGame(argc, argv); }
