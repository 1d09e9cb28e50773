#pragma once

#include <QAbstractButton>
#include <functional>

class BoxShadowEffect;
class QPushButton;
class QTimer;

// A push button that stays one (a row of two, an icon laid out by the style) in the gold call
// to action's look: its gradient, deep-gold hairline, dark ink and heavy label. Every screen's
// compact main action takes this rather than a gold of its own.
void styleAsGoldButton(QPushButton* button);
// Its quiet companion: a soft-gold outline and label on the page's ground.
void styleAsGoldOutlineButton(QPushButton* button);

// The full-width gold call to action. Without an action (and not loading) it is drawn at
// half opacity and ignores clicks; loading swaps the label for a spinner but does not block
// clicks, so a caller that wants none while loading passes no action.
class GoldCtaButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GoldCtaButton(const QString& label, std::function<void()> action = {}, bool loading = false,
                           QWidget* parent = nullptr);

    void setAction(std::function<void()> action);
    bool hasAction() const { return static_cast<bool>(action_); }
    void setLoading(bool loading);
    bool isLoading() const { return loading_; }
    // 0.5 or 1.0: the opacity the whole button is drawn at.
    qreal drawOpacity() const;
    // The factor the label is shrunk by to fit on one line.
    qreal labelScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void refresh();
    void runAction();

    std::function<void()> action_;
    bool loading_ = false;
    BoxShadowEffect* effect_ = nullptr;
    QTimer* spin_ = nullptr;
    int angle_ = 0;
};
