/*
 * Loads and changes the user's reels profile, from the picked photo or typed name through to the
 * text shown on failure. The controller asks a repository, over HTTP or in memory, and adopts the
 * profile that each successful call returns, so no second fetch is needed after a change. Failures
 * travel as exceptions holding a short code, which reelProfileMessageFor turns into a sentence in
 * the user's language. A new avatar passes through the picker's checks first and then through an
 * upload in three requests. The providers at the end choose the implementations and connect them.
 */
#include "app/features/reels/members/data/reel_profile_repository.h"

#include "app/core/samples/sample_world.h"

#include <QFile>
#include <QFileInfo>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/http_client.h"
#include "app/core/network/mapped_send.h"

namespace {

// A missing key, a value that isn't a string and a blank string all give nullopt, so a profile
// read from JSON holds no empty texts. For example, "  abc " gives "abc" and "   " gives nullopt.
std::optional<QString> profileText(const json::Object& m, const char* key) {
    const json::Value* v = m.find(key);
    if (!v || !v->isString()) return std::nullopt;
    const QString t = v->toString().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Accepts only an object with success set to true and an object under data. Anything else throws
// "generic", even when the HTTP status reported success.
ReelProfile profileOf(const json::Value& body) {
    if (!body.isObject()) throw ReelProfileException(QStringLiteral("generic"));
    const json::Value& ok = body["success"];
    const json::Value& data = body["data"];
    if (!ok.isBool() || !ok.toBool() || !data.isObject()) throw ReelProfileException(QStringLiteral("generic"));
    return ReelProfile::fromJson(data.toObject());
}

// Lets lookups be chained through levels that may not exist: a step into something that isn't an
// object gives the shared empty value. It is static because the function returns a reference,
// which must outlive the call. Otherwise the result points into v, so v has to stay alive while it
// is used.
const json::Value& profileAt(const json::Value& v, const char* key) {
    static const json::Value none;
    return v.isObject() ? v[key] : none;
}

}  // namespace

ReelProfile ReelProfile::fromJson(const json::Object& m) {
    ReelProfile p;
    p.displayName = profileText(m, "displayName");
    p.avatarUrl = profileText(m, "avatarUrl");
    p.accountDisplayName = profileText(m, "accountDisplayName");
    p.accountAvatarUrl = profileText(m, "accountAvatarUrl");
    p.effectiveDisplayName = profileText(m, "effectiveDisplayName");
    p.effectiveAvatarUrl = profileText(m, "effectiveAvatarUrl");
    return p;
}

// Unset fields are left out, not written as empty, so fromJson reads them back as unset.
json::Object ReelProfile::toJson() const {
    json::Object o;
    const auto put = [&o](const char* key, const std::optional<QString>& v) {
        if (v) o.insert(QString::fromLatin1(key), *v);
    };
    put("displayName", displayName);
    put("avatarUrl", avatarUrl);
    put("accountDisplayName", accountDisplayName);
    put("accountAvatarUrl", accountAvatarUrl);
    put("effectiveDisplayName", effectiveDisplayName);
    put("effectiveAvatarUrl", effectiveAvatarUrl);
    return o;
}

// The status is tested first, then the kind of failure. A 403 gives "unavailable", a timeout
// without such a status gives "network", and a 500 gives "generic".
ReelProfileException HttpReelProfileRepository::mapError(const HttpFailure& f) {
    if (f.status() == 404 || f.status() == 403) return ReelProfileException(QStringLiteral("unavailable"));
    if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError) return ReelProfileException(QStringLiteral("network"));
    return ReelProfileException(QStringLiteral("generic"));
}

// Only a 422 with an object as its body is read as a refused name; other failures go through
// mapError. The reason is looked for under error.meta, then under error, then at the top level.
// With {"error":{"reason":"phone_like"}} the first lookup finds nothing, the second matches, and
// the code is "name_phone". A missing or unknown reason ends as "name_length".
ReelProfileException HttpReelProfileRepository::mapNameError(const HttpFailure& f) {
    if (f.status() != 422 || !f.response() || !f.response()->body.isObject()) return mapError(f);
    const json::Value& body = f.response()->body;
    // A pointer, because a reference couldn't be moved on to the next place to look.
    const json::Value* reason = &profileAt(profileAt(profileAt(body, "error"), "meta"), "reason");
    if (!reason->isString()) reason = &profileAt(profileAt(body, "error"), "reason");
    if (!reason->isString()) reason = &profileAt(body, "reason");
    const QString r = reason->isString() ? reason->toString() : QString();
    if (r == u"phone_like") return ReelProfileException(QStringLiteral("name_phone"));
    if (r == u"generic") return ReelProfileException(QStringLiteral("name_generic"));
    return ReelProfileException(QStringLiteral("name_length"));
}

// With naming set, a 422 is explained as a problem with the name; the other requests use the
// general mapping. The lambda captures by reference, which holds because this coroutine's frame
// lives until the awaited send has finished.
QCoro::Task<ReelProfile> HttpReelProfileRepository::call(HttpRequest request, bool naming) {
    auto sending = sendMapped(client_, std::move(request), [&](const HttpFailure& f) { return naming ? mapNameError(f) : mapError(f); });
    HttpResponse reply = co_await std::move(sending);
    co_return profileOf(reply.body);
}

QCoro::Task<ReelProfile> HttpReelProfileRepository::fetchMyProfile() {
    HttpRequest r;
    r.path = QStringLiteral("/api/v1/reels/profile/me");
    co_return co_await call(std::move(r), false);
}

// Nullopt and blank text both mean "remove my own name". The displayName key is still sent then,
// with an empty value, so the request states the removal. The length isn't checked here; a refusal
// comes back as a 422 for mapNameError.
QCoro::Task<ReelProfile> HttpReelProfileRepository::setDisplayName(std::optional<QString> displayName) {
    const QString trimmed = displayName.value_or(QString()).trimmed();
    HttpRequest r;
    r.method = "PATCH";
    r.path = QStringLiteral("/api/v1/reels/profile");
    r.body = json::Object{{QStringLiteral("displayName"), trimmed.isEmpty() ? json::Value() : json::Value(trimmed)}};
    co_return co_await call(std::move(r), true);
}

// Uses the same address as the last step of uploadAvatar, but with an empty objectKey in place of
// an uploaded one.
QCoro::Task<ReelProfile> HttpReelProfileRepository::clearAvatar() {
    HttpRequest r;
    r.method = "PATCH";
    r.path = QStringLiteral("/api/v1/reels/profile/avatar");
    r.body = json::Object{{QStringLiteral("objectKey"), json::Value()}};
    co_return co_await call(std::move(r), false);
}

// Works in three steps: ask for an upload address, PUT the bytes there, then PATCH the profile
// with the object key. The order matters, since the key comes from the first reply and must not be
// committed before its bytes have arrived. If a step throws, the later ones are not sent.
QCoro::Task<ReelProfile> HttpReelProfileRepository::uploadAvatar(account::PickedImage image) {
    HttpRequest intent;
    intent.method = "POST";
    intent.path = QStringLiteral("/api/v1/reels/profile/avatar/upload-intent");
    intent.body = json::Object{{QStringLiteral("contentType"), image.contentType},
                               {QStringLiteral("sizeBytes"), qint64(image.bytes.size())},
                               {QStringLiteral("filename"), image.filename}};
    auto sending = sendMapped(client_, std::move(intent), [&](const HttpFailure& f) { return mapError(f); });
    HttpResponse granted = co_await std::move(sending);
    // These references point into granted.body. The key is read again after the upload, so granted
    // must stay unchanged until the commit request is built.
    const json::Value& ok = profileAt(granted.body, "success");
    const json::Value& data = profileAt(granted.body, "data");
    const json::Value& url = profileAt(data, "uploadUrl");
    const json::Value& key = profileAt(data, "objectKey");
    if (!ok.isBool() || !ok.toBool() || !url.isString() || url.toString().isEmpty() || !key.isString() || key.toString().isEmpty())
        throw ReelProfileException(QStringLiteral("avatar_failed"));
    // The bytes go only to an https address and never with the session's headers.
    if (!allowsTransfer(check_, url.toString())) throw ReelProfileException(QStringLiteral("avatar_failed"));
    HttpRequest put;
    put.method = "PUT";
    put.path = url.toString();
    put.headers.set("Content-Type", image.contentType.toUtf8());
    // Taken from the same bytes as the sizeBytes announced in the first request, so the two
    // numbers agree.
    put.headers.set("content-length", QByteArray::number(image.bytes.size()));
    put.headers.remove("Accept");
    put.rawBody = image.bytes;
    // This send doesn't go through sendMapped, so its failures are translated here. The statuses
    // mean something else at this address: a 403 becomes "avatar_failed", where mapError would say
    // "unavailable".
    try {
        co_await uploads_->send(std::move(put));
    } catch (const HttpFailure& f) {
        if (f.isTimeout() || f.kind() == HttpFailure::Kind::ConnectionError) throw ReelProfileException(QStringLiteral("network"));
        throw ReelProfileException(QStringLiteral("avatar_failed"));
    }
    HttpRequest commit;
    commit.method = "PATCH";
    commit.path = QStringLiteral("/api/v1/reels/profile/avatar");
    commit.body = json::Object{{QStringLiteral("objectKey"), key.toString()}};
    co_return co_await call(std::move(commit), false);
}

// ---- mock --------------------------------------------------------------------------------

ReelProfile MockReelProfileRepository::profile() const {
    // The effective values are worked out here: the user's own name wins over the account name,
    // while the avatar has no account fallback and is unset once cleared. A missing accountName_
    // function counts as a blank name.
    ReelProfile p;
    p.displayName = name_;
    p.avatarUrl = avatar_;
    const QString account = accountName_ ? accountName_().trimmed() : QString();
    p.accountDisplayName = account.isEmpty() ? tr2(QStringLiteral("فارس CorvelPay"), QStringLiteral("Corvel Knight")) : account;
    p.effectiveDisplayName = name_ ? name_ : p.accountDisplayName;
    p.effectiveAvatarUrl = avatar_;
    return p;
}

QCoro::Task<ReelProfile> MockReelProfileRepository::setDisplayName(std::optional<QString> displayName) {
    const QString t = displayName.value_or(QString()).trimmed();
    // Checked after trimming, in UTF-16 units: 0 clears the name, 1 or 31 throws, and 2 to 30 are
    // stored. A refused name leaves the stored one as it was.
    if (t.isEmpty()) name_.reset();
    else if (t.size() < 2 || t.size() > 30) throw ReelProfileException(QStringLiteral("name_length"));
    else name_ = t;
    co_return profile();
}

// The picked image is ignored; each upload shows the same sample picture.
QCoro::Task<ReelProfile> MockReelProfileRepository::uploadAvatar(account::PickedImage) {
    avatar_ = kSampleAvatarUrl;
    co_return profile();
}

QCoro::Task<ReelProfile> MockReelProfileRepository::clearAvatar() {
    avatar_.reset();
    co_return profile();
}

// ---- picker ------------------------------------------------------------------------------

void CheckedAvatarPicker::check(const QString& name, qint64 size) {
    // Takes the part after the last dot, without regard to case: "me.PNG" gives "png", and a name
    // without a dot gives an empty suffix, which is refused.
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext != u"jpg" && ext != u"jpeg" && ext != u"png" && ext != u"webp") throw AccountAvatarException(QStringLiteral("avatar_unsupported"));
    // A file of exactly the limit passes. The type is tested first, so a GIF that is also too big
    // is reported as unsupported.
    if (size > kAccountAvatarMaxBytes) throw AccountAvatarException(QStringLiteral("avatar_too_large"));
}

QCoro::Task<std::optional<account::PickedImage>> CheckedAvatarPicker::pickImage(QWidget* context) {
    platform::PickRequest request;
    request.kind = platform::PickKind::images;
    request.maxCount = 1;
    // The bytes are not requested yet, so that the size can be checked before a large file is
    // loaded into memory.
    request.readBytes = false;
    QList<platform::PickedFile> files;
    try {
        auto pick = files_->pickFiles(context, request);
        files = co_await std::move(pick);
    } catch (const std::exception&) {
        throw AccountAvatarException(QStringLiteral("avatar_failed"));
    }
    std::optional<account::PickedImage> image;
    // No file means that nothing was chosen, which is not an error; pickAndUploadAvatar turns it
    // into false.
    if (files.isEmpty()) co_return image;
    platform::PickedFile file = files.first();
    // When there is a path, the name and size come from the file on disk instead of the values the
    // picker reported. Those are used only for a file without a path.
    const QString name = file.path.isEmpty() ? file.name : QFileInfo(file.path).fileName();
    check(name, file.path.isEmpty() ? file.size : QFileInfo(file.path).size());
    // Bytes that came with the pick are kept. With neither bytes nor a path, the open below fails
    // and gives "avatar_failed".
    if (!file.bytes) {
        QFile f(file.path);
        if (!f.open(QIODevice::ReadOnly)) throw AccountAvatarException(QStringLiteral("avatar_failed"));
        // Never more than the limit, even if the file grew after the check.
        const QByteArray bytes = f.read(kAccountAvatarMaxBytes + 1);
        file.bytes = bytes;
    }
    image = accountAvatarImageFrom(file);
    co_return image;
}

// ---- controller --------------------------------------------------------------------------

ReelProfileController::ReelProfileController(std::shared_ptr<ReelProfileRepository> repository, std::shared_ptr<AccountAvatarPicker> picker)
    : di::StateNotifier<di::AsyncValue<ReelProfile>>(di::AsyncValue<ReelProfile>::loading()),
      repository_(std::move(repository)),
      picker_(std::move(picker)) {
    // The task is not awaited. It runs on by itself and turns failures into an error state, so
    // nobody has to catch them.
    reload();
}

// The repository is copied to a local because the controller may be destroyed while the request is
// waiting. For the same reason the token is checked after the wait, before a member is touched.
// The state isn't set back to loading, so a repeated call keeps showing the old one until the
// reply.
QCoro::Task<> ReelProfileController::reload() {
    const auto alive = aliveToken();
    auto repo = repository_;
    try {
        auto task = repo->fetchMyProfile();
        ReelProfile p = co_await std::move(task);
        if (alive.expired()) co_return;
        adopt(std::move(p));
    } catch (const std::exception& e) {
        if (alive.expired()) co_return;
        // Must run inside the handler, because std::current_exception gives the exception only
        // while it is being handled.
        setState(di::AsyncValue<ReelProfile>::error(std::current_exception(), QString::fromUtf8(e.what())));
    }
}

// Unlike reload, this lets failures through to the awaiting caller and leaves the state alone, so
// the profile on screen survives a refused name.
QCoro::Task<> ReelProfileController::saveDisplayName(std::optional<QString> displayName) {
    const auto alive = aliveToken();
    auto repo = repository_;
    auto task = repo->setDisplayName(std::move(displayName));
    ReelProfile p = co_await std::move(task);
    if (!alive.expired()) adopt(std::move(p));
}

// Returns false when no photo was chosen and true once the upload is done, even if the controller
// has gone by then. Both members are copied before the first wait, since the picker can stay open
// longer than the controller lives.
QCoro::Task<bool> ReelProfileController::pickAndUploadAvatar(QWidget* context) {
    const auto alive = aliveToken();
    auto repo = repository_;
    auto picker = picker_;
    auto pick = picker->pickImage(context);
    std::optional<account::PickedImage> image = co_await std::move(pick);
    if (!image) co_return false;
    auto task = repo->uploadAvatar(std::move(*image));
    ReelProfile p = co_await std::move(task);
    if (!alive.expired()) adopt(std::move(p));
    co_return true;
}

// Removes the reels avatar; failures reach the caller as in saveDisplayName.
QCoro::Task<> ReelProfileController::useAccountAvatar() {
    const auto alive = aliveToken();
    auto repo = repository_;
    auto task = repo->clearAvatar();
    ReelProfile p = co_await std::move(task);
    if (!alive.expired()) adopt(std::move(p));
}

// Rethrows the stored exception so that the catch clauses can sort it by type. A null pointer or
// an unrelated type falls through to the general "couldn't save" text.
QString reelProfileMessageFor(std::exception_ptr error) {
    const QString saveFailed = tr2(QStringLiteral("تعذّر حفظ التغيير. حاول مرة أخرى."), QStringLiteral("Couldn't save the change. Please try again."));
    const QString photoFailed = tr2(QStringLiteral("تعذّر رفع الصورة. حاول مرة أخرى."), QStringLiteral("Couldn't upload the photo. Please try again."));
    try {
        if (error) std::rethrow_exception(error);
    } catch (const ReelProfileException& e) {
        const QString c = e.code();
        if (c == u"unavailable") return tr2(QStringLiteral("هوية Zenvar غير متاحة حالياً."), QStringLiteral("Zenvar identity isn't available right now."));
        if (c == u"name_length")
            return tr2(QStringLiteral("الاسم يجب أن يكون بين حرفين وثلاثين حرفاً."), QStringLiteral("The name must be between 2 and 30 characters."));
        if (c == u"name_phone") return tr2(QStringLiteral("لا يمكن وضع رقم هاتف داخل الاسم."), QStringLiteral("A phone number can't be part of the name."));
        if (c == u"name_generic") return tr2(QStringLiteral("هذا الاسم غير مسموح."), QStringLiteral("This name isn't allowed."));
        if (c == u"avatar_failed") return photoFailed;
        // Reached by "network" and "generic", which have no text of their own here.
        return saveFailed;
    } catch (const AccountAvatarException& e) {
        if (e.code() == u"avatar_unsupported")
            return tr2(QStringLiteral("الصورة يجب أن تكون من نوع JPG أو PNG أو WEBP."), QStringLiteral("The photo must be a JPG, PNG, or WEBP image."));
        if (e.code() == u"avatar_too_large")
            return tr2(QStringLiteral("حجم الصورة يتجاوز الحد المسموح (٥ ميجابايت)."), QStringLiteral("The photo exceeds the 5 MB limit."));
        return photoFailed;
    } catch (...) {
    }
    return saveFailed;
}

const di::Provider<std::shared_ptr<ReelProfileRepository>> reelProfileRepositoryProvider{
    "reelProfileRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelProfileRepository> {
        // The repository gets two clients: the shared one for API calls and a plain one for
        // sending the photo's bytes to the upload address.
        if (reelsUseBackend(ref.watch(appConfigProvider)))
            return std::make_shared<HttpReelProfileRepository>(ref.watch(dioProvider), buildPlainClient(HttpOptions{}));
        // The dev person's one name, as every other page shows it.
        std::weak_ptr<SampleWorld> world = ref.watch(sampleWorldProvider);
        // Holds the sample world weakly, so the repository doesn't keep it alive. Once it is gone
        // the name is empty, and the profile shows its built-in account name instead.
        return std::make_shared<MockReelProfileRepository>([world] {
            const std::shared_ptr<SampleWorld> w = world.lock();
            return w ? w->displayName() : QString();
        });
    }};

const di::Provider<std::shared_ptr<AccountAvatarPicker>> reelAvatarPickerProvider{
    "reelAvatarPickerProvider", [](di::Ref& ref) -> std::shared_ptr<AccountAvatarPicker> {
        return std::make_shared<CheckedAvatarPicker>(ref.watch(platform::filePickerProvider));
    }};

// Creating the controller also starts the first fetch, through its constructor.
const di::StateNotifierProvider<ReelProfileController> reelProfileControllerProvider{
    "reelProfileControllerProvider", [](di::Ref& ref) {
        return std::make_shared<ReelProfileController>(ref.watch(reelProfileRepositoryProvider), ref.watch(reelAvatarPickerProvider));
    }};
