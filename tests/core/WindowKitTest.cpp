/*
 * Checks how a window's size becomes the size of its client area, and what one-line entry boxes
 * accept. The arithmetic is tested by itself in a table, then through real widgets, where the size
 * limits show whether the window is locked. Qt needs a QApplication before any of these widgets
 * can be built.
 */
#include "core/ui/WindowKit.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

namespace {

// The frame's margins are left, top, right and bottom. With {4, 26, 4, 4}, an outer size of 640 by
// 480 loses 8 in width and 30 in height, giving 632 by 450.
struct SizeCase {
    QSize size;
    WindowSizeKind kind;
    QMargins frame;
    QSize client;
};

TEST(WindowKitTest, ClientSizeTakesTheFrameFromTheWindowSize) {
    const SizeCase cases[] = {
        // No window manager: the client area has the whole size.
        {{640, 480}, WindowSizeKind::Outer, {}, {640, 480}},
        {{310, 240}, WindowSizeKind::FixedOuter, {}, {310, 240}},
        {{640, 460}, WindowSizeKind::FixedClientHeight, {}, {640, 460}},
        // Borders of 4 and a caption of 22: an outer size loses both, a size lock keeps the
        // client height.
        {{640, 480}, WindowSizeKind::Outer, {4, 26, 4, 4}, {632, 450}},
        {{440, 460}, WindowSizeKind::FixedOuter, {4, 26, 4, 4}, {432, 430}},
        {{640, 460}, WindowSizeKind::FixedClientHeight, {4, 26, 4, 4}, {632, 460}},
        {{610, 409}, WindowSizeKind::FixedClientHeight, {1, 20, 2, 1}, {607, 409}},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(ClientSizeFor(c.size, c.kind, c.frame), c.client);
    }
}

TEST(WindowKitTest, SizeWindowLocksAllButAnOuterSize) {
    QWidget outer;
    SizeWindow(&outer, {640, 480}, WindowSizeKind::Outer, {2, 20, 2, 2});
    EXPECT_EQ(outer.size(), QSize(636, 458));
    // Differing limits leave the window resizable; equal ones, as below, lock it.
    EXPECT_NE(outer.minimumSize(), outer.maximumSize());
    QWidget locked;
    SizeWindow(&locked, {640, 460}, WindowSizeKind::FixedClientHeight, {2, 20, 2, 2});
    EXPECT_EQ(locked.size(), QSize(636, 460));
    EXPECT_EQ(locked.minimumSize(), locked.maximumSize());
    QWidget fixedOuter;
    SizeWindow(&fixedOuter, {440, 460}, WindowSizeKind::FixedOuter, {2, 20, 2, 2});
    EXPECT_EQ(fixedOuter.size(), QSize(436, 438));
    EXPECT_EQ(fixedOuter.minimumSize(), fixedOuter.maximumSize());
}

TEST(WindowKitTest, OneLineBoxesTurnControlCharactersIntoBlanks) {
    QWidget window;
    QLineEdit* box = CreateEntryBox(&window, 20, ColourSetOf::EditWindow);
    // A carriage return with its line feed becomes one blank, not two. The literal with \x01 is
    // split because a hex escape would otherwise take the following c as another digit.
    const std::pair<QString, QString> cases[] = {
        {"one\r\ntwo", "one two"},
        {"one\ntwo\rthree", "one two three"},
        {"a\tb\x01"
         "c",
         "a b c"},
        {"plain", "plain"},
    };
    for (const auto& [typed, shown] : cases) {
        box->setText(typed);
        EXPECT_EQ(box->text(), shown) << typed.toStdString();
    }
    // The limit still holds.
    box->setText(QString(30, 'x'));
    EXPECT_EQ(box->text(), QString(20, 'x'));
}

TEST(WindowKitTest, AFurtherRuleDecidesWhatTheBoxTakes) {
    QLineEdit box;
    box.setValidator(
        new OneLineValidator(&box, [](const QString& text) { return text.size() <= 3; }));
    box.insert("a\nb");
    EXPECT_EQ(box.text(), QString("a b"));
    // A fourth character breaks the rule, so the insertion is refused and the text stays.
    box.insert("c");
    EXPECT_EQ(box.text(), QString("a b"));
}

} // namespace
