#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tamsel::win32::layout {

// A small box layout with no window system in it: leaves measure themselves in device pixels
// and are told their place; columns stack, rows run left to right, an inset puts margins round
// one child (a labelled group). Gaps are given in 96-DPI units and scaled to the DPI the
// layout runs at.

struct Size {
    int width = 0;
    int height = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Device pixels for a distance in 96-DPI units.
struct Scale {
    int dpi = 96;
    int operator()(int v96) const { return (v96 * dpi + 48) / 96; }
};

class Node {
public:
    virtual ~Node() = default;
    virtual Size preferred(Scale scale) const = 0;
    // The narrowest width that cuts nothing; a text that ends in "…" may give up all of its own.
    virtual int least_width(Scale scale) const = 0;
    virtual void place(Rect area, Scale scale) = 0;
};

using NodePtr = std::shared_ptr<Node>;
using Placer = std::function<void(Rect)>;

// A control: its least width is its preferred one, or nothing when `Shrink::ToNothing` (a text
// that ends in "…" where it is cut).
enum class Shrink { No, ToNothing };
NodePtr leaf(std::function<Size()> measure, Placer place, Shrink shrink = Shrink::No);

// Top to bottom. The gap between two items is the first's `below` plus the second's `above`.
// A `fill` item takes the column's width, any other keeps its own at the left, cut to the
// column's width. Extra height stays empty under the last item.
struct ColumnItem {
    NodePtr node;
    int above = 0;
    int below = 0;
    bool fill = false;
};
NodePtr column(std::vector<ColumnItem> items);

// Left to right, each item after its `gap_before`. Items keep their preferred widths; extra
// width is shared equally among the `stretch` items (equal shares, not equal widths) and stays
// empty at the right when none stretches. Too little width is taken from the stretch items:
// first down to their least widths, in proportion to what each can give, then in proportion to
// their widths; what they cannot give is cut from the items at the right end, so nothing
// reaches past the row. Vertically an item is centred, or fills the row's height.
enum class VAlign { Center, Top, Fill };
struct RowItem {
    NodePtr node;
    int gap_before = 0;
    bool stretch = false;
    VAlign valign = VAlign::Center;
};
NodePtr row(std::vector<RowItem> items);

// One child inside margins, measured anew each time; `place` gets the whole area (the group's frame).
NodePtr inset(NodePtr child, std::function<Margins(Scale)> margins, Placer place);

// Nodes that take the widest preferred width among them, such as the captions of one column
// of rows. `add` gives back the member to lay out in place of `node`.
class SameWidth {
public:
    NodePtr add(NodePtr node);

private:
    std::shared_ptr<std::vector<NodePtr>> members_ = std::make_shared<std::vector<NodePtr>>();
};

}  // namespace tamsel::win32::layout
