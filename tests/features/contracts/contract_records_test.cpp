/*
 * Checks how contract JSON becomes records, what those records answer about parties and
 * signatures, which request bodies a draft produces and how codes turn into texts. The reader
 * tests feed small JSON texts through contractJson into the fromJson functions, mostly with
 * aliases, wrong types and blanks. The text tests depend on the runtime language, which is shared
 * by the whole process, so a test that switches to English also sets Arabic again at its end.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/contracts/domain/contract.h"
#include "app/features/contracts/domain/contracts_copy.h"

namespace {

// Uses EXPECT and not ASSERT because a fatal check in GoogleTest can only stand in a function that
// returns void. On bad JSON the test is marked as failed and carries on with what the parser
// returned.
json::Object contractJson(const char* text) {
    const json::ParseResult r = json::parse(QByteArray(text));
    EXPECT_TRUE(r.ok()) << text;
    return r.value.toObject();
}

// Holds English for one scope. The destructor also runs when a fatal check leaves the test early;
// it always sets Arabic and does not remember an earlier language.
class EnglishLanguage {
public:
    EnglishLanguage() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~EnglishLanguage() { RuntimeLocalizations::use(QStringLiteral("ar")); }
};

}  // namespace

TEST(ContractReaders, ListEntryAliasesFallthroughAndDefaults) {
    const Contract bare = Contract::fromJson(contractJson(R"({"contractId":"c-1","status":"active"})"));
    EXPECT_EQ(bare.id, QStringLiteral("c-1"));
    EXPECT_EQ(bare.status, ContractStatus::active);
    // With nothing sent, two signatures are required and none are counted, while the amount and
    // the party ids stay unset instead of turning into zero or an empty text.
    EXPECT_EQ(bare.signaturesRequired, 2);
    EXPECT_EQ(bare.signaturesCount, 0);
    EXPECT_EQ(bare.witnessesRequired, 0);
    EXPECT_FALSE(bare.amountMinor);
    EXPECT_FALSE(bare.partyAId);

    struct Case {
        const char* json;
        std::optional<QString> amount;
        int signatures;
        ContractStatus status;
    };
    // Counts accept numbers and numeric text: 2.9 is cut to 2, "0x10" is read as hexadecimal 16
    // and " -3 " gives -3. Text that is no number moves on to the camel-case key and then to 0.
    // Amounts are kept as text, so even true becomes "true". A status matches in any letter case
    // but is not trimmed, which is why " ACTIVE" is unknown and "Frozen" is not.
    const Case cases[] = {
        {R"({"amount_minor":450000,"signatures_count":"2"})", QStringLiteral("450000"), 2, ContractStatus::unknown},
        {R"({"amount_minor":"450000","signatures_count":2.9})", QStringLiteral("450000"), 2, ContractStatus::unknown},
        // A blank snake-case value falls through to the camel-case key.
        {R"({"amount_minor":"  ","amountMinor":"12","signatures_count":"two","signaturesCount":"0x10"})", QStringLiteral("12"), 16,
         ContractStatus::unknown},
        {R"({"signatures_count":"x","signaturesCount":"y","status":" ACTIVE"})", std::nullopt, 0, ContractStatus::unknown},
        {R"({"amount_minor":null,"signatures_count":" -3 ","status":"Frozen"})", std::nullopt, -3, ContractStatus::frozen},
        {R"({"amount_minor":true,"status":7})", QStringLiteral("true"), 0, ContractStatus::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Contract r = Contract::fromJson(contractJson(c.json));
        EXPECT_EQ(r.amountMinor, c.amount);
        EXPECT_EQ(r.signaturesCount, c.signatures);
        EXPECT_EQ(r.status, c.status);
    }
    // Texts are trimmed and an empty one counts as absent.
    const Contract trimmed = Contract::fromJson(contractJson(R"({"id":"  ","contract_id":" c-2 ","party_a_name":" "})"));
    EXPECT_EQ(trimmed.id, QStringLiteral("c-2"));
    EXPECT_FALSE(trimmed.partyAName);
}

TEST(ContractReaders, DatesLocalAndUtc) {
    const Contract c = Contract::fromJson(
        contractJson(R"({"created_at":"2027-03-05T10:00:00Z","start_date":"2027-03-05","end_date":"garbage","endDate":" 2027-01-01"})"));
    ASSERT_TRUE(c.createdAt);
    // Both sides are compared in UTC, so the result does not depend on the time zone of the
    // machine running the test.
    EXPECT_EQ(c.createdAt->toUTC(), QDateTime(QDate(2027, 3, 5), QTime(10, 0), Qt::UTC));
    ASSERT_TRUE(c.startDate);
    // A date without a time means midnight in local time, not UTC. Otherwise the day shown could
    // shift by one in some zones.
    EXPECT_EQ(c.startDate->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(c.startDate->time(), QTime(0, 0));
    // The text is not trimmed, so a leading blank does not parse either.
    EXPECT_FALSE(c.endDate);
    const std::optional<QDateTime> offset = contractParseDateTime(QStringLiteral("2027-03-05T12:30:00.250+02:00"));
    ASSERT_TRUE(offset);
    // The offset is taken off and the milliseconds are kept: 12:30:00.250 at +02:00 is
    // 10:30:00.250 in UTC.
    EXPECT_EQ(offset->toUTC(), QDateTime(QDate(2027, 3, 5), QTime(10, 30, 0, 250), Qt::UTC));
    EXPECT_FALSE(contractParseDateTime(QString()));
    // A day that does not exist is refused and not rolled over into March.
    EXPECT_FALSE(contractParseDateTime(QStringLiteral("2027-02-30")));
}

TEST(ContractReaders, LooseListsNestedRecordsAndThreeStateFlags) {
    // The required fields arrive as a text that holds a list, and its trailing comma must not add
    // an empty name. In the optional list the blank entry is dropped and the number 3 becomes the
    // text "3".
    const ContractTemplate t = ContractTemplate::fromJson(contractJson(
        R"({"code":"SERVICE","required_fields":"[\"service_description\", \"quantity\",]","optional_fields":"custom_terms,location","optionalFields":["a","",3]})"));
    EXPECT_EQ(t.requiredFields, (QStringList{QStringLiteral("service_description"), QStringLiteral("quantity")}));
    // A plain comma text is not a list; the camel-case key's list is taken instead.
    EXPECT_EQ(t.optionalFields, (QStringList{QStringLiteral("a"), QStringLiteral("3")}));

    const ContractDetail d = ContractDetail::fromJson(contractJson(R"({
        "id":"c-1",
        "termination_request":{"id":"","requested_by_me":true},
        "pending_amendment":{"id":"a-1","contract_number":"KC-9","change_description":"new price"},
        "superseded_by":"c-9",
        "parties":[{"role":"party_a","verified":"true","user_id":"u1"},"skip",{"role":"WITNESS","verified":false,"phone":"+2"}],
        "signatures":{"role":"PARTY_A"},
        "audit_log":[{"event_type":"signed"},{"eventType":"ARCHIVED"}]
    })"));
    // A nested record with an empty id counts as absent, even though its other field was filled
    // in.
    EXPECT_FALSE(d.terminationRequest);
    ASSERT_TRUE(d.pendingAmendment);
    EXPECT_EQ(d.pendingAmendment->changeDescription, QStringLiteral("new price"));
    // A plain text where a record is expected gives nothing; it is not taken for the id.
    EXPECT_FALSE(d.supersededBy);
    // The text between the two party objects is skipped, so the witness moves up to index 1.
    ASSERT_EQ(d.parties.size(), 2u);
    EXPECT_EQ(d.parties[0].role, ContractPartyRole::partyA);
    // The flag has three states: true, false and not known. The text "true" is no boolean, so this
    // one is not known, whereas the real false of the next party is kept as an answer.
    EXPECT_FALSE(d.parties[0].verified);
    EXPECT_EQ(d.parties[1].verified, std::optional<bool>(false));
    // A single object in place of a list is not wrapped into one; the list stays empty.
    EXPECT_TRUE(d.signatures.empty());
    // An event code without a label of its own is shown as it came. This entry also uses the
    // camel-case key.
    EXPECT_EQ(d.auditLog[1].labelAr(), QStringLiteral("ARCHIVED"));
    EXPECT_FALSE(ContractTerminationRequest::fromJson(json::Value(QStringLiteral("t-1"))));

    // When all three spellings are present contractId wins over both contract_id and id.
    EXPECT_EQ(ContractCreateResult::fromJson(contractJson(R"({"id":"x","contract_id":"y","contractId":"z"})")).contractId, QStringLiteral("z"));
    // The text "yes" is not a boolean, so the reader goes on to the camel-case key and takes its
    // true.
    EXPECT_TRUE(ContractSignOutcome::fromJson(contractJson(R"({"contract_now_active":"yes","contractNowActive":true})")).contractNowActive);
    const WitnessServiceInfo w = WitnessServiceInfo::fromJson(contractJson(R"({"enabled":"true","price_minor":null,"priceMinor":9900})"));
    // Only a real boolean switches the service on. The null price next to it is passed over in
    // favour of priceMinor.
    EXPECT_FALSE(w.enabled);
    EXPECT_EQ(w.priceMinor, QStringLiteral("9900"));
}

TEST(ContractQuestions, SignedPartyAndPartySigned) {
    ContractDetail d;
    d.contract.partyAId = QStringLiteral("u-a");
    d.contract.partyBId = QStringLiteral("u-b");
    // Party A's signature carries only a phone and the witness's only an id, so each way of
    // matching can be tested without the other helping.
    d.signatures = {ContractSignature{ContractPartyRole::partyA, std::nullopt, QStringLiteral("+20111")},
                    ContractSignature{ContractPartyRole::witness, QStringLiteral("w-1"), std::nullopt}};
    d.parties = {ContractParty{ContractPartyRole::partyB, {}, std::nullopt, QStringLiteral("u-b"), QStringLiteral("+20222")},
                 ContractParty{ContractPartyRole::witness, {}, std::nullopt, QStringLiteral("w-1"), QStringLiteral("+20333")},
                 ContractParty{ContractPartyRole::witness, {}, std::nullopt, std::nullopt, QStringLiteral("+20444")}};
    struct Case {
        const char* userId;
        const char* phone;
        bool hasSigned;
        bool isParty;
    };
    const Case cases[] = {
        {"u-a", "", true, true},              // party A: by role, whatever the phone
        {"u-b", "+20111", false, true},       // party B: by role, the phone does not count
        {"w-1", "", true, true},              // no role: by signer id, witnesses are parties
        {"x", "+20111", true, false},         // no role: by signer phone
        {"x", "", false, false},              // no role and no phone
        {"", "+20444", false, true},          // a party by phone only
        {"U-A", "", false, false},            // exact comparison
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.userId) + "/" + c.phone);
        EXPECT_EQ(d.hasSigned(QString::fromLatin1(c.userId), QString::fromLatin1(c.phone)), c.hasSigned);
        EXPECT_EQ(d.isParty(QString::fromLatin1(c.userId), QString::fromLatin1(c.phone)), c.isParty);
    }
    // Nobody signed as party B. The witness at index 1 matches by id, and the one at index 2 has
    // only a phone, which no signature carries yet.
    EXPECT_FALSE(d.partySigned(d.parties[0]));
    EXPECT_TRUE(d.partySigned(d.parties[1]));
    EXPECT_FALSE(d.partySigned(d.parties[2]));
    // Has neither id nor phone: for party A and party B the role alone decides.
    ContractParty partyA;
    partyA.role = ContractPartyRole::partyA;
    EXPECT_TRUE(d.partySigned(partyA));
    // A witness matched by phone when either id is missing.
    d.signatures.push_back(ContractSignature{ContractPartyRole::witness, QStringLiteral("w-9"), QStringLiteral("+20444")});
    EXPECT_TRUE(d.partySigned(d.parties[2]));
    // A witness is among the parties but is not returned here, although isParty says yes for the
    // same id.
    EXPECT_FALSE(d.myParty(QStringLiteral("w-1")));
    EXPECT_EQ(d.myParty(QStringLiteral("u-b"))->phone, QStringLiteral("+20222"));
}

TEST(ContractDraftBodies, CreateAndPreviewKeysInOrder) {
    ContractCreateDraft d;
    d.templateCode = QStringLiteral("SERVICE");
    d.title = QStringLiteral("  Logo design ");
    d.amountEgp = QStringLiteral("  ");
    // The role and the field values are sent even when untouched, while the blank amount is left
    // out. Comparing the key lists fixes their order as well.
    EXPECT_EQ(d.toJson().keys(), (QStringList{"template_code", "title", "my_role", "field_values"}));
    EXPECT_EQ(d.toJson()[u"title"].toString(), QStringLiteral("Logo design"));
    // The preview leaves the title out even when the draft has one.
    EXPECT_FALSE(d.toPreviewJson().contains(u"title"));

    d.myRole = ContractPartyRole::partyB;
    d.amountEgp = QStringLiteral(" 1500.5 ");
    d.startDate = QDate(2027, 3, 5);
    d.endDate = QDate(2027, 7, 1);
    d.location = QStringLiteral(" Cairo ");
    d.deliveryType = QStringLiteral("DIGITAL");
    d.witnessesRequired = 1;
    d.fieldValues.insert(QStringLiteral("quantity"), QStringLiteral("20"));
    const json::Object body = d.toJson();
    // The optional keys follow the four fixed ones in a set order, each present only because its
    // value was filled in above.
    EXPECT_EQ(body.keys(), (QStringList{"template_code", "title", "my_role", "field_values", "amount_egp", "start_date", "end_date",
                                        "location", "delivery_type", "witnesses_required"}));
    EXPECT_EQ(body[u"my_role"].toString(), QStringLiteral("PARTY_B"));
    EXPECT_EQ(body[u"amount_egp"].toString(), QStringLiteral("1500.5"));
    EXPECT_EQ(body[u"start_date"].toString(), QStringLiteral("2027-03-05"));
    EXPECT_EQ(body[u"witnesses_required"].toInt64(), 1);
    // The preview takes the amount and the dates but leaves out the title, location, delivery type
    // and number of witnesses.
    EXPECT_EQ(d.toPreviewJson().keys(), (QStringList{"template_code", "my_role", "field_values", "amount_egp", "start_date", "end_date"}));
    // The draft's role can only be one of the two parties on the wire, so a witness is sent as
    // PARTY_A.
    EXPECT_EQ(contractPartyRoleToWire(ContractPartyRole::witness), QStringLiteral("PARTY_A"));
}

TEST(ContractTexts, FollowTheRuntimeLanguage) {
    {
        EnglishLanguage english;
        EXPECT_EQ(labelAr(ContractStatus::pending), QStringLiteral("To sign"));
        EXPECT_EQ(ContractCopy::signaturesProgress(1, 2) + ContractCopy::witnessesProgress(0, 1),
                  QStringLiteral("Signatures 1/2 • Witnesses 0/1"));
        // The heading, title and instructions are joined without anything in between, so each
        // piece has to bring its own spaces and punctuation.
        EXPECT_EQ(ContractCopy::shareHeading(QStringLiteral("KC-2026-000101")) +
                      ContractCopy::shareTitle(QStringLiteral("Visual identity design for an online store")) + ContractCopy::shareInstructions(),
                  QStringLiteral("CorvelPay contract no. KC-2026-000101 — «Visual identity design for an online store». Open the CorvelPay app, "
                                 "then «Contracts» to review the terms and sign."));
        EXPECT_EQ(ContractCopy::questionMark(), QStringLiteral("?"));
        EXPECT_EQ(contractFieldLabelAr(QStringLiteral("quantity")), QStringLiteral("Quantity"));
        // The template code matches in any letter case: "rent" in small letters still finds its
        // own role names.
        EXPECT_EQ(ContractRoleLabels::forTemplate(QStringLiteral("rent")).partyB, QStringLiteral("Lessor"));
    }
    // The guard has ended with its block, so from here on the same calls must answer in Arabic.
    EXPECT_EQ(labelAr(ContractStatus::pending), QStringLiteral("بانتظار التوقيع"));
    EXPECT_EQ(ContractCopy::questionMark(), QStringLiteral("؟"));
    // Field names are matched exactly. "Quantity" with a capital is not the known key "quantity"
    // and comes back unchanged, even in Arabic.
    EXPECT_EQ(contractFieldLabelAr(QStringLiteral("Quantity")), QStringLiteral("Quantity"));
    EXPECT_TRUE(contractFieldIsMultiline(QStringLiteral("custom_body")));
    EXPECT_FALSE(contractFieldIsMultiline(QStringLiteral("warranty_period")));
    EXPECT_EQ(contractTemplateIcon(QStringLiteral("freelance")), QStringLiteral("laptop"));
    EXPECT_EQ(contractTemplateIcon(QString()), QStringLiteral("description"));
}

// The status table serves both the wire reading and the labels: each wire text must land on
// its own status and that status's label.
TEST(ContractStatusTable, WireAndLabelOfEveryStatus) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    struct Case {
        const char* wire;
        ContractStatus status;
        const char* label;
    };
    // The rows mix small, capital and mixed letters because the reading ignores case. A text that
    // is not in the table and an empty one both end as unknown, which has a label of its own.
    const Case cases[] = {
        {"draft", ContractStatus::draft, "Draft"},
        {"PENDING", ContractStatus::pending, "To sign"},
        {"ACTIVE", ContractStatus::active, "Active"},
        {"COMPLETED", ContractStatus::completed, "Completed"},
        {"CANCELLED", ContractStatus::cancelled, "Cancelled"},
        {"EXPIRED", ContractStatus::expired, "Expired"},
        {"DISPUTED", ContractStatus::disputed, "Disputed"},
        {"FROZEN", ContractStatus::frozen, "On hold for review"},
        {"Terminated", ContractStatus::terminated, "Ended by agreement"},
        {"ARCHIVED", ContractStatus::unknown, "Unknown"},
        {"", ContractStatus::unknown, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        const ContractStatus s = contractStatusFromWire(json::Value(QString::fromLatin1(c.wire)));
        EXPECT_EQ(s, c.status);
        // The labels are compared through the status that was read, so a row fails if either its
        // wire text or its label belongs to another status.
        EXPECT_EQ(labelAr(s), QString::fromUtf8(c.label));
    }
    const ContractAuditEvent event{QStringLiteral("witness_added"), std::nullopt};
    EXPECT_EQ(event.labelAr(), QStringLiteral("Witness added"));
    // A template code without role names of its own falls back to the general ones.
    EXPECT_EQ(ContractRoleLabels::forTemplate(QStringLiteral("OTHER")).partyA, QStringLiteral("First party"));
    // ContractTexts expects Arabic outside its English block, so leaving English on here would
    // break it whenever it runs after this test.
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
