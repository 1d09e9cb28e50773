/*
 * Checks the pure rules behind the freelance screens: labels, tones, subtitle lines and error
 * texts on one side, and the checks that turn typed form text into a draft or an edit on the
 * other. The form checks return a variant holding either the value to send or the message to show,
 * so tests ask which one it is or take it with std::get. Texts depend on the language, so tests
 * that compare them first create a FreelanceLanguage. The remembered server refusals are shared
 * state too and are reset around their use.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/bidi_text.h"
#include "app/core/network/server_refusals.h"
#include "app/features/freelance/domain/freelance_rules.h"
#include "freelance_test_support.h"

using freelance_test::FreelanceLanguage;
using namespace freelance;

namespace {

// Builds a quote with just the fields these rules look at. A null status leaves the field unset,
// which differs from an empty text.
FreelancerQuote rulesQuote(const char* status, bool negotiable = false, std::optional<QString> validity = std::nullopt,
                           std::optional<QString> contract = std::nullopt) {
    FreelancerQuote q;
    q.id = QStringLiteral("q1");
    if (status) q.status = QString::fromLatin1(status);
    q.negotiable = negotiable;
    q.validityEndsAt = std::move(validity);
    q.contractId = std::move(contract);
    return q;
}

}  // namespace

TEST(FreelanceRules, StatusLabelsPerSide) {
    FreelanceLanguage en("en");
    // Codes are matched exactly as written: "sent" in lower case and the unknown "ARCHIVED" are
    // shown unchanged, and a missing status gives an empty label. The two sides differ where the
    // wording depends on who is reading.
    struct Case {
        std::optional<QString> status;
        const char* client;
        const char* freelancer;
    } cases[] = {
        {QString("SENT"), "Waiting for you", "Sent"},
        {QString("VIEWED"), "Opened", "Opened by the client"},
        {QString("ACCEPTED"), "Accepted", "Accepted by the client"},
        {QString("NEEDS_REVISION"), "Revision asked", "The client asked for a revision"},
        {QString("CONVERTED"), "Became a contract", "Became a contract"},
        {QString("sent"), "sent", "sent"},
        {QString("ARCHIVED"), "ARCHIVED", "ARCHIVED"},
        {std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteStatusLabel(c.status), QString::fromUtf8(c.client));
        EXPECT_EQ(freelancerQuoteStatusLabel(c.status), QString::fromUtf8(c.freelancer));
    }
    // The later object takes over although the English one is still in scope.
    FreelanceLanguage ar("ar");
    EXPECT_EQ(quoteStatusLabel(QString("SENT")), QStringLiteral("بانتظار ردّك"));
    EXPECT_EQ(freelancerQuoteStatusLabel(QString("SENT")), QStringLiteral("أُرسل"));
}

TEST(FreelanceRules, TonesAnswerabilityAndCardLines) {
    FreelanceLanguage en("en");
    // The two sides fall back differently: an unlisted status is muted for the client and has no
    // tone for the freelancer. They also differ on case, as "accepted" is muted for the client but
    // success for the freelancer. VIEWED still waits for the client's answer, so it warns on that
    // side alone.
    struct Case {
        const char* status;
        bool answerable;
        FreelanceTone client;
        FreelanceTone freelancer;
    } cases[] = {
        {"SENT", true, FreelanceTone::warning, FreelanceTone::warning},
        {"VIEWED", true, FreelanceTone::warning, FreelanceTone::none},
        {"ACCEPTED", false, FreelanceTone::success, FreelanceTone::success},
        {"accepted", false, FreelanceTone::muted, FreelanceTone::success},
        {"EXPIRED", false, FreelanceTone::danger, FreelanceTone::danger},
        {"DRAFT", false, FreelanceTone::muted, FreelanceTone::none},
        {"NEEDS_REVISION", false, FreelanceTone::muted, FreelanceTone::none},
        {nullptr, false, FreelanceTone::muted, FreelanceTone::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status ? c.status : "(none)");
        const FreelancerQuote q = rulesQuote(c.status);
        EXPECT_EQ(isAnswerable(q), c.answerable);
        EXPECT_EQ(clientQuoteTone(q.status), c.client);
        EXPECT_EQ(freelancerQuoteTone(q.status), c.freelancer);
    }
    // The parts come as status, negotiable, validity, and just the day of the timestamp is shown.
    // The line passes through bidi::plain so that it can be compared with plain text.
    EXPECT_EQ(bidi::plain(clientQuoteMetaLine(rulesQuote("SENT", true, QString("2026-07-25T00:00:00Z")))), "Waiting for you · Negotiable · Valid until 2026-07-25");
    // Absent parts leave no separator behind.
    EXPECT_EQ(clientQuoteMetaLine(rulesQuote("SENT")), "Waiting for you");
    // The contract part follows from the contract id, not from the status, which is still ACCEPTED
    // here.
    EXPECT_EQ(freelancerQuoteSubtitle(rulesQuote("ACCEPTED", true, std::nullopt, QString("t1"))), "Accepted by the client · Became a contract · Negotiable");
    // An empty contract id counts as no contract, and with no status either the whole line is
    // empty.
    EXPECT_EQ(freelancerQuoteSubtitle(rulesQuote(nullptr, false, std::nullopt, QString(""))), "");
    // The open-deal step needs an accepted quote without a (non-empty) deal.
    EXPECT_TRUE(offersOpenDealNow(rulesQuote("ACCEPTED", false, std::nullopt, QString(""))));
    EXPECT_FALSE(offersOpenDealNow(rulesQuote("ACCEPTED", false, std::nullopt, QString("t1"))));
    // A converted quote is past this step even though this one carries no contract id.
    EXPECT_FALSE(offersOpenDealNow(rulesQuote("CONVERTED")));
}

TEST(FreelanceRules, EligibilityWarningsAndAnswerErrors) {
    FreelanceLanguage en("en");
    // Being eligible outweighs a reason: the same "aml_frozen" gives no warning here and a
    // specific one in the next check.
    EXPECT_FALSE(eligibilityWarning({true, QString("aml_frozen")}));
    EXPECT_EQ(eligibilityWarning({false, QString("aml_frozen")}), "Your account is on hold — contact us before continuing.");
    EXPECT_EQ(eligibilityWarning({false, QString("kyc_level_2")}), "Complete your verification before the money-holding step.");
    const QString cannot = "Your account cannot fund a contract right now — you may accept, but the next step will stop.";
    // A missing reason and one that is not recognised share the general text, so an ineligible
    // account still gets a warning.
    EXPECT_EQ(eligibilityWarning({false, std::nullopt}), cannot);
    EXPECT_EQ(eligibilityWarning({false, QString("KYC_LEVEL")}), cannot);
    // Refusals are remembered outside this test, so they are cleared before and after to keep the
    // stored text from reaching other tests.
    ServerRefusals::resetForTests();
    ServerRefusals::rememberFrom(freelance_test::freelanceValue(
        R"({"success":false,"error":{"code":"QUOTE_INVALID_TRANSITION","display":{"en":"Server text","ar":"نص"}}})"));
    // The feature's own wording wins although a server text for this very code has just been
    // remembered.
    EXPECT_EQ(answerErrorText(FreelancerException("QUOTE_INVALID_TRANSITION")), "This quote is no longer open.");
    EXPECT_EQ(answerErrorText(FreelancerException("unavailable")), "Could not save. Try again.");
    ServerRefusals::resetForTests();
}

TEST(FreelanceRules, ServiceAndDeliverableLines) {
    FreelanceLanguage en("en");
    FreelancerService s;
    s.description = "Logos";
    s.estDurationDays = 3;
    // The count picks the form of the word: 3 gives "3 days" and 1, below, gives "1 day". With
    // neither description nor duration the subtitle is empty.
    EXPECT_EQ(serviceSubtitle(s), "Logos · 3 days");
    s.description.reset();
    s.estDurationDays = 1;
    EXPECT_EQ(serviceSubtitle(s), "1 day");
    s.estDurationDays.reset();
    EXPECT_EQ(serviceSubtitle(s), "");
    // Case does not matter here, so "active" counts as active and has no tone; a draft or a
    // missing status is muted.
    EXPECT_EQ(serviceTone(QString("active")), FreelanceTone::none);
    EXPECT_EQ(serviceTone(QString("DRAFT")), FreelanceTone::muted);
    EXPECT_EQ(serviceTone(std::nullopt), FreelanceTone::muted);

    // These kinds need labels of their own, because "Note" is what an unknown kind such as VIDEO
    // falls back to.
    for (const char* kind : {"FILE", "IMAGE", "REEL", "LINK"}) EXPECT_NE(dealWorkKindLabel(kind), "Note") << kind;
    EXPECT_EQ(dealWorkKindLabel("VIDEO"), "Note");
    Deliverable d;
    d.kind = "IMAGE";
    d.submittedBy = "u1";
    d.milestoneNum = 2;
    d.createdAt = "2026-07-01T10:00:00Z";
    EXPECT_TRUE(isMine(d, QString("u1")));
    // Without a known user nothing is theirs, and the next check shows that two empty ids do not
    // count as a match either.
    EXPECT_FALSE(isMine(d, std::nullopt));
    EXPECT_FALSE(isMine(Deliverable{}, QString("")));
    // The flag says whether the reader delivered the work and selects "Delivered by you".
    EXPECT_EQ(bidi::plain(deliverableMetaLine(d, true)), "Image · Milestone 2 · Delivered by you · 2026-07-01");
    // With no change requests there is no line at all, hence the optional result; the checks below
    // dereference it after setting a count.
    EXPECT_FALSE(revisionLine(d));
    d.revisionCount = 2;
    EXPECT_EQ(revisionLine(d)->first, "Change requests: 2 · open: 0");
    EXPECT_EQ(revisionLine(d)->second, FreelanceTone::muted);
    // One open request is enough to move the tone from muted to warning; requests already settled
    // do not.
    d.openRevisionCount = 1;
    EXPECT_EQ(revisionLine(d)->second, FreelanceTone::warning);

    // The rule takes an exception_ptr, so this helper wraps an exception of whatever type it is
    // given. That lets the last check pass a std::runtime_error, which gets the same general text
    // as "network".
    const auto text = [](auto e) { return dealWorkErrorText(std::make_exception_ptr(e)); };
    EXPECT_EQ(text(FreelanceDealException("FREELANCER_NOT_FOUND")), "This deal is not a freelance deal.");
    EXPECT_EQ(text(FreelanceDealException("not_found")), "This deal is not a freelance deal.");
    EXPECT_EQ(text(FreelanceDealException("FREELANCER_FORBIDDEN")), "You are not a party to this deal.");
    EXPECT_EQ(text(FreelanceDealException("network")), "Could not complete. Try again.");
    EXPECT_EQ(text(std::runtime_error("x")), "Could not complete. Try again.");
}

TEST(FreelanceRules, ListsAndPoundsFields) {
    // Splits at the Latin comma, the Arabic comma and the line break, trims the pieces, and drops
    // empty ones and repeats while keeping the first order. The second "a" and "b" therefore
    // vanish.
    EXPECT_EQ(listFromTextForTest(QStringLiteral("a, b,, c\u060C a\nb ")), (QStringList{"a", "b", "c"}));
    // Repeats are compared with case, so "A" and "a" both stay.
    EXPECT_EQ(listFromTextForTest(QStringLiteral("A, a")), (QStringList{"A", "a"}));
    EXPECT_TRUE(listFromTextForTest(QStringLiteral(" , \n")).isEmpty());
    // Moves the decimal point two places: "15050" gives 150.50, "5" gives 0.05, and "15000" drops
    // its zero fraction to give 150. The 24-digit row exceeds a 64-bit integer, so the value
    // cannot pass through one. Text that is not a whole number gives an empty field.
    struct Case {
        const char* minor;
        const char* pounds;
    } cases[] = {{"15000", "150"}, {"15050", "150.50"}, {" 5 ", "0.05"}, {"-15050", "-150.50"}, {"abc", ""}, {"1.5", ""},
                 {"123456789012345678901234", "1234567890123456789012.34"}};
    for (const Case& c : cases) EXPECT_EQ(majorFromMinorForTest(c.minor), QString(c.pounds)) << c.minor;
}

TEST(FreelanceRules, NewQuoteChecksInOrder) {
    FreelanceLanguage en("en");
    const QString badAccount = "Enter a valid account number: KX- followed by six characters.";
    const QString noTitle = "Give the quote a title.";
    const QString badAmount = "Enter a description and a valid amount.";
    // The first row is wrong in all three fields and reports the account; the second has a usable
    // account and reports the title. The amount must be above zero, with at most two decimals and
    // Latin digits, and thirteen digits are too many. "1,000.5" loses its comma and becomes
    // 1000.50 pounds, so 100050 minor.
    struct Case {
        const char* client;
        const char* title;
        const char* amount;
        const char* error;  // null: passes
        qint64 minor;
    } cases[] = {
        {"KX-1", "", "0", "account", 0},
        {" kx-7q4m2b ", "  ", "0", "title", 0},
        {"KX-7Q4M2B", "Logo", "0", "amount", 0},
        {"KX-7Q4M2B", "Logo", "0.00", "amount", 0},
        {"KX-7Q4M2B", "Logo", "12.345", "amount", 0},
        {"KX-7Q4M2B", "Logo", "1234567890123", "amount", 0},
        {"KX-7Q4M2B", "Logo", "\u0661\u0662", "amount", 0},
        {"KX-7Q4M2B", "Logo", "0.01", nullptr, 1},
        {" kx-7q4m2b ", " Logo ", "1,000.5", nullptr, 100050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The blank description is passed in all rows, and a draft that passes must leave it out
        // instead of sending spaces.
        const auto r = checkNewQuote(QString::fromUtf8(c.client), c.title, "  ", QString::fromUtf8(c.amount), true);
        if (!c.error) {
            ASSERT_TRUE(std::holds_alternative<QuoteDraft>(r));
            const QuoteDraft& d = std::get<QuoteDraft>(r);
            // Both spellings of the account end up trimmed and in upper case.
            EXPECT_EQ(d.clientPublicAccountId, "KX-7Q4M2B");
            EXPECT_EQ(d.title, "Logo");
            EXPECT_EQ(d.amountMinor, c.minor);
            EXPECT_FALSE(d.description);
            continue;
        }
        // Checked first because std::get on the wrong alternative throws.
        ASSERT_TRUE(std::holds_alternative<QString>(r));
        // The table holds short tags, since the real texts are declared outside it; the tag is
        // turned into the expected message here.
        const QString want = QLatin1String(c.error) == "account" ? badAccount : QLatin1String(c.error) == "title" ? noTitle : badAmount;
        EXPECT_EQ(std::get<QString>(r), want);
    }
}

TEST(FreelanceRules, NewServiceChecks) {
    FreelanceLanguage en("en");
    const QString bad = "Enter a description and a valid amount.";
    // The price and the days are unusable too, so this shows that the name is checked first.
    EXPECT_EQ(std::get<QString>(checkNewService(" ", "", "x", "x", true)), "Give the service a name.");
    for (const char* days : {"-1", "2.5", "two"}) EXPECT_EQ(std::get<QString>(checkNewService("Logo", "", "", days, true)), bad) << days;
    EXPECT_EQ(std::get<QString>(checkNewService("Logo", "", "1.234", "", true)), bad);
    const ServiceDraft bare = std::get<ServiceDraft>(checkNewService(" Logo ", "  ", "", "", false));
    EXPECT_EQ(bare.name, "Logo");
    // The optionals are tested for presence, not for their value, so a price of 0 would fail this
    // check as well.
    EXPECT_FALSE(bare.priceMinor || bare.estDurationDays || bare.description);
    EXPECT_FALSE(bare.active);
    const ServiceDraft full = std::get<ServiceDraft>(checkNewService("Logo", "Three ideas", "0", "0", true));
    // Zero is a valid price and duration for a service, unlike the amount of a quote, and it stays
    // present instead of being taken for an empty field.
    EXPECT_EQ(full.priceMinor, 0);
    EXPECT_EQ(full.estDurationDays, 0);
}

TEST(FreelanceRules, ServiceEditSendsOnlyWhatChanged) {
    FreelanceLanguage en("en");
    FreelancerService s;
    s.id = "s1";
    s.name = "Logo";
    s.description = "Three ideas";
    s.priceMinor = "15000";
    s.estDurationDays = 5;
    s.status = "ACTIVE";
    // The form holds text as the user sees it, so the stored "15000" minor becomes "150" and 5
    // days becomes "5".
    const freelance::ServiceEditForm start = ServiceEditForm::of(s);
    EXPECT_EQ(start.price, "150");
    EXPECT_EQ(start.days, "5");
    EXPECT_TRUE(start.active);
    EXPECT_EQ(std::get<QString>(checkServiceEdit(s, start)), "You changed nothing.");

    // An empty wanted edit stands for the "You changed nothing." message. Values are compared, not
    // their text: "150.00" is still 15000 minor and gives no change, while "1,200.5" gives 120050.
    // Clearing the description sends an empty text, which differs from leaving it out, whereas a
    // cleared price or duration is not sent.
    struct Case {
        const char* name;
        std::function<void(ServiceEditForm&)> change;
        ServiceEdit want;
    } cases[] = {
        {"price in another form", [](ServiceEditForm& f) { f.price = "150.00"; }, {}},
        {"new price only", [](ServiceEditForm& f) { f.price = "1,200.5"; }, {.priceMinor = 120050}},
        {"emptied price and days are left alone", [](ServiceEditForm& f) { f.price = ""; f.days = " "; }, {}},
        {"emptied description", [](ServiceEditForm& f) { f.description = "  "; }, {.description = QString("")}},
        {"switched off", [](ServiceEditForm& f) { f.active = false; }, {.status = QString("PAUSED")}},
        {"renamed and longer", [](ServiceEditForm& f) { f.name = " Logo pro "; f.days = "7"; }, {.name = QString("Logo pro"), .estDurationDays = 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each row keeps one change from leaking into the next.
        ServiceEditForm f = start;
        c.change(f);
        const auto r = checkServiceEdit(s, f);
        if (c.want.isEmpty()) {
            EXPECT_EQ(std::get<QString>(r), "You changed nothing.");
        } else {
            ASSERT_TRUE(std::holds_alternative<ServiceEdit>(r));
            // The whole edit is compared, so an extra field that the user did not touch would fail
            // the row.
            EXPECT_EQ(std::get<ServiceEdit>(r), c.want);
        }
    }
    // A negative or broken duration is refused, as in the new-service sheet.
    for (const char* days : {"-1", "2.5"}) {
        ServiceEditForm f = start;
        f.days = days;
        EXPECT_EQ(std::get<QString>(checkServiceEdit(s, f)), "Enter a description and a valid amount.") << days;
    }
    // A draft stays a draft while the switch is left alone; moving it publishes or pauses.
    s.status = "DRAFT";
    ServiceEditForm draft = ServiceEditForm::of(s);
    // A draft opens with the switch on, and the status it came from is kept until the switch is
    // moved.
    EXPECT_TRUE(draft.active);
    EXPECT_EQ(std::get<QString>(checkServiceEdit(s, draft)), "You changed nothing.");
    // Moving the switch is what counts as a change, so the draft is now sent as PAUSED.
    draft.active = false;
    EXPECT_EQ(std::get<ServiceEdit>(checkServiceEdit(s, draft)).status, QString("PAUSED"));
    // A paused service written in lower case opens switched off and sends no status when left so.
    s.status = "paused";
    ServiceEditForm paused = ServiceEditForm::of(s);
    EXPECT_FALSE(paused.active);
    EXPECT_EQ(std::get<QString>(checkServiceEdit(s, paused)), "You changed nothing.");
    paused.active = true;
    // The status is sent in upper case, whatever case the stored one had.
    EXPECT_EQ(std::get<ServiceEdit>(checkServiceEdit(s, paused)).status, QString("ACTIVE"));
    // An unreadable stored price opens as an empty field instead of failing, and an empty price
    // counts as untouched when the form is checked.
    s.priceMinor = "abc";
    EXPECT_EQ(ServiceEditForm::of(s).price, "");
}
