/*
 * Shows one page of a database table as a grid with headings, a selected row and scroll bars. A
 * paging call places the table's current record on the page's first record; Private::ShowFrom then
 * copies the rows, each with its bookmark, into memory. Painting, mouse hits and CellText work on
 * that copy, while AtStart, AtEnd and the next paging call go back to the table through the
 * bookmarks. Sync makes the selected row's record current for the caller; the other reads put the
 * current record back. Bind comes first, then SetColumns, then a paging call, as Bind itself reads
 * no rows.
 */
#include "ctlaid/CtlGrid.h"

#include "ctlaid/QtText.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kPadding = 3;       // pixels between a cell's edge and its text
constexpr int kDefaultWidth = 10; // characters, for a column that was given no width
constexpr int kWheelRows = 3;     // rows scrolled per step of the mouse wheel

// The grid's own reads leave the table's current record where they found it; only Sync moves
// it on purpose.
class KeepCurrentRecord {
public:
    // The place is noted here, so the object must be made before the first call that moves the
    // record, and it must outlive the last one.
    KeepCurrentRecord(RbDb db, RbTable table)
        : db_(db), table_(table), saved_(RbGetBookmark(db, table)) {}
    ~KeepCurrentRecord() {
        // A row deleted meanwhile leaves no current record to return to.
        if (saved_ != 0) {
            (void)RbGotoBookmark(db_, table_, saved_);
        }
    }
    // A copy would move the table back a second time, at the end of its own scope.
    KeepCurrentRecord(const KeepCurrentRecord&) = delete;
    KeepCurrentRecord& operator=(const KeepCurrentRecord&) = delete;

private:
    RbDb db_;
    RbTable table_;
    RbBookmark saved_;
};

} // namespace

// The page and the steps that read it. The reading methods move the table's current record and,
// SeekTyped apart, do not put it back: their callers hold a KeepCurrentRecord.
struct CtlGrid::Private {
    struct Column {
        std::string field;
        QString heading;
        int characters = kDefaultWidth;
    };
    // A row of the page: the texts of its columns and the bookmark of its record.
    struct Row {
        RbBookmark bookmark = 0;
        // Read once with the row, so later changes to the record show after the page is read
        // again.
        QStringList texts;
    };

    explicit Private(CtlGrid* grid) : q(grid) {}

    CtlGrid* q;
    RbDb db = 0;
    RbTable table = 0;
    std::vector<Column> columns;
    std::vector<Row> rows;
    RbBookmark before = 0; // the record just before the page; 0 when the page starts the table
    // Index into rows, not a position in the table; -1 for no selection.
    int selected = -1;
    bool rewound = true;      // the next page forward starts at the first record
    bool selectFirst = false; // the next page shown selects its first row
    int rowsPerPage = 0;      // of the last page asked for
    QString typed;            // the type-ahead's text so far
    QElapsedTimer sinceTyped; // since its last key
    // Both bars are children of the grid, which deletes them. The constructor must make them
    // before Layout or Viewport is called.
    QScrollBar* vertical = nullptr;
    QScrollBar* horizontal = nullptr;

    // --- Reading pages ---

    bool Goto(RbBookmark bookmark) const {
        // On success the record is current, which the callers use for the step that follows.
        // Bookmark 0 means no record.
        return bookmark != 0 && RbGotoBookmark(db, table, bookmark);
    }

    // The first (last) row of the page whose record still exists, made current; -1 when none.
    int FirstSurviving() const {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (Goto(rows[i].bookmark)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int LastSurviving() const {
        // The test comes before the decrement, so the unsigned index ends at 0 without wrapping:
        // three rows are tried as 2, 1, 0.
        for (std::size_t i = rows.size(); i-- > 0;) {
            if (Goto(rows[i].bookmark)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Moves back up to count records; how many it moved.
    int StepBack(int count) const {
        int moved = 0;
        while (moved < count && RbPrev(db, table)) {
            ++moved;
        }
        // Less than count means that the start of the table was reached.
        return moved;
    }

    Row ReadRow() const {
        Row row;
        row.bookmark = RbGetBookmark(db, table);
        // One text per column in column order, so texts[c] belongs to columns[c].
        for (const Column& c : columns) {
            row.texts.push_back(ToQString(RbGetText(db, table, c.field)));
        }
        return row;
    }

    // Reads the page of up to n rows that starts at the current record. keep: the record to
    // select if it is on the new page.
    void ShowFrom(int n, RbBookmark keep = 0) {
        // Looking for the record before the page moves the table, so the start is noted first and
        // returned to below.
        const RbBookmark first = RbGetBookmark(db, table);
        before = RbPrev(db, table) ? RbGetBookmark(db, table) : 0;
        rows.clear();
        if (Goto(first)) {
            // The starting record is read before any step. The size is tested before RbNext, so a
            // full page of 3 makes two steps and ends on its last row.
            do {
                rows.push_back(ReadRow());
            } while (static_cast<int>(rows.size()) < n && RbNext(db, table));
        }
        FinishPage(keep);
    }

    void ShowFirst(int n, RbBookmark keep = 0) {
        if (RbFirst(db, table)) {
            ShowFrom(n, keep);
        } else {
            // An empty table gives an empty page, without a selection.
            rows.clear();
            before = 0;
            FinishPage(0);
        }
    }

    // The last n rows of the table.
    void ShowLast(int n) {
        if (RbLast(db, table)) {
            // The last record is one of the n. With 25 records and n 10 this goes from 25 to 16
            // and shows 16 to 25; a shorter table is shown whole.
            StepBack(n - 1);
            ShowFrom(n);
        } else {
            ShowFirst(n);
        }
    }

    void Forward(int n) {
        // Turns page by page: 25 records with n 10 show 1 to 10, 11 to 20, 21 to 25. A further
        // call finds no next record and leaves the page as it is.
        if (rewound || rows.empty()) {
            rewound = false;
            ShowFirst(n);
        } else if (LastSurviving() < 0) {
            Reload(n);
        } else if (RbNext(db, table)) {
            // LastSurviving, called in the test above, has left the page's last existing row
            // current, so RbNext has stepped to the first record after the page. Swapping the two
            // tests would break this.
            ShowFrom(n);
        }
    }

    void Back(int n) {
        if (rows.empty()) {
            ShowFirst(n);
        } else if (FirstSurviving() < 0) {
            Reload(n);
        } else if (StepBack(n) == n) {
            // FirstSurviving has made the page's first existing row current; from 11, ten steps
            // back lead to 1.
            ShowFrom(n);
        } else {
            // Fewer than n records come before the page. From a page starting at 4 this shows 1 to
            // 10, a full page that overlaps the old one.
            ShowFirst(n);
        }
    }

    // The page again from its first record; when that is gone, from the nearest record after
    // where it stood (the page ending at the table's end when nothing follows).
    void Reload(int n) {
        // The selection follows its record, not its row number, when rows were added or deleted
        // above it.
        const RbBookmark keep =
            selected >= 0 && selected < static_cast<int>(rows.size()) ? rows[selected].bookmark : 0;
        if (!rows.empty() && Goto(rows.front().bookmark)) {
            ShowFrom(n, keep);
        } else if (rows.empty() || before == 0) {
            ShowFirst(n, keep); // the page started the table
        } else if (Goto(before)) {
            // The record after the old neighbour takes the place of the deleted first row: when 11
            // is gone, the page before which 10 stood starts at 12. When nothing follows, the page
            // begins n - 1 records further back.
            if (!RbNext(db, table)) {
                StepBack(n - 1);
            }
            ShowFrom(n, keep);
        } else if (FirstSurviving() >= 0) {
            // The neighbour is gone too, so the page starts at its first row that still exists,
            // already made current by the test.
            ShowFrom(n, keep);
        } else {
            ShowFirst(n, keep);
        }
    }

    // Settles the selection after a new page was read and shows it.
    void FinishPage(RbBookmark keep) {
        // An empty page drops the selection but leaves selectFirst waiting for a page with rows.
        // Otherwise selectFirst wins, then the kept record, then the old row number within the new
        // page: row 7 becomes 4 on a page of 5 rows, and -1 becomes 0.
        const int count = static_cast<int>(rows.size());
        if (count == 0) {
            selected = -1;
        } else if (selectFirst) {
            selected = 0;
            selectFirst = false;
        } else {
            auto kept = std::find_if(rows.begin(), rows.end(),
                                     [&](const Row& r) { return keep != 0 && r.bookmark == keep; });
            selected = kept != rows.end() ? static_cast<int>(kept - rows.begin())
                                          : std::clamp(selected, 0, count - 1);
        }
        // Layout must come first: it sets the scroll range and the room for rows that
        // EnsureSelectedVisible works with.
        Layout();
        EnsureSelectedVisible();
        q->update();
    }

    // --- Geometry ---

    int RowHeight() const { return q->fontMetrics().height() + 4; }
    int ColumnPixels(int column) const {
        // At an average character width of 7 pixels, 10 characters give 70 + 6 = 76. A width of 0
        // characters still leaves the padding.
        return columns[column].characters * q->fontMetrics().averageCharWidth() + 2 * kPadding;
    }
    int TotalWidth() const {
        int total = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            total += ColumnPixels(static_cast<int>(c));
        }
        return total;
    }
    // Inside the border, without the scroll bars.
    QRect Viewport() const {
        QRect area = q->rect().adjusted(1, 1, -1, -1);
        // isHidden tells what setVisible was last given. isVisible would be false for both bars
        // until the grid itself is on the screen.
        if (!vertical->isHidden()) {
            area.setRight(area.right() - vertical->width());
        }
        if (!horizontal->isHidden()) {
            area.setBottom(area.bottom() - horizontal->height());
        }
        return area;
    }
    int VisibleRows() const {
        // Whole rows below the headings: a height of 200 with rows of 20 gives (200 - 20) / 20 =
        // 9. A grid too low for its headings gives 0.
        return std::max(0, (Viewport().height() - RowHeight()) / RowHeight());
    }
    int TopRow() const { return vertical->value(); }

    // Places the scroll bars: each is shown when the page does not fit without it.
    void Layout() {
        const QRect inner = q->rect().adjusted(1, 1, -1, -1);
        const int extent = q->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, q);
        const int rowHeight = RowHeight();
        const int total = TotalWidth();
        bool needV = false;
        bool needH = false;
        // A bar takes room from the other direction and may so make the other bar necessary.
        // Columns of 95 pixels fit a width of 100, but not the 84 left beside a vertical bar of
        // 16. The first pass finds one bar, the second the other, and the third lets the second
        // bar count against the first.
        for (int pass = 0; pass < 3; ++pass) {
            const int width = inner.width() - (needV ? extent : 0);
            const int height = inner.height() - (needH ? extent : 0);
            needH = total > width;
            needV = static_cast<int>(rows.size()) > std::max(0, (height - rowHeight) / rowHeight);
        }
        vertical->setGeometry(inner.right() - extent + 1, inner.top(), extent,
                              inner.height() - (needH ? extent : 0));
        horizontal->setGeometry(inner.left(), inner.bottom() - extent + 1,
                                inner.width() - (needV ? extent : 0), extent);
        // Viewport and VisibleRows below ask which bars are hidden, so both must be shown or
        // hidden before.
        vertical->setVisible(needV);
        horizontal->setVisible(needH);
        const QRect view = Viewport();
        const int visible = VisibleRows();
        // The value is the top row: 20 rows with 9 in view scroll from 0 to 11. setRange also
        // pulls a value that is now too large back into the range.
        vertical->setRange(0, std::max(0, static_cast<int>(rows.size()) - visible));
        vertical->setPageStep(std::max(1, visible));
        horizontal->setRange(0, std::max(0, total - view.width()));
        horizontal->setPageStep(std::max(1, view.width()));
        horizontal->setSingleStep(std::max(1, q->fontMetrics().averageCharWidth()));
    }

    void EnsureSelectedVisible() {
        if (selected < 0) {
            return;
        }
        // At least 1, so that a grid too low for a whole row scrolls to the selected row and not
        // past it.
        const int visible = std::max(1, VisibleRows());
        if (selected < TopRow()) {
            vertical->setValue(selected);
        } else if (selected >= TopRow() + visible) {
            // Scrolls just far enough to make the row the last in view: with 9 rows in view, row 9
            // needs top row 1.
            vertical->setValue(selected - visible + 1);
        }
    }

    // The page row under a point, -1 when there is none.
    int RowAt(const QPoint& point) const {
        const QRect view = Viewport();
        const int top = view.top() + RowHeight();
        if (!view.contains(point) || point.y() < top) {
            return -1;
        }
        // With top row 3 and rows of 20 pixels, a point 45 pixels below the headings is in row 3 +
        // 2 = 5. The space below the last row gives -1.
        const int row = TopRow() + (point.y() - top) / RowHeight();
        return row < static_cast<int>(rows.size()) ? row : -1;
    }

    void Select(int row) {
        // A row of -1 passes and clears the selection; any other row off the page leaves it as it
        // was.
        if (row < -1 || row >= static_cast<int>(rows.size())) {
            return;
        }
        selected = row;
        EnsureSelectedVisible();
        q->update();
    }

    int PageSize() const {
        // Before a paging call has given a size, the rows now shown serve as the size, and at
        // least 1.
        return rowsPerPage > 0 ? rowsPerPage : std::max(1, static_cast<int>(rows.size()));
    }

    // --- Type-ahead ---

    // Takes a key for the type-ahead; false when it is none of its keys.
    bool TypeAhead(const QKeyEvent& key) {
        // Such combinations are left to shortcuts. Shift is let through, as capitals need it.
        if ((key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0) {
            return false;
        }
        // The timer is invalid until its first start. After a long pause the key begins a new
        // text.
        if (!sinceTyped.isValid() || sinceTyped.elapsed() > CtlGrid::TypeAheadPauseMs) {
            typed.clear();
        }
        if (key.key() == Qt::Key_Escape) {
            typed.clear();
            // Escape ends the text but is not used up, so the base class still gets it.
            return false;
        }
        if (key.key() == Qt::Key_Backspace) {
            if (typed.isEmpty()) {
                return false;
            }
            typed.chop(typed.size() >= 2 && typed.back().isLowSurrogate() ? 2 : 1);
        } else {
            const QString text = key.text();
            const bool printable =
                !text.isEmpty() &&
                std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
            // No title begins with a blank: a blank counts only within the text.
            if (!printable || (typed.isEmpty() && text.trimmed().isEmpty())) {
                return false;
            }
            typed += text;
        }
        // Restarted by each key taken, Backspace too, so the pause counts from the last key and
        // not from the first.
        sinceTyped.start();
        // Backspace may have emptied the text; the selection then stays where it is. A text that
        // nothing begins with also changes nothing, but is kept for the next key.
        if (!typed.isEmpty()) {
            SeekTyped();
        }
        return true;
    }

    // Selects the first record that begins with the typed text, turning the page to it when it is
    // not on the page.
    void SeekTyped() {
        if (db == 0 || table == 0) {
            return;
        }
        // Needed here because the seek moves the current record and the key handler holds no guard
        // of its own for this path.
        KeepCurrentRecord keep(db, table);
        if (!RbSeekPrefix(db, table, ToStdString(typed))) {
            return;
        }
        const RbBookmark found = RbGetBookmark(db, table);
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const Row& r) { return r.bookmark == found; });
        if (it != rows.end()) {
            Select(static_cast<int>(it - rows.begin()));
            return;
        }
        // The grid now has a place in the table, so a waiting Rewind or ResetSelection is dropped
        // and the next page forward goes on from here.
        rewound = false;
        selectFirst = false;
        // The seek left the found record current, so it becomes the first row of the new page.
        ShowFrom(PageSize(), found);
    }
};

CtlGrid::CtlGrid(QWidget* parent) : QWidget(parent), d_(std::make_unique<Private>(this)) {
    setFocusPolicy(Qt::StrongFocus);
    d_->vertical = new QScrollBar(Qt::Vertical, this);
    d_->horizontal = new QScrollBar(Qt::Horizontal, this);
    // Without the focus on a scroll bar, the arrow and page keys stay with the grid.
    d_->vertical->setFocusPolicy(Qt::NoFocus);
    d_->horizontal->setFocusPolicy(Qt::NoFocus);
    // Painting reads the bars' values directly, so a repaint is all that scrolling takes.
    connect(d_->vertical, &QScrollBar::valueChanged, this, [this] { update(); });
    connect(d_->horizontal, &QScrollBar::valueChanged, this, [this] { update(); });
    d_->Layout();
}

// Defined here, where Private is complete, because unique_ptr must be able to delete it.
CtlGrid::~CtlGrid() = default;

// Empties the grid and lets the next page forward start at the first record. The columns and a
// waiting ResetSelection are kept.
void CtlGrid::Bind(RbDb db, RbTable table) {
    d_->db = db;
    d_->table = table;
    d_->rows.clear();
    d_->before = 0;
    d_->selected = -1;
    d_->rewound = true;
    d_->typed.clear();
    d_->vertical->setValue(0);
    d_->Layout();
    update();
}

void CtlGrid::SetColumns(const QString& fieldNames) {
    d_->columns.clear();
    for (const QString& name : fieldNames.split(',')) {
        const QString field = name.trimmed();
        if (!field.isEmpty()) {
            // Empty names are skipped: "a, ,b" gives two columns. The field name serves as heading
            // and the width is the default, so SetColumnHeading and SetColumnWidth must be called
            // after this.
            d_->columns.push_back({ToStdString(field), field, kDefaultWidth});
        }
    }
    d_->horizontal->setValue(0);
    if (!d_->rows.empty()) {
        // The rows shown must have the texts of the new columns.
        KeepCurrentRecord keep(d_->db, d_->table);
        d_->Reload(d_->PageSize());
    } else {
        d_->Layout();
        update();
    }
}

void CtlGrid::SetColumnWidth(int column, int characters) {
    if (column >= 0 && column < static_cast<int>(d_->columns.size())) {
        d_->columns[column].characters = std::max(0, characters);
        // The total width changed, which may show or hide the horizontal bar and changes its
        // range.
        d_->Layout();
        update();
    }
}

void CtlGrid::SetColumnHeading(int column, const QString& heading) {
    if (column >= 0 && column < static_cast<int>(d_->columns.size())) {
        d_->columns[column].heading = heading;
        update();
    }
}

void CtlGrid::ResetSelection() {
    // No row is selected until the next page with rows has been read.
    d_->selected = -1;
    d_->selectFirst = true;
    update();
}

void CtlGrid::Rewind() {
    // The page shown stays; PageForward acts on the flag.
    d_->rewound = true;
}

void CtlGrid::PageForward(int rowsPerPage) {
    if (rowsPerPage < 1) {
        return;
    }
    // Remembered so that the keys and the type-ahead turn pages of the same length.
    d_->rowsPerPage = rowsPerPage;
    KeepCurrentRecord keep(d_->db, d_->table);
    d_->Forward(rowsPerPage);
}

void CtlGrid::PageBack(int rowsPerPage) {
    if (rowsPerPage < 1) {
        return;
    }
    d_->rowsPerPage = rowsPerPage;
    KeepCurrentRecord keep(d_->db, d_->table);
    d_->Back(rowsPerPage);
}

void CtlGrid::Reload(int rowsPerPage) {
    if (rowsPerPage < 1) {
        return;
    }
    d_->rowsPerPage = rowsPerPage;
    KeepCurrentRecord keep(d_->db, d_->table);
    d_->Reload(rowsPerPage);
}

void CtlGrid::ShowPage() {
    // Paints at once. update() would wait for the event loop, which a caller busy with long work
    // does not return to soon.
    repaint();
}

int CtlGrid::SelectedRow() const {
    return d_->selected;
}

bool CtlGrid::AtStart() const {
    if (d_->rows.empty()) {
        return true;
    }
    KeepCurrentRecord keep(d_->db, d_->table);
    // The table is asked and not the stored page, so records added or deleted since count. When no
    // row of the page exists any more, this is the start only if the table is empty. Otherwise
    // FirstSurviving has set the record that RbPrev steps back from.
    if (d_->FirstSurviving() < 0) {
        return !RbFirst(d_->db, d_->table);
    }
    return !RbPrev(d_->db, d_->table);
}

bool CtlGrid::AtEnd() const {
    if (d_->rows.empty()) {
        return true;
    }
    KeepCurrentRecord keep(d_->db, d_->table);
    // With the whole page gone, any record left in the table means that there is still something
    // to page to.
    if (d_->LastSurviving() < 0) {
        return !RbFirst(d_->db, d_->table);
    }
    return !RbNext(d_->db, d_->table);
}

bool CtlGrid::Sync() {
    const int row = d_->selected;
    // Holds no KeepCurrentRecord, since moving the table is the purpose here. False when no row is
    // selected or its record is gone.
    return row >= 0 && row < RowCount() && d_->Goto(d_->rows[row].bookmark);
}

int CtlGrid::RowCount() const {
    return static_cast<int>(d_->rows.size());
}

QString CtlGrid::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= d_->rows[row].texts.size()) {
        return {};
    }
    return d_->rows[row].texts[column];
}

QStringList CtlGrid::Headings() const {
    QStringList headings;
    for (const Private::Column& c : d_->columns) {
        headings.push_back(c.heading);
    }
    return headings;
}

void CtlGrid::SelectRow(int row) {
    d_->Select(row);
}

QRect CtlGrid::CellRect(int row, int column) const {
    // Row -1 is the headings row. A row or column scrolled out of view still gives its rectangle,
    // which then lies outside the view.
    if (row < -1 || row >= RowCount() || column < 0 ||
        column >= static_cast<int>(d_->columns.size())) {
        return {};
    }
    const QRect view = d_->Viewport();
    int x = view.left() - d_->horizontal->value();
    for (int c = 0; c < column; ++c) {
        x += d_->ColumnPixels(c);
    }
    const int height = d_->RowHeight();
    // The 1 is for the headings: with top row 3 and height 20, row 5 starts 20 * (1 + 5 - 3) = 60
    // pixels below the view's top.
    const int y = row < 0 ? view.top() : view.top() + height * (1 + row - d_->TopRow());
    return QRect(x, y, d_->ColumnPixels(column), height);
}

void CtlGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    const QRect view = d_->Viewport();
    const int rowHeight = d_->RowHeight();
    const int columnCount = static_cast<int>(d_->columns.size());
    const int left = view.left() - d_->horizontal->value();
    const int right = std::min(view.right(), left + d_->TotalWidth() - 1);
    const int top = view.top() + rowHeight;
    // One more than the whole rows, so that a row cut off by the lower edge is painted too.
    const int shownRows =
        std::clamp(static_cast<int>(d_->rows.size()) - d_->TopRow(), 0, d_->VisibleRows() + 1);
    const int bottom = std::min(view.bottom(), top + shownRows * rowHeight - 1);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

    // Keeps the cut-off row and the columns scrolled sideways off the border and the scroll bars.
    p.setClipRect(view);
    // The headings row.
    p.fillRect(QRect(view.left(), view.top(), view.width(), rowHeight),
               pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::ButtonText));
    // In the step x is moved by the width of the column just drawn, before c goes on.
    for (int c = 0, x = left; c < columnCount; x += d_->ColumnPixels(c), ++c) {
        const QRect cell(x, view.top(), d_->ColumnPixels(c), rowHeight);
        p.drawText(cell.adjusted(kPadding, 0, -kPadding, 0), flags, d_->columns[c].heading);
    }
    // The rows of the page that are in view.
    for (int i = 0; i < shownRows; ++i) {
        const int r = d_->TopRow() + i;
        const int y = top + i * rowHeight;
        const bool isSelected = r == d_->selected;
        if (isSelected) {
            p.fillRect(QRect(view.left(), y, right - view.left() + 1, rowHeight),
                       pal.color(QPalette::Highlight));
        }
        p.setPen(pal.color(isSelected ? QPalette::HighlightedText : QPalette::Text));
        const QStringList& texts = d_->rows[r].texts;
        for (int c = 0, x = left; c < columnCount; x += d_->ColumnPixels(c), ++c) {
            const QRect cell(x, y, d_->ColumnPixels(c), rowHeight);
            p.drawText(cell.adjusted(kPadding, 0, -kPadding, 0), flags,
                       c < texts.size() ? texts[c] : QString());
        }
    }
    // Lines: under each row, between the columns, under the headings.
    p.setPen(pal.color(QPalette::Mid));
    // Drawn after the rows so that the highlight does not cover the lines.
    for (int i = 0; i < shownRows; ++i) {
        const int y = top + (i + 1) * rowHeight - 1;
        p.drawLine(view.left(), y, right, y);
    }
    for (int c = 0, x = left; c < columnCount; ++c) {
        x += d_->ColumnPixels(c);
        // Without rows the lines still run down through the headings.
        p.drawLine(x - 1, view.top(), x - 1, std::max(bottom, top - 1));
    }
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(view.left(), top - 1, view.right(), top - 1);
    p.setClipping(false);

    // With both bars shown, the corner between them belongs to neither and is filled here.
    if (!d_->vertical->isHidden() && !d_->horizontal->isHidden()) {
        p.fillRect(QRect(d_->vertical->x(), d_->horizontal->y(), d_->vertical->width(),
                         d_->horizontal->height()),
                   pal.color(QPalette::Window));
    }
    p.setPen(pal.color(QPalette::Dark));
    // A pen of one pixel draws the right and bottom sides just outside the given size, hence one
    // pixel less.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CtlGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int row = d_->RowAt(event->position().toPoint());
    if (row >= 0) {
        d_->Select(row);
    }
}

void CtlGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    const int row = d_->RowAt(event->position().toPoint());
    if (row >= 0) {
        // The row is selected before the signal, so a receiver that calls Sync gets the record
        // clicked.
        d_->Select(row);
        emit RowDoubleClicked();
    }
}

void CtlGrid::keyPressEvent(QKeyEvent* event) {
    const int last = RowCount() - 1;
    const int row = d_->selected;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (event->key()) {
    case Qt::Key_Down:
        // With no selection row is -1, so Down selects row 0. On the last row it turns the page
        // and goes on at the top.
        if (row < last) {
            d_->Select(row + 1);
        } else if (last >= 0 && !AtEnd()) {
            PageForward(d_->PageSize());
            d_->Select(0);
        }
        break;
    case Qt::Key_Up:
        if (row > 0) {
            d_->Select(row - 1);
        } else if (row < 0 && last >= 0) {
            d_->Select(0);
        } else if (row == 0 && !AtStart()) {
            // The row just before the old first row, also when the page back is short.
            const RbBookmark oldFirst = d_->rows.front().bookmark;
            // PageBack replaces the rows, so the old first record had to be noted before. After a
            // full page back it is no longer shown and the last row is selected. If a page from 4
            // on became 1 to 10, it is at index 3, and index 2, record 3, is selected.
            PageBack(d_->PageSize());
            auto it = std::find_if(d_->rows.begin(), d_->rows.end(),
                                   [&](const Private::Row& r) { return r.bookmark == oldFirst; });
            const int at = static_cast<int>(it - d_->rows.begin());
            d_->Select(it != d_->rows.end() && at > 0 ? at - 1 : RowCount() - 1);
        }
        break;
    case Qt::Key_PageUp:
        // Moves within the page without turning it; on an empty page last is -1, which selects
        // nothing.
        d_->Select(std::min(0, last));
        break;
    case Qt::Key_PageDown:
        d_->Select(last);
        break;
    case Qt::Key_Home:
        if (control) {
            Rewind();
            PageForward(d_->PageSize());
        }
        d_->Select(std::min(0, last));
        break;
    case Qt::Key_End:
        if (control) {
            KeepCurrentRecord keep(d_->db, d_->table);
            d_->rowsPerPage = d_->PageSize();
            d_->ShowLast(d_->rowsPerPage);
        }
        // Counted again, as the last page may have another number of rows than the one last was
        // taken from.
        d_->Select(RowCount() - 1);
        break;
    default:
        if (d_->TypeAhead(*event)) {
            event->accept();
        } else {
            QWidget::keyPressEvent(event);
        }
        // Returns here so that the typed text is not cleared below.
        return;
    }
    // A key that moves the selection ends the type-ahead's text.
    d_->typed.clear();
    event->accept();
}

void CtlGrid::resizeEvent(QResizeEvent*) {
    d_->Layout();
    // Fewer rows may fit now, which could leave the selected row out of view. The page itself is
    // not read again.
    d_->EnsureSelectedVisible();
}

void CtlGrid::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    // Turning the wheel away from the user gives a positive angle and moves up: 240 is two steps,
    // 6 rows. setValue keeps the result within the range.
    d_->vertical->setValue(d_->vertical->value() - steps * kWheelRows);
    event->accept();
}

void CtlGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Row height and column widths come from the font, so the bars must be placed anew.
        d_->Layout();
        d_->EnsureSelectedVisible();
        update();
    }
    QWidget::changeEvent(event);
}
