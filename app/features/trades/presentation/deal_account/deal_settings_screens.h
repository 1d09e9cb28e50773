/*
 * Three widgets that keep the di::ProviderContainer by reference, so the container has to outlive
 * them. Two of them hold a di::Subscription, while the seal screen has its own load() task. Work
 * that waits for an answer is a QCoro task, and flags such as saving_ and loading_ carry its state
 * between suspensions.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/trades/domain/deal_account_rules.h"
#include "app/features/trades/data/deal_seal_repository.h"
#include "app/features/trades/domain/deal_settings.h"

struct DealSettingsState;

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class DealSealFlow;
class ProceedsChoiceTile;

// "My deal settings": default currency, receiving and paying methods, acceptance hours.
class DealSettingsScreen : public QWidget {
    Q_OBJECT
public:
    DealSettingsScreen(di::ProviderContainer& container, std::optional<QString> returnTo, QWidget* parent = nullptr);
    const QString& currency() const { return currency_; }
    QCoro::Task<void> save();
    QCoro::Task<void> useDefaults();
    // Tests only: what switching Visa on for receiving shows instead of the once-a-run notice.
    void setCardNotice(std::function<QCoro::Task<void>(QWidget*)> show) { cardNotice_ = std::move(show); }

private:
    void rebuild();
    void drawBody(const DealSettingsState& state);
    void seed(const DealSettingsBundle& bundle);
    // The method comes by value because a coroutine copies such parameters into its frame; a
    // reference could dangle after the first suspension.
    QCoro::Task<void> toggle(bool receiving, DealPaymentMethodInfo method);
    QCoro::Task<void> feeNotice(DealPaymentMethodInfo method);
    QCoro::Task<void> showCardNotice();
    di::ProviderContainer& container_;
    std::function<QCoro::Task<void>(QWidget*)> cardNotice_;
    std::optional<QString> returnTo_;
    QString currency_ = QStringLiteral("EGP");
    QStringList receive_, pay_;
    QString hours_;
    bool saving_ = false;
    bool seeded_ = false;
    bool formShown_ = false;
    QVBoxLayout* body_;
    // Declared last, so it is destroyed first: the subscription ends before the fields above it
    // are gone.
    di::Subscription sub_;
};

// "Payout account": where a seller's deal money goes.
class PayoutAccountScreen : public QWidget {
    Q_OBJECT
public:
    explicit PayoutAccountScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    // Hands out the screen's own form for editing in place, while errors() below is read-only.
    deal_account::PayoutForm& form() { return form_; }
    const QMap<QString, QString>& errors() const { return errors_; }
    QCoro::Task<void> save();

private:
    void rebuild();
    di::ProviderContainer& container_;
    deal_account::PayoutForm form_;
    QMap<QString, QString> errors_;
    bool seeded_ = false;
    bool saving_ = false;
    // A QPointer turns null when the tile is deleted, so a stale tile can be told from a live one.
    QPointer<ProceedsChoiceTile> proceeds_;
    QVBoxLayout* body_;
    di::Subscription sub_;
};

// "Archive & seal" of a deal's contract.
class DealSealScreen : public QWidget {
    Q_OBJECT
public:
    DealSealScreen(di::ProviderContainer& container, QString tradeId, bool buyer, QWidget* parent = nullptr);

private:
    QCoro::Task<void> load();
    void render();
    QCoro::Task<void> confirmObligation(QString id);
    di::ProviderContainer& container_;
    QString tradeId_;
    bool buyer_;
    // True from the start, so a screen that has no answer yet counts as loading, not as failed or
    // empty.
    bool loading_ = true;
    bool failed_ = false;
    std::optional<DealSealHome> home_;
    DealSealFlow* flow_;
    QVBoxLayout* body_;
};
