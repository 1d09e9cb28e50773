/*
 * Keeps the freelancer and deal data in memory and answers both repository interfaces from it,
 * with no network and no waiting inside the coroutines. The constructor fills the quote lists,
 * details, services, portfolio and handed-over work from fixed samples dated relative to a start
 * time. Reads copy the stored records and put sample words into the shown language on the copy,
 * while writes change the stored records. Each quote lives twice, in its list and inside its
 * detail, so a method that changes one must write the other too. Ids and keys noted in typed_ mark
 * words that must come back exactly as they were entered.
 */
#include "app/features/freelance/data/freelance_samples.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_accounts.h"
#include "app/core/samples/sample_words.h"
#include "app/features/freelance/domain/freelance_rules.h"

namespace {

// The samples' words in both languages: a sample is made once, in the language of the moment,
// and each read gives its words in the language shown now, so a switch reaches the pages at once.
SampleWords& freelanceWordTable() {
    // Built on the first call, so the table is ready whenever the first sample text is made,
    // whatever the order of static initialisation. Making and following texts must go through this
    // same instance, since the pairs known to one table mean nothing to another.
    static SampleWords words;
    return words;
}

// Argument order matters: Arabic first, English second. Swapping them compiles without complaint
// and shows the wrong language.
QString freelanceWords(const QString& ar, const QString& en) { return freelanceWordTable()(ar, en); }

// The overloads rewrite their argument in place, so they are meant for copies about to be
// returned, not for the stored records.
void freelanceFollow(QString& text) { freelanceWordTable().follow(text); }
void freelanceFollow(std::optional<QString>& text) { freelanceWordTable().follow(text); }
void freelanceFollow(QStringList& texts) {
    for (QString& t : texts) freelanceFollow(t);
}
// Words the user typed are never looked up: a typed title that happens to read like a sample's
// ("Logo design") stays as written.
FreelancerQuote freelanceFollowed(FreelancerQuote q, const QSet<QString>& typed) {
    // The quote's id decides for its title. For example, "q-101" is not in the set and follows the
    // language, while a created "q-new-1" is in it and keeps its title.
    if (!typed.contains(q.id)) freelanceFollow(q.title);
    return q;
}
// Takes the list by value: callers pass the stored vector, the copy is rewritten and returned, and
// the stored one keeps its words.
std::vector<FreelancerQuote> freelanceFollowed(std::vector<FreelancerQuote> quotes, const QSet<QString>& typed) {
    for (FreelancerQuote& q : quotes) q = freelanceFollowed(std::move(q), typed);
    return quotes;
}

}  // namespace

namespace {

// Amounts are passed as text because a read quote holds its minor units as text. The currency is
// not set here, so it stays at the record's default, "EGP".
FreelancerQuote freelanceSampleQuote(const char* id, QString title, const char* amount, const char* status, bool negotiable,
                                     std::optional<QString> validity = std::nullopt, std::optional<QString> contract = std::nullopt) {
    FreelancerQuote q;
    q.id = QString::fromLatin1(id);
    q.title = std::move(title);
    q.amountMinor = QString::fromLatin1(amount);
    q.status = QString::fromLatin1(status);
    q.negotiable = negotiable;
    q.validityEndsAt = std::move(validity);
    q.contractId = std::move(contract);
    return q;
}

// Aggregate initialisation goes by position, so reordering the fields of QuoteMilestone would
// silently swap texts here.
QuoteMilestone freelanceSampleMilestone(QString title, const char* amount, QString due) {
    return QuoteMilestone{std::move(title), QString::fromLatin1(amount), std::move(due)};
}

// `revisions` counts the revisions asked for in total and `open` those still open, so `open`
// should not exceed `revisions`.
Deliverable freelanceSampleWork(const char* id, const char* kind, const char* by, std::optional<QString> ref, std::optional<QString> note,
                                std::optional<qint64> milestone, QString at, qint64 revisions, qint64 open) {
    Deliverable d;
    d.id = QString::fromLatin1(id);
    d.kind = QString::fromLatin1(kind);
    d.submittedBy = QString::fromLatin1(by);
    d.ref = std::move(ref);
    d.note = std::move(note);
    d.milestoneNum = milestone;
    d.createdAt = std::move(at);
    d.revisionCount = revisions;
    d.openRevisionCount = open;
    return d;
}

// A sample quote can go to every account the dev world shows.
bool freelanceSampleKnownAccount(const QString& id) { return sampleAccount(id).has_value(); }

}  // namespace

namespace {
// The samples' dates, whole days from the start of the run, so live quotes stay live.
QString freelanceSampleDay(const QDateTime& start, int days, int hour = 0) {
    // Converted to UTC before the days are added, so the date is the UTC one even when the start
    // was given in another zone.
    const QDateTime d = start.toUTC().addDays(days);
    // The start's time of day is dropped and the given hour used instead. A start of 2030-05-10
    // 21:30 UTC with 7 days and hour 12 gives "2030-05-17T12:00:00Z"; with the default hour the
    // result is midnight at the beginning of that day.
    return QDateTime(d.date(), QTime(hour, 0), QTimeZone::utc()).toString(Qt::ISODate);
}
}  // namespace

// One quote for each of the sent, draft and accepted states. The accepted one already carries a
// contract id, so its deal can be opened straight away; only the sent one has an end of validity.
std::vector<FreelancerQuote> FreelanceSampleBackend::sampleOwnQuotes(const QDateTime& start) {
    return {
        freelanceSampleQuote("q-101", freelanceWords(QStringLiteral("شعار لمخبز"), QStringLiteral("A logo for a bakery")), "250000", "SENT", true,
                             freelanceSampleDay(start, 30)),
        freelanceSampleQuote("q-102", freelanceWords(QStringLiteral("تصوير قائمة الطعام"), QStringLiteral("Menu photography")), "180000", "DRAFT", false),
        freelanceSampleQuote("q-103", freelanceWords(QStringLiteral("صفحة هبوط لموقع"), QStringLiteral("A website landing page")), "600000", "ACCEPTED",
                             false, std::nullopt, QStringLiteral("trade-freelance-work")),
    };
}

// Covers what a client can meet: an open offer, an accepted one with a deal, an accepted one with
// no deal yet (q-203, the case openDeal serves) and a rejected one. Other code here refers to
// these ids, so renaming one means changing the details, the eligibility answer and the work
// below.
std::vector<FreelancerQuote> FreelanceSampleBackend::sampleQuotesForMe(const QDateTime& start) {
    return {
        freelanceSampleQuote("q-201", freelanceWords(QStringLiteral("هوية بصرية لمتجرك"), QStringLiteral("A brand identity for your store")), "350000", "SENT",
                             true, freelanceSampleDay(start, 14)),
        freelanceSampleQuote("q-202", freelanceWords(QStringLiteral("صور المنتجات، 20 قطعة"), QStringLiteral("Product photos, 20 items")), "120000", "ACCEPTED",
                             false, std::nullopt, QStringLiteral("trade-freelance-2")),
        freelanceSampleQuote("q-203", freelanceWords(QStringLiteral("خطة للتواصل الاجتماعي"), QStringLiteral("A social media plan")), "90000", "ACCEPTED", false),
        freelanceSampleQuote("q-204", freelanceWords(QStringLiteral("لافتة المحل"), QStringLiteral("The shop sign")), "75000", "REJECTED", false),
    };
}

// The member order in the class matters: start_ is declared before own_ and forMe_, so it is
// already set when their samples are dated from it. An invalid start is replaced by the current
// time before any date is worked out.
FreelanceSampleBackend::FreelanceSampleBackend(QDateTime start)
    : start_(start.isValid() ? std::move(start) : QDateTime::currentDateTimeUtc()),
      own_(sampleOwnQuotes(start_)),
      forMe_(sampleQuotesForMe(start_)) {
    // Every listed quote gets a detail, even one with no description or milestones, so fetchQuote
    // finds each quote that the lists show.
    for (const FreelancerQuote& q : own_) details_[q.id] = QuoteDetail{q, std::nullopt, {}};
    for (const FreelancerQuote& q : forMe_) details_[q.id] = QuoteDetail{q, std::nullopt, {}};
    // operator[] would add an empty detail for an unknown id, so this must come after the loops
    // and use an id that they entered.
    details_[QStringLiteral("q-101")].description =
        freelanceWords(QStringLiteral("شعار بثلاثة مقترحات وملفات الطباعة."), QStringLiteral("A logo in three proposals, with the print files."));
    // The reference stays valid while other details are added, because std::map does not move its
    // elements.
    QuoteDetail& brand = details_[QStringLiteral("q-201")];
    brand.description = freelanceWords(QStringLiteral("شعار وألوان وخطوط وقالب لمنشورات المتجر."),
                            QStringLiteral("A logo, colours, fonts and a template for the store's posts."));
    // The two amounts add up to the quote's own: 150000 + 200000 = 350000. The due times, noon on
    // days 7 and 13, both fall before the offer's validity ends at midnight on day 14. Keep both
    // in step when changing q-201.
    brand.milestones = {
        freelanceSampleMilestone(freelanceWords(QStringLiteral("المقترحات الأولى"), QStringLiteral("First proposals")), "150000", freelanceSampleDay(start_, 7, 12)),
        freelanceSampleMilestone(freelanceWords(QStringLiteral("الملفات النهائية"), QStringLiteral("Final files")), "200000", freelanceSampleDay(start_, 13, 12)),
    };

    FreelancerService logo;
    logo.id = QStringLiteral("s-1");
    logo.name = freelanceWords(QStringLiteral("تصميم شعار"), QStringLiteral("Logo design"));
    logo.description = freelanceWords(QStringLiteral("ثلاثة مقترحات وتعديلان"), QStringLiteral("Three proposals and two revisions"));
    logo.priceMinor = QStringLiteral("150000");
    logo.estDurationDays = 5;
    logo.status = QStringLiteral("ACTIVE");
    // Starts as a copy of the first service, so whatever is not overwritten below is inherited
    // from it.
    FreelancerService kit = logo;
    kit.id = QStringLiteral("s-2");
    kit.name = freelanceWords(QStringLiteral("هوية بصرية كاملة"), QStringLiteral("A full brand kit"));
    kit.description.reset();
    kit.priceMinor = QStringLiteral("400000");
    kit.estDurationDays = 10;
    kit.status = QStringLiteral("DRAFT");
    // Keeps the first service's description. The price and duration are cleared to show a service
    // that has neither, which pages must handle as null rather than zero.
    FreelancerService posts = logo;
    posts.id = QStringLiteral("s-3");
    posts.name = freelanceWords(QStringLiteral("عشرة منشورات"), QStringLiteral("Ten social posts"));
    posts.priceMinor.reset();
    posts.estDurationDays.reset();
    posts.status = QStringLiteral("PAUSED");
    services_ = {logo, kit, posts};

    FreelancerPortfolio p;
    p.bio = freelanceWords(QStringLiteral("مصمّم هويات بصرية منذ ثماني سنوات، أعمل مع المتاجر الصغيرة."),
                QStringLiteral("A brand designer for eight years, working with small shops."));
    p.skills = {freelanceWords(QStringLiteral("الشعارات"), QStringLiteral("Logos")), freelanceWords(QStringLiteral("الهويات البصرية"), QStringLiteral("Brand identity")),
                freelanceWords(QStringLiteral("التصوير"), QStringLiteral("Photography"))};
    p.languages = {freelanceWords(QStringLiteral("العربية"), QStringLiteral("Arabic")), freelanceWords(QStringLiteral("الإنجليزية"), QStringLiteral("English"))};
    p.remoteOk = true;
    p.servedCities = {freelanceWords(QStringLiteral("القاهرة"), QStringLiteral("Cairo")), freelanceWords(QStringLiteral("الجيزة"), QStringLiteral("Giza"))};
    portfolio_ = p;

    // The key is the contract id of the accepted quote q-202, which is how the deal page of that
    // quote reaches this work. The first entry has one revision asked for and still open.
    work_[QStringLiteral("trade-freelance-2")] = {
        freelanceSampleWork("d-1", "LINK", "user-mona", QStringLiteral("https://drive.example.com/product-photos"),
                            freelanceWords(QStringLiteral("أول عشر صور"), QStringLiteral("The first ten photos")), 1, freelanceSampleDay(start_, -2, 10), 1, 1),
        freelanceSampleWork("d-2", "NOTE", "mock-user-1", std::nullopt,
                            freelanceWords(QStringLiteral("أبقِ الخلفية بيضاء من فضلك"), QStringLiteral("Please keep the background white")), std::nullopt,
                            freelanceSampleDay(start_, -2, 12), 0, 0),
    };
}

// Searches the user's own quotes first, then those sent to the user, and gives null when neither
// has the id. The pointer leads into a vector, so it must not be kept past an insertion, such as
// the one in createQuote.
FreelancerQuote* FreelanceSampleBackend::findQuote(const QString& id) {
    for (std::vector<FreelancerQuote>* list : {&own_, &forMe_})
        for (FreelancerQuote& q : *list)
            if (q.id == id) return &q;
    return nullptr;
}

QCoro::Task<std::vector<FreelancerQuote>> FreelanceSampleBackend::fetchQuotes() { co_return freelanceFollowed(own_, typed_); }

// Only a known sample account can be the client. The exception is thrown inside the coroutine, so
// the caller meets it when awaiting the task.
QCoro::Task<QString> FreelanceSampleBackend::createQuote(QuoteDraft draft) {
    if (!freelanceSampleKnownAccount(draft.clientPublicAccountId)) throw FreelancerException(QStringLiteral("USER_NOT_FOUND"));
    FreelancerQuote q;
    // The counter is shared with services and deliverables, so numbers may skip within one kind: a
    // quote, a service and another quote give "q-new-1", "s-new-2" and "q-new-3".
    q.id = QStringLiteral("q-new-%1").arg(++counter_);
    q.title = draft.title;
    q.amountMinor = QString::number(draft.amountMinor);
    q.status = QStringLiteral("DRAFT");
    q.negotiable = draft.negotiable;
    // Goes to the front, so the newest quote is listed first. This moves the other elements and
    // ends the life of any pointer from findQuote.
    own_.insert(own_.begin(), q);
    // The detail has to be entered along with the list entry; without it fetchQuote would answer
    // "not_found" for a quote that is listed.
    details_[q.id] = QuoteDetail{q, draft.description, {}};
    typed_.insert(q.id);
    co_return q.id;
}

QCoro::Task<> FreelanceSampleBackend::sendQuote(QString quoteId) {
    FreelancerQuote* q = findQuote(quoteId);
    if (!q) throw FreelancerException(QStringLiteral("not_found"));
    q->status = QStringLiteral("SENT");
    // Brings the copy inside the detail up to date, otherwise the detail page would still show the
    // old status.
    details_[quoteId].quote = *q;
    co_return;
}

QCoro::Task<std::vector<FreelancerQuote>> FreelanceSampleBackend::fetchQuotesForMe() { co_return freelanceFollowed(forMe_, typed_); }

QCoro::Task<QuoteDetail> FreelanceSampleBackend::fetchQuote(QString quoteId) {
    const auto it = details_.find(quoteId);
    if (it == details_.end()) throw FreelancerException(QStringLiteral("not_found"));
    // Works on a copy, so the stored detail keeps the words it was made with.
    QuoteDetail d = it->second;
    // The quote's id stands for the whole detail: for a typed quote the description and milestone
    // titles are left alone together with the title.
    if (!typed_.contains(quoteId)) {
        d.quote = freelanceFollowed(std::move(d.quote), typed_);
        freelanceFollow(d.description);
        for (QuoteMilestone& m : d.milestones) freelanceFollow(m.title);
    }
    co_return d;
}

QCoro::Task<QuoteEligibility> FreelanceSampleBackend::fetchEligibility(QString quoteId) {
    // The new user's identity check is still open, which the brand quote's card warns about.
    if (quoteId == u"q-201") co_return QuoteEligibility{false, QStringLiteral("kyc_level_required")};
    // The id is not looked up, so an unknown quote is answered as eligible too.
    co_return QuoteEligibility{true, std::nullopt};
}

// Moves an offer from SENT or VIEWED to ACCEPTED and gives the id of its deal. An unknown id is
// refused with the same code as a wrong state, and a null status matches neither state, so it is
// refused as well.
QCoro::Task<std::optional<QString>> FreelanceSampleBackend::acceptQuote(QString quoteId) {
    FreelancerQuote* q = findQuote(quoteId);
    if (!q || (q->status != QStringLiteral("SENT") && q->status != QStringLiteral("VIEWED")))
        throw FreelancerException(QStringLiteral("QUOTE_INVALID_TRANSITION"));
    // As the server does: an offer past its validity is no longer there to accept.
    if (freelance::quoteExpired(*q, QDateTime::currentDateTimeUtc())) throw FreelancerException(QStringLiteral("QUOTE_EXPIRED"));
    q->status = QStringLiteral("ACCEPTED");
    q->contractId = QStringLiteral("trade-freelance-1");
    details_[quoteId].quote = *q;
    // Passed as const, so the result is a copy and the stored quote keeps its contract id.
    co_return std::as_const(q->contractId);
}

// Allowed from the same two states as accepting, but the validity date plays no part, so an offer
// past its date can still be rejected. After that it can be neither accepted nor rejected again.
QCoro::Task<> FreelanceSampleBackend::rejectQuote(QString quoteId) {
    FreelancerQuote* q = findQuote(quoteId);
    if (!q || (q->status != QStringLiteral("SENT") && q->status != QStringLiteral("VIEWED")))
        throw FreelancerException(QStringLiteral("QUOTE_INVALID_TRANSITION"));
    q->status = QStringLiteral("REJECTED");
    details_[quoteId].quote = *q;
    co_return;
}

QCoro::Task<std::vector<FreelancerService>> FreelanceSampleBackend::fetchServices() {
    std::vector<FreelancerService> out = services_;
    for (FreelancerService& s : out) {
        // Name and description are tracked apart, under keys like "s-1/name" and
        // "s-1/description", so editing one leaves the other following the language.
        if (!typed_.contains(s.id + QStringLiteral("/name"))) freelanceFollow(s.name);
        if (!typed_.contains(s.id + QStringLiteral("/description"))) freelanceFollow(s.description);
    }
    co_return out;
}

QCoro::Task<QString> FreelanceSampleBackend::createService(ServiceDraft draft) {
    FreelancerService s;
    s.id = QStringLiteral("s-new-%1").arg(++counter_);
    s.name = draft.name;
    s.description = draft.description;
    // A draft without a price leaves the field null, which is not the same as a price of "0".
    if (draft.priceMinor) s.priceMinor = QString::number(*draft.priceMinor);
    s.estDurationDays = draft.estDurationDays;
    s.status = draft.active ? QStringLiteral("ACTIVE") : QStringLiteral("DRAFT");
    services_.push_back(s);
    // Both keys are entered even when the description is null; the key forms must match those that
    // fetchServices looks up.
    typed_ << s.id + QStringLiteral("/name") << s.id + QStringLiteral("/description");
    co_return s.id;
}

// Applies only the fields that are set, so a null one cannot be used to clear a value. An edit
// with just a name changes the name, marks "<id>/name" as typed and leaves price, duration,
// description and status alone.
QCoro::Task<> FreelanceSampleBackend::updateService(QString serviceId, ServiceEdit edit) {
    for (FreelancerService& s : services_) {
        if (s.id != serviceId) continue;
        if (edit.name) {
            s.name = edit.name;
            typed_.insert(s.id + QStringLiteral("/name"));
        }
        if (edit.description) {
            s.description = edit.description;
            typed_.insert(s.id + QStringLiteral("/description"));
        }
        if (edit.priceMinor) s.priceMinor = QString::number(*edit.priceMinor);
        if (edit.estDurationDays) s.estDurationDays = edit.estDurationDays;
        if (edit.status) s.status = edit.status;
        co_return;
    }
    // Reached only when no service had the id, since the loop returns after the first match.
    throw FreelancerException(QStringLiteral("not_found"));
}

QCoro::Task<std::optional<FreelancerPortfolio>> FreelanceSampleBackend::fetchPortfolio() {
    std::optional<FreelancerPortfolio> p = portfolio_;
    // One key covers the whole profile, because savePortfolio replaces all of it at once and no
    // field of the sample is left afterwards.
    if (p && !typed_.contains(QStringLiteral("portfolio"))) {
        freelanceFollow(p->bio);
        freelanceFollow(p->skills);
        freelanceFollow(p->languages);
        freelanceFollow(p->servedCities);
    }
    co_return p;
}

QCoro::Task<> FreelanceSampleBackend::savePortfolio(FreelancerPortfolio portfolio) {
    portfolio_ = std::move(portfolio);
    typed_.insert(QStringLiteral("portfolio"));
    co_return;
}

QCoro::Task<std::vector<Deliverable>> FreelanceSampleBackend::list(QString dealId) {
    const auto it = work_.find(dealId);
    // A deal without any work is an ordinary case, so it gives an empty list and not an exception.
    if (it == work_.end()) co_return std::vector<Deliverable>{};
    std::vector<Deliverable> out = it->second;
    for (Deliverable& d : out)
        if (!typed_.contains(d.id)) freelanceFollow(d.note);
    co_return out;
}

// Adds work in the name of the fixed user "mock-user-1", the same id the sample note carries. The
// deal id is not checked: operator[] starts a new list for a deal that had none.
QCoro::Task<> FreelanceSampleBackend::submit(QString dealId, QString kind, std::optional<qint64> milestoneNum, std::optional<QString> note,
                                            std::optional<QString> ref) {
    Deliverable d;
    d.id = QStringLiteral("d-new-%1").arg(++counter_);
    d.kind = kind;
    d.submittedBy = QStringLiteral("mock-user-1");
    d.ref = std::move(ref);
    d.note = std::move(note);
    d.milestoneNum = milestoneNum;
    d.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    work_[dealId].push_back(d);
    // Keeps the note as written when list() brings the other notes into the shown language.
    typed_.insert(d.id);
    co_return;
}

// Searches the work of all deals, since the caller gives no deal id. The reason is not kept; only
// the counts rise, so d-1 goes from 1 asked and 1 open to 2 and 2.
QCoro::Task<> FreelanceSampleBackend::requestRevision(QString deliverableId, QString) {
    for (auto& [deal, list] : work_)
        for (Deliverable& d : list)
            if (d.id == deliverableId) {
                ++d.revisionCount;
                ++d.openRevisionCount;
                co_return;
            }
    throw FreelanceDealException(QStringLiteral("not_found"));
}

// Gives an accepted quote its deal. For example, q-203 starts out accepted without a contract and
// holds "trade-freelance-3" afterwards. Failures use the deal exception, unlike the other quote
// methods, because this call belongs to the deal repository.
QCoro::Task<QString> FreelanceSampleBackend::openDeal(QString quoteId) {
    FreelancerQuote* q = findQuote(quoteId);
    if (!q || q->status != QStringLiteral("ACCEPTED")) throw FreelanceDealException(QStringLiteral("QUOTE_INVALID_TRANSITION"));
    q->contractId = QStringLiteral("trade-freelance-3");
    details_[quoteId].quote = *q;
    // Dereferencing is sound here because the id was set just above.
    co_return std::as_const(*q->contractId);
}
