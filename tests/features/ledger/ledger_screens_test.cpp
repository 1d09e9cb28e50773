#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"
#include "app/features/ledger/presentation/screens/ledger_screens.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "tests/support/fake_backend.h"

using test_support::spinUntil;

namespace {

const char* kRequestPath = "/api/v1/chat/ledger/requests/r1";
const char* kPagePath = "/api/v1/chat/ledger/pages/p1";

QByteArray requestReply(const char* status, bool mine) {
    return QByteArray(R"({"success":true,"data":{"status":")") + status + R"(","requested_by_me":)" +
           (mine ? "true" : "false") +
           R"(,"page":{"title":"Rent","currency":"EGP"},"changes":[{"id":"c1","kind":"ENTRY","direction":"OWES_ME","amount_minor":"500","status":"PENDING"}]}})";
}

QByteArray pageReply(const char* extra = "") {
    return QByteArray(R"({"success":true,"data":{"id":"p1","conversation_id":"conv","title":"Account","currency":"EGP","status":"SHARED","open_balance_minor":"1500","approved_count":1,"can_settle":true,"peer":{"display_name":"Mona"},"lines":[{"id":"l1","kind":"ENTRY","direction":"OWES_ME","amount_minor":"1500","status":"APPROVED","created_at":"2025-01-01T10:00:00Z"}])") +
           extra + "}}";
}

class LedgerScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        RuntimeLocalizations::use(QStringLiteral("en"));
        backend = test_support::startFakeBackend();
        auto repo = std::make_shared<HttpChatLedgerRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())));
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            chatLedgerRepositoryProvider.overrideWith([repo](di::Ref&) -> std::shared_ptr<ChatLedgerRepository> { return repo; })});
        window = std::make_unique<QWidget>();
        window->resize(420, 800);
    }
    void TearDown() override {
        window.reset();
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    template <class W>
    W* place(W* w) {
        w->setParent(window.get());
        w->resize(420, 800);
        window->show();
        return w;
    }
    QString snack() const {
        AppSnackHost* host = AppSnackHost::of(window.get());
        return host && host->current() ? host->current()->message() : QString();
    }
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

TEST_F(LedgerScreensTest, ReviewOfMyOwnRequestHasNoDecisions) {
    backend->on("GET", kRequestPath, FakeReply::json(200, requestReply("PENDING", true)));
    auto* s = place(new ChatLedgerReviewScreen(*container, QStringLiteral("r1")));
    ASSERT_TRUE(spinUntil([&] { return s->request().has_value(); }));
    EXPECT_FALSE(s->findChild<LedgerButton*>(QStringLiteral("ledgerApproveAllButton"))->isVisibleTo(s));
    s->toggle(QStringLiteral("c1"));
    EXPECT_FALSE(s->selection().has_value());
}

TEST_F(LedgerScreensTest, ReviewSelectionBusyGuardAndSilentCancel) {
    backend->on("GET", kRequestPath, FakeReply::json(200, requestReply("PENDING", false)));
    // The closed PIN prompt, as the money-exit interceptor reports it.
    backend->on("POST", QString::fromLatin1(kRequestPath) + QStringLiteral("/approve"),
                FakeReply::json(428, R"({"success":false,"error":{"code":"ACTION_AUTHORIZATION_CANCELLED"},"code":"ACTION_AUTHORIZATION_CANCELLED"})")
                    .after(200));
    auto* s = place(new ChatLedgerReviewScreen(*container, QStringLiteral("r1")));
    ASSERT_TRUE(spinUntil([&] { return s->request().has_value(); }));
    auto* reject = s->findChild<LedgerButton*>(QStringLiteral("ledgerRejectLineButton"));
    EXPECT_FALSE(reject->isEnabled());
    s->toggle(QStringLiteral("c1"));
    EXPECT_EQ(s->selection(), QStringLiteral("c1"));
    EXPECT_TRUE(s->findChild<LedgerButton*>(QStringLiteral("ledgerRejectLineButton"))->isEnabled());
    s->toggle(QStringLiteral("c1"));
    EXPECT_FALSE(s->selection().has_value());

    s->approve();
    EXPECT_TRUE(s->busy());
    s->approve();                       // a second press while busy sends nothing
    s->toggle(QStringLiteral("c1"));    // and changes stay unselectable
    EXPECT_FALSE(s->selection().has_value());
    ASSERT_TRUE(spinUntil([&] { return !s->busy(); }));
    EXPECT_EQ(backend->count("POST", QString::fromLatin1(kRequestPath) + QStringLiteral("/approve")), 1);
    EXPECT_EQ(s->request()->status, QStringLiteral("PENDING"));
    EXPECT_EQ(snack(), QString());  // nothing said for a closed prompt
}

TEST_F(LedgerScreensTest, ReviewApprovalShowsTheReturnedRequest) {
    backend->on("GET", kRequestPath, FakeReply::json(200, requestReply("PENDING", false)));
    backend->on("POST", QString::fromLatin1(kRequestPath) + QStringLiteral("/approve"),
                FakeReply::json(200, requestReply("APPROVED", false)));
    auto* s = place(new ChatLedgerReviewScreen(*container, QStringLiteral("r1")));
    ASSERT_TRUE(spinUntil([&] { return s->request().has_value(); }));
    s->approve();
    ASSERT_TRUE(spinUntil([&] { return s->request()->status == QLatin1String("APPROVED"); }));
    EXPECT_EQ(snack(), QStringLiteral("The account is approved"));
    auto* outcome = s->findChild<QLabel*>(QStringLiteral("ledgerReviewOutcome"));
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->text(), QStringLiteral("The account is approved"));
}

TEST_F(LedgerScreensTest, PageActionsReloadOnSuccessOnly) {
    backend->on("GET", kPagePath, FakeReply::json(200, pageReply()));
    backend->queue("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/settle"), FakeReply::json(200, R"({"success":true,"data":{}})"));
    backend->queue("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/settle"),
                   FakeReply::json(409, R"({"success":false,"error":{"code":"CHAT_LEDGER_CANNOT_SETTLE"}})"));
    auto* s = place(new ChatLedgerPageScreen(*container, QStringLiteral("p1")));
    ASSERT_TRUE(spinUntil([&] { return s->page().has_value(); }));
    EXPECT_EQ(backend->count("GET", kPagePath), 1);

    s->menuAction(1);  // "Settled"
    ASSERT_TRUE(spinUntil([&] { return backend->count("GET", kPagePath) == 2 && !s->busy(); }));
    EXPECT_EQ(snack(), QStringLiteral("Settle request sent"));

    s->menuAction(1);
    ASSERT_TRUE(spinUntil([&] { return backend->count("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/settle")) == 2 && !s->busy(); }));
    QTest::qWait(50);
    EXPECT_EQ(backend->count("GET", kPagePath), 2);  // a failed action is not followed by a reload
    EXPECT_EQ(snack(), QStringLiteral("That did not work. Try again."));
}

TEST_F(LedgerScreensTest, ComposerWritesByHandInThePageCurrency) {
    backend->on("GET", kPagePath, FakeReply::json(200, pageReply()));
    backend->on("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/record"),
                FakeReply::json(200, R"({"success":true,"data":{"id":"n1","direction":"OWES_ME"}})"));
    auto* s = place(new ChatLedgerPageScreen(*container, QStringLiteral("p1")));
    ASSERT_TRUE(spinUntil([&] { return s->page().has_value(); }));

    s->composerField()->setPlainText(QStringLiteral("nothing here"));
    s->writeByHand(QStringLiteral("OWES_ME"));
    EXPECT_EQ(snack(), QStringLiteral("Write the amount as a number"));
    EXPECT_EQ(backend->count("POST", QString::fromLatin1(kPagePath) + QStringLiteral("/record")), 0);
    EXPECT_EQ(s->composerField()->toPlainText(), QStringLiteral("nothing here"));

    s->composerField()->setPlainText(QStringLiteral("500   for the\n cable"));
    s->writeByHand(QStringLiteral("OWES_ME"));
    ASSERT_TRUE(spinUntil([&] { return s->composerField()->toPlainText().isEmpty() && !s->busy(); }));
    QByteArray sent;
    for (const FakeRequest& r : backend->log())
        if (r.method == "POST") sent = r.body;
    const json::Object body = json::parse(sent).value.toObject();
    EXPECT_EQ(body.value(u"amount_minor").toString(), QStringLiteral("50000"));
    EXPECT_EQ(body.value(u"note").toString(), QStringLiteral("500 for the cable"));
    EXPECT_EQ(body.value(u"direction").toString(), QStringLiteral("OWES_ME"));
    EXPECT_EQ(snack(), QStringLiteral("Filed under «Mine»"));
}

TEST(LedgerPageLines, DaySeparatorsAndImages) {
    ChatLedgerPageDto page;
    const QDate today(2025, 3, 10);
    const auto line = [](const char* id, QDateTime at) {
        ChatLedgerLineDto l;
        l.id = QString::fromLatin1(id);
        l.kind = QStringLiteral("ENTRY");
        l.createdAt = at;
        return l;
    };
    page.lines = {line("a", QDateTime(QDate(2025, 3, 9), QTime(23, 59))), line("b", QDateTime(today, QTime(0, 1))),
                  line("c", QDateTime(QDate(2025, 3, 9), QTime(12, 0))), ChatLedgerLineDto()};
    const std::vector<LedgerLineRow> rows = ledgerLineRows(page, true, today);
    QStringList shape;
    for (const LedgerLineRow& r : rows) shape << (r.separator ? r.dayLabel : QString::number(r.line));
    // Non-adjacent lines of one day get a second separator; a line without a time none.
    EXPECT_EQ(shape, (QStringList{QStringLiteral("yesterday"), QStringLiteral("0"), QStringLiteral("today"), QStringLiteral("1"),
                                  QStringLiteral("yesterday"), QStringLiteral("2"), QStringLiteral("3")}));

    ChatLedgerMessageDto m = ChatLedgerMessageDto::fromJson(json::parse(QByteArray(R"({"attachments":[
        {"kind":"IMAGE"},
        {"id":"a1","kind":"IMAGE"},
        {"id":"a2","kind":"FILE","mime":"image/png"},
        {"id":"a3","kind":"FILE","mime":"application/pdf"},
        {"id":"a4","kind":"IMAGE"}]})")).value.toObject());
    const std::vector<ChatAttachment> images = ledgerLineImages(m);
    // The entry without an id is left out instead of failing the page; two images at most.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].id, QStringLiteral("a1"));
    EXPECT_EQ(images[1].id, QStringLiteral("a2"));
}

TEST(LedgerExcerpts, BoxChoiceAndLabels) {
    EXPECT_EQ(ChatExcerptBox::fromMessageExcerpt(json::Value(QStringLiteral("x")), QStringLiteral("k")), nullptr);
    std::unique_ptr<ChatExcerptBox> empty(ChatExcerptBox::fromMessageExcerpt(json::Object{}, QStringLiteral("chatExcerptBox-m1")));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->objectName(), QStringLiteral("chatExcerptBox-m1"));
    EXPECT_EQ(empty->findChild<QLabel*>(QStringLiteral("ledgerExcerptFooter")), nullptr);
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(ChatExcerptBox::kindLabel(QStringLiteral("image")), QStringLiteral("Photo"));
    EXPECT_EQ(ChatExcerptBox::kindLabel(QStringLiteral("AUDIO")), QStringLiteral("Voice message"));
    EXPECT_EQ(ChatExcerptBox::kindLabel(QStringLiteral("zip")), QStringLiteral("File"));
    const json::Value one = json::parse(QByteArray(
        R"({"added_by_name":"Mona","items":[{"sender_name":"A","deleted":true,"edited":true,"attachments":[{"kind":"IMAGE"}]}]})")).value;
    std::unique_ptr<ChatExcerptBox> box(ChatExcerptBox::fromMessageExcerpt(one, QStringLiteral("k")));
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("ledgerExcerptCount"))->text(), QStringLiteral("1 messages"));
    QStringList tags;
    for (LedgerTag* t : box->findChildren<LedgerTag*>()) tags << t->label();
    EXPECT_EQ(tags, QStringList{QStringLiteral("Photo")});  // deleted: no "edited" tag
    EXPECT_NE(box->findChild<QLabel*>(QStringLiteral("ledgerExcerptFooter")), nullptr);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

}  // namespace
