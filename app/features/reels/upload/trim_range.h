#pragma once

#include <QSlider>
#include <QWidget>

// The clip's kept part on one groove: a start handle and an end handle, the groove between them
// in gold. Each handle is a slider of its own, as small as it is drawn and beside the other, never
// under it: the mouse takes either, the keys move the one with the keyboard, and a screen reader
// reads each by its own name and value. The handles stand outside the part they bound (the
// start's on the side before it, the end's after it), so the gold runs exactly from one to the
// other and two handles at one point still both show.
class TrimRange : public QWidget {
    Q_OBJECT
public:
    explicit TrimRange(QWidget* parent = nullptr);
    QSlider* start() const { return start_; }
    QSlider* end() const { return end_; }
    // Both without a signal: the screen sets what its state already holds.
    void setRange(int minimum, int maximum);
    void setValues(int start, int end);
    // Where a value lies on the groove, and the value at a point of it (both in this widget's
    // coordinates, following the reading direction).
    int pointOf(int value) const;
    int valueAt(int x) const;
    // The gold part, from the start's point to the end's.
    QRect keptPart() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHandleWidth = 14;
    static constexpr int kHeight = 36;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void place();
    QSlider* start_;
    QSlider* end_;
};
