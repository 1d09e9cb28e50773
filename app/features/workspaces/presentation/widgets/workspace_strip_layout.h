#pragma once

#include <QLayout>
#include <QList>

#include <vector>

// The workspace top strip's row of shortcuts: they share the band's width, equally while
// every label fits so, otherwise each at least its own width with the rest shared; where
// even that runs out they go on in further rows of the same kind, as few as hold every label
// whole. Items keep their order from the reading start. Hidden items take no room.
class WorkspaceStripLayout : public QLayout {
public:
    explicit WorkspaceStripLayout(QWidget* parent = nullptr, int spacing = 4);
    ~WorkspaceStripLayout() override;

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // How many items each row holds at this width of the inner band (margins taken off).
    std::vector<int> rowsFor(int innerWidth) const;

private:
    QList<QLayoutItem*> shown() const;
    int rowHeight() const;
    int gap_;
    QList<QLayoutItem*> items_;
};
