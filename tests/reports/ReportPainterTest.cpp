// The painter target: report pages drawn onto images, checked cell by cell. The
// images are saved to the screenshots directory.

#include "reports/ui/ReportPainter.h"
#include "tests/reports/ReportTestData.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr int T = 1; // the default margins
constexpr int L = 3;

bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The leftmost and rightmost dark columns in x0..x1 - 1, y0..y1 - 1; nullopt when none is dark.
std::optional<std::pair<int, int>> DarkSpan(const QImage& image, int x0, int x1, int y0, int y1) {
    std::optional<std::pair<int, int>> span;
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            if (Dark(image, x, y)) {
                span = span ? std::make_pair(span->first, x) : std::make_pair(x, x);
                break;
            }
        }
    }
    return span;
}

// Column x and row y of the grid, as pixels.
int X(int column) {
    return 8 * (L + column);
}
int Y(int row) {
    return 16 * (T + row);
}

class ReportPainterTest : public ::testing::Test {
protected:
    // Page 1 of report index sorted by sort, drawn on a white image of the page's size, margins
    // included, and saved as name.png.
    QImage DrawFirstPage(int index, ReportSort sort, const char* name) {
        QImage image;
        ReportDefinition definition;
        const auto failure = RunReport(index, definition, sort, [&](ReportRun& run) {
            image =
                QImage(8 * (run.Width() + L), 16 * (run.LinesPerPage() + T), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            ReportPainter target(painter, Config().reportTopMargin, Config().reportLeftMargin);
            run.ComposePage(target);
        });
        EXPECT_FALSE(failure);
        EXPECT_TRUE(SaveScreenshot(image, name));
        return image;
    }

    ReportDirectory dir_;
};

TEST_F(ReportPainterTest, CompleteReportPageHasItsCellGeometry) {
    dir_.Add(Collection());
    const QImage page =
        DrawFirstPage(StandardReport::Complete, ReportSort::Category, "report-complete-page1");
    ASSERT_EQ(page.width(), 8 * 123);
    ASSERT_EQ(page.height(), 16 * 81);

    // The group title "Comedy" after a skipped row: a box of 6 + 6 cells centred in the 120
    // columns, from 2 below the top of row 1 to 2 above the bottom of row 2, the text centred
    // on the boundary between the two rows.
    const int left = X(0) + (8 * 120 - 8 * 12) / 2;
    const int right = left + 8 * 12 - 1;
    const int top = Y(1) + 2;
    const int bottom = Y(3) - 2 - 1;
    for (int y = top; y <= bottom; ++y) {
        EXPECT_TRUE(Dark(page, left, y) && Dark(page, right, y)) << y;
        EXPECT_FALSE(Dark(page, left - 1, y) || Dark(page, right + 1, y)) << y;
    }
    for (int x = left; x <= right; ++x) {
        EXPECT_TRUE(Dark(page, x, top) && Dark(page, x, bottom)) << x;
        EXPECT_FALSE(Dark(page, x, top - 1) || Dark(page, x, bottom + 1)) << x;
    }
    const auto title = DarkSpan(page, left + 1, right, Y(1) + 8, Y(2) + 8);
    ASSERT_TRUE(title);
    EXPECT_NEAR((title->first + title->second) / 2.0, X(60), 4.0) << "centred";
    EXPECT_FALSE(DarkSpan(page, left + 1, right, top + 1, Y(1) + 8)) << "centred vertically";

    // Row 3, the first video's line 1: the label "Media Number:" right-aligned in columns 0..12,
    // the media number left-aligned from column 14.
    const auto label = DarkSpan(page, X(0), X(13), Y(3), Y(4));
    ASSERT_TRUE(label);
    EXPECT_GT(label->second, X(12)) << "ends in the last cell";
    EXPECT_GT(label->first, X(0)) << "a label of 13 characters in 13 columns";
    const auto media = DarkSpan(page, X(14), X(24), Y(3), Y(4));
    ASSERT_TRUE(media);
    EXPECT_LE(media->first, X(14) + 2);

    // Six Comedy videos of twelve lines each, then the group's totals: the rule of pen width 2
    // through the middle of row 75 across the page width, the totals on row 76.
    const int ruleY = Y(75) + 8;
    for (int x = X(0); x < X(120); ++x) {
        ASSERT_TRUE(Dark(page, x, ruleY - 1) && Dark(page, x, ruleY)) << x;
        ASSERT_FALSE(Dark(page, x, ruleY - 2) || Dark(page, x, ruleY + 1)) << x;
    }
    EXPECT_FALSE(Dark(page, X(0) - 1, ruleY));
    EXPECT_TRUE(DarkSpan(page, X(0), X(7), Y(76), Y(77))) << "TOTALS:";

    // The page number centred on the last row.
    const auto number = DarkSpan(page, X(0), X(120), Y(78), Y(79));
    ASSERT_TRUE(number);
    EXPECT_NEAR((number->first + number->second) / 2.0, X(60), 4.0);
}

TEST_F(ReportPainterTest, CellsAreClippedAndAlignedAndHeadingsAreNotDoubleSpaced) {
    ReportDefinition d;
    InitBlankReport(d);
    d.charsPerLine = 90;
    d.columnHeadings = false;
    d.pageNumbers = false;
    d.totals = false;
    d.headings = {"Reelvault Videos", "Stock List", ""};
    d.lines[0].fill({"<FILLER>", 0, 0, ""});
    d.lines[0][0] = {"Title", VideoField::Title, 6, ""};
    d.lines[0][1] = {"<FILLER>", 0, 4, ""};
    d.lines[0][2] = {"<LABEL>", 0, 12, "Label:"};
    d.lines[0][3] = {"<FILLER>", 0, 2, ""};
    d.lines[0][4] = {"<LABEL>", 0, 3, "Truncated"};
    ASSERT_TRUE(AppendReportDefinition(d));
    dir_.Add({{{{VideoField::Title, "WWWWWWWWWWWWWWWW"}}, "1"}});
    const QImage page = DrawFirstPage(6, ReportSort::Title, "report-cells");

    // The headings on rows 0 and 1, centred in 90 columns; row 2 empty; the video on row 3.
    for (int row : {0, 1}) {
        const auto heading = DarkSpan(page, 0, page.width(), Y(row), Y(row + 1));
        ASSERT_TRUE(heading) << row;
        EXPECT_NEAR((heading->first + heading->second) / 2.0, X(45), 4.0) << row;
    }
    EXPECT_FALSE(DarkSpan(page, 0, page.width(), Y(2), Y(3)));
    const int y0 = Y(3);
    const int y1 = Y(4);
    const auto title = DarkSpan(page, 0, X(10), y0, y1);
    ASSERT_TRUE(title);
    EXPECT_LE(title->first, X(0) + 2);
    EXPECT_EQ(title->second, X(6) - 1) << "clipped at the cell's edge";
    const auto label = DarkSpan(page, X(6), X(22), y0, y1);
    ASSERT_TRUE(label);
    EXPECT_GE(label->first, X(16) - 2) << "right-aligned";
    EXPECT_GT(label->second, X(21)) << "ends in the last cell";
    const auto cut = DarkSpan(page, X(22), page.width(), y0, y1);
    ASSERT_TRUE(cut);
    EXPECT_GE(cut->first, X(24)) << "the label's first three characters fill its cell";
    EXPECT_LT(cut->second, X(27));
    EXPECT_FALSE(DarkSpan(page, 0, page.width(), y1, page.height())) << "nothing more";
}

TEST(ReportFontTest, TheFontRecordGivesTheReportFont) {
    ReportDefinition d;
    InitBlankReport(d);
    // Courier New is not installed: the report is drawn in its metric-compatible stand-in.
    const QFont font = CreateReportFont(d.font);
    EXPECT_EQ(font.family(), "Liberation Mono");
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();

    ReportFont record = d.font;
    record.faceName = "Arial";
    record.height = 20;
    record.weight = 400;
    record.italic = 1;
    record.underline = 1;
    record.pitchAndFamily = 0x22; // variable pitch, Swiss
    const QFont other = CreateReportFont(record);
    EXPECT_EQ(other.pixelSize(), 20);
    EXPECT_EQ(other.weight(), QFont::Normal);
    EXPECT_TRUE(other.italic() && other.underline());
    EXPECT_FALSE(QFontInfo(other).fixedPitch());
    EXPECT_EQ(other.family(), "Liberation Sans");

    // A face fontconfig knows nothing of gives way to a face of the kind its pitch and family
    // name.
    record.faceName = "No Such Face";
    record.pitchAndFamily = 49; // fixed pitch, modern
    EXPECT_TRUE(QFontInfo(CreateReportFont(record)).fixedPitch());
    record.pitchAndFamily = 0x22;
    EXPECT_FALSE(QFontInfo(CreateReportFont(record)).fixedPitch());
}

} // namespace
