#pragma once

// The merchant's collections outside deals: invoices sent by a channel, message credits,
// instalment plans and the clients who owe him. Nothing here moves money: every write
// records something in the merchant's own book or sends a message. HTTP in "staging" and
// "prod", fixed samples otherwise. No request carries an idempotency key; the shared
// client marks every write of the "merchant" family as one that is never sent twice.

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/http_client.h"
#include "app/core/network/network_providers.h"
#include "app/features/merchant/books/domain/collect_records.h"
#include "app/features/merchant/books/presentation/ledger_providers.h"

class MerchantCollectRepository {
public:
    virtual ~MerchantCollectRepository() = default;
    // Rows of `data` (or of `data.invoices`), in the server's order.
    virtual QCoro::Task<std::vector<MerchantInvoice>> fetchInvoices() = 0;
    virtual QCoro::Task<MerchantInvoice> createInvoice(qint64 amountMinor, QString description, std::optional<QString> buyerName,
                                                       std::optional<QString> buyerPhone) = 0;
    virtual QCoro::Task<InvoiceSendResult> sendInvoice(QString invoiceId, SendChannel channel) = 0;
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
    QCoro::Task<InvoiceSendResult> sendInvoice(QString invoiceId, SendChannel channel) override;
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

// Fixed samples, no state, no network.
class MockMerchantCollectRepository : public MerchantCollectRepository {
public:
    QCoro::Task<std::vector<MerchantInvoice>> fetchInvoices() override;
    QCoro::Task<MerchantInvoice> createInvoice(qint64 amountMinor, QString description, std::optional<QString> buyerName,
                                               std::optional<QString> buyerPhone) override;
    QCoro::Task<InvoiceSendResult> sendInvoice(QString invoiceId, SendChannel channel) override;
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
    // What the merchant does is kept for the run: new and sent invoices, the customers of new
    // plans, notes, new labels.
    std::vector<MerchantInvoice> invoices_ = sampleInvoices();
    std::vector<MerchantClient> newClients_;
    std::vector<std::pair<ClientKey, ClientNote>> notes_;
    std::vector<ClientLabel> labels_;
    int serial_ = 0;
};

inline const di::Provider<std::shared_ptr<MerchantCollectRepository>> merchantCollectRepositoryProvider{
    "merchantCollectRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<MerchantCollectRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpMerchantCollectRepository>(ref.watch(dioProvider));
        return std::make_shared<MockMerchantCollectRepository>();
    }};

inline const di::FutureProvider<std::vector<MerchantInvoice>> merchantInvoicesProvider{
    "merchantInvoicesProvider", [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchInvoices(); }, true};

inline const di::FutureProvider<MessageCredits> messageCreditsProvider{
    "messageCreditsProvider", [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchCredits(); }, true};

inline const di::FutureProviderFamily<InstalmentPlanDetail, QString> instalmentPlanProvider{
    "instalmentPlanProvider", [](di::Ref& ref, const QString& id) { return ref.watch(merchantCollectRepositoryProvider)->fetchPlan(id); },
    true};

// The debtors' order, kept for the run; the sort chips set it.
inline const di::StateNotifierProvider<BooksChoice<ClientSort>> clientSortProvider{
    "clientSortProvider", [](di::Ref&) { return std::make_shared<BooksChoice<ClientSort>>(ClientSort::overdueFirst); }};

inline const di::FutureProvider<std::vector<MerchantClient>> merchantClientsProvider{
    "merchantClientsProvider",
    [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchClients(ref.watch(clientSortProvider)); }, true};

// Keyed by the (id, phone) pair by value, so two watchers of one client share one request.
inline const di::FutureProviderFamily<ClientHealth, ClientKey> clientHealthProvider{
    "clientHealthProvider", [](di::Ref& ref, const ClientKey& k) { return ref.watch(merchantCollectRepositoryProvider)->fetchClientHealth(k); },
    true};
inline const di::FutureProviderFamily<ClientStatement, ClientKey> clientStatementProvider{
    "clientStatementProvider",
    [](di::Ref& ref, const ClientKey& k) { return ref.watch(merchantCollectRepositoryProvider)->fetchClientStatement(k); }, true};
inline const di::FutureProviderFamily<ClientCard, ClientKey> clientCardProvider{
    "clientCardProvider", [](di::Ref& ref, const ClientKey& k) { return ref.watch(merchantCollectRepositoryProvider)->fetchClientCard(k); },
    true};

inline const di::FutureProvider<std::vector<ClientLabel>> clientLabelsProvider{
    "clientLabelsProvider", [](di::Ref& ref) { return ref.watch(merchantCollectRepositoryProvider)->fetchLabels(); }, true};
