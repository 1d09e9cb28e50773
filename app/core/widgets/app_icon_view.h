#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>
#include <functional>

// An icon painted in one colour at a fixed size. The colour may follow the ambient palette.
class AppIconView : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;
    AppIconView(const QIcon& icon, qreal px, ColorSource color, QWidget* parent = nullptr);
    AppIconView(const QIcon& icon, qreal px, const QColor& color, QWidget* parent = nullptr);

    void setIcon(const QIcon& icon);
    QIcon icon() const { return icon_; }
    QColor color() const { return color_(this); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QIcon icon_;
    qreal px_;
    ColorSource color_;
};
