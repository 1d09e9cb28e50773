/*
 * Loads and saves a user's deal settings and payout account, over HTTP or from samples held in
 * memory, and remembers dismissed fee notices in a protected store. The HTTP class passes its
 * requests through send(), which turns every HttpFailure into a DealSettingsException by way of
 * mapError(). The mock keeps its state in members and, when given a keep store, writes saved
 * settings there and reads them back on the first fetch. Storage errors are swallowed in the mock
 * and in the notice store, so they never reach the caller.
 */
#include "app/features/trades/data/deal_settings_repository.h"

#include "app/core/json/json_value.h"
#include "app/core/money/money_write.h"

#include "app/core/samples/sample_money_exit.h"
#include "app/core/samples/sample_world.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/network/reply_envelope.h"

DealSettingsException HttpDealSettingsRepository::mapError(const HttpFailure& failure) {
    if (failure.status() == 404) return DealSettingsException(QStringLiteral("DEAL_SETTINGS_UNAVAILABLE"));
    const json::Value& body = failure.body();
    std::optional<QString> code;
    std::optional<QString> field;
    if (body.isObject()) {
        // Each later source overwrites the earlier one, so the most specific wins: error.code "A",
        // code "B" and error.safe.reason "C" together give "C". With none of them the code is
        // "deal_settings_failed".
        code = envelope::errorCode(body);
        if (auto top = ContractRead::textOnlyOf(body["code"])) code = top;
        const json::Value& safe = body["error"]["safe"];
        if (safe.isObject()) {
            if (safe["reason"].isString()) code = safe["reason"].toString();
            if (safe["field"].isString()) field = safe["field"].toString();
        }
    }
    return DealSettingsException(code.value_or(QStringLiteral("deal_settings_failed")), field);
}

QCoro::Task<json::Object> HttpDealSettingsRepository::send(HttpRequest request) {
    std::shared_ptr<HttpClient> client = client_;
    try {
        auto task = client->send(std::move(request));
        const HttpResponse reply = co_await std::move(task);
        // The catch covers the whole exchange, so the methods that call send() need no error
        // handling of their own.
        co_return ContractRead::dataObjectOf(reply.body);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
}

QCoro::Task<DealSettingsBundle> HttpDealSettingsRepository::fetch() {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/me/deal-settings");
    auto task = send(std::move(r));
    const json::Object data = co_await std::move(task);
    co_return DealSettingsBundle::fromJson(data);
}

QCoro::Task<DealSettings> HttpDealSettingsRepository::save(DealSettings settings) {
    HttpRequest r;
    r.method = "PUT";
    r.path = QStringLiteral("/api/v1/me/deal-settings");
    r.body = json::Value(settings.toJson());
    auto task = send(std::move(r));
    const json::Object data = co_await std::move(task);
    // The reply may wrap the settings in a "settings" object or be the settings themselves; both
    // forms are read.
    const json::Value& saved = data.value(u"settings");
    co_return DealSettings::fromJson(saved.isObject() ? saved.toObject() : data);
}

QCoro::Task<PayoutAccount> HttpDealSettingsRepository::savePayoutAccount(PayoutAccount account) {
    HttpRequest r;
    r.method = "PUT";
    r.path = QStringLiteral("/api/v1/me/deal-settings/payout-account");
    r.body = json::Value(account.toJson());
    // A money exit: each save is its own write, sent once.
    r.headers.set("Idempotency-Key", moneyKeyOr(QString()).toUtf8());
    auto task = send(std::move(r));
    const json::Object data = co_await std::move(task);
    const json::Value& saved = data.value(u"payout_account");
    // A reply without a payout_account object still counts as saved, and the caller gets back the
    // account it sent.
    if (saved.isObject()) co_return PayoutAccount::fromJson(saved.toObject());
    co_return account;
}

QCoro::Task<DealSettingsBundle> MockDealSettingsRepository::fetch() {
    // Kept settings are read at most once. The flag is set before the await, so another fetch
    // during the read does not start a second one, and save() sets it too, so older kept settings
    // are not loaded over newer ones.
    if (keep_ && !restored_) {
        restored_ = true;
        std::optional<QString> kept;
        try {
            auto read = keep_->read(kKeptKey);
            kept = co_await std::move(read);
        } catch (...) {
            // nothing kept: the page offers itself as on a first start
        }
        if (kept) {
            // Kept text that does not parse to an object is ignored and the settings in memory
            // stay. Only save() writes this key, so whatever is restored is marked completed.
            const json::Value v = json::parse(kept->toUtf8()).value;
            if (v.isObject()) settings_ = DealSettings::fromJson(v.toObject()).withCompleted(true);
        }
    }
    DealSettingsBundle b;
    b.settings = settings_;
    b.payoutAccount = account_;
    // The ways to pay that the samples offer: the wallet, a card with a gateway fee and one outside the app.
    b.fees.platformFeeRateBps = QStringLiteral("150");
    b.fees.methods = {
        {QStringLiteral("CORVEL_WALLET"), QStringLiteral("محفظة CorvelPay"), QStringLiteral("CorvelPay wallet"), true, std::nullopt, {}, {}},
        {QStringLiteral("VISA"), QStringLiteral("فيزا / بطاقة بنكية"), QStringLiteral("Visa / bank card"), true, QStringLiteral("250"),
         QStringLiteral("يدفع المشتري بالبطاقة ويُحجز المبلغ في الضمان."), QStringLiteral("The buyer pays by card and the amount is held in escrow.")},
        {QStringLiteral("INSTAPAY"), QStringLiteral("إنستا باي"), QStringLiteral("InstaPay"), false, std::nullopt, {}, {}},
    };
    co_return b;
}

QCoro::Task<DealSettings> MockDealSettingsRepository::save(DealSettings settings) {
    // Memory is updated before the store is written, so the next fetch sees the new settings even
    // if the write fails.
    settings_ = settings.withCompleted(true);
    restored_ = true;
    if (keep_) {
        try {
            // Stored as the same JSON that toJson() gives for a server request; fetch() reads it
            // back with fromJson().
            auto write = keep_->write(kKeptKey, QString::fromUtf8(json::serialize(json::Value(settings_.toJson()))));
            co_await std::move(write);
        } catch (...) {
            // kept for this run only
        }
    }
    co_return DealSettings(settings_);
}

QCoro::Task<PayoutAccount> MockDealSettingsRepository::savePayoutAccount(PayoutAccount account) {
    // Where deal money is paid out is a money exit: asked for as before the real request.
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("PAYOUT_ACCOUNT_CHANGE"), QStringLiteral("self"));
    // A refusal throws before anything is changed, so the earlier account stays in force both here
    // and in the sample world.
    if (!co_await std::move(asked)) throw DealSettingsException(QString::fromLatin1(kSampleMoneyExitCancelled));
    account_ = account;
    if (world_) {
        // The sample world gets only the masked reference, never the full one. An account without
        // a masked reference clears the world's payout account instead of leaving the previous one
        // there.
        const std::optional<QString> masked = account.maskedReference();
        world_->setPayoutAccount(masked ? std::optional<SamplePayoutAccount>(SamplePayoutAccount{
                                              *masked, account.accountName, account.type == PayoutAccountType::bankAccount})
                                        : std::nullopt);
    }
    co_return account;
}

// Only the exact text "true" counts as dismissed. A missing entry or a failed read gives false, so
// in doubt the notice is shown.
QCoro::Task<bool> SecureDealPrefsStore::isFeeNoticeDismissed(QString code) {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        auto task = store->read(kKeyPrefix + code);
        const std::optional<QString> v = co_await std::move(task);
        co_return v && *v == QStringLiteral("true");
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<void> SecureDealPrefsStore::dismissFeeNotice(QString code) {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        // One entry per method code: for VISA the key is the prefix followed by "VISA". The value
        // must match the text that isFeeNoticeDismissed() compares with.
        auto task = store->write(kKeyPrefix + code, QStringLiteral("true"));
        co_await std::move(task);
    } catch (...) {
        // A lost dismissal shows the notice once more; nothing else depends on it.
    }
}
