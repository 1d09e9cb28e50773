#pragma once

// The current window's mark: the Corvel shield, the Zenvar mark, the chat bubble, or
// Dravel's sparkles. All are drawn, so no artwork file has to ship with the application.

#include <QWidget>

#include "app/core/window/app_window.h"

class QPainter;

// Each paints its mark fitted and centred in `rect`.
void paintChatBubbleMark(QPainter& p, const QRectF& rect);
void paintCorvelMark(QPainter& p, const QRectF& rect);
void paintZenvarMark(QPainter& p, const QRectF& rect);
void paintSparklesMark(QPainter& p, const QRectF& rect, double scale = 0.85);
// The launcher tile of the main window: the shield on a rounded dark square.
void paintCorvelLauncherMark(QPainter& p, const QRectF& rect);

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
