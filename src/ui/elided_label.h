#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace tamsel {

// Text cut to `lines` lines of `width` pixels, wrapping at word boundaries or anywhere (Chinese has
// no blanks); what does not fit ends the last line in "…".
struct ElidedText {
    QString shown;  // the lines joined by "\n"
    bool elided = false;
};
ElidedText elide_to_lines(const QString& text, const QFont& font, int width, int lines);

// A status value of a fixed number of lines at its column's width. Its height never changes and
// its text never widens the column, so nothing around it moves when the text does; a text that
// doesn't fit ends in "…" and shows whole as the tooltip.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(int lines, QWidget* parent);

    void set_full_text(const QString& text);
    const QString& full_text() const { return full_text_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int fixed_height() const;
    void refit();

    int lines_;
    QString full_text_;
};

}  // namespace tamsel
