#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>
#include <optional>

class BoxShadowEffect;

// A rounded square badge with a tinted gradient, a border and a glow; gold without a colour.
class AppIconBadge : public QWidget {
    Q_OBJECT
public:
    AppIconBadge(const QIcon& icon, qreal size, std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    QColor iconColor() const;
    QColor borderColor() const;
    QLinearGradient fill() const;
    QSize sizeHint() const override { return {qCeil(size_), qCeil(size_)}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QColor accent() const;
    void refresh();

    QIcon icon_;
    qreal size_;
    std::optional<QColor> color_;
    BoxShadowEffect* glow_;
};
