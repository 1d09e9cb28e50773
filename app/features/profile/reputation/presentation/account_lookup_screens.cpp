/*
 * Builds the account search screen, the public trust panel and the public profile screen. A search
 * goes from the field through submit to AccountLookupController, whose states come back to render,
 * and a found account opens the profile with the account already attached. The profile shows that
 * account at once or else loads it by its raw id through publicProfileControllerProvider, then
 * adds the trust panel and the score cards. The panel redraws when its record arrives or when the
 * viewer's own profile changes whose account it is. Each redraw empties its area before filling
 * it.
 */
#include "app/features/profile/reputation/presentation/account_lookup_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/l10n/shown_dates.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/state_message.h"
#include "app/core/router/app_router.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/home/data/home_services.h"
#include "app/features/profile/reputation/presentation/reputation_widgets.h"
#include "app/core/widgets/shown_with_holder.h"
#include "app/core/l10n/shown_numbers.h"

namespace {

const QColor kLookupMuted(0xFF8A93A6);
const QColor kLookupLight(0xFFF2EEE6);
const QColor kLookupRed(0xFFE26B6B);
const QColor kLookupGold(0xFFD4B074);

// Upper-cases every edit in place, keeping the caret where it was.
void lookupUpperCaseEdits(QLineEdit* field) {
    // textEdited fires for the user's edits and not for setText, so the setText below does not
    // call this handler again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        // setText moves the caret to the end, so its place is noted first; min keeps it inside the
        // new text if upper-casing changed the length.
        const int cursor = field->cursorPosition();
        field->setText(upper);
        field->setCursorPosition(std::min<int>(cursor, upper.size()));
    });
}

QString lookupDate(const std::optional<QDateTime>& t) {
    if (!t) return QString();
    // The day is taken in local time: 22:30 UTC is already the next day for a viewer at UTC+3.
    return shown::day(t->toLocalTime().date());
}

QWidget* lookupMessage(const QString& icon, const QString& title, const std::optional<QString>& detail, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("findAccountMessage"));
    auto* l = new QVBoxLayout(w);
    QLabel* i = new QLabel(w);
    symbols::setGlyph(i, icon, 36);
    l->addWidget(i, 0, Qt::AlignHCenter);
    QLabel* t = rep_ui::text(title, w, kLookupLight, 14, 700);
    t->setAlignment(Qt::AlignCenter);
    t->setObjectName(QStringLiteral("findAccountMessageText"));
    l->addWidget(t);
    if (detail) {
        QLabel* d = rep_ui::text(*detail, w, kLookupMuted, 12);
        d->setAlignment(Qt::AlignCenter);
        l->addWidget(d);
    }
    return w;
}

QString lookupScreenError(const QString& code) {
    if (code == u"lookup_rate_limited" || code == u"lookup_network_error") return accountLookupErrorText(code);
    // Any other code gets the general sentence: accountLookupErrorText has no case for
    // "lookup_unavailable" and so falls to its last line.
    return accountLookupErrorText(QStringLiteral("lookup_unavailable"));
}

}  // namespace

// --- find an account ---

FindAccountScreen::FindAccountScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      controller_(std::make_shared<AccountLookupController>(container.read(accountLookupRepositoryProvider))) {
    QVBoxLayout* col = rep_ui::page(this, QStringLiteral("findAccountScreen"), tr2(QStringLiteral("البحث عن حساب"), QStringLiteral("Find an account")));
    col->addWidget(rep_ui::text(tr2(QStringLiteral("أدخل رقم حساب CorvelPay (KX-XXXXXX) للعثور على حساب."),
                                    QStringLiteral("Enter a CorvelPay account number (KX-XXXXXX) to find an account.")),
                                this, kLookupMuted, 13));
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("findAccountInput"));
    field_->setPlaceholderText(QStringLiteral("KX-XXXXXX"));
    // The account number is Latin text and reads left to right in the Arabic layout too.
    field_->setLayoutDirection(Qt::LeftToRight);
    field_->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // The input hints above only steer on-screen keyboards, so typed lower case is corrected here.
    lookupUpperCaseEdits(field_);
    connect(field_, &QLineEdit::returnPressed, this, &FindAccountScreen::submit);
    col->addWidget(field_);
    invalid_ = rep_ui::text(accountLookupErrorText(QStringLiteral("lookup_invalid")), this, kLookupRed, 12);
    invalid_->setObjectName(QStringLiteral("findAccountInvalid"));
    invalid_->hide();
    col->addWidget(invalid_);
    search_ = new GoldCtaButton(tr2(QStringLiteral("بحث"), QStringLiteral("Search")), [this] { submit(); }, false, this);
    search_->setObjectName(QStringLiteral("findAccountSearch"));
    col->addWidget(search_);
    result_ = new QWidget(this);
    result_->setObjectName(QStringLiteral("findAccountResult"));
    // render fills this layout through result_->layout(), so it must exist before the first
    // render.
    new QVBoxLayout(result_);
    col->addWidget(result_);

    auto* link = new QWidget;
    auto* ll = new QHBoxLayout(link);
    ll->setContentsMargins(0, 0, 0, 0);
    QLabel* store = new QLabel(link);
    symbols::setGlyph(store, u"storefront", 22);
    ll->addWidget(store);
    auto* texts = new QVBoxLayout;
    texts->addWidget(rep_ui::text(tr2(QStringLiteral("تبحث عن تاجر؟"), QStringLiteral("Looking for a merchant?")), link, kLookupLight, 14, 700));
    texts->addWidget(rep_ui::text(tr2(QStringLiteral("ابحث في المعارض باسم التاجر"), QStringLiteral("Search the showrooms by name")), link, kLookupMuted, 12));
    ll->addLayout(texts, 1);
    QLabel* chevron = new QLabel(link);
    symbols::setGlyph(chevron, layoutDirection() == Qt::RightToLeft ? u"chevron_left" : u"chevron_right", 20);
    ll->addWidget(chevron);
    AppCardOptions o;
    di::ProviderContainer* c = &container_;
    o.onTap = [c] { rep_ui::pushNamed(*c, QStringLiteral("showrooms"), {}); };
    auto* card = new AppCard(link, o, this);
    card->setObjectName(QStringLiteral("findAccountShowrooms"));
    col->addWidget(card);
    col->addStretch();

    listener_ = controller_->addListener([this](const AccountLookupState&, const AccountLookupState& next) { render(next); });
    render(controller_->state());
}

// The listener captures this, and the shared controller could outlive the screen, so the listener
// has to go first.
FindAccountScreen::~FindAccountScreen() { controller_->removeListener(listener_); }

void FindAccountScreen::submit() {
    field_->clearFocus();
    controller_->search(field_->text());
}

void FindAccountScreen::render(const AccountLookupState& s) {
    // Only this status shows the red line, and any other state hides it again.
    invalid_->setVisible(s.status == AccountLookupStatus::invalidFormat);
    const bool loading = s.status == AccountLookupStatus::loading;
    search_->setLoading(loading);
    // The button loses its action while a search runs, so pressing it does not start a second one,
    // and gets it back with the next state that is not loading.
    if (loading) search_->setAction({});
    else search_->setAction([this] { submit(); });
    rep_ui::clear(result_);
    QLayout* l = result_->layout();
    QWidget* shown = nullptr;
    switch (s.status) {
    case AccountLookupStatus::idle:
    // A malformed number leaves the idle hint here, since the red line under the field already
    // reports it.
    case AccountLookupStatus::invalidFormat: {
        QLabel* hint = rep_ui::text(tr2(QStringLiteral("ستظهر نتيجة البحث هنا."), QStringLiteral("Search results will appear here.")), result_, kLookupMuted, 12);
        hint->setAlignment(Qt::AlignCenter);
        hint->setObjectName(QStringLiteral("findAccountIdleHint"));
        shown = hint;
        break;
    }
    case AccountLookupStatus::loading: {
        shown = centredSpinner(86, AppSpinner::Look{22, kLookupGold, 2}, result_);
        break;
    }
    case AccountLookupStatus::success: {
        // The success state carries an account, so the dereference holds. The copy is captured by
        // the tap handler, which can run after s is gone.
        const PublicAccount a = *s.account;
        di::ProviderContainer* c = &container_;
        shown = new PublicAccountResult(a, [c, a] {
            // The account travels with the route besides its id, which lets the profile open
            // without a second lookup.
            rep_ui::pushNamed(*c, QStringLiteral("public-profile"), {{QStringLiteral("publicAccountId"), a.publicAccountId}}, a);
        }, result_);
        break;
    }
    case AccountLookupStatus::notFound:
        shown = lookupMessage(QStringLiteral("search_off"), accountLookupErrorText(QStringLiteral("lookup_not_found")),
                              tr2(QStringLiteral("تأكّد من الرقم وحاول مرة أخرى."), QStringLiteral("Check the number and try again.")), result_);
        break;
    case AccountLookupStatus::error:
        shown = lookupMessage(QStringLiteral("cloud_off"), lookupScreenError(s.errorCode.value_or(QString())), std::nullopt, result_);
        break;
    }
    // Every case of the switch sets shown, so no null reaches the layout.
    l->addWidget(shown);
}

// --- the public trust panel ---

QString publicStandingWarning(const QString& standing) {
    if (standing == u"CLOSED")
        return tr2(QStringLiteral("أُغلق هذا الحساب. لا ترسل مالًا لمن يدّعي أنّه صاحبه."),
                   QStringLiteral("This account is closed. Do not send money to anyone who claims to own it."));
    // Reached for every standing but CLOSED; showRecord asks only when the standing is not ACTIVE.
    return tr2(QStringLiteral("هذا الحساب موقوف حاليًّا، ولا يمكن بدء صفقة معه الآن. لا ترسل لصاحبه مالًا خارج CorvelPay مهما كان السبب."),
               QStringLiteral("This account is suspended for now and no deal can be started with it. Do not send its owner money outside "
                              "Corvel Pay, whatever the reason."));
}

QString lastCompletedDealLine(const std::optional<QString>& at) {
    // An absent time and one that cannot be parsed both end as an invalid QDateTime and give the
    // same line.
    const QDateTime t = at ? QDateTime::fromString(*at, Qt::ISODateWithMs) : QDateTime();
    if (!t.isValid()) return tr2(QStringLiteral("لم يُكمل صفقة بعد"), QStringLiteral("No completed deal yet"));
    return tr2(QStringLiteral("آخر صفقة مكتملة: "), QStringLiteral("Last completed deal: ")) + lookupDate(t);
}

QList<QPair<QString, QString>> guaranteedDealQuery(const PublicTrustRecordDto& record, const std::optional<QString>& panelName) {
    QList<QPair<QString, QString>> q{{QStringLiteral("withAccount"), record.publicAccountId}};
    // A panel name that is set wins even when blank; then the query holds the account number
    // alone. Without a panel name the record's name is used.
    const QString name = (panelName ? *panelName : record.displayName.value_or(QString())).trimmed();
    if (!name.isEmpty()) q.append({QStringLiteral("with"), name});
    return q;
}

PublicTrustPanel::PublicTrustPanel(di::ProviderContainer& container, QString publicAccountId, std::optional<QString> displayName,
                                   bool ownAccount, QWidget* parent)
    : QWidget(parent), container_(container), publicAccountId_(std::move(publicAccountId)), displayName_(std::move(displayName)), own_(ownAccount) {
    setObjectName(QStringLiteral("publicTrustPanel"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    // The panel takes no room until showRecord has something to show.
    hide();
    using Record = di::AsyncValue<std::optional<PublicTrustRecordDto>>;
    // The member is used for the key because the parameter was moved from in the initialiser list.
    di::bindTo<Record, QString>(bindings_, container_, publicTrustRecordProvider(publicAccountId_), [this](const Record& v) {
        // There are two layers of absence: no value yet gives a null pointer, and a finished read
        // may hold an empty optional. Both reach showRecord as nullopt.
        const auto* record = v.isLoading() ? nullptr : v.valueOrNull();
        showRecord(record ? *record : std::nullopt);
    });
}

void PublicTrustPanel::setOwnAccount(bool own) {
    if (own == own_) return;
    own_ = own;
    // A copy is passed because showRecord takes a reference and assigns record_ itself.
    const std::optional<PublicTrustRecordDto> record = record_;
    showRecord(record);
}

void PublicTrustPanel::showRecord(const std::optional<PublicTrustRecordDto>& record) {
    // Kept so that setOwnAccount can redraw without asking for the record again.
    record_ = record;
    rep_ui::clear(this);
    QLayout* l = layout();
    if (!record) {
        hide();
        return;
    }
    // A closed or suspended account gets the warning alone: the return below keeps the deal
    // button, the last deal and the reviews away.
    if (record->standing != u"ACTIVE") {
        QLabel* warn = rep_ui::iconText(u"warning", publicStandingWarning(record->standing), this, kLookupRed, 13, 700);
        warn->setObjectName(QStringLiteral("trustRecordStanding"));
        warn->setStyleSheet(warn->styleSheet() + QStringLiteral("background: #22E26B6B; border: 1px solid #E26B6B; border-radius: 12px; padding: 10px;"));
        l->addWidget(warn);
        widgets::setShownWithHolder(this, true);
        return;
    }
    // The button names the account shown, and only when the record is that account's.
    const bool sameAccount = record->publicAccountId.trimmed().toUpper() == publicAccountId_.trimmed().toUpper();
    if (!own_ && sameAccount) {
        // The button outlives this call and record_ can be replaced, so the handler keeps its own
        // copies.
        const PublicTrustRecordDto r = *record;
        const std::optional<QString> name = displayName_;
        di::ProviderContainer* c = &container_;
        auto* deal = new GoldCtaButton(tr2(QStringLiteral("ابدأ صفقة مضمونة معه"), QStringLiteral("Start a guaranteed deal")), [c, r, name] {
            if (AppRouter* router = deal_nav::routerOf(*c)) router->pushNamed(QStringLiteral("trade-create"), {}, guaranteedDealQuery(r, name));
        }, false, this);
        deal->setObjectName(QStringLiteral("trustRecordStartDeal"));
        l->addWidget(deal);
        QLabel* note = rep_ui::text(tr2(QStringLiteral("يُحفظ مالك عند CorvelPay حتى تستلم، ثم يصل إلى هذا الحساب وحده."),
                                        QStringLiteral("Your money is held by Corvel Pay until you receive, then goes to this account only.")),
                                    this, kLookupMuted, 12);
        note->setAlignment(Qt::AlignCenter);
        l->addWidget(note);
    }
    QLabel* last = rep_ui::text(lastCompletedDealLine(record->lastCompletedTradeAt), this, kLookupLight, 13);
    last->setAlignment(Qt::AlignCenter);
    last->setObjectName(QStringLiteral("trustRecordLastDeal"));
    l->addWidget(last);
    if (!record->recentReviews.empty()) {
        l->addWidget(rep_ui::text(tr2(QStringLiteral("آخر ما كتبه المشترون"), QStringLiteral("What buyers wrote lately")), this, kLookupLight, 14, 800));
        int i = 0;
        for (const PublicTrustReviewDto& review : record->recentReviews) {
            QFrame* box = rep_ui::panel(QStringLiteral("trustRecordReview_%1").arg(i++), this);
            QLabel* stars = rep_ui::starsLabel(review.score, box, kLookupGold, 14);
            stars->setObjectName(QStringLiteral("trustRecordReviewStars"));
            box->layout()->addWidget(stars);
            // A review may run in either direction; the isolation keeps it from reordering the
            // text around it.
            box->layout()->addWidget(rep_ui::text(bidi::isolate(review.text), box, kLookupLight, 13));
            box->layout()->addWidget(rep_ui::text(tr2(QStringLiteral("مشترٍ موثّق · "), QStringLiteral("Verified buyer · ")) + lookupDate(review.createdAt),
                                                  box, kLookupMuted, 11));
            l->addWidget(box);
        }
    }
    widgets::setShownWithHolder(this, true);
}

// --- the public profile ---

bool isOwnPublicAccount(const di::AsyncValue<AccountProfile>& profile, const QString& publicAccountId) {
    const AccountProfile* p = profile.valueOrNull();
    // No profile or no number gives empty text, and the test below then says false, so two empty
    // numbers never count as a match.
    const QString mine = p ? p->publicAccountId.value_or(QString()).trimmed().toUpper() : QString();
    return !mine.isEmpty() && mine == publicAccountId.trimmed().toUpper();
}

namespace {

// Parameters are taken by value: the coroutine can suspend, and references to the caller's strings
// might be gone when it resumes.
QCoro::Task<PublicAccount> lookupPublicProfile(std::shared_ptr<AccountLookupRepository> repo, QString rawId) {
    const std::optional<QString> id = PublicAccountId::normalizeValid(rawId);
    // Thrown inside the coroutine, so it reaches the screen as the provider's error, just as a
    // failed lookup does, but without a call to the repository.
    if (!id) throw AccountLookupException(QStringLiteral("lookup_invalid"));
    auto task = repo->lookupAccount(*id);
    co_return co_await std::move(task);
}

}  // namespace

// The key is the id as received, not the normalised one, so the screen has to bind and invalidate
// with the same rawId_.
const di::FutureProviderFamily<PublicAccount, QString> publicProfileControllerProvider{
    "publicProfileControllerProvider",
    [](di::Ref& ref, const QString& rawId) { return lookupPublicProfile(ref.watch(accountLookupRepositoryProvider), rawId); }, true};

PublicProfileScreen::PublicProfileScreen(di::ProviderContainer& container, QString rawId, std::optional<PublicAccount> account, QWidget* parent)
    : QWidget(parent), container_(container), rawId_(std::move(rawId)) {
    body_ = rep_ui::page(this, QStringLiteral("publicProfileScreen"), tr2(QStringLiteral("الملف العام"), QStringLiteral("Public profile")));
    // The own-account check follows the viewer's profile as it loads.
    di::bindTo<di::AsyncValue<AccountProfile>>(bindings_, container_, accountProfileControllerProvider, [this](const di::AsyncValue<AccountProfile>& p) {
        // No panel exists while the account loads or after an error; showAccount reads the profile
        // itself when it makes one.
        if (panel_) panel_->setOwnAccount(isOwnPublicAccount(p, shownAccountId_));
    });
    // An account handed over by the opener is shown as it is, and this screen follows no lookup
    // for it.
    if (account) {
        showAccount(*account);
        return;
    }
    di::bindTo<di::AsyncValue<PublicAccount>, QString>(bindings_, container_, publicProfileControllerProvider(rawId_),
                                                       [this](const di::AsyncValue<PublicAccount>& v) { follow(v); });
}

void PublicProfileScreen::clearBody() {
    // The page's title stays first.
    while (QLayoutItem* item = body_->count() > 1 ? body_->takeAt(1) : nullptr) {
        // Deleting a layout item does not delete its widget, and a stretch has no widget at all,
        // so the two are handled apart.
        if (QWidget* w = item->widget()) {
            // deleteLater waits for the event loop; until then the old widget must be neither
            // visible nor found by its object name.
            w->hide();
            w->setObjectName(QString());
            w->deleteLater();
        }
        delete item;
    }
    // The panel was among the removed widgets, so the profile binding must not find the old
    // pointer.
    panel_ = nullptr;
}

void PublicProfileScreen::follow(const di::AsyncValue<PublicAccount>& v) {
    clearBody();
    // Loading is tested first, so a reload shows the spinner even if v still carries an earlier
    // value or error.
    if (v.isLoading() || (!v.hasData() && !v.hasError())) {
        QWidget* waiting = centredSpinner(120, AppSpinner::Look{28, kLookupGold, 2}, this);
        waiting->setObjectName(QStringLiteral("publicProfileLoading"));
        body_->addWidget(waiting);
        return;
    }
    if (v.hasError()) {
        QString code = QStringLiteral("lookup_unavailable");
        try {
            // Rethrowing recovers the exception's type; one that is not an AccountLookupException
            // keeps "lookup_unavailable".
            std::rethrow_exception(v.error());
        } catch (const AccountLookupException& e) {
            code = e.code();
        } catch (...) {
        }
        showError(code);
        return;
    }
    showAccount(*v.valueOrNull());
}

void PublicProfileScreen::showError(const QString& code) {
    di::ProviderContainer* c = &container_;
    // Copies for the retry handler, whose invalidation leads to follow and so to the removal of
    // this very message.
    const QString raw = rawId_;
    auto* message = new StateMessage(symbols::icon(u"person_off"), accountLookupErrorText(code), [c, raw] {
        // Drops this id's result so that it loads again.
        c->invalidate(publicProfileControllerProvider(raw));
    }, StateMessage::Alignment::start, this);
    message->setObjectName(QStringLiteral("publicProfileError"));
    body_->addWidget(message);
}

void PublicProfileScreen::showAccount(const PublicAccount& a) {
    body_->addWidget(new PublicAccountResult(a, {}, this));
    // Set before the panel exists, because the profile binding compares against it as soon as
    // panel_ is set.
    shownAccountId_ = a.publicAccountId;
    // Reads the profile as it stands now; later changes come through the binding made in the
    // constructor.
    const bool own = isOwnPublicAccount(container_.read(accountProfileControllerProvider), a.publicAccountId);
    panel_ = new PublicTrustPanel(container_, a.publicAccountId, a.displayName, own, this);
    body_->addWidget(panel_);
    body_->addWidget(new TrustScoreCard(container_, false, a.publicAccountId, this));
    body_->addWidget(new SellerRatingSummaryCard(container_, a.publicAccountId, this));
    body_->addStretch();
}
