/*
 * Checks how a fatal error is reported and which pixels the line, rectangle and ellipse functions
 * touch. The fatal-error tests put a message recorder and an exit handler in place before calling
 * FatalError, so the call returns and its effects can be read. The drawing tests share a fixture
 * holding a white 40 by 40 image: a test draws through the painter, calls Finish, and only then
 * compares single pixels.
 */
#include "core/ui/Drawing.h"
#include "core/ui/FatalError.h"
#include "platform/ProgramExit.h"
#include "tests/support/ScriptedMessageService.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <optional>
#include <vector>

namespace {

TEST(FatalErrorTest, BeepsShowsTheSystemErrorBoxAndEndsWithCodeZero) {
    ScriptedMessageService messages;
    std::vector<int> exits;
    // The handler holds a reference to the local vector, so it must be removed before the test
    // returns. That happens ahead of the first ASSERT, since a failing ASSERT leaves the function
    // at once.
    SetExitHandler([&](int code) { exits.push_back(code); });

    FatalError("Error creating window \"MainWindow_Add\"");
    SetExitHandler(nullptr);

    const auto& events = messages.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].isBeep);
    EXPECT_EQ(events[0].sound, BeepSound::Default);
    ASSERT_FALSE(events[1].isBeep);
    const MessageRequest& box = events[1].request;
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.text, QString("Error creating window \"MainWindow_Add\""));
    EXPECT_EQ(box.caption, QString("System Error"));
    EXPECT_EQ(box.icon, MsgIcon::Stop);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.modality, MsgModality::Task);
    // One entry means the handler ran exactly once.
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST(FatalErrorTest, MessageIsUtf8) {
    ScriptedMessageService messages;
    SetExitHandler([](int) {});
    // The é takes two bytes in UTF-8, so decoding one byte per character would show two wrong
    // characters in its place.
    FatalError("Error registering \"Vidéo\"");
    SetExitHandler(nullptr);
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].text, QString::fromUtf8("Error registering \"Vidéo\""));
}

class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() : image_(40, 40, QImage::Format_RGB32), painter_() {
        image_.fill(Qt::white);
        painter_.emplace(&image_);
        // A wide dashed pen and a patterned brush differ from what the tests ask for, so a drawing
        // function that fails to restore them is noticed in Finish.
        callerPen_ = QPen(Qt::green, 3, Qt::DashLine);
        callerBrush_ = QBrush(Qt::yellow, Qt::Dense4Pattern);
        painter_->setPen(callerPen_);
        painter_->setBrush(callerBrush_);
    }

    // Ends painting and checks that the caller's pen and brush were left in place.
    const QImage& Finish() {
        EXPECT_EQ(painter_->pen(), callerPen_);
        EXPECT_EQ(painter_->brush(), callerBrush_);
        // Destroying the painter ends painting on the image. The painter is gone afterwards, so a
        // test must do all its drawing before this call.
        painter_.reset();
        return image_;
    }

    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // Declared before the painter so that it is destroyed after it: a QPainter must not outlive
    // the image it paints on.
    QImage image_;
    std::optional<QPainter> painter_;
    QPen callerPen_;
    QBrush callerBrush_;
};

TEST_F(DrawingTest, LineStopsBeforeItsEndPoint) {
    DrawLine(&*painter_, 1, Qt::red, 5, 10, 15, 10);
    DrawLine(&*painter_, 1, Qt::blue, 20, 5, 20, 15);
    const QImage& image = Finish();
    EXPECT_EQ(At(image, 4, 10), QColor(Qt::white));
    // From x 5 to x 15 the line covers ten pixels, 5 to 14; the end point stays white.
    for (int x = 5; x < 15; ++x) {
        EXPECT_EQ(At(image, x, 10), QColor(Qt::red)) << x;
    }
    EXPECT_EQ(At(image, 15, 10), QColor(Qt::white));
    EXPECT_EQ(At(image, 20, 5), QColor(Qt::blue));
    EXPECT_EQ(At(image, 20, 14), QColor(Qt::blue));
    EXPECT_EQ(At(image, 20, 15), QColor(Qt::white));
}

TEST_F(DrawingTest, OutlineRectangleLeavesTheInsideAlone) {
    // Gray tells an untouched inside from one filled with white.
    image_.fill(Qt::gray);
    DrawOutline(&*painter_, 1, Qt::black, 5, 5, 15, 12, true);
    const QImage& image = Finish();
    // The right and bottom edges are exclusive: 5, 5, 15, 12 puts the border on columns 5 and 14
    // and on rows 5 and 11.
    for (int x = 5; x < 15; ++x) {
        EXPECT_EQ(At(image, x, 5), QColor(Qt::black)) << x;
        EXPECT_EQ(At(image, x, 11), QColor(Qt::black)) << x;
    }
    for (int y = 5; y < 12; ++y) {
        EXPECT_EQ(At(image, 5, y), QColor(Qt::black)) << y;
        EXPECT_EQ(At(image, 14, y), QColor(Qt::black)) << y;
    }
    EXPECT_EQ(At(image, 10, 8), QColor(Qt::gray));
    EXPECT_EQ(At(image, 15, 8), QColor(Qt::gray));
    EXPECT_EQ(At(image, 10, 12), QColor(Qt::gray));
}

TEST_F(DrawingTest, FilledRectangleHasBorderAndFill) {
    DrawFilled(&*painter_, 2, Qt::black, Qt::red, 4, 4, 24, 20, true);
    const QImage& image = Finish();
    EXPECT_EQ(At(image, 14, 4), QColor(Qt::black));
    EXPECT_EQ(At(image, 4, 12), QColor(Qt::black));
    EXPECT_EQ(At(image, 14, 12), QColor(Qt::red));
    // Both outside points lie three pixels beyond an edge (1 against 4, 27 against 24), clear of
    // the two-pixel border.
    EXPECT_EQ(At(image, 14, 1), QColor(Qt::white));
    EXPECT_EQ(At(image, 27, 12), QColor(Qt::white));
}

TEST_F(DrawingTest, EllipsesAreOutlinedOrFilled) {
    DrawOutline(&*painter_, 1, Qt::blue, 0, 0, 20, 20, false);
    DrawFilled(&*painter_, 1, Qt::black, Qt::red, 20, 20, 40, 40, false);
    const QImage& image = Finish();
    EXPECT_EQ(At(image, 10, 10), QColor(Qt::white)); // the outline's inside
    EXPECT_EQ(At(image, 0, 0), QColor(Qt::white));   // the corner is outside the ellipse
    EXPECT_EQ(At(image, 10, 0), QColor(Qt::blue));
    EXPECT_EQ(At(image, 30, 30), QColor(Qt::red));
    // The circle has its centre at 30, 30 and radius 10; this pixel is about 12 away, so it stays
    // white although it is inside the bounding box.
    EXPECT_EQ(At(image, 21, 21), QColor(Qt::white));
}

// There is nothing to compare; the test passes if the three calls return with a null painter.
TEST(DrawingNullTest, NoPainterDrawsNothing) {
    DrawLine(nullptr, 1, Qt::red, 0, 0, 5, 5);
    DrawOutline(nullptr, 1, Qt::red, 0, 0, 5, 5, true);
    DrawFilled(nullptr, 1, Qt::red, Qt::blue, 0, 0, 5, 5, false);
}

} // namespace
