#pragma once

// "Point settings": the point as a place where customers pay (last payment, alerts, the
// payment code and its poster, how the code does, the map, the monthly limit, the way to the
// bank), with the sheets it opens: the transfer to the bank, one text of the point, and the
// map's points as customers see them.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/di/provider_scope.h"
#include "app/core/money/money_write.h"
#include "app/features/cashpoint/data/ccash_repositories.h"
#include "app/features/cashpoint/domain/ccash_point_rules.h"
#include "app/features/cashpoint/domain/ccash_records.h"

class GoldCtaButton;
class ModalOverlay;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ccash {

class CcashPointScreen : public QWidget {
    Q_OBJECT
public:
    explicit CcashPointScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    // What pulling the page down does: every panel's read again, at once.
    void refresh();
    QCoro::Task<> sweepAlerts();
    QCoro::Task<> setPaused(bool paused);
    QCoro::Task<> saveMapFlag(QString flag, bool value);
    // Runs a poster action; any failure says "That did not work. Try again."
    QCoro::Task<> runPosterAction(std::function<QCoro::Task<void>()> action);
    void openNameSheet();
    void openContactSheet(std::optional<QString> contactPhone);
    ModalOverlay* openTransferSheet();
    void openNearbySheet();

private:
    struct Slot {
        QVBoxLayout* layout = nullptr;
        QWidget* body = nullptr;
    };
    void place(Slot& slot, QWidget* next);
    QWidget* lastPaymentPanel(const di::AsyncValue<std::optional<LastPayment>>& v);
    QWidget* alertsPanel(const di::AsyncValue<std::vector<CcashAlert>>& v);
    QWidget* posterPanel(const di::AsyncValue<QrPoster>& v);
    QWidget* analyticsPanel(const di::AsyncValue<QrAnalytics>& v);
    QWidget* mapPanel(const di::AsyncValue<MapSettings>& v);
    QWidget* limitPanel(const di::AsyncValue<VerificationLevel>& v);
    QWidget* transferPanel();

    di::ProviderContainer* container_;
    Slot lastPayment_, alerts_, poster_, analytics_, map_, limit_;
    di::Bindings bindings_{this};
};

// What the transfer's confirmation says: what reaches the bank account, after which fee.
QString transferConfirmText(const VibanQuote& quote);

// Moves money from a collection wallet to the point's bank account after a fee quote.
class TransferSheet : public QWidget {
    Q_OBJECT
public:
    TransferSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent = nullptr);
    QCoro::Task<> getQuote();
    QCoro::Task<> confirm();
    void choose(const QString& vaultId);
    const std::optional<VibanQuote>& quote() const { return quote_; }
    const QString& key() const { return key_; }

private:
    void showWallets(const di::AsyncValue<std::vector<CcashWallet>>& v);
    void render();
    void dropQuote();

    di::ProviderContainer* container_;
    QPointer<ModalOverlay> overlay_;
    QWidget* form_;
    QVBoxLayout* walletSlot_;
    QWidget* walletBody_ = nullptr;
    QLineEdit* amount_;
    QLabel* error_;
    QVBoxLayout* quoteSlot_;
    QWidget* quoteBody_ = nullptr;
    QLabel* sentLine_;
    std::vector<CcashWallet> wallets_;
    std::optional<QString> selected_;
    std::optional<VibanQuote> quote_;
    QString key_;
    bool busy_ = false;
    bool sent_ = false;
    // The transfer's first key is the quote's; once sent it stays with the transfer (wallet,
    // amount) in the session's intents, so a sheet opened again after a lost answer repeats it.
    // Each key taken is the sheet's once: a new attempt of the same transfer gets a new one.
    MoneyWrite transfer_{[this](const MoneyIntent& i) { return takeKey(i); }};
    QString takeKey(const MoneyIntent& intent);
    di::Bindings bindings_{this};
};

// One text of the point: its name (which may wait for review) or the poster's contact.
class SimpleFieldSheet : public QWidget {
    Q_OBJECT
public:
    enum class FieldKind { name, contact };
    SimpleFieldSheet(di::ProviderContainer& c, FieldKind kind, std::optional<QString> contactPhone, ModalOverlay* overlay,
                     QWidget* parent = nullptr);
    QCoro::Task<> submit();

private:
    void refresh();
    di::ProviderContainer* container_;
    FieldKind kind_;
    QPointer<ModalOverlay> overlay_;
    QWidget* form_;
    QLineEdit* field_;
    QLabel* error_;
    QLabel* notice_;
    GoldCtaButton* save_;
    bool busy_ = false;
};

// The public map's points as customers see them; reads only.
class NearbySheet : public QWidget {
    Q_OBJECT
public:
    explicit NearbySheet(di::ProviderContainer& c, QWidget* parent = nullptr);

private:
    QVBoxLayout* slot_;
    QWidget* body_ = nullptr;
    di::Bindings bindings_{this};
};

}  // namespace ccash

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString ccashPointNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
