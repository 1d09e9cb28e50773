#pragma once

// Chips in rows that wrap at the width they are given, `gap` pixels apart both ways; the
// rows follow the widget's layout direction.

#include <QLayout>
#include <QList>

class ReelChipWrapLayout : public QLayout {
public:
    explicit ReelChipWrapLayout(int gap, QWidget* parent = nullptr);
    ~ReelChipWrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> items_;
    int gap_;
};
