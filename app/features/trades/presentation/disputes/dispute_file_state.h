#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/features/trades/data/deal_v2_repository.h"
#include "app/features/trades/data/trade_repository.h"
#include "app/features/trades/domain/dispute_rules.h"

// What the dispute file asks of its screen.
class DisputeFileUi {
public:
    virtual ~DisputeFileUi() = default;
    virtual void showSnack(const QString& text) = 0;
    virtual QCoro::Task<std::vector<dispute_rules::EvidencePhoto>> pickImages(int maxCount) = 0;
    // The appeal reason, or nothing when the sheet was dismissed.
    virtual QCoro::Task<std::optional<QString>> appealReason() = 0;
};

struct DisputeFileDeps {
    std::shared_ptr<TradeRepository> trades;
    std::shared_ptr<DealV2Repository> dealV2;
    std::function<QString()> userPhone;
};

// The dispute file of one deal: its loads and the party's actions on it.
class DisputeFileState : public QObject {
    Q_OBJECT
public:
    DisputeFileState(QString tradeId, std::optional<Trade> initial, DisputeFileDeps deps, DisputeFileUi* ui,
                     QObject* parent = nullptr);

    const std::optional<Trade>& trade() const { return trade_; }
    const std::optional<DisputeFile>& file() const { return file_; }
    bool loading() const { return loading_; }
    bool sending() const { return sending_; }
    bool uploading() const { return uploading_; }
    bool appealing() const { return appealing_; }
    const std::optional<QString>& errorCode() const { return errorCode_; }

    // The viewer's side from the deal (its role filled from the phone as the deal page
    // does); nothing while it is unknown, and then nothing is written in its name.
    std::optional<DisputePartyRole> myRole() const;
    bool isSeller() const { return myRole() == DisputePartyRole::seller; }
    bool composerEnabled() const;
    bool formalReply() const;
    QString currency() const { return trade_ ? trade_->currency : QStringLiteral("EGP"); }

    QCoro::Task<void> load();
    // True when the message was accepted (the composer is then cleared).
    QCoro::Task<bool> send(QString text);
    QCoro::Task<void> addEvidence();
    QCoro::Task<void> requestAppeal();

Q_SIGNALS:
    void changed();

private:
    Trade withRole(Trade trade) const;
    QString tradeId_;
    DisputeFileDeps deps_;
    DisputeFileUi* ui_;
    std::optional<Trade> trade_;
    std::optional<DisputeFile> file_;
    bool loading_ = true;
    bool sending_ = false;
    bool uploading_ = false;
    bool appealing_ = false;
    std::optional<QString> errorCode_;
};
