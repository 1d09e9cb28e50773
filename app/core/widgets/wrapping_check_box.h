#pragma once

#include <QCheckBox>

// A check box whose text wraps onto more lines in the width its layout gives, the box at the
// reading start beside the first line: a long consent never widens its page past the window.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrappingCheckBox(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Where the text is drawn at the current size, in this widget's coordinates.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    int indicatorWidth() const;
    int textHeight(int textWidth) const;
};
