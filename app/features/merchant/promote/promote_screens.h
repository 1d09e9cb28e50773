#pragma once

// The merchant's promotion pages: offers to marketers with the commission sheet and its
// net-per-sale panel, paid campaigns with the start and results sheets, and video adverts.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/marketer/data/marketer_repository.h"

class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QCheckBox;
class QVBoxLayout;
class ModalOverlay;

namespace promote {

// A scrolling column that a page fills anew on every change of what it shows.
class PromotePage : public QWidget {
    Q_OBJECT
public:
    PromotePage(di::ProviderContainer& c, QString title, QString addLabel, QString addKey, QWidget* parent = nullptr);
    QPushButton* addButton() const { return add_; }

protected:
    void clearBody();
    QVBoxLayout* body_ = nullptr;
    di::ProviderContainer* c_;
    QPushButton* add_ = nullptr;
};

class MerchantPromotionsScreen : public PromotePage {
    Q_OBJECT
public:
    explicit MerchantPromotionsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    void refresh();
    QCoro::Task<void> pickProduct();

private:
    void rebuild();
    QWidget* offerCard(const Promotable& p);
    QWidget* requestCard(const PromotionRequest& r);
    di::Bindings bindings_{this};
};

// What one sale nets with the typed commission; hidden when there is nothing to show.
class NetPreview : public QWidget {
    Q_OBJECT
public:
    NetPreview(di::ProviderContainer& c, MerchantProduct product, QWidget* parent = nullptr);
    void setInput(bool percentage, QString text);

private:
    void rebuild();
    MerchantProduct product_;
    bool percentage_ = true;
    QString text_;
    QVBoxLayout* column_;
    di::ProviderContainer* c_;
    di::Bindings bindings_{this};
};

class CommissionSheet : public QWidget {
    Q_OBJECT
public:
    CommissionSheet(di::ProviderContainer& c, MerchantProduct product, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<void> save();
    void setPercentage(bool on);
    QString errorText() const;
    bool saving() const { return saving_; }

private:
    di::ProviderContainer* c_;
    MerchantProduct product_;
    QPointer<ModalOverlay> overlay_;
    bool percentage_ = true;
    bool saving_ = false;
    QLineEdit* value_;
    QLabel* valueLabel_;
    QLabel* error_;
    QCheckBox* approval_;
    QPushButton* save_;
    QPushButton* pct_;
    QPushButton* fixed_;
    NetPreview* preview_;
};
// Opens the commission sheet for one product; completes when it closes.
QCoro::Task<void> showCommissionSheetFor(QWidget* context, di::ProviderContainer& c, MerchantProduct product);

class MerchantCampaignsScreen : public PromotePage {
    Q_OBJECT
public:
    explicit MerchantCampaignsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    QCoro::Task<void> toggle(MerchantCampaign campaign);
    QCoro::Task<void> cancel(MerchantCampaign campaign);

private:
    void rebuild();
    QWidget* tile(const MerchantCampaign& campaign);
    MoneyWrite refund_;
    di::Bindings bindings_{this};
};

class CampaignSheet : public QWidget {
    Q_OBJECT
public:
    CampaignSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<void> submit();
    bool busy() const { return start_.busy(); }

private:
    void rebuild();
    di::ProviderContainer* c_;
    QPointer<ModalOverlay> overlay_;
    QVBoxLayout* products_;
    QComboBox* product_ = nullptr;
    QLineEdit* budget_;
    QPushButton* submit_;
    MoneyWrite start_;
    di::Bindings bindings_{this};
};

class CampaignResultsView : public QWidget {
    Q_OBJECT
public:
    CampaignResultsView(di::ProviderContainer& c, QString campaignId, QWidget* parent = nullptr);

private:
    QVBoxLayout* column_;
    di::Bindings bindings_{this};
};

class MerchantAdvertsScreen : public PromotePage {
    Q_OBJECT
public:
    explicit MerchantAdvertsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    QCoro::Task<void> pickAndUpload();
    QCoro::Task<void> remove(QString advertId);
    // The title the upload asks for: none when cancelled. Tests replace it.
    std::function<QCoro::Task<std::optional<QString>>(QWidget*)> askTitle;

private:
    void rebuild();
    QWidget* tile(const MerchantAdvert& advert);
    di::Bindings bindings_{this};
};

}  // namespace promote

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString campaignNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
