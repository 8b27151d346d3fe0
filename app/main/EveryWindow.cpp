/*
 * Hands the main window to each window library in turn, so that each can connect its own commands
 * to it. ReeldexMain runs this once through its installWindows parameter, after the main window is
 * created and before it is shown.
 */
#include "app/main/EveryWindow.h"

#include "appearance/ui/AboutScreen.h"
#include "appearance/ui/SetColors.h"
#include "backup/ui/BackupCommands.h"
#include "conversion/ui/ConversionPanel.h"
#include "editing/ui/EditATitle.h"
#include "editing/ui/MaintainLists.h"
#include "reports/ui/DoReports.h"
#include "search/ui/GetSearchCriteria.h"
#include "search/ui/SetViewer.h"
#include "transfer/ui/DoExport.h"
#include "transfer/ui/DoImport.h"

void InstallEveryWindow(MainWindow& main) {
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
    InstallBackupCommands(main);
}
