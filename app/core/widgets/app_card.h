#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/core/theme/app_gradients.h"

class BoxShadowEffect;

// The rounded, bordered surface around a child. With a tap action it reacts to hover and
// press and runs the action on a click (or Enter/Space when focused).
struct AppCardOptions {
    QMargins padding{16, 16, 16, 16};
    std::optional<QColor> color;
    std::optional<AppLinearGradient> gradient;  // wins over `color`
    std::optional<QColor> borderColor;
    std::optional<qreal> radius;
    std::function<void()> onTap;
    // A tappable card that is one choice of several (a contract's type): heard as a radio
    // button, checked when it is the chosen one.
    std::optional<bool> chosen;
    bool elevated = false;
};

class AppCard : public QWidget {
    Q_OBJECT
public:
    using Options = AppCardOptions;

    explicit AppCard(QWidget* child, const Options& options, QWidget* parent = nullptr);
    explicit AppCard(QWidget* child = nullptr, QWidget* parent = nullptr) : AppCard(child, Options{}, parent) {}

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }
    void setOptions(const Options& options);
    const Options& options() const { return options_; }
    bool isTappable() const { return static_cast<bool>(options_.onTap); }

    // What the card paints with, resolved against the ambient theme.
    QColor resolvedFill() const;
    QColor resolvedBorder() const;
    qreal resolvedRadius() const { return options_.radius.value_or(20); }
    // Its shadows, empty when it has none.
    QList<struct BoxShadow> shadows() const;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyOptions();
    void activate();

    QWidget* child_ = nullptr;
    Options options_;
    BoxShadowEffect* shadow_ = nullptr;
    bool hovered_ = false;
    bool pressed_ = false;
};
