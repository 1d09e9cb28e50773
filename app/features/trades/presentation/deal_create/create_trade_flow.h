#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/domain/create_deal_rules.h"

class DealSettingsController;
class TradeCenterController;

enum class InviteAction { link, phone, later };

// A photo held by the form until the deal exists.
struct DealPickedImage {
    QByteArray bytes;
    QString contentType;
    QString fileName;
};

// What the creation asks of the screen around it.
class CreateTradeUi {
public:
    virtual ~CreateTradeUi() = default;
    virtual void showSnack(const QString& text) = 0;
    virtual QCoro::Task<std::optional<InviteAction>> chooseInvite(QString shareLink) = 0;
    virtual QCoro::Task<void> showInviteLink(QString shareLink) = 0;
    // True when an invitation was sent.
    virtual QCoro::Task<bool> invitePhone(QString tradeId) = 0;
    // Replaces the form with the deal page.
    virtual void openDeal(QString tradeId, Trade provisional) = 0;
    // The deal settings with the way back to a new form; not awaited.
    virtual void openSettingsForCreate() = 0;
    // The deal settings; resolves when the user has left them.
    virtual QCoro::Task<void> openSettings() = 0;
};

struct CreateTradeDeps {
    std::shared_ptr<TradeCenterController> center;
    std::shared_ptr<DealV2Repository> dealV2;
    std::shared_ptr<DealSettingsController> settings;
    std::function<QString()> newKey;  // a fresh idempotency key
};

// Creating the deal once the form's checks passed: the request, the photos, the
// invitation and the move to the deal page. Destroying it ends every step silently.
class CreateTradeFlow : public QObject {
    Q_OBJECT
public:
    CreateTradeFlow(CreateTradeDeps deps, CreateTradeUi* ui, std::optional<QString> fromConversation,
                    std::optional<QString> withAccount, QObject* parent = nullptr);

    bool busy() const { return busy_; }
    // Known once a creation succeeded; a later press opens that deal instead of creating.
    const std::optional<TradeCreateResult>& created() const { return created_; }
    std::vector<DealPickedImage> images;

    QCoro::Task<void> submit(create_deal::CreateDealForm form);
    // The number of photos that failed.
    QCoro::Task<int> uploadProductImages(QString tradeId);

Q_SIGNALS:
    void changed();

private:
    void setBusy(bool busy);
    QString keyFor(const TradeCreateDraft& draft);

    CreateTradeDeps deps_;
    CreateTradeUi* ui_;
    std::optional<QString> fromConversation_;
    std::optional<QString> withAccount_;
    bool busy_ = false;
    std::optional<TradeCreateResult> created_;
    std::optional<TradeCreateDraft> createdDraft_;
    // One key per submission of the same content, so a retry after a time-out is the same
    // request to the server.
    QString key_;
    QByteArray keyContent_;
};

// The fee preview under the price: one request per pause of `debounceMs` in the changes,
// and a reply only counts while the amount is still the one it was asked for.
class CreateTradeFees : public QObject {
    Q_OBJECT
public:
    struct Inputs {
        std::function<QString()> amount;
        std::function<QString()> currency;
        std::function<QString()> tradeType;
    };
    CreateTradeFees(std::shared_ptr<DealV2Repository> repository, Inputs inputs, int debounceMs = 450,
                    QObject* parent = nullptr);

    const std::optional<TradeFeesPreview>& preview() const { return preview_; }
    void amountChanged();
    void clear();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> load(QString amount);
    std::shared_ptr<DealV2Repository> repository_;
    Inputs inputs_;
    QTimer timer_;
    std::optional<TradeFeesPreview> preview_;
};
