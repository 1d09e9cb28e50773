/*
 * Fetches sounds, uploads voice takes, requests mixes and reads the reels of a sound, either over
 * HTTP or from built-in samples. The HTTP methods build a request, await the client and turn a
 * reply of the wrong shape into an exception instead of a partial result. The repository provider
 * picks one implementation from the app config, and soundMomentsProvider goes through it to serve
 * the page of one sound id.
 */
#include "app/features/reels/upload/reel_sounds_repository.h"

#include "app/core/contracts/contract_read.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/path_segment.h"

namespace {

// `data` of a reply that must carry a map.
json::Object soundsData(const HttpResponse& reply) {
    // Anything but an object throws here, so callers can look up keys without checking the map
    // again.
    const json::Value& data = reply.body["data"];
    if (!data.isObject()) throw ReelFormatError("sounds reply without a data map");
    return data.toObject();
}

// Without a body argument r.body stays as constructed, which is how the GET requests use it.
HttpRequest soundsRequest(const char* method, const QString& path, std::optional<json::Object> body = std::nullopt) {
    HttpRequest r;
    r.method = method;
    r.path = path;
    if (body) r.body = json::Value(std::move(*body));
    return r;
}

}  // namespace

QCoro::Task<std::vector<ReelSound>> HttpReelSoundsRepository::list(QString query) {
    // The local shared_ptr keeps the client alive if the repository is destroyed while the
    // coroutine is suspended. The other HTTP methods do the same, and none reads a member after
    // its first co_await.
    auto client = api_;
    HttpRequest r = soundsRequest("GET", QStringLiteral("/api/v1/reels/sounds"));
    r.query.emplace_back(QStringLiteral("limit"), QStringLiteral("50"));
    // A blank query sends no q at all; " nile " is sent as "nile".
    if (!query.trimmed().isEmpty()) r.query.emplace_back(QStringLiteral("q"), query.trimmed());
    auto awaited1 = client->send(std::move(r));
    const HttpResponse reply = co_await std::move(awaited1);
    // Reads the nested value directly, not through soundsData(), so the handling of a missing list
    // is left to ContractRead::listOf.
    co_return ContractRead::listOf(reply.body["data"]["sounds"], &ReelSound::fromJson);
}

QCoro::Task<QString> HttpReelSoundsRepository::uploadVoice(QString path) {
    auto client = api_;
    // Copied along with the client because both are needed after the first wait, when `this` may
    // be gone.
    auto plain = plain_;
    auto check = check_;
    // Measured before the intent because the request announces the size; the file must stay
    // unchanged until the upload ends.
    const qint64 length = uploadFileLength(path);
    json::Object intentBody;
    intentBody.insert(QStringLiteral("contentType"), QStringLiteral("audio/mp4"));
    intentBody.insert(QStringLiteral("sizeBytes"), length);
    HttpRequest intent = soundsRequest("POST", QStringLiteral("/api/v1/reels/voice-upload-intent"), intentBody);
    auto awaited2 = client->send(std::move(intent));
    const HttpResponse reply = co_await std::move(awaited2);
    const json::Object d = soundsData(reply);
    // Both fields are checked before the transfer, so a reply without a key fails before any audio
    // is sent.
    if (!d[u"uploadUrl"].isString() || !d[u"objectKey"].isString()) throw ReelFormatError("voice intent without url or key");
    // Goes through the plain client, not the API client that asked for the intent, and hands over
    // the address check for the URL the server chose.
    auto awaited3 = putFileStreamed(plain, check, d[u"uploadUrl"].toString(), path, QStringLiteral("audio/mp4"), {});
    co_await std::move(awaited3);
    // Reached only once the upload has finished; if it throws, the caller gets no key.
    co_return d[u"objectKey"].toString();
}

QCoro::Task<QString> HttpReelSoundsRepository::mix(ReelMixRequest m) {
    auto client = api_;
    json::Object body;
    body.insert(QStringLiteral("objectKey"), m.objectKey);
    // An id that is not set is left out of the body, not sent as null. With a sound and no voice,
    // the body holds objectKey, soundId and the two volumes.
    if (m.soundId) body.insert(QStringLiteral("soundId"), *m.soundId);
    if (m.voiceKey) body.insert(QStringLiteral("voiceKey"), *m.voiceKey);
    body.insert(QStringLiteral("clipVolume"), m.clipVolume);
    body.insert(QStringLiteral("soundVolume"), m.soundVolume);
    HttpRequest r = soundsRequest("POST", QStringLiteral("/api/v1/reels/mix"), body);
    // Raises the receive limit to 180000 ms, three minutes, for this request alone.
    r.receiveTimeoutMs = kMixReceiveMs;
    auto awaited4 = client->send(std::move(r));
    const HttpResponse reply = co_await std::move(awaited4);
    const json::Object data = soundsData(reply);  // held: the key below is a reference into it
    const json::Value& key = data[u"objectKey"];
    if (!key.isString()) throw ReelFormatError("mix reply without objectKey");
    co_return key.toString();
}

QCoro::Task<SoundMomentsPage> HttpReelSoundsRepository::moments(QString soundId) {
    auto client = api_;
    HttpRequest r = soundsRequest("GET", QStringLiteral("/api/v1/public/sounds/") + pathSegment(soundId) + QStringLiteral("/moments"));
    // Asks for the first 30 reels only; later ones would need another offset.
    r.query = {{QStringLiteral("limit"), QStringLiteral("30")}, {QStringLiteral("offset"), QStringLiteral("0")}};
    auto awaited5 = client->send(std::move(r));
    const HttpResponse reply = co_await std::move(awaited5);
    co_return SoundMomentsPage::fromJson(soundsData(reply));
}

// Builds a fresh list on each call, so the titles from tr2 are looked up again every time. The
// first entry's 65 seconds and 1 use correspond to a "1:05 · 1 clips" subtitle.
std::vector<ReelSound> DevReelSoundsRepository::samples() {
    return {
        {QStringLiteral("snd_dev_tala"), tr2(QStringLiteral("طلع البدر علينا"), QStringLiteral("Tala'a al Badru Alayna")), QString(), 65, 1},
        {QStringLiteral("snd_dev_morning"), tr2(QStringLiteral(u"صباح القاهرة"), QStringLiteral("Morning in Cairo")), QString(), 42, 128},
        {QStringLiteral("snd_dev_nile"), tr2(QStringLiteral("نسيم النيل"), QStringLiteral("Nile breeze")), QString(), 30, 0},
        {QStringLiteral("snd_dev_market"), tr2(QStringLiteral(u"خطوات في السوق"), QStringLiteral("Souq steps")), QString(), 95, 12},
        // The sound under the first sample reel of the feed, so its sound line leads somewhere.
        {QStringLiteral("snd_oud_01"), tr2(QStringLiteral("عود عند الغروب"), QStringLiteral("Oud at dusk")), QString(), 38, 3},
    };
}

// Matches the title as tr2 returned it, ignoring case; a blank query keeps every sample.
QCoro::Task<std::vector<ReelSound>> DevReelSoundsRepository::list(QString query) {
    std::vector<ReelSound> out;
    const QString q = query.trimmed();
    for (const ReelSound& s : samples())
        if (q.isEmpty() || s.title.contains(q, Qt::CaseInsensitive)) out.push_back(s);
    co_return out;
}

QCoro::Task<QString> DevReelSoundsRepository::uploadVoice(QString path) {
    uploadFileLength(path);
    co_return QStringLiteral("reels/voice/dev-voice.m4a");
}

// Ignores the sound, the voice and the volumes.
QCoro::Task<QString> DevReelSoundsRepository::mix(ReelMixRequest request) { co_return request.objectKey; }

QCoro::Task<SoundMomentsPage> DevReelSoundsRepository::moments(QString soundId) {
    SoundMomentsPage page;
    for (const ReelSound& s : samples())
        if (s.id == soundId) page.sound = s;
    // An empty id means no sample matched, so samples must have non-empty ids.
    if (page.sound.id.isEmpty()) throw ReelFormatError("unknown sound");
    // Gives reel_eg_001 to reel_eg_005, the same five for every sound.
    for (int i = 1; i <= 5; ++i) {
        FeedReel r;
        r.id = QStringLiteral("reel_eg_00%1").arg(i);
        r.videoUrl = QStringLiteral("https://media.example.invalid/%1.mp4").arg(r.id);
        page.reels.push_back(r);
    }
    // Keeps the total from falling below the number of reels listed: 0 uses gives 5, while 128
    // uses stays 128 with five reels on the page.
    page.total = std::max<qint64>(page.sound.useCount, qint64(page.reels.size()));
    co_return page;
}

const di::Provider<std::shared_ptr<ReelSoundsRepository>> reelSoundsRepositoryProvider{
    "reelSoundsRepositoryProvider", [](di::Ref& ref) -> std::shared_ptr<ReelSoundsRepository> {
        // The HTTP clients are obtained only in this branch. The address check is not passed, so
        // the constructor's default, httpsTransfersOnly(), applies.
        if (reelsUseBackend(ref.watch(appConfigProvider)))
            return std::make_shared<HttpReelSoundsRepository>(ref.watch(dioProvider), buildPlainClient(HttpOptions{}));
        return std::make_shared<DevReelSoundsRepository>();
    }};

const di::FutureProviderFamily<SoundMomentsPage, QString> soundMomentsProvider{
    "soundMomentsProvider",
    [](di::Ref& ref, const QString& id) {
        // The lambda captures nothing and takes its values as parameters, which are kept in the
        // coroutine frame. Captures would die with the temporary lambda while the coroutine is
        // still suspended; the repo parameter also holds the repository until moments() is done.
        return [](std::shared_ptr<ReelSoundsRepository> repo, QString soundId) -> QCoro::Task<SoundMomentsPage> {
            co_return co_await repo->moments(soundId);
        }(ref.watch(reelSoundsRepositoryProvider), id);
    },
    true};
