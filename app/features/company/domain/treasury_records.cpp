/*
 * Turns JSON objects from the company's money endpoints into plain records, one static reader per
 * type and no shared state. Text fields that are absent take a default or stay an empty optional,
 * depending on whether the record needs to tell "absent" from "zero". Balances nest vault segments
 * by handing the segment reader to the list reader. A new key is the one record with a later step:
 * its holder calls wipe when done with the raw text.
 */
#include "app/features/company/domain/treasury_records.h"

#include "app/core/contracts/contract_read.h"
#include "app/features/company/domain/approvals_records.h"
#include "app/features/company/domain/company_records.h"

VaultSegment VaultSegment::fromJson(const json::Object& o) {
    VaultSegment s;
    s.segment = ContractRead::anyTextOrNullOf(o.value(u"segment")).value_or(QString());
    // Amounts stay text from the answer to the record, so no figure is rounded or overflows here.
    // Two spellings of the name are accepted, and a missing total reads as "0".
    s.totalMinor = ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"total_minor", "totalMinor"})).value_or(QStringLiteral("0"));
    s.lastReason = CompanyStrict::firstText(o, {"last_reason", "lastReason"});
    return s;
}

DetailedBalances DetailedBalances::fromJson(const json::Object& o) {
    DetailedBalances d;
    d.segments = ContractRead::listOf(o.value(u"segments"), &VaultSegment::fromJson);
    // Stands in when the breakdown is missing or is not an object, so the four figures below come
    // out as "0" instead of the read failing. It is static so that the reference bound to it stays
    // valid.
    static const json::Object none;
    const json::Value* b = o.find("breakdown");
    const json::Object& breakdown = b && b->isObject() ? b->toObject() : none;
    const auto zeroOr = [](std::optional<QString> v) { return v.value_or(QStringLiteral("0")); };
    d.available = zeroOr(ContractRead::anyTextOrNullOf(breakdown.value(u"available")));
    d.held = zeroOr(ContractRead::anyTextOrNullOf(breakdown.value(u"held")));
    d.pending = zeroOr(ContractRead::anyTextOrNullOf(breakdown.value(u"pending")));
    d.fees = zeroOr(ContractRead::anyTextOrNullOf(breakdown.value(u"fees")));
    d.totalMinor = zeroOr(ContractRead::anyTextOrNullOf(ContractRead::firstOf(o, {"total_minor", "totalMinor"})));
    return d;
}

ApiKeyInfo ApiKeyInfo::fromJson(const json::Object& o) {
    ApiKeyInfo k;
    k.id = ContractRead::anyTextOrNullOf(o.value(u"id")).value_or(QString());
    k.name = ContractRead::anyTextOrNullOf(o.value(u"name")).value_or(QString());
    k.keyPrefix = ContractRead::anyTextOrNullOf(o.value(u"key_prefix")).value_or(QString());
    // Missing or null scopes give an empty list, while another non-array value rejects the whole
    // record. Inside the array, an element that yields no text is skipped.
    if (const json::Value* scopes = o.find("scopes"); scopes && !scopes->isNull()) {
        if (!scopes->isArray()) throw CompanyReadError(QStringLiteral("scopes"));
        for (const json::Value& e : scopes->toArray())
            if (auto t = ContractRead::anyTextOrNullOf(e)) k.scopes << *t;
    }
    const json::Value* active = o.find("is_active");
    // Inactive needs an explicit boolean false. A missing flag, null or the text "false" leaves
    // the key active.
    k.active = !(active && active->isBool() && !active->toBool());
    k.lastUsedAt = CompanyStrict::text(o, u"last_used_at");
    return k;
}

ApiKeyCreated ApiKeyCreated::fromJson(const json::Object& o) {
    ApiKeyCreated k;
    k.rawKey = ContractRead::anyTextOrNullOf(o.value(u"rawKey")).value_or(QString());
    k.expiresAt = CompanyStrict::text(o, u"expiresAt");
    return k;
}

void ApiKeyCreated::wipe() {
    // The fill must come before the clear: it writes over as many characters as the string holds,
    // and after clearing there would be none left to overwrite.
    rawKey.fill(QLatin1Char('\0'));
    rawKey.clear();
    rawKey.squeeze();
}

CompanyReport CompanyReport::fromJson(const json::Object& o) {
    CompanyReport r;
    // Left empty when absent, so a report of zero rows can be told from one that gave no count.
    r.rowCount = CompanyStrict::whole(o, u"rowCount");
    r.totalMinor = ContractRead::anyTextOrNullOf(o.value(u"totalMinor"));
    return r;
}

SettlementRequested SettlementRequested::fromJson(const json::Object& o) {
    SettlementRequested s;
    s.confirmDeadline = CompanyStrict::text(o, u"confirmDeadline");
    return s;
}
