// gamebot: plays the shipped game headless through its interface (docs/gamebot.md).

#include "tools/gamebot/GameBot.h"
#include "tools/gamebot/minigames/BoardPlayers.h"

int main(int argc, char** argv) {
    rw::tools::RegisterBoardPlayers();
    return rw::tools::GameBotMain(argc, argv);
}
