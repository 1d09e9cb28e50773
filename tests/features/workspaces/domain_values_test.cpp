/*
 * Pins down how loosely typed server JSON becomes domain values and how those values become screen
 * text. The readers are strict about JSON types: a value of the wrong type counts as missing or
 * unknown, and a record is dropped when a field it cannot do without is unusable. The same enum
 * values then feed the text functions, whose answers depend on the process-wide language, so those
 * tests hold a guard object for their whole length.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/contracts/contract_read.h"
#include "app/features/workspaces/data/domains_repository.h"
#include "app/features/workspaces/domain/domain_values.h"
#include "app/features/workspaces/domain/domains_l10n.h"

namespace {

json::Value dvJson(const char* text) { return json::parse(QByteArray(text)).value; }

// Sets the language for a scope. The destructor puts Arabic back rather than the language found
// before, and it also runs when a failed ASSERT leaves the test early.
struct DomainsLanguage {
    explicit DomainsLanguage(const char* code) { RuntimeLocalizations::use(QString::fromLatin1(code)); }
    ~DomainsLanguage() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

// Wire words are trimmed and compared without case, but otherwise must match whole: "pending" is
// not taken for pending_payment, and "admin only", "field-ops" and "wouldBeActive" fail on their
// separators. Numbers, booleans and null give unknown too, so a strange reply still yields a
// value.
TEST(DomainWireReaders, Table) {
    EXPECT_EQ(domainStatusFromWire(json::Value(" PENDING_PAYMENT ")), DomainStatus::pendingPayment);
    EXPECT_EQ(domainStatusFromWire(json::Value("")), DomainStatus::unknown);
    EXPECT_EQ(domainStatusFromWire(json::Value("pending")), DomainStatus::unknown);
    EXPECT_EQ(domainStatusFromWire(json::Value(3)), DomainStatus::unknown);
    EXPECT_EQ(domainStatusFromWire(json::Value()), DomainStatus::unknown);
    EXPECT_EQ(domainActivationModeFromWire(json::Value("ADMIN_ONLY")), DomainActivationMode::adminOnly);
    EXPECT_EQ(domainActivationModeFromWire(json::Value("admin only")), DomainActivationMode::unknown);
    EXPECT_EQ(domainClassFromWire(json::Value("field_ops")), DomainClass::fieldOps);
    EXPECT_EQ(domainClassFromWire(json::Value("field-ops")), DomainClass::unknown);
    EXPECT_EQ(domainEligibilityOutcomeFromWire(json::Value("blocked_quota")), DomainEligibilityOutcome::blockedQuota);
    EXPECT_EQ(domainEligibilityOutcomeFromWire(json::Value("wouldBeActive")), DomainEligibilityOutcome::unknown);
    EXPECT_EQ(domainRequestOutcomeFromWire(json::Value("re_requested")), DomainRequestOutcome::reRequested);
    EXPECT_EQ(domainRequestOutcomeFromWire(json::Value(true)), DomainRequestOutcome::unknown);
    EXPECT_EQ(debugName(DomainStatus::active), QStringLiteral("DomainStatus.active"));
    EXPECT_EQ(debugName(DomainEligibilityOutcome::blockedCatalogInactive), QStringLiteral("DomainEligibilityOutcome.blockedCatalogInactive"));
    EXPECT_EQ(debugName(DomainRequestOutcome::unknown), QStringLiteral("DomainRequestOutcome.unknown"));
}

TEST(DomainWireReaders, TypesAliasesAndElse) {
    EXPECT_EQ(domainTypeToken(json::Value(" corvel_cash ")), std::optional<QString>(QStringLiteral("CORVEL_CASH")));
    EXPECT_FALSE(domainTypeToken(json::Value(4)).has_value());
    EXPECT_FALSE(domainTypeToken(json::Value("  ")).has_value());
    // Two alias rules meet here. tryFromJson moves to domain_type only when domainType is absent
    // or null, so the empty string is taken, turns out blank and sinks the record. firstTrimmedOf
    // skips blanks as well and reaches AGENT.
    const json::Value pair = dvJson(R"({"domainType":"","domain_type":"AGENT","displayName":" ","display_name":"Agent X"})");
    EXPECT_FALSE(DomainEligibility::tryFromJson(pair).has_value()) << "else reads the second key only for absent or null";
    EXPECT_EQ(ContractRead::firstTrimmedOf(pair, {"domainType", "domain_type"}), std::optional<QString>(QStringLiteral("AGENT")));
    EXPECT_EQ(ContractRead::firstTrimmedOf(pair, {"displayName", "display_name"}), std::optional<QString>(QStringLiteral("Agent X")));
    EXPECT_TRUE(DomainEligibility::tryFromJson(dvJson(R"({"domainType":null,"domain_type":"agent"})")).has_value());
    EXPECT_FALSE(DomainEligibility::tryFromJson(dvJson(R"({"domainType":7})")).has_value());
    EXPECT_FALSE(DomainEligibility::tryFromJson(dvJson(R"({"other":"AGENT"})")).has_value());
}

TEST(DomainWireReaders, EligibilityRecord) {
    // Both spellings of the keys are mixed in one record. The prices are kept as text: "50000"
    // comes through, while 12.5 is no whole number of minor units and is dropped without losing
    // the payment.
    const auto e = DomainEligibility::tryFromJson(dvJson(R"({"domain_type":"company","outcome":"would_be_pending_payment",
        "claimable":"true","resultingStatus":"odd","current_status":null,
        "requiredPayment":{"currency":" EGP ","monthly_price_minor":"50000","yearlyPriceMinor":12.5,"billing_period":"monthly"},
        "reasons":[" a ","",3,null,"b"]})"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->domainType, QStringLiteral("COMPANY"));
    EXPECT_EQ(e->outcome, DomainEligibilityOutcome::wouldBePendingPayment);
    EXPECT_FALSE(e->claimable) << "only a JSON boolean";
    EXPECT_EQ(e->resultingStatus, std::optional<DomainStatus>(DomainStatus::unknown)) << "unrecognised is not absent";
    EXPECT_FALSE(e->currentStatus.has_value());
    ASSERT_TRUE(e->requiredPayment.has_value());
    EXPECT_EQ(e->requiredPayment->currency, std::optional<QString>(QStringLiteral("EGP")));
    EXPECT_EQ(e->requiredPayment->monthlyPriceMinor, std::optional<QString>(QStringLiteral("50000")));
    EXPECT_FALSE(e->requiredPayment->yearlyPriceMinor.has_value());
    // Only strings with text survive, trimmed and in order; "", 3 and null fall out one by one.
    EXPECT_EQ(e->reasons, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(ContractRead::trimmedTextsOf(json::Value("a")).isEmpty());
}

TEST(DomainWireReaders, RequestAndClaimResults) {
    // The outcome is required, so requested or claimed alone makes no result. A word that is not
    // recognised still does: the outcome becomes unknown and the missing flag reads false.
    EXPECT_FALSE(DomainRequestResult::tryFromJson(dvJson(R"({"requested":true})")).has_value());
    const auto odd = DomainRequestResult::tryFromJson(dvJson(R"({"outcome":"later"})"));
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->outcome, DomainRequestOutcome::unknown);
    EXPECT_FALSE(odd->requested);
    EXPECT_FALSE(DomainClaimResult::tryFromJson(dvJson(R"({"claimed":true})")).has_value());
    const auto claim = DomainClaimResult::tryFromJson(dvJson(R"({"outcome":"would_be_active","claimed":true,
        "resulting_status":"active","domain":{"id":42,"domainType":"EXPERT"}})"));
    ASSERT_TRUE(claim.has_value());
    EXPECT_TRUE(claim->claimed);
    EXPECT_EQ(claim->resultingStatus, std::optional<DomainStatus>(DomainStatus::active));
    EXPECT_FALSE(claim->domain.has_value()) << "a numeric id makes the membership unusable";
}

TEST(DomainListReaders, CatalogueMembershipsAndEligibility) {
    // A is hidden by its flag and B by a status other than active. C stays because nothing rules
    // it out, and D because 5 is no status text and "no" is no boolean. E shows that the status is
    // trimmed and matched without case. Z stays out, because domains is present and items is not
    // added to it.
    const DomainCatalogBundle catalog = readDomainCatalog(dvJson(R"({"domains":[
        {"domainType":"A","isVisible":false},{"domainType":"B","status":" Paused "},{"domainType":"C"},
        {"domainType":"D","status":5,"is_visible":"no"},{"domainType":"E","status":" ACTIVE ","requiresKyc":1,
         "displayName":"","display_name":" Shown ","extraRequirementsText":"  "}], "items":[{"domainType":"Z"}]})"));
    QStringList types;
    for (const auto& e : catalog.entries) types << e.domainType;
    EXPECT_EQ(types, (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
    EXPECT_FALSE(catalog.entries[2].requiresKyc);
    EXPECT_EQ(catalog.entries[2].displayName, std::optional<QString>(QStringLiteral("Shown")));
    EXPECT_FALSE(catalog.entries[2].extraRequirements.has_value());
    // An object under domains is present though unusable, so items is not consulted and the list
    // is empty; null lets items in.
    EXPECT_TRUE(readDomainCatalog(dvJson(R"({"domains":{},"items":[{"domainType":"Z"}]})")).isEmpty());
    EXPECT_EQ(readDomainCatalog(dvJson(R"({"domains":null,"items":[{"domainType":"Z"}]})")).entries.size(), 1u);

    // The first item falls out for its numeric id, the second for having no type. The last passes,
    // with its id trimmed.
    const UserDomainsBundle mine = readUserDomains(dvJson(R"({"items":[{"id":42,"domainType":"A"},{"id":"x"},
        {"id":" m1 ","domain_type":"agent","domainClass":"field_ops","status":"active","activated_at":"2026-01-01"}]})"));
    ASSERT_EQ(mine.domains.size(), 1u);
    EXPECT_EQ(mine.domains[0].id, QStringLiteral("m1"));
    EXPECT_EQ(mine.domains[0].activatedAt, std::optional<QString>(QStringLiteral("2026-01-01")));
    EXPECT_TRUE(mine.hasActiveFieldOps());

    // When a type appears twice the later entry wins. forType ignores case but compares the text
    // as given, blanks included.
    const DomainEligibilityBundle el = readDomainEligibility(dvJson(R"({"domains":[
        {"domainType":"AGENT","outcome":"blocked_quota"},{"domainType":"AGENT","outcome":"requires_team_approval"}]})"));
    ASSERT_NE(el.forType(QStringLiteral("agent")), nullptr);
    EXPECT_EQ(el.forType(QStringLiteral("agent"))->outcome, DomainEligibilityOutcome::requiresTeamApproval);
    EXPECT_EQ(el.forType(QStringLiteral(" agent")), nullptr) << "not trimmed";
}

TEST(DomainTexts, NamesTitlecaseAndBadges) {
    DomainsLanguage en("en");
    // The name is chosen in steps: a display name with text, trimmed; then a known type's own
    // wording; then the type put into title case, as for SHOP_OWNER.
    EXPECT_EQ(DomainsL10n::type(QStringLiteral("agent"), QStringLiteral("   ")), QStringLiteral("Agent"));
    EXPECT_EQ(DomainsL10n::type(QStringLiteral("agent"), QStringLiteral("  Our agents ")), QStringLiteral("Our agents"));
    EXPECT_EQ(DomainsL10n::type(QStringLiteral("SHOP_OWNER")), QStringLiteral("Shop Owner"));
    // Underscores and blanks both split words and empty pieces vanish, so the doubled and outer
    // underscores leave no gaps.
    EXPECT_EQ(DomainsL10n::titlecase(QStringLiteral("__shop__ OWNER_")), QStringLiteral("Shop Owner"));
    EXPECT_EQ(DomainsL10n::titlecase(QString()), QString());
    EXPECT_EQ(DomainsL10n::domainClass(DomainClass::unknown), QStringLiteral("Self-service"));
    EXPECT_EQ(DomainsL10n::domainClass(DomainClass::fieldOps), QStringLiteral("Field ops"));
    EXPECT_FALSE(DomainsL10n::eligibilityBadge(DomainEligibilityOutcome::unknown).has_value());
    EXPECT_EQ(DomainsL10n::eligibilityBadge(DomainEligibilityOutcome::blockedNotRequestable),
              DomainsL10n::eligibilityBadge(DomainEligibilityOutcome::blockedCatalogInactive));
    EXPECT_EQ(DomainsL10n::status(DomainStatus::pendingApproval), QStringLiteral("Under review"));
    EXPECT_EQ(DomainsL10n::error(QStringLiteral("malformed_response")), QStringLiteral("Something went wrong. Please try again."));
    EXPECT_EQ(DomainsL10n::error(std::nullopt), QStringLiteral("Something went wrong. Please try again."));
    EXPECT_EQ(DomainsL10n::error(QStringLiteral("domains_not_authorized")), QStringLiteral("Domains aren't available for your account yet."));
    // Takes over from en while both are alive. A type without an Arabic name of its own still
    // falls back to Latin title case.
    DomainsLanguage ar("ar");
    EXPECT_EQ(DomainsL10n::type(QStringLiteral("CORVEL_CASH")), QStringLiteral("CorvelPay كاش"));
    EXPECT_EQ(DomainsL10n::type(QStringLiteral("SHOP_OWNER")), QStringLiteral("Shop Owner"));
}

TEST(DomainTexts, ResultMessages) {
    DomainsLanguage en("en");
    using O = DomainEligibilityOutcome;
    struct Claim {
        O outcome;
        bool claimed;
        const char* message;
    };
    // The outcome can decide before the flag is looked at: waiting for payment reads "Requested"
    // even with claimed false. For alreadyHeld the flag makes the difference, and true reads as
    // joined. wouldBeActive needs no flag, and a blocked outcome without it gets the refusal text.
    const Claim claims[] = {
        {O::wouldBePendingPayment, false, "Requested — awaiting payment."},
        {O::wouldBePendingKyc, true, "Requested — complete ID verification to activate."},
        {O::alreadyHeld, true, "You've joined the domain."},
        {O::wouldBeActive, false, "You've joined the domain."},
        {O::blockedQuota, false, "This action isn't available right now."},
    };
    for (const Claim& k : claims) {
        DomainClaimResult r;
        r.outcome = k.outcome;
        r.claimed = k.claimed;
        EXPECT_EQ(DomainsL10n::claimResultMessage(r), QString::fromUtf8(k.message)) << debugName(k.outcome).toStdString();
    }
    struct Request {
        DomainRequestOutcome outcome;
        bool requested;
        bool filed;
    };
    // Either sign is enough for the sent message: the reRequested outcome without the flag, or the
    // flag with an outcome that was not recognised. alreadyHeld without the flag is a refusal.
    const Request requests[] = {{DomainRequestOutcome::reRequested, false, true},
                                {DomainRequestOutcome::unknown, true, true},
                                {DomainRequestOutcome::unknown, false, false},
                                {DomainRequestOutcome::alreadyHeld, false, false}};
    for (const Request& k : requests) {
        DomainRequestResult r;
        r.outcome = k.outcome;
        r.requested = k.requested;
        EXPECT_EQ(DomainsL10n::requestResultMessage(r),
                  k.filed ? QStringLiteral("Request sent — awaiting team approval.") : QStringLiteral("This action isn't available right now."));
    }
}

}  // namespace
