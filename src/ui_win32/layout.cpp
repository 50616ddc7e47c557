#include "ui_win32/layout.h"

#include <algorithm>
#include <utility>

namespace tamsel::win32::layout {
namespace {

class Leaf final : public Node {
public:
    Leaf(std::function<Size()> measure, Placer place) : measure_(std::move(measure)), place_(std::move(place)) {}
    Size preferred(Scale) const override { return measure_(); }
    void place(Rect area, Scale) override { place_(area); }

private:
    std::function<Size()> measure_;
    Placer place_;
};

class Column final : public Node {
public:
    explicit Column(std::vector<ColumnItem> items) : items_(std::move(items)) {}

    Size preferred(Scale scale) const override {
        Size total;
        for (const ColumnItem& item : items_) {
            const Size size = item.node->preferred(scale);
            total.width = std::max(total.width, size.width);
            total.height += scale(item.above) + size.height + scale(item.below);
        }
        return total;
    }

    void place(Rect area, Scale scale) override {
        int y = area.y;
        for (const ColumnItem& item : items_) {
            const Size size = item.node->preferred(scale);
            y += scale(item.above);
            item.node->place({area.x, y, item.fill ? area.width : size.width, size.height}, scale);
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

    void place(Rect area, Scale scale) override {
        const std::vector<Size> sizes = item_sizes(area.width, scale);
        int x = area.x;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            x += scale(items_[i].gap_before);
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
        int used = 0;
        int stretch_count = 0;
        int stretch_width = 0;
        for (const RowItem& item : items_) {
            sizes.push_back(item.node->preferred(scale));
            used += scale(item.gap_before) + sizes.back().width;
            if (item.stretch) {
                ++stretch_count;
                stretch_width += sizes.back().width;
            }
        }
        const int extra = available - used;
        int handed_out = 0;
        int seen = 0;
        for (std::size_t i = 0; i < items_.size() && extra != 0; ++i) {
            if (!items_[i].stretch) continue;
            int share = extra / stretch_count;
            if (++seen == stretch_count) {
                share = extra - handed_out;  // the rounding remainder goes to the last
            } else if (extra < 0) {
                share = stretch_width > 0
                            ? static_cast<int>(static_cast<long long>(extra) * sizes[i].width / stretch_width)
                            : 0;
            }
            handed_out += share;
            sizes[i].width = std::max(0, sizes[i].width + share);
        }
        return sizes;
    }

    static Rect vertical_place(VAlign valign, Size size, Rect cell) {
        if (valign == VAlign::Fill) return cell;
        const int height = std::min(size.height, cell.height);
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

    void place(Rect area, Scale scale) override {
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
        for (const NodePtr& member : *members_) size.width = std::max(size.width, member->preferred(scale).width);
        return size;
    }
    void place(Rect area, Scale scale) override { node_->place(area, scale); }

private:
    NodePtr node_;
    std::shared_ptr<std::vector<NodePtr>> members_;
};

}  // namespace

NodePtr SameWidth::add(NodePtr node) {
    members_->push_back(node);
    return std::make_shared<SameWidthMember>(std::move(node), members_);
}

NodePtr leaf(std::function<Size()> measure, Placer place) {
    return std::make_shared<Leaf>(std::move(measure), std::move(place));
}

NodePtr column(std::vector<ColumnItem> items) { return std::make_shared<Column>(std::move(items)); }

NodePtr row(std::vector<RowItem> items) { return std::make_shared<Row>(std::move(items)); }

NodePtr inset(NodePtr child, std::function<Margins(Scale)> margins, Placer place) {
    return std::make_shared<Inset>(std::move(child), std::move(margins), std::move(place));
}

}  // namespace tamsel::win32::layout
