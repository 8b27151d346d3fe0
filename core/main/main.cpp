#include "appearance/ui/AboutScreen.h"
#include "appearance/ui/SetColors.h"
#include "conversion/ui/ConversionPanel.h"
#include "core/app/MainWindow.h"
#include "core/app/Program.h"
#include "core/main/ReeldexMain.h"
#include "core/ui/WindowKinds.h"
#include "editing/ui/EditATitle.h"
#include "editing/ui/MaintainLists.h"
#include "reports/ui/DoReports.h"
#include "search/ui/GetSearchCriteria.h"
#include "search/ui/SetViewer.h"
#include "transfer/ui/DoExport.h"
#include "transfer/ui/DoImport.h"

int main(int argc, char** argv) {
    return ReeldexMain(argc, argv, [](MainWindow& main) {
        InstallEditATitle(main);
        InstallMaintainLists(main);
        InstallGetSearchCriteria(main);
        InstallSetViewer(main);
        InstallDoReports(main);
        InstallSetColors(main);
        InstallAboutScreen(main);
        InstallConversion(main);
        InstallDoExport(main);
        InstallDoImport(main);
    });
}
