/*
 * Looks up showrooms by search text or by what the member follows, from the server or from
 * samples, and delays search text while someone is typing. Server replies go through `hits`, which
 * picks a list out of the `data` object and builds each entry with `fromJson`; failures become a
 * `ShowroomException` carrying a short code. The sample directory overrides both lookups and never
 * touches its null client. Providers choose the directory by environment and load the followed
 * list.
 */
#include "app/features/profile/reputation/data/showroom_directory.h"
#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/samples/sample_showrooms.h"
#include "app/core/samples/sample_world.h"
#include "app/core/network/mapped_send.h"

namespace {
// Turns any JSON value into text, so a field of an unexpected type does not fail the entry. The
// number 1500 becomes `"1500"`, and an object or array becomes its serialized JSON.
QString showroomText(const json::Value& v, const QString& fallback) {
    if (v.isNull()) return fallback;
    if (v.isString()) return v.toString();
    if (v.isNumber()) return QString::fromLatin1(v.numberText());
    if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromUtf8(json::serialize(v));
}
}  // namespace

ShowroomHit ShowroomHit::fromJson(const json::Object& o) {
    ShowroomHit h;
    h.businessName = showroomText(o.value(u"businessName"), QString());
    h.businessSlug = showroomText(o.value(u"businessSlug"), QString());
    // Only a JSON `true` counts as verified; the text `"true"` or the number 1 does not.
    h.isVerified = o.value(u"isVerified").isBool() && o.value(u"isVerified").toBool();
    const json::Value& account = o.value(u"accountNumber");
    if (!account.isNull()) {
        // Stricter than the other fields: null leaves the account unset, and anything else that is
        // not text rejects the entry.
        if (!account.isString()) throw ShowroomFormatError("ShowroomHit: accountNumber is not text");
        h.accountNumber = account.toString();
    }
    const json::Value& offerings = o.value(u"offerings");
    // An `offerings` value that is not an array gives no offerings, and elements that are not
    // objects are skipped. A null price reads as `"0"`.
    if (offerings.isArray())
        for (const json::Value& e : offerings.toArray())
            if (e.isObject())
                h.offerings.push_back({showroomText(e.toObject().value(u"title"), QString()),
                                       showroomText(e.toObject().value(u"priceMinor"), QStringLiteral("0"))});
    return h;
}

std::vector<ShowroomHit> ShowroomDirectoryRepository::hits(const json::Value& body, QStringView key) {
    const json::Object& data = ContractRead::objectOrEmptyOf(body.toObject().value(u"data"));
    return ContractRead::listOf(data.value(key), &ShowroomHit::fromJson);
}

// Accepts `error` as an object with a text `code` or as plain text. Unlike `rep_http::bodyCode` it
// ignores a top-level `code`, and an empty code counts as none, so callers always get a non-empty
// one.
QString ShowroomDirectoryRepository::code(const HttpFailure& f) {
    if (!f.response() || !f.response()->body.isObject()) return QStringLiteral("unavailable");
    const json::Value& error = f.response()->body.toObject().value(u"error");
    QString c;
    if (error.isObject() && error.toObject().value(u"code").isString()) c = error.toObject().value(u"code").toString();
    else if (error.isString()) c = error.toString();
    return c.isEmpty() ? QStringLiteral("unavailable") : c;
}

QCoro::Task<std::vector<ShowroomHit>> ShowroomDirectoryRepository::search(QString query) {
    const QString q = query.trimmed();
    if (q.size() < 2) co_return std::vector<ShowroomHit>{};
    // The copy keeps the client alive in the coroutine frame while the request is pending. After
    // the await only static helpers are used, so nothing reads the repository's members again.
    auto client = client_;
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/showroom/search");
    r.query = {{QStringLiteral("q"), q}, {QStringLiteral("limit"), QStringLiteral("20")}};
    auto sending = sendMapped(client, std::move(r), [&](const HttpFailure& f) { return ShowroomException(code(f)); });
    HttpResponse reply = co_await std::move(sending);
    co_return hits(reply.body, u"results");
}

QCoro::Task<std::vector<ShowroomHit>> ShowroomDirectoryRepository::following() {
    auto client = client_;
    HttpResponse reply;
    // Only the request sits inside the `try`, so an error from reading the entries is not turned
    // into a `ShowroomException`.
    try {
        auto task = client->get(QStringLiteral("/api/v1/showroom/following"));
        reply = co_await std::move(task);
    } catch (const HttpFailure& f) {
        throw ShowroomException(code(f));
    }
    co_return hits(reply.body, u"showrooms");
}

// The scheduled callback captures `this`, so a pending one must be cancelled before the object
// goes.
ShowroomQueryDebounce::~ShowroomQueryDebounce() {
    if (cancel_) cancel_();
}

void ShowroomQueryDebounce::changed(const QString& text) {
    // Each change drops the one still waiting. With changes at 0 ms and 200 ms, only the second
    // text is applied, at about 550 ms.
    if (cancel_) cancel_();
    cancel_ = schedule_(350, [this, text] {
        // Cleared before `apply_` runs: if `apply_` leads to another `changed`, the new cancel
        // must not be wiped afterwards.
        cancel_ = nullptr;
        apply_(text.trimmed());
    });
}

void ShowroomQueryDebounce::submitted(const QString& text) { apply_(text.trimmed()); }

std::vector<ShowroomHit> SampleShowroomDirectory::samples() const {
    // The two stores the directory knows, as their showrooms show them; the followed one is
    // the dev store.
    std::vector<ShowroomHit> out;
    // The order matters: `following` returns the first entry, so the own store must stay in front.
    for (const char* slug : {kSampleOwnStoreSlug, "nile-store"}) {
        const SampleShowroom* s = sampleShowroom(QString::fromLatin1(slug));
        if (!s) continue;
        ShowroomHit h;
        h.businessName = tr2(s->nameAr, s->nameEn);
        h.businessSlug = s->slug;
        // For the own store a given `ownVerified_` callback decides. Without one, and for the
        // other store, the sample's own flag is used.
        h.isVerified = s->slug == QLatin1String(kSampleOwnStoreSlug) && ownVerified_ ? ownVerified_() : s->verified;
        if (!s->accountNumber.isEmpty()) h.accountNumber = s->accountNumber;
        for (const SampleShowroomProduct& p : s->products) h.offerings.push_back({tr2(p.titleAr, p.titleEn), QString::number(p.priceMinor)});
        out.push_back(std::move(h));
    }
    return out;
}

QCoro::Task<std::vector<ShowroomHit>> SampleShowroomDirectory::search(QString query) {
    const QString q = query.trimmed();
    std::vector<ShowroomHit> out;
    if (q.size() < 2) co_return out;
    // Matches the name in the language `tr2` picked, or the account number, ignoring case. Slugs
    // and offerings are not searched.
    for (const ShowroomHit& h : samples())
        if (h.businessName.contains(q, Qt::CaseInsensitive) || h.accountNumber.value_or(QString()).contains(q, Qt::CaseInsensitive)) out.push_back(h);
    co_return out;
}

QCoro::Task<std::vector<ShowroomHit>> SampleShowroomDirectory::following() {
    // `front()` needs at least one sample, so one of the slugs listed in `samples` must resolve.
    std::vector<ShowroomHit> out{samples().front()};
    co_return out;
}

const di::Provider<std::shared_ptr<ShowroomDirectoryRepository>> showroomDirectoryRepositoryProvider{
    "showroomDirectoryRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ShowroomDirectoryRepository> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) {
            std::function<bool()> verified;
            if (const std::shared_ptr<SampleWorld> world = ref.watch(sampleWorldProvider))
                verified = [weak = std::weak_ptr<SampleWorld>(world)] {
                    const auto w = weak.lock();
                    return w && w->verified();
                };
            return std::make_shared<SampleShowroomDirectory>(std::move(verified));
        }
        return std::make_shared<ShowroomDirectoryRepository>(ref.watch(dioProvider));
    }};

const di::FutureProvider<std::vector<ShowroomHit>> followedShowroomsProvider{
    "followedShowroomsProvider",
    [](di::Ref& ref) -> QCoro::Task<std::vector<ShowroomHit>> {
        // The local holds the repository for as long as the coroutine is suspended on it.
        auto repo = ref.read(showroomDirectoryRepositoryProvider);
        co_return co_await repo->following();
    },
    true};
