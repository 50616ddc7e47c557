/*
 * Fits text to a fixed number of wrapped lines. elide_to_lines lays the text out with QTextLayout,
 * and on the last allowed line it elides the whole remaining text into that one line. ElidedLabel
 * keeps the full text and holds its height at lines times the line spacing plus margins. It
 * re-fits on each new text, resize, font change or contents-rect change, and shows the full text
 * as a tooltip only when something was cut.
 */
#include "ui/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

namespace tamsel {

ElidedText elide_to_lines(const QString& text, const QFont& font, int width, int lines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    ElidedText result;
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() + 1 == lines) {
            const QString rest = text.mid(line.textStart());
            shown << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            // Counts as elided only if elidedText changed the rest, so text that ends exactly on
            // the last line gets no tooltip.
            result.elided = shown.back() != rest;
            break;
        }
        // The blank a line was broken at belongs to no line.
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // Text shorter than the allowed lines leaves the loop without eliding, so elided stays false.
    result.shown = shown.join('\n');
    return result;
}

ElidedLabel::ElidedLabel(int lines, QWidget* parent) : QLabel(parent), lines_(lines) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The column decides the width; the text never asks for more.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(fixed_height());
}

void ElidedLabel::set_full_text(const QString& text) {
    full_text_ = text;
    refit();
}

int ElidedLabel::fixed_height() const {
    const QMargins margins = contentsMargins();
    return lines_ * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ElidedLabel::sizeHint() const { return {0, fixed_height()}; }
QSize ElidedLabel::minimumSizeHint() const { return sizeHint(); }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange) {
        setFixedHeight(fixed_height());
        refit();
    }
}

void ElidedLabel::refit() {
    const ElidedText fitted = elide_to_lines(full_text_, font(), contentsRect().width(), lines_);
    // Skips setText when nothing changed, so a resize that keeps the same lines doesn't reset the
    // label's text.
    if (text() != fitted.shown) setText(fitted.shown);
    setToolTip(fitted.elided ? full_text_ : QString());
}

}  // namespace tamsel
