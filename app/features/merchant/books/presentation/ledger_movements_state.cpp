/*
 * Loads the ledger page by page and tells its owner through a callback when something changed.
 * Scrolling and filter changes all end in run, where the flags admit or refuse a request and the
 * query number decides whether its answer still counts.
 */
#include "app/features/merchant/books/presentation/ledger_movements_state.h"

#include "app/features/merchant/books/presentation/books_rules.h"

LedgerMovementsState::LedgerMovementsState(std::shared_ptr<MerchantRepository> repository, std::optional<LedgerCategory> category,
                                           std::function<void()> changed)
    : repository_(std::move(repository)), changed_(std::move(changed)), category_(category) {}

LedgerQuery LedgerMovementsState::query(std::optional<QString> cursor) const {
    LedgerQuery q;
    q.cursor = std::move(cursor);
    q.limit = kPageSize;
    q.category = category_;
    // The upper bound is the day after the last chosen one, so that day is covered in full: 1 to
    // 31 March sends the bounds of 1 March and 1 April.
    if (range_) {
        q.from = books::isoBound(range_->first);
        q.to = books::isoBound(range_->second.addDays(1));
    }
    return q;
}

QCoro::Task<> LedgerMovementsState::load(bool reset) { return run(this, alive_, reset); }

QCoro::Task<> LedgerMovementsState::run(LedgerMovementsState* self, std::weak_ptr<void> alive, bool reset) {
    // loading_ starts as true, so scrolling cannot fetch anything before the first reset has
    // finished.
    if (!reset && (self->loadingMore_ || self->loading_ || !self->cursor_)) co_return;
    if (reset) {
        ++self->query_;
        self->loading_ = true;
        // A further page of the earlier query will be dropped when it lands.
        self->loadingMore_ = false;
        self->moreFailed_ = false;
        self->error_ = nullptr;
    } else {
        self->loadingMore_ = true;
    }
    const int number = self->query_;
    // This copy keeps the repository alive during the wait, even if the state is destroyed
    // meanwhile.
    std::shared_ptr<MerchantRepository> repository = self->repository_;
    const LedgerQuery q = self->query(reset ? std::nullopt : self->cursor_);
    if (self->changed_) self->changed_();
    std::optional<MerchantLedgerPage> page;
    std::exception_ptr failure;
    try {
        auto t = repository->fetchLedger(q);
        page = co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    // The life check must come first, because self may be dangling and query_ is read through it.
    if (alive.expired() || number != self->query_) co_return;
    if (page) {
        if (reset) {
            self->days_.clear();
            self->page_ = *page;
            ++self->pageSerial_;
        }
        books::mergeDays(self->days_, page->days);
        self->cursor_ = page->nextCursor;
        self->moreFailed_ = false;
    } else {
        self->error_ = failure;
        // A further page that failed waits for the user to scroll again.
        if (!reset) self->moreFailed_ = true;
    }
    self->loading_ = false;
    self->loadingMore_ = false;
    if (self->changed_) self->changed_();
}

void LedgerMovementsState::onScrolled(int offset, int maximum) {
    if (moreFailed_) return;
    if (offset >= maximum - kNearEndPixels) {
        auto t = load(false);
        Q_UNUSED(t);
    }
}

void LedgerMovementsState::onUserScrolled(int offset, int maximum) {
    moreFailed_ = false;
    onScrolled(offset, maximum);
}

void LedgerMovementsState::setCategory(std::optional<LedgerCategory> category) {
    if (category == category_) return;
    category_ = category;
    // Dropping the task does not cancel it; the coroutine runs on and reports through changed_.
    auto t = load(true);
    Q_UNUSED(t);
}

QCoro::Task<> LedgerMovementsState::setRange(std::optional<Range> range) {
    range_ = std::move(range);
    return load(true);
}
