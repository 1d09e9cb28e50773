/*
 * Builds the vault's home page, its smart folder pages and its trash page. They share one cycle:
 * `load()` asks the repository, stores the data or the error in fields, and `rebuild()` redraws
 * from those fields, with a `VaultStateStack` deciding whether the content shows. The home holds a
 * stacked layout and puts the smart and trash pages over itself. Changes are followed by a fresh
 * load rather than by patching what is shown; the home and smart pages also reload when the shared
 * `VaultChanged` object signals, and the trash page calls `bump()` on that object after restoring
 * or erasing.
 */
#include "app/core/widgets/flow_layout.h"
#include "app/features/vault/presentation/screens/vault_home_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/presentation/arrange/vault_arrange.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/add/vault_drafts.h"
#include "app/features/vault/presentation/list/vault_paper_list.h"
#include "app/features/vault/presentation/lock/vault_lock_sheet.h"
#include "app/features/vault/presentation/screens/vault_hiding_fab.h"
#include "app/features/vault/presentation/screens/vault_folder_menu.h"
#include "app/features/vault/presentation/screens/vault_slots.h"
#include "app/features/vault/presentation/states/vault_state_stack.h"

namespace {
// The page is passed as the connection's context object, so Qt drops the connection when the page
// is destroyed and no reload reaches a dead page.
void vaultWatchChanges(di::Bindings& bindings, di::ProviderContainer& container, QObject* owner, std::function<void()> reload) {
    di::bindTo<std::shared_ptr<VaultChanged>>(bindings, container, vaultChangedProvider,
                                              [owner, reload](const std::shared_ptr<VaultChanged>& c) {
                                                  QObject::connect(c.get(), &VaultChanged::changed, owner, [reload] { reload(); });
                                              });
}

// Puts a pinned paper's thumbnail on its tile once it has arrived; a failure keeps the type icon.
QCoro::Task<> vaultPinnedThumb(std::shared_ptr<VaultThumbCache> thumbs, QString url, QPointer<QToolButton> tile) {
    try {
        auto t = thumbs->image(url);
        const QImage img = co_await std::move(t);
        // The pinned row may have been rebuilt while the image was on its way; the QPointer is
        // null once its tile is destroyed, and the late image is then ignored.
        if (tile && !img.isNull()) tile->setIcon(QIcon(QPixmap::fromImage(img)));
    } catch (...) {
    }
}

int vaultSmartCount(const VaultHome& h, VaultKind k) {
    switch (k) {
    case VaultKind::images: return h.smart.images;
    case VaultKind::pdf: return h.smart.pdf;
    case VaultKind::sent: return h.smart.sent;
    case VaultKind::opened: return h.smart.opened;
    case VaultKind::expiring: return h.smart.expiring;
    // The pinned count comes from the list itself, so the chip agrees with the strip that
    // `rebuildPinned()` draws.
    case VaultKind::pinned: return int(h.pinned.size());
    }
    return 0;
}
}  // namespace

// --- home ---

VaultScreen::VaultScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("vaultScreen"));
    pages_ = new QStackedLayout(this);
    homePage_ = new QWidget(this);
    pages_->addWidget(homePage_);
    auto* col = new QVBoxLayout(homePage_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* bar = new VaultAppBar(homePage_);
    bar->setTitle(tr2(QStringLiteral("الحافظة"), QStringLiteral("Vault")));
    di::ProviderContainer* c = container_;
    // Captures the container pointer rather than the screen, since leaving needs nothing from the
    // page itself.
    bar->setLeading(QStringLiteral("back"), [c] { vaultPop(*c); });
    auto* menu = new QPushButton(bar);
    symbols::setButtonIcon(menu, u"more_vert");
    menu->setIconSize(QSize(22, 22));
    menu->setObjectName(QStringLiteral("vaultHomeMenu"));
    menu->setAccessibleName(tr2(QStringLiteral("المزيد"), QStringLiteral("More")));
    menu->setFlat(true);
    menu->setFixedSize(36, 36);
    vaultChatLookButton(menu);
    connect(menu, &QPushButton::clicked, this, [this, menu] { showMenu(menu); });
    bar->trailing()->addWidget(menu);
    col->addWidget(bar);

    searchField_ = new QLineEdit(homePage_);
    searchField_->setObjectName(QStringLiteral("vaultSearch"));
    searchField_->setPlaceholderText(tr2(QStringLiteral(u"ابحث في الحافظة"), QStringLiteral("Search the vault")));
    searchField_->setClearButtonEnabled(true);
    searchField_->setMinimumHeight(40);
    // The words keep off the field's edge, after a search glyph at the reading start.
    searchField_->addAction(symbols::icon(u"search", ChatAppColors::textSecondary()), QLineEdit::LeadingPosition);
    searchField_->setTextMargins(4, 0, 4, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 4, 12, 4);
    searchRow->addWidget(searchField_);
    col->addLayout(searchRow);
    searchTimer_ = new QTimer(this);
    // Each edit restarts the timer, so a search goes out 350 ms after the last one: edits at 0,
    // 200 and 400 ms give a single search at 750 ms.
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(350);
    connect(searchTimer_, &QTimer::timeout, this, [this] { search(); });
    connect(searchField_, &QLineEdit::textChanged, this, [this] { searchChanged(); });

    content_ = new QWidget(homePage_);
    auto* contentCol = new QVBoxLayout(content_);
    contentCol->setContentsMargins(0, 0, 0, 0);
    // Groups all that stands above the list, so that `rebuild()` can hide it in one call while
    // search results are shown.
    homeHead_ = new QWidget(content_);
    auto* headCol = new QVBoxLayout(homeHead_);
    headCol->setContentsMargins(0, 0, 0, 0);
    auto* smartHost = new QWidget(homeHead_);
    smartRow_ = new QVBoxLayout(smartHost);
    smartRow_->setContentsMargins(12, 4, 12, 4);
    headCol->addWidget(smartHost);
    // The pinned papers, in a row that scrolls sideways.
    pinnedHost_ = new QWidget(homeHead_);
    auto* pinnedCol = new QVBoxLayout(pinnedHost_);
    pinnedCol->setContentsMargins(16, 4, 16, 4);
    pinnedCol->addWidget(vaultLabel(vaultKindLabel(VaultKind::pinned, vaultArabic()), 15, 700, ChatAppColors::textPrimary()));
    auto* pinnedArea = new QScrollArea(pinnedHost_);
    pinnedArea->setObjectName(QStringLiteral("vaultPinnedStrip"));
    pinnedArea->setFrameShape(QFrame::NoFrame);
    pinnedArea->setWidgetResizable(true);
    pinnedArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tiles are 96 px high in `rebuildPinned()`, so a change to their size has to be matched here.
    pinnedArea->setFixedHeight(104);
    // Has no parent at first; `setWidget()` below hands it to the scroll area, which then owns it.
    auto* pinnedInner = new QWidget;
    pinnedRow_ = new QHBoxLayout(pinnedInner);
    pinnedRow_->setContentsMargins(0, 0, 0, 0);
    pinnedRow_->setSpacing(8);
    pinnedArea->setWidget(pinnedInner);
    pinnedCol->addWidget(pinnedArea);
    headCol->addWidget(pinnedHost_);
    auto* foldersHead = new QHBoxLayout;
    foldersHead->setContentsMargins(16, 4, 16, 0);
    foldersHead->addWidget(vaultLabel(tr2(QStringLiteral("المجلّدات"), QStringLiteral("Folders")), 15, 700, ChatAppColors::textPrimary()));
    foldersHead->addStretch(1);
    auto* newFolderButton = vaultTextButton(tr2(QStringLiteral("مجلّد جديد"), QStringLiteral("New folder")), QStringLiteral("vaultNewFolder"),
                                            [this] { newFolder(); }, this);
    newFolderButton->setFlat(true);
    foldersHead->addWidget(newFolderButton);
    auto* arrangeButton = vaultTextButton(QString(), QStringLiteral("vaultHomeArrange"), [this] { arrange(); }, this);
    symbols::setGlyph(arrangeButton, u"swap_vert", 20);
    arrangeButton->setFlat(true);
    arrangeButton->setToolTip(tr2(QStringLiteral("رتّب بنفسك"), QStringLiteral("Arrange it yourself")));
    foldersHead->addWidget(arrangeButton);
    headCol->addLayout(foldersHead);
    contentCol->addWidget(homeHead_);
    list_ = new VaultPaperListView(content_);
    list_->setThumbs(container.read(vaultThumbCacheProvider));
    list_->onFolderTap = [this](const VaultFolder& f) { openFolder(f); };
    list_->onFolderMenu = [this](const VaultFolder& f) { folderMenu(f); };
    list_->onPaperTap = [this](const VaultItem& i) { openPaper(i); };
    contentCol->addWidget(list_, 1);
    // Only the content goes into the state stack. The bar and the search field stay outside it, so
    // a search that found nothing can still be edited.
    body_ = new VaultStateStack(content_, tr2(QStringLiteral(u"لا توجد ورقة بهذا الاسم"), QStringLiteral("No paper with this name")),
                                homePage_);
    col->addWidget(body_, 1);
    auto* add = vaultAddFab(QStringLiteral("vaultAddFab"), [this] {
        QPointer<VaultScreen> self(this);
        // The add flow may finish after the screen has closed, so its callback goes through the
        // QPointer. No folder is passed from the home.
        container_->read(vaultAddFlowProvider)(this, std::nullopt, [self] {
            if (self) self->load();
        });
    }, this);
    fab_ = new VaultHidingFab(add, homePage_);
    // Has to come after `list_` is created, because it connects to that list's scroll bar at once.
    fab_->follow(list_);
    col->addWidget(fab_, 0, Qt::AlignHCenter);
    col->addSpacing(16);  // off the window's bottom edge

    QPointer<VaultScreen> self(this);
    vaultWatchChanges(bindings_, container, this, [self] {
        if (self) self->load();
    });
    // Runs with `home_` still empty, so the state stack is told there is no data yet; the load
    // below then calls it again with the reply or the error.
    rebuild();
    load();
}

QCoro::Task<> VaultScreen::load() {
    QPointer<VaultScreen> self(this);
    // Only the newest load lands: an older reply that comes late changes nothing.
    const int mine = ++loadCounter_;
    try {
        auto t = container_->read(vaultRepositoryProvider)->home();
        VaultHome h = co_await std::move(t);
        // Checked before any field is touched, in both branches, so a late failure cannot replace
        // the result of a newer load either.
        if (!self || mine != loadCounter_) co_return;
        home_ = std::move(h);
        error_ = nullptr;
    } catch (...) {
        if (!self || mine != loadCounter_) co_return;
        // `home_` is left as it was, so `rebuild()` passes on both the earlier data and the new
        // error.
        error_ = std::current_exception();
    }
    rebuild();
    // The results on screen may predate the change that caused this reload, so the query is
    // repeated. Outside a search `results_` is empty and nothing more is sent.
    if (results_) search();
}

void VaultScreen::searchChanged() {
    searchTimer_->start();
    // Clearing the field acts at once instead of waiting for the timer. Raising the counter makes
    // a search still under way stale; otherwise its reply could bring results back over the home.
    // Spaces alone count as empty.
    if (searchField_->text().trimmed().isEmpty()) {
        searchTimer_->stop();
        ++searchCounter_;
        results_.reset();
        rebuild();
    }
}

QCoro::Task<> VaultScreen::search() {
    QPointer<VaultScreen> self(this);
    const QString q = searchField_->text().trimmed();
    // `load()` also calls this, outside the timer, so the field may be empty by now.
    if (q.isEmpty()) co_return;
    const int mine = ++searchCounter_;
    VaultItemsQuery query;
    query.query = q;
    try {
        auto t = container_->read(vaultRepositoryProvider)->items(query);
        VaultItemsPage page = co_await std::move(t);
        // The counter alone misses text typed since the request: if "tax" was sent and the field
        // now reads "taxi", the new search has not started and the number still matches, but the
        // words do not.
        if (!self || mine != searchCounter_ || searchField_->text().trimmed() != q) co_return;
        results_ = std::move(page.items);
    } catch (...) {
        // Only the newest search reports its failure. The results already shown stay, as
        // `results_` is not touched.
        if (self && mine == searchCounter_) vaultFail(this, std::current_exception());
        co_return;
    }
    rebuild();
}

void VaultScreen::openPaper(const VaultItem& i) {
    QPointer<VaultScreen> self(this);
    // Coming back reloads the home, since the paper may have been changed while it was open. The
    // paper itself travels with the route as its extra value.
    vaultPushThen(*container_, AppRoutes::chatVaultItemPath(i.id), this, [self] {
        if (self) self->load();
    }, std::any(i));
}

void VaultScreen::rebuild() {
    QPointer<VaultScreen> self(this);
    const auto retry = [self] {
        if (self) self->load();
    };
    // The empty text belongs to a search without results; the home itself always has content.
    const bool searching = results_.has_value();
    // The code below dereferences `home_` and relies on `show()` answering content only when its
    // first argument is true.
    if (body_->show(home_.has_value(), searching && results_->empty(), error_, retry) != VaultStateStack::Showing::content) return;
    if (searching) {
        homeHead_->setVisible(false);
        // Results are a plain list with no folders, headers or selection; the head stays hidden
        // until the search is cleared.
        list_->paperModel()->setContent({}, *results_, VaultViewMode::list, VaultSort::newest, false, {});
        return;
    }
    homeHead_->setVisible(true);
    const bool ar = vaultArabic();
    // Chips and the usage line are made anew on each redraw, so the old ones must go first or they
    // would pile up.
    vaultClearLayout(smartRow_);
    // Chips in rows from the reading start, each its own rounded control.
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("vaultSmartChips"));
    auto* row = new FlowLayout(chips, 8);
    for (VaultKind k : {VaultKind::images, VaultKind::pdf, VaultKind::pinned, VaultKind::expiring, VaultKind::sent, VaultKind::opened}) {
        const int count = vaultSmartCount(*home_, k);
        auto* chip = vaultTextButton(vaultKindLabel(k, ar) + QStringLiteral(" (") + vaultDigits(qint64(count), ar) + QStringLiteral(")"),
                                     QStringLiteral("vaultSmart-") + vaultKindWire(k), [this, k] {
                                         // Smart folders show over the home, inside its gate.
                                         auto* smart = new VaultSmartScreen(*container_, k, this);
                                         // Each tap creates a new page with its own load; its back
                                         // button destroys it again.
                                         pages_->addWidget(smart);
                                         pages_->setCurrentWidget(smart);
                                     }, this);
        chip->setFlat(false);
        chip->setMinimumHeight(34);
        row->addWidget(chip);
    }
    smartRow_->addWidget(chips);
    QString usage = vaultSizeLabel(home_->usage.usedBytes, ar) + QStringLiteral(" / ") + vaultSizeLabel(home_->usage.quotaBytes, ar);
    auto* usageLabel = vaultLabel(usage, 12, 400, ChatAppColors::textSecondary());
    usageLabel->setObjectName(QStringLiteral("vaultUsage"));
    smartRow_->addWidget(usageLabel);
    rebuildPinned();
    // Folders asked for without a parent are the top level; they share the list with the recent
    // papers, this time with headers on.
    std::vector<VaultFolder> top = home_->tree().under(std::nullopt);
    list_->paperModel()->setContent(top, home_->recent, VaultViewMode::list, VaultSort::newest, true, {});
}

void VaultScreen::rebuildPinned() {
    vaultClearLayout(pinnedRow_);
    // The whole block, heading included, disappears when nothing is pinned.
    pinnedHost_->setVisible(home_ && !home_->pinned.empty());
    if (!home_) return;
    std::shared_ptr<VaultThumbCache> thumbs = container_->read(vaultThumbCacheProvider);
    for (const VaultItem& i : home_->pinned) {
        auto* tile = new QToolButton;
        tile->setObjectName(QStringLiteral("vaultPinned-") + i.id);
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setAutoRaise(true);
        tile->setFixedSize(88, 96);
        tile->setIconSize(QSize(52, 52));
        // Cut to 80 px to fit the 88 px tile; the tooltip keeps the full title.
        tile->setText(tile->fontMetrics().elidedText(i.title, Qt::ElideRight, 80));
        tile->setToolTip(i.title);
        // Set first so the tile has an icon while a thumbnail loads, and keeps it when there is no
        // thumbnail or loading fails.
        tile->setIcon(vaultTypeIcon(i.contentType));
        if (i.thumbUrl && thumbs) {
            // An image already in the cache is used at once, which avoids showing the type icon
            // first on each rebuild.
            if (std::optional<QImage> img = thumbs->cachedImage(*i.thumbUrl)) {
                tile->setIcon(QIcon(QPixmap::fromImage(*img)));
            } else {
                QPointer<QToolButton> t(tile);
                // Not awaited: each tile fetches its own image, and a slow one does not hold up
                // the row.
                vaultPinnedThumb(thumbs, *i.thumbUrl, t);
            }
        }
        // The click handler keeps its own copy, because a later load replaces `home_` and a
        // reference into its pinned list would dangle.
        const VaultItem paper = i;
        connect(tile, &QToolButton::clicked, this, [this, paper] { openPaper(paper); });
        pinnedRow_->addWidget(tile);
    }
    // Takes up the spare width, so a few tiles stay together at the reading start instead of
    // spreading out.
    pinnedRow_->addStretch(1);
}

void VaultScreen::openFolder(const VaultFolder& f) {
    QPointer<VaultScreen> self(this);
    vaultPushThen(*container_, AppRoutes::chatVaultFolderPath(f.id), this, [self] {
        if (self) self->load();
    }, std::any(f));
}

QCoro::Task<> VaultScreen::folderMenu(VaultFolder f) {
    QPointer<VaultScreen> self(this);
    auto t = showVaultFolderMenu(this, container_, f);
    const bool changed = co_await std::move(t);
    // Closing the menu without a change costs no request.
    if (self && changed) load();
}

QCoro::Task<> VaultScreen::newFolder() {
    QPointer<VaultScreen> self(this);
    auto ask = askNewVaultFolder(this, vaultArabic());
    auto answer = co_await std::move(ask);
    // An empty answer means no folder was named, so nothing is created. Otherwise the pair holds
    // the name and the optional icon, passed on in that order.
    if (!answer || !self) co_return;
    try {
        // The empty last argument is the parent: folders made from the home land at the top level,
        // while a folder page passes its own id there.
        auto t = container_->read(vaultRepositoryProvider)->createFolder(answer->first, answer->second, std::nullopt);
        co_await std::move(t);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
        co_return;
    }
    if (self) load();
}

QCoro::Task<> VaultScreen::arrange() {
    QPointer<VaultScreen> self(this);
    auto t = openVaultArrange(this, container_, tr2(QStringLiteral("المجلّدات"), QStringLiteral("Folders")));
    const bool saved = co_await std::move(t);
    // Only a saved arrangement is worth a reload; leaving without saving keeps the present order.
    if (saved && self) load();
}

void VaultScreen::showMenu(QWidget* anchor) {
    auto* m = new QMenu(this);
    // A new menu is built for each click, so it has to delete itself on closing or old ones would
    // collect under the screen.
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->addAction(tr2(QStringLiteral("المحذوفات"), QStringLiteral("Deleted")), this, [this] { openTrash(); })
        ->setObjectName(QStringLiteral("vaultMenuTrash"));
    m->addAction(tr2(QStringLiteral(u"قفل الحافظة"), QStringLiteral("Vault lock")), this, [this] { showVaultLockSheet(this, *container_); })
        ->setObjectName(QStringLiteral("vaultMenuLock"));
    m->addAction(tr2(QStringLiteral("روابطي"), QStringLiteral("My links")), this, [this] {
        // The router lookup can give null, in which case the entry does nothing.
        if (AppRouter* r = vaultRouter(*container_)) r->push(QStringLiteral("/chat/vault/links"));
    });
    m->addAction(tr2(QStringLiteral("نزّل كلّ ملفّاتي"), QStringLiteral("Download all my files")), this,
                 [this] { container_->read(vaultExportAllProvider)(this); });
    popupUnder(m, anchor, anchor->rect());
}

void VaultScreen::openTrash() {
    QPointer<VaultScreen> self(this);
    QPointer<QWidget> trashPage;
    auto* trash = new VaultTrashScreen(*container_, [self] {
        if (!self) return;
        // Read before the switch: afterwards the current widget would be the home page and the
        // trash page would never be deleted.
        QWidget* top = self->pages_->currentWidget();
        self->pages_->setCurrentWidget(self->homePage_);
        // Deleted later, not at once, because this callback is run by the back button inside that
        // very page.
        if (top && top != self->homePage_) top->deleteLater();
        // Papers restored or erased in the trash can change the home's lists, counts and usage.
        self->load();
    }, this);
    pages_->addWidget(trash);
    pages_->setCurrentWidget(trash);
}

// --- smart folders ---

VaultSmartScreen::VaultSmartScreen(di::ProviderContainer& container, VaultKind kind, QWidget* parent)
    : QWidget(parent), container_(&container), kind_(kind), grid_(kind == VaultKind::images) {
    setObjectName(QStringLiteral("vaultSmartScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto* bar = new VaultAppBar(this);
    bar->setTitle(vaultKindLabel(kind, vaultArabic()));
    QPointer<VaultSmartScreen> self(this);
    bar->setLeading(QStringLiteral("back"), [self] {
        // Closing is done by deletion: the stacked layout drops the destroyed widget and shows the
        // page before it. It is deferred because the click comes from a button inside this page.
        if (self) self->deleteLater();
    });
    auto* toggle = vaultTextButton(QString(), QStringLiteral("vaultViewToggle"), [this] {
        // Images start as a grid and other kinds as a list. The flip redraws the papers already
        // loaded, sends no request and is not stored, so a newly opened page starts from the
        // default again.
        grid_ = !grid_;
        rebuild();
    }, this);
    toggle->setFlat(true);
    symbols::setGlyph(toggle, u"grid_view", 20);
    bar->trailing()->addWidget(toggle);
    col->addWidget(bar);
    list_ = new VaultPaperListView(this);
    list_->setThumbs(container.read(vaultThumbCacheProvider));
    list_->onPaperTap = [this](const VaultItem& i) {
        QPointer<VaultSmartScreen> me(this);
        vaultPushThen(*container_, AppRoutes::chatVaultItemPath(i.id), this, [me] {
            if (me) me->load();
        }, std::any(i));
    };
    body_ = new VaultStateStack(list_, tr2(QStringLiteral("لا شيء هنا بعد"), QStringLiteral("Nothing here yet")), this);
    col->addWidget(body_, 1);
    vaultWatchChanges(bindings_, container, this, [self] {
        if (self) self->load();
    });
    rebuild();
    load();
}

QCoro::Task<> VaultSmartScreen::load() {
    QPointer<VaultSmartScreen> self(this);
    VaultItemsQuery q;
    q.kind = kind_;
    const int mine = ++loadCounter_;
    try {
        auto t = container_->read(vaultRepositoryProvider)->items(q);
        VaultItemsPage page = co_await std::move(t);
        // Several change signals can start overlapping loads; only the one with the latest number
        // may set `items_` or `error_`.
        if (!self || mine != loadCounter_) co_return;
        items_ = std::move(page.items);
        error_ = nullptr;
    } catch (...) {
        if (!self || mine != loadCounter_) co_return;
        error_ = std::current_exception();
    }
    rebuild();
}

void VaultSmartScreen::rebuild() {
    QPointer<VaultSmartScreen> self(this);
    const auto retry = [self] {
        if (self) self->load();
    };
    // Here the empty text belongs to a loaded but empty kind; before the first reply `items_` has
    // no value, which is a different state.
    if (body_->show(items_.has_value(), items_ && items_->empty(), error_, retry) != VaultStateStack::Showing::content) return;
    // Sent, opened and expiring papers are listed without headers; a PDF page, for instance, gets
    // `true` here.
    const bool headers = kind_ != VaultKind::sent && kind_ != VaultKind::opened && kind_ != VaultKind::expiring;
    list_->paperModel()->setContent({}, *items_, grid_ ? VaultViewMode::grid : VaultViewMode::list, VaultSort::newest, headers, {});
}

// --- trash ---

VaultTrashScreen::VaultTrashScreen(di::ProviderContainer& container, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("vaultTrashScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    bar_ = new VaultAppBar(this);
    // The page does not close itself: the home supplies this callback, which switches pages,
    // deletes this one and reloads.
    bar_->setLeading(QStringLiteral("back"), onBack);
    // Passing no ids stands for the whole trash, whereas the button in the selection bar passes
    // the picked ids.
    emptyButton_ = vaultTextButton(tr2(QStringLiteral("أفرغها"), QStringLiteral("Empty")), QStringLiteral("vaultTrashEmpty"),
                                   [this] { erase(std::nullopt); }, this);
    emptyButton_->setFlat(true);
    bar_->trailing()->addWidget(emptyButton_);
    col->addWidget(bar_);
    listHost_ = new QWidget(this);
    auto* listCol = new QVBoxLayout(listHost_);
    listCol->setContentsMargins(0, 0, 0, 0);
    note_ = vaultLabel(QString(), 13, 400, ChatAppColors::textSecondary(), true);
    note_->setObjectName(QStringLiteral("vaultTrashNote"));
    note_->setContentsMargins(16, 4, 16, 4);
    listCol->addWidget(note_);
    list_ = new VaultPaperListView(listHost_);
    list_->setThumbs(container.read(vaultThumbCacheProvider));
    list_->onPaperTap = [this](const VaultItem& i) {
        // A tap picks or unpicks a paper here instead of opening it. `rebuild()` then updates the
        // title, the buttons and the marks in the list together.
        if (selection_.contains(i.id)) selection_.removeAll(i.id);
        else selection_.push_back(i.id);
        rebuild();
    };
    listCol->addWidget(list_, 1);
    body_ = new VaultStateStack(listHost_,
                                tr2(QStringLiteral("لا شيء في «المحذوفات».\nما تحذفه يبقى هنا ٣٠ يومًا، فتستطيع استرجاعه."),
                                    QStringLiteral("Nothing in Deleted.\nWhat you delete stays here 30 days, so you can restore it.")),
                                this);
    col->addWidget(body_, 1);
    selectionBar_ = new QWidget(this);
    auto* selRow = new QHBoxLayout(selectionBar_);
    // The selection is read at the moment of the click and copied into the coroutine, so clearing
    // or changing it later does not alter the request.
    selRow->addWidget(vaultTextButton(tr2(QStringLiteral("استرجع"), QStringLiteral("Restore")), QStringLiteral("vaultTrashRestoreSelected"),
                                      [this] { restore(selection_); }, this));
    auto* forever = vaultTextButton(tr2(QStringLiteral("احذف نهائيًّا"), QStringLiteral("Delete for good")), QStringLiteral("vaultTrashDeleteSelected"),
                                    [this] { erase(selection_); }, this);
    forever->setStyleSheet(QStringLiteral("color:%1;").arg(ChatAppColors::negative().name()));
    selRow->addWidget(forever);
    col->addWidget(selectionBar_);
    rebuild();
    load();
}

QCoro::Task<> VaultTrashScreen::load() {
    QPointer<VaultTrashScreen> self(this);
    try {
        auto t = container_->read(vaultRepositoryProvider)->trash();
        VaultTrashPage page = co_await std::move(t);
        if (!self) co_return;
        items_ = std::move(page.items);
        // Kept beside the items because the note in `rebuild()` states how much space the trash
        // takes up.
        usedBytes_ = page.usedBytes;
        error_ = nullptr;
    } catch (...) {
        if (!self) co_return;
        error_ = std::current_exception();
    }
    rebuild();
}

void VaultTrashScreen::rebuild() {
    const bool ar = vaultArabic();
    // The title doubles as the selection count: three picked papers read "3 selected", and none
    // brings back the page's name.
    bar_->setTitle(selection_.isEmpty() ? tr2(QStringLiteral("المحذوفات"), QStringLiteral("Deleted"))
                                        : (ar ? QStringLiteral("اخترت ") + vaultDigits(qint64(selection_.size()), true)
                                              : QString::number(selection_.size()) + QStringLiteral(" selected")));
    // Hidden while papers are picked, so emptying everything and deleting just the selection are
    // never offered side by side.
    emptyButton_->setVisible(items_ && !items_->empty() && selection_.isEmpty());
    selectionBar_->setVisible(!selection_.isEmpty());
    QPointer<VaultTrashScreen> self(this);
    const auto retry = [self] {
        if (self) self->load();
    };
    // The title and the buttons above are updated in any state; the note and the list need loaded
    // items, so they change only when content shows.
    if (body_->show(items_.has_value(), items_ && items_->empty(), error_, retry) == VaultStateStack::Showing::content) {
        const QString size = vaultSizeLabel(usedBytes_, ar);
        note_->setText(ar ? QStringLiteral("ما تحذفه يبقى هنا ٣٠ يومًا ثم يُمسح وحده. تشغل الآن ") + size + QStringLiteral(" من مساحتك.")
                          : QStringLiteral("What you delete stays here 30 days, then goes by itself. It uses ") + size +
                                QStringLiteral(" of your space now."));
        // The selection is kept as a list of ids, but the model takes a set, so it is converted on
        // each redraw.
        QSet<QString> sel(selection_.begin(), selection_.end());
        list_->paperModel()->setContent({}, *items_, VaultViewMode::list, VaultSort::name, false, sel);
    }
}

QCoro::Task<> VaultTrashScreen::restore(QStringList ids) {
    if (ids.isEmpty()) co_return;
    QPointer<VaultTrashScreen> self(this);
    // Fetched before the wait: holding the shared object lets the change be announced even if this
    // page has closed by then.
    std::shared_ptr<VaultChanged> changed = container_->read(vaultChangedProvider);
    try {
        auto t = container_->read(vaultRepositoryProvider)->restoreItems(ids);
        const int n = co_await std::move(t);
        // Comes before the `self` check because the papers are restored whether or not this page
        // still exists, and other pages need to reload.
        changed->bump();
        if (!self) co_return;
        showAppSnack(this, vaultArabic() ? QStringLiteral("استُرجع ") + vaultDigits(qint64(n), true)
                                         : QString::number(n) + QStringLiteral(" restored"));
        // Cleared only after success, so a failed restore leaves the same papers picked for
        // another try.
        selection_.clear();
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
        co_return;
    }
    auto l = load();
    co_await std::move(l);
}

QCoro::Task<> VaultTrashScreen::erase(std::optional<QStringList> ids) {
    QPointer<VaultTrashScreen> self(this);
    // The question depends on the scope: given ids ask about deleting for good, no ids ask about
    // emptying the trash.
    auto ask = confirmVaultDelete(this, tr2(QStringLiteral("لن تستطيع استرجاعها بعد ذلك."), QStringLiteral("You will not be able to restore them.")),
                                  ids ? tr2(QStringLiteral("تُحذف نهائيًّا؟"), QStringLiteral("Delete for good?"))
                                      : tr2(QStringLiteral("أفرغ «المحذوفات»؟"), QStringLiteral("Empty Deleted?")));
    const bool yes = co_await std::move(ask);
    // Nothing has been sent yet, so declining leaves the papers and the selection as they were.
    if (!yes || !self) co_return;
    std::shared_ptr<VaultChanged> changed = container_->read(vaultChangedProvider);
    try {
        auto t = container_->read(vaultRepositoryProvider)->deleteForever(ids);
        co_await std::move(t);
        // As in `restore()`, announced before checking the page, since the deletion has already
        // happened.
        changed->bump();
        if (!self) co_return;
        selection_.clear();
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
        co_return;
    }
    // Reached only after success; it refreshes both the list and the used space in the note.
    auto l = load();
    co_await std::move(l);
}
