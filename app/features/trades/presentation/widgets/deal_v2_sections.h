#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/money/money_write.h"
#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/data/trade_media_picker.h"
#include "app/features/trades/domain/trade.h"

// The deal page's sections that load their own data once when created. A failed load
// shows the empty form, never a message.

// The seller's photos of the goods; the seller adds up to five while the deal is unpaid.
class ProductImagesSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxImages = 5;
    using Snack = std::function<void(const QString&)>;
    // Gives the bytes of a thumbnail's address; a failure shows the placeholder.
    using ThumbnailLoader = std::function<QCoro::Task<QByteArray>(QString url)>;
    ProductImagesSection(QString tradeId, bool canAdd, std::shared_ptr<DealV2Repository> repository,
                         std::shared_ptr<TradeInspectionMediaPicker> picker = nullptr, Snack snack = nullptr,
                         ThumbnailLoader thumbnails = nullptr, QWidget* parent = nullptr);
    bool loading() const { return loading_; }
    bool uploading() const { return uploading_; }
    const std::vector<TradeProductImage>& images() const { return images_; }
    QCoro::Task<void> load();
    QCoro::Task<void> addImage();
    static QString addLabel(int count);
    // Thumbnails come over https only, through a client without the session.
    static ThumbnailLoader httpsThumbnails(std::shared_ptr<HttpClient> client);

private:
    void render();
    QCoro::Task<void> loadThumbnail(QString url, QPointer<QLabel> target);
    QString tradeId_;
    bool canAdd_;
    std::shared_ptr<DealV2Repository> repository_;
    std::shared_ptr<TradeInspectionMediaPicker> picker_;
    Snack snack_;
    ThumbnailLoader thumbnails_;
    std::vector<TradeProductImage> images_;
    bool loading_ = true;
    bool uploading_ = false;
    QWidget* body_ = nullptr;
};

// The deal's events as a vertical list of labelled, dated rows.
class DealTimelineSection : public QWidget {
    Q_OBJECT
public:
    DealTimelineSection(QString tradeId, std::shared_ptr<DealV2Repository> repository, QWidget* parent = nullptr);
    bool loading() const { return loading_; }
    const std::vector<TradeTimelineEvent>& events() const { return events_; }
    QCoro::Task<void> load();
    static QString labelFor(const QString& eventType);

private:
    void render();
    QString tradeId_;
    std::shared_ptr<DealV2Repository> repository_;
    std::vector<TradeTimelineEvent> events_;
    bool loading_ = true;
    QWidget* body_ = nullptr;
};

// The deal's milestones with the due one marked; the seller reports its shipment, the buyer
// releases its money. Only the running milestone's button is disabled.
class StagedMilestonesSection : public QWidget {
    Q_OBJECT
public:
    using Snack = std::function<void(const QString&)>;
    StagedMilestonesSection(QString tradeId, QString currency, bool isSeller, bool isBuyer,
                            std::shared_ptr<DealV2Repository> repository, Snack snack = nullptr, QWidget* parent = nullptr);
    bool loading() const { return loading_; }
    const std::optional<std::vector<TradeMilestone>>& milestones() const { return milestones_; }
    std::optional<qint64> running() const { return running_; }
    QCoro::Task<void> load();
    QCoro::Task<void> deliver(qint64 milestone);
    QCoro::Task<void> release(qint64 milestone);
    // The session's money intents: a section rebuilt by a reload finds a release's kept key.
    void useIntents(std::shared_ptr<MoneyIntents> intents) { releaseWrite_.useIntents(std::move(intents)); }

private:
    QCoro::Task<void> act(qint64 milestone, bool release);
    void render();
    QString tradeId_;
    QString currency_;
    bool isSeller_;
    bool isBuyer_;
    std::shared_ptr<DealV2Repository> repository_;
    Snack snack_;
    std::optional<std::vector<TradeMilestone>> milestones_;
    std::optional<qint64> running_;
    static QString releaseKeyFor(const MoneyIntent& intent);
    MoneyWrite releaseWrite_{&StagedMilestonesSection::releaseKeyFor};  // a release's key until a definite answer
    bool loading_ = true;
    QWidget* body_ = nullptr;
};

class FundingLimitHint : public QWidget {
    Q_OBJECT
public:
    FundingLimitHint(QString amountMinor, QString currency, QString tradeType, std::shared_ptr<DealV2Repository> repository,
                     QWidget* parent = nullptr);
    bool loading() const { return loading_; }
    const std::optional<TradeFundingLimit>& limit() const { return limit_; }
    QCoro::Task<void> load();
    // 150000 minor units are sent as "1500.00"; nothing for 0, less, or unreadable text.
    static std::optional<QString> poundsText(const QString& amountMinor);

private:
    void render();
    QString amountMinor_;
    QString currency_;
    QString tradeType_;
    std::shared_ptr<DealV2Repository> repository_;
    std::optional<TradeFundingLimit> limit_;
    bool loading_ = true;
    QLabel* label_;
};
