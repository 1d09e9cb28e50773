#pragma once

// The Movements view's state apart from widgets: the days loaded so far, the first page of
// the current query (its report card and balances), the cursor, the flags and the query
// (category and date range). Every reset (start, retry, range, category, refresh) numbers its
// query; a page that answers for an older number is dropped, so a late answer never mixes
// into the newest query.

#include <QDate>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/features/merchant/books/data/merchant_repository.h"

class LedgerMovementsState {
public:
    static constexpr int kPageSize = 40;
    // How close to the end (logical pixels) a scroll asks for the next page.
    static constexpr int kNearEndPixels = 320;
    using Range = std::pair<QDate, QDate>;

    LedgerMovementsState(std::shared_ptr<MerchantRepository> repository, std::optional<LedgerCategory> category,
                         std::function<void()> changed);

    // A reset loads the first page of the current query; otherwise the next page, and only
    // when one exists and none is loading.
    QCoro::Task<> load(bool reset);
    // The list's scroll position: near the end asks for the next page, unless the last one
    // failed; then only the user's own scrolling asks again, so a failing page is never
    // asked for in a loop.
    void onScrolled(int offset, int maximum);
    // The user scrolled (wheel, keys, the scroll bar): a failed page may be asked for again.
    void onUserScrolled(int offset, int maximum);
    bool moreFailed() const { return moreFailed_; }
    // A new category from the filter bar: reloads only when it differs.
    void setCategory(std::optional<LedgerCategory> category);
    QCoro::Task<> setRange(std::optional<Range> range);

    const std::vector<LedgerDay>& days() const { return days_; }
    const std::optional<MerchantLedgerPage>& page() const { return page_; }
    const std::optional<QString>& cursor() const { return cursor_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    std::exception_ptr error() const { return error_; }
    const std::optional<Range>& range() const { return range_; }
    const std::optional<LedgerCategory>& category() const { return category_; }
    // Grows each time a reset's first page replaces the report card and balances.
    int pageSerial() const { return pageSerial_; }
    // The query of the next request (the page cursor aside).
    LedgerQuery query(std::optional<QString> cursor) const;

private:
    static QCoro::Task<> run(LedgerMovementsState* self, std::weak_ptr<void> alive, bool reset);

    std::shared_ptr<MerchantRepository> repository_;
    std::function<void()> changed_;
    std::vector<LedgerDay> days_;
    std::optional<MerchantLedgerPage> page_;
    std::optional<QString> cursor_;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool moreFailed_ = false;
    std::exception_ptr error_;
    std::optional<Range> range_;
    std::optional<LedgerCategory> category_;
    int query_ = 0;
    int pageSerial_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
