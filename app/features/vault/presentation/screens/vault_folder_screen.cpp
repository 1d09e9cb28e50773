/*
 * Shows one folder's page and runs the actions on it and on the selected papers. VaultFolderState
 * holds the open folder, path, papers, order and selection; input handlers call into it, and its
 * changed signal runs rebuild, which redraws the page from that state. Opening a subfolder or a
 * path step keeps this same screen and only switches the state, while a paper opens on its own
 * route. Actions that need a prompt or the repository are coroutines started from handlers that
 * drop the returned task, so they guard the screen with a QPointer and check it after waiting
 * before they use it again.
 */
#include "app/features/vault/presentation/screens/vault_folder_screen.h"

#include <QHBoxLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/painted_list_access.h"
#include "app/features/vault/data/vault_providers.h"
#include "app/features/vault/data/vault_pdf.h"
#include "app/features/vault/presentation/screens/vault_hiding_fab.h"
#include "app/features/vault/data/vault_thumb_providers.h"
#include "app/features/vault/data/vault_view_prefs.h"
#include "app/features/vault/presentation/arrange/vault_arrange.h"
#include "app/features/vault/presentation/common/vault_actions.h"
#include "app/features/vault/presentation/item/vault_card_screen.h"
#include "app/features/vault/presentation/share/vault_share.h"
#include "app/features/vault/presentation/list/vault_paper_list.h"
#include "app/features/vault/presentation/screens/vault_folder_menu.h"
#include "app/features/vault/presentation/screens/vault_folder_state.h"
#include "app/features/vault/presentation/screens/vault_slots.h"
#include "app/features/vault/presentation/states/vault_state_stack.h"

// Builds the widgets once; rebuild later only refills or toggles them. The order at the end
// matters: the widgets must exist before rebuild reads them, and changed must be connected before
// open, so that no update from the first load is missed.
VaultFolderScreen::VaultFolderScreen(di::ProviderContainer& container, QString folderId, std::optional<VaultFolder> routeFolder,
                                     QWidget* parent)
    : QWidget(parent), container_(&container) {
    setObjectName(QStringLiteral("vaultFolderScreen"));
    // Lets the screen itself take keyboard focus, so keyPressEvent can receive Escape and Back.
    setFocusPolicy(Qt::StrongFocus);
    // The state is a child of the screen and lives as long as it does. Handlers bound to the
    // screen may use state_ directly; callbacks that can run later than that need a QPointer.
    state_ = new VaultFolderState(container.read(vaultRepositoryProvider), container.read(vaultViewPrefsProvider), folderId,
                                  std::move(routeFolder), this);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    bar_ = new VaultAppBar(this);
    menuButton_ = new QPushButton(bar_);
    symbols::setButtonIcon(menuButton_, u"more_vert");
    menuButton_->setIconSize(QSize(22, 22));
    menuButton_->setObjectName(QStringLiteral("vaultFolderMenu"));
    menuButton_->setFlat(true);
    menuButton_->setFixedSize(36, 36);
    connect(menuButton_, &QPushButton::clicked, this, [this] { menu(); });
    bar_->trailing()->addWidget(menuButton_);
    col->addWidget(bar_);

    pathBar_ = new QWidget(this);
    pathRow_ = new QHBoxLayout(pathBar_);
    pathRow_->setContentsMargins(12, 0, 12, 0);
    col->addWidget(pathBar_);

    auto* order = new QWidget(this);
    auto* orderRow = new QHBoxLayout(order);
    orderRow->setContentsMargins(12, 4, 12, 4);
    sortButton_ = vaultTextButton(QString(), QStringLiteral("vaultSortButton"), [this] { chooseSort(); }, this);
    sortButton_->setFlat(true);
    orderRow->addWidget(sortButton_);
    orderRow->addStretch(1);
    auto* newFolder = vaultTextButton(tr2(QStringLiteral("مجلّد جديد"), QStringLiteral("New folder")), QStringLiteral("vaultNewSubfolder"),
                                      [this] { newSubfolder(); }, this);
    newFolder->setFlat(true);
    orderRow->addWidget(newFolder);
    orderRow->addStretch(1);
    // setOrder takes view and sort as separate optionals. The toggle fills only the view and
    // chooseSort only the sort, so neither one dictates the other's value.
    viewToggle_ = vaultTextButton(QString(), QStringLiteral("vaultViewToggle"), [this] {
        state_->setOrder(state_->view() == VaultViewMode::grid ? VaultViewMode::list : VaultViewMode::grid, std::nullopt);
    }, this);
    viewToggle_->setFlat(true);
    orderRow->addWidget(viewToggle_);
    col->addWidget(order);

    list_ = new VaultPaperListView(this);
    list_->setThumbs(container.read(vaultThumbCacheProvider));
    body_ = new VaultStateStack(list_, tr2(QStringLiteral("لا شيء هنا بعد. اضغط «أضف»"), QStringLiteral("Nothing here yet. Tap Add.")), this);
    col->addWidget(body_, 1);

    list_->onFolderTap = [this](const VaultFolder& f) { state_->open(f.id); };
    list_->onFolderMenu = [this](const VaultFolder& f) { subfolderMenu(f); };
    // While anything is selected, a tap adds or removes the paper instead of opening it; emptying
    // the selection brings back normal taps.
    list_->onPaperTap = [this](const VaultItem& i) {
        if (!state_->selection().isEmpty()) state_->toggle(i.id);
        else openPaper(i);
    };
    // Starting a drag selects the paper under the pointer, and selectionInOrder gives the list the
    // current selection. The ids that come back in onDropOnFolder go to moveTo, the same path the
    // Move button takes.
    list_->onDragStart = [this](const VaultItem& i) { state_->select(i.id); };
    list_->selectionInOrder = [this] { return state_->selection(); };
    list_->onDropOnFolder = [this](const QStringList& ids, const QString& folderId) { moveTo(ids, folderId); };
    list_->onNearEnd = [this] { state_->more(); };

    addButton_ = vaultAddFab(QStringLiteral("vaultFolderAddFab"),
                                 [this] {
                                     // The add flow can finish after this screen has closed, so
                                     // its completion callback reaches the state through a guarded
                                     // pointer. The folder id is read at the tap, because the
                                     // screen may have switched folders since it was built.
                                     QPointer<VaultFolderScreen> self(this);
                                     container_->read(vaultAddFlowProvider)(this, state_->folderId(), [self] {
                                         if (self) self->state_->load();
                                     });
                                 }, this);
    auto* fab = new VaultHidingFab(addButton_, this);
    fab->follow(list_);
    col->addWidget(fab, 0, Qt::AlignHCenter);
    col->addSpacing(16);  // off the window's bottom edge
    selectionBar_ = new QWidget(this);
    selectionRow_ = new QHBoxLayout(selectionBar_);
    col->addWidget(selectionBar_);

    connect(state_, &VaultFolderState::changed, this, &VaultFolderScreen::rebuild);
    // A signal from the shared VaultChanged object reloads the open folder. Having this screen as
    // the receiver ends the connection when the screen is destroyed.
    di::bindTo<std::shared_ptr<VaultChanged>>(bindings_, container, vaultChangedProvider, [this](const std::shared_ptr<VaultChanged>& c) {
        connect(c.get(), &VaultChanged::changed, this, [this] { state_->load(); });
    });
    // Draws the page once before any data has arrived, so rebuild must cope with a missing folder,
    // tree and papers.
    rebuild();
    state_->open(folderId);
}

// Brings every part of the page in line with state_. The path and selection rows are emptied and
// made anew each time, while the list keeps its widget and gets new content. It can run often, so
// it must not start anything that would be wrong to repeat.
void VaultFolderScreen::rebuild() {
    const bool ar = vaultArabic();
    const std::optional<VaultFolder> folder = state_->folder();
    const QStringList& sel = state_->selection();
    // Selection mode takes over the bar: with three papers picked the title reads "3 selected" and
    // the leading button clears the selection. Otherwise that button goes up one level, and
    // "Vault" stands in until the folder is known.
    if (!sel.isEmpty()) {
        bar_->setTitle(ar ? QStringLiteral("اخترت ") + vaultDigits(qint64(sel.size()), true)
                          : QString::number(sel.size()) + QStringLiteral(" selected"));
        bar_->setLeading(QStringLiteral("close"), [this] { state_->clearSelection(); });
    } else {
        bar_->setTitle(folder ? folder->name : tr2(QStringLiteral("الحافظة"), QStringLiteral("Vault")));
        bar_->setLeading(QStringLiteral("back"), [this] { up(); });
    }
    // The menu acts on the open folder, so it is hidden while papers are selected and while no
    // folder has been loaded.
    menuButton_->setVisible(sel.isEmpty() && folder.has_value());

    vaultClearLayout(pathRow_);
    // The first step leaves this screen through the router, since the top of the vault is not a
    // folder that state_ can open by id.
    auto* top = vaultTextButton(tr2(QStringLiteral("الحافظة"), QStringLiteral("Vault")), QStringLiteral("vaultPath-top"),
                                [this] { vaultPop(*container_); }, this);
    top->setFlat(true);
    pathRow_->addWidget(top);
    const std::vector<VaultFolder> steps = state_->path();
    for (size_t i = 0; i < steps.size(); ++i) {
        // The separator points in the reading direction. A folder "2024" inside "Taxes" reads
        // Vault › Taxes › 2024 from left to right, with the last step bold and disabled because it
        // is already open.
        pathRow_->addWidget(vaultLabel(QApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›"), 14, 400,
                                       ChatAppColors::textSecondary()));
        const bool last = i + 1 == steps.size();
        // The id is copied for the click handler, as steps is local to this call and gone by the
        // time of a click.
        const QString id = steps[i].id;
        auto* step = vaultTextButton(steps[i].name, QStringLiteral("vaultPath-") + id, [this, id] { state_->open(id); }, this);
        step->setFlat(true);
        step->setEnabled(!last);
        if (last) step->setStyleSheet(QStringLiteral("font-weight:700;"));
        pathRow_->addWidget(step);
    }
    pathRow_->addStretch(1);

    sortButton_->setIcon(symbols::icon(u"swap_vert", ChatAppColors::textSecondary()));
    sortButton_->setText(vaultSortLabel(state_->sort(), ar));
    const bool grid = state_->view() == VaultViewMode::grid;
    // The button shows the view it will switch to and not the current one: in grid view it carries
    // the list icon and the "List" tooltip.
    symbols::setGlyph(viewToggle_, grid ? u"view_list" : u"grid_view", 20);
    viewToggle_->setToolTip(grid ? tr2(QStringLiteral("قائمة"), QStringLiteral("List")) : tr2(QStringLiteral("شبكة"), QStringLiteral("Grid")));

    // The error view only while no papers were ever shown; a failed reload keeps them.
    const bool loaded = state_->papers() && state_->tree();
    const std::vector<VaultFolder> subs = loaded ? state_->subfolders() : std::vector<VaultFolder>{};
    QPointer<VaultFolderState> st(state_);
    const auto retry = [st] {
        if (st) st->load();
    };
    // The content branch dereferences papers(), so it depends on show returning content only when
    // loaded was passed as true.
    if (body_->show(loaded, loaded && subs.empty() && state_->papers()->empty(), state_->papers() ? nullptr : state_->lastError(),
                    retry) == VaultStateStack::Showing::content) {
        QSet<QString> selected(sel.begin(), sel.end());
        // Replacing the content can move the scroll position, so it is saved first and put back
        // after. If the new list is shorter, the scroll bar limits the old value to its new range.
        const int scroll = list_->verticalScrollBar()->value();
        list_->paperModel()->setContent(subs, *state_->papers(), state_->view(), state_->sort(), true, selected);
        list_->verticalScrollBar()->setValue(scroll);
        // PDFs without a fresh thumbnail get one in the background; each paper once a run.
        QPointer<VaultFolderScreen> self(this);
        // Remembers which folder the thumbnails were requested for. The user may have opened
        // another folder before one is ready, and the check in the callback then drops the update
        // instead of putting the paper into the wrong list.
        const QString folder = state_->folderId();
        std::function<void(const VaultItem&)> update = [self, folder](const VaultItem& i) {
            if (self && self->state_->folderId() == folder) self->state_->replacePaper(i);
        };
        vaultFillPdfThumbs(container_, *state_->papers(), std::move(update));
    }

    // Hides the button's parent, the VaultHidingFab, and so removes the whole wrapper from the
    // column. The button must stay a direct child of that wrapper: if it were parented to the
    // screen, selecting a paper would hide the entire page.
    addButton_->parentWidget()->setVisible(sel.isEmpty());
    selectionBar_->setVisible(!sel.isEmpty());
    vaultClearLayout(selectionRow_);
    if (!sel.isEmpty()) {
        const std::vector<VaultItem> picked = state_->picked();
        // Show is offered only if vaultCanShow accepts the picked papers. The Show and Share
        // handlers ask state_ for the picked papers again at the click instead of keeping this
        // copy.
        if (vaultCanShow(picked)) {
            selectionRow_->addWidget(vaultTextButton(tr2(QStringLiteral("اعرض"), QStringLiteral("Show")), QStringLiteral("vaultSelShow"),
                                                     [this] { showVaultCard(this, state_->picked()); }, this));
        }
        selectionRow_->addWidget(vaultTextButton(tr2(QStringLiteral("شارك"), QStringLiteral("Share")), QStringLiteral("vaultSelShare"),
                                                 [this] { vaultShareToApps(this, state_->picked()); }, this));
        selectionRow_->addWidget(vaultTextButton(tr2(QStringLiteral("انقل"), QStringLiteral("Move")), QStringLiteral("vaultSelMove"),
                                                 [this] { moveSelected(); }, this));
        selectionRow_->addWidget(vaultTextButton(state_->allPickedPinned() ? tr2(QStringLiteral("أزل التثبيت"), QStringLiteral("Unpin"))
                                                                           : tr2(QStringLiteral("ثبّت"), QStringLiteral("Pin")),
                                                 QStringLiteral("vaultSelPin"), [this] { pinSelected(); }, this));
        auto* del = vaultTextButton(tr2(QStringLiteral("احذف"), QStringLiteral("Delete")), QStringLiteral("vaultSelDelete"),
                                    [this] { deleteSelected(); }, this);
        del->setStyleSheet(QStringLiteral("color:%1;").arg(ChatAppColors::negative().name()));
        selectionRow_->addWidget(del);
    }
}

// Tries the folder above first; when the state reports that it did not go up, the screen itself is
// closed. The back button, the keyboard and the deletion of the open folder all come through here.
void VaultFolderScreen::up() {
    if (!state_->up()) vaultPop(*container_);
}

// Escape and Back undo one step at a time: the first press drops a selection and the next goes up.
// Both keys stop here, and other keys go to the base class.
void VaultFolderScreen::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Back) {
        if (!state_->selection().isEmpty()) state_->clearSelection();
        else up();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The item travels with the route as its extra value. The callback reloads the folder so that
// changes made on the paper's page show up, and is guarded because this screen may be gone by
// then.
void VaultFolderScreen::openPaper(const VaultItem& item) {
    QPointer<VaultFolderScreen> self(this);
    vaultPushThen(*container_, AppRoutes::chatVaultItemPath(item.id), this, [self] {
        if (self) self->state_->load();
    }, std::any(item));
}

void VaultFolderScreen::menu() {
    const std::optional<VaultFolder> folder = state_->folder();
    if (!folder) return;
    auto* m = new QMenu(this);
    // The action strings are the ones runMenu and vaultFolderAction compare against. Only the
    // string is captured; runMenu reads the folder again when the entry is chosen.
    const auto add = [this, m](const QString& text, const QString& action) {
        m->addAction(text, this, [this, action] { runMenu(action); });
    };
    add(tr2(QStringLiteral("شارك المجلّد كلّه"), QStringLiteral("Share the whole folder")), QStringLiteral("share"));
    add(folder->pinned ? tr2(QStringLiteral("أزل التثبيت"), QStringLiteral("Unpin")) : tr2(QStringLiteral("ثبّت"), QStringLiteral("Pin")),
        QStringLiteral("pin"));
    add(tr2(QStringLiteral("انقل إلى"), QStringLiteral("Move to")), QStringLiteral("move"));
    add(tr2(QStringLiteral("غيّر الصورة"), QStringLiteral("Change picture")), QStringLiteral("picture"));
    add(tr2(QStringLiteral("غيّر اسم المجلّد"), QStringLiteral("Rename folder")), QStringLiteral("rename"));
    add(tr2(QStringLiteral("احذف المجلّد"), QStringLiteral("Delete folder")), QStringLiteral("delete"));
    // A new menu is made on each click with the screen as its parent, so without this the closed
    // ones would pile up until the screen goes.
    m->setAttribute(Qt::WA_DeleteOnClose);
    popupUnder(m, menuButton_, menuButton_->rect());
}

// Share is handled here because vaultFolderAction has no branch for it and would return none.
// After a deletion the screen goes up, since the open folder no longer exists to be reloaded;
// after any other change it reloads in place.
QCoro::Task<> VaultFolderScreen::runMenu(QString action) {
    const std::optional<VaultFolder> folder = state_->folder();
    if (!folder) co_return;
    if (action == QLatin1String("share")) {
        auto t = showVaultShareSheet(this, *folder, {});
        co_await std::move(t);
        co_return;
    }
    QPointer<VaultFolderScreen> self(this);
    auto t = vaultFolderAction(this, container_, *folder, action);
    const VaultFolderOutcome outcome = co_await std::move(t);
    if (!self) co_return;
    if (outcome == VaultFolderOutcome::deleted) up();
    else if (outcome == VaultFolderOutcome::changed) state_->load();
}

// Takes the folder by value, because the list passes a reference that may not last until the sheet
// closes. The subfolder is only a row on this page, so a change and a deletion both need just a
// reload.
QCoro::Task<> VaultFolderScreen::subfolderMenu(VaultFolder folder) {
    QPointer<VaultFolderScreen> self(this);
    auto t = showVaultFolderMenu(this, container_, folder);
    const bool changed = co_await std::move(t);
    if (self && changed) state_->load();
}

// When the user chooses to arrange by hand, pickVaultSort runs the callback and returns no sort,
// so setOrder is skipped and cannot override the arranging.
QCoro::Task<> VaultFolderScreen::chooseSort() {
    QPointer<VaultFolderScreen> self(this);
    std::function<void()> arrange = [self] {
        if (self) self->arrange();
    };
    auto t = pickVaultSort(this, state_->sort(), arrange);
    std::optional<VaultSort> sort = co_await std::move(t);
    if (self && sort) state_->setOrder(std::nullopt, *sort);
}

QCoro::Task<> VaultFolderScreen::arrange() {
    const std::optional<VaultFolder> folder = state_->folder();
    if (!folder) co_return;
    QPointer<VaultFolderScreen> self(this);
    auto t = openVaultArrange(this, container_, folder->name, folder->id);
    // Arranging that ends without a save leaves this page as it was. After a save the sort is read
    // again, since the state's copy may no longer match what is stored.
    const bool saved = co_await std::move(t);
    if (!saved || !self) co_return;
    auto r = state_->rereadSort();
    co_await std::move(r);
}

// A target of nullopt means no folder, and a move into the open folder ends at once without a
// message. The ids are taken by value because moveSelected passes the state's own selection list,
// which can change while the move is running.
QCoro::Task<> VaultFolderScreen::moveTo(QStringList ids, std::optional<QString> target) {
    if (target && *target == state_->folderId()) co_return;
    QPointer<VaultFolderScreen> self(this);
    // The name is looked up before the move, while the tree still is the one the user chose from.
    // Moving three papers to "Taxes" then reports "3 moved to Taxes".
    QString name;
    if (!target) name = tr2(QStringLiteral("بلا مجلّد"), QStringLiteral("No folder"));
    else if (state_->tree() && state_->tree()->byId().contains(*target)) name = state_->tree()->byId().value(*target).name;
    const int count = int(ids.size());
    try {
        auto t = state_->moveTo(ids, target);
        co_await std::move(t);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
        co_return;
    }
    // The papers have been moved even if the screen has closed meanwhile; only the message is
    // dropped.
    if (!self) co_return;
    const bool ar = vaultArabic();
    showAppSnack(this, ar ? QStringLiteral("نُقلت ") + vaultDigits(qint64(count), true) + QStringLiteral(" إلى ") + name
                          : QString::number(count) + QStringLiteral(" moved to ") + name);
}

QCoro::Task<> VaultFolderScreen::pinSelected() {
    QPointer<VaultFolderScreen> self(this);
    try {
        auto t = state_->pinSelected();
        co_await std::move(t);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

QCoro::Task<> VaultFolderScreen::deleteSelected() {
    QPointer<VaultFolderScreen> self(this);
    auto ask = confirmVaultDelete(this,
                                  tr2(QStringLiteral("تنتقل إلى «المحذوفات» وتبقى فيها ٣٠ يومًا، فتستطيع استرجاعها. والروابط إليها تتوقّف."),
                                      QStringLiteral("It moves to Deleted and stays there 30 days, so you can restore it. Links to it stop.")),
                                  tr2(QStringLiteral("تحذف ما اخترت؟"), QStringLiteral("Delete what you selected?")));
    // The selection is not read until the question has been answered, so the papers deleted are
    // those selected at that moment. The ids that come back are the ones the message is about.
    const bool yes = co_await std::move(ask);
    if (!yes || !self) co_return;
    try {
        auto t = state_->deleteSelected();
        QStringList ids = co_await std::move(t);
        if (self) showVaultTrashedSnack(this, *container_, ids);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}

// Only papers move here, so the picker gets no moving folder. An empty answer becomes nullopt,
// which moveTo treats as no folder, and moveTo also reports success and failure.
QCoro::Task<> VaultFolderScreen::moveSelected() {
    QPointer<VaultFolderScreen> self(this);
    auto pick = pickVaultFolderInTree(this, container_, state_->folderId());
    std::optional<QString> to = co_await std::move(pick);
    if (!to || !self) co_return;
    auto t = moveTo(state_->selection(), to->isEmpty() ? std::nullopt : std::optional<QString>(*to));
    co_await std::move(t);
}

QCoro::Task<> VaultFolderScreen::newSubfolder() {
    QPointer<VaultFolderScreen> self(this);
    auto ask = askNewVaultFolder(this, vaultArabic());
    auto answer = co_await std::move(ask);
    // A cancelled prompt creates nothing. The screen is checked as well, because state_ is
    // destroyed along with it.
    if (!answer || !self) co_return;
    try {
        auto t = state_->newSubfolder(answer->first, answer->second);
        co_await std::move(t);
    } catch (...) {
        if (self) vaultFail(this, std::current_exception());
    }
}
