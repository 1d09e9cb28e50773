/*
 * Handles sending the deal wallet's balance to an account: it reads and sets where proceeds go,
 * quotes a transfer and carries it out. One implementation talks to the server, the other plays
 * the same steps on a sample world, and the provider picks between them by environment. A send
 * carries an idempotency key, and its failure tells whether the money may have moved, so callers
 * must not take every error for a refusal. The loaders near the end turn errors of the two reads
 * into default values; nothing does that for a send.
 */
#include "app/features/wallet/data/deal_wallet_send_repository.h"

#include <utility>

#include "app/core/network/http_client.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"
#include "app/core/contracts/contract_read.h"

namespace {
const QString kDealProceedsPath = QStringLiteral("/api/v1/me/deal-settings/proceeds");
const QString kDealQuotePath = QStringLiteral("/api/v1/me/deal-settings/send-to-account/quote");
const QString kDealSendPath = QStringLiteral("/api/v1/me/deal-settings/send-to-account");

// The reply's data object, or the body itself when it has no envelope.
json::Object dealWalletData(const json::Value& body) {
    // A body that is not an object, such as a list or plain text, gives an empty object, so the
    // decoders see absent members.
    if (!body.isObject()) return {};
    const json::Value& data = body["data"];
    // Both {"data":{"net_minor":5}} and {"net_minor":5} lead to the object that holds net_minor. A
    // null data member counts as no envelope.
    return ContractRead::objectOrEmptyOf(data.isNull() ? body : data);
}

// Zero stands for a real zero and for an unreadable amount alike. send() does not use this helper
// for the net amount, because there the two must be told apart.
qint64 dealWalletInt(const json::Value& v) { return ContractRead::integerDigitsOf(v).value_or(0); }

std::optional<QString> dealWalletOptText(const json::Object& o, QStringView key) {
    const json::Value* v = o.find(key);
    if (!v || v->isNull()) return std::nullopt;
    return ContractRead::anyTextOf(*v, QStringLiteral("null"));
}

bool dealWalletIsNotFound(const HttpFailure& f) { return f.response() && f.response()->status == 404; }
}  // namespace

ProceedsChoice ProceedsChoice::fromJson(const json::Object& d) {
    return ProceedsChoice{ContractRead::isTrueOf(d[u"proceeds_to_account"]), ContractRead::isTrueOf(d[u"payout_direct"]),
                          ContractRead::isTrueOf(d[u"has_payable_account"])};
}

DealWalletSendQuote DealWalletSendQuote::fromJson(const json::Object& d) {
    DealWalletSendQuote q;
    const json::Value& verified = d[u"identity_verified"];
    // Only an explicit JSON false marks the identity as unverified; null or the text "false"
    // counts as verified.
    q.identityVerified = !(verified.isBool() && !verified.toBool());
    q.available = ContractRead::isTrueOf(d[u"available"]);
    q.balanceMinor = dealWalletInt(d[u"balance_minor"]);
    q.minMinor = dealWalletInt(d[u"min_minor"]);
    q.amountMinor = dealWalletInt(d[u"amount_minor"]);
    q.feeMinor = dealWalletInt(d[u"fee_minor"]);
    q.netMinor = dealWalletInt(d[u"net_minor"]);
    // Without an account object the account fields keep the defaults of the quote, and decoding
    // goes on.
    if (d[u"account"].isObject()) {
        const json::Object& a = d[u"account"].toObject();
        q.maskedRef = dealWalletOptText(a, u"masked_ref");
        q.accountName = dealWalletOptText(a, u"account_name");
        // The match is exact and case-sensitive, so "iban" does not count as an IBAN account.
        q.ibanAccount = a[u"type"].isString() && a[u"type"].toString() == QStringLiteral("IBAN");
    }
    if (d[u"in_flight"].isObject()) q.inFlightMinor = dealWalletInt(d[u"in_flight"].toObject()[u"amount_minor"]);
    return q;
}

// A code at the top level of the body wins over error.code, and the general code remains when
// neither is a text. The second argument of the exception is false for a 4xx reply such as 409,
// and true for a 503 or a failure with no response, where the transfer may have gone through.
DealWalletSendException mapDealWalletSendFailure(const HttpFailure& failure) {
    QString code = QStringLiteral("deal_wallet_send_failed");
    if (failure.response()) {
        const json::Value& body = failure.response()->body;
        if (body.isObject() && body["code"].isString()) code = body["code"].toString();
        else if (body.isObject() && body["error"].isObject() && body["error"]["code"].isString())
            code = body["error"]["code"].toString();
    }
    // Only a refusal of the server itself means the money stayed.
    const int status = failure.status();
    const bool refused = failure.response() && status >= 400 && status < 500;
    return DealWalletSendException(code, !refused);
}

// As a coroutine with by-value parameters it holds its own share of the client, which therefore
// stays alive until the reply arrives.
QCoro::Task<HttpResponse> HttpDealWalletSendRepository::call(std::shared_ptr<HttpClient> client, HttpRequest request) {
    auto t = client->send(std::move(request));
    co_return co_await std::move(t);
}

QCoro::Task<ProceedsChoice> HttpDealWalletSendRepository::proceeds() {
    HttpRequest r;
    r.path = kDealProceedsPath;
    try {
        auto t = call(client_, std::move(r));
        const HttpResponse reply = co_await std::move(t);
        co_return ProceedsChoice::fromJson(dealWalletData(reply.body));
    } catch (const HttpFailure& f) {
        // For the two reads a 404 means the default value, not an error. setProceeds and send have
        // no such case, so there a 404 is thrown like other failures.
        if (dealWalletIsNotFound(f)) co_return ProceedsChoice{};
        throw mapDealWalletSendFailure(f);
    }
}

QCoro::Task<bool> HttpDealWalletSendRepository::setProceeds(bool toAccount) {
    HttpRequest r;
    r.method = "PUT";
    r.path = kDealProceedsPath;
    r.body = json::Value(json::Object{{QStringLiteral("to_account"), toAccount}});
    try {
        auto t = call(client_, std::move(r));
        const HttpResponse reply = co_await std::move(t);
        // Returns the setting the reply reports, not the one asked for, so callers should show
        // this result and not their own argument.
        co_return ContractRead::isTrueOf(dealWalletData(reply.body)[u"proceeds_to_account"]);
    } catch (const HttpFailure& f) {
        throw mapDealWalletSendFailure(f);
    }
}

QCoro::Task<DealWalletSendQuote> HttpDealWalletSendRepository::quote(std::optional<qint64> amountMinor) {
    HttpRequest r;
    r.path = kDealQuotePath;
    // Without an amount the parameter is left out, which leaves the choice of amount to the
    // server.
    if (amountMinor) r.query.emplace_back(QStringLiteral("amount_minor"), QString::number(*amountMinor));
    try {
        auto t = call(client_, std::move(r));
        const HttpResponse reply = co_await std::move(t);
        co_return DealWalletSendQuote::fromJson(dealWalletData(reply.body));
    } catch (const HttpFailure& f) {
        if (dealWalletIsNotFound(f)) co_return DealWalletSendQuote{};
        throw mapDealWalletSendFailure(f);
    }
}

QCoro::Task<qint64> HttpDealWalletSendRepository::send(qint64 amountMinor, QString idempotencyKey) {
    HttpRequest r;
    r.method = "POST";
    r.path = kDealSendPath;
    // The amount travels as decimal text: 2500 is sent as "2500".
    r.body = json::Value(json::Object{{QStringLiteral("amount_minor"), QString::number(amountMinor)}});
    // To repeat a send whose outcome is uncertain, pass the same key again; a new key marks a new
    // transfer.
    r.headers.set("Idempotency-Key", idempotencyKey.toUtf8());
    try {
        auto t = call(client_, std::move(r));
        const HttpResponse reply = co_await std::move(t);
        const std::optional<qint64> net = ContractRead::integerDigitsOf(dealWalletData(reply.body)[u"net_minor"]);
        // The request has already succeeded at this point, so a missing net amount gets its own
        // exception. Returning 0 or a refusal here would invite the user to send again.
        if (!net) throw DealWalletSendException::doneUnreadable();
        co_return *net;
    } catch (const HttpFailure& f) {
        throw mapDealWalletSendFailure(f);
    }
}

QCoro::Task<ProceedsChoice> MockDealWalletSendRepository::proceeds() {
    co_return ProceedsChoice{toAccount_, false, world_ && world_->payoutAccount()};
}

QCoro::Task<bool> MockDealWalletSendRepository::setProceeds(bool toAccount) {
    toAccount_ = toAccount;
    co_return std::as_const(toAccount_);
}

QCoro::Task<DealWalletSendQuote> MockDealWalletSendRepository::quote(std::optional<qint64> amountMinor) {
    DealWalletSendQuote q;
    // With no sample world the default quote is returned, whereas send() throws in the same state.
    if (!world_) co_return q;
    q.identityVerified = world_->verified();
    q.available = true;
    q.balanceMinor = world_->dealWalletMinor();
    q.minMinor = kSampleMinMinor;
    // No amount means a quote for the whole balance.
    q.amountMinor = amountMinor.value_or(q.balanceMinor);
    // An amount no larger than the fee is quoted without one, which keeps the net amount from
    // falling below zero.
    q.feeMinor = q.amountMinor > kSampleFeeMinor ? kSampleFeeMinor : 0;
    q.netMinor = q.amountMinor - q.feeMinor;
    if (const std::optional<SamplePayoutAccount>& account = world_->payoutAccount()) {
        q.maskedRef = account->maskedRef;
        q.accountName = account->accountName;
        q.ibanAccount = account->iban;
    }
    co_return q;
}

QCoro::Task<qint64> MockDealWalletSendRepository::send(qint64 amountMinor, QString idempotencyKey) {
    if (!world_) throw DealWalletSendException(QStringLiteral("PAYOUT_RAIL_UNAVAILABLE"));
    // A repeated key returns the recorded net amount before the other checks run, so the repeat
    // neither asks for authorization nor books a second time.
    if (const auto found = done_.constFind(idempotencyKey); !idempotencyKey.isEmpty() && found != done_.constEnd()) co_return *found;
    if (!world_->verified()) throw DealWalletSendException(QStringLiteral("IDENTITY_NOT_VERIFIED"));
    if (!world_->payoutAccount()) throw DealWalletSendException(QStringLiteral("PAYOUT_ACCOUNT_REQUIRED"));
    if (amountMinor < kSampleMinMinor) throw DealWalletSendException(QStringLiteral("AMOUNT_BELOW_MINIMUM"));
    // Authorization comes after the checks, so a send that they refuse never asks for it, and
    // before the booking, so a cancelled one leaves the sample world unchanged.
    auto ask = sampleMoneyExitAuthorized(QStringLiteral("WALLET_OUT"), QStringLiteral("self"));
    if (!co_await std::move(ask)) throw DealWalletSendException(QString::fromLatin1(kSampleMoneyExitCancelled));
    try {
        world_->book(SampleMove::dealWalletOut, amountMinor, QStringLiteral("حسابك البنكي"), QStringLiteral("Your bank account"));
    } catch (const SampleWorldRefusal& r) {
        // The world can still refuse the booking; its code is passed on so that callers handle one
        // exception type.
        throw DealWalletSendException(r.code);
    }
    const qint64 net = amountMinor - kSampleFeeMinor;
    // Recorded only once the booking has succeeded, so a refused or cancelled send can be tried
    // again with the same key. Sends with an empty key are not recorded, and each one books anew.
    if (!idempotencyKey.isEmpty()) done_.insert(idempotencyKey, net);
    co_return net;
}

// Any exception becomes the default quote, so whoever awaits this cannot tell a failed read from a
// 404. Call quote() directly where the error matters.
QCoro::Task<DealWalletSendQuote> loadDealWalletSendQuote(std::shared_ptr<DealWalletSendRepository> repository) {
    try {
        auto t = repository->quote();
        co_return co_await std::move(t);
    } catch (...) {
        co_return DealWalletSendQuote{};
    }
}

QCoro::Task<ProceedsChoice> loadProceedsChoice(std::shared_ptr<DealWalletSendRepository> repository) {
    try {
        auto t = repository->proceeds();
        co_return co_await std::move(t);
    } catch (...) {
        co_return ProceedsChoice{};
    }
}

const di::Provider<std::shared_ptr<DealWalletSendRepository>> dealWalletSendRepositoryProvider{
    "dealWalletSendRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<DealWalletSendRepository> {
        const AppEnv env = ref.watch(appConfigProvider).env();
        // Staging and prod are named one by one, so every other environment, including one added
        // later, gets the mock.
        if (env == AppEnv::staging || env == AppEnv::prod) return std::make_shared<HttpDealWalletSendRepository>(ref.watch(dioProvider));
        return std::make_shared<MockDealWalletSendRepository>(ref.watch(sampleWorldProvider));
    }};

const di::FutureProvider<DealWalletSendQuote> dealWalletSendQuoteProvider{
    "dealWalletSendQuoteProvider",
    [](di::Ref& ref) { return loadDealWalletSendQuote(ref.watch(dealWalletSendRepositoryProvider)); }, true};

const di::FutureProvider<ProceedsChoice> proceedsChoiceProvider{
    "proceedsChoiceProvider", [](di::Ref& ref) { return loadProceedsChoice(ref.watch(dealWalletSendRepositoryProvider)); },
    true};
