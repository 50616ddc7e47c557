#pragma once

#include <QLayout>
#include <QList>

namespace tamsel {

// A left-to-right row whose items keep their preferred widths and share any extra width
// equally, whatever those widths are (a stretch factor would equalise the widths instead).
// Each item fills the row's height.
class EqualExtraRow : public QLayout {
public:
    explicit EqualExtraRow(int gap, QWidget* parent = nullptr);
    ~EqualExtraRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize total(QSize (QLayoutItem::*size)() const) const;

    QList<QLayoutItem*> items_;
    int gap_;
};

}  // namespace tamsel
