#pragma once

#include <QWidget>

// The small gold "Verified" pill placed after a verified party's name. `iconOnly` drops the
// word where room is short; every screen leaves it false.
class VerifiedBadge : public QWidget {
    Q_OBJECT
public:
    explicit VerifiedBadge(bool iconOnly = false, QWidget* parent = nullptr);

    QString label() const;
    QRectF iconRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool iconOnly_;
};
