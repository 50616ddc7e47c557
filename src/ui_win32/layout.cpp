/*
 * Lays out window controls as a tree of nodes: each node reports a preferred size and a least
 * width at a given scale, and place gives it a rectangle that it passes on to its children. Leaf
 * wraps a measuring function and a placer, Column stacks items with scaled gaps, Row sets items
 * side by side and widens or narrows its stretch items to the row's width, and Inset adds margins
 * around a child and places a frame over the whole area. Members of a SameWidth share one list, so
 * each reports the widest member's preferred width.
 */
#include "ui_win32/layout.h"

#include <algorithm>
#include <utility>

namespace tamsel::win32::layout {
namespace {

// Hands `amount` (more or less width) out in proportion to `weights`, the rounding remainder to
// the last weighted item; no width goes below nothing.
void share_out(std::vector<Size>& sizes, const std::vector<int>& weights, int amount) {
    long long total = 0;
    std::size_t last = sizes.size();
    for (std::size_t i = 0; i < weights.size(); ++i) {
        total += weights[i];
        // last ends at the final positive weight; when none is positive, total is zero or less and
        // the loop below hands nothing out.
        if (weights[i] > 0) last = i;
    }
    int handed_out = 0;
    for (std::size_t i = 0; i < sizes.size() && amount != 0 && total > 0; ++i) {
        if (weights[i] <= 0) continue;
        // Integer division rounds each share toward zero and the last weighted item takes the
        // rest: 10 over weights 1, 1, 1 gives 3, 3, 4; -10 gives -3, -3, -4.
        const int share = i == last ? amount - handed_out : static_cast<int>(static_cast<long long>(amount) * weights[i] / total);
        handed_out += share;
        // A negative share larger than the width stops at zero.
        sizes[i].width = std::max(0, sizes[i].width + share);
    }
}

class Leaf final : public Node {
public:
    Leaf(std::function<Size()> measure, Placer place, Shrink shrink)
        : measure_(std::move(measure)), place_(std::move(place)), shrink_(shrink) {}
    Size preferred(Scale) const override { return measure_(); }
    // ToNothing lets a row squeeze the leaf to zero width; otherwise its least width is its
    // measured width.
    int least_width(Scale) const override { return shrink_ == Shrink::ToNothing ? 0 : measure_().width; }
    void place(Rect area, Scale) override { place_(area); }

private:
    std::function<Size()> measure_;
    Placer place_;
    Shrink shrink_;
};

class Column final : public Node {
public:
    explicit Column(std::vector<ColumnItem> items) : items_(std::move(items)) {}

    Size preferred(Scale scale) const override {
        Size total;
        for (const ColumnItem& item : items_) {
            const Size size = item.node->preferred(scale);
            total.width = std::max(total.width, size.width);
            // The space above and below is scaled per item and counted even for an item with no
            // height.
            total.height += scale(item.above) + size.height + scale(item.below);
        }
        return total;
    }

    int least_width(Scale scale) const override {
        int least = 0;
        // The widest least width of any item, since items are stacked rather than set side by
        // side.
        for (const ColumnItem& item : items_) least = std::max(least, item.node->least_width(scale));
        return least;
    }

    void place(Rect area, Scale scale) override {
        int y = area.y;
        for (const ColumnItem& item : items_) {
            const Size size = item.node->preferred(scale);
            y += scale(item.above);
            // A fill item takes the column's width, the others keep their preferred width cut to
            // the column's; heights are always the preferred ones.
            item.node->place({area.x, y, item.fill ? area.width : std::min(size.width, area.width), size.height},
                             scale);
            y += size.height + scale(item.below);
        }
    }

private:
    std::vector<ColumnItem> items_;
};

class Row final : public Node {
public:
    explicit Row(std::vector<RowItem> items) : items_(std::move(items)) {}

    Size preferred(Scale scale) const override {
        Size total;
        for (const RowItem& item : items_) {
            const Size size = item.node->preferred(scale);
            total.width += scale(item.gap_before) + size.width;
            total.height = std::max(total.height, size.height);
        }
        return total;
    }

    int least_width(Scale scale) const override {
        int least = 0;
        // Gaps and least widths add up, since items sit side by side.
        for (const RowItem& item : items_) least += scale(item.gap_before) + item.node->least_width(scale);
        return least;
    }

    void place(Rect area, Scale scale) override {
        std::vector<Size> sizes = item_sizes(area.width, scale);
        const int right = area.x + area.width;
        int x = area.x;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // Once x reaches the right edge, every later item gets zero width there.
            x = std::min(x + scale(items_[i].gap_before), right);
            // What the stretch items could not give up is cut at the row's right edge.
            sizes[i].width = std::min(sizes[i].width, right - x);
            items_[i].node->place(vertical_place(items_[i].valign, sizes[i], {x, area.y, sizes[i].width, area.height}),
                                  scale);
            x += sizes[i].width;
        }
    }

private:
    // Preferred sizes, with the widths of the stretch items given their share of what is
    // left over (or missing).
    std::vector<Size> item_sizes(int available, Scale scale) const {
        std::vector<Size> sizes;
        std::vector<int> equal;  // 1 for each stretch item
        std::vector<int> spare;  // what each stretch item can give without cutting
        int used = 0;
        for (const RowItem& item : items_) {
            sizes.push_back(item.node->preferred(scale));
            // used includes the gaps, so extra is what remains for the stretch items alone.
            used += scale(item.gap_before) + sizes.back().width;
            equal.push_back(item.stretch ? 1 : 0);
            spare.push_back(item.stretch ? sizes.back().width - item.node->least_width(scale) : 0);
        }
        const int extra = available - used;
        if (extra >= 0) {
            // With room to spare, each stretch item gets an equal share: 30 over two stretch items
            // gives 15 each.
            share_out(sizes, equal, extra);
            return sizes;
        }
        int total_spare = 0;
        for (const int s : spare) total_spare += s;
        // Shrinks first only by what stretch items can give without going below their least width,
        // in proportion to what each can give.
        const int from_spare = std::min(-extra, total_spare);
        share_out(sizes, spare, -from_spare);
        std::vector<int> widths;
        // Whatever is still missing comes from stretch items in proportion to their current
        // widths, which can take them below their least width: available 100, used 140 and 25
        // spare gives 25 from spare, then 15 by width.
        for (std::size_t i = 0; i < sizes.size(); ++i) widths.push_back(equal[i] * sizes[i].width);
        share_out(sizes, widths, extra + from_spare);
        return sizes;
    }

    static Rect vertical_place(VAlign valign, Size size, Rect cell) {
        if (valign == VAlign::Fill) return cell;
        const int height = std::min(size.height, cell.height);
        // Top keeps the cell's top; Center places the item in the middle, halving the leftover
        // height rounded down.
        const int top = valign == VAlign::Top ? 0 : (cell.height - height) / 2;
        return {cell.x, cell.y + top, cell.width, height};
    }

    std::vector<RowItem> items_;
};

class Inset final : public Node {
public:
    Inset(NodePtr child, std::function<Margins(Scale)> margins, Placer place)
        : child_(std::move(child)), margins_(std::move(margins)), place_(std::move(place)) {}

    Size preferred(Scale scale) const override {
        const Size inner = child_->preferred(scale);
        const Margins m = margins_(scale);
        return {inner.width + m.left + m.right, inner.height + m.top + m.bottom};
    }

    int least_width(Scale scale) const override {
        const Margins m = margins_(scale);
        return child_->least_width(scale) + m.left + m.right;
    }

    void place(Rect area, Scale scale) override {
        // The frame gets the whole area first, then the child the area inside the margins, never
        // negative.
        place_(area);
        const Margins m = margins_(scale);
        child_->place({area.x + m.left, area.y + m.top, std::max(0, area.width - m.left - m.right),
                       std::max(0, area.height - m.top - m.bottom)},
                      scale);
    }

private:
    NodePtr child_;
    std::function<Margins(Scale)> margins_;
    Placer place_;
};

class SameWidthMember final : public Node {
public:
    SameWidthMember(NodePtr node, std::shared_ptr<std::vector<NodePtr>> members)
        : node_(std::move(node)), members_(std::move(members)) {}

    Size preferred(Scale scale) const override {
        Size size = node_->preferred(scale);
        // Every member, itself included, is in the shared list, so each reports the widest
        // preferred width of the group.
        for (const NodePtr& member : *members_) size.width = std::max(size.width, member->preferred(scale).width);
        return size;
    }
    // The least width equals that shared width, so a row's first shrinking step takes nothing from
    // a member.
    int least_width(Scale scale) const override { return preferred(scale).width; }
    // Places only its own node; the width it gets comes from its parent.
    void place(Rect area, Scale scale) override { node_->place(area, scale); }

private:
    NodePtr node_;
    std::shared_ptr<std::vector<NodePtr>> members_;
};

}  // namespace

NodePtr SameWidth::add(NodePtr node) {
    // The bare node joins the shared list and the wrapper goes into the layout, so members added
    // earlier and later all see it.
    members_->push_back(node);
    return std::make_shared<SameWidthMember>(std::move(node), members_);
}

NodePtr leaf(std::function<Size()> measure, Placer place, Shrink shrink) {
    return std::make_shared<Leaf>(std::move(measure), std::move(place), shrink);
}

NodePtr column(std::vector<ColumnItem> items) { return std::make_shared<Column>(std::move(items)); }

NodePtr row(std::vector<RowItem> items) { return std::make_shared<Row>(std::move(items)); }

NodePtr inset(NodePtr child, std::function<Margins(Scale)> margins, Placer place) {
    return std::make_shared<Inset>(std::move(child), std::move(margins), std::move(place));
}

}  // namespace tamsel::win32::layout
