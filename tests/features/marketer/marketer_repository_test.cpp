/*
 * Pins down how marketer data gets from JSON to the domain types and on to display text. Reader
 * tests feed literal objects to the fromJson functions. Repository tests run real requests against
 * a fake backend that is given a reply per method and path, then look at the result, the failure
 * code or the logged request. The last tests cover the formatters, which depend on the current
 * language, and the dates in the sample data. The readers differ in strictness on purpose of their
 * callers, so a case that throws in one and passes in another is part of the contract.
 */
#include <gtest/gtest.h>

#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/features/marketer/data/marketer_repository.h"
#include "app/features/marketer/data/sample_marketer_repository.h"
#include "app/features/marketer/domain/marketer_texts.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

json::Object mkObj(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }

class MarketerApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend has to be up first, because the client options are built from its address.
        backend = test_support::startFakeBackend();
        HttpOptions o = apiClientOptions(backend->baseUrl());
        // Caps the wait for an answer at 1.5 seconds, so a reply that does not come cannot hold up
        // the test for long.
        o.receiveTimeoutMs = 1500;
        repo = std::make_shared<ApiMarketerRepository>(buildPlainClient(o));
    }
    // Needs at least one logged request, as back() on an empty log is undefined.
    const FakeRequest& last() const { return backend->log().back(); }
    json::Value lastBody() const { return json::parse(last().body).value; }
    template <class T>
    QString codeOf(QCoro::Task<T> task) {
        // Two failure kinds are told apart: a repository failure gives its code, while a reader's
        // complaint about the JSON gives a marker in brackets that cannot be mistaken for a code.
        // Other exceptions pass through and fail the test.
        try {
            runTask(std::move(task));
        } catch (const MarketerException& e) {
            return e.code();
        } catch (const MarketerReadError&) {
            return QStringLiteral("(read error)");
        }
        return QStringLiteral("(none)");
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<ApiMarketerRepository> repo;
};

}  // namespace

TEST(MarketerReaders, StrictBoardAgainstLenientMerchantOffers) {
    // The same text percentage: the merchant's offer takes it, the marketer's board refuses it.
    const Promotable offer = Promotable::fromJson(mkObj(R"({"commission_pct_bps":"250","commission_mode":"PCT"})"));
    EXPECT_EQ(offer.commission.pctBps, 250);
    EXPECT_THROW(Opportunity::fromJson(mkObj(R"({"commission":{"mode":"PCT","pctBps":"250"}})")), MarketerReadError);
    // Text fields are as strict as numbers here: a number or a list in place of a title throws and
    // is not taken as absent.
    EXPECT_THROW(Opportunity::fromJson(mkObj(R"({"title":7})")), MarketerReadError);
    EXPECT_THROW(MarketerLink::fromJson(mkObj(R"({"item_title":["x"]})")), MarketerReadError);
    // A number where the merchant side wants a text counts as absent there.
    EXPECT_EQ(Promoter::fromJson(mkObj(R"({"item_title":7})")).itemTitle, std::nullopt);

    // Read on its own, a commission is lenient. The text "500" gives 500, fractions are cut off
    // (250.9 to 250, 12.7 to 12), and "x" or null leaves the amount unset. Mode names are
    // case-sensitive: "fixed_pct" becomes unknown, though its amount is still kept.
    struct Case {
        const char* json;
        CommissionMode mode;
        std::optional<qint64> fixed, pct;
    } cases[] = {
        {R"({"mode":"FIXED_PCT","fixedMinor":500,"pctBps":250})", CommissionMode::fixedPct, 500, 250},
        {R"({"mode":"fixed_pct","fixedMinor":"500"})", CommissionMode::unknown, 500, std::nullopt},
        {R"({"mode":"PCT","pctBps":250.9,"fixedMinor":"x"})", CommissionMode::pct, std::nullopt, 250},
        {R"({"mode":"TIERED_QTY","fixedMinor":12.7,"pctBps":null})", CommissionMode::tieredQty, 12, std::nullopt},
    };
    for (const Case& c : cases) {
        const Commission got = Commission::fromJson(mkObj(c.json));
        EXPECT_EQ(got.mode, c.mode) << c.json;
        EXPECT_EQ(got.fixedMinor, c.fixed) << c.json;
        EXPECT_EQ(got.pctBps, c.pct) << c.json;
    }

    // Wrong types that do not throw: a text in place of the link object means no link, and the
    // text "true" does not count as true. The missing commission and mode fall back to unknown and
    // OPEN.
    const Opportunity bare = Opportunity::fromJson(mkObj(R"({"myLink":"tok","isExhausted":"true"})"));
    EXPECT_EQ(bare.commission.mode, CommissionMode::unknown);
    EXPECT_EQ(bare.promotionMode, QStringLiteral("OPEN"));
    EXPECT_FALSE(bare.hasLink());
    EXPECT_EQ(bare.myLinkStatus, std::nullopt);
    EXPECT_FALSE(bare.isExhausted);
    // The price may arrive as text, unlike the percentage refused above: "125000" is read as
    // 125000.
    const Opportunity linked = Opportunity::fromJson(mkObj(R"({"myLink":{"token":"t1","status":"STOPPED"},"myRequestStatus":"PENDING","priceMinor":"125000"})"));
    EXPECT_TRUE(linked.hasLink());
    EXPECT_EQ(linked.myLinkStatus, QStringLiteral("STOPPED"));
    EXPECT_TRUE(linked.isPending());
    EXPECT_EQ(linked.priceMinor, 125000);
}

TEST(MarketerReaders, SnakeFirstAndTextForms) {
    // The snake_case key wins when both are present, so 7 beats 9. A null there counts as missing
    // and lets the camelCase key through, giving 9 from the text "9". No key or an unreadable text
    // gives 0.
    struct Case {
        const char* json;
        qint64 opens;
    } opens[] = {{R"({"open_count":7,"openCount":9})", 7}, {R"({"open_count":null,"openCount":"9"})", 9}, {R"({})", 0}, {R"({"openCount":"nine"})", 0}};
    for (const Case& c : opens) EXPECT_EQ(MarketerLink::fromJson(mkObj(c.json)).openCount, c.opens) << c.json;
    EXPECT_EQ(MarketerLink::fromJson(mkObj(R"({})")).status, QStringLiteral("ACTIVE"));

    // Ids and tokens become text even when sent as numbers, so 15 reads as "15" and 42 as "42".
    // The channel name gets no such help and throws on a number.
    const LinkChannel ch = LinkChannel::fromJson(mkObj(R"({"id":15,"channel":"YOUTUBE","sub_token":null,"subToken":42})"));
    EXPECT_EQ(ch.id, QStringLiteral("15"));
    EXPECT_EQ(ch.subToken, QStringLiteral("42"));
    EXPECT_THROW(LinkChannel::fromJson(mkObj(R"({"channel":3})")), MarketerReadError);

    // A null must fall through to the second key. If it were taken as the answer, the default of
    // true seen below would hide the false.
    const Promotable inactive = Promotable::fromJson(mkObj(R"({"is_active":null,"isActive":false})"));
    EXPECT_FALSE(inactive.isActive);
    EXPECT_TRUE(Promotable::fromJson(mkObj(R"({})")).isActive);

    // Amounts are cut, not rounded: 2813.9 becomes 2813. The time is late in the UTC day, so the
    // date check would notice a shift to a zone ahead of it.
    const MarketerCommissionRow row = MarketerCommissionRow::fromJson(mkObj(R"({"commissionMinor":"3125","net_minor":2813.9,"created_at":"2024-03-07T23:30:00Z"})"));
    EXPECT_EQ(row.status, QStringLiteral("PENDING"));
    EXPECT_EQ(row.commissionMinor, 3125);
    EXPECT_EQ(row.netMinor, 2813);
    ASSERT_TRUE(row.createdAt);
    EXPECT_EQ(marketer::earningDate(*row.createdAt), QStringLiteral("2024-03-07"));
    // A date that cannot be parsed leaves the field unset and does not fail the row.
    EXPECT_FALSE(MarketerCommissionRow::fromJson(mkObj(R"({"createdAt":"yesterday"})")).createdAt);

    // Counts fall back to 0 for null or unreadable text, and 3.7 is cut to 3. The ratio is handled
    // differently: "0.8" is read as a number, but "high" gives no value, so an unknown ratio is
    // not confused with a ratio of zero.
    const MarketerRating rating = MarketerRating::fromJson(mkObj(R"({"total_attributions":"12","completed_sales":3.7,"paid_commissions":null,"withheldCommissions":"x","qualityRatio":"0.8"})"));
    EXPECT_EQ(rating.totalAttributions, 12);
    EXPECT_EQ(rating.completedSales, 3);
    EXPECT_EQ(rating.paidCommissions, 0);
    EXPECT_EQ(rating.withheldCommissions, 0);
    EXPECT_EQ(rating.qualityRatio, 0.8);
    EXPECT_EQ(MarketerRating::fromJson(mkObj(R"({"quality_ratio":"high"})")).qualityRatio, std::nullopt);

    // Money totals are held as text whether they arrive as numbers or texts, and a missing one is
    // "0". Visits must be a number: 170.6 is cut to 170, while the text "170" throws.
    const MarketerPerformance perf = MarketerPerformance::fromJson(mkObj(R"({"visits":170.6,"conversion":0.125,"pendingMinor":1250,"paidNetMinor":"150000"})"));
    EXPECT_EQ(perf.visits, 170);
    EXPECT_EQ(perf.pendingMinor, QStringLiteral("1250"));
    EXPECT_EQ(perf.paidNetMinor, QStringLiteral("150000"));
    EXPECT_EQ(perf.withheldMinor, QStringLiteral("0"));
    EXPECT_THROW(MarketerPerformance::fromJson(mkObj(R"({"visits":"170"})")), MarketerReadError);

    // Trimming only decides whether a template id is blank. Two spaces count as absent, but " t1 "
    // is kept with its spaces.
    const MarketerVisit blank = MarketerVisit::fromJson(mkObj(R"({"itemId":99,"templateId":"  "})"));
    EXPECT_EQ(blank.itemType, QString());
    EXPECT_EQ(blank.itemId, QStringLiteral("99"));
    EXPECT_EQ(blank.templateId, std::nullopt);
    EXPECT_EQ(MarketerVisit::fromJson(mkObj(R"({"templateId":" t1 "})")).templateId, QStringLiteral(" t1 "));
}

TEST_F(MarketerApiTest, ListsTakeTheirOwnShapes) {
    // The stray 7 is skipped and the two objects around it are kept, so one entry of the wrong
    // type does not cost the list.
    backend->on("GET", "/api/v1/marketer/links", FakeReply::json(200, R"({"data":{"links":[{"id":"l1","token":"t1"},7,{"id":"l2"}]}})"));
    EXPECT_EQ(runTask(repo->fetchLinks()).size(), 2u);
    // Here the list sits directly under data, without the inner object the links had.
    backend->on("GET", "/api/v1/marketer/commissions", FakeReply::json(200, R"({"data":[{"status":"PAID"}]})"));
    EXPECT_EQ(runTask(repo->fetchCommissions()).size(), 1u);
    // Attributions come only as a list.
    backend->on("GET", "/api/v1/marketer/attributions", FakeReply::json(200, R"({"data":{"attributions":[{"status":"VISIT"}]}})"));
    EXPECT_TRUE(runTask(repo->fetchAttributions()).empty());
    // Opportunities only under data.opportunities; a data that is not an object fails the call.
    backend->on("GET", "/api/v1/marketer/opportunities", FakeReply::json(200, R"({"data":[{"promotableId":"p"}]})"));
    EXPECT_EQ(codeOf(repo->fetchOpportunities()), QStringLiteral("malformed"));
    // A missing data gives an empty board, unlike the list just above, which fails as malformed.
    backend->on("GET", "/api/v1/marketer/opportunities", FakeReply::json(200, R"({"success":true})"));
    EXPECT_TRUE(runTask(repo->fetchOpportunities()).empty());
    // One bad entry fails the whole board with the reader's own error.
    backend->on("GET", "/api/v1/marketer/opportunities",
                FakeReply::json(200, R"({"data":{"opportunities":[{"promotableId":"a"},{"promotableId":"b","commission":{"pctBps":"250"}}]}})"));
    EXPECT_EQ(codeOf(repo->fetchOpportunities()), QStringLiteral("(read error)"));

    // Performance has no empty form to fall back on, so a list in place of the object is a
    // failure.
    backend->on("GET", "/api/v1/marketer/performance", FakeReply::json(200, R"({"data":[]})"));
    EXPECT_EQ(codeOf(repo->fetchPerformance()), QStringLiteral("unavailable"));
    // A null rating is a normal answer meaning that there is none yet to show, so it gives no
    // value and does not throw.
    backend->on("GET", "/api/v1/marketer/rating", FakeReply::json(200, R"({"data":null})"));
    EXPECT_EQ(runTask(repo->fetchRating()), std::nullopt);
}

// A token comes back only when the kind is LINK and the link is an object holding one. The other
// replies give no value, even a REQUEST that carries a token, and callers read that as a request
// still waiting for approval.
TEST_F(MarketerApiTest, TakeLinkOutcomes) {
    struct Case {
        const char* reply;
        std::optional<QString> token;
    } cases[] = {
        {R"({"data":{"kind":"LINK","link":{"token":"mk1"}}})", QStringLiteral("mk1")},
        {R"({"data":{"kind":"LINK"}})", std::nullopt},
        {R"({"data":{"kind":"LINK","link":"mk1"}})", std::nullopt},
        {R"({"data":{"kind":"REQUEST","link":{"token":"mk1"}}})", std::nullopt},
        {R"({"success":true})", std::nullopt},
    };
    for (const Case& c : cases) {
        backend->on("POST", "/api/v1/marketer/promotion-requests", FakeReply::json(200, c.reply));
        EXPECT_EQ(runTask(repo->takeLink(QStringLiteral("pr-1"))), c.token) << c.reply;
    }
    // The log's last entry is the final pass of the loop; the id travels in the body under
    // promotableItemId, not in the path.
    EXPECT_EQ(lastBody()["promotableItemId"].toString(), QStringLiteral("pr-1"));
}

// A code sent by the server wins over the status, so the 409 gives LINK_TAKEN. Without a code, or
// with an empty one, a 404 gives not_found. A 500 with a plain text body and a dropped connection
// both end as unavailable.
TEST_F(MarketerApiTest, FailureCodes) {
    struct Case {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(404, "{}"), "not_found"},
        {FakeReply::json(409, R"({"error":{"code":"LINK_TAKEN"}})"), "LINK_TAKEN"},
        {FakeReply::json(404, R"({"error":{"code":""}})"), "not_found"},
        {FakeReply::text(500, "oops"), "unavailable"},
        {FakeReply::drop(), "unavailable"},
    };
    for (const Case& c : cases) {
        backend->on("POST", "/api/v1/marketer/links/l1/stop", c.reply);
        EXPECT_EQ(codeOf(repo->stopLink(QStringLiteral("l1"))), QString::fromLatin1(c.code)) << c.code;
    }
    EXPECT_STREQ(MarketerException(QStringLiteral("not_found")).what(), "MarketerException(not_found)");
}

TEST_F(MarketerApiTest, IdsAndTokensStayOneSegment) {
    // The fake backend matches on the decoded path, so the route is written with the raw token;
    // the encoding is checked on the logged target below.
    backend->on("POST", "/api/v1/marketer/visit/a/b?c", FakeReply::json(200, R"({"data":{"itemType":"REEL","itemId":"r1"}})"));
    const MarketerVisit v = runTask(repo->visit(QStringLiteral("a/b?c")));
    EXPECT_TRUE(v.isReel());
    // Unescaped, the slash would add a path segment and the question mark would start a query, so
    // both must travel as %2F and %3F.
    EXPECT_EQ(last().target, QByteArray("/api/v1/marketer/visit/a%2Fb%3Fc"));
    // The visit has nothing to send but still posts an empty JSON object.
    EXPECT_EQ(last().body.trimmed(), QByteArray("{}"));

    backend->on("POST", "/api/v1/marketer/links/l 1/channels", FakeReply::json(200, R"({"data":{"id":"c1","channel":"TIKTOK","subToken":"s1"}})"));
    const LinkChannel ch = runTask(repo->addChannel(QStringLiteral("l 1"), PromoChannel::tiktok));
    EXPECT_EQ(ch.subToken, QStringLiteral("s1"));
    EXPECT_EQ(lastBody()["channel"].toString(), QStringLiteral("TIKTOK"));
    // The request succeeds but data is a text, so there is no channel to read and the call fails
    // as malformed.
    backend->on("POST", "/api/v1/marketer/links/l 1/channels", FakeReply::json(200, R"({"data":"ok"})"));
    EXPECT_EQ(codeOf(repo->addChannel(QStringLiteral("l 1"), PromoChannel::group)), QStringLiteral("malformed"));

    // A token that would name another route sends nothing.
    backend->clearLog();
    EXPECT_EQ(codeOf(repo->visit(QStringLiteral(".."))), QStringLiteral("unavailable"));
    // An empty id is turned down in the same way, before anything is sent.
    EXPECT_EQ(codeOf(repo->fetchChannels(QString())), QStringLiteral("unavailable"));
    EXPECT_TRUE(backend->log().empty());
}

// A missing cut is a value, not an error, so callers need no catch. The text "300" is read as 300.
// In the second case the null key is passed over and 250.5, cut to 250, is preferred to the 1.
// Unreadable text, a list and a server error all give no value.
TEST_F(MarketerApiTest, PlatformCutNeverFails) {
    struct Case {
        FakeReply reply;
        std::optional<qint64> cut;
    } cases[] = {
        {FakeReply::json(200, R"({"data":{"corvel_cut_bps":"300"}})"), 300},
        {FakeReply::json(200, R"({"data":{"corvel_commission_cut_bps":null,"corvelCutBps":250.5,"corvel_cut_bps":1}})"), 250},
        {FakeReply::json(200, R"({"data":{"corvelCutBps":"ten"}})"), std::nullopt},
        {FakeReply::json(200, R"({"data":[1000]})"), std::nullopt},
        {FakeReply::json(500, R"({"error":{"code":"boom"}})"), std::nullopt},
    };
    for (const Case& c : cases) {
        backend->on("GET", "/api/v1/marketer/policy", c.reply);
        EXPECT_EQ(runTask(repo->fetchCorvelCutBps()), c.cut);
    }
}

TEST(MarketerFormats, BadgesPercentsAndShareAddresses) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Percentages come in hundredths of a percent, so 250 is 2.50% and 1000 is a plain 10%. The
    // combined form needs both parts, or it shows a dash. An unknown mode shows the dash even with
    // both amounts set.
    struct Badge {
        CommissionMode mode;
        std::optional<qint64> fixed, pct;
        const char* text;
    } badges[] = {
        {CommissionMode::pct, std::nullopt, 250, "2.50%"},
        {CommissionMode::pct, std::nullopt, 1000, "10%"},
        {CommissionMode::fixed, 150000, std::nullopt, "1,500.00"},
        // The combined form keeps a whole percent: 2.5 % shows as 3 %.
        {CommissionMode::fixedPct, 500, 250, "5.00 + 3%"},
        {CommissionMode::fixedPct, 500, 249, "5.00 + 2%"},
        {CommissionMode::fixedPct, 500, std::nullopt, "—"},
        {CommissionMode::pct, std::nullopt, std::nullopt, "—"},
        {CommissionMode::tieredQty, std::nullopt, std::nullopt, "Tiered"},
        {CommissionMode::unknown, 500, 250, "—"},
    };
    for (const Badge& b : badges) {
        Commission c;
        c.mode = b.mode;
        c.fixedMinor = b.fixed;
        c.pctBps = b.pct;
        EXPECT_EQ(marketer::commissionBadge(c), QString::fromUtf8(b.text)) << b.text;
    }
    EXPECT_EQ(marketer::bpsPercent(1500), QStringLiteral("15"));
    EXPECT_EQ(marketer::bpsPercent(1250), QStringLiteral("12.50"));
    EXPECT_EQ(marketer::bpsPercent(0), QStringLiteral("0"));
    // One decimal is kept: 0.0833 is 8.33 percent and shows as 8.3%.
    EXPECT_EQ(marketer::fractionPercent(0.0833), QStringLiteral("8.3%"));
    EXPECT_EQ(marketer::fractionPercent(0), QStringLiteral("0.0%"));
    EXPECT_EQ(marketer::plainMinor(QStringLiteral("1250")), QStringLiteral("12.50"));
    // No thousands separator here, unlike the badge for the same 150000 above.
    EXPECT_EQ(marketer::plainMinor(QStringLiteral("150000")), QStringLiteral("1500.00"));
    // Anything but a whole number of minor units shows as zero, while a negative one keeps its
    // sign even when the major part is 0.
    EXPECT_EQ(marketer::plainMinor(QStringLiteral("12.5")), QStringLiteral("0.00"));
    EXPECT_EQ(marketer::plainMinor(QStringLiteral("-5")), QStringLiteral("-0.05"));

    EXPECT_EQ(marketer::marketerShareUrl(QStringLiteral("mk7Qa2")), QStringLiteral("https://corvelpay.com/m/mk7Qa2"));
    // Without escaping, ? and # would cut the token off as a query and a fragment.
    EXPECT_EQ(marketer::marketerShareUrl(QStringLiteral("a/b?c#d")), QStringLiteral("https://corvelpay.com/m/a%2Fb%3Fc%23d"));

    EXPECT_EQ(marketer::marketerLinkStatusLabel(QStringLiteral("QTY_EXHAUSTED")), QStringLiteral("Exhausted"));
    // A status with no label of its own is shown as it came, and so is the unknown channel below.
    EXPECT_EQ(marketer::marketerLinkStatusLabel(QStringLiteral("PAUSED")), QStringLiteral("PAUSED"));
    LinkChannel yt;
    yt.channel = QStringLiteral("YOUTUBE");
    yt.label = QStringLiteral("Unboxing");
    EXPECT_EQ(marketer::channelRowText(yt), QStringLiteral("YouTube · Unboxing"));
    LinkChannel odd;
    odd.channel = QStringLiteral("RADIO");
    EXPECT_EQ(marketer::channelRowText(odd), QStringLiteral("RADIO"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(marketer::earningStatusLabel(QStringLiteral("WITHHELD")), QStringLiteral("محجوزة"));
}

// The dev earnings and attributions sit on the run's clock: in the weeks before the samples'
// start, newest first, each bound visit before the earning it led to.
TEST(MarketerSamples, EarningsAndAttributionsAreDatedBeforeTheSamplesStart) {
    // Half past two at night, so an earning a few hours older falls on the previous UTC day, the
    // 7th.
    const QDateTime start(QDate(2027, 3, 8), QTime(2, 30), Qt::UTC);
    SampleMarketerRepository samples(start);
    const std::vector<MarketerCommissionRow> earnings = runTask(samples.fetchCommissions());
    ASSERT_FALSE(earnings.empty());
    EXPECT_EQ(marketer::earningDate(*earnings.front().createdAt), QStringLiteral("2027-03-07"));
    // Starts at the samples' own start, so the first earning is held to it and each later one to
    // the earning before it. That gives newest first, with equal times allowed.
    QDateTime later = start;
    for (const MarketerCommissionRow& e : earnings) {
        ASSERT_TRUE(e.createdAt);
        EXPECT_LE(*e.createdAt, later);
        EXPECT_GT(*e.createdAt, start.addDays(-30));
        later = *e.createdAt;
    }
    const std::vector<MarketerAttribution> visits = runTask(samples.fetchAttributions());
    ASSERT_TRUE(visits.front().attributedAt);
    // Attribution times are ISO texts, not date values, and must be parsed before they can be
    // compared with the earnings.
    const QDateTime firstVisit = QDateTime::fromString(*visits.front().attributedAt, Qt::ISODate);
    EXPECT_LT(firstVisit, *earnings.front().createdAt);
    EXPECT_GT(firstVisit, start.addDays(-30));
    // A visit may have no date, so only the dates that are set have to parse.
    for (const MarketerAttribution& a : visits)
        if (a.attributedAt) { EXPECT_TRUE(QDateTime::fromString(*a.attributedAt, Qt::ISODate).isValid()) << a.attributedAt->toStdString(); }
}
