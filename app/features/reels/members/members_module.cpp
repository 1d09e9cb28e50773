/*
 * Plugs the members' part of reels into the app in three steps: provider overrides that let other
 * features open the identity sheet and follow a knight, factories for two screens, and a list of
 * sample scenes. Each scene joins the dev overrides with its own and wraps a build function in a
 * ScenePage. The repositories at the top replace the sample ones to hold a comments sheet in its
 * loading, empty or failed state, or to show a Pro knight. Scene ids must match those the sample
 * repositories know.
 */
#include "app/features/reels/members/members_module.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <QCoro/QCoroTimer>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/router/screen_registry.h"
#include "app/core/contracts/knight_follow.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/features/reels/browse/account/own_clips_source.h"
#include "app/features/reels/members/widgets/knight_card_sheet.h"
#include "app/features/reels/members/widgets/knight_moments_viewer.h"
#include "app/features/reels/members/widgets/knight_page_screen.h"
#include "app/features/reels/members/widgets/reel_comments_sheet.h"
#include "app/features/reels/members/widgets/reel_connections_screen.h"
#include "app/features/reels/members/widgets/reel_creator_sheets.h"
#include "app/features/reels/members/widgets/reel_identity_sheet.h"
#include "app/features/reels/presentation/controllers/reel_action_controllers.h"
#include "app/features/reels/presentation/viewer/reel_pro_reactions.h"

namespace {

// Answers every list with one failure code.
class SceneFailingComments : public MockReelCommentsRepository {
public:
    explicit SceneFailingComments(QString code) : code_(std::move(code)) {}
    QCoro::Task<ReelCommentsPage> fetchComments(QString, int, int, std::optional<QString>) override {
        throw ReelCommentsException(code_);
        // Never reached, but the co_return makes this function a coroutine, so the exception
        // travels in the task and is thrown where the caller awaits it, not at the call.
        co_return ReelCommentsPage{};
    }

private:
    QString code_;
};

// Never answers the first page while a comments sheet is on screen (the scene being
// photographed). Once none is, the wait ends: the sheet's controller holds this repository,
// and a wait that never ended would keep both for the rest of the tool's run.
class SceneWaitingComments : public MockReelCommentsRepository {
public:
    QCoro::Task<ReelCommentsPage> fetchComments(QString, int, int, std::optional<QString>) override {
        // Sleeps before the first check because the scene starts loading while its sheet is still
        // being built. Testing first would find no visible sheet and answer at once with an empty
        // page.
        do co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        while (aSheetIsShown());
        co_return ReelCommentsPage{};
    }

private:
    // Looks below each visible top-level window; findChildren does not count the window itself, so
    // the sheet has to sit inside a host, as it does in the scenes here.
    static bool aSheetIsShown() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !top->findChildren<ReelCommentsSheet*>().isEmpty()) return true;
        return false;
    }
};

class SceneEmptyComments : public MockReelCommentsRepository {
public:
    QCoro::Task<ReelCommentsPage> fetchComments(QString, int, int, std::optional<QString>) override { co_return ReelCommentsPage{}; }
};

// The sample knight as a Pro member, so the badge shows.
class SceneProKnightFeed : public MockFeedRepository {
public:
    using MockFeedRepository::MockFeedRepository;
    // Lets the sample feed answer and changes only the Pro flag. An absent page stays absent.
    QCoro::Task<std::optional<KnightMomentsPage>> fetchKnightMoments(QString userId, int limit, int offset) override {
        auto task = MockFeedRepository::fetchKnightMoments(std::move(userId), limit, offset);
        std::optional<KnightMomentsPage> page = co_await std::move(task);
        if (page) page->knight.isPro = true;
        co_return page;
    }
};

// Replaces the whole feed repository for a scene, built with the same dev clip and cover addresses
// that the container provides.
std::vector<di::Override> membersProKnight() {
    return {feedRepositoryProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<FeedRepository> {
        const ReelDevMedia media = ref.watch(reelDevMediaProvider);
        return std::make_shared<SceneProKnightFeed>(media.clipUrl, media.coverUrl);
    })};
}

// The id ties the scenes to sample data: MockReelSeriesRepository has reply clips for
// "reel_eg_001", and the comment ids used below contain it. Change them together.
FeedReel membersSceneReel() {
    FeedReel r;
    r.id = QStringLiteral("reel_eg_001");
    r.source = ReelSource::user;
    r.authorUserId = QStringLiteral("mock-user-1");
    r.videoUrl = QStringLiteral("https://media.invalid/reels/sample.mkv");
    r.commentCount = 3;
    return r;
}

// Pins a sheet of fixed height to the bottom edge, as the stretch above it takes the remaining
// space. The layout makes the host the sheet's parent, so deleting the host deletes both.
QWidget* membersSheetHost(QWidget* sheet, int height) {
    auto* host = new QWidget;
    host->setStyleSheet(QStringLiteral("background:#0B0A0E;"));
    auto* l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch();
    sheet->setFixedHeight(height);
    l->addWidget(sheet);
    return host;
}

}  // namespace

void addReelMembersOverrides(const AppConfig&, std::vector<di::Override>& out) {
    // The reels account opens the identity sheet through this slot.
    out.push_back(reelIdentitySheetOpenerProvider.overrideWithValue(ReelIdentitySheetOpener([](QWidget* context) {
        // A null context, or one for which no container is found, opens nothing.
        if (di::ProviderContainer* c = context ? di::ProviderScope::of(context) : nullptr) showReelIdentitySheet(context, *c);
    })));
    // Features below reels (the showroom's follow button) follow members through this slot.
    out.push_back(knightFollowProvider.overrideWith([](di::Ref& ref) -> KnightFollow {
        // The returned function holds a shared pointer to the repository, so it stays usable for
        // as long as a caller keeps the function.
        auto repo = ref.watch(knightFollowRepositoryProvider);
        return [repo](QString userId, bool following) -> QCoro::Task<void> {
            // The inner lambda captures nothing and takes everything as parameters, which are
            // copied into the coroutine's frame. Captures would belong to the lambda object, a
            // temporary that is gone by the time a suspended call resumes.
            return [](std::shared_ptr<KnightFollowRepository> r, QString id, bool f) -> QCoro::Task<void> {
                co_await r->setKnightFollow(id, f);
            }(repo, std::move(userId), following);
        };
    }));
}

void addReelMembersScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("KnightPageScreen"), [](const PageRequest& request) -> QWidget* {
        // The id is read now and copied into the builder, which must not depend on the request
        // reference living on.
        const QString userId = request.arg(QStringLiteral("userId")).toString();
        return new ContainerScopedPage(QStringLiteral("KnightPage"), [userId](di::ProviderContainer& c) { return new KnightPageScreen(c, userId); });
    });
    screens.setScreen(QStringLiteral("ReelConnectionsScreen"), [](const PageRequest&) -> QWidget* {
        return new ContainerScopedPage(QStringLiteral("ReelConnectionsPage"), [](di::ProviderContainer& c) { return new ReelConnectionsScreen(c); });
    });
}

void addReelMembersScenes(const std::vector<di::Override>& dev, std::vector<ScreenScene>& out) {
    // Registers one scene. The extra overrides follow the dev ones in the joined list, and that
    // list and the build function are captured by value because the scene outlives this call. The
    // container passed to the outer builder is not used; ScenePage gets the joined list instead.
    const auto scene = [&out, dev](const char* name, std::vector<di::Override> extra, std::function<QWidget*(di::ProviderContainer&)> build) {
        std::vector<di::Override> all = dev;
        all.insert(all.end(), extra.begin(), extra.end());
        out.push_back(ScreenScene{QString::fromLatin1(name), 420, 760, [all, build](di::ProviderContainer&) -> QWidget* {
                                      return new ScenePage(all, build);
                                  }});
    };
    // Builds a comments sheet scene. The first load is started before `then` runs, so `then` acts
    // on a controller that has already been asked for its comments; an empty `then` is skipped.
    const auto comments = [](std::function<void(ReelCommentsSheet*)> then) {
        return [then](di::ProviderContainer& c) -> QWidget* {
            auto* sheet = new ReelCommentsSheet(c, membersSceneReel());
            sheet->controller()->loadInitial(3);
            if (then) then(sheet);
            return membersSheetHost(sheet, 680);
        };
    };
    // The repository is made once, when the scenes are registered, and every page built for that
    // scene shares it.
    const auto repo = [](std::shared_ptr<ReelCommentsRepository> r) {
        return std::vector<di::Override>{reelCommentsRepositoryProvider.overrideWithValue(std::move(r))};
    };
    scene("reels_comments_loaded", {}, comments([](ReelCommentsSheet* s) { s->controller()->toggleReplies(QStringLiteral("c_reel_eg_001_1")); }));
    scene("reels_comments_replying", {}, comments([](ReelCommentsSheet* s) {
              const auto& t = s->controller()->state().threads;
              // The reply goes to the second thread, so with fewer than two threads loaded no
              // reply is started. The like and the pin go by id and do not depend on this check.
              if (t.size() > 1) s->startReply(t[1].comment, t[1].comment.id);
              s->controller()->toggleLike(QStringLiteral("c_reel_eg_001_2"));
              s->controller()->applyPin(QStringLiteral("c_reel_eg_001_2"), true);
          }));
    scene("reels_comments_loading", repo(std::make_shared<SceneWaitingComments>()), comments(nullptr));
    scene("reels_comments_empty", repo(std::make_shared<SceneEmptyComments>()), comments(nullptr));
    scene("reels_comments_error", repo(std::make_shared<SceneFailingComments>(QStringLiteral("comments_network_error"))), comments(nullptr));
    scene("reels_comments_unavailable", repo(std::make_shared<SceneFailingComments>(QStringLiteral("comments_unavailable"))), comments(nullptr));
    // The actions call is queued, so it runs from the event loop after the host has been returned.
    // The sheet is its receiver: if the sheet is destroyed first, Qt drops the call.
    scene("reels_comments_actions", {}, [](di::ProviderContainer& c) -> QWidget* {
        auto* host = new QWidget;
        host->setStyleSheet(QStringLiteral("background:#0B0A0E;"));
        auto* l = new QVBoxLayout(host);
        l->setContentsMargins(0, 0, 0, 0);
        auto* sheet = new ReelCommentsSheet(c, membersSceneReel());
        sheet->controller()->loadInitial(3);
        sheet->setFixedHeight(680);  // the share of the window the comments take, as in the other scenes
        l->addWidget(sheet);
        // The actions of the member's own comment over the sheet, once it is on screen.
        QMetaObject::invokeMethod(sheet, [sheet] { sheet->openActions(0); }, Qt::QueuedConnection);
        return host;
    });
    const QString knight = QStringLiteral("knight-demo-1");
    scene("reels_knight_page", membersProKnight(), [knight](di::ProviderContainer& c) -> QWidget* { return new KnightPageScreen(c, knight); });
    scene("reels_knight_card", membersProKnight(), [knight](di::ProviderContainer& c) -> QWidget* {
        auto* host = new QWidget;
        host->setStyleSheet(QStringLiteral("background:#0B0A0E;"));
        auto* l = new QVBoxLayout(host);
        l->addStretch();
        auto* body = new KnightCardBody(c, knight);
        body->setStyleSheet(QStringLiteral("background:#17151C;"));
        l->addWidget(body);
        return host;
    });
    scene("reels_connections_empty", {}, [](di::ProviderContainer& c) -> QWidget* { return new ReelConnectionsScreen(c); });
    // "series-1" is the one id for which MockReelSeriesRepository has episodes; another id would
    // give it an empty list.
    scene("reels_series_sheet", {}, [](di::ProviderContainer& c) -> QWidget* {
        return membersSheetHost(ReelCreatorSheet::series(c, QStringLiteral("series-1"), std::nullopt, nullptr), 320);
    });
    scene("reels_replies_sheet", {}, [](di::ProviderContainer& c) -> QWidget* {
        return membersSheetHost(ReelCreatorSheet::replies(c, membersSceneReel(), nullptr), 320);
    });
    // Fills the series fields and the reply fields together, so the bar gets a reel that is
    // episode 2 of a series, answers another reel and has 3 replies of its own.
    scene("reels_creator_bar", {}, [](di::ProviderContainer& c) -> QWidget* {
        FeedReel r = membersSceneReel();
        r.seriesId = QStringLiteral("series-1");
        r.seriesTitle = tr2(QStringLiteral(u"أساسيات الضمان"), QStringLiteral("Escrow basics"));
        r.seriesPos = 2;
        r.replyToReelId = QStringLiteral("reel_eg_002");
        r.replyCount = 3;
        auto* host = new QWidget;
        host->setStyleSheet(QStringLiteral("background:#3A3440;"));
        auto* l = new QVBoxLayout(host);
        l->addStretch();
        l->addWidget(new ReelCreatorBar(c, r));
        return host;
    });
    scene("reels_knight_moments_viewer", membersProKnight(), [knight](di::ProviderContainer& c) -> QWidget* {
        std::vector<FeedReel> reels;
        for (int i = 0; i < 3; ++i) {
            FeedReel r = membersSceneReel();
            // Gives reel_eg_001 to reel_eg_003, with titles numbered 1 to 3. The fixed "00" suits
            // one-digit numbers only.
            r.id = QStringLiteral("reel_eg_00") + QString::number(i + 1);
            r.authorUserId = knight;
            r.title = tr2(QStringLiteral(u"لحظة %1"), QStringLiteral("Moment %1")).arg(i + 1);
            r.overlayText = tr2(QStringLiteral(u"اطلب الضمان في كل صفقة"), QStringLiteral("Ask for escrow on every deal"));
            r.overlayPos = ReelOverlayPos::top;
            reels.push_back(r);
        }
        // Starts from the middle reel, reel_eg_002, so there is a moment on either side of it.
        return new KnightMomentsViewerScreen(c, knight, reels, reels[1].id, [] {});
    });
    scene("reels_pro_reactions_sheet", {}, [](di::ProviderContainer& c) -> QWidget* {
        FeedReel r = membersSceneReel();
        r.ctaType = ReelCta::dealTemplate;
        // One reaction kind starts with a count of 3, so the row is given a reel that already has
        // reactions.
        r.reactionCounts = {{QStringLiteral("HELPFUL"), 3}};
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(16, 16, 16, 20);
        auto* title = new QLabel(tr2(QStringLiteral("ما رأيك في هذا العرض؟"), QStringLiteral("What do you think of this offer?")), body);
        title->setStyleSheet(QStringLiteral("color:white;font-size:15px;font-weight:700;"));
        col->addWidget(title);
        col->addWidget(new ReelProReactions(c.read(reelReactionControllerProvider.notifier), nullptr, r, body));
        body->setStyleSheet(QStringLiteral("background:#0A0A0C;"));
        return membersSheetHost(body, 160);
    });
    // The sheet receives nothing but the container, so its profile has to come from the providers
    // that the dev overrides set up.
    scene("reels_identity_sheet", {}, [](di::ProviderContainer& c) -> QWidget* {
        auto* sheet = new ReelIdentitySheet(c);
        return membersSheetHost(sheet, 460);
    });
}
