/*
 * Fetches complaints, fees, region status and feedback results, turns their JSON into plain
 * records, and maps codes to bilingual text. Complaint and fee replies pass through
 * supportDataOrThrow() before fromJson(), and an HttpFailure from the client goes on to the caller
 * unchanged. The region and feedback repositories catch that failure and throw an exception with a
 * code instead, which messageForError() or feedbackErrorText() puts into words. The providers at
 * the end choose between samples and the server from the app's configuration.
 */
#include "app/features/support/data/support_records.h"

#include <QRegularExpression>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/http_client.h"

namespace {

// Accepts a value sent either as a string or as a number, so 250 and "250" read the same. Other
// kinds, such as null or a boolean, become an empty string.
QString supportText(const json::Value& v) {
    if (v.isString()) return v.toString();
    if (v.isNumber()) return QString::fromLatin1(v.numberText());
    return QString();
}

// Keeps "not given" apart from "given but empty": an empty string in the reply stays a present,
// empty text, while null gives nothing.
std::optional<QString> supportOptionalText(const json::Value& o, const char* key) {
    const json::Value& v = o[key];
    if (v.isString() || v.isNumber()) return supportText(v);
    return std::nullopt;
}

// A whole number written in ASCII digits, with an optional minus sign.
std::optional<qint64> supportWhole(const QString& text) {
    // Fifteen digits stay far below the qint64 limit of about 9.2e18, so the conversion can't
    // overflow. " 250 " passes after trimming; "2.5", "+5" and an empty string don't.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,15}$"));
    if (!whole.match(text.trimmed()).hasMatch()) return std::nullopt;
    return text.trimmed().toLongLong();
}

// Returns a reference into the reply's own body, so the reply must outlive its use; the callers
// keep it in a local variable. Success has to be a JSON true: a 1 or the string "true" is refused
// with the given code.
const json::Value& supportDataOrThrow(const HttpResponse& reply, const char* code) {
    const json::Value& body = reply.body;
    if (!(body["success"].isBool() && body["success"].toBool()) || !body["data"].isObject()) throw SupportStateError(code);
    return body["data"];
}

}  // namespace

// Reads leniently: a list that isn't an array gives no complaints, and an entry that isn't an
// object is skipped without losing the others. Missing texts don't drop an entry.
AccountComplaintsDto AccountComplaintsDto::fromJson(const json::Value& data) {
    AccountComplaintsDto dto;
    const json::Value& list = data["complaints"];
    if (!list.isArray()) return dto;
    for (const json::Value& item : list.toArray()) {
        if (!item.isObject()) continue;
        AccountComplaintsComplaintDto c;
        c.ref = supportText(item["ref"]);
        c.topic = supportText(item["topic"]);
        c.body = supportText(item["body"]);
        c.status = supportText(item["status"]);
        // Only a string counts as an answer. With null, or any other kind, the field stays unset,
        // which marks a complaint without a reply.
        if (item["answer"].isString()) c.answer = item["answer"].toString();
        dto.complaints.push_back(c);
    }
    return dto;
}

// The first three rates fall back to an empty string, which feePercentText() shows as a dash. The
// arbitration values stay unset instead, so a caller can tell that the server gave none.
AccountFeesDto AccountFeesDto::fromJson(const json::Value& data) {
    AccountFeesDto f;
    f.platformFeeRateBps = supportText(data["platform_fee_rate_bps"]);
    f.vatRateBps = supportText(data["vat_rate_bps"]);
    f.cardFeeBps = supportText(data["card_fee_bps"]);
    f.arbitrationFeeBps = supportOptionalText(data, "arbitration_fee_bps");
    f.arbitrationMinMinor = supportOptionalText(data, "arbitration_min_minor");
    f.arbitrationMaxMinor = supportOptionalText(data, "arbitration_max_minor");
    return f;
}

// The client is taken by value: the coroutine's frame then holds a share of it for as long as the
// request is pending.
QCoro::Task<AccountComplaintsDto> fetchMyComplaints(std::shared_ptr<HttpClient> client) {
    const QString path = QStringLiteral("/api/v1/account/complaints");
    HttpResponse reply = co_await client->get(path);
    co_return AccountComplaintsDto::fromJson(supportDataOrThrow(reply, "complaints_unavailable"));
}

QCoro::Task<QString> fileComplaint(std::shared_ptr<HttpClient> client, QString topic, QString body) {
    const QString path = QStringLiteral("/api/v1/account/complaints");
    const json::Value request(json::Object{{QStringLiteral("topic"), topic}, {QStringLiteral("body"), body.trimmed()}});
    HttpResponse reply = co_await client->post(path, request);
    // The reference may be text or a number. An empty result means that the reply carried neither;
    // it is not an error raised here.
    const json::Value& ref = reply.body["data"]["ref"];
    co_return (ref.isString() || ref.isNumber()) ? supportText(ref) : QString();
}

QCoro::Task<AccountFeesDto> fetchAccountFees(std::shared_ptr<HttpClient> client) {
    const QString path = QStringLiteral("/api/v1/account/fees");
    HttpResponse reply = co_await client->get(path);
    co_return AccountFeesDto::fromJson(supportDataOrThrow(reply, "fees_unavailable"));
}

// One answered and one open complaint, so both the set and the unset answer can be seen without a
// server. It is a coroutine only to match the type of fetchMyComplaints().
QCoro::Task<AccountComplaintsDto> sampleComplaints() {
    AccountComplaintsDto dto;
    dto.complaints.push_back({QStringLiteral("C-24017"), QStringLiteral("PAYMENT"),
                              tr2(QStringLiteral("تأخّر وصول تحويل من محفظتي."), QStringLiteral("A transfer from my wallet arrived late.")),
                              QStringLiteral("ANSWERED"),
                              tr2(QStringLiteral("وصل التحويل بعد مراجعة البنك. نعتذر عن التأخير."),
                                  QStringLiteral("The transfer arrived after the bank's review. Sorry for the delay."))});
    dto.complaints.push_back({QStringLiteral("C-24102"), QStringLiteral("DEAL"),
                              tr2(QStringLiteral("البائع لم يرد على رسائلي."), QStringLiteral("The seller does not answer my messages.")),
                              QStringLiteral("OPEN"), std::nullopt});
    co_return dto;
}

// Values use the wire's units, as text: 250 basis points show as 2.5%, 1400 as 14%, and a minimum
// of 5000 minor units as 50.
QCoro::Task<AccountFeesDto> sampleFees() {
    AccountFeesDto f;
    f.platformFeeRateBps = QStringLiteral("250");
    f.vatRateBps = QStringLiteral("1400");
    f.cardFeeBps = QStringLiteral("0");
    f.arbitrationFeeBps = QStringLiteral("500");
    f.arbitrationMinMinor = QStringLiteral("5000");
    f.arbitrationMaxMinor = QStringLiteral("250000");
    co_return f;
}

// Basis points are hundredths of a percent, and the arithmetic stays in integers: 1400 gives 14%,
// and 250 splits into 2 and 50 and gives 2.5%. Text that isn't a whole number gives a dash, so a
// missing rate doesn't look like a free one.
QString feePercentText(const QString& bps, bool arabic) {
    const std::optional<qint64> v = supportWhole(bps);
    if (!v) return QStringLiteral("—");
    const QString sign = arabic ? QStringLiteral("٪") : QStringLiteral("%");
    const qint64 whole = *v / 100;
    const qint64 hundredths = std::abs(*v % 100);
    if (hundredths == 0) return QString::number(whole) + sign;
    // Padding to two digits keeps the place value: 1405 leaves 5, written "05", for 14.05%;
    // unpadded it would read 14.5%. Zero was handled above, so at most one trailing zero can be
    // left to cut.
    QString frac = QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
    if (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    return QString::number(whole) + QLatin1Char('.') + frac + sign;
}

// Divides minor units by 100: 5000 gives 50 and 12345 gives 123.45. Unlike the percentage, a
// fraction keeps both digits, so 5050 gives 50.50. Text that isn't a whole number gives a dash.
QString feePoundText(const QString& minor) {
    const std::optional<qint64> v = supportWhole(minor);
    if (!v) return QStringLiteral("—");
    if (*v % 100 == 0) return QString::number(*v / 100);
    return QStringLiteral("%1.%2").arg(*v / 100).arg(std::abs(*v % 100), 2, 10, QLatin1Char('0'));
}

const QStringList& complaintTopics() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A code added here also needs a branch in complaintTopicLabel(), or it is shown
    // as "Other".
    static const QStringList topics{QStringLiteral("DEAL"), QStringLiteral("PAYMENT"), QStringLiteral("ACCOUNT"),
                                    QStringLiteral("PRIVACY"), QStringLiteral("OTHER")};
    return topics;
}

QString complaintTopicLabel(const QString& code) {
    if (code == QLatin1String("DEAL")) return tr2(QStringLiteral("صفقة"), QStringLiteral("A deal"));
    if (code == QLatin1String("PAYMENT")) return tr2(QStringLiteral("دفع أو مال"), QStringLiteral("Payment or money"));
    if (code == QLatin1String("ACCOUNT")) return tr2(QStringLiteral("حسابي ورقمي السرّي"), QStringLiteral("My account and PIN"));
    if (code == QLatin1String("PRIVACY")) return tr2(QStringLiteral("بياناتي وخصوصيّتي"), QStringLiteral("My data and privacy"));
    // Serves OTHER as well as a code not known here, so a topic added on the server still gets a
    // label.
    return tr2(QStringLiteral("أخرى"), QStringLiteral("Other"));
}

// --- Region status ---

RegionAvailability regionAvailabilityFromWire(const json::Value& value) {
    // Case and surrounding spaces are ignored, so " Open " matches. A value that isn't text or
    // isn't known maps to unknown, which lets the region stay in the list with an "Unspecified"
    // status.
    if (!value.isString()) return RegionAvailability::unknown;
    const QString w = value.toString().trimmed().toLower();
    if (w == QLatin1String("open")) return RegionAvailability::open;
    if (w == QLatin1String("expanding")) return RegionAvailability::expanding;
    if (w == QLatin1String("full")) return RegionAvailability::full;
    if (w == QLatin1String("closed_temporarily")) return RegionAvailability::closedTemporarily;
    if (w == QLatin1String("closed")) return RegionAvailability::closed;
    return RegionAvailability::unknown;
}

RegionMemberRole regionMemberRoleFromWire(const json::Value& value) {
    if (!value.isString()) return RegionMemberRole::unknown;
    // Folded to upper case because the role codes are written that way; the status codes above are
    // folded to lower case.
    const QString w = value.toString().trimmed().toUpper();
    if (w == QLatin1String("AGENT")) return RegionMemberRole::agent;
    if (w == QLatin1String("FIELD_MARKETER")) return RegionMemberRole::fieldMarketer;
    if (w == QLatin1String("DELIVERY_REP")) return RegionMemberRole::deliveryRep;
    return RegionMemberRole::unknown;
}

// Accepts keys in camelCase or snake_case, with the camelCase one tried first. An entry without a
// region id is refused, although the id is only tested for presence and not stored.
std::optional<MyRegionStatus> MyRegionStatus::tryFromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    const json::Object& o = v.toObject();
    const json::Value* id = o.find(u"regionId");
    // An explicit null counts as missing, so the second spelling still gets its turn.
    if (!id || id->isNull()) id = o.find(u"region_id");
    if (!id || id->isNull()) return std::nullopt;
    // A blank value is passed over too: with "regionCode" holding only spaces and "region_code"
    // holding "CAI", the result is "CAI". If neither has text the result is empty, and the entry
    // is still kept.
    const auto alias = [&](const char* camel, const char* snake) {
        for (const char* key : {camel, snake}) {
            const json::Value& x = v[key];
            if (x.isString() && !x.toString().trimmed().isEmpty()) return x.toString().trimmed();
        }
        return QString();
    };
    MyRegionStatus s;
    s.regionCode = alias("regionCode", "region_code");
    s.regionName = alias("regionName", "region_name");
    const json::Value* type = o.find(u"memberType");
    if (!type || type->isNull()) type = o.find(u"member_type");
    s.role = type ? regionMemberRoleFromWire(*type) : RegionMemberRole::unknown;
    s.availability = regionAvailabilityFromWire(v["status"]);
    // Only a JSON true counts; a missing or non-boolean value means the region is shown as not
    // accepting.
    s.accepting = v["accepting"].isBool() && v["accepting"].toBool();
    return s;
}

// Entries that can't be read are left out and the rest keep the server's order. Duplicates are not
// merged.
std::vector<MyRegionStatus> MyRegionStatus::listFromJson(const json::Value& value) {
    std::vector<MyRegionStatus> out;
    if (!value.isArray()) return out;
    for (const json::Value& item : value.toArray())
        if (auto s = tryFromJson(item)) out.push_back(*s);
    return out;
}

// Order matters: failures without an HTTP answer, status 0 among them, are sorted out before
// single codes are compared. Server errors share their code, so a 503 leads to the "check your
// connection" message. Statuses without a case, such as 429, become a temporary error.
RegionStatusException HttpRegionStatusRepository::mapError(const HttpFailure& f) {
    const int status = f.status();
    if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError || status == 0 || status >= 500)
        return RegionStatusException(QStringLiteral("region_status_network_error"));
    if (status == 401) return RegionStatusException(QStringLiteral("session_required"));
    if (status == 403) return RegionStatusException(QStringLiteral("region_status_not_authorized"));
    if (status == 404) return RegionStatusException(QStringLiteral("region_status_not_found"));
    return RegionStatusException(QStringLiteral("region_status_temporary_error"));
}

QCoro::Task<std::vector<MyRegionStatus>> HttpRegionStatusRepository::fetchMyRegionStatus() {
    const QString path = QStringLiteral("/api/v1/me/region-status");
    // Declared outside the try block because the body is read after it. Only an HttpFailure is
    // translated; other exceptions pass through as they are.
    HttpResponse reply;
    try {
        reply = co_await client_->get(path);
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    const json::Value& body = reply.body;
    // An empty array is a valid answer and means no regions. Data of another kind is an error, so
    // that a broken reply isn't shown as "not a member".
    if (!(body["success"].isBool() && body["success"].toBool()) || !body["data"].isArray())
        throw RegionStatusException(QStringLiteral("malformed_response"));
    co_return MyRegionStatus::listFromJson(body["data"]);
}

QCoro::Task<std::vector<MyRegionStatus>> MockRegionStatusRepository::fetchMyRegionStatus() {
    co_return std::vector<MyRegionStatus>{
        {QStringLiteral("CAI-NASR"), tr2(QStringLiteral("مدينة نصر"), QStringLiteral("Nasr City")), RegionMemberRole::agent,
         RegionAvailability::open, true},
        {QStringLiteral("GIZ-DOKKI"), tr2(QStringLiteral("الدقي"), QStringLiteral("Dokki")), RegionMemberRole::deliveryRep,
         RegionAvailability::full, false},
    };
}

QCoro::Task<std::vector<MyRegionStatus>> UnavailableRegionStatusRepository::fetchMyRegionStatus() {
    throw RegionStatusException(QStringLiteral("region_status_not_authorized"));
    // Not reached, but a co_return makes this function a coroutine. Without it the exception would
    // leave the call itself instead of arriving where the task is awaited.
    co_return std::vector<MyRegionStatus>{};
}

namespace region_status_copy {
QString title() { return tr2(QStringLiteral("حالة مناطقي"), QStringLiteral("My region status")); }
QString intro() {
    return tr2(QStringLiteral("هذه حالة المناطق المسجَّل بها كعضو ميداني."),
               QStringLiteral("These are the regions where you are registered as a field member."));
}
QString empty() {
    return tr2(QStringLiteral("لست عضوًا في أي منطقة حاليًا."), QStringLiteral("You are not currently a member of any region."));
}
QString roleLabel() { return tr2(QStringLiteral("دورك"), QStringLiteral("Your role")); }
QString roleLabelFor(RegionMemberRole role) {
    // Written without a default, so a compiler that warns about unhandled enum values can point
    // here when a role is added. Unknown falls through to the text below.
    switch (role) {
    case RegionMemberRole::agent: return tr2(QStringLiteral("وكيل"), QStringLiteral("Agent"));
    case RegionMemberRole::fieldMarketer: return tr2(QStringLiteral("مسوّق ميداني"), QStringLiteral("Field marketer"));
    case RegionMemberRole::deliveryRep: return tr2(QStringLiteral("مندوب توصيل"), QStringLiteral("Delivery representative"));
    case RegionMemberRole::unknown: break;
    }
    return tr2(QStringLiteral("غير محدد"), QStringLiteral("Unspecified"));
}
QString statusLabelFor(RegionAvailability a) {
    switch (a) {
    case RegionAvailability::open: return tr2(QStringLiteral("مفتوحة"), QStringLiteral("Open"));
    case RegionAvailability::expanding: return tr2(QStringLiteral("قيد التوسّع"), QStringLiteral("Expanding"));
    case RegionAvailability::full: return tr2(QStringLiteral("مكتملة"), QStringLiteral("Full"));
    case RegionAvailability::closedTemporarily: return tr2(QStringLiteral("مغلقة مؤقتًا"), QStringLiteral("Temporarily closed"));
    case RegionAvailability::closed: return tr2(QStringLiteral("مغلقة"), QStringLiteral("Closed"));
    case RegionAvailability::unknown: break;
    }
    // The Arabic differs from the role's "Unspecified" because these labels take the feminine
    // form, to agree with the word for region.
    return tr2(QStringLiteral("غير محددة"), QStringLiteral("Unspecified"));
}
QString acceptingLabel() { return tr2(QStringLiteral("تستقبل أعضاء"), QStringLiteral("Accepting members")); }
QString notAcceptingLabel() { return tr2(QStringLiteral("لا تستقبل حاليًا"), QStringLiteral("Not accepting now")); }
// Takes the codes that mapError() and the fetches throw. Being refused and not being found share
// one text. malformed_response and region_status_temporary_error have no branch and get the
// general one at the end.
QString messageForError(const QString& code) {
    if (code == QLatin1String("session_required"))
        return tr2(QStringLiteral("انتهت صلاحية الجلسة. فضلًا سجّل الدخول مرة أخرى للمتابعة."),
                   QStringLiteral("Your session has expired. Sign in again to continue."));
    if (code == QLatin1String("region_status_not_authorized") || code == QLatin1String("region_status_not_found"))
        return tr2(QStringLiteral("هذه الخدمة غير متاحة لحسابك حاليًا."),
                   QStringLiteral("This service is not currently available for your account."));
    if (code == QLatin1String("region_status_network_error"))
        return tr2(QStringLiteral("تعذّر الاتصال بالخادم. تحقّق من اتصالك بالإنترنت وحاول مرة أخرى."),
                   QStringLiteral("Could not connect to the server. Check your internet connection and try again."));
    return tr2(QStringLiteral("حدث خطأ مؤقت. حاول مرة أخرى."), QStringLiteral("A temporary error occurred. Try again."));
}
}  // namespace region_status_copy

// --- Feedback ---

FeedbackException HttpFeedbackRepository::mapError(const HttpFailure& f) {
    const int status = f.status();
    // Tested before the 4xx range, which contains 429 and would otherwise report it as
    // unavailable. A 503, or a failure with status 0, falls to the last code.
    if (status == 429) return FeedbackException(QStringLiteral("feedback_rate_limited"));
    if (status >= 400 && status <= 499) return FeedbackException(QStringLiteral("feedback_unavailable"));
    return FeedbackException(QStringLiteral("feedback_failed"));
}

QCoro::Task<FeedbackDelivery> HttpFeedbackRepository::sendFeedback(QString note, std::optional<QString> appVersion,
                                                                   QString platform) {
    json::Object body{{QStringLiteral("note"), note}};
    // An unknown version is left out of the request rather than sent as an empty string; the
    // platform is sent either way.
    if (appVersion && !appVersion->isEmpty()) body.insert(QStringLiteral("app_version"), *appVersion);
    body.insert(QStringLiteral("platform"), platform);
    const QString path = QStringLiteral("/api/v1/chat/feedback");
    HttpResponse reply;
    try {
        reply = co_await client_->post(path, json::Value(body));
    } catch (const HttpFailure& f) {
        throw mapError(f);
    }
    // Only an explicit false is a failure. A reply without the flag is accepted, unlike in
    // supportDataOrThrow(), which demands true.
    if (reply.body["success"].isBool() && !reply.body["success"].toBool())
        throw FeedbackException(QStringLiteral("feedback_failed"));
    const json::Value& id = reply.body["data"]["conversation_id"];
    // The note counts as delivered even when the reply has no conversation id in text form; the id
    // is then empty, and a caller has to check it before opening the conversation.
    co_return FeedbackDelivery{id.isString() ? id.toString().trimmed() : QString()};
}

QCoro::Task<FeedbackDelivery> MockFeedbackRepository::sendFeedback(QString, std::optional<QString>, QString) {
    co_return FeedbackDelivery{kSampleConversationId};
}

// Wording for the codes from HttpFeedbackRepository::mapError(); feedback_failed and unknown codes
// share the last text.
QString feedbackErrorText(const QString& code) {
    if (code == QLatin1String("feedback_unavailable"))
        return tr2(QStringLiteral("إرسال الملاحظات غير متاح حاليًا. جرّب لاحقًا."),
                   QStringLiteral("Sending feedback isn't available right now. Try again later."));
    if (code == QLatin1String("feedback_rate_limited"))
        return tr2(QStringLiteral("محاولات كثيرة. انتظر قليلًا ثم أعد المحاولة."),
                   QStringLiteral("Too many attempts. Wait a moment, then try again."));
    return tr2(QStringLiteral("تعذّر إرسال الملاحظة. أعد المحاولة."), QStringLiteral("Couldn't send your feedback. Try again."));
}

const di::FutureProvider<AccountComplaintsDto> myComplaintsProvider{
    "myComplaintsProvider",
    [](di::Ref& ref) {
        // The lambda's return type is deduced, so both branches must give the same task type; the
        // samples are coroutines for that reason.
        if (supportUsesSamples(ref.watch(appConfigProvider))) return sampleComplaints();
        return fetchMyComplaints(ref.watch(dioProvider));
    },
    true};

const di::FutureProvider<AccountFeesDto> accountFeesProvider{
    "accountFeesProvider",
    [](di::Ref& ref) {
        if (supportUsesSamples(ref.watch(appConfigProvider))) return sampleFees();
        return fetchAccountFees(ref.watch(dioProvider));
    },
    true};

// Production gets the repository that refuses with region_status_not_authorized, staging asks the
// server, and development gets fixed rows. The return type is spelled out because the branches
// build different classes.
const di::Provider<std::shared_ptr<RegionStatusRepository>> regionStatusRepositoryProvider{
    "regionStatusRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<RegionStatusRepository> {
        switch (ref.watch(appConfigProvider).env()) {
        case AppEnv::prod: return std::make_shared<UnavailableRegionStatusRepository>();
        case AppEnv::staging: return std::make_shared<HttpRegionStatusRepository>(ref.watch(dioProvider));
        case AppEnv::dev: break;
        }
        return std::make_shared<MockRegionStatusRepository>();
    }};

// Errors arrive here as RegionStatusException codes; in production that means the "not available
// for your account" text.
const di::FutureProvider<std::vector<MyRegionStatus>> myRegionStatusProvider{
    "myRegionStatusProvider", [](di::Ref& ref) { return ref.watch(regionStatusRepositoryProvider)->fetchMyRegionStatus(); },
    true};

const di::Provider<std::shared_ptr<FeedbackRepository>> feedbackRepositoryProvider{
    "feedbackRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<FeedbackRepository> {
        // Only development is mocked. Staging and production both send the note to the server,
        // unlike the region status above.
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) return std::make_shared<MockFeedbackRepository>();
        return std::make_shared<HttpFeedbackRepository>(ref.watch(dioProvider));
    }};
