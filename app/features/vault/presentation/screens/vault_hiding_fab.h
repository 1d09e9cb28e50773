#pragma once

// The add button that slides away while the user scrolls toward the end of a list.

#include <QWidget>

#include <optional>

class QAbstractButton;
class QAbstractScrollArea;
class QGraphicsOpacityEffect;
class QVariantAnimation;

// One scroll step of a page, as the visibility rule reads it.
struct VaultScrollNote {
    int depth = 0;                   // 0: the page's own list; else a nested scrolling area
    std::optional<int> userDelta;    // the user's own scrolling: > 0 toward the end, < 0 toward the start
    double extentAfter = 0;          // what is left to scroll below the visible part
    double offset = 0;               // the scroll offset from the top
};

// The add button's shown flag after one scroll step.
bool vaultFabShownAfter(const VaultScrollNote& note, bool shown);

// Holds the button in its place: shown, it is fully visible and takes taps; hidden, it
// fades out and slides down by twice its height over 200 ms and lets taps through.
class VaultHidingFab : public QWidget {
    Q_OBJECT
public:
    explicit VaultHidingFab(QAbstractButton* button, QWidget* parent = nullptr);
    void setShown(bool shown);
    bool shown() const { return shown_; }
    QAbstractButton* button() const { return button_; }
    // Follows a list's vertical scrolling with `vaultFabShownAfter`.
    void follow(QAbstractScrollArea* list);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(double progress);
    QAbstractButton* button_;
    QGraphicsOpacityEffect* fade_;
    QVariantAnimation* anim_;
    bool shown_ = true;
    double progress_ = 0;  // 0 shown, 1 hidden
    int lastValue_ = 0;
};

QWidget* vaultHidingFab(QAbstractButton* button, bool shown);
