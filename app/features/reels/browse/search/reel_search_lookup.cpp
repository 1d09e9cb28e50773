/*
 * Finds people and showrooms for the text in the search field. An edit reaches run through the
 * debounce timer, a submit reaches it directly, and run starts lookUp, which waits for both
 * answers and stores them together. Queries shorter than kReelSearchMinLength after trimming are
 * not looked up.
 */
#include "app/features/reels/browse/search/reel_search_lookup.h"

#include "app/features/reels/data/reel_discovery_repository.h"

ReelSearchLookup::ReelSearchLookup(std::shared_ptr<ZenvarRepository> people, std::shared_ptr<ShowroomDirectoryRepository> showrooms,
                                   std::shared_ptr<ReelTimers> timers, std::function<QString()> fieldText, std::function<void()> changed)
    : peopleRepository_(std::move(people)),
      showroomRepository_(std::move(showrooms)),
      timers_(std::move(timers)),
      fieldText_(std::move(fieldText)),
      changed_(std::move(changed)) {}

ReelSearchLookup::~ReelSearchLookup() { debounce_.reset(); }

void ReelSearchLookup::onEdited(const QString& text) {
    debounce_.reset();
    const QString q = text.trimmed();
    if (q.size() >= kReelSearchMinLength) {
        debounce_ = timers_->once(kDebounceMs, [this, q] { run(q); });
        return;
    }
    // Too short a text clears the results at once. An answer still on its way no longer matches
    // the field, so lookUp drops it.
    lookedUpQuery_.clear();
    people_.clear();
    shops_.clear();
    looking_ = false;
    if (changed_) changed_();
}

void ReelSearchLookup::onSubmitted(const QString& text) {
    const QString q = text.trimmed();
    if (q.size() >= kReelSearchMinLength) run(q);
}

void ReelSearchLookup::run(const QString& query) {
    looking_ = true;
    if (changed_) changed_();
    lookUp(alive_, this, query);
}

namespace {

// Turns an exception into an empty list, so the other half's results still get through and lookUp
// reaches the line that ends the looking state.
QCoro::Task<std::vector<ReelPerson>> reelSearchPeopleOrNone(std::shared_ptr<ZenvarRepository> repository, QString query) {
    try {
        co_return co_await repository->searchPeople(query);
    } catch (...) {
        co_return std::vector<ReelPerson>{};
    }
}

QCoro::Task<std::vector<ShowroomHit>> reelSearchShopsOrNone(std::shared_ptr<ShowroomDirectoryRepository> repository, QString query) {
    try {
        co_return co_await repository->search(query);
    } catch (...) {
        co_return std::vector<ShowroomHit>{};
    }
}

}  // namespace

QCoro::Task<> ReelSearchLookup::lookUp(std::weak_ptr<bool> alive, ReelSearchLookup* self, QString query) {
    // Both start before either is awaited.
    auto people = reelSearchPeopleOrNone(self->peopleRepository_, query);
    auto shops = reelSearchShopsOrNone(self->showroomRepository_, query);
    std::vector<ReelPerson> foundPeople = co_await std::move(people);
    std::vector<ShowroomHit> foundShops = co_await std::move(shops);
    // The owner may be gone after the waits, so this check must come before self is touched. An
    // outdated answer then leaves looking_ alone, as it belongs to the newer text.
    if (alive.expired()) co_return;
    if (self->fieldText_().trimmed() != query) co_return;
    self->lookedUpQuery_ = query;
    self->people_ = std::move(foundPeople);
    self->shops_ = std::move(foundShops);
    self->looking_ = false;
    if (self->changed_) self->changed_();
}
