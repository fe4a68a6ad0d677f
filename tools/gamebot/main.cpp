// gamebot: plays the shipped game headless through its interface (docs/gamebot.md).

#include "tools/gamebot/GameBot.h"

int main(int argc, char** argv) {
    return rw::tools::GameBotMain(argc, argv);
}
