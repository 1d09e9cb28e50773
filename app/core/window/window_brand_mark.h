#pragma once

// The current window's mark: the Corvel or Zenvar artwork, the chat bubble, or Dravel's
// sparkles.

#include <QWidget>

#include "app/core/window/app_window.h"

class QPainter;

// Paints the chat bubble mark centred in `rect`.
void paintChatBubbleMark(QPainter& p, const QRectF& rect);

class WindowBrandMark : public QWidget {
    Q_OBJECT
public:
    WindowBrandMark(AppWindow window, double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AppWindow window_;
    double size_;
};
