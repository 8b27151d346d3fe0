// SETUP: installs the program from its medium, as the command file SETUP.INF beside it says.

#include "setup/ui/SetupMain.h"

int main(int argc, char* argv[]) {
    return SetupMain(argc, argv);
}
