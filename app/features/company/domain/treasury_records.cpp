#include "app/features/company/domain/treasury_records.h"

#include "app/features/company/domain/approvals_records.h"
#include "app/features/company/domain/company_records.h"

VaultSegment VaultSegment::fromJson(const json::Object& o) {
    using namespace company_read;
    VaultSegment s;
    s.segment = textFormOf(o, {"segment"}).value_or(QString());
    s.totalMinor = textFormOf(o, {"total_minor", "totalMinor"}).value_or(QStringLiteral("0"));
    s.lastReason = strictOf(o, {"last_reason", "lastReason"});
    return s;
}

DetailedBalances DetailedBalances::fromJson(const json::Object& o) {
    using namespace company_read;
    DetailedBalances d;
    if (const json::Value* list = o.find("segments"); list && list->isArray())
        for (const json::Value& e : list->toArray())
            if (e.isObject()) d.segments.push_back(VaultSegment::fromJson(e.toObject()));
    static const json::Object none;
    const json::Value* b = o.find("breakdown");
    const json::Object& breakdown = b && b->isObject() ? b->toObject() : none;
    const auto zeroOr = [](std::optional<QString> v) { return v.value_or(QStringLiteral("0")); };
    d.available = zeroOr(textFormOf(breakdown, {"available"}));
    d.held = zeroOr(textFormOf(breakdown, {"held"}));
    d.pending = zeroOr(textFormOf(breakdown, {"pending"}));
    d.fees = zeroOr(textFormOf(breakdown, {"fees"}));
    d.totalMinor = zeroOr(textFormOf(o, {"total_minor", "totalMinor"}));
    return d;
}

ApiKeyInfo ApiKeyInfo::fromJson(const json::Object& o) {
    using namespace company_read;
    ApiKeyInfo k;
    k.id = textFormOf(o, {"id"}).value_or(QString());
    k.name = textFormOf(o, {"name"}).value_or(QString());
    k.keyPrefix = textFormOf(o, {"key_prefix"}).value_or(QString());
    if (const json::Value* scopes = o.find("scopes"); scopes && !scopes->isNull()) {
        if (!scopes->isArray()) throw CompanyReadError(QStringLiteral("scopes"));
        for (const json::Value& e : scopes->toArray())
            if (auto t = textForm(e)) k.scopes << *t;
    }
    const json::Value* active = o.find("is_active");
    k.active = !(active && active->isBool() && !active->toBool());
    k.lastUsedAt = strictOf(o, {"last_used_at"});
    return k;
}

ApiKeyCreated ApiKeyCreated::fromJson(const json::Object& o) {
    using namespace company_read;
    ApiKeyCreated k;
    k.rawKey = textFormOf(o, {"rawKey"}).value_or(QString());
    k.expiresAt = strictOf(o, {"expiresAt"});
    return k;
}

void ApiKeyCreated::wipe() {
    rawKey.fill(QLatin1Char('\0'));
    rawKey.clear();
    rawKey.squeeze();
}

CompanyReport CompanyReport::fromJson(const json::Object& o) {
    CompanyReport r;
    r.rowCount = company_read::cutNumberOf(o, "rowCount");
    r.totalMinor = company_read::textFormOf(o, {"totalMinor"});
    return r;
}

SettlementRequested SettlementRequested::fromJson(const json::Object& o) {
    SettlementRequested s;
    s.confirmDeadline = company_read::strictOf(o, {"confirmDeadline"});
    return s;
}
