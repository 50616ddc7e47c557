/*
 * Tests the Win32 layout tree by placing leaves of fixed sizes that record the rectangles they
 * receive. Each test builds nested `row`, `column`, `inset` or `SameWidth` nodes from `Board`
 * leaves. It asks for preferred or least sizes at a DPI and then places the root in a given
 * rectangle. The expected rectangles follow from the rules under test: gaps scale with DPI while
 * measured sizes do not, and extra width goes to stretch items. A shortage comes first from items
 * that may shrink to nothing, and nothing reaches past the given area.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ui_win32/layout.h"

namespace tamsel::win32::layout {
namespace {

// Leaves of fixed sizes that write down where they were put.
class Board {
public:
    // The size callback ignores the DPI, so only gaps and margins scale.
    NodePtr box(const std::string& name, int width, int height, Shrink shrink = Shrink::No) {
        return leaf([=] { return Size{width, height}; }, [this, name](Rect r) { placed[name] = r; }, shrink);
    }
    std::map<std::string, Rect> placed;
};

TEST(LayoutTest, ColumnAddsBothGapsScaledAndFillsOnlyFillItems) {
    Board board;
    NodePtr root = column({{board.box("a", 40, 10), 2, 8}, {board.box("b", 60, 20), 4, 0, true}});
    // Height adds each item's gap before and after: 2 + 10 + 8 + 4 + 20 = 44. Width is the widest
    // item, 60.
    EXPECT_EQ(root->preferred({96}).height, 2 + 10 + 8 + 4 + 20);
    EXPECT_EQ(root->preferred({96}).width, 60);

    // At 144 DPI the gaps scale by 1.5: 2 → 3, 8 → 12, 4 → 6. So b's top is 5 + 3 + 10 + 12 + 6 =
    // 36, and only b, the fill item, spans the 300 px width.
    root->place({5, 5, 300, 500}, {144});  // 150 %: the gaps grow, the measured sizes do not
    EXPECT_EQ(board.placed["a"], (Rect{5, 8, 40, 10}));
    EXPECT_EQ(board.placed["b"], (Rect{5, 8 + 10 + 12 + 6, 300, 20}));
}

TEST(LayoutTest, RowSharesExtraWidthEquallyAmongStretchItems) {
    Board board;
    NodePtr root = row({{board.box("fixed", 30, 10)},
                        {board.box("wide", 100, 40), 10, true, VAlign::Fill},
                        {board.box("narrow", 50, 20), 10, true, VAlign::Top}});
    // Wanted is 30 + 10 + 100 + 10 + 50 = 200, so 61 px are left over. Each stretch item gets 30,
    // the spare pixel goes to the last, and narrow starts at 40 + 130 + 10 = 180.
    root->place({0, 0, 261, 40}, {96});  // 60 px more than wanted, plus one that does not divide
    EXPECT_EQ(board.placed["fixed"], (Rect{0, 15, 30, 10})) << "centred in the row's height";
    EXPECT_EQ(board.placed["wide"], (Rect{40, 0, 130, 40}));
    EXPECT_EQ(board.placed["narrow"], (Rect{180, 0, 81, 20}));
}

TEST(LayoutTest, RowWithoutStretchLeavesExtraWidthEmptyAndShrinksStretchItemsByTheirWidths) {
    Board board;
    NodePtr loose = row({{board.box("a", 30, 10)}, {board.box("b", 20, 10), 5}});
    // Without stretch items, b keeps its width at 30 + 5 = 35 and the remaining 445 px stay empty.
    loose->place({0, 0, 500, 10}, {96});
    EXPECT_EQ(board.placed["b"], (Rect{35, 0, 20, 10}));

    NodePtr tight = row({{board.box("big", 300, 10), 0, true}, {board.box("small", 100, 10), 0, true}});
    // The 400 px wanted must fit in 360. The 40 px shortage is split by width, 300 : 100, so the
    // items lose 30 and 10.
    tight->place({0, 0, 360, 10}, {96});
    EXPECT_EQ(board.placed["big"].width, 270);
    EXPECT_EQ(board.placed["small"].width, 90);
}

// Narrower than its fixed items: nothing may reach past the area it was given.
TEST(LayoutTest, TooNarrowRowsAndColumnsCutTheirItemsAtTheRightEdge) {
    Board board;
    NodePtr tight = row({{board.box("lead", 60, 10)}, {board.box("entry", 0, 10), 5, true}, {board.box("tail", 80, 10), 5}});
    // Lead takes 10..70, and the empty stretch entry sits at 75. Tail starts at 80 and would reach
    // 160, so it is cut to the 30 px left before x = 110.
    tight->place({10, 0, 100, 10}, {96});
    EXPECT_EQ(board.placed["entry"], (Rect{75, 0, 0, 10}));
    EXPECT_EQ(board.placed["tail"], (Rect{80, 0, 30, 10})) << "cut at x = 110";

    NodePtr gone = row({{board.box("first", 50, 10)}, {board.box("second", 20, 10), 10}});
    // Second would start at 50 + 10 = 60, past the right edge at 55, so it is pinned there with
    // width 0.
    gone->place({0, 0, 55, 10}, {96});
    EXPECT_EQ(board.placed["second"], (Rect{55, 0, 0, 10})) << "an item past the edge keeps no width";

    NodePtr stack = column({{board.box("wide", 300, 10)}, {board.box("small", 20, 10)}});
    stack->place({0, 0, 120, 100}, {96});
    EXPECT_EQ(board.placed["wide"].width, 120);
    EXPECT_EQ(board.placed["small"].width, 20);
}

// Two groups side by side, the right one with an explanation that may end in "…": a shortage
// comes from the explanation before anything is cut.
TEST(LayoutTest, TooLittleWidthComesFirstFromWhatMayShrinkToNothing) {
    Board board;
    NodePtr left = column({{board.box("choice", 100, 10)}});
    NodePtr right = column({{board.box("days", 120, 10)},
                            {row({{board.box("lead", 40, 10)}, {board.box("note", 100, 10, Shrink::ToNothing), 5, true}}),
                             0, 0, true}});
    NodePtr middle = row({{left, 0, true}, {right, 10, true}});
    // The right column wants max(120, 40 + 5 + 100) = 145. Its least width drops the note
    // entirely, giving max(120, 45) = 120.
    EXPECT_EQ(middle->preferred({96}).width, 100 + 10 + 145);
    EXPECT_EQ(middle->least_width({96}), 100 + 10 + 120);

    // 240 is 15 short of 255, and the whole shortage comes from the note. It starts at 100 + 10 +
    // 40 + 5 = 155 and keeps 130 − 45 = 85.
    middle->place({0, 0, 240, 100}, {96});
    EXPECT_EQ(board.placed["choice"].width, 100);
    EXPECT_EQ(board.placed["days"].width, 120);
    EXPECT_EQ(board.placed["note"].x, 155);
    EXPECT_EQ(board.placed["note"].width, 85);
}

TEST(LayoutTest, InsetKeepsItsMarginsAndFramesTheWholeArea) {
    Board board;
    Rect frame;
    // The margins are given in 96-DPI units. At 192 DPI the left and right margins of 10 become 20
    // each, and top 20 and bottom 5 become 40 and 10.
    NodePtr root = inset(board.box("inner", 50, 20), [](Scale s) { return Margins{s(10), s(20), s(10), s(5)}; },
                         [&](Rect r) { frame = r; });
    EXPECT_EQ(root->preferred({192}).width, 50 + 40);
    EXPECT_EQ(root->preferred({192}).height, 20 + 50);
    root->place({0, 0, 200, 100}, {96});
    EXPECT_EQ(frame, (Rect{0, 0, 200, 100}));
    // At 96 DPI the child gets 200 − 10 − 10 = 180 by 100 − 20 − 5 = 75.
    EXPECT_EQ(board.placed["inner"], (Rect{10, 20, 180, 75})) << "the child gets all the room inside";
}

TEST(LayoutTest, SameWidthMembersTakeTheWidestAmongThem) {
    Board board;
    SameWidth captions;
    NodePtr root = column({{row({{captions.add(board.box("short", 30, 10))}, {board.box("x", 10, 10), 4}})},
                           {row({{captions.add(board.box("long", 70, 10))}, {board.box("y", 10, 10), 4}})}});
    root->place({0, 0, 200, 100}, {96});
    // Both captions take the widest member's 70, so x and y both start at 70 + 4 = 74.
    EXPECT_EQ(board.placed["short"].width, 70);
    EXPECT_EQ(board.placed["x"].x, board.placed["y"].x) << "the second column lines up";
}

}  // namespace
}  // namespace tamsel::win32::layout
