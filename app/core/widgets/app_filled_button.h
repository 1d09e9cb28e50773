#pragma once

#include <QAbstractButton>

// A filled gold button with an optional leading icon (18) and a stadium shape.
class AppFilledButton : public QAbstractButton {
    Q_OBJECT
public:
    AppFilledButton(const QIcon& icon, const QString& label, QWidget* parent = nullptr);
    QRectF iconRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};
