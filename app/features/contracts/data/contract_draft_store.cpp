/*
 * Keeps an unfinished contract wizard in protected storage, one entry per user key, so it can be
 * picked up later. An entry is the save time in milliseconds, a bar and the draft as JSON. Reading
 * checks the time first, removes an entry that is too old, and then rebuilds the draft field by
 * field. Storage failures are swallowed throughout: a draft that cannot be read counts as absent,
 * and one that cannot be saved or cleared raises no error.
 */
#include "app/features/contracts/data/contract_draft_store.h"

#include <QTimeZone>

#include <algorithm>

#include "app/features/contracts/domain/contract.h"

namespace {

// Writes local wall-clock time without an offset. On a machine at UTC+3, 10:00 UTC on 2 August
// 2026 becomes 2026-08-02T13:00:00.000.
QString draftDateText(const QDateTime& value) {
    const QDateTime local = value.toLocalTime();
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return text;
}

std::optional<QDateTime> draftReadDate(const json::Object& o, const char* key) {
    const json::Value& v = o.value(QString::fromLatin1(key));
    if (!v.isString()) return std::nullopt;
    return contractParseDateTime(v.toString());
}

QString draftReadText(const json::Object& o, const char* key) {
    const json::Value& v = o.value(QString::fromLatin1(key));
    return v.isString() ? v.toString() : QString();
}

// Reads a whole number and forces it into 0 to high; anything that is not an integer gives 0. With
// high 3, a stored 7 gives 3 and -2 gives 0.
int draftReadClamped(const json::Object& o, const char* key, int high) {
    const json::Value& v = o.value(QString::fromLatin1(key));
    if (!v.isInteger()) return 0;
    const std::optional<qint64> n = v.toInt64();
    // An integer too large for 64 bits still has a sign in its text, so it is clamped to the
    // nearer end like any other number.
    if (!n) return v.numberText().startsWith('-') ? 0 : high;
    return int(std::clamp<qint64>(*n, 0, high));
}

// Awaits a step and drops whatever it throws, for callers that will not look at the result.
QCoro::Task<void> draftSwallow(QCoro::Task<void> step) {
    try {
        co_await std::move(step);
    } catch (...) {
    }
}

}  // namespace

// Optional values are left out when unset, and fromJson reads a missing key back as unset. The
// keys must stay in step with those in fromJson.
json::Object ContractWizardDraft::toJson() const {
    json::Object o;
    o.insert(QStringLiteral("template_code"), templateCode);
    o.insert(QStringLiteral("step"), step);
    o.insert(QStringLiteral("my_role_b"), myRoleIsB);
    o.insert(QStringLiteral("title"), title);
    o.insert(QStringLiteral("amount"), amount);
    json::Object fields;
    for (auto it = fieldValues.begin(); it != fieldValues.end(); ++it) fields.insert(it.key(), it.value());
    o.insert(QStringLiteral("field_values"), std::move(fields));
    o.insert(QStringLiteral("standalone_location"), standaloneLocation);
    if (deliveryType) o.insert(QStringLiteral("delivery_type"), *deliveryType);
    o.insert(QStringLiteral("witnesses_required"), witnessesRequired);
    if (startDate) o.insert(QStringLiteral("start_date"), draftDateText(*startDate));
    if (endDate) o.insert(QStringLiteral("end_date"), draftDateText(*endDate));
    return o;
}

// Only the template code is essential: without a non-empty one there is no draft. Every other
// field falls back to a default if it has the wrong type, so one damaged value does not cost the
// user the rest.
std::optional<ContractWizardDraft> ContractWizardDraft::fromJson(const json::Value& value) {
    if (!value.isObject()) return std::nullopt;
    const json::Object& o = value.toObject();
    const json::Value& code = o.value(u"template_code");
    if (!code.isString() || code.toString().isEmpty()) return std::nullopt;
    ContractWizardDraft d;
    d.templateCode = code.toString();
    // The wizard's steps run from 0 to 3, so a stored value outside them cannot open a page that
    // does not exist.
    d.step = draftReadClamped(o, "step", 3);
    const json::Value& roleB = o.value(u"my_role_b");
    d.myRoleIsB = roleB.isBool() && roleB.toBool();
    d.title = draftReadText(o, "title");
    d.amount = draftReadText(o, "amount");
    if (const json::Value& fields = o.value(u"field_values"); fields.isObject())
        for (const auto& [key, v] : fields.toObject())
            if (v.isString()) d.fieldValues.insert(key, v.toString());
    d.standaloneLocation = draftReadText(o, "standalone_location");
    if (const json::Value& t = o.value(u"delivery_type"); t.isString()) d.deliveryType = t.toString();
    d.witnessesRequired = draftReadClamped(o, "witnesses_required", 2);
    d.startDate = draftReadDate(o, "start_date");
    d.endDate = draftReadDate(o, "end_date");
    return d;
}

// An empty clock is replaced by the system time. A supplied one must also count milliseconds since
// the epoch, because its values are stored and compared with kMaxAgeMs.
SecureContractDraftStore::SecureContractDraftStore(std::shared_ptr<ProtectedStore> store, Clock now)
    : store_(std::move(store)), now_(now ? std::move(now) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })) {}

QCoro::Task<std::optional<ContractWizardDraft>> SecureContractDraftStore::read(QString userId) {
    std::shared_ptr<ProtectedStore> store = store_;
    const QString key = keyFor(userId);
    try {
        auto task = store->read(key);
        const std::optional<QString> stored = co_await std::move(task);
        if (!stored) co_return std::nullopt;
        // Only the first bar separates the two parts, so bars inside the user's texts do no harm.
        // In 1700000000000|{...} the left part is the save time and the rest is JSON.
        const qsizetype bar = stored->indexOf(QLatin1Char('|'));
        if (bar < 0) co_return std::nullopt;
        bool ok = false;
        const qint64 savedAt = stored->left(bar).toLongLong(&ok);
        if (!ok) co_return std::nullopt;
        // A draft exactly kMaxAgeMs old is still used. Only expiry deletes the entry; malformed
        // text is ignored and left in place.
        if (now_() - savedAt > kMaxAgeMs) {
            auto remove = store->remove(key);
            co_await std::move(remove);
            co_return std::nullopt;
        }
        const json::ParseResult parsed = json::parse(stored->mid(bar + 1).toUtf8());
        if (!parsed.ok()) co_return std::nullopt;
        co_return ContractWizardDraft::fromJson(parsed.value);
    } catch (...) {
        // Also reached when removing an expired entry fails, so an old draft is not returned in
        // that case either.
        co_return std::nullopt;
    }
}

QCoro::Task<void> SecureContractDraftStore::write(QString userId, ContractWizardDraft draft) {
    // The local pointer keeps the store alive while the write is suspended. Key and value are
    // worked out before the await, and nothing after it uses this object.
    std::shared_ptr<ProtectedStore> store = store_;
    const QString value = QString::number(now_()) + QLatin1Char('|') + QString::fromUtf8(json::serialize(json::Value(draft.toJson())));
    try {
        auto task = store->write(keyFor(userId), value);
        co_await std::move(task);
    } catch (...) {
    }
}

QCoro::Task<void> SecureContractDraftStore::clear(QString userId) {
    std::shared_ptr<ProtectedStore> store = store_;
    try {
        auto task = store->remove(keyFor(userId));
        co_await std::move(task);
    } catch (...) {
    }
}

// Starts a draft step without waiting for it. A QCoro task begins running at once and carries on
// after its handle is dropped, and the wrapper absorbs any exception, since nobody is left to
// receive it.
void startContractDraftStep(QCoro::Task<void> step) { draftSwallow(std::move(step)); }

const di::Provider<std::shared_ptr<ContractDraftStore>> contractDraftStoreProvider{
    "contractDraftStoreProvider", [](di::Ref& ref) -> std::shared_ptr<ContractDraftStore> {
        // Handed out as the interface type, so users of the provider do not depend on the secure
        // implementation and an override can supply another.
        return std::make_shared<SecureContractDraftStore>(ref.watch(protectedStoreProvider));
    }};
