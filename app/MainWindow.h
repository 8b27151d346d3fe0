#pragma once

// The main window: the grid browsing the video table page by page, twelve buttons, the menu and
// the dispatch of every command.

#include "core/Configuration.h"
#include "core/ui/WindowKit.h"
#include "core/VideoDatabase.h"

#include <QMainWindow>

#include <functional>
#include <map>

class CtlGrid;
class QAction;
class QPushButton;

// Command ids of the buttons and the menu.
enum MainCommand {
    CmdAddButton = 2,
    CmdEditButton = 3,
    CmdSearchButton = 4,
    CmdDeleteButton = 5,
    CmdHelpButton = 6,
    CmdCopyButton = 7,
    CmdReportsButton = 8,
    CmdViewerButton = 9,
    CmdExitButton = 10,
    CmdGrid = 12,
    CmdPageUpButton = 13,
    CmdEndSearchButton = 14,
    CmdPageDownButton = 15,
    CmdFileAdd = 101,
    CmdFileEdit = 102,
    CmdFileCopy = 103,
    CmdFileDelete = 104,
    CmdEditLists = 105,
    CmdFileExit = 106,
    CmdBackUp = 107,
    CmdRestore = 108,
    CmdPackTables = 110,
    CmdRebuildIndex = 111,
    CmdResetKey = 112,
    CmdReports = 200,
    CmdColorMain = 302,
    CmdColorEdit = 303,
    CmdColorSearch = 304,
    CmdColorReport = 305,
    CmdColorMaintenance = 306,
    CmdColorAll = 307,
    CmdViewer = 310,
    CmdImport = 320,
    CmdExport = 321,
    CmdHelpContents = 601,
    CmdHelpAbout = 602,
};

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // The one main window, while it exists.
    static MainWindow* Instance();

    CtlGrid* Grid() const { return grid_; }
    QPushButton* Button(int id) const;
    QAction* MenuCommand(int id) const;

    // Runs the command as its button or menu item does.
    void Command(int id);
    // The other windows register the commands that open them.
    void SetCommandHandler(int id, std::function<void()> handler);

    // Repaints the search indicator and enables End Search exactly in search mode.
    void RefreshSearchCaption();

    // Closes the program's windows whatever is open (SIGTERM, SIGINT): every other window that
    // can close closes first (a report run ends, a pop-up gives its opener back), then this one,
    // which shuts the program down.
    void CloseProgram();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Client;

    // Defines the grid's columns from the viewer settings.
    void SetUpGridColumns();
    // Binds the grid to the browsed table and shows its first page.
    void SetUpGrid();
    // Enables the commands that need a video exactly while RDEX2 holds one.
    void UpdateRecordCommands();
    // Paints the window at once in the Main Window colour set as it is now.
    void RefreshColours();
    void DeleteSelectedVideo();

    // What the video tables' owner and the settings tell the window.
    void TablesChanged(VideoTableChange change);
    void SettingsChanged(SettingsChanges changes);

    void CreateControls();
    void CreateMenu();
    void Maintenance(int id);
    bool PageKey(QObject* watched, QKeyEvent* key);

    Client* client_ = nullptr;
    CtlGrid* grid_ = nullptr;
    ControlMap controls_;
    KeyRules keys_;
    std::map<int, QAction*> actions_;
    std::map<int, std::function<void()>> handlers_;
    VideoTableNotifier::Subscription tables_;
    SettingsNotifier::Subscription settings_;
};
