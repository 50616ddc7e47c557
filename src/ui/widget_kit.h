#pragma once

#include <QLabel>
#include <QString>

#include <vector>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tamsel {

// The window's named looks and sizes. Widths are counted in average characters of the
// widget's font, so they follow the font the desktop gives us.

int char_width(const QWidget* widget, int chars);

QLabel* plain_label(const QString& text, QWidget* parent);
// Bold heading inside the rule and plan groups.
QLabel* section_label(const QString& text, QWidget* parent);
// Quieter text: the plan summary and the progress detail line.
QLabel* hint_label(QWidget* parent);
void apply_hint_padding(QLabel* label);
void apply_plain_padding(QLabel* label);
// A label at least `chars` average characters wide.
QLabel* caption_label(const QString& text, int chars, QWidget* parent);
// A button; with `chars`, its text area is at least that many average characters wide.
QPushButton* plain_button(const QString& text, QWidget* parent, int chars = 0);
QLineEdit* entry_of_width(int chars, QWidget* parent);
QGroupBox* labelled_group(const QString& title, QWidget* parent);
// The layouts inside a labelled group, with the group's inner spacing.
QVBoxLayout* group_column(QGroupBox* group);
QGridLayout* group_grid(QGroupBox* group);

// Places `widget` in a left-to-right row after a gap of `gap_before` pixels.
void add_with_gap(QBoxLayout* row, QWidget* widget, int gap_before);

// One row of a one-column stack: gaps in pixels above and below; `fill` stretches the widget
// across the column, otherwise it keeps its width at the left.
struct StackRow {
    QWidget* widget;
    int above;
    int below;
    bool fill = false;
};
// Lays the rows top to bottom; the gap between two rows is the first's below plus the
// second's above. Extra height stays empty under the last row.
void add_rows(QVBoxLayout* column, const std::vector<StackRow>& rows);

// A plain frame whose widgets run left to right; extra width stays empty at the right.
QWidget* row_frame(QWidget* parent, QHBoxLayout** row);

}  // namespace tamsel
