/*
 * Starts the program, passing InstallEveryWindow for ReeldexMain to call later.
 */
#include "app/main/EveryWindow.h"
#include "app/main/ReeldexMain.h"

int main(int argc, char** argv) {
    return ReeldexMain(argc, argv, InstallEveryWindow);
}
