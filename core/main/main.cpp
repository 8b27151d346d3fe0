/*
 * Runs ReeldexMain with InstallEveryWindow as the step that equips the main window.
 */
#include "core/main/EveryWindow.h"
#include "core/main/ReeldexMain.h"

int main(int argc, char** argv) {
    return ReeldexMain(argc, argv, InstallEveryWindow);
}
