/*
 * Checks the support features from text formatting up to a drawn page: fees, complaints, feedback
 * and region status. The backend tests run repository calls against a fake server and compare the
 * parsed request bodies and the error codes that come back. A reply added with queue is used once
 * and goes ahead of the lasting reply set with on, which lets a test script a failure followed by
 * a success. The formatting and page tests need no server, but they switch the process-wide
 * language, so the texts they expect depend on the last call to use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "app/core/config/app_config.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/widgets/app_text.h"
#include "app/features/support/presentation/support_screens.h"
#include "app/features/support/data/support_records.h"
#include "app/features/support/presentation/feedback_sheet.h"
#include "tests/support/fake_backend.h"

using test_support::runTask;

namespace {
// Gives a test its own backend, so its request log starts empty and the counts and last entries
// read below belong to that test alone.
class SupportBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = test_support::startFakeBackend();
        client = buildPlainClient(apiClientOptions(backend->baseUrl()));
    }
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<HttpClient> client;
};

// Turns a failing task into its error code so that it can be compared in a table. E is named by
// the caller and T is deduced from the task. A task that succeeds gives "(none)", which matches no
// expected code; an exception of another type passes through and fails the test.
template <class E, class T>
QString supportCodeOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const E& e) {
        return e.code();
    }
    return QStringLiteral("(none)");
}
}  // namespace

TEST(FeeFormatsTest, PercentAndPoundTexts) {
    // Rates are basis points, a hundred to one percent, with trailing zeros dropped: 1405 gives
    // 14.05 and 1410 gives 14.1. Text that is not a whole number gives a dash, never a zero, so an
    // unknown fee cannot read as free. Arabic changes the percent sign and keeps the digits.
    const struct {
        const char* bps;
        const char* en;
        const char* ar;
    } pct[] = {{"250", "2.5%", "2.5٪"}, {"200", "2%", "2٪"}, {"1405", "14.05%", "14.05٪"}, {"1410", "14.1%", "14.1٪"},
               {"5", "0.05%", "0.05٪"},  {"0", "0%", "0٪"},  {"2.5", "—", "—"},           {"", "—", "—"}, {"abc", "—", "—"}};
    for (const auto& c : pct) {
        EXPECT_EQ(feePercentText(QString::fromUtf8(c.bps), false), QString::fromUtf8(c.en)) << c.bps;
        EXPECT_EQ(feePercentText(QString::fromUtf8(c.bps), true), QString::fromUtf8(c.ar)) << c.bps;
    }
    // Amounts are in hundredths of a pound: 12345 gives 123.45, 5 gives 0.05, and a whole amount
    // such as 5000 loses its decimals.
    const std::pair<const char*, const char*> egp[] = {{"5000", "50"}, {"12345", "123.45"}, {"5", "0.05"}, {"", "—"}, {"1.5", "—"}};
    for (const auto& [minor, text] : egp) EXPECT_EQ(feePoundText(QString::fromLatin1(minor)), QString::fromUtf8(text)) << minor;
}

TEST(FeeFormatsTest, ArbitrationNoteNamesThePounds) {
    AccountFeesDto f;
    f.arbitrationMinMinor = QStringLiteral("5000");
    f.arbitrationMaxMinor = QStringLiteral("123456789");
    RuntimeLocalizations::use(QStringLiteral("en"));
    // The note carries invisible direction marks around its numbers. They are stripped here to
    // compare the wording, and the last check of the test looks for them in the raw Arabic text.
    EXPECT_EQ(bidi::plain(arbitrationFeeNote(f)),
              QStringLiteral("A share of the deal's price, no less than 50 EGP and no more than 1234567.89 EGP. Borne by whoever loses the dispute."));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(bidi::plain(arbitrationFeeNote(f)),
              QStringLiteral("نسبة من ثمن الصفقة، لا تقلّ عن 50 جنيه ولا تزيد على 1234567.89 جنيه. يتحمّلها من يخسر النزاع."));
    EXPECT_TRUE(arbitrationFeeNote(f).contains(bidi::ltr(QStringLiteral("1234567.89"))));
}

TEST(FeesReplyTest, NumbersOrTextsAndOptionalArbitration) {
    // A rate may arrive as a number or as text, and both are kept as text. A zero rate stays "0",
    // while a missing arbitration rate stays unset, so the two can be told apart.
    const AccountFeesDto f = AccountFeesDto::fromJson(
        json::parse(R"({"platform_fee_rate_bps":250,"vat_rate_bps":"1400","card_fee_bps":0,"vat_mode":"x"})").value);
    EXPECT_EQ(f.platformFeeRateBps, QStringLiteral("250"));
    EXPECT_EQ(f.vatRateBps, QStringLiteral("1400"));
    EXPECT_EQ(f.cardFeeBps, QStringLiteral("0"));
    EXPECT_FALSE(f.arbitrationFeeBps);
    // An unknown topic code falls back to the label of OTHER instead of showing the raw code.
    EXPECT_EQ(complaintTopicLabel(QStringLiteral("WEIRD")), complaintTopicLabel(QStringLiteral("OTHER")));
}

TEST_F(SupportBackendTest, ComplaintsNeedASuccessfulReply) {
    // The entry "x" is not an object and is skipped. The first complaint has an answer text but is
    // still OPEN, and that does not count as answered, although the text is kept.
    backend->queue("GET", "/api/v1/account/complaints",
                   FakeReply::json(200, R"({"success":true,"data":{"complaints":[{"ref":"C1","status":"OPEN","answer":"yes"},"x"]}})"));
    const AccountComplaintsDto dto = runTask(fetchMyComplaints(client));
    ASSERT_EQ(dto.complaints.size(), 1u);
    EXPECT_FALSE(dto.complaints[0].answered());
    EXPECT_EQ(dto.complaints[0].answer, QStringLiteral("yes"));
    // The status is 200, but success is false, so the body decides and the call must throw rather
    // than return an empty list.
    backend->queue("GET", "/api/v1/account/complaints", FakeReply::json(200, R"({"success":false})"));
    EXPECT_THROW(runTask(fetchMyComplaints(client)), SupportStateError);
    // The numeric ref 42 is read as text. The complaint text must reach the server without its
    // outer spaces.
    backend->on("POST", "/api/v1/account/complaints", FakeReply::json(200, R"({"success":true,"data":{"ref":42}})"));
    EXPECT_EQ(runTask(fileComplaint(client, QStringLiteral("DEAL"), QStringLiteral("  long enough text  "))), QStringLiteral("42"));
    EXPECT_EQ(json::parse(backend->log().last().body).value, json::parse(R"({"topic":"DEAL","body":"long enough text"})").value);
}

TEST_F(SupportBackendTest, FeedbackErrorMapping) {
    HttpFeedbackRepository repo(client);
    // Status 429 has its own code, 404 and 400 share "unavailable", and the rest share the general
    // failure, including a dropped reply and a 200 whose success is false.
    const struct {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(429, "{}"), "feedback_rate_limited"},
        {FakeReply::json(404, "{}"), "feedback_unavailable"},
        {FakeReply::json(400, "{}"), "feedback_unavailable"},
        {FakeReply::json(503, "{}"), "feedback_failed"},
        {FakeReply::drop(), "feedback_failed"},
        {FakeReply::json(200, R"({"success":false})"), "feedback_failed"},
    };
    for (const auto& c : cases) {
        backend->on("POST", "/api/v1/chat/feedback", c.reply);
        EXPECT_EQ(supportCodeOf<FeedbackException>(repo.sendFeedback(QStringLiteral("n"), std::nullopt, QStringLiteral("linux"))),
                  QString::fromLatin1(c.code))
            << c.code;
    }
    // With no data in the reply, the send still succeeds and the conversation id is empty. The
    // empty second argument is left out of the body rather than sent as an empty text.
    backend->on("POST", "/api/v1/chat/feedback", FakeReply::json(200, R"({"success":true})"));
    EXPECT_TRUE(runTask(repo.sendFeedback(QStringLiteral("n"), QString(), QStringLiteral("linux"))).conversationId.isEmpty());
    EXPECT_EQ(json::parse(backend->log().last().body).value, json::parse(R"({"note":"n","platform":"linux"})").value);
}

TEST_F(SupportBackendTest, FeedbackControllerSendsTrimmedOnceAndClearsTheErrorOnEdit) {
    // The first send that reaches the server gets 429, and later ones get the success.
    backend->queue("POST", "/api/v1/chat/feedback", FakeReply::json(429, "{}"));
    backend->on("POST", "/api/v1/chat/feedback", FakeReply::json(200, R"({"success":true,"data":{"conversation_id":"conv-9"}})"));
    FeedbackController c(std::make_shared<HttpFeedbackRepository>(client),
                         []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.4.2 (57)"); },
                         QStringLiteral("linux"));
    // A note of spaces must stop before any request, so the queued 429 is still there for the next
    // send.
    runTask(c.send(QStringLiteral("   ")));
    EXPECT_TRUE(backend->log().isEmpty());
    runTask(c.send(QStringLiteral("  it broke  ")));
    EXPECT_EQ(c.state().status, FeedbackStatus::failed);
    EXPECT_EQ(c.state().errorCode, QStringLiteral("feedback_rate_limited"));
    // Editing the note takes the controller from failed back to idle, so the old error does not
    // stay beside new text.
    c.onNoteChanged();
    EXPECT_EQ(c.state().status, FeedbackStatus::idle);
    runTask(c.send(QStringLiteral("  it broke  ")));
    EXPECT_EQ(c.state().status, FeedbackStatus::sent);
    EXPECT_EQ(c.state().conversationId, QStringLiteral("conv-9"));
    EXPECT_EQ(json::parse(backend->log().last().body).value,
              json::parse(R"j({"note":"it broke","app_version":"1.4.2 (57)","platform":"linux"})j").value);
    // The log holds the refused request and the accepted one. A third entry would mean that a
    // finished form can send again.
    runTask(c.send(QStringLiteral("again")));  // nothing after sent
    EXPECT_EQ(backend->log().size(), 2);
}

TEST_F(SupportBackendTest, RegionStatusReadingAndErrors) {
    // Four rows go in and three come out, as the row without an id is dropped. In the first, the
    // blank regionName gives way to region_name, the status is trimmed, and accepting is the text
    // "true", which does not count as true. The last has a null role, a numeric status and
    // accepting 1, which read as unknown, unknown and false.
    backend->queue("GET", "/api/v1/me/region-status",
                   FakeReply::json(200, R"({"success":true,"data":[
                       {"regionId":1,"regionName":"  ","region_name":"Giza","status":" CLOSED_TEMPORARILY ","memberType":"field_marketer","accepting":"true"},
                       {"region_id":2,"member_type":"AGENT","accepting":true},
                       {"regionName":"no id"},
                       {"regionId":3,"memberType":null,"status":5,"accepting":1}]})"));
    HttpRegionStatusRepository repo(client);
    const auto list = runTask(repo.fetchMyRegionStatus());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].regionName, QStringLiteral("Giza"));
    EXPECT_EQ(list[0].availability, RegionAvailability::closedTemporarily);
    EXPECT_EQ(list[0].role, RegionMemberRole::fieldMarketer);
    EXPECT_FALSE(list[0].accepting);
    EXPECT_EQ(list[1].role, RegionMemberRole::agent);
    EXPECT_TRUE(list[1].accepting);
    EXPECT_EQ(list[2].role, RegionMemberRole::unknown);
    EXPECT_EQ(list[2].availability, RegionAvailability::unknown);
    EXPECT_FALSE(list[2].accepting);

    // A 409 counts as temporary and a 503 as a network error, while a 200 with success false is
    // malformed, even though its data is a valid empty list.
    const struct {
        FakeReply reply;
        const char* code;
    } cases[] = {
        {FakeReply::json(401, "{}"), "session_required"},
        {FakeReply::json(403, "{}"), "region_status_not_authorized"},
        {FakeReply::json(404, "{}"), "region_status_not_found"},
        {FakeReply::json(409, "{}"), "region_status_temporary_error"},
        {FakeReply::json(503, "{}"), "region_status_network_error"},
        {FakeReply::json(200, R"({"success":false,"data":[]})"), "malformed_response"},
    };
    for (const auto& c : cases) {
        backend->queue("GET", "/api/v1/me/region-status", c.reply);
        EXPECT_EQ(supportCodeOf<RegionStatusException>(repo.fetchMyRegionStatus()), QString::fromLatin1(c.code)) << c.code;
    }
    // This repository takes no client and fails by itself. The temporary object lives until the
    // end of the full expression, so it outlasts the task run inside supportCodeOf.
    EXPECT_EQ(supportCodeOf<RegionStatusException>(UnavailableRegionStatusRepository().fetchMyRegionStatus()),
              QStringLiteral("region_status_not_authorized"));
}

// The page titles drew from the sheet's very edge: the margins were set on a text that ignores them.
TEST(SupportPagesTest, TheTitleStandsOffBothEdgesInEitherLanguage) {
    // The language is shared by the whole process, so the current one is kept and put back after
    // the loop.
    const QString before = RuntimeLocalizations::localeCode();
    for (const char* lang : {"ar", "en"}) {
        RuntimeLocalizations::use(QString::fromLatin1(lang));
        di::ProviderContainer c({appConfigProvider.overrideWithValue(AppConfig(QStringLiteral("https://api.example"), AppEnv::dev, false, false, false))});
        FeesScreen screen(c);
        screen.setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
        screen.resize(600, 800);
        screen.show();
        // Lets pending layout and show events run, since the positions measured below depend on
        // them.
        QApplication::processEvents();
        const QString title = RuntimeLocalizations::isEnglish() ? QStringLiteral("Fees") : QStringLiteral("الرسوم");
        const AppText* shown = nullptr;
        for (const AppText* t : screen.findChildren<AppText*>())
            if (t->text() == title) shown = t;
        ASSERT_NE(shown, nullptr) << lang;
        // where the title's ink falls, on the page
        QImage ink(shown->size(), QImage::Format_ARGB32_Premultiplied);
        // Starting from full transparency and rendering without the window background leaves alpha
        // above zero just where something was drawn. The box around those pixels shows where the
        // letters stand, which the widget's own geometry would not. The const_cast is there
        // because render is not a const method.
        ink.fill(Qt::transparent);
        const_cast<AppText*>(shown)->render(&ink, QPoint(), QRegion(), QWidget::DrawChildren);
        QRect inked;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                if (qAlpha(ink.pixel(x, y)) > 0) inked |= QRect(x, y, 1, 1);
        ASSERT_FALSE(inked.isEmpty()) << lang;
        // The box is in the label's coordinates until here; the limits below are measured from the
        // page's edges.
        inked.translate(shown->mapTo(&screen, QPoint(0, 0)));
        // The title starts at the left in English and at the right in Arabic, so both sides are
        // checked in both languages. On a page 600 wide, the ink must lie between 16 and 584.
        EXPECT_GE(inked.left(), 16) << lang;
        EXPECT_LE(inked.right(), screen.width() - 16) << lang;
        EXPECT_GE(inked.top(), 12) << lang;
    }
    RuntimeLocalizations::use(before);
}
