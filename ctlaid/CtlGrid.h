#pragma once

// The paged grid "CtlGrid": shows one page of an engine table, a row per record and a column per
// field, and reads from the engine only the rows of the page it shows.
//
// Type-ahead: characters typed in the grid (without Alt or Ctrl) select the first record, in the
// table's order, whose first order field (the title) begins with what was typed so far, compared
// as the order compares; keys less than TypeAheadPauseMs apart add up, Backspace takes the last
// character back, Escape or a longer pause starts afresh. The page turns to the record when it is
// not on it. Nothing moves when no record begins so.

#include "relbase/Relbase.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class CtlGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int TypeAheadPauseMs = 1000;

    explicit CtlGrid(QWidget* parent = nullptr);
    ~CtlGrid() override;

    // GRID_BIND: the table to show from now on (its current order is the row order).
    void Bind(RbDb db, RbTable table);
    // GRID_SET_COLUMNS: comma-separated field names; headings default to the names.
    void SetColumns(const QString& fieldNames);
    // GRID_SET_COLUMN_WIDTH: width of a column (from 0) in characters of the grid's font.
    void SetColumnWidth(int column, int characters);
    // GRID_SET_COLUMN_HEADING
    void SetColumnHeading(int column, const QString& heading);
    // GRID_RESET_SELECTION: no row selected until the next page is shown (then the first).
    void ResetSelection();
    // GRID_REWIND: the next page forward starts at the table's first record.
    void Rewind();
    // GRID_PAGE_FORWARD, GRID_PAGE_BACK, GRID_RELOAD with the rows per page.
    void PageForward(int rowsPerPage);
    void PageBack(int rowsPerPage);
    void Reload(int rowsPerPage);
    // GRID_SHOW: paint the page now.
    void ShowPage();
    // GRID_GET_ROW: the selected row of the page, from 0 (-1 when none).
    int SelectedRow() const;
    // GRID_AT_START, GRID_AT_END: the first, the last page is shown.
    bool AtStart() const;
    bool AtEnd() const;
    // GRID_SYNC: the table's current record := the selected row; false when there is none
    // (or it is gone).
    bool Sync();

    // The rows on the page (for tests and screenshots): the texts of each column.
    int RowCount() const;
    QString CellText(int row, int column) const;
    QStringList Headings() const;
    void SelectRow(int row);
    // Where a cell is drawn, in the grid's coordinates (row -1: the headings row); an empty
    // rectangle when the cell is not on the page.
    QRect CellRect(int row, int column) const;

signals:
    // A row was double-clicked (the command with code 2 to the parent).
    void RowDoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

    struct Private;
    std::unique_ptr<Private> d_;
};
