/*
 * Connects reel browsing to the rest of the app: provider overrides, named screens, dev cover
 * images, the buttons in the feed header and the scenes that show pages and sheets in a chosen
 * state. Screens and scenes build their widgets from the container they are handed, so the
 * overrides in force decide what they show. The header buttons are added to the header and later
 * found again among its children, so no pointer to them is handed out. Scenes put the overrides
 * from here on top of a copy of the dev list and run in a ScenePage of their own.
 */
#include "app/features/reels/browse/reel_browse_module.h"

#include <QTimer>

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/config/app_config.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/home/data/home_services.h"
#include "app/features/reels/browse/account/own_clip_sheets.h"
#include "app/features/reels/browse/account/reels_account_screen.h"
#include "app/features/reels/browse/collections/reel_collections_repository.h"
#include "app/features/reels/browse/reel_group_screens.h"
#include "app/features/reels/browse/search/reel_search_screen.h"
#include "app/features/reels/browse/sections/home_sections_repository.h"
#include "app/features/reels/browse/settings/reel_report_sheet.h"
#include "app/features/reels/browse/settings/reel_settings_sheet.h"
#include "app/features/reels/data/reel_dev_media.h"
#include "app/features/reels/domain/reel_timers.h"
#include "app/features/reels/members/widgets/member_look.h"
#include "app/features/reels/presentation/viewer/reel_viewer.h"
#include "app/platform/platform_providers.h"

void addReelBrowseOverrides(const AppConfig&, std::vector<di::Override>& out) {
    out.push_back(homeReelSectionsControllerProvider.overrideWith([](di::Ref& ref) {
        // The sections come in the language of the moment: a switch reads them again, once the
        // new language is in force, so the home's cards never keep the other language's titles.
        di::ProviderContainer* c = &ref.container();
        // Tells the queued call below whether this build is still current. That call is not tied
        // to the connection, so it can still run after the connection is cut.
        std::weak_ptr<void> alive = ref.buildToken();
        // The context object of the connection: deleting it on disposal cuts the link to the
        // language signal, so repeated builds do not pile up listeners.
        auto* languageWatch = new QObject;
        QObject::connect(&LanguageSignal::instance(), &LanguageSignal::changed, languageWatch, [c, alive] {
            QTimer::singleShot(0, [c, alive] {
                if (!alive.expired()) c->invalidate(homeReelSectionsControllerProvider);
            });
        });
        ref.onDispose([languageWatch] { delete languageWatch; });
        return di::startAsync<std::vector<HomeSection>>(ref, fetchHomeSectionsThroughRepository(ref.watch(homeReelSectionsRepositoryProvider)));
    }));
    // The throttle takes its time from the reel timers, so replacing the timers' clock moves the
    // throttle with it.
    out.push_back(resumeRefreshThrottleProvider.overrideWith([](di::Ref& ref) {
        auto timers = ref.watch(reelTimersProvider);
        return std::make_shared<ResumeRefreshThrottle>([timers] { return timers->now(); });
    }));
    // What a home refresh renews besides the sections list. The two generation providers stand for
    // whole families: invalidating one renews the reels of every slug, without knowing which slugs
    // are open.
    out.push_back(homeReelRefreshExtrasProvider.overrideWithValue(HomeReelRefreshExtras([](di::ProviderContainer& c) {
        c.invalidate(homeSectionReelsGenerationProvider);
        c.invalidate(reelCollectionsControllerProvider);
        c.invalidate(collectionReelsGenerationProvider);
    })));
}

void addReelBrowseScreens(ScreenRegistry& screens) {
    // Registers one screen under its name and wraps its widget in a page named after it, so
    // "ReelCollectionsScreen" becomes "ReelCollectionsScreenPage". The stored builder copies the
    // name and the build function because it outlives this call.
    const auto page = [&screens](const char* name, std::function<QWidget*(di::ProviderContainer&, const QString&)> build) {
        const QString page = QString::fromLatin1(name);
        screens.setScreen(page, [page, build](const PageRequest& request) -> QWidget* {
            // Read out of the request now and kept as a string, so the page builder does not
            // depend on the request later. The list screens ignore it.
            const QString slug = request.arg(QStringLiteral("slug")).toString();
            return new ContainerScopedPage(page + QStringLiteral("Page"), [build, slug](di::ProviderContainer& c) { return build(c, slug); });
        });
    };
    page("HomeReelSectionsScreen", [](di::ProviderContainer& c, const QString&) { return makeHomeReelSectionsScreen(c); });
    page("HomeReelSectionReelsScreen", [](di::ProviderContainer& c, const QString& slug) { return makeHomeReelSectionReelsScreen(c, slug); });
    page("ReelCollectionsScreen", [](di::ProviderContainer& c, const QString&) { return makeReelCollectionsScreen(c); });
    page("CollectionReelsScreen", [](di::ProviderContainer& c, const QString& slug) { return makeCollectionReelsScreen(c, slug); });
}

// Puts drawn covers in the cache under the addresses that the samples use, so the dev lists find
// their images there.
void seedReelBrowseDevCovers(ImageCache& cache) {
    for (const QString& id : homeSectionSampleReelIds()) cache.insert(reelDevCoverUrl(id), reelDevCover(id));
    for (const QString& url : reelCollectionSampleCoverUrls()) {
        // The id is the last path segment up to its first dot: an address ending in "/deals.png"
        // gives "deals", and so would "/deals.v2.png".
        const QString id = url.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        cache.insert(url, reelDevCover(id, 288, 288));
    }
}

namespace {

// A clip that sells, with enough figures for every part of the insights to show.
class SceneInsightsReels : public MockUserReelRepository {
public:
    // Ignores the id and returns the same figures for whichever clip is asked. The last tip has a
    // code but no value, a case the insights sheet has to cope with as well.
    QCoro::Task<OwnClipAnalytics> fetchAnalytics(QString) override {
        OwnClipAnalytics a;
        a.viewCount = 1234;
        a.completionRate = 0.456;
        a.likeCount = 210;
        a.saveCount = 38;
        a.commentCount = 12;
        a.shareCount = 9;
        a.repostCount = 4;
        a.ctaClickCount = 57;
        a.dealsOpened = 6;
        a.dealsCompleted = 3;
        a.salesMinor = 459950;
        a.topPlaces = {{QStringLiteral("EG-C"), 640}, {QStringLiteral("EG-ALX"), 212}, {QStringLiteral("EG-GZ"), 5}};
        a.topInterests = {{QStringLiteral("TECH"), 410}, {QStringLiteral("FASHION"), 77}};
        a.tips = {{QStringLiteral("SHORTER_COMPLETES_MORE"), 12.0}, {QStringLiteral("TAGS_BRING_VIEWS"), 2.5}, {QStringLiteral("UNKNOWN_TIP"), std::nullopt}};
        co_return a;
    }
};

class SceneFailingInsights : public MockUserReelRepository {
public:
    QCoro::Task<OwnClipAnalytics> fetchAnalytics(QString) override {
        // The unreachable co_return below makes this function a coroutine, so the exception is
        // kept in the task and surfaces where it is awaited. Without it the throw would leave the
        // call itself.
        throw UserReelException(UserReelErrorCode::unknown);
        co_return OwnClipAnalytics{};
    }
};

// The button shows only a glyph, so the tip is also its accessible name; without that a screen
// reader would have no words for it. The key becomes the object name, by which the button can be
// looked up.
QToolButton* reelBrowseEntryButton(const QString& key, const QString& tip, QStringView glyph, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(key);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    symbols::setGlyph(b, glyph, 24);
    b->setFixedSize(44, 44);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{color:white;background:transparent;border:none;}"));
    return b;
}

// Keeps its row of buttons at the top end of the header as the header resizes.
class ReelBrowseFeedEntries : public QWidget {
public:
    // The header owns this widget. The click handlers keep a reference to the container, so the
    // container must outlive the header.
    ReelBrowseFeedEntries(QWidget* header, di::ProviderContainer& container) : QWidget(header) {
        setObjectName(QStringLiteral("reelsBrowseEntries"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // The upload and account shortcuts show while the lane menu is open.
        upload_ = reelBrowseEntryButton(QStringLiteral("reelsUploadButton"), tr2(QStringLiteral("أضف لحظة مميزة"), QStringLiteral("Add a special moment")),
                                        u"add_box", this);
        connect(upload_, &QToolButton::clicked, this, [&container] {
            container.read(platform::hapticsProvider)->selectionClick();
            // Without a router the click gives its haptic tick and nothing else.
            if (auto router = container.read(goRouterProvider)) router->pushNamed(QStringLiteral("reel-upload"));
        });
        upload_->hide();
        row->addWidget(upload_);
        account_ = reelBrowseEntryButton(QStringLiteral("reelsAccountButton"), tr2(QStringLiteral("حسابي في Zenvar"), QStringLiteral("My moments account")),
                                              u"account_circle", this);
        connect(account_, &QToolButton::clicked, this, [this, &container] {
            container.read(platform::hapticsProvider)->selectionClick();
            openReelsAccountScreen(this, container);
        });
        account_->hide();
        row->addWidget(account_);
        auto* search = reelBrowseEntryButton(QStringLiteral("reelsSearchButton"), tr2(QStringLiteral("بحث"), QStringLiteral("Search")), u"search", this);
        connect(search, &QToolButton::clicked, this, [this, &container] {
            container.read(platform::hapticsProvider)->selectionClick();
            openReelSearchScreen(this, container);
        });
        row->addWidget(search);
        auto* settings = reelBrowseEntryButton(QStringLiteral("reel_settings_entry"), tr2(QStringLiteral("إعدادات Zenvar"), QStringLiteral("Zenvar settings")),
                                               u"tune", this);
        // The search for viewers starts at the header's parent, so the header must sit inside the
        // widget that also holds the viewers. It runs on each click, since the viewer that shows
        // can change.
        connect(settings, &QToolButton::clicked, this, [this, &container] {
            // The reel on screen: the active page of the viewer that shows.
            for (ReelViewer* viewer : parentWidget()->parentWidget()->findChildren<ReelViewer*>()) {
                // Passes over hidden viewers and those whose active index points at no reel, such
                // as index 0 in an empty list, which would read past the end. If none is left, the
                // click does nothing, not even the haptic tick.
                if (!viewer->isVisible() || viewer->activeIndex() < 0 || viewer->activeIndex() >= int(viewer->reels().size())) continue;
                container.read(platform::hapticsProvider)->selectionClick();
                showReelSettingsSheet(this, container, viewer->reels()[std::size_t(viewer->activeIndex())]);
                return;
            }
        });
        row->addWidget(settings);
        // A child is not told when its parent resizes, so the header's events are watched to keep
        // the row in its corner.
        header->installEventFilter(this);
        place();
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        show();
    }

    void setLanesOpen(bool open) {
        // Asks whether the button would show if this row did, so the answer holds even while the
        // header itself is hidden. The account button follows the upload button, so testing one is
        // enough.
        if (upload_->isVisibleTo(this) == open) return;
        upload_->setVisible(open);
        account_->setVisible(open);
        // Hidden buttons take no room in the layout, so it has to be worked out again before
        // place() asks for the size; otherwise the row could keep its former width.
        layout()->activate();
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only looks on: the result of the base class is passed back, so the header still handles
        // its own events. A change of layout direction moves the row to the other side.
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)) place();
        return QWidget::eventFilter(watched, event);
    }

private:
    void place() {
        QWidget* header = parentWidget();
        const QSize s = sizeHint();
        const bool rtl = header->layoutDirection() == Qt::RightToLeft;
        // In a header 400 wide, two buttons of 44 with a gap of 4 take 92, so the row starts at
        // 300; with the lanes open four buttons take 188 and it starts at 204. From right to left
        // it starts at 8 in both cases.
        setGeometry(rtl ? 8 : header->width() - s.width() - 8, 4, s.width(), s.height());
        // Keeps the buttons above header children added later, which would otherwise cover them
        // and take their clicks.
        raise();
    }

    QToolButton* upload_ = nullptr;
    QToolButton* account_ = nullptr;
};

}  // namespace

// The header becomes the owner and deletes the row with itself. Call this once per header, as a
// second call would lay another row over the first.
void addReelBrowseFeedEntries(QWidget* header, di::ProviderContainer& container) { new ReelBrowseFeedEntries(header, container); }

void setReelBrowseFeedLanesOpen(QWidget* header, bool open) {
    // Looks at direct children only. The class has no Q_OBJECT macro, so Qt's own casts cannot
    // tell it from a plain QWidget and dynamic_cast is needed. A header without the row is left as
    // it is.
    for (QObject* child : header->children())
        if (auto* entries = dynamic_cast<ReelBrowseFeedEntries*>(child)) entries->setLanesOpen(open);
}

void addReelBrowseScenes(std::vector<ScreenScene>& out, const std::vector<di::Override>& dev) {
    // Adds a scene of 420 by 760. The container handed to the scene is ignored: ScenePage gets its
    // own list of overrides, and build works on the container that comes from it. The dev list is
    // copied into the scene because scenes are built after this function has returned.
    const auto scene = [&dev, &out](const char* name, std::function<QWidget*(di::ProviderContainer&)> build) {
        out.push_back(ScreenScene{QString::fromLatin1(name), 420, 760, [build, dev](di::ProviderContainer&) -> QWidget* {
                                      std::vector<di::Override> all = dev;
                                      addReelBrowseOverrides(AppConfig::developmentDefault(), all);
                                      return new ScenePage(all, build);
                                  }});
    };
    scene("reels_search_discover", [](di::ProviderContainer& c) -> QWidget* { return new ReelSearchScreen(c); });
    scene("reels_search_clips", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ReelSearchScreen(c);
        s->submit(tr2(QStringLiteral("الضمان"), QStringLiteral("escrow")));
        return s;
    });
    scene("reels_search_people", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ReelSearchScreen(c);
        s->submit(tr2(QStringLiteral("منى"), QStringLiteral("Mona")));
        s->selectTab(ReelSearchScreen::Tab::people);
        return s;
    });
    scene("reels_search_showrooms_none", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ReelSearchScreen(c);
        s->submit(QStringLiteral("zzzz"));
        // The tab is chosen after the query has been submitted, as in the people scene, so the
        // switch applies to that search.
        s->selectTab(ReelSearchScreen::Tab::shops);
        return s;
    });
    scene("reels_account_saved_empty", [](di::ProviderContainer& c) -> QWidget* { return new ReelsAccountScreen(c); });
    scene("reels_account_my_moments", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ReelsAccountScreen(c);
        s->selectTab(2);
        return s;
    });
    scene("reels_sections_list", [](di::ProviderContainer& c) -> QWidget* { return makeHomeReelSectionsScreen(c); });
    scene("reels_sections_skeleton", [](di::ProviderContainer& c) -> QWidget* {
        // The cast is unchecked, so it holds only while makeHomeReelSectionsScreen returns a
        // ReelGroupListScreen. The same goes for the other scenes that force a state.
        auto* s = static_cast<ReelGroupListScreen*>(makeHomeReelSectionsScreen(c));
        // Cut before the state is forced: a binding left in place could replace the skeleton once
        // the sample sections arrive.
        s->bindings().clear();
        s->showLoading();
        return s;
    });
    scene("reels_sections_failed", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = static_cast<ReelGroupListScreen*>(makeHomeReelSectionsScreen(c));
        s->bindings().clear();
        // The retry action is empty, so pressing it leaves the failure on screen.
        s->showFailed(tr2(QStringLiteral("تعذّر تحميل الأقسام. حاول مرة أخرى لاحقاً."), QStringLiteral("Couldn't load sections. Please try again later.")),
                      [] {});
        return s;
    });
    scene("reels_sections_empty", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = static_cast<ReelGroupListScreen*>(makeHomeReelSectionsScreen(c));
        s->bindings().clear();
        s->showEmpty(tr2(QStringLiteral("لا توجد أقسام بعد"), QStringLiteral("No sections yet")));
        return s;
    });
    scene("reels_section_reels", [](di::ProviderContainer& c) -> QWidget* { return makeHomeReelSectionReelsScreen(c, QStringLiteral("start-here")); });
    // Reaches the failure through the normal load, by asking for a slug that the samples lack,
    // rather than by forcing the state.
    scene("reels_section_reels_failed", [](di::ProviderContainer& c) -> QWidget* { return makeHomeReelSectionReelsScreen(c, QStringLiteral("no-such-section")); });
    scene("reels_collections_list", [](di::ProviderContainer& c) -> QWidget* { return makeReelCollectionsScreen(c); });
    scene("reels_collections_skeleton", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = static_cast<ReelGroupListScreen*>(makeReelCollectionsScreen(c));
        s->bindings().clear();
        s->showLoading();
        return s;
    });
    scene("reels_collections_failed", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = static_cast<ReelGroupListScreen*>(makeReelCollectionsScreen(c));
        s->bindings().clear();
        s->showFailed(tr2(QStringLiteral("تعذّر تحميل المجموعات. حاول مرة أخرى لاحقاً."),
                          QStringLiteral("Couldn't load collections. Please try again later.")),
                      [] {});
        return s;
    });
    scene("reels_collections_empty", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = static_cast<ReelGroupListScreen*>(makeReelCollectionsScreen(c));
        s->bindings().clear();
        s->showEmpty(tr2(QStringLiteral("لا توجد مجموعات بعد"), QStringLiteral("No collections yet")));
        return s;
    });
    scene("reels_collection_reels", [](di::ProviderContainer& c) -> QWidget* { return makeCollectionReelsScreen(c, QStringLiteral("protect-your-deals")); });
    scene("reels_collection_reels_empty", [](di::ProviderContainer& c) -> QWidget* {
        auto* s = static_cast<ReelGroupReelsScreen*>(makeCollectionReelsScreen(c, QStringLiteral("protect-your-deals")));
        // The slug is a real one with reels behind it, so its bindings have to go before the empty
        // look can stay.
        s->bindings().clear();
        s->showEmpty();
        return s;
    });
    // The sheets over a dark backdrop, as they open.
    const auto sheet = [](QWidget* content, const QColor& colour, bool fill) {
        auto* host = new QWidget;
        host->setStyleSheet(QStringLiteral("background:#0B0A0E;"));
        auto* l = new QVBoxLayout(host);
        // A filling sheet leaves 40 pixels of backdrop on top and stretches over the rest; any
        // other keeps its own height, pushed to the bottom by the stretch above it.
        l->setContentsMargins(0, fill ? 40 : 0, 0, 0);
        if (!fill) l->addStretch();
        l->addWidget(new AppSheetPanel(content, colour, 20), fill ? 1 : 0);
        return host;
    };
    scene("reels_settings_sheet", [sheet](di::ProviderContainer& c) -> QWidget* {
        // Only the id, the source and the author are set; the other fields keep their defaults.
        FeedReel reel;
        reel.id = QStringLiteral("reel_eg_001");
        reel.source = ReelSource::user;
        reel.authorUserId = QStringLiteral("knight-demo-1");
        return sheet(new ReelSettingsSheet(c, reel, nullptr, nullptr), member_look::kGround, true);
    });
    scene("reels_report_sheet", [sheet](di::ProviderContainer&) -> QWidget* { return sheet(makeReelReportSheet(nullptr), member_look::kGround, false); });
    // The first sample clip of the "dev" account.
    const auto ownClip = [](di::ProviderContainer&) {
        // Shared by the edit and insights scenes. The container is not used, so the clip is the
        // same wherever it is asked for.
        OwnClip clip;
        clip.id = QStringLiteral("my_reel_001");
        clip.title = QStringLiteral("Unboxing the phone before the deal closes");
        clip.description = QStringLiteral("A sealed box, opened on camera, before the buyer confirms.");
        clip.tags = {QStringLiteral("phones"), QStringLiteral("escrow")};
        return clip;
    };
    scene("reels_edit_sheet", [sheet, ownClip](di::ProviderContainer& c) -> QWidget* {
        return sheet(new MyReelEditSheet(c, ownClip(c), nullptr), member_look::kSurface, false);
    });
    scene("reels_insights_sheet", [sheet, ownClip, dev](di::ProviderContainer& c) -> QWidget* {
        std::vector<di::Override> rich = dev;
        addReelBrowseOverrides(AppConfig::developmentDefault(), rich);
        // Typed as the base pointer because the provider holds a UserReelRepository, not the
        // scene's own class.
        rich.push_back(userReelRepositoryProvider.overrideWithValue(std::shared_ptr<UserReelRepository>(std::make_shared<SceneInsightsReels>())));
        const QString id = ownClip(c).id;
        // A second ScenePage inside the scene's own: the sheet has to be built from the inner
        // container, since only that one carries the repository with the figures.
        return new ScenePage(rich, [sheet, id](di::ProviderContainer& inner) -> QWidget* {
            return sheet(new MyReelInsightsSheet(inner, id), member_look::kSurface, true);
        });
    });
    scene("reels_insights_failed", [sheet, dev](di::ProviderContainer&) -> QWidget* {
        std::vector<di::Override> failing = dev;
        addReelBrowseOverrides(AppConfig::developmentDefault(), failing);
        // Same nesting as the scene above, but with the repository that throws, so the sheet
        // reaches its failed look through a real fetch.
        failing.push_back(userReelRepositoryProvider.overrideWithValue(std::shared_ptr<UserReelRepository>(std::make_shared<SceneFailingInsights>())));
        return new ScenePage(failing, [sheet](di::ProviderContainer& inner) -> QWidget* {
            return sheet(new MyReelInsightsSheet(inner, QStringLiteral("my_reel_001")), member_look::kSurface, false);
        });
    });
}
