/*
 * Builds the member's reels account page: a header with avatar and name, three tabs over one page
 * stack, and an upload button. Provider bindings push every new state into showLibrary or
 * showMine, which pick between a progress page, a message page and a content page at fixed indexes
 * 0, 1 and 2. The clip menu sends a string key from actionsFor through openActions to runAction,
 * which starts the matching coroutine. Those coroutines hold the screen by QPointer and check it
 * after each wait, since the page can close meanwhile. After a change succeeds they invalidate the
 * clips provider rather than edit the list in place.
 */
#include "app/features/reels/browse/account/own_clip_sheets.h"
#include "app/features/reels/browse/account/reels_account_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/window/window_buttons.h"
#include "app/core/window/app_window.h"
#include "app/features/home/data/home_services.h"
#include "app/features/reels/browse/account/my_reels_list.h"
#include "app/features/reels/browse/reel_browse_page.h"
#include "app/features/reels/browse/reel_browse_parts.h"
#include "app/features/reels/browse/reel_tile_grid.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/presentation/viewer/reel_viewer_parts.h"
#include "app/features/reels/upload/clip_product_link.h"
#include "app/platform/platform_providers.h"
#include "app/features/workspaces/presentation/workspace_targets.h"

namespace {

// The fallback text for both the library tabs and the own clips, used when the error is not one
// they have a special message for. tr2 takes the Arabic text first, then the English.
QString reelsAccountMomentsFailed() {
    return tr2(QStringLiteral("تعذّر تحميل لحظات. حاول مرة أخرى لاحقاً."), QStringLiteral("Couldn't load moments. Please try again later."));
}

// Swaps the page at one index without shifting the others. With pages 0, 1, 2 and at = 1,
// inserting gives 0, new, old, 2, and removing the old one gives 0, new, 2, so the content page is
// still at 2 afterwards.
void reelsAccountReplace(QStackedWidget* stack, int at, QWidget* next) {
    QWidget* old = stack->widget(at);
    stack->insertWidget(at, next);
    if (old) {
        stack->removeWidget(old);
        // removeWidget only takes the page out of the stack and leaves it alive, so it has to be
        // deleted here. The delay matters because the old message's own retry callback may still
        // be running when the new state arrives.
        old->deleteLater();
    }
    // Set explicitly, because inserting and removing pages can leave another page current.
    stack->setCurrentIndex(at);
}

// The round avatar with the name's initial.
class ReelsAccountAvatar : public QWidget {
public:
    // The fixed size keeps the circle round in whatever width the column layout offers.
    ReelsAccountAvatar(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) { setFixedSize(72, 72); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xD9, 0xB4, 0x5A), 2));
        p.setBrush(QColor(0x26, 0x23, 0x2E));
        // The 2-pixel pen is centred on the outline, so it reaches 1 pixel beyond it. Insetting
        // the 72-pixel square by 2 on each side leaves the whole ring inside the widget.
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        QFont f = font();
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // The dash is both the caller's placeholder for a missing name and the answer to an empty
        // one, so it is drawn as it is and not treated as an initial.
        p.drawText(rect(), Qt::AlignCenter, name_.isEmpty() || name_ == QStringLiteral("—") ? QStringLiteral("—") : name_.left(1).toUpper());
    }

private:
    QString name_;
};

}  // namespace

// Lays the page out from top to bottom and connects it to the providers. The container is kept by
// reference and read again in later clicks, so it must outlive the screen.
ReelsAccountScreen::ReelsAccountScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ReelsAccountScreen"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the dark colour below would not show.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#ReelsAccountScreen{background:#0B0A10;}"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // page_ is read at the click, not now: setPage runs only after the constructor, and a screen
    // used without a page simply ignores the button.
    auto* bar = makeReelBrowseTopBar(tr2(QStringLiteral("حسابي في Zenvar"), QStringLiteral("My zenvar account")), [this] {
        if (page_) page_->leave();
    });
    // The cast relies on makeReelBrowseTopBar giving its bar a QHBoxLayout; a different layout
    // there would make this call undefined.
    static_cast<QHBoxLayout*>(bar->layout())->addWidget(new OpenCorvelButton(container.read(appWindowProvider), QColor(0, 0, 0, 107), bar));
    lay->addWidget(bar);

    // The reels identity comes with the members part; until then the account's own name.
    QString name = QStringLiteral("—");
    // A single read and not a binding, so a profile that loads or changes later does not update
    // the header. No profile, no display name, or one made only of spaces leaves the dash.
    if (const auto* profile = container.read(accountProfileControllerProvider).valueOrNull())
        if (profile->displayName && !profile->displayName->trimmed().isEmpty()) name = profile->displayName->trimmed();
    auto* avatar = new ReelsAccountAvatar(name, this);
    avatar->setObjectName(QStringLiteral("reels_account_avatar"));
    lay->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* nameLabel = new QLabel(name, this);
    nameLabel->setObjectName(QStringLiteral("reels_account_name"));
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setStyleSheet(QStringLiteral("color:white;font-size:16px;font-weight:700;padding-top:6px;"));
    lay->addWidget(nameLabel);
    auto* edit = new QToolButton(this);
    edit->setObjectName(QStringLiteral("reels_account_edit_identity"));
    edit->setText(tr2(QStringLiteral("تعديل الهوية"), QStringLiteral("Edit identity")));
    edit->setIcon(symbols::icon(u"edit", QColor(0xD9, 0xB4, 0x5A)));
    edit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    edit->setCursor(Qt::PointingHandCursor);
    edit->setStyleSheet(QStringLiteral("QToolButton{color:#D9B45A;background:transparent;border:none;padding:4px;}"));
    connect(edit, &QToolButton::clicked, this, [this] {
        container_.read(platform::hapticsProvider)->selectionClick();
        // The slot's default is an empty std::function, which tests false, so the notice appears
        // until a provider supplies a real opener.
        if (const auto& open = container_.read(reelIdentitySheetOpenerProvider)) open(this);
        else showComingSoonNotice(this);
    });
    lay->addWidget(edit, 0, Qt::AlignHCenter);

    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(12, 8, 12, 0);
    // The order is part of the contract: a tab's position here is also its page index in views_,
    // so saved, liked and own clips must be added there in the same order.
    const struct {
        const char* key;
        QString label;
        const char16_t* icon;
    } tabs[] = {
        {"reels_account_saved_tab", tr2(QStringLiteral("المحفوظات"), QStringLiteral("Saved")), u"bookmark"},
        {"reels_account_liked_tab", tr2(QStringLiteral("إعجاباتي"), QStringLiteral("Liked")), u"favorite"},
        {"reels_account_my_tab", tr2(QStringLiteral("مقاطعي"), QStringLiteral("My moments")), u"video_library"},
    };
    for (int i = 0; i < 3; ++i) {
        auto* b = makeReelBrowseTab(tabs[i].label, QString::fromLatin1(tabs[i].key), this);
        b->setIcon(symbols::icon(tabs[i].icon, Qt::white));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // i is captured by value, so each button keeps its own index after the loop ends.
        connect(b, &QToolButton::clicked, this, [this, i] { selectTab(i); });
        tabRow->addWidget(b, 1);
        tabs_.push_back(b);
    }
    lay->addLayout(tabRow);
    views_ = new QStackedWidget(this);
    lay->addWidget(views_, 1);
    // libraryView returns a stack without a parent; addWidget makes views_ its owner.
    views_->addWidget(libraryView(ReelLibraryKind::saved));
    views_->addWidget(libraryView(ReelLibraryKind::liked));

    // Own clips: 0 progress, 1 message, 2 list.
    mineStack_ = new QStackedWidget(views_);
    mineStack_->addWidget(reelBrowseProgress());
    mineStack_->addWidget(new QWidget);
    mine_ = new MyReelsList(container.read(imageCacheProvider), mineStack_);
    mine_->setObjectName(QStringLiteral("reels_account_my_list"));
    mine_->setAccessibleName(tr2(QStringLiteral("مقاطعي"), QStringLiteral("My clips")));
    mineStack_->addWidget(mine_);
    views_->addWidget(mineStack_);
    connect(mine_, &MyReelsList::playRequested, this, [this](int row) {
        // The row comes from a signal and is checked against the clips held now, which also covers
        // a negative row.
        if (row < 0 || row >= int(mine_->clips().size())) return;
        container_.read(platform::hapticsProvider)->selectionClick();
        const OwnClip& clip = mine_->clips()[std::size_t(row)];
        // The viewer gets a list of just this one clip, unlike the library grids, which hand over
        // all their loaded reels.
        openReelListViewer(this, container_, {ownClipFeedReel(clip)}, clip.id);
    });
    connect(mine_, &MyReelsList::actionsRequested, this, &ReelsAccountScreen::openActions);
    // showMine uses both mine_ and mineStack_, so this binding has to come after they are built.
    di::bindTo<di::AsyncValue<feed::MyUserReelsPage>>(bindings_, container, myUserReelsProvider,
                                                      [this](const di::AsyncValue<feed::MyUserReelsPage>& s) { showMine(s); });

    auto* fab = new QToolButton(this);
    fab->setObjectName(QStringLiteral("reel_upload_fab"));
    fab->setText(tr2(QStringLiteral("أضف لحظة مميزة"), QStringLiteral("Add a special moment")));
    fab->setIcon(symbols::icon(u"add", QColor(0x15, 0x13, 0x1A)));
    fab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fab->setCursor(Qt::PointingHandCursor);
    fab->setStyleSheet(QStringLiteral("QToolButton{color:#15131A;background:#D9B45A;border:none;border-radius:22px;padding:12px 20px;font-weight:700;}"));
    connect(fab, &QToolButton::clicked, this, [this] {
        container_.read(platform::hapticsProvider)->selectionClick();
        // As with the identity slot, an opener that is empty falls back to the notice.
        if (const ReelUploadOpener& open = container_.read(reelUploadOpenerProvider)) open(this);
        else showComingSoonNotice(this);
    });
    auto* fabRow = new QHBoxLayout;
    fabRow->setContentsMargins(16, 0, 16, 16);
    fabRow->addStretch();
    fabRow->addWidget(fab);
    lay->addLayout(fabRow);
    // Comes last because selectTab needs the finished tabs_ and views_.
    selectTab(0);
}

// The one place that moves between tabs, which keeps the checked button and the visible page in
// step. The same number indexes both, so it must be 0 to 2.
void ReelsAccountScreen::selectTab(int tab) {
    for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setChecked(int(i) == tab);
    views_->setCurrentIndex(tab);
}

// Makes one library tab as its own three-page stack and binds it to the provider for that kind.
// Saved and liked share this code but keep separate grids and states.
QWidget* ReelsAccountScreen::libraryView(ReelLibraryKind kind) {
    auto* stack = new QStackedWidget;
    stack->setObjectName(kind == ReelLibraryKind::saved ? QStringLiteral("reels_account_saved") : QStringLiteral("reels_account_liked"));
    stack->addWidget(reelBrowseProgress());
    // Holds the message index until showLibrary has something to say, so the grid gets index 2.
    stack->addWidget(new QWidget);
    auto* grid = new ReelTileGrid(container_.read(imageCacheProvider), ReelTileDelegate::PlayMark::bottomLeft, 10, 0.6, 300, stack);
    grid->setObjectName(kind == ReelLibraryKind::saved ? QStringLiteral("reels_account_saved_grid") : QStringLiteral("reels_account_liked_grid"));
    stack->addWidget(grid);
    // The grid only reports that its end is close. The controller loads more, and the longer list
    // comes back through the binding below.
    connect(grid, &ReelTileGrid::nearEnd, this, [this, kind] { container_.read(reelLibraryControllerProvider.notifier(kind))->loadMore(); });
    connect(grid, &ReelTileGrid::tileActivated, this, [this, grid](int row) {
        // Read from the grid at the moment of the tap, so row and reels belong to the same list
        // even after more have been loaded.
        const auto& reels = grid->tiles()->reels();
        if (row < 0 || row >= int(reels.size())) return;
        container_.read(platform::hapticsProvider)->selectionClick();
        openReelListViewer(this, container_, reels, reels[std::size_t(row)].id);
    });
    // The raw stack and grid pointers are usable in the callback because both sit in this screen's
    // widget tree; nothing else here deletes them.
    di::bindTo<di::AsyncValue<ReelLibraryState>>(bindings_, container_, reelLibraryControllerProvider(kind),
                                                 [this, kind, stack, grid](const auto& s) { showLibrary(kind, stack, grid, s); });
    return stack;
}

// Chooses the page for a library state, and the order of the tests matters. A reload that still
// has its 20 earlier reels is loading with data, so it passes the first test and keeps the grid.
// An error is tested before data, so it replaces the grid even if older reels are still held.
void ReelsAccountScreen::showLibrary(ReelLibraryKind kind, QStackedWidget* stack, ReelTileGrid* grid, const di::AsyncValue<ReelLibraryState>& s) {
    if (s.isLoading() && !s.hasData()) {
        stack->setCurrentIndex(0);
    } else if (s.hasError()) {
        bool unavailable = false;
        try {
            // The error is held as an exception pointer, so it has to be thrown again to learn its
            // type. The catch-all keeps other types from escaping and leaves the general message
            // in place.
            std::rethrow_exception(s.error());
        } catch (const ReelLibraryException& e) {
            unavailable = e.code() == QLatin1String("unavailable");
        } catch (...) {
        }
        const QString text = unavailable ? tr2(QStringLiteral("حسابك في Zenvar غير متاح حالياً."), QStringLiteral("Your zenvar account isn't available right now."))
                                         : reelsAccountMomentsFailed();
        // Retry invalidates the controller for this kind alone, so the other library tab keeps
        // what it has loaded.
        reelsAccountReplace(stack, 1, new ReelViewerMessage(text, [this, kind] { container_.invalidate(reelLibraryControllerProvider.notifier(kind)); }));
    } else if (!s.hasData() || s.data()->reels.empty()) {
        const QString text = kind == ReelLibraryKind::saved
                                 ? tr2(QStringLiteral("لم تحفظ أي مقطع بعد. اضغط زر الحفظ على أي مقطع ليظهر هنا."),
                                       QStringLiteral("Nothing saved yet. Tap save on any moment and it shows up here."))
                                 : tr2(QStringLiteral("لم تعجب بأي مقطع بعد."), QStringLiteral("No liked moments yet."));
        // An empty library is not a failure, so no retry callback is given.
        reelsAccountReplace(stack, 1, new ReelViewerMessage(text, nullptr));
    } else {
        // The grid is filled before its page is shown, so the earlier tiles are not seen for a
        // moment.
        grid->setReels(s.data()->reels);
        stack->setCurrentIndex(2);
    }
}

// The own clips' counterpart of showLibrary, with the same order of tests: first load, error,
// empty, list. It works on the mineStack_ member directly since there is only one such list.
void ReelsAccountScreen::showMine(const di::AsyncValue<feed::MyUserReelsPage>& s) {
    if (s.isLoading() && !s.hasData()) {
        mineStack_->setCurrentIndex(0);
    } else if (s.hasError()) {
        bool off = false;
        try {
            std::rethrow_exception(s.error());
        } catch (const UserReelException& e) {
            // A switched-off feature gets its own text, because the general one asks the member to
            // try again later.
            off = e.code() == UserReelErrorCode::featureOff;
        } catch (...) {
        }
        const QString text = off ? tr2(QStringLiteral("رفع المقاطع غير مفعّل حاليًا."), QStringLiteral("Moment uploads aren't enabled right now."))
                                 : reelsAccountMomentsFailed();
        reelsAccountReplace(mineStack_, 1, new ReelViewerMessage(text, [this] { container_.invalidate(myUserReelsProvider); }));
    } else if (!s.hasData() || s.data()->reels.empty()) {
        reelsAccountReplace(mineStack_, 1,
                            new ReelViewerMessage(tr2(QStringLiteral("لم ترفع أي مقطع بعد. اضغط «أضف مقطعًا» وشارك أول مقاطعك."),
                                                      QStringLiteral("You haven't uploaded any moments yet. Tap \"Add a moment\" and share your first one.")),
                                                  nullptr));
    } else {
        mine_->setClips(s.data()->reels);
        mineStack_->setCurrentIndex(2);
    }
}

// Builds the menu for one clip. The keys are what runAction compares, so a key changed here must
// change there too, while labels are free to change. An unlinked clip gets five entries, a linked
// one six, and a linked one made from its product seven; delete stays last.
std::vector<std::pair<QString, QString>> ReelsAccountScreen::actionsFor(const OwnClip& clip) {
    const bool linked = clip.linkedProductId().has_value();
    std::vector<std::pair<QString, QString>> out;
    out.emplace_back(QStringLiteral("my_reel_action_edit"), tr2(QStringLiteral("تعديل"), QStringLiteral("Edit")));
    // Only the label follows the pin. The key is the same both ways, and togglePin works out the
    // direction from the same pinnedAt.
    out.emplace_back(QStringLiteral("my_reel_action_pin"), clip.pinnedAt ? tr2(QStringLiteral("إلغاء التثبيت"), QStringLiteral("Unpin"))
                                                                         : tr2(QStringLiteral("تثبيت في أعلى صفحتي"), QStringLiteral("Pin to the top of my page")));
    out.emplace_back(QStringLiteral("my_reel_action_analytics"), tr2(QStringLiteral("إحصاءات اللحظة"), QStringLiteral("Moment insights")));
    out.emplace_back(QStringLiteral("my_reel_action_link"), linked ? tr2(QStringLiteral("غيّر المنتج"), QStringLiteral("Change the product"))
                                                                   : tr2(QStringLiteral("اربط منتجًا"), QStringLiteral("Link a product")));
    if (linked) out.emplace_back(QStringLiteral("my_reel_action_unlink"), tr2(QStringLiteral("أزل المنتج"), QStringLiteral("Remove the product")));
    // Remaking needs both conditions: a clip made from a product whose link has since been removed
    // does not offer it.
    if (linked && clip.madeFromProduct)
        out.emplace_back(QStringLiteral("my_reel_action_remake"), tr2(QStringLiteral("أعِد صنعه بالشكل الجديد"), QStringLiteral("Remake with the new look")));
    out.emplace_back(QStringLiteral("my_reel_action_delete"), tr2(QStringLiteral("حذف المقطع"), QStringLiteral("Delete moment")));
    return out;
}

// Shows the actions for the clip at a row, at the given global position. A row outside the current
// list opens nothing.
void ReelsAccountScreen::openActions(int row, QPoint anchor) {
    if (row < 0 || row >= int(mine_->clips().size())) return;
    // Copied, not referenced: the list may be refreshed while the menu is open, and the choice
    // must still apply to the clip that was pressed.
    const OwnClip clip = mine_->clips()[std::size_t(row)];
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("my_reel_actions_") + clip.id);
    // The screen is the menu's parent, so without this every opened menu would stay in memory
    // until the screen closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& [key, label] : actionsFor(clip)) {
        QAction* a = menu->addAction(label);
        a->setObjectName(key);
        if (key == QLatin1String("my_reel_action_delete")) a->setIcon(symbols::icon(u"delete", QColor(0xE5, 0x48, 0x4D)));
        // clip and key are captured by value because popup returns at once and the action fires
        // after this function has ended.
        connect(a, &QAction::triggered, this, [this, clip, key = key] { runAction(clip, key); });
    }
    menu->popup(anchor);
}

// Turns a menu key into its action. Coroutines are started and not awaited, so this returns before
// they finish, and their parameters are copies that do not depend on the references passed in
// here.
void ReelsAccountScreen::runAction(const OwnClip& clip, const QString& key) {
    auto source = container_.read(userReelRepositoryProvider);
    if (key == QLatin1String("my_reel_action_pin")) togglePin(QPointer<ReelsAccountScreen>(this), source, clip);
    else if (key == QLatin1String("my_reel_action_delete")) confirmDelete(QPointer<ReelsAccountScreen>(this), source, clip);
    else if (key == QLatin1String("my_reel_action_edit")) edit(QPointer<ReelsAccountScreen>(this), clip);
    else if (key == QLatin1String("my_reel_action_analytics")) showMyReelAnalyticsSheet(this, container_, clip.id);
    else if (startOwnClipProductAction(this, container_, {clip.id, clip.linkedProductId()}, key)) {}
    else showComingSoonNotice(this);
}

// Waits for the edit sheet and reloads the clips only after a save. self is used before the first
// wait, so it must be live when this is called.
QCoro::Task<> ReelsAccountScreen::edit(QPointer<ReelsAccountScreen> self, OwnClip clip) {
    auto task = showMyReelEditSheet(self, self->container_, std::move(clip));
    const std::optional<bool> saved = co_await std::move(task);
    // A dismissed sheet gives no value, so saved is tested before it is read. self comes last, for
    // a screen that closed while the sheet was open.
    if (saved && *saved && self) self->container_.invalidate(myUserReelsProvider);
}

// Asks the server for the opposite of the clip's pin state as it was when the menu opened. The
// shared pointer keeps the repository alive through the request even if the screen goes away.
QCoro::Task<> ReelsAccountScreen::togglePin(QPointer<ReelsAccountScreen> self, std::shared_ptr<UserReelRepository> source, OwnClip clip) {
    const bool pin = !clip.pinnedAt;
    try {
        co_await source->setPinned(clip.id, pin);
        if (!self) co_return;
        // The list is reloaded only once the server has accepted, so a refused change does not
        // appear on screen.
        self->container_.invalidate(myUserReelsProvider);
        showAppSnack(self, pin ? tr2(QStringLiteral("ثُبّتت اللحظة في أعلى صفحتك."), QStringLiteral("Pinned to the top of your page."))
                               : tr2(QStringLiteral("أُلغي تثبيت اللحظة."), QStringLiteral("Unpinned.")));
    } catch (const std::exception& e) {
        // A failure also arrives after a wait, so the screen is checked again before it is used to
        // show the message.
        if (!self) co_return;
        const auto refusal = ServerRefusals::forError(e, RuntimeLocalizations::localeCode());
        // A refusal text for the current language is preferred; the general sentence is used when
        // there is none for this error.
        showAppSnack(self, refusal.value_or(tr2(QStringLiteral("تعذّر تغيير التثبيت. حاول مرة أخرى."), QStringLiteral("Could not change the pin. Try again."))));
    }
}

// Deletes only after the member confirms. The source is taken before the dialog opens, so the
// later request does not need the screen to reach it.
QCoro::Task<> ReelsAccountScreen::confirmDelete(QPointer<ReelsAccountScreen> self, std::shared_ptr<UserReelRepository> source, OwnClip clip) {
    AppConfirmDialogOptions o;
    o.message = tr2(QStringLiteral("أتريد حذف هذا المقطع؟ سيختفي من السيل نهائيًا."), QStringLiteral("Delete this moment? It will disappear from the feed permanently."));
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("حذف المقطع"), QStringLiteral("Delete moment"));
    o.confirmColor = QColor(0xE5, 0x48, 0x4D);
    auto ask = showAppConfirmDialog(self, o);
    const bool yes = co_await std::move(ask);
    // Stops on a cancel, and also when the screen closed under the dialog: even a confirmed
    // deletion is not sent then.
    if (!yes || !self) co_return;
    try {
        co_await source->deleteMine(clip.id);
        if (!self) co_return;
        // The clip leaves the list through this reload, not by removing its row here.
        self->container_.invalidate(myUserReelsProvider);
        showAppSnack(self, tr2(QStringLiteral("حُذف المقطع."), QStringLiteral("Moment deleted.")));
    } catch (const std::exception& e) {
        if (!self) co_return;
        const auto refusal = ServerRefusals::forError(e, RuntimeLocalizations::localeCode());
        showAppSnack(self, refusal.value_or(tr2(QStringLiteral("تعذّر حذف المقطع. حاول مرة أخرى."), QStringLiteral("Couldn't delete the moment. Please try again."))));
    }
}

// Opens the account inside a browse page. The builder gives the screen its page before returning
// it, so the back button has something to close. The container is captured by reference and must
// outlive the page.
ReelBrowsePage* openReelsAccountScreen(QWidget* context, di::ProviderContainer& container) {
    auto* page = ReelBrowsePage::open(context, [&container](ReelBrowsePage* page) -> QWidget* {
        auto* screen = new ReelsAccountScreen(container);
        screen->setPage(page);
        return screen;
    });
    // The upload page and the places its rows lead to are routes: the account waits behind them.
    if (page) page->stepAsideFor(container.read(goRouterProvider).get());
    return page;
}
