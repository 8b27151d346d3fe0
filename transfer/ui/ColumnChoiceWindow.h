#pragma once

// What the export and the import window share: a check box and an order box for each field,
// loaded from a column set of the configuration, toggled, checked and stored; Export or Import,
// Cancel and Help; the headings; and the progress panel painted on the window while the
// videos are processed.

#include "core/Configuration.h"
#include "core/ui/FieldRows.h"
#include "core/ui/PopUpWindow.h"

#include <QFont>

#include <chrono>
#include <cstdint>
#include <span>

class MainWindow;

enum class ColumnChoiceKind { UseCol, ColOrder, Button };

// One window's own table: its names, texts and places.
struct ColumnChoiceLayout {
    const char* name;  // the window's object name
    const char* title; // the window title
    // The check box and the order box of field i (FieldControl, Tab positions 2 i - 1 and 2 i),
    // then the three buttons: run, Cancel, Help.
    std::span<const ControlRow<ColumnChoiceKind>> fieldControls;
    std::span<const ControlRow<ColumnChoiceKind>> buttons;
    std::span<const PaintedText> headings; // Arial 15 bold, Major Titles
    const char* helpKeyword;
    const char* noItemsText; // no field checked
    const char* noItemsCaption;
};

class ColumnChoiceWindow : public PopUpWindow {
protected:
    ColumnChoiceWindow(MainWindow& main, const ColumnChoiceLayout& layout,
                       const FieldSelection& columns);

    // The run button, after the entries passed the checks.
    virtual void Run() = 0;
    // What the window paints besides its headings and the progress panel.
    virtual void PaintMore(QPainter&) {}

    // The boxes' check marks and orders over columns (an unchecked field keeps what its box
    // reads).
    FieldSelection ChosenColumns(const FieldSelection& columns) const;
    // The chosen columns into the export or the import columns (columnsOf), then the
    // configuration file is written.
    void StoreColumns(SettingsPart columnsOf) const;

    // The progress panel: shown over the controls with the wait cursor from the first record on;
    // the counter is painted at once when processing started or ~50 ms went by since it was
    // last painted, and the program repaints meanwhile. EndProgress removes it.
    void ShowProgress(std::int64_t record);
    void EndProgress();

    void paintEvent(QPaintEvent* event) override;
    // While the videos are processed the window stays.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* CreateControl(const ControlRow<ColumnChoiceKind>& row, int field);
    void Load(const FieldSelection& columns);
    void Toggle(int field);
    // Runs when the entries pass the checks, else reports the first problem.
    void CheckAndRun();
    class ProgressPanel;

    const ColumnChoiceLayout& layout_;
    QFont controlFont_;
    QFont headingFont_;
    FieldArray<WindowMarkedCheckBox*> useCol_;
    FieldArray<FittingEdit*> colOrder_;
    ProgressPanel* panel_ = nullptr;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point lastPainted_;
};
