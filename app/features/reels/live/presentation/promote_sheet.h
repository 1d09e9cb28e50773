#pragma once

// The sheet that promotes one of the member's clips, paid from the wallet, and the list of
// the member's promotions with their Stop buttons.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

#include "app/core/di/provider_scope.h"
#include "app/core/money/lost_answer.h"
#include "app/core/money/money_write.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/live/data/promotion_repository.h"

class ModalOverlay;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

class PromoteSheet : public QWidget {
    Q_OBJECT
public:
    PromoteSheet(di::ProviderContainer& container, QString reelId, ModalOverlay* overlay, QWidget* parent = nullptr);

    // The clip's title, which the new-payment question names it by.
    void setReelTitle(const QString& title) { reelTitle_ = title; }
    void setBudgetText(const QString& text);
    void setByClick(bool byClick);
    void setTargetPlace(std::optional<QString> code);
    void setTargetCategory(std::optional<QString> code);
    QCoro::Task<> start();

    bool quoteLoaded() const { return quote_.has_value(); }
    bool busy() const { return pay_.busy(); }
    QPushButton* startButton() const { return start_; }
    QLabel* reachLabel() const { return reach_; }
    QLineEdit* budgetField() const { return budget_; }
    QComboBox* placePicker() const { return place_; }
    QComboBox* categoryPicker() const { return category_; }

private:
    void refresh();
    void showForm();
    void say(const QString& text);
    static QCoro::Task<> loadQuote(QPointer<PromoteSheet> self, std::shared_ptr<PromotionRepository> promotions,
                                   std::shared_ptr<ZenvarRepository> places);
    static QCoro::Task<> runStart(QPointer<PromoteSheet> self);
    static QCoro::Task<> runPay(QPointer<PromoteSheet> self, PromoteStart request, MoneyIntent intent);

    di::ProviderContainer& container_;
    QString reelId_;
    QString reelTitle_;
    QPointer<ModalOverlay> overlay_;
    std::shared_ptr<PromotionRepository> repository_;
    std::optional<PromoteQuote> quote_;
    std::vector<ReelPlace> places_;
    bool byClick_ = false;
    std::optional<QString> targetPlace_;
    std::optional<QString> targetCategory_;
    MoneyWrite pay_;
    LostAnswer lost_;                                           // the promotion whose answer was lost
    bool paid_ = false;                                         // this sheet's promotion started
    QWidget* form_ = nullptr;
    QWidget* waiting_ = nullptr;
    QAbstractButton* byView_ = nullptr;
    QAbstractButton* byPress_ = nullptr;
    QLineEdit* budget_ = nullptr;
    QLabel* minimum_ = nullptr;
    QComboBox* place_ = nullptr;
    QComboBox* category_ = nullptr;
    QLabel* reach_ = nullptr;
    QPushButton* start_ = nullptr;
};

// Opens the sheet; true only when it closed itself after a campaign started.
QCoro::Task<bool> showPromoteSheet(QPointer<QWidget> context, di::ProviderContainer* container, QString reelId,
                                   QString reelTitle = {});
// The new-payment question of a promotion: the clip by its title (else "your clip") and the budget.
QString reelPromotionNewPaymentWords(const QString& reelTitle, const MoneyIntent& intent, const QDateTime& at);

class MyCampaignsList : public QWidget {
    Q_OBJECT
public:
    explicit MyCampaignsList(di::ProviderContainer& container, QWidget* parent = nullptr);
    QCoro::Task<> stop(QString campaignId);
    void refresh();

private:
    void showCampaigns(const di::AsyncValue<std::vector<KnightCampaign>>& value);
    static QCoro::Task<> runStop(QPointer<MyCampaignsList> self, di::ProviderContainer* container, QString campaignId);

    di::ProviderContainer& container_;
    std::vector<KnightCampaign> shown_;
    QVBoxLayout* rows_ = nullptr;
    QLabel* message_ = nullptr;
    di::Bindings bindings_{this};
};
