/*
 * Lays items out left to right with a fixed gap and no margins. sizeHint and minimumSize add up
 * the items' widths and gaps and take the tallest height. setGeometry starts each item at its
 * preferred width, splits any extra width equally and gives the remainder to the last item. A
 * shortfall is taken from the items in proportion to how far each can shrink toward its minimum.
 */
#include "ui/equal_extra_row.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace tamsel {

EqualExtraRow::EqualExtraRow(int gap, QWidget* parent) : QLayout(parent), gap_(gap) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, so it deletes every one it still holds.
EqualExtraRow::~EqualExtraRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void EqualExtraRow::addItem(QLayoutItem* item) { items_.append(item); }
int EqualExtraRow::count() const { return static_cast<int>(items_.size()); }
// QList::value gives null for an index out of range, which ends QLayout's walks over the items.
QLayoutItem* EqualExtraRow::itemAt(int index) const { return items_.value(index); }

QLayoutItem* EqualExtraRow::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

Qt::Orientations EqualExtraRow::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

QSize EqualExtraRow::total(QSize (QLayoutItem::*size)() const) const {
    int width = items_.isEmpty() ? 0 : gap_ * (count() - 1);
    int height = 0;
    for (const QLayoutItem* item : items_) {
        const QSize s = (item->*size)();
        width += s.width();
        height = std::max(height, s.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize EqualExtraRow::sizeHint() const { return total(&QLayoutItem::sizeHint); }
QSize EqualExtraRow::minimumSize() const { return total(&QLayoutItem::minimumSize); }

void EqualExtraRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (items_.isEmpty()) return;
    const QRect area = contentsRect();
    const int n = count();
    std::vector<int> widths;
    int preferred = 0;
    int shrinkable = 0;
    for (const QLayoutItem* item : items_) {
        widths.push_back(item->sizeHint().width());
        preferred += widths.back();
        shrinkable += widths.back() - item->minimumSize().width();
    }
    // Negative when the row is narrower than the preferred widths plus the gaps.
    const int extra = area.width() - gap_ * (n - 1) - preferred;
    for (int i = 0; i < n; ++i) {
        if (extra >= 0) {
            // Example: extra 10 over 3 items adds 3, 3 and 4.
            widths[i] += extra / n + (i == n - 1 ? extra % n : 0);
        } else if (shrinkable > 0) {
            // Too narrow: each item gives up room in proportion to what it can spare.
            const int spare = widths[i] - items_[i]->minimumSize().width();
            // Widened to long long so -extra times spare can't overflow int. Example: extra -30
            // with spares 20 and 10 takes 20 and 10, and the cap at spare keeps each item at or
            // above its minimum.
            const auto share = static_cast<int>(static_cast<long long>(-extra) * spare / shrinkable);
            widths[i] -= std::min(share, spare);
        }
    }
    int x = area.x();
    for (int i = 0; i < n; ++i) {
        items_[i]->setGeometry(QRect(x, area.y(), widths[i], area.height()));
        x += widths[i] + gap_;
    }
}

}  // namespace tamsel
