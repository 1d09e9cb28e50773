#pragma once

#include <QSlider>
#include <QWidget>

// The clip's kept range on one groove: two handles with the part between them in gold. Each
// handle is a slider of its own (the keys, the screen reader and the tests find it by name),
// both laid over the same groove; each takes the mouse only on its handle, so the one under it
// stays within reach.
class TrimRange : public QWidget {
    Q_OBJECT
public:
    explicit TrimRange(QWidget* parent = nullptr);
    QSlider* start() const { return start_; }
    QSlider* end() const { return end_; }
    // Both without a signal: the screen sets what its state already holds.
    void setRange(int minimum, int maximum);
    void setValues(int start, int end);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void follow();
    int centreOf(const QSlider* slider) const;
    QSlider* start_;
    QSlider* end_;
};
