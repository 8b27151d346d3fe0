/*
 * Hands ReeldexMain a callback that installs four windows once the main window exists and before
 * it is shown.
 */
#include "EditATitle.h"
#include "GetSearchCriteria.h"
#include "MaintainLists.h"
#include "MainWindow.h"
#include "Program.h"
#include "SetViewer.h"

int main(int argc, char** argv) {
    return ReeldexMain(argc, argv, [](MainWindow& main) {
        InstallEditATitle(main);
        InstallMaintainLists(main);
        InstallGetSearchCriteria(main);
        InstallSetViewer(main);
    });
}
