#pragma once

// What leads from a reel to business: the call-to-action button (a plain button, or the card
// of the product behind it with "Start a deal", the question to the seller and the
// back-in-stock wish), the answer to a buy request or an opportunity, and the badge of a
// testimonial that cites a real deal.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/features/reels/actions/reel_deals.h"
#include "app/features/reels/actions/reel_overlay_services.h"
#include "app/features/reels/actions/reel_text.h"
#include "app/features/reels/actions/reel_overlay_style.h"

class QGraphicsOpacityEffect;
class QLabel;
class QTimer;
class QVariantAnimation;

// The viewer-currency rough value of a price, or nothing; left to right.
class ReelApproxPrice : public QWidget {
    Q_OBJECT
public:
    ReelApproxPrice(std::shared_ptr<FxDisplayRates> fx, QString country, qint64 priceMinor, QWidget* parent = nullptr);
    std::optional<QString> label() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_ptr<FxDisplayRates> fx_;
    QString country_;
    qint64 priceMinor_;
};

struct ReelDealCardInputs {
    ReelDeal deal;
    bool busy = false;
    bool isOwn = false;
    bool canInquire = false;
    bool canNotify = false;
    bool notifyOn = false;
};

class ReelDealCard : public QWidget {
    Q_OBJECT
public:
    ReelDealCard(std::shared_ptr<FxDisplayRates> fx, QString country, QWidget* parent = nullptr);
    void setInputs(const ReelDealCardInputs& inputs);
    void setGlow(double glow);
    double glow() const { return glow_; }
    ReelOverlayButton* mainButton() const { return main_; }
    ReelOverlayButton* inquireButton() const { return inquire_; }
    QAbstractButton* closeButton() const { return close_; }
    QString priceText() const;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

Q_SIGNALS:
    void start();
    void inquire();
    void notify();
    void hideRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void place();

    ReelDealCardInputs in_;
    double glow_ = 0;
    ReelApproxPrice* approx_ = nullptr;
    std::shared_ptr<FxDisplayRates> fx_;
    QString country_;
    ReelOverlayButton* main_;
    ReelOverlayButton* inquire_;
    QAbstractButton* close_;
};

class ReelCtaButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kArrivalDelayMs = 1000;
    static constexpr int kArrivalMs = 420;
    static constexpr int kGlintMs = 900;

    ReelCtaButton(ReelOverlayServices services, FeedReel reel, QWidget* parent = nullptr);
    ~ReelCtaButton() override;

    bool isDealCard() const;
    void setActive(bool active);
    // The plain button's and the card's start.
    void open();
    void inquire();
    void notify();
    void hideCard();
    // Skips the wait and the slide: the card stands in place (pictures of the screen, tests).
    void finishArrival();

    bool busy() const { return busy_; }
    bool hidden() const { return hidden_; }
    bool notifyBusy() const { return notifyBusy_; }
    std::optional<bool> restockWish() const { return wish_; }
    ReelOverlayButton* plainButton() const { return plain_; }
    ReelDealCard* card() const { return card_; }
    // The card is shown and has arrived (or is arriving).
    bool cardShown() const;
    double arrival() const { return arrival_; }
    bool isOwn() const;

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

Q_SIGNALS:
    void relayout();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    static QCoro::Task<> runOpen(ReelAlive<ReelCtaButton> self, ReelOverlayServices services, FeedReel reel);
    static QCoro::Task<> runInquire(ReelAlive<ReelCtaButton> self, ReelOverlayServices services, QString reelId);
    static QCoro::Task<> runNotify(ReelAlive<ReelCtaButton> self, std::shared_ptr<ReelDealRepository> deals, QString dealId, bool wish);
    static QCoro::Task<> loadDeal(ReelAlive<ReelCtaButton> self, std::shared_ptr<ReelDealRepository> deals, QString dealId);
    static QCoro::Task<> loadWish(ReelAlive<ReelCtaButton> self, std::shared_ptr<ReelDealRepository> deals, QString dealId);
    void arm();
    void resetAnimations();
    void setArrival(double value);
    void refresh();

    ReelOverlayServices services_;
    FeedReel reel_;
    bool active_ = false;
    bool busy_ = false;
    bool hidden_ = false;
    bool notifyBusy_ = false;
    std::optional<ReelDeal> deal_;
    std::optional<bool> wish_;
    ReelOverlayButton* plain_ = nullptr;
    ReelDealCard* card_ = nullptr;
    QTimer* arrivalTimer_ = nullptr;
    QVariantAnimation* arrivalAnim_ = nullptr;
    QVariantAnimation* glintAnim_ = nullptr;
    double arrival_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The kind of a buy request or opportunity and, for everyone but its author, the way to
// answer it in a chat with the author.
class ReelRequestAnswer : public QWidget {
    Q_OBJECT
public:
    ReelRequestAnswer(ReelOverlayServices services, FeedReel reel, QWidget* parent = nullptr);
    ReelOverlayButton* answerButton() const { return answer_; }
    QString kindLabel() const;
    bool busy() const { return busy_; }
    void answer();

private:
    static QCoro::Task<> run(ReelAlive<ReelRequestAnswer> self, ReelOverlayServices services, QString reelId);
    ReelOverlayServices services_;
    FeedReel reel_;
    ReelOverlayButton* answer_ = nullptr;
    bool busy_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// "A real deal through Corvel": opens the seller's member page.
class ReelVerifiedDealBadge : public QAbstractButton {
    Q_OBJECT
public:
    ReelVerifiedDealBadge(std::function<void(const QString&)> open, QString sellerId, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString sellerId_;
};

// The snack text of a failed chat opening with a reel's author.
QString reelInquiryFailureText(std::exception_ptr error);
