/*
 * Shows the page that lists showrooms and the button that follows one. Text typed in the field
 * goes through the debounce to setQuery and on to load, which either listens to the shared
 * followed list or runs a search. Both paths end in present, which rebuilds the section under the
 * field. The follow button listens to the same provider, and a successful toggle invalidates it,
 * so the button and the page both redraw from the reloaded list instead of from a local guess.
 */
#include "app/features/profile/reputation/presentation/showrooms_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/contracts/knight_follow.h"
#include "app/core/di/provider_container.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/profile/reputation/presentation/reputation_widgets.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"

namespace {

const QColor kRoomMuted(0xFF8A93A6);
const QColor kRoomLight(0xFFF2EEE6);
// The same gold is written out as #D4B074 in the style sheets of ShowroomFollowButton::refresh, so
// a change here has to be made there too.
const QColor kRoomGold(0xFFD4B074);

QString roomLoadFailure() { return tr2(QStringLiteral("تعذّر التحميل. حاول مرة أخرى."), QStringLiteral("Could not load. Try again.")); }

// Each call of the returned function starts one single-shot timer owned by the given object and
// hands back a closure that cancels it.
ShowroomQueryDebounce::Schedule roomQtTimers(QObject* owner) {
    return [owner](int ms, std::function<void()> fire) -> std::function<void()> {
        auto* t = new QTimer(owner);
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, owner, [t, fire] {
            // deleteLater only queues the deletion, so the timer still exists while fire runs.
            t->deleteLater();
            fire();
        });
        t->start(ms);
        // The cancel closure may be called after the timer has fired and been deleted; the guard
        // is null by then and cancelling does nothing.
        QPointer<QTimer> guard(t);
        return [guard] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        };
    };
}

// The offerings are listed only when full is set, which present does for search results; followed
// showrooms get the short card.
QWidget* roomCard(di::ProviderContainer& c, const ShowroomHit& h, bool full, QWidget* parent) {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->addWidget(rep_ui::iconText(u"storefront", bidi::isolate(h.businessName), body, kRoomLight, 14, 700), 1);
    if (h.isVerified) head->addWidget(rep_ui::iconText(u"verified", tr2(QStringLiteral("موثّق"), QStringLiteral("Verified")), body, kRoomGold, 12));
    col->addLayout(head);
    if (h.accountNumber) col->addWidget(rep_ui::text(bidi::ltr(*h.accountNumber), body, kRoomMuted, 11));
    if (full)
        for (const ShowroomOffering& o : h.offerings) {
            auto* line = new QHBoxLayout;
            QLabel* title = rep_ui::text(QStringLiteral("• ") + bidi::isolate(o.title), body, kRoomLight, 12);
            // Without wrapping, title and price share one line; the title takes the stretch, so
            // the price stays at the end of the row.
            title->setWordWrap(false);
            line->addWidget(title, 1);
            line->addWidget(rep_ui::text(moneyRun(showroomOfferingPrice(o)), body, kRoomGold, 12));
            col->addLayout(line);
        }
    AppCardOptions o;
    di::ProviderContainer* container = &c;
    // The hit is only borrowed for this call while the tap comes later, so the closure keeps its
    // own copy of the slug.
    const QString slug = h.businessSlug;
    o.onTap = [container, slug] {
        if (AppRouter* r = deal_nav::routerOf(*container)) r->push(AppRoutes::publicShowroomPath(slug));
    };
    auto* card = new AppCard(body, o, parent);
    card->setObjectName(QStringLiteral("showroomHit_") + h.businessSlug);
    return card;
}

}  // namespace

QString showroomOfferingPrice(const ShowroomOffering& o) {
    const std::optional<MinorUnits> minor = parseDecimalInteger(o.priceMinor.trimmed());
    // A blank or unparsable price shows a dash and not a zero, which would read as a free
    // offering.
    if (!minor || o.priceMinor.trimmed().isEmpty()) return QStringLiteral("—");
    return formatMinorUnits(*minor) + QLatin1Char(' ') + displayCurrency(QStringLiteral("EGP"));
}

ShowroomsScreen::ShowroomsScreen(di::ProviderContainer& container, ShowroomQueryDebounce::Schedule schedule, QWidget* parent)
    : QWidget(parent), container_(container) {
    body_ = rep_ui::page(this, QStringLiteral("showroomsScreen"), tr2(QStringLiteral("المعارض"), QStringLiteral("Showrooms")));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("showroomSearchField"));
    field_->setPlaceholderText(tr2(QStringLiteral("اسم التاجر أو رقم حسابه"), QStringLiteral("Merchant name or account number")));
    field_->addAction(symbols::icon(u"search", kRoomMuted), QLineEdit::LeadingPosition);
    body_->addWidget(field_);
    body_->addWidget(rep_ui::text(tr2(QStringLiteral("ابحث باسم التاجر أو رقم حسابه، لا باسم سلعة."),
                                      QStringLiteral("Search by the merchant's name or account number, not by a product.")),
                                  this, kRoomMuted, 12));
    // An empty schedule falls back to Qt timers; a caller that passes its own decides when the
    // debounce fires. The debounce has to exist before the two connections below, whose handlers
    // use it.
    debounce_ = std::make_unique<ShowroomQueryDebounce>(schedule ? schedule : roomQtTimers(this), [this](const QString& q) { setQuery(q); });
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& t) { debounce_->changed(t); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { debounce_->submitted(field_->text()); });
    // The query is still empty here, so the page opens on the followed list. The returned task is
    // dropped: a QCoro task starts at once and runs on without its handle.
    load();
}

void ShowroomsScreen::setQuery(const QString& q) {
    // The same text is ignored once a section is on screen; before that, even an unchanged query
    // has to load.
    if (q == query_ && section_) return;
    query_ = q;
    load();
}

QCoro::Task<void> ShowroomsScreen::load() {
    // Each load takes a new number, and an answer is shown only if its number is still the latest.
    // If "ab" loads as 2 and "abc" as 3, a late answer for "ab" finds 3 and is dropped. The
    // followed path counts up too, so a search still running when the field is cleared can't
    // replace the followed list.
    const quint64 mine = ++generation_;
    // After the await this is tested before generation_, because that member is gone along with
    // the widget.
    QPointer<ShowroomsScreen> self(this);
    // Under two characters there is no search, so "a" still shows the followed list. present
    // repeats this test to choose the heading and texts; the two limits must stay equal.
    if (query_.size() < 2) {
        // The followed list is shared with the follow buttons: a toggle reloads it here too.
        using Followed = di::AsyncValue<std::vector<ShowroomHit>>;
        followed_ = container_.listen<Followed>(
            followedShowroomsProvider,
            [this](const Followed*, const Followed& v) {
                // The spinner is for a first load only. A reload that still holds the old list
                // goes on to show that list, so the page doesn't flicker after a follow.
                if (v.isLoading() && !v.valueOrNull()) return present(std::nullopt, true);
                // An error wins over a list still held from before: hits becomes null and the
                // failure text appears.
                const auto* hits = v.hasError() ? nullptr : v.valueOrNull();
                present(hits ? std::optional<std::vector<ShowroomHit>>(*hits) : std::nullopt, false);
            },
            true);
        co_return;
    }
    // Without this, a change to the followed list during a search would call present and put
    // followed showrooms among the results.
    followed_.close();
    present(std::nullopt, true);
    auto repo = container_.read(showroomDirectoryRepositoryProvider);
    // Stays nullopt when the search throws, which present shows as the load failure; an empty
    // vector means the search worked and found nothing.
    std::optional<std::vector<ShowroomHit>> hits;
    try {
        auto task = repo->search(query_);
        hits = co_await std::move(task);
    } catch (...) {
    }
    // Only the newest query's answer is shown.
    if (!self || mine != generation_) co_return;
    present(hits, false);
}

void ShowroomsScreen::present(const std::optional<std::vector<ShowroomHit>>& hits, bool loading) {
    if (section_) {
        // Hidden at once but deleted later, as a signal from a widget inside the old section may
        // still be on the call stack.
        section_->hide();
        section_->deleteLater();
    }
    const bool followed = query_.size() < 2;
    section_ = new QWidget(this);
    section_->setObjectName(followed ? QStringLiteral("showroomsFollowed") : QStringLiteral("showroomsResults"));
    auto* col = new QVBoxLayout(section_);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    if (followed) col->addWidget(rep_ui::text(tr2(QStringLiteral("المعارض التي تتابعها"), QStringLiteral("Showrooms you follow")), section_, kRoomLight, 15, 800));
    // Set only for the failure and empty texts. The checks run in the order loading, no answer,
    // empty answer, so the hits are drawn only when none of these holds.
    QLabel* state = nullptr;
    if (loading) col->addWidget(centredSpinner(86, AppSpinner::Look{22, kRoomGold, 2}, section_));
    else if (!hits) state = rep_ui::text(roomLoadFailure(), section_, kRoomMuted, 13);
    else if (hits->empty())
        state = rep_ui::text(followed ? tr2(QStringLiteral("لم تتابع معرضًا بعد. افتح معرض تاجر واضغط «تابِع المعرض» ليبقى هنا."),
                                            QStringLiteral("You follow no showroom yet. Open a merchant's showroom and tap “Follow” to keep it here."))
                                      : tr2(QStringLiteral("لا معرض باسم «") + query_ + QStringLiteral("»"), QStringLiteral("No showroom named “") + query_ + QStringLiteral("”")),
                             section_, kRoomMuted, 13);
    if (state) {
        state->setObjectName(QStringLiteral("showroomsState"));
        state->setAlignment(Qt::AlignCenter);
        col->addWidget(state);
    } else if (hits && !loading) {
        for (const ShowroomHit& h : *hits) col->addWidget(roomCard(container_, h, !followed, section_));
    }
    // The fixed index puts each new section in the same place, ahead of an old one still waiting
    // for deletion. Adding or removing a widget above it means changing this number.
    body_->insertWidget(3, section_);
}

ShowroomFollowButton::ShowroomFollowButton(di::ProviderContainer& container, QString sellerUserId, QString businessSlug, QWidget* parent)
    : QWidget(parent), container_(container), sellerUserId_(std::move(sellerUserId)), businessSlug_(std::move(businessSlug)) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(this);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setMinimumHeight(44);
    l->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] {
        // Until a list has arrived, followed_ says nothing reliable about which way to toggle, so
        // the click is ignored.
        if (busy_ || !hasList_) return;
        auto t = toggle(followed_);
        Q_UNUSED(t);
    });
    using Followed = di::AsyncValue<std::vector<ShowroomHit>>;
    list_ = container_.listen<Followed>(
        followedShowroomsProvider,
        [this](const Followed*, const Followed& v) {
            // The latest list counts, also while it reloads; none yet counts as not followed.
            hasList_ = v.hasData();
            // Worked out afresh from the whole list on each call, so a showroom that left the list
            // turns the button back. The match is by slug while toggle sends the user id, so both
            // constructor arguments must belong to the same merchant.
            followed_ = false;
            if (const auto* hits = v.valueOrNull())
                for (const ShowroomHit& h : *hits)
                    if (h.businessSlug == businessSlug_) followed_ = true;
            refresh();
        },
        true);
}

void ShowroomFollowButton::refresh() {
    button_->setEnabled(hasList_ && !busy_);
    const QColor ink = followed_ ? kRoomGold : QColor(0xFF16130E);
    // The object name changes with the state, so a lookup by name has to know which state it
    // expects. The style rules select by type and are not affected.
    button_->setObjectName(followed_ ? QStringLiteral("showroomUnfollow") : QStringLiteral("showroomFollow"));
    button_->setIcon(symbols::icon(followed_ ? u"check" : u"add", ink));
    button_->setText(followed_ ? tr2(QStringLiteral("تتابعه"), QStringLiteral("Following")) : tr2(QStringLiteral("تابِع المعرض"), QStringLiteral("Follow")));
    button_->setStyleSheet(followed_ ? QStringLiteral("QPushButton{color:#D4B074;background:transparent;border:1px solid #D4B074;border-radius:14px;"
                                                      "font-weight:700;padding:0 16px;text-align:center;} QPushButton:disabled{color:#6B6250;border-color:#6B6250;}")
                                     : QStringLiteral("QPushButton{color:#16130E;background:#D4B074;border:none;border-radius:14px;font-weight:700;"
                                                      "padding:0 16px;text-align:center;} QPushButton:disabled{background:#6B6250;}"));
}

// wasFollowed is fixed at the click, so a list that reloads during the request changes neither the
// request nor the text shown afterwards.
QCoro::Task<void> ShowroomFollowButton::toggle(bool wasFollowed) {
    QPointer<ShowroomFollowButton> self(this);
    di::ProviderContainer* c = &container_;
    const di::LiveContainer live(c);
    // Set before the first await, so a second click finds the button busy.
    busy_ = true;
    refresh();
    std::exception_ptr failure;
    try {
        KnightFollow follow = c->read(knightFollowProvider);
        co_await follow(sellerUserId_, !wasFollowed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // Runs through a local and not a member, so the shared list is renewed even if the button
        // was destroyed during the request.
        live.invalidate(followedShowroomsProvider);
        if (self)
            showAppSnack(self, wasFollowed ? tr2(QStringLiteral("أُلغيت المتابعة"), QStringLiteral("Unfollowed"))
                                           : tr2(QStringLiteral("تابعت المعرض، وتجده في «المعارض»"),
                                                 QStringLiteral("Followed — you'll find it under Showrooms")));
    } else if (self) {
        const QString lang = RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar");
        // A refusal with its own text for this language is shown as such; any other failure gets
        // the general text.
        showAppSnack(self, ServerRefusals::forError(failure, lang).value_or(roomLoadFailure()));
    }
    if (!self) co_return;
    busy_ = false;
    refresh();
}
