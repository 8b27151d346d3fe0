#pragma once

// The report chooser "Reports": the report definitions of Reel2.CFR, the sort choice and the scope
// (the whole catalogue or the search result). View/Print runs the chosen report into the report
// browser; Modify opens the user report editor on the chosen definition or on a new one.

#include "core/ui/PopUpWindow.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportEngine.h"
#include "reports/ui/UserReports.h"

class MainWindow;
class QListWidget;

class DoReports : public PopUpWindow, public ReportEditorOpener {
public:
    explicit DoReports(MainWindow& main);

    // The definition the engine and the editor work on, and the list (ReportEditorOpener).
    QWidget& Window() override { return *this; }
    ReportDefinition& Definition() override { return definition_; }
    bool NewReport() const override { return newReport_; }
    int SelectedPosition() const override;
    void ListReports(int position) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* CreateControl(int id);
    void Command(int id);
    void Sort(int id);
    ReportSort SortChoice() const;
    void ViewPrint();
    void Modify();
    bool HandleKey(QObject* watched, QKeyEvent* key);
    QListWidget* List() const;

    ReportDefinition definition_;
    bool newReport_ = false;
};

// Connects the main window's Reports button and menu command to the chooser.
void InstallDoReports(MainWindow& main);
