/*
 * Opens the marketer link page on fakes and checks where a visit token ends up: in a showroom, on
 * a reel, or on the failure view with its way home. The fixture puts a scripted repository, a
 * scripted slug lookup and a recording navigator into a provider container that the page is built
 * on. A test sets the answers first, then opens the page, waits until it settles and reads what
 * the fakes recorded. Two tests without the fixture check the choice of target and the way a
 * shared address leads back to the visit page.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/async_completion.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/deep_links.h"
#include "app/core/widgets/app_text.h"
#include "app/features/marketer/data/sample_marketer_repository.h"
#include "app/features/marketer/domain/marketer_texts.h"
#include "app/features/marketer/marketer_providers.h"
#include "app/features/marketer/presentation/marketer_link_screen.h"
#include "tests/support/run_task.h"

using namespace marketer;
using test_support::spinUntil;

namespace {

// Records where the page went.
class VisitRecordingNav : public MarketerVisitNav {
public:
    // Kept apart because the page replaces itself with a target but goes home by a plain go, and
    // settled() looks at the replaced ones alone.
    std::vector<QString> replaced, went;
    void replace(const QString& location) override { replaced.push_back(location); }
    void go(const QString& location) override { went.push_back(location); }
};

// A visit answered as told, after the gate opens when one is set.
class VisitMarketers : public SampleMarketerRepository {
public:
    std::vector<QString> tokens;
    std::optional<MarketerVisit> answer;  // none: the visit fails
    std::optional<net::SharedCompletion<bool>> gate;
    QCoro::Task<MarketerVisit> visit(QString token) override {
        // Recorded before the gate, so a test can see that the visit was asked while its answer is
        // still held back.
        tokens.push_back(token);
        if (gate) co_await gate->wait();
        if (!answer) throw MarketerException(QStringLiteral("not_found"));
        // Const, so the stored answer is copied and not moved from.
        co_return std::as_const(*answer);
    }
};

struct VisitSlugScript {
    std::vector<QString> asked;
    std::optional<QString> slug;
    bool fails = false;
};
// The lookup is passed as a plain function, which cannot capture the fixture. SetUp points this at
// the fixture's script and TearDown clears it.
VisitSlugScript* visitSlugScript = nullptr;

QCoro::Task<std::optional<QString>> visitScriptedSlug(di::ProviderContainer*, QString templateId) {
    visitSlugScript->asked.push_back(templateId);
    if (visitSlugScript->fails) throw std::runtime_error("template read failed");
    co_return visitSlugScript->slug;
}

MarketerVisit visitOf(const char* type, const char* item, std::optional<QString> templateId) {
    MarketerVisit v;
    v.itemType = QString::fromLatin1(type);
    v.itemId = QString::fromLatin1(item);
    v.templateId = std::move(templateId);
    return v;
}

class MarketerVisitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The failure text is compared in English, so the language is set before any page is
        // built.
        RuntimeLocalizations::use(QStringLiteral("en"));
        visitSlugScript = &slugs;
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            marketerRepositoryProvider.overrideWithValue(std::shared_ptr<MarketerRepository>(repo)),
            marketerVisitNavProvider.overrideWithValue(std::shared_ptr<MarketerVisitNav>(nav)),
            marketerOfferSellerSlugProvider.overrideWithValue(MarketerOfferSellerSlug(&visitScriptedSlug)),
        });
        window.setLayout(new QVBoxLayout());
        window.resize(420, 760);
        window.show();
    }
    void TearDown() override {
        // The page goes before the container it was built on. A test that deleted its page has set
        // the pointer to null, which makes this a no-op.
        delete page;
        container.reset();
        visitSlugScript = nullptr;
        RuntimeLocalizations::use(QStringLiteral("ar"));
    }
    // The pointer holds one page, so a test that opens another has to delete the former first.
    MarketerLinkScreen* open(const QString& token) {
        page = new MarketerLinkScreen(*container, token, &window);
        window.layout()->addWidget(page);
        page->show();
        return page;
    }
    // The page settled: it went somewhere or shows the failure.
    bool settled() {
        // False means the wait ran out, hence the ASSERT at the callers. A go() alone does not
        // count as settled.
        return spinUntil([&] { return !nav->replaced.empty() || (page && page->failed()); });
    }

    std::shared_ptr<VisitMarketers> repo = std::make_shared<VisitMarketers>();
    std::shared_ptr<VisitRecordingNav> nav = std::make_shared<VisitRecordingNav>();
    VisitSlugScript slugs;
    std::unique_ptr<di::ProviderContainer> container;
    QWidget window;
    MarketerLinkScreen* page = nullptr;
};

}  // namespace

// A template with a slug wins over the reel, and an empty slug counts as none. Slug and item are
// escaped as one path segment: "nile store" gives nile%20store and "r/1" gives r%2F1. Without a
// usable slug, a visit that is no reel, or has an empty item, has no target.
TEST(MarketerVisitTargets, ShowroomFirstThenTheReel) {
    struct Case {
        std::optional<QString> templateId, slug;
        bool reel;
        const char* item;
        std::optional<QString> to;
    } cases[] = {
        {QStringLiteral("t1"), QStringLiteral("nile store"), true, "r1", QStringLiteral("/showroom/nile%20store?offer=t1")},
        {QStringLiteral("t1"), std::nullopt, true, "r1", QStringLiteral("/reels/r1")},
        {QStringLiteral("t1"), QString(), true, "r/1", QStringLiteral("/reels/r%2F1")},
        {std::nullopt, QStringLiteral("s"), true, "", std::nullopt},
        {QStringLiteral("t1"), std::nullopt, false, "r1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marketerVisitTarget(c.templateId, c.slug, c.reel, QString::fromLatin1(c.item)), c.to) << c.item;
}

TEST_F(MarketerVisitTest, ATrimmedTokenOpensTheShowroomOnTheOffer) {
    repo->answer = visitOf("DEAL_TEMPLATE", "p1", QStringLiteral("tpl-7"));
    slugs.slug = QStringLiteral("cairo-cases");
    open(QStringLiteral("  mk7Qa2 \n"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(repo->tokens, std::vector<QString>{QStringLiteral("mk7Qa2")});
    EXPECT_EQ(slugs.asked, std::vector<QString>{QStringLiteral("tpl-7")});
    EXPECT_EQ(nav->replaced, std::vector<QString>{QStringLiteral("/showroom/cairo-cases?offer=tpl-7")});
    EXPECT_FALSE(page->failed());
}

// The slug stays unset, so the lookup succeeds with no showroom and the reel r9 is next in line.
TEST_F(MarketerVisitTest, AGoneTemplateFallsBackToTheReel) {
    repo->answer = visitOf("REEL", "r9", QStringLiteral("t1"));
    open(QStringLiteral("tok"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(nav->replaced, std::vector<QString>{QStringLiteral("/reels/r9")});
}

// A visit with no target, a refused visit and a failed template read end on the same view. In the
// last case the reel id r9 is there, yet a thrown lookup does not fall back to it.
TEST_F(MarketerVisitTest, NowhereToGoShowsTheOfferIsGoneAndGoesHome) {
    struct Case {
        const char* name;
        std::optional<MarketerVisit> answer;
        bool slugFails;
    } cases[] = {
        {"reel without an id", visitOf("REEL", "", std::nullopt), false},
        {"visit refused", std::nullopt, false},
        {"template read failed", visitOf("REEL", "r9", QStringLiteral("t1")), true},
    };
    for (const Case& c : cases) {
        repo->answer = c.answer;
        slugs.fails = c.slugFails;
        // Cleared for each case, since a location left from an earlier one would make settled()
        // true at once.
        nav->replaced.clear();
        nav->went.clear();
        open(QStringLiteral("tok"));
        ASSERT_TRUE(settled()) << c.name;
        EXPECT_TRUE(page->failed()) << c.name;
        EXPECT_TRUE(nav->replaced.empty()) << c.name;
        // Looks in the current page of the stack alone, so the same text on a hidden page would
        // not pass.
        auto* shown = page->findChild<QStackedWidget*>()->currentWidget();
        bool says = false;
        for (AppText* t : shown->findChildren<AppText*>()) says = says || t->text() == QStringLiteral("This offer is no longer available.");
        EXPECT_TRUE(says) << c.name;
        auto* home = page->findChild<QAbstractButton*>(QStringLiteral("marketerVisitHome"));
        ASSERT_TRUE(home && home->isVisible()) << c.name;
        home->click();
        EXPECT_EQ(nav->went, std::vector<QString>{QStringLiteral("/home")}) << c.name;
        delete page;
        page = nullptr;
    }
}

TEST_F(MarketerVisitTest, LeavingDuringTheVisitChangesNothing) {
    // The gate has to exist before the page opens, or the visit would be answered without waiting.
    repo->gate.emplace();
    repo->answer = visitOf("REEL", "r9", QStringLiteral("t1"));
    slugs.slug = QStringLiteral("s");
    open(QStringLiteral("tok"));
    // Ensures that the page is deleted between the request and its answer.
    ASSERT_TRUE(spinUntil([&] { return !repo->tokens.empty(); }));
    delete page;
    page = nullptr;
    repo->gate->complete(true);
    // The condition is never true, so this spins for its whole limit and gives the late answer
    // time to do harm. Slug and reel are both set, so a continuation that still ran would have
    // somewhere to go.
    spinUntil([] { return false; }, 100);
    EXPECT_TRUE(nav->replaced.empty());
    EXPECT_TRUE(nav->went.empty());
}

TEST(MarketerShareAddresses, ASharedAddressOpensTheVisitPageWithItsToken) {
    OutsideLinkContext context;
    context.home = QStringLiteral("/home");
    // The last token holds a slash and a space, so it survives only if both are escaped on the way
    // out and read back.
    for (const char* token : {"mk7Qa2", "mk7Qa2-yt", "a/b c"}) {
        const QString t = QString::fromLatin1(token);
        EXPECT_EQ(resolveOutsideLink(QUrl(marketerShareUrl(t)), context), AppRoutes::marketerVisitPath(t)) << token;
    }
}
