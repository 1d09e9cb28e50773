/*
 * Keeps one folder page's data and turns its actions into repository calls, telling listeners
 * through `changed()`. `open()` resets the page for another folder and hands over to `load()`,
 * which fetches the folder tree and the first papers together; `more()` appends later pages with
 * the cursors the last page left. `loadCounter_` links the two: `load()` raises it, and papers
 * that arrive under an older number are dropped. Actions that change papers or folders in the
 * repository reload afterwards instead of patching the list. Coroutines hold a QPointer to the
 * object and test it after waiting, because the page may be destroyed meanwhile.
 */
#include "app/features/vault/presentation/screens/vault_folder_state.h"

VaultFolderState::VaultFolderState(std::shared_ptr<VaultRepository> repo, std::shared_ptr<VaultViewPrefs> prefs,
                                   QString folderId, std::optional<VaultFolder> routeFolder, QObject* parent)
    : QObject(parent), repo_(std::move(repo)), prefs_(std::move(prefs)), routeFolderId_(folderId),
      routeFolder_(std::move(routeFolder)), folderId_(std::move(folderId)) {}

// The loaded tree is asked first. The folder that came with the route fills in only while the page
// still shows the folder it was created for, so after `open()` moves elsewhere an unknown id gives
// nullopt.
std::optional<VaultFolder> VaultFolderState::folder() const {
    if (tree_) {
        const auto it = tree_->byId().constFind(folderId_);
        if (it != tree_->byId().constEnd()) return *it;
    }
    if (routeFolder_ && folderId_ == routeFolderId_) return routeFolder_;
    return std::nullopt;
}

// Follows the order of the list, not the order of picking, and skips selected ids that are not
// among the loaded papers.
std::vector<VaultItem> VaultFolderState::picked() const {
    std::vector<VaultItem> out;
    if (!papers_) return out;
    for (const VaultItem& i : *papers_)
        if (selection_.contains(i.id)) out.push_back(i);
    return out;
}

std::vector<VaultFolder> VaultFolderState::subfolders() const {
    if (!tree_) return {};
    return vaultSubfoldersFor(*tree_, folderId_, sort_);
}

std::vector<VaultFolder> VaultFolderState::path() const {
    if (!tree_) return {};
    return tree_->pathTo(folderId_);
}

bool VaultFolderState::allPickedPinned() const {
    const std::vector<VaultItem> p = picked();
    // `all_of` is true for an empty range, so without the first test an empty selection would
    // count as all pinned.
    return !p.empty() && std::all_of(p.begin(), p.end(), [](const VaultItem& i) { return i.pinned; });
}

QCoro::Task<> VaultFolderState::open(QString id) {
    QPointer<VaultFolderState> self(this);
    // Read before any field changes, so the old folder stays whole on the page until the new one's
    // sort and view are known.
    auto t = prefs_->read(id);
    const VaultViewPref pref = co_await std::move(t);
    if (!self) co_return;
    folderId_ = id;
    // Clearing the cursors makes `hasMore()` false, so `more()` cannot carry the old folder's
    // position into the new one. `tree_` stays, which lets `path()` and `subfolders()` answer for
    // the new folder before the load ends.
    papers_.reset();
    nextBefore_.reset();
    nextOffset_.reset();
    selection_.clear();
    sort_ = pref.sort.value_or(VaultSort::newest);
    // May be empty; `load()` then picks a default from the papers it receives.
    view_ = pref.view;
    Q_EMIT changed();
    auto l = load();
    co_await std::move(l);
}

QCoro::Task<> VaultFolderState::load() {
    QPointer<VaultFolderState> self(this);
    // With load 3 still waiting when load 4 starts, the counter is 4, so the papers of load 3 fail
    // the comparison below and are not shown.
    const int mine = ++loadCounter_;
    const QString id = folderId_;
    VaultItemsQuery q;
    q.folderId = id;
    q.sort = sort_;
    // Both requests start before either is awaited.
    auto homeTask = repo_->home();
    auto itemsTask = repo_->items(q);
    // Each wait has its own try block, so the second request is still awaited when the first
    // fails. The first error is the one kept, and a failure of either leaves the earlier tree and
    // papers in place.
    std::exception_ptr failure;
    std::optional<VaultHome> home;
    std::optional<VaultItemsPage> page;
    try {
        home = co_await std::move(homeTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        page = co_await std::move(itemsTask);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        lastError_ = failure;
        Q_EMIT changed();
        co_return;
    }
    // A newer load (another folder, another sort) has started: this answer is stale.
    if (mine != loadCounter_) co_return;
    tree_.emplace(home->folders);
    papers_ = page->items;
    nextBefore_ = page->nextBefore;
    nextOffset_ = page->nextOffset;
    // Chosen once per opened folder: later reloads find `view_` set and keep it, even if the
    // papers would now suggest another view.
    if (!view_) view_ = vaultDefaultView(*papers_);
    lastError_ = nullptr;
    Q_EMIT changed();
}

QCoro::Task<> VaultFolderState::more() {
    // The `loadingMore_` test stops a second request with the same cursors, which would append the
    // same page twice.
    if (loadingMore_ || !hasMore() || !papers_) co_return;
    QPointer<VaultFolderState> self(this);
    loadingMore_ = true;
    // Read without raising it: paging must not make a running load stale, but a load that starts
    // meanwhile makes this page stale.
    const int mine = loadCounter_;
    VaultItemsQuery q;
    q.folderId = folderId_;
    q.sort = sort_;
    q.before = nextBefore_;
    q.offset = nextOffset_;
    try {
        auto t = repo_->items(q);
        VaultItemsPage page = co_await std::move(t);
        if (!self) co_return;
        // A page of a folder (or sort) no longer shown is dropped.
        if (mine == loadCounter_ && papers_) {
            papers_->insert(papers_->end(), page.items.begin(), page.items.end());
            nextBefore_ = page.nextBefore;
            nextOffset_ = page.nextOffset;
        }
    } catch (...) {
    }
    // A failed request arrives here too, with the cursors untouched, so the next call asks for the
    // same page. The flag has to drop in either case, or paging would stay blocked.
    if (!self) co_return;
    loadingMore_ = false;
    Q_EMIT changed();
}

// Needs the loaded tree to know the parent, so it returns false before the first load. True means
// that `open()` has started, not that the parent is already loaded.
bool VaultFolderState::up() {
    const std::optional<VaultFolder> f = folder();
    if (f && f->parentId && tree_ && tree_->byId().contains(*f->parentId)) {
        open(*f->parentId);
        return true;
    }
    return false;
}

void VaultFolderState::toggle(const QString& paperId) {
    if (selection_.contains(paperId)) selection_.removeAll(paperId);
    else selection_.push_back(paperId);
    Q_EMIT changed();
}

void VaultFolderState::select(const QString& paperId) {
    if (selection_.contains(paperId)) return;
    selection_.push_back(paperId);
    Q_EMIT changed();
}

void VaultFolderState::clearSelection() {
    if (selection_.isEmpty()) return;
    selection_.clear();
    Q_EMIT changed();
}

// An empty argument keeps the current value: passing only a grid mode stores grid with the present
// sort and redraws without a reload.
void VaultFolderState::setOrder(std::optional<VaultViewMode> mode, std::optional<VaultSort> sort) {
    const VaultSort newSort = sort.value_or(sort_);
    const VaultViewMode newView = mode.value_or(view_.value_or(VaultViewMode::list));
    prefs_->write(folderId_, newSort, newView);
    // Compared before `sort_` is overwritten; afterwards the two would always be equal.
    const bool reload = newSort != sort_;
    sort_ = newSort;
    view_ = newView;
    Q_EMIT changed();
    if (reload) load();
}

QCoro::Task<> VaultFolderState::rereadSort() {
    QPointer<VaultFolderState> self(this);
    auto t = prefs_->read(folderId_);
    const VaultViewPref pref = co_await std::move(t);
    if (!self) co_return;
    // Only the sort is taken from the stored preference; the view on the page stays as it is.
    sort_ = pref.sort.value_or(sort_);
    Q_EMIT changed();
    auto l = load();
    co_await std::move(l);
}

void VaultFolderState::replacePaper(const VaultItem& item) {
    if (!papers_) return;
    for (VaultItem& i : *papers_)
        if (i.id == item.id) i = item;
    Q_EMIT changed();
}

QCoro::Task<> VaultFolderState::moveTo(QStringList ids, std::optional<QString> target) {
    // Moving to the folder already shown ends here and keeps the selection. An empty target never
    // counts as this folder and goes on to the repository.
    if (target.value_or(QString()) == folderId_ && target) co_return;
    QPointer<VaultFolderState> self(this);
    auto t = repo_->moveItems(ids, target);
    co_await std::move(t);
    if (!self) co_return;
    selection_.clear();
    auto l = load();
    co_await std::move(l);
}

QCoro::Task<> VaultFolderState::pinSelected() {
    QPointer<VaultFolderState> self(this);
    // One direction for the whole selection: with two of three papers pinned, all three are sent
    // `pin = true`; only a fully pinned selection is unpinned.
    const bool pin = !allPickedPinned();
    // A copy, because a reload during one of the waits below can replace `papers_`.
    const std::vector<VaultItem> items = picked();
    for (const VaultItem& i : items) {
        auto t = repo_->pinItem(i.id, pin);
        co_await std::move(t);
        if (!self) co_return;
    }
    selection_.clear();
    auto l = load();
    co_await std::move(l);
}

QCoro::Task<QStringList> VaultFolderState::deleteSelected() {
    QPointer<VaultFolderState> self(this);
    // Copied because the selection may change during the wait, and the ids are returned even if
    // this object is gone by then.
    const QStringList ids = selection_;
    auto t = repo_->deleteItems(ids);
    co_await std::move(t);
    if (self) {
        selection_.clear();
        Q_EMIT changed();
        // Not awaited, so the caller gets the ids without waiting for the reload.
        load();
    }
    co_return ids;
}

QCoro::Task<> VaultFolderState::newSubfolder(QString name, std::optional<QString> icon) {
    QPointer<VaultFolderState> self(this);
    auto t = repo_->createFolder(name, icon, folderId_);
    co_await std::move(t);
    if (!self) co_return;
    auto l = load();
    co_await std::move(l);
}
