#pragma once

// The merchant's collections outside deals: invoices sent by a channel, message credits,
// instalment plans and the clients who owe him. Only sending an invoice charges money (a paid
// message): it carries an idempotency key, so a retry after a lost answer charges once. The
// other writes record something in the merchant's own book and carry none; the shared client
// marks every write of the "merchant" family as one that is never sent twice. HTTP in
// "staging" and "prod", fixed samples otherwise.

#include <QDate>
#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/money/money_write.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/merchant/books/data/books_choice.h"
#include "app/features/merchant/books/domain/collect_records.h"
#include "app/features/merchant/domain/merchant_records.h"

// A failed invoice send: its code, and whether the message may have gone out (and been charged).
class CollectSendException : public MerchantDataException, public MoneyOutcomeHint {
public:
    CollectSendException(QString code, std::optional<MoneyOutcome> outcome) : MerchantDataException(std::move(code)), outcome_(outcome) {}
    std::optional<MoneyOutcome> moneyOutcome() const override { return outcome_; }

private:
    std::optional<MoneyOutcome> outcome_;
};

class MerchantCollectRepository {
public:
    virtual ~MerchantCollectRepository() = default;
    // Rows of `data` (or of `data.invoices`), in the server's order.
    virtual QCoro::Task<std::vector<MerchantInvoice>> fetchInvoices() = 0;
    virtual QCoro::Task<MerchantInvoice> createInvoice(qint64 amountMinor, QString description, std::optional<QString> buyerName,
                                                       std::optional<QString> buyerPhone) = 0;
    // `key` travels as "Idempotency-Key". Failures are CollectSendException (outcome kept).
    virtual QCoro::Task<InvoiceSendResult> sendInvoice(QString invoiceId, SendChannel channel, QString key) = 0;
    virtual QCoro::Task<void> cancelInvoice(QString invoiceId) = 0;
    virtual QCoro::Task<MessageCredits> fetchCredits() = 0;

    virtual QCoro::Task<InstalmentPlanDetail> fetchPlan(QString planId) = 0;
    virtual QCoro::Task<InstalmentPlanDetail> createPlan(NewInstalmentPlan plan) = 0;
    virtual QCoro::Task<void> markInstalmentPaid(QString instalmentId) = 0;
    // The reminders sent so far, as the server counts them.
    virtual QCoro::Task<qint64> remindInstalment(QString instalmentId, SendChannel channel) = 0;

    // Rows of `data` (or of `data.clients`), in the server's order for that sort.
    virtual QCoro::Task<std::vector<MerchantClient>> fetchClients(ClientSort sort) = 0;
    virtual QCoro::Task<ClientHealth> fetchClientHealth(ClientKey client) = 0;
    virtual QCoro::Task<ClientStatement> fetchClientStatement(ClientKey client) = 0;
    virtual QCoro::Task<ClientCard> fetchClientCard(ClientKey client) = 0;
    virtual QCoro::Task<void> addClientNote(QString note, ClientKey client) = 0;
    virtual QCoro::Task<std::vector<ClientLabel>> fetchLabels() = 0;
    virtual QCoro::Task<ClientLabel> createLabel(QString name, QString colorHex) = 0;
    virtual QCoro::Task<void> assignLabel(QString labelId, ClientKey client) = 0;
    virtual QCoro::Task<void> removeLabel(QString labelId, ClientKey client) = 0;
};

class HttpMerchantCollectRepository : public MerchantCollectRepository {
public:
    explicit HttpMerchantCollectRepository(std::shared_ptr<HttpClient> client) : client_(std::move(client)) {}
    QCoro::Task<std::vector<MerchantInvoice>> fetchInvoices() override;
    QCoro::Task<MerchantInvoice> createInvoice(qint64 amountMinor, QString description, std::optional<QString> buyerName,
                                               std::optional<QString> buyerPhone) override;
    QCoro::Task<InvoiceSendResult> sendInvoice(QString invoiceId, SendChannel channel, QString key) override;
    QCoro::Task<void> cancelInvoice(QString invoiceId) override;
    QCoro::Task<MessageCredits> fetchCredits() override;
    QCoro::Task<InstalmentPlanDetail> fetchPlan(QString planId) override;
    QCoro::Task<InstalmentPlanDetail> createPlan(NewInstalmentPlan plan) override;
    QCoro::Task<void> markInstalmentPaid(QString instalmentId) override;
    QCoro::Task<qint64> remindInstalment(QString instalmentId, SendChannel channel) override;
    QCoro::Task<std::vector<MerchantClient>> fetchClients(ClientSort sort) override;
    QCoro::Task<ClientHealth> fetchClientHealth(ClientKey client) override;
    QCoro::Task<ClientStatement> fetchClientStatement(ClientKey client) override;
    QCoro::Task<ClientCard> fetchClientCard(ClientKey client) override;
    QCoro::Task<void> addClientNote(QString note, ClientKey client) override;
    QCoro::Task<std::vector<ClientLabel>> fetchLabels() override;
    QCoro::Task<ClientLabel> createLabel(QString name, QString colorHex) override;
    QCoro::Task<void> assignLabel(QString labelId, ClientKey client) override;
    QCoro::Task<void> removeLabel(QString labelId, ClientKey client) override;

private:
    std::shared_ptr<HttpClient> client_;
};

// Samples kept for the run, no network.
class MockMerchantCollectRepository : public MerchantCollectRepository {
public:
    // `shiftDays` moves every sample date that many days (the dev run dates them by its own clock).
    explicit MockMerchantCollectRepository(qint64 shiftDays = 0);
    // The day the books' samples were written, shared with the ledger's samples so both move alike.
    static QDate samplesWritten() { return QDate(2026, 12, 16); }

    QCoro::Task<std::vector<MerchantInvoice>> fetchInvoices() override;
    QCoro::Task<MerchantInvoice> createInvoice(qint64 amountMinor, QString description, std::optional<QString> buyerName,
                                               std::optional<QString> buyerPhone) override;
    QCoro::Task<InvoiceSendResult> sendInvoice(QString invoiceId, SendChannel channel, QString key) override;
    QCoro::Task<void> cancelInvoice(QString invoiceId) override;
    QCoro::Task<MessageCredits> fetchCredits() override;
    QCoro::Task<InstalmentPlanDetail> fetchPlan(QString planId) override;
    QCoro::Task<InstalmentPlanDetail> createPlan(NewInstalmentPlan plan) override;
    QCoro::Task<void> markInstalmentPaid(QString instalmentId) override;
    QCoro::Task<qint64> remindInstalment(QString instalmentId, SendChannel channel) override;
    QCoro::Task<std::vector<MerchantClient>> fetchClients(ClientSort sort) override;
    QCoro::Task<ClientHealth> fetchClientHealth(ClientKey client) override;
    QCoro::Task<ClientStatement> fetchClientStatement(ClientKey client) override;
    QCoro::Task<ClientCard> fetchClientCard(ClientKey client) override;
    QCoro::Task<void> addClientNote(QString note, ClientKey client) override;
    QCoro::Task<std::vector<ClientLabel>> fetchLabels() override;
    QCoro::Task<ClientLabel> createLabel(QString name, QString colorHex) override;
    QCoro::Task<void> assignLabel(QString labelId, ClientKey client) override;
    QCoro::Task<void> removeLabel(QString labelId, ClientKey client) override;

    static std::vector<MerchantInvoice> sampleInvoices();
    static InstalmentPlanDetail samplePlan();

private:
    QString dated(const char* iso) const;
    InstalmentPlanDetail datedPlan() const;

    qint64 shiftDays_ = 0;
    // A send through Corvel takes its credits, as the server charges them; too few refuses.
    bool spendCredits(SendChannel channel);

    // What the merchant does is kept for the run: new and sent invoices, the credits their sends
    // used, the customers of new plans, notes, new labels.
    std::vector<MerchantInvoice> invoices_;
    MessageCredits credits_{12, 8};
    std::vector<MerchantClient> newClients_;
    std::vector<std::pair<ClientKey, ClientNote>> notes_;
    std::vector<ClientLabel> labels_;
    int serial_ = 0;
};

extern const di::Provider<std::shared_ptr<MerchantCollectRepository>> merchantCollectRepositoryProvider;

extern const di::FutureProvider<std::vector<MerchantInvoice>> merchantInvoicesProvider;

extern const di::FutureProvider<MessageCredits> messageCreditsProvider;

extern const di::FutureProviderFamily<InstalmentPlanDetail, QString> instalmentPlanProvider;

// The debtors' order, kept for the run; the sort chips set it.
extern const di::StateNotifierProvider<BooksChoice<ClientSort>> clientSortProvider;

extern const di::FutureProvider<std::vector<MerchantClient>> merchantClientsProvider;

// Keyed by the (id, phone) pair by value, so two watchers of one client share one request.
extern const di::FutureProviderFamily<ClientHealth, ClientKey> clientHealthProvider;
extern const di::FutureProviderFamily<ClientStatement, ClientKey> clientStatementProvider;
extern const di::FutureProviderFamily<ClientCard, ClientKey> clientCardProvider;

extern const di::FutureProvider<std::vector<ClientLabel>> clientLabelsProvider;
