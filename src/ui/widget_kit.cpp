/*
 * Small builders shared by the windows: labels with fixed vertical padding, buttons and entries
 * sized from the font's average character width, and group boxes with fixed inner margins. Sizes
 * are given in characters, so they follow the font. add_rows stacks a group's rows with per-row
 * gaps over layouts whose own spacing is 0, so those rows get only the gaps they ask for.
 */
#include "ui/widget_kit.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tamsel {
namespace {

constexpr int LABEL_PAD_Y = 2;
constexpr int HINT_PAD_Y = 3;
constexpr int BUTTON_PAD_X = 10;
constexpr int BUTTON_PAD_Y = 6;
constexpr int GROUP_PAD_X = 12;
constexpr int GROUP_PAD_Y = 10;
// Frame and inner margin of a line edit around its text.
constexpr int ENTRY_FRAME = 10;

}  // namespace

// With an average width of 7 px, 28 characters come to 196 px.
int char_width(const QWidget* widget, int chars) { return chars * widget->fontMetrics().averageCharWidth(); }

QLabel* plain_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps markup-like strings from being drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    apply_plain_padding(label);
    return label;
}

// apply_hint_padding replaces these margins rather than adding to them.
void apply_plain_padding(QLabel* label) { label->setContentsMargins(0, LABEL_PAD_Y, 0, LABEL_PAD_Y); }

QLabel* section_label(const QString& text, QWidget* parent) {
    QLabel* label = plain_label(text, parent);
    QFont font = label->font();
    // The point size is a fixed 10, not taken from the base font.
    font.setPointSize(10);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* hint_label(QWidget* parent) {
    QLabel* label = plain_label(QString(), parent);
    apply_hint_padding(label);
    return label;
}

void apply_hint_padding(QLabel* label) { label->setContentsMargins(0, HINT_PAD_Y, 0, HINT_PAD_Y); }

QLabel* caption_label(const QString& text, int chars, QWidget* parent) {
    QLabel* label = plain_label(text, parent);
    label->setMinimumWidth(char_width(label, chars));
    return label;
}

QPushButton* plain_button(const QString& text, QWidget* parent, int chars) {
    auto* button = new QPushButton(text, parent);
    const QSize hint = button->sizeHint();
    const QFontMetrics metrics = button->fontMetrics();
    // The text's own width is used, or the width of chars, whichever is wider. With text 60 px and
    // chars 0, the minimum width is 60 + 20 = 80, unless the size hint is wider.
    const int text_width = std::max(metrics.horizontalAdvance(text), char_width(button, chars));
    button->setMinimumSize(std::max(hint.width(), text_width + 2 * BUTTON_PAD_X),
                           std::max(hint.height(), metrics.height() + 2 * BUTTON_PAD_Y));
    return button;
}

QLineEdit* entry_of_width(int chars, QWidget* parent) {
    auto* entry = new QLineEdit(parent);
    // With a 7 px average and 8 characters, the fixed width is 56 + 10 = 66 px.
    entry->setFixedWidth(char_width(entry, chars) + ENTRY_FRAME);
    return entry;
}

QGroupBox* labelled_group(const QString& title, QWidget* parent) { return new QGroupBox(title, parent); }

QVBoxLayout* group_column(QGroupBox* group) {
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(GROUP_PAD_X, GROUP_PAD_Y, GROUP_PAD_X, GROUP_PAD_Y);
    // Spacing is 0 because add_rows supplies every gap itself.
    layout->setSpacing(0);
    return layout;
}

QGridLayout* group_grid(QGroupBox* group) {
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(GROUP_PAD_X, GROUP_PAD_Y, GROUP_PAD_X, GROUP_PAD_Y);
    layout->setSpacing(0);
    return layout;
}

void add_with_gap(QBoxLayout* row, QWidget* widget, int gap_before) {
    if (gap_before > 0) row->addSpacing(gap_before);
    row->addWidget(widget);
}

// gap carries the previous row's "below" into the next row's space. After the last row comes its
// "below", then a stretch that keeps all rows at the top. A row without fill is aligned left and
// keeps its natural width.
void add_rows(QVBoxLayout* column, const std::vector<StackRow>& rows) {
    int gap = 0;
    for (const StackRow& row : rows) {
        column->addSpacing(gap + row.above);
        column->addWidget(row.widget, 0, row.fill ? Qt::Alignment() : Qt::AlignLeft);
        gap = row.below;
    }
    column->addSpacing(gap);
    column->addStretch(1);
}

// The frame has zero margins and spacing, so callers add gaps with add_with_gap or addSpacing.
QWidget* row_frame(QWidget* parent, QHBoxLayout** row) {
    auto* frame = new QWidget(parent);
    *row = new QHBoxLayout(frame);
    (*row)->setContentsMargins(0, 0, 0, 0);
    (*row)->setSpacing(0);
    return frame;
}

}  // namespace tamsel
