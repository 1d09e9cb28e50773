#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A turning arc for work in progress; it turns only while shown, so a hidden one costs
// nothing. `inset` leaves room around the arc inside the widget's square.
class AppSpinner : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int size = 22;
        QColor color = QColor(0xD4, 0xB0, 0x74);
        qreal stroke = 2;
        qreal inset = 2;
        int stepDegrees = 8;
        int intervalMs = 16;
    };
    explicit AppSpinner(const Look& look, QWidget* parent = nullptr);
    explicit AppSpinner(QWidget* parent = nullptr) : AppSpinner(Look{}, parent) {}
    QSize sizeHint() const override { return {look_.size, look_.size}; }
    bool turning() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    Look look_;
    int angle_ = 0;
    QTimer* timer_;
};

// A spinner centred in an area `height` pixels high (lists and cards while they load).
QWidget* centredSpinner(int height, const AppSpinner::Look& look, QWidget* parent = nullptr);
