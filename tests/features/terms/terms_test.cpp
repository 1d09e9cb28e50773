/*
 * Tests how pending legal documents are found and how the gate holds the user until they are
 * accepted. A scripted backend keeps the pending versions and records what was asked and accepted,
 * while provider overrides point the code under test at it. The lookup asks for TERMS first and
 * then PRIVACY, stopping at the first document that is required or cannot be fetched. The gate
 * tests press the real checkbox and button, then spin the event loop until the gate shows the next
 * document or its child. Their results are read from both the widgets and the server's records.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QUrlQuery>

#include "app/core/di/provider_scope.h"
#include "app/core/network/dio_client.h"
#include "app/core/session/sign_in_status.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/app_text.h"
#include "app/features/terms/data/pending_terms.h"
#include "app/features/terms/presentation/doc_read_screen.h"
#include "app/features/terms/presentation/terms_gate.h"
#include "support/fake_backend.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

// A backend that keeps which version of each document the account accepted.
class TermsBackend {
public:
    // Both handlers capture this, so the object must stay at one address while the backend can
    // still serve requests.
    TermsBackend() : backend(test_support::startFakeBackend()) {
        backend->on("GET", QStringLiteral("/api/v1/account/terms"), [this](const FakeRequest& r) {
            const QString doc = QUrlQuery(QString::fromUtf8(r.query)).queryItemValue(QStringLiteral("doc"));
            // Recorded before the failure check, so a request that gets 503 still shows up in the
            // list of what was asked.
            asked << doc;
            if (failing.contains(doc)) return FakeReply::json(503, R"({"success":false})");
            const bool required = pending.contains(doc);
            // A document that is not pending is still answered in full, with version 1 and
            // required false. The values are spliced into the JSON without escaping, so names and
            // versions must not contain quotes or backslashes.
            const QByteArray version = required ? pending.value(doc).toUtf8() : QByteArray("1");
            return FakeReply::json(200, R"({"success":true,"data":{"required":)" + QByteArray(required ? "true" : "false") +
                                            R"(,"version":")" + version + R"(","title":")" + doc.toUtf8() +
                                            R"(","body":"Text of )" + doc.toUtf8() + R"("}})");
        });
        backend->on("POST", QStringLiteral("/api/v1/account/terms/accept"), [this](const FakeRequest& r) {
            const json::Value body = json::parse(r.body).value;
            const QString doc = body[QStringLiteral("doc")].toString();
            // A refusal returns before anything is recorded, so the document stays pending and
            // accepted holds successful acceptances alone.
            if (refuseWith) return FakeReply::json(409, R"({"success":false,"error":{"code":")" + *refuseWith + R"("}})");
            accepted << doc + QLatin1Char('@') + body[QStringLiteral("version")].toString();
            pending.remove(doc);
            return FakeReply::json(200, R"({"success":true})");
        });
    }

    // Replaces the configuration, sign-in status, repository and protected store. The env name
    // must be one that appEnvFromName knows, because its result is dereferenced unchecked.
    std::vector<di::Override> overrides(const char* env, AuthStatus status) const {
        auto repo = std::make_shared<TermsRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())));
        return {appConfigProvider.overrideWithValue(AppConfig(backend->baseUrl(), *appEnvFromName(QString::fromLatin1(env)), false, false, false)),
                signInStatusProvider.overrideWithValue(status),
                termsRepositoryProvider.overrideWithValue(repo),
                protectedStoreProvider.overrideWithValue(std::shared_ptr<ProtectedStore>(std::make_shared<MemoryProtectedStore>()))};
    }

    std::unique_ptr<FakeBackend> backend;
    QMap<QString, QString> pending;  // doc -> version awaiting acceptance
    QStringList failing, asked, accepted;
    std::optional<QByteArray> refuseWith;
};

// Waits until the provider has finished loading and copies out its value. The subscription is held
// until the function returns, so the provider has a listener while the loop spins. A provider
// without a value and one that found nothing both give nullopt, so callers also compare the list
// of asked documents.
std::optional<PendingTerms> settledPending(di::ProviderContainer& c) {
    auto sub = c.listen<di::AsyncValue<std::optional<PendingTerms>>>(pendingTermsProvider, [](auto*, auto&) {});
    EXPECT_TRUE(spinUntil([&] { return !c.read(pendingTermsProvider).isLoading(); }));
    const auto* v = c.read(pendingTermsProvider).valueOrNull();
    return v ? *v : std::nullopt;
}

TEST(PendingTerms, WhoIsAskedAndWhatIsPending) {
    struct Case {
        const char* name;
        const char* env;
        AuthStatus status;
        QMap<QString, QString> pending;
        QStringList failing;
        std::optional<QString> expectedDoc;
        QStringList asked;
    };
    // The asked list shows where the lookup stopped. With both documents pending, PRIVACY is not
    // requested yet. When TERMS fails, PRIVACY is not requested either, although it is pending,
    // and the user passes. In the dev environment and when signed out, no request goes out at all.
    const Case cases[] = {
        {"terms before privacy", "staging", AuthStatus::authenticated, {{"TERMS", "3"}, {"PRIVACY", "2"}}, {}, "TERMS", {"TERMS"}},
        {"privacy alone", "prod", AuthStatus::authenticated, {{"PRIVACY", "2"}}, {}, "PRIVACY", {"TERMS", "PRIVACY"}},
        {"nothing pending", "staging", AuthStatus::authenticated, {}, {}, std::nullopt, {"TERMS", "PRIVACY"}},
        {"dev never asks", "dev", AuthStatus::authenticated, {{"TERMS", "3"}}, {}, std::nullopt, {}},
        {"signed out never asks", "staging", AuthStatus::otpRequired, {{"TERMS", "3"}}, {}, std::nullopt, {}},
        {"a failure lets the user through", "staging", AuthStatus::authenticated, {{"PRIVACY", "2"}}, {"TERMS"},
         std::nullopt, {"TERMS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TermsBackend server;
        server.pending = c.pending;
        server.failing = c.failing;
        di::ProviderContainer container(server.overrides(c.env, c.status));
        const auto pending = settledPending(container);
        EXPECT_EQ(pending ? std::optional<QString>(pending->doc) : std::nullopt, c.expectedDoc);
        EXPECT_EQ(server.asked, c.asked);
    }
}

TEST(PendingTerms, RequiredWithoutVersionIsNotShown) {
    // Accepting sends the version back to the server, so a required document without one could not
    // be accepted and must not hold the user.
    auto backend = test_support::startFakeBackend();
    backend->on("GET", QStringLiteral("/api/v1/account/terms"),
                FakeReply::json(200, R"({"success":true,"data":{"required":"true","body":"x"}})"));
    auto repo = std::make_shared<TermsRepository>(buildPlainClient(apiClientOptions(backend->baseUrl())));
    EXPECT_FALSE(test_support::runTask(findPendingTerms(repo, QStringLiteral("ar"))));
    // The reader takes required as the text "true" and a numeric version 7 as "7", and a null
    // title counts as absent. The accepted line writes month and day without leading zeros.
    const auto dto = AccountTermsDto::fromJson(
        json::parse(R"({"required":"true","version":7,"accepted_at":"2027-03-05T10:00:00","title":null})").value.toObject());
    EXPECT_TRUE(dto.required);
    EXPECT_EQ(dto.version, QStringLiteral("7"));
    EXPECT_FALSE(dto.title);
    ASSERT_TRUE(dto.acceptedAt);
    EXPECT_TRUE(DocReadScreen::acceptedLine(*dto.acceptedAt).endsWith(QStringLiteral("2027/3/5")));
}

class TermsGateTest : public ::testing::Test {
protected:
    // Called by the test after it has filled in the server's pending list, since showing the gate
    // can start the lookup. The scope is attached to the root before the gate is created under it,
    // so the gate can find the container through its parent.
    void open(AuthStatus status = AuthStatus::authenticated) {
        container = std::make_unique<di::ProviderContainer>(server.overrides("staging", status));
        root = std::make_unique<QWidget>();
        di::ProviderScope::attach(root.get(), container.get());
        child = new QWidget;
        gate = new TermsGate(child, root.get());
        root->resize(420, 720);
        root->show();
    }
    // The widgets go first, because they reach the container through the scope and must not
    // outlive it.
    void TearDown() override {
        root.reset();
        container.reset();
    }
    // Waits until the gate both holds a screen for this document and shows it as the current
    // widget. It gives null when the wait runs out, so callers must assert the result before using
    // it.
    TermsScreen* screenFor(const QString& doc) {
        if (!spinUntil([&] { return gate->termsScreen() && gate->termsScreen()->doc() == doc && gate->currentWidget() == gate->termsScreen(); }))
            return nullptr;
        return gate->termsScreen();
    }
    // Follows the user's order: the accept button has no action until the box is ticked. The
    // widgets are found by object name, so renaming them breaks this helper.
    static void tickAndAccept(TermsScreen* s) {
        s->findChild<QCheckBox*>(QStringLiteral("termsReadCheckbox"))->setChecked(true);
        auto* accept = s->findChild<GoldCtaButton*>(QStringLiteral("termsAcceptButton"));
        accept->click();
        accept->click();  // a second press while busy sends nothing
    }

    TermsBackend server;
    std::unique_ptr<di::ProviderContainer> container;
    std::unique_ptr<QWidget> root;
    QWidget* child = nullptr;
    TermsGate* gate = nullptr;
};

TEST_F(TermsGateTest, AcceptsTermsThenPrivacyThenLetsThrough) {
    server.pending = {{QStringLiteral("TERMS"), QStringLiteral("3")}, {QStringLiteral("PRIVACY"), QStringLiteral("2")}};
    open();
    TermsScreen* terms = screenFor(QStringLiteral("TERMS"));
    ASSERT_TRUE(terms);
    // Before the tick the button is there but has no action, so the document cannot be accepted
    // unread.
    EXPECT_FALSE(terms->findChild<GoldCtaButton*>(QStringLiteral("termsAcceptButton"))->hasAction());
    tickAndAccept(terms);
    TermsScreen* privacy = screenFor(QStringLiteral("PRIVACY"));
    ASSERT_TRUE(privacy);
    // The tick given for TERMS must not carry over to PRIVACY.
    EXPECT_FALSE(privacy->findChild<QCheckBox*>(QStringLiteral("termsReadCheckbox"))->isChecked());
    tickAndAccept(privacy);
    ASSERT_TRUE(spinUntil([&] { return gate->currentWidget() == child; }));
    // One entry for each document, in order and with the version that was shown, also proves that
    // the double press did not send twice.
    EXPECT_EQ(server.accepted, (QStringList{"TERMS@3", "PRIVACY@2"}));
}

TEST_F(TermsGateTest, NewerVersionRefusalShowsTheCurrentTextOnTheSameScreen) {
    server.pending = {{QStringLiteral("TERMS"), QStringLiteral("3")}};
    open();
    TermsScreen* terms = screenFor(QStringLiteral("TERMS"));
    ASSERT_TRUE(terms);
    // Both changes come before the press: the screen still shows version 3 when it sends, is
    // refused, and finds version 4 on asking again.
    server.refuseWith = "TERMS_VERSION_NOT_CURRENT";
    server.pending[QStringLiteral("TERMS")] = QStringLiteral("4");
    tickAndAccept(terms);
    ASSERT_TRUE(spinUntil([&] { return terms->terms().version == QStringLiteral("4"); }));
    EXPECT_FALSE(terms->isBusy());
    // The same screen object must take the new text. This refusal is not shown as an error, as the
    // user has only to read the current version.
    EXPECT_EQ(gate->termsScreen(), terms);
    EXPECT_FALSE(terms->findChild<AppText*>(QStringLiteral("termsError"))->isVisibleTo(terms));
    // With the refusal lifted, the second acceptance must carry the new version, so the server
    // records TERMS@4 and no entry for version 3.
    server.refuseWith.reset();
    tickAndAccept(terms);
    ASSERT_TRUE(spinUntil([&] { return gate->currentWidget() == child; }));
    EXPECT_EQ(server.accepted, QStringList{"TERMS@4"});
}

TEST_F(TermsGateTest, OtherRefusalKeepsTheTickAndShowsTheError) {
    server.pending = {{QStringLiteral("TERMS"), QStringLiteral("3")}};
    open();
    TermsScreen* terms = screenFor(QStringLiteral("TERMS"));
    ASSERT_TRUE(terms);
    // Any code other than the version one takes the plain error path: the same text stays, with
    // the tick kept so the user can simply press again.
    server.refuseWith = "INTERNAL";
    tickAndAccept(terms);
    ASSERT_TRUE(spinUntil([&] { return !terms->isBusy(); }));
    EXPECT_TRUE(terms->findChild<QCheckBox*>(QStringLiteral("termsReadCheckbox"))->isChecked());
    // isVisibleTo asks whether the label would show whenever its screen does, so the result does
    // not depend on the window really being on display.
    EXPECT_TRUE(terms->findChild<AppText*>(QStringLiteral("termsError"))->isVisibleTo(terms));
    EXPECT_EQ(gate->currentWidget(), terms);
}

}  // namespace
