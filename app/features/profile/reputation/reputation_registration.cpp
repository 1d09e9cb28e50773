/*
 * Hooks the reputation cards and screens into the app as one feature module with provider
 * overrides, screen builders and demo scenes. The overrides hand the deal page and the account
 * page plain functions that create widgets on request, with the container passed in at each call.
 * Screen builders copy what they need from the page request and wrap the screen's construction in
 * a ContainerScopedPage, which supplies the container. Scenes defer construction the same way
 * through ScenePage, and a scene may bring its own overrides to show a chosen state.
 */
#include "app/features/profile/reputation/reputation_registration.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/router/screen_registry.h"
#include "app/core/samples/sample_world.h"
#include "app/features/profile/account/presentation/account_page_slots.h"
#include "app/features/profile/reputation/data/seller_rating_repository.h"
#include "app/features/profile/reputation/data/trust_score_repository.h"
#include "app/features/profile/reputation/presentation/account_lookup_screens.h"
#include "app/features/profile/reputation/presentation/received_ratings_screen.h"
#include "app/features/profile/reputation/presentation/reputation_widgets.h"
#include "app/features/profile/reputation/presentation/seller_rating_screen.h"
#include "app/features/profile/reputation/presentation/showrooms_screen.h"
#include "app/features/profile/reputation/presentation/trust_record_sharing.h"
#include "app/features/trades/domain/trade.h"
#include "app/features/trades/presentation/widgets/deal_neighbour_cards.h"

namespace {

// Picks a card by its key; for the trust preview, the member's role in the trade must qualify as
// well. nullptr means there is no card to place, whether the role ruled it out or the key is not
// one handled here, so the caller has to test the result. The cards are created without a parent,
// which leaves their ownership to whoever receives them.
QWidget* reputationDealCard(di::ProviderContainer& c, const QString& key, const Trade& t) {
    if (key == u"counterpartyTrustPreviewCard") {
        if (!shouldShowSellerTrustCard(t.myRole)) return nullptr;
        return new CounterpartyTrustPreviewCard(c, t.tradeId);
    }
    if (key == u"sellerRatingPromptCard") return new SellerRatingPromptCard(c, t.tradeId);
    return nullptr;
}

QWidget* reputationScoped(const QString& name, ContainerScopedPage::Build build) { return new ContainerScopedPage(name, std::move(build)); }

// Scenes made here share a width of 420, so a scene states only its height. Leaving out
// `overrides` gives an empty std::function, which the build step below tests for.
ScreenScene reputationScene(const char* name, int height, std::function<QWidget*(di::ProviderContainer&)> build,
                            std::function<std::vector<di::Override>()> overrides = {}) {
    ScreenScene s;
    s.name = QString::fromLatin1(name);
    s.width = 420;
    s.height = height;
    // Both functions are captured by value because the scene is built after this helper has
    // returned. The container passed in is ignored: `build` works with the one that ScenePage
    // hands it.
    s.build = [build, overrides](di::ProviderContainer&) -> QWidget* {
        // Calling an empty std::function throws std::bad_function_call, hence the test before the
        // call. The overrides are produced anew for each build, so two builds of a scene do not
        // share the objects made for them.
        return new ScenePage(overrides ? overrides() : std::vector<di::Override>{}, build);
    };
    return s;
}

// A seller with three received ratings, for the screenshot of the list.
class SceneReceivedRatings : public MockSellerRatingRepository {
public:
    // The three entries cover different states: a published high score, an edited low score with a
    // risk status and a pending appeal, and a rejected appeal that carries an explanation.
    QCoro::Task<SellerReceivedRatingsPage> fetchMyReceivedRatings() override {
        SellerReceivedRatingsPage page;
        // The total is set apart from the list: 35 ratings are reported while three are returned,
        // as on the first page of a longer list.
        page.total = 35;
        SellerReceivedRating a;
        a.rating.id = QStringLiteral("r-1");
        a.rating.score = 5;
        a.rating.tags = {SellerRatingTag::onTime, SellerRatingTag::responsive};
        a.isPublished = true;
        SellerReceivedRating b;
        b.rating.id = QStringLiteral("r-2");
        b.rating.score = 2;
        b.rating.riskStatus = QStringLiteral("REVIEW");
        b.rating.tags = {SellerRatingTag::late};
        // Taken from the clock at each fetch, so the edit time differs from one run to the next.
        b.rating.lastEditedAt = QDateTime::currentDateTime();
        b.appeal = SellerRatingAppeal{QStringLiteral("PENDING"), std::nullopt};
        SellerReceivedRating c;
        c.rating.id = QStringLiteral("r-3");
        c.rating.score = 1;
        c.appeal = SellerRatingAppeal{QStringLiteral("REJECTED"), tr2(QStringLiteral(u"التقييم يصف الصفقة."), QStringLiteral("The rating describes the deal."))};
        page.ratings = {a, b, c};
        co_return page;
    }
};

class ReputationRegistration : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("reputation"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        // A plain function pointer is enough here: the card factory keeps no state and gets its
        // container and trade as arguments.
        out.push_back(dealNeighbourCardsProvider.overrideWithValue(DealNeighbourCards{&reputationDealCard}));
        // The account page's own trust score and the share of its trust record.
        AccountPageSlots page;
        page.trustScoreCard = [](di::ProviderContainer& c, QWidget* parent) -> QWidget* { return new TrustScoreCard(c, true, std::nullopt, parent); };
        // The returned task is dropped on purpose of the slot's plain signature: a QCoro task
        // starts at once and runs on without its handle, so the slot returns at the sheet's first
        // wait, not when the sheet closes.
        page.shareTrustRecord = [](QWidget* context, di::ProviderContainer& c, const QString& id) { showShareTrustRecordSheet(context, c, id); };
        out.push_back(accountPageSlotsProvider.overrideWithValue(page));
    }

    // Two names are in play for a screen: the registry key, such as FindAccountScreen, and the
    // name given to the scoped page, such as FindAccountPage. They are separate strings, so
    // renaming one does not change the other.
    void registerScreens(ScreenRegistry& screens) const override {
        // A wrapper differs from a screen in that it receives a finished child widget and puts
        // itself around it; the request itself is not used.
        screens.setWrapper(QStringLiteral("TrustShareLauncher"),
                           [](QWidget* child, const PageRequest&) -> QWidget* { return new TrustShareLauncher(child); });
        screens.setScreen(QStringLiteral("FindAccountScreen"), [](const PageRequest&) -> QWidget* {
            return reputationScoped(QStringLiteral("FindAccountPage"), [](di::ProviderContainer& c) { return new FindAccountScreen(c); });
        });
        screens.setScreen(QStringLiteral("PublicProfileScreen"), [](const PageRequest& r) -> QWidget* {
            // The arguments are read now and captured by value, because the request is only a
            // reference for this call while the inner function runs later, when the page has a
            // container.
            const QString id = r.arg(QStringLiteral("publicAccountId")).toString();
            // Empty when the request carries no account of this type; the screen then starts from
            // the id alone.
            const std::optional<PublicAccount> account = r.extraAs<PublicAccount>();
            return reputationScoped(QStringLiteral("PublicProfilePage"),
                                    [id, account](di::ProviderContainer& c) { return new PublicProfileScreen(c, id, account); });
        });
        screens.setScreen(QStringLiteral("SellerRatingScreen"), [](const PageRequest& r) -> QWidget* {
            const QString id = r.arg(QStringLiteral("tradeId")).toString();
            return reputationScoped(QStringLiteral("SellerRatingPage"), [id](di::ProviderContainer& c) { return new SellerRatingScreen(c, id); });
        });
        screens.setScreen(QStringLiteral("ShowroomsScreen"), [](const PageRequest&) -> QWidget* {
            return reputationScoped(QStringLiteral("ShowroomsPage"), [](di::ProviderContainer& c) { return new ShowroomsScreen(c); });
        });
        screens.setScreen(QStringLiteral("SellerReceivedRatingsScreen"), [](const PageRequest&) -> QWidget* {
            return reputationScoped(QStringLiteral("SellerReceivedRatingsPage"),
                                    [](di::ProviderContainer& c) { return new SellerReceivedRatingsScreen(c); });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back(reputationScene("find_account_idle", 640, [](di::ProviderContainer& c) { return new FindAccountScreen(c); }));
        out.push_back(reputationScene("find_account_found", 760, [](di::ProviderContainer& c) {
            auto* s = new FindAccountScreen(c);
            // The field is found by its object name. findChild returns nullptr when nothing
            // matches and the result is used unchecked, so renaming the field means changing this
            // scene too. The text has to be set before submit().
            s->findChild<QLineEdit*>(QStringLiteral("findAccountInput"))->setText(QStringLiteral("KX-7Q4M2B"));
            s->submit();
            return s;
        }));
        out.push_back(reputationScene("find_account_invalid", 640, [](di::ProviderContainer& c) {
            auto* s = new FindAccountScreen(c);
            // The same code as in the found scene except for one character, 0 in place of 2, which
            // takes the lookup to its invalid state.
            s->findChild<QLineEdit*>(QStringLiteral("findAccountInput"))->setText(QStringLiteral("KX-7Q4M0B"));
            s->submit();
            return s;
        }));
        out.push_back(reputationScene("public_profile", 1500, [](di::ProviderContainer& c) {
            return new PublicProfileScreen(c, QStringLiteral("kx-7q4m2b"), std::nullopt);
        }));
        out.push_back(reputationScene("trust_score_card_mine", 720, [](di::ProviderContainer& c) {
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            l->addWidget(new TrustScoreCard(c, true, std::nullopt, w));
            // The stretch takes up the spare height, so the card stays at the top in its own size
            // instead of being spread over the scene.
            l->addStretch();
            return w;
        }));
        out.push_back(reputationScene("counterparty_trust_preview", 220, [](di::ProviderContainer& c) {
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            l->addWidget(new CounterpartyTrustPreviewCard(c, QStringLiteral("trade-demo-1"), w));
            l->addStretch();
            return w;
        }));
        out.push_back(reputationScene("seller_rating_new", 1500, [](di::ProviderContainer& c) {
            return new SellerRatingScreen(c, QStringLiteral("trade-demo-1"));
        }));
        out.push_back(reputationScene("seller_rating_edit", 1500, [](di::ProviderContainer& c) {
            SellerRatingDraft d;
            d.score = 4;
            d.tags = {SellerRatingTag::onTime, SellerRatingTag::responsive};
            auto repo = c.read(sellerRatingRepositoryProvider);
            // The rating is submitted before the screen is created, and for the same trade, so the
            // screen opens as an edit rather than a first rating. The container is the scene's
            // own, which both the repository read and the screen share.
            repo->submitRating(QStringLiteral("trade-demo-1"), d);
            return new SellerRatingScreen(c, QStringLiteral("trade-demo-1"));
        }));
        out.push_back(reputationScene("seller_rating_cards", 520, [](di::ProviderContainer& c) {
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            l->addWidget(new SellerRatingPromptCard(c, QStringLiteral("trade-demo-1"), w));
            // Two summary cards for one account stand side by side in the layout: this one keeps
            // what it loads itself, the next is given a fixed average.
            auto* summary = new SellerRatingSummaryCard(c, QStringLiteral("KX-7Q4M2B"), w);
            l->addWidget(summary);
            SellerRatingSummary s;
            s.displayAverageScore = 4.56;
            s.totalRatings = 12;
            s.hasEnoughData = true;
            auto* withAverage = new SellerRatingSummaryCard(c, QStringLiteral("KX-7Q4M2B"), w);
            l->addWidget(withAverage);
            // A zero timer fires on a later turn of the event loop, after the card's constructor
            // has finished. Passing the card as context cancels the call if the card is destroyed
            // first, so the captured pointer is not used after that.
            QTimer::singleShot(0, withAverage, [withAverage, s] { withAverage->showSummary(s); });
            l->addStretch();
            return w;
        }));
        out.push_back(reputationScene("showrooms_followed", 640, [](di::ProviderContainer& c) { return new ShowroomsScreen(c); }));
        out.push_back(reputationScene("showrooms_search", 640, [](di::ProviderContainer& c) {
            auto* s = new ShowroomsScreen(c);
            s->setQuery(tr2(QStringLiteral(u"منى"), QStringLiteral("mona")));
            return s;
        }));
        out.push_back(reputationScene("showroom_follow_buttons", 200, [](di::ProviderContainer& c) {
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            l->setContentsMargins(16, 16, 16, 16);
            l->addWidget(new ShowroomFollowButton(c, QStringLiteral("u-mona"), QStringLiteral("mona-corner"), w));
            l->addWidget(new ShowroomFollowButton(c, QStringLiteral("u-nile"), QStringLiteral("nile-store"), w));
            l->addStretch();
            return w;
        }));
        out.push_back(reputationScene("trust_record_sheet", 1100, [](di::ProviderContainer& c) {
            // the person's own record, as the account page shares it
            const std::shared_ptr<SampleWorld> world = c.read(sampleWorldProvider);
            // The sample world can be null; the fixed id then stands in for the account, so the
            // sheet can still be built.
            return new ShareTrustRecordSheet(c, world ? world->me().account : QStringLiteral("KX-Q4Z45W"));
        }));
        out.push_back(reputationScene(
            "received_ratings", 1100, [](di::ProviderContainer& c) { return new SellerReceivedRatingsScreen(c); },
            [] {
                // The made object is converted to a pointer to the base repository, the type the
                // provider is overridden with. The list is built inside the function, so a fresh
                // repository comes with each build.
                return std::vector<di::Override>{
                    sellerRatingRepositoryProvider.overrideWithValue(std::shared_ptr<SellerRatingRepository>(std::make_shared<SceneReceivedRatings>()))};
            }));
        out.push_back(reputationScene("received_ratings_empty", 560, [](di::ProviderContainer& c) { return new SellerReceivedRatingsScreen(c); }));
    }
};

}  // namespace

// The module is created on the first call and lives until the program ends, so the returned
// reference can be kept. Initialisation of a local static is thread-safe and does not depend on
// the order in which other globals are set up.
const FeatureModule& reputationRegistration() {
    static const ReputationRegistration part;
    return part;
}
