/*
 * Reads a person's commission earnings from the server, or from fixed samples, and publishes them
 * as list and detail state. The JSON readers at the top are lenient: they accept camelCase and
 * snake_case keys, turn unrecognised words into an unknown value and drop entries that lack what
 * identifies them. Repositories return parsed bundles or throw EarningsException, whose code the
 * two controllers place in their error state. Each controller starts loading in its constructor
 * and checks a liveness token after every await, since it may be destroyed while a request is
 * running. The provider at the end picks the repository by environment.
 */
#include "app/features/wallet/data/earnings_repository.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"
#include "app/core/network/path_segment.h"

namespace {
// A value that is not a string becomes empty text, which matches none of the known words and so
// ends as unknown.
QString earningsWireText(const json::Value& v) { return v.isString() ? v.toString().trimmed().toLower() : QString(); }

// Missing, non-string and blank values all become nullopt, so callers need no separate test for
// empty text.
std::optional<QString> earningsTrimmed(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Falls through to the second key when the first is blank or not a string, not just when it is
// absent.
std::optional<QString> earningsAliased(const json::Object& o, QStringView a, QStringView b) {
    if (auto t = earningsTrimmed(o[a])) return t;
    return earningsTrimmed(o[b]);
}

// Amounts may arrive as text or as a number. Text is trimmed and read as an integer; everything
// else is left to tryParseMinorUnits.
std::optional<MinorUnits> earningsMinor(const json::Value& v) {
    if (v.isString()) return parseDecimalInteger(v.toString().trimmed());
    return tryParseMinorUnits(v);
}

// The currency is set only together with an amount, so a sample without an amount has neither.
CommissionEarning earningsMock(const char* id, EarningRole role, EarningStatus status, EarningSource source,
                               std::optional<qint64> amount, const char* at) {
    CommissionEarning e;
    e.id = QString::fromLatin1(id);
    e.role = role;
    e.status = status;
    e.source = source;
    if (amount) {
        e.amountMinor = MinorUnits(*amount);
        e.currency = QStringLiteral("EGP");
    }
    e.accruedAt = QString::fromLatin1(at);
    return e;
}

EarningStatusChange earningsStep(std::optional<EarningStatus> from, EarningStatus to, const char* at, std::optional<QString> reason = std::nullopt) {
    return EarningStatusChange{from, to, std::move(reason), QString::fromLatin1(at)};
}
}  // namespace

// Case and outer spaces do not matter: " Under_Review " gives underReview. A word missing from
// this list gives unknown, which EarningStatusChange::tryFromJson treats as a reason to drop the
// step.
EarningStatus earningStatusFromWire(const json::Value& v) {
    const QString t = earningsWireText(v);
    if (t == QStringLiteral("accrued")) return EarningStatus::accrued;
    if (t == QStringLiteral("under_review")) return EarningStatus::underReview;
    if (t == QStringLiteral("approved")) return EarningStatus::approved;
    if (t == QStringLiteral("rejected")) return EarningStatus::rejected;
    if (t == QStringLiteral("on_hold_dispute")) return EarningStatus::onHoldDispute;
    if (t == QStringLiteral("paid")) return EarningStatus::paid;
    if (t == QStringLiteral("cancelled")) return EarningStatus::cancelled;
    return EarningStatus::unknown;
}

// An unrecognised role does not reject the earning; it is kept with the role unknown.
EarningRole earningRoleFromWire(const json::Value& v) {
    const QString t = earningsWireText(v);
    if (t == QStringLiteral("agent")) return EarningRole::agent;
    if (t == QStringLiteral("supervisor")) return EarningRole::supervisor;
    if (t == QStringLiteral("field_marketer")) return EarningRole::fieldMarketer;
    if (t == QStringLiteral("delivery_rep")) return EarningRole::deliveryRep;
    return EarningRole::unknown;
}

EarningSource earningSourceFromWire(const json::Value& v) {
    const QString t = earningsWireText(v);
    if (t == QStringLiteral("operation")) return EarningSource::operation;
    if (t == QStringLiteral("task")) return EarningSource::task;
    if (t == QStringLiteral("activation")) return EarningSource::activation;
    if (t == QStringLiteral("delivery")) return EarningSource::delivery;
    return EarningSource::unknown;
}

// Up to 12 characters come back whole. Beyond that four leading and six trailing ones remain: the
// 16 characters ABCDEFGHIJKLMNOP become ABCD…KLMNOP.
QString custodyShortReference(const QString& reference) {
    const QString t = reference.trimmed();
    if (t.size() <= 12) return t;
    // Both ends stay: a reference is read out from its start, and told apart by its end.
    qsizetype head = 4;
    // QString counts UTF-16 units, so a cut can fall inside a surrogate pair. If the fourth unit
    // opens a pair, the head shrinks to three; the tail likewise drops to five when it would begin
    // with the second half of one.
    if (t.at(head - 1).isHighSurrogate()) --head;
    qsizetype tail = 6;
    if (t.at(t.size() - tail).isLowSurrogate()) --tail;
    return t.left(head) + QStringLiteral("…") + t.right(tail);
}

// Makes server text fit for a single line. Control characters become spaces first, because
// simplified() collapses whitespace but would leave others, such as a null or delete character, in
// place. "late\n\tproof" ends as "late proof", and text made only of such characters as nullopt.
std::optional<QString> sanitizeEarningReason(const json::Value& v) {
    if (!v.isString()) return std::nullopt;
    QString t = v.toString();
    for (QChar& c : t)
        if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char(' ');
    t = t.simplified();
    if (t.isEmpty()) return std::nullopt;
    // The ellipsis comes on top of the limit, so a shortened reason is 301 units long.
    if (t.size() > 300) t = t.left(300) + QStringLiteral("…");
    return t;
}

// Only the id is required. Other fields that cannot be read become unknown or stay empty, and
// isDisplayable decides later whether the earning is shown.
std::optional<CommissionEarning> CommissionEarning::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    const std::optional<QString> id = earningsTrimmed(o[u"id"]);
    if (!id) return std::nullopt;
    CommissionEarning e;
    e.id = *id;
    e.role = earningRoleFromWire(o[u"role"]);
    e.status = earningStatusFromWire(o[u"status"]);
    // The key is chosen by presence, not by content: an amountMinor holding null hides a filled
    // amount_minor. The source type below follows the same rule, while accruedAt does try its
    // second spelling.
    e.amountMinor = earningsMinor(o.contains(u"amountMinor") ? o[u"amountMinor"] : o[u"amount_minor"]);
    e.currency = earningsTrimmed(o[u"currency"]);
    e.source = earningSourceFromWire(o.contains(u"sourceType") ? o[u"sourceType"] : o[u"source_type"]);
    e.accruedAt = earningsAliased(o, u"accruedAt", u"accrued_at");
    return e;
}

// A step must lead to a recognised status, or it is dropped.
std::optional<EarningStatusChange> EarningStatusChange::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    EarningStatusChange c;
    c.toStatus = earningStatusFromWire(o.contains(u"toStatus") ? o[u"toStatus"] : o[u"to_status"]);
    if (c.toStatus == EarningStatus::unknown) return std::nullopt;
    // Keeps two cases apart: no previous status at all leaves fromStatus empty, while one that is
    // present but unrecognised becomes unknown.
    if (o.contains(u"fromStatus") || o.contains(u"from_status"))
        c.fromStatus = earningStatusFromWire(o.contains(u"fromStatus") ? o[u"fromStatus"] : o[u"from_status"]);
    c.reason = sanitizeEarningReason(o[u"reason"]);
    // The first key holding non-blank text wins, so the order matters when several are sent.
    for (QStringView key : {u"changedAt", u"created_at", u"createdAt", u"changed_at"})
        if (auto t = earningsTrimmed(o[key])) {
            c.changedAt = t;
            break;
        }
    return c;
}

// Unreadable entries are skipped one by one and the rest keep the server's order, on which
// currentReason relies when times are missing.
std::vector<EarningStatusChange> EarningStatusChange::listFromJson(const json::Value& v) {
    std::vector<EarningStatusChange> out;
    if (!v.isArray()) return out;
    for (const json::Value& e : v.toArray())
        if (auto c = tryFromJson(e)) out.push_back(*c);
    return out;
}

// Accepts the earning nested under "earning" or spread over the object itself; the history is read
// from the outer object in both shapes. If "earning" is present but unreadable, the flat form is
// not tried.
std::optional<EarningDetail> EarningDetail::tryFromJson(const json::Object& d) {
    const std::optional<CommissionEarning> e =
        CommissionEarning::tryFromJson(d.contains(u"earning") ? d[u"earning"] : json::Value(d));
    if (!e) return std::nullopt;
    return EarningDetail{*e, EarningStatusChange::listFromJson(d[u"history"])};
}

// Finds the reason of the latest step that led to the present status. Times are compared as text,
// which follows real time as long as they share one format and zone. With matching steps dated
// 2026-06-06 and then 2026-06-05, the second is skipped and the first stays. On equal times, or if
// either is missing, the later entry in the list wins.
std::optional<QString> EarningDetail::currentReason() const {
    const EarningStatusChange* choice = nullptr;
    for (const EarningStatusChange& step : history) {
        if (step.toStatus != earning.status || !step.reason) continue;
        if (choice && step.changedAt && choice->changedAt && *step.changedAt < *choice->changedAt) continue;
        choice = &step;
    }
    return choice ? choice->reason : std::nullopt;
}

// Entries that cannot be parsed and entries that are not displayable are left out silently, so the
// result may be shorter than the server's list, or empty.
std::vector<CommissionEarning> parseDisplayableEarnings(const json::Value& raw) {
    std::vector<CommissionEarning> out;
    if (!raw.isArray()) return out;
    for (const json::Value& v : raw.toArray())
        if (auto e = CommissionEarning::tryFromJson(v); e && e->isDisplayable()) out.push_back(*e);
    return out;
}

EarningsBundle EarningsBundle::fromJson(const json::Object& d) {
    return EarningsBundle{parseDisplayableEarnings(d.contains(u"earnings") ? d[u"earnings"] : d[u"items"])};
}

// A 404 depends on the request: for one earning it means that earning is not found, for the list
// it is reported as not authorized. Other statuses below 500, such as 429, are temporary errors. A
// 500 and above, or a failure with no positive status, ends as a network error.
EarningsException mapEarningsFailure(const HttpFailure& f, bool oneEarning) {
    using K = HttpFailure::Kind;
    if (f.isTimeout() || f.kind() == K::ConnectionError) return EarningsException(QStringLiteral("earnings_network_error"));
    const int s = f.status();
    if (s == 401) return EarningsException(QStringLiteral("session_required"));
    if (s == 403) return EarningsException(QStringLiteral("earnings_not_authorized"));
    if (s == 404) return EarningsException(oneEarning ? QStringLiteral("earnings_not_found") : QStringLiteral("earnings_not_authorized"));
    if (s > 0 && s < 500) return EarningsException(QStringLiteral("earnings_temporary_error"));
    return EarningsException(QStringLiteral("earnings_network_error"));
}

QString earningRequestPath(const QString& id) { return QStringLiteral("/api/v1/me/earnings/") + pathSegment(id); }

// Static and given its own share of the client, so the request does not need the repository to
// outlive it.
QCoro::Task<json::Object> HttpEarningsRepository::get(std::shared_ptr<HttpClient> client, QString path, bool oneEarning) {
    HttpResponse reply;
    try {
        auto t = client->get(std::move(path));
        reply = co_await std::move(t);
    } catch (const HttpFailure& f) {
        throw mapEarningsFailure(f, oneEarning);
    }
    const json::Value& body = reply.body;
    // Requires success to be a real boolean true; the string "true" or a missing flag counts as
    // malformed even with a 2xx status.
    if (!body.isObject() || !(body["success"].isBool() && body["success"].toBool()) || !body["data"].isObject())
        throw EarningsException(QStringLiteral("malformed_response"));
    // Returned as a copy because the reply belongs to this coroutine's frame and goes away with
    // it.
    co_return json::Object(body["data"].toObject());
}

QCoro::Task<EarningsBundle> HttpEarningsRepository::fetchMyEarnings() {
    QString path = QStringLiteral("/api/v1/me/earnings");
    auto t = get(client_, std::move(path), false);
    const json::Object data = co_await std::move(t);
    co_return EarningsBundle::fromJson(data);
}

QCoro::Task<EarningDetail> HttpEarningsRepository::fetchEarningDetail(QString id) {
    auto t = get(client_, earningRequestPath(id), true);
    const json::Object data = co_await std::move(t);
    const std::optional<EarningDetail> detail = EarningDetail::tryFromJson(data);
    if (!detail) throw EarningsException(QStringLiteral("malformed_response"));
    // Gives the same code as a 404, so opening by id cannot show an earning that the list leaves
    // out.
    if (!detail->earning.isDisplayable()) throw EarningsException(QStringLiteral("earnings_not_found"));
    co_return *detail;
}

std::vector<CommissionEarning> MockEarningsRepository::all() {
    return {
        earningsMock("ERN-1001", EarningRole::agent, EarningStatus::accrued, EarningSource::activation, 15000, "2026-06-20T09:30:00Z"),
        earningsMock("ERN-1002", EarningRole::deliveryRep, EarningStatus::underReview, EarningSource::delivery, 8000, "2026-06-18T14:05:00Z"),
        earningsMock("ERN-1003", EarningRole::agent, EarningStatus::approved, EarningSource::operation, 22500, "2026-06-12T11:00:00Z"),
        earningsMock("ERN-1004", EarningRole::agent, EarningStatus::onHoldDispute, EarningSource::task, 5000, "2026-06-10T08:15:00Z"),
        earningsMock("ERN-1005", EarningRole::deliveryRep, EarningStatus::rejected, EarningSource::delivery, std::nullopt, "2026-06-05T16:40:00Z"),
    };
}

// Each history begins with the accrual at the earning's own time and ends at its current status.
// Only the dispute and rejection steps carry a reason, so for ERN-1005 currentReason returns the
// text of the rejection, and for ERN-1003 nothing.
std::vector<EarningStatusChange> MockEarningsRepository::historyFor(const CommissionEarning& e) {
    std::vector<EarningStatusChange> h{EarningStatusChange{std::nullopt, EarningStatus::accrued, std::nullopt, e.accruedAt}};
    switch (e.status) {
    case EarningStatus::underReview: h.push_back(earningsStep(EarningStatus::accrued, EarningStatus::underReview, "2026-06-19T10:00:00Z")); break;
    case EarningStatus::approved:
        h.push_back(earningsStep(EarningStatus::accrued, EarningStatus::underReview, "2026-06-13T10:00:00Z"));
        h.push_back(earningsStep(EarningStatus::underReview, EarningStatus::approved, "2026-06-14T10:00:00Z"));
        break;
    case EarningStatus::onHoldDispute:
        h.push_back(earningsStep(EarningStatus::accrued, EarningStatus::onHoldDispute, "2026-06-11T09:00:00Z",
                                 tr2(QStringLiteral("بانتظار مراجعة نزاع متعلق بالعملية."), QStringLiteral("Awaiting review of a dispute related to the operation."))));
        break;
    case EarningStatus::rejected:
        h.push_back(earningsStep(EarningStatus::accrued, EarningStatus::rejected, "2026-06-06T09:00:00Z",
                                 tr2(QStringLiteral("لم تستوفِ العملية شروط احتساب العمولة."), QStringLiteral("The operation did not meet the commission eligibility requirements."))));
        break;
    default: break;
    }
    return h;
}

QCoro::Task<EarningsBundle> MockEarningsRepository::fetchMyEarnings() { co_return EarningsBundle{all()}; }

QCoro::Task<EarningDetail> MockEarningsRepository::fetchEarningDetail(QString id) {
    for (const CommissionEarning& e : all())
        if (e.id == id) {
            // Leaving the loop leads to the throw below, so a hidden sample and an unknown id get
            // the same answer.
            if (!e.isDisplayable()) break;
            co_return EarningDetail{e, historyFor(e)};
        }
    throw EarningsException(QStringLiteral("earnings_not_found"));
}

// The unreachable co_return turns the function into a coroutine, so the refusal reaches the caller
// through the awaited task, where the controllers catch it.
QCoro::Task<EarningsBundle> UnavailableEarningsRepository::fetchMyEarnings() {
    throw EarningsException(QStringLiteral("earnings_not_authorized"));
    co_return EarningsBundle{};
}

QCoro::Task<EarningDetail> UnavailableEarningsRepository::fetchEarningDetail(QString) {
    throw EarningsException(QStringLiteral("earnings_not_authorized"));
    co_return EarningDetail{};
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle. By the time load() is called, repository_ is already set.
EarningsListController::EarningsListController(std::shared_ptr<EarningsRepository> repository)
    : di::StateNotifier<EarningsListState>(EarningsListState{}), repository_(std::move(repository)) {
    load();
}

QCoro::Task<> EarningsListController::load() { return run(this, aliveToken(), repository_); }

// self is a raw pointer and may be used after an await only once alive has been checked. The
// repository is held by value, so it lasts until the request is over.
QCoro::Task<> EarningsListController::run(EarningsListController* self, std::weak_ptr<void> alive,
                                          std::shared_ptr<EarningsRepository> repository) {
    // Runs before the first suspension, so a reload at once replaces the old bundle or error with
    // the default state.
    self->setState(EarningsListState{});
    try {
        auto t = repository->fetchMyEarnings();
        EarningsBundle bundle = co_await std::move(t);
        if (alive.expired()) co_return;
        self->setState(EarningsListState{EarningsPhase::ready, std::move(bundle), QString()});
    } catch (const EarningsException& e) {
        // The wait may also end in an exception after the controller is gone, so this path needs
        // its own check before touching self.
        if (alive.expired()) co_return;
        self->setState(EarningsListState{EarningsPhase::error, EarningsBundle{}, e.code()});
    }
}

EarningDetailController::EarningDetailController(std::shared_ptr<EarningsRepository> repository, QString id)
    : di::StateNotifier<EarningDetailState>(EarningDetailState{}), repository_(std::move(repository)), id_(std::move(id)) {
    load();
}

QCoro::Task<> EarningDetailController::load() { return run(this, aliveToken(), repository_, id_); }

// Follows the list controller's pattern; the id is copied into the frame as well, since id_
// disappears with the controller.
QCoro::Task<> EarningDetailController::run(EarningDetailController* self, std::weak_ptr<void> alive,
                                           std::shared_ptr<EarningsRepository> repository, QString id) {
    self->setState(EarningDetailState{});
    try {
        auto t = repository->fetchEarningDetail(id);
        EarningDetail detail = co_await std::move(t);
        if (alive.expired()) co_return;
        self->setState(EarningDetailState{EarningsPhase::ready, std::move(detail), QString()});
    } catch (const EarningsException& e) {
        if (alive.expired()) co_return;
        self->setState(EarningDetailState{EarningsPhase::error, std::nullopt, e.code()});
    }
}

// Only staging talks to the server, so the HTTP client is not watched elsewhere. In prod each
// fetch ends in earnings_not_authorized. Dev leaves the switch and gets the samples.
const di::Provider<std::shared_ptr<EarningsRepository>> earningsRepositoryProvider{
    "earningsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<EarningsRepository> {
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableEarningsRepository>();
        case AppEnv::staging: return std::make_shared<HttpEarningsRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockEarningsRepository>();
    }};
