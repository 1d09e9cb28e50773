/*
 * Connects the making of reels to the rest of the app: provider overrides that open the upload
 * page, two routed screens, and preview scenes that show these pages in fixed states. The openers
 * keep a pointer to their container and look the router up when they are called. A screen request
 * is first turned into plain inputs, which the page's builder uses once it is given a container.
 * The scenes build the same widgets over the "dev" overrides, with small fakes for the player,
 * recorder and store, and with an upload controller that starts in the stage to be shown.
 */
#include "app/features/reels/upload/upload_registration.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QCoroSignal>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/live_container.h"
#include "app/core/router/page_left_watcher.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/core/network/image_cache.h"
#include "app/features/reels/upload/clip_style_sheet.h"
#include "app/features/reels/upload/link_product_sheet.h"
#include "app/features/reels/upload/reel_sound_widgets.h"
#include "app/features/reels/upload/reel_upload_screen.h"
#include "app/features/workspaces/presentation/workspace_targets.h"

namespace {
// A still of the sample clip: a warm plate under a kitchen light.
QByteArray sceneCoverFrame() {
    // A new QImage holds undefined pixels; the gradient covers the whole frame, so none of them
    // reach the picture.
    QImage frame(108, 192, QImage::Format_RGB32);
    QPainter p(&frame);
    QLinearGradient g(0, 0, 0, frame.height());
    g.setColorAt(0, QColor(0x6B, 0x4A, 0x2A));
    g.setColorAt(1, QColor(0x1E, 0x14, 0x0C));
    p.fillRect(frame.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE8, 0xD9, 0xB8));
    p.drawEllipse(QRectF(14, 104, 80, 40));
    p.setBrush(QColor(0xC2, 0x5B, 0x2E));
    p.drawEllipse(QRectF(26, 108, 56, 24));
    // Painting is ended before the image is encoded, so no painter is still active on it during
    // the save.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "PNG");
    return png;
}
}  // namespace

namespace {

// A clip that is open at once and shows one still picture (the voice-over scene).
class UploadSceneStill : public platform::NetworkVideoPlayer {
public:
    void initialize() override {}
    bool isInitialized() const override { return true; }
    void play() override {}
    void pause() override {}
    void seekTo(qint64) override {}
    void setLooping(bool) override {}
    void setVolume(double) override {}
    bool isPlaying() const override { return false; }
    qint64 positionMs() const override { return 0; }
    std::optional<qint64> durationMs() const override { return 30000; }
    QString errorDescription() const override { return {}; }
    // The picture is handed over inside this call, because play() does nothing here and no later
    // frame would come. An empty receiver is skipped, since calling an empty std::function throws.
    void setFrameReceiver(std::function<void(const QImage&)> receiver) override {
        QImage image(240, 240, QImage::Format_RGB32);
        image.fill(QColor(0x3A, 0x30, 0x20));
        if (receiver) receiver(image);
    }
};

// Recording is allowed and seems to start, but no file is written, and stop() completes with
// nothing instead of a path.
class UploadSceneRecorder : public ReelVoiceRecorder {
public:
    bool mayRecord() override { return true; }
    bool start(const QString&) override { return true; }
    QCoro::Task<std::optional<QString>> stop() override { co_return std::nullopt; }
};

// The link sheet's store in its other states: no store, or a store without active products.
class UploadSceneStore : public MockMerchantStoreRepository {
public:
    explicit UploadSceneStore(bool merchant) : merchant_(merchant) {}
    QCoro::Task<std::optional<StoreProfile>> fetchStoreProfile() override {
        // The flag alone tells the two states apart: false gives no profile, true gives a default
        // one. The product list is empty in both.
        if (!merchant_) co_return std::nullopt;
        co_return StoreProfile{};
    }
    QCoro::Task<std::vector<MerchantProduct>> fetchProducts() override { co_return std::vector<MerchantProduct>{}; }

private:
    bool merchant_;
};

// The stretch above the content pushes it to the bottom edge, where a sheet would sit. Adding the
// content to the layout makes the host its parent, so deleting the host deletes both; the host
// itself is returned without a parent.
QWidget* uploadSceneSheet(QWidget* content) {
    auto* host = new QWidget;
    host->setStyleSheet(QStringLiteral("background:#15131A;color:#F2EFE8;"));
    auto* l = new QVBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch();
    l->addWidget(content);
    return host;
}

// The studio's drafts list over the drafts on this machine.
class UploadStudioDrafts : public StudioDraftStore {
public:
    explicit UploadStudioDrafts(std::shared_ptr<ReelDraftStore> store) : store_(std::move(store)) {}
    QCoro::Task<std::vector<StudioDraft>> list() override {
        // The local copy keeps the store alive through the wait, and nothing after the wait
        // touches this object, so the list still completes if the object is destroyed meanwhile.
        // The removal below does the same.
        auto store = store_;
        auto task = store->list();
        const std::vector<ReelDraft> drafts = co_await std::move(task);
        std::vector<StudioDraft> out;
        // The values are matched by position, so they must follow the order StudioDraft expects. A
        // draft without a title is listed with an empty one.
        for (const ReelDraft& d : drafts) out.push_back({d.id, d.title.value_or(QString()), d.photoPaths, d.savedAt, d.isPhotos()});
        co_return out;
    }
    QCoro::Task<> remove(QString draftId) override {
        auto store = store_;
        auto task = store->remove(draftId);
        co_await std::move(task);
    }

private:
    std::shared_ptr<ReelDraftStore> store_;
};

// Opens the upload page (a stored draft, or a photo post) and completes when it is left.
QCoro::Task<> uploadOpenAndWait(di::ProviderContainer* c, std::optional<StudioDraft> draft, bool photos) {
    // The studio's entry serves only to find the full draft by its id; the page is given the
    // stored draft, not the entry. The task completes at once when nothing can be opened, so a
    // caller that waits for it is not held up.
    ReelUploadArgs args;
    args.photos = photos;
    // Made before the first wait, so that it can tell afterwards whether the container is still
    // there.
    const di::LiveContainer live(c);
    if (draft) {
        try {
            auto task = c->read(reelDraftStoreProvider)->list();
            std::vector<ReelDraft> kept = co_await std::move(task);
            for (ReelDraft& d : kept)
                if (d.id == draft->id) args.draft = std::move(d);
        } catch (...) {
        }
        if (!args.draft) co_return;  // gone meanwhile, or unreadable
    }
    // The container may have gone during the wait, so live is tested before c is used; swapping
    // the two checks could touch a dead container. Without an existing router there is nowhere to
    // open the page.
    if (!live || !c->exists(goRouterProvider)) co_return;
    AppRouter* router = c->read(goRouterProvider).get();
    if (!router->pushNamed(QStringLiteral("reel-upload"), {}, {}, std::any(args))) co_return;
    // The current entry's id is read after the push, when the upload page is the one on top. Read
    // earlier, it would name the page beneath, and the wait would follow the wrong page.
    auto* watcher = new PageLeftWatcher(router, router->current().id);
    // The watcher can be destroyed while this waits; the QPointer then turns null and the clean-up
    // is skipped. Otherwise deleteLater is used because this code may be resuming from inside the
    // watcher's own signal.
    QPointer<PageLeftWatcher> w = watcher;
    co_await qCoro(watcher, &PageLeftWatcher::left);
    if (w) w->deleteLater();
}

// Keeps a missing argument apart from a false one. QVariant reads the texts "false", "0" and the
// empty text as false and other texts as true.
std::optional<bool> uploadPhotosArg(const PageRequest& r) {
    const QVariant v = r.arg(QStringLiteral("photos"));
    if (!v.isValid()) return std::nullopt;
    return v.toBool();
}

}  // namespace

void addReelUploadOverrides(const AppConfig& config, std::vector<di::Override>& out) {
    // The opener holds a bare pointer to the container, so it must not be called after that
    // container is gone. The widget it is passed is not used, since the page opens through the
    // router.
    out.push_back(studioUploadOpenerProvider.overrideWith([](di::Ref& ref) {
        di::ProviderContainer* c = &ref.container();
        return StudioUploadOpener(
            [c](QWidget*, std::optional<StudioDraft> draft, bool photos) { return uploadOpenAndWait(c, std::move(draft), photos); });
    }));
    // "dev" keeps the studio's sample draft; elsewhere the studio lists the drafts kept here.
    if (reelsUseBackend(config))
        out.push_back(studioDraftStoreProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<StudioDraftStore> {
            return std::make_shared<UploadStudioDrafts>(ref.watch(reelDraftStoreProvider));
        }));
    // Unlike the studio's opener, this one returns as soon as the push is made and does not wait
    // for the page to be left. Without a router it does nothing.
    out.push_back(reelUploadOpenerProvider.overrideWith([](di::Ref& ref) {
        di::ProviderContainer* c = &ref.container();
        return ReelUploadOpener([c](QWidget*) {
            if (c->exists(goRouterProvider)) c->read(goRouterProvider)->pushNamed(QStringLiteral("reel-upload"));
        });
    }));
}

void addReelUploadScreens(ScreenRegistry& screens) {
    screens.setScreen(QStringLiteral("ReelUploadScreen"), [](const PageRequest& request) -> QWidget* {
        ReelUploadInputs inputs;
        if (auto args = request.extraAs<ReelUploadArgs>()) inputs = {args->draft, args->replyTo, args->photos};
        // The argument can only switch photo mode on. With photos=false, a request whose extra
        // arguments ask for photos still opens a photo post.
        if (auto photos = uploadPhotosArg(request); photos && *photos) inputs.photos = true;
        // The builder captures a copy of the inputs, so it does not depend on the request still
        // existing when it runs.
        return new ContainerScopedPage(QStringLiteral("ReelUploadPage"), [inputs](di::ProviderContainer& c) {
            return new ReelUploadScreen(c, inputs);
        });
    });
    screens.setScreen(QStringLiteral("SoundMomentsScreen"), [](const PageRequest& request) -> QWidget* {
        // A missing argument becomes an empty id, which is passed on as it is.
        const QString id = request.arg(QStringLiteral("soundId")).toString();
        return new ContainerScopedPage(QStringLiteral("SoundMomentsPage"),
                                       [id](di::ProviderContainer& c) { return new SoundMomentsScreen(c, id); });
    });
}

void addReelUploadScenes(const std::vector<di::Override>& dev, std::vector<ScreenScene>& out) {
    // Makes a scene of 420 by 900 from a name, extra overrides and a builder. The extra overrides
    // go after the dev ones, so where both name a provider the scene's entry is the later. The
    // container handed to the scene is ignored; ScenePage gets the combined list and the builder
    // instead.
    const auto scene = [dev](const char* name, std::vector<di::Override> extra, std::function<QWidget*(di::ProviderContainer&)> build) {
        std::vector<di::Override> all = dev;
        for (auto& o : extra) all.push_back(std::move(o));
        return ScreenScene{QString::fromLatin1(name), 420, 900, [build, all](di::ProviderContainer&) -> QWidget* {
                               return new ScenePage(all, build);
                           }};
    };
    // Replaces the controller with a real one that already starts in the given state, so the page
    // can show progress, a failure or a result without anything being submitted.
    const auto withState = [](UserReelUploadState state) {
        std::vector<di::Override> out;
        out.push_back(userReelUploadControllerProvider.overrideWithNotifier([state](di::Ref& ref) {
            return std::make_shared<UserReelUploadController>(ref.watch(userReelPublishRepositoryProvider), state);
        }));
        return out;
    };
    // A picked clip of 45 s, trimmed, with a nasheed, a template and texts.
    const auto ready = [](ReelUploadScreen* s) {
        ReelUploadFlow& f = s->flow();
        // The clip is picked before it is trimmed, because the bounds 3 and 38 are positions in
        // its 45 seconds; 35 seconds are kept.
        f.applyPickedVideo(QStringLiteral("/tmp/koshary.mp4"), 18350000, 45);
        f.setTrim(3, 38);
        f.chooseTemplate(QStringLiteral("KITCHEN"));
        f.chooseNasheed(DevReelSoundsRepository::samples().front());
        f.edit().title = QStringLiteral("Koshary");
        f.edit().overlayText = QStringLiteral("20%");
        // The frame the cover slider picked, as the video tools would give it from the clip.
        f.edit().coverMs = 12000;
        // The cover's time, 12000 ms, is second 12 of the clip and so lies inside the kept part
        // from 3 to 38.
        f.edit().coverBytes = sceneCoverFrame();
        // Fields written directly through edit() are followed by one refresh() after the last of
        // them; the scenes below that use edit() do the same.
        f.refresh();
        return s;
    };
    out.push_back(scene("reels_upload_empty", {}, [](di::ProviderContainer& c) -> QWidget* { return new ReelUploadScreen(c, {}); }));
    out.push_back(scene("reels_upload_ready", {}, [ready](di::ProviderContainer& c) -> QWidget* { return ready(new ReelUploadScreen(c, {})); }));
    out.push_back(scene("reels_upload_photos", {}, [](di::ProviderContainer& c) -> QWidget* {
        // The three inputs go by position: the draft, the reel being answered, and photo mode.
        auto* s = new ReelUploadScreen(c, {std::nullopt, std::nullopt, true});
        s->flow().applyPickedPhotos({QStringLiteral("/tmp/a.jpg"), QStringLiteral("/tmp/b.jpg"), QStringLiteral("/tmp/c.jpg")});
        return s;
    }));
    out.push_back(scene("reels_upload_reply_media_error", {}, [](di::ProviderContainer& c) -> QWidget* {
        FeedReel answered;
        answered.id = QStringLiteral("reel_eg_002");
        answered.title = tr2(QStringLiteral(u"أفضل كشري في القاهرة؟"), QStringLiteral("Best koshary in Cairo?"));
        auto* s = new ReelUploadScreen(c, {std::nullopt, answered, false});
        // This pick is 204857600 bytes, about 195 MiB and some eleven times the size of the ready
        // scene's clip, though it is shorter.
        s->flow().applyPickedVideo(QStringLiteral("/tmp/big.mp4"), 204857600, 30);
        return s;
    }));
    out.push_back(scene("reels_upload_preparing", {}, [ready](di::ProviderContainer& c) -> QWidget* {
        auto* s = ready(new ReelUploadScreen(c, {}));
        // Set after ready() has done its own refresh, so a second refresh has to follow.
        s->flow().edit().preparing = true;
        s->flow().refresh();
        return s;
    }));
    // Progress is a fraction from 0 to 1, as the controller reports it, so 0.42 is 42 percent.
    out.push_back(scene("reels_upload_progress", withState(UserReelUploadInProgress{0.42}),
                        [ready](di::ProviderContainer& c) -> QWidget* { return ready(new ReelUploadScreen(c, {})); }));
    out.push_back(scene("reels_upload_failed", withState(UserReelUploadFailed{UserReelErrorCode::quotaExceeded}),
                        [ready](di::ProviderContainer& c) -> QWidget* { return ready(new ReelUploadScreen(c, {})); }));
    // The three result scenes come from two reels and the published flag: published, not published
    // but marked as scheduled, and not published with no such mark. The scheduled reel is a copy,
    // so its changes do not reach the live one.
    MyUserReel live;
    live.id = QStringLiteral("mock-1");
    MyUserReel scheduled = live;
    scheduled.isScheduled = true;
    scheduled.scheduledAt = QStringLiteral("2030-03-05T16:00:00.000Z");
    out.push_back(scene("reels_upload_result_live", withState(UserReelUploadDone{live, true}),
                        [](di::ProviderContainer& c) -> QWidget* { return new ReelUploadScreen(c, {}); }));
    out.push_back(scene("reels_upload_result_scheduled", withState(UserReelUploadDone{scheduled, false}),
                        [](di::ProviderContainer& c) -> QWidget* { return new ReelUploadScreen(c, {}); }));
    out.push_back(scene("reels_upload_result_review", withState(UserReelUploadDone{live, false}),
                        [](di::ProviderContainer& c) -> QWidget* { return new ReelUploadScreen(c, {}); }));
    out.push_back(scene("reels_upload_live_tab", {}, [](di::ProviderContainer& c) -> QWidget* {
        auto* s = new ReelUploadScreen(c, {});
        s->flow().edit().liveTab = true;
        s->flow().refresh();
        return s;
    }));
    // Returns a builder, so the store is chosen when the scene is built and from that scene's own
    // container. The second argument is the id of the product already linked, or nothing.
    const auto linkSheet = [](std::function<std::shared_ptr<MerchantStoreRepository>(di::ProviderContainer&)> store,
                              std::optional<QString> linked) {
        return [store, linked](di::ProviderContainer& c) -> QWidget* {
            return uploadSceneSheet(new LinkProductSheet(store(c), c.read(imageCacheProvider), linked, {}));
        };
    };
    const auto devStore = [](di::ProviderContainer& c) { return c.read(merchantStoreRepositoryProvider); };
    out.push_back(scene("reels_link_product_sheet", {}, linkSheet(devStore, QStringLiteral("p1"))));
    // With false the store has no profile at all; the next scene passes true and gets a profile
    // with an empty product list. Neither looks at the container.
    out.push_back(scene("reels_link_product_invite_merchant", {},
                        linkSheet([](di::ProviderContainer&) { return std::make_shared<UploadSceneStore>(false); }, std::nullopt)));
    out.push_back(scene("reels_link_product_invite_first", {},
                        linkSheet([](di::ProviderContainer&) { return std::make_shared<UploadSceneStore>(true); }, std::nullopt)));
    out.push_back(scene("reels_clip_style_sheet", {}, [](di::ProviderContainer& c) -> QWidget* {
        return uploadSceneSheet(new ClipStyleSheet(c.read(merchantStoreRepositoryProvider), QStringLiteral("p1"), std::nullopt, {}));
    }));
    // Differs from the scene before it only in the third argument, which here names a reel.
    out.push_back(scene("reels_clip_style_remake", {}, [](di::ProviderContainer& c) -> QWidget* {
        return uploadSceneSheet(new ClipStyleSheet(c.read(merchantStoreRepositoryProvider), QStringLiteral("p1"), QStringLiteral("reel_eg_001"), {}));
    }));
    out.push_back(scene("reels_upload_linked_product", {}, [ready](di::ProviderContainer& c) -> QWidget* {
        auto* s = ready(new ReelUploadScreen(c, {}));
        s->flow().setLinkProduct(MockMerchantStoreRepository::sampleProducts().front());
        // Scrolled to the product row.
        QTimer::singleShot(0, s, [s] {
            // Runs on a later turn of the event loop, after the page has been returned to its
            // caller; with the page as context, the call is dropped if the page is destroyed
            // first. The row is found by its object name, so a renamed row leaves the scene
            // unscrolled. The 300 is the vertical margin in pixels kept around the row.
            auto* scroll = s->findChild<QScrollArea*>();
            auto* row = s->findChild<QWidget*>(QStringLiteral("reel_upload_link_product"));
            if (scroll && row) scroll->ensureWidgetVisible(row, 0, 300);
        });
        return s;
    }));
    out.push_back(scene("reels_sound_sheet", {}, [](di::ProviderContainer& c) -> QWidget* {
        // This host has no stretch, so the sheet may fill the whole height instead of sitting at
        // the bottom as in uploadSceneSheet.
        auto* host = new QWidget;
        host->setStyleSheet(QStringLiteral("background:#15131A;"));
        auto* l = new QVBoxLayout(host);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new ReelSoundSheet(c.read(reelSoundsRepositoryProvider), c.read(reelTimersProvider), nullptr, nullptr));
        return host;
    }));
    out.push_back(scene("reels_sound_page", {}, [](di::ProviderContainer& c) -> QWidget* {
        return new SoundMomentsScreen(c, QStringLiteral("snd_dev_morning"));
    }));
    out.push_back(scene("reels_voice_over", {}, [](di::ProviderContainer& c) -> QWidget* {
        // The session takes sole ownership of the player and shares the recorder. Its last two
        // numbers, 3 and 38, match the trim bounds of the ready scene's clip.
        auto session = std::make_shared<VoiceOverSession>(std::make_unique<UploadSceneStill>(), std::make_shared<UploadSceneRecorder>(),
                                                          c.read(reelTimersProvider), c.read(platform::privateFilesProvider), 3, 38);
        return new VoiceOverScreen(session);
    }));
}
