/*
 * Turns the backend's statuses answer into a ChatStatusTray and keeps the latest one as observable
 * state. ChatStatusController::refresh asks the repository, HTTP or sample as the configuration
 * says, and the HTTP one parses the body through the nested fromJson functions. Parsing is
 * lenient: an unusable colour, status or group is dropped and the rest is kept. A failed fetch is
 * reported by an exception, which refresh swallows so the previous tray survives. The providers at
 * the end tie the parts together.
 */
#include "app/features/chat/presentation/home/chat_status_controller.h"

#include "app/core/config/app_config.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/network_providers.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/domain/chat_key_readers.h"

namespace {

// Yields a colour as 0xAARRGGBB, or none when the value can't be read. A number is taken whole,
// alpha included, if it fits 32 bits. Text needs 6 or 8 hex digits after an optional "#" or "0x":
// "#AF8B3A" gains full alpha and becomes 0xFFAF8B3A, while "0x80AF8B3A" keeps its alpha of 80.
std::optional<QRgb> statusColorOf(const json::Value& v) {
    if (v.isNumber()) {
        const std::optional<qint64> n = v.toInt64();
        if (!n || *n < 0 || *n > 0xFFFFFFFFLL) return std::nullopt;
        return QRgb(*n);
    }
    if (!v.isString()) return std::nullopt;
    QString t = v.toString().trimmed();
    if (t.startsWith(QLatin1Char('#'))) t = t.mid(1);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) t = t.mid(2);
    // Checked after the prefix is cut, so the length counts digits alone. Eight hex digits are
    // also the most a 32-bit value can hold.
    if (t.size() != 6 && t.size() != 8) return std::nullopt;
    bool ok = false;
    const uint value = t.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return t.size() == 6 ? QRgb(0xFF000000u | value) : QRgb(value);
}

ChatStatusGroup statusSampleGroup(const char* id, const char* en, const char* ar, std::vector<QRgb> colors, int count,
                                  bool seen) {
    ChatStatusGroup g;
    g.author.publicAccountId = QString::fromLatin1(id);
    g.author.displayName = tr2(QString::fromUtf8(ar), QString::fromUtf8(en));
    g.ring = StatusRing{QStringLiteral("sample"), std::move(colors)};
    // Ids are made from the author's id and a counter: a count of 2 for KX-7Q4M2B gives
    // KX-7Q4M2B-s0 and KX-7Q4M2B-s1.
    for (int i = 0; i < count; ++i) g.statuses.push_back({QStringLiteral("%1-s%2").arg(g.author.publicAccountId).arg(i), seen});
    g.allSeen = seen;
    return g;
}

}  // namespace

StatusRing StatusRing::fromJson(const json::Value& v) {
    if (!v.isObject()) return green();
    StatusRing ring;
    ring.code = ChatRead::text(v, {"code", "name"});
    const json::Value& list = ContractRead::firstOf(v, {"colors", "colours"});
    if (list.isArray())
        for (const json::Value& c : list.toArray())
            if (const std::optional<QRgb> rgb = statusColorOf(c)) ring.colors.push_back(*rgb);
    // Reached when no colour could be read. The whole ring is replaced, so the code that was read
    // is lost too and becomes "green".
    if (ring.colors.empty()) return green();
    return ring;
}

std::optional<ChatStatusGroup> ChatStatusGroup::fromJson(const json::Value& v) {
    if (!v.isObject()) return std::nullopt;
    ChatStatusGroup g;
    // The author's fields may be nested under "author" or lie directly on the group; both shapes
    // go through the same reads below.
    const json::Value& author = v["author"].isObject() ? v["author"] : v;
    g.author.publicAccountId = ChatRead::text(author, {"public_account_id", "publicAccountId"});
    // The id is the key for groupOf and indexOf, and an empty one matches nothing there, so such a
    // group could not be found.
    if (g.author.publicAccountId.isEmpty()) return std::nullopt;
    g.author.displayName = ChatRead::textOrNull(author, {"display_name", "displayName"});
    g.author.avatarUrl = ChatRead::textOrNull(author, {"avatar_url", "avatarUrl"});
    g.ring = StatusRing::fromJson(v["ring"]);
    const json::Value& list = v["statuses"];
    if (list.isArray()) {
        for (const json::Value& s : list.toArray()) {
            if (!s.isObject()) continue;
            g.statuses.push_back({ChatRead::text(s, {"id", "status_id", "statusId"}),
                                  ChatRead::flag(s, {"seen", "is_seen", "isSeen", "viewed"})});
        }
    }
    // Must come before the all-seen fallback: all_of over an empty list is true, which would mark
    // a group with no statuses as seen.
    if (g.statuses.empty()) return std::nullopt;
    // An explicit flag from the backend wins over the items, even if they disagree. Without it the
    // group is seen only if each status is: seen, unseen gives false.
    if (!ContractRead::firstOf(v, {"all_seen", "allSeen"}).isNull()) {
        g.allSeen = ChatRead::flag(v, {"all_seen", "allSeen"});
    } else {
        g.allSeen = std::all_of(g.statuses.begin(), g.statuses.end(), [](const ChatStatusItem& s) { return s.seen; });
    }
    return g;
}

ChatStatusTray ChatStatusTray::fromJson(const json::Value& envelope) {
    ChatStatusTray tray;
    const json::Value& body = ContractRead::objectDataOf(envelope);
    const json::Value& list = body["contacts"];
    if (!list.isArray()) return tray;
    // Rejected groups leave no gap, so an index into contacts is a position among the kept groups.
    // If the second of three is refused, the third gets index 1.
    for (const json::Value& g : list.toArray())
        if (std::optional<ChatStatusGroup> group = ChatStatusGroup::fromJson(g)) tray.contacts.push_back(std::move(*group));
    return tray;
}

const ChatStatusGroup* ChatStatusTray::groupOf(const QString& publicAccountId) const {
    const int i = indexOf(publicAccountId);
    // The pointer refers into the contacts vector and is good only while the tray lives and the
    // vector is unchanged.
    return i < 0 ? nullptr : &contacts[std::size_t(i)];
}

int ChatStatusTray::indexOf(const QString& publicAccountId) const {
    if (publicAccountId.isEmpty()) return -1;
    for (std::size_t i = 0; i < contacts.size(); ++i)
        if (contacts[i].author.publicAccountId == publicAccountId) return int(i);
    return -1;
}

bool ChatStatusTray::anyUnseen() const {
    return std::any_of(contacts.begin(), contacts.end(), [](const ChatStatusGroup& g) { return !g.allSeen; });
}

std::vector<QRgb> chatStatusRingColors(const ChatStatusGroup& group) {
    // Seen is tested first, so a fully seen group turns grey whatever colours its ring carries.
    if (group.allSeen) return {kChatStatusSeenGrey};
    if (group.ring.colors.empty()) return {StatusRing::kGreen};
    return group.ring.colors;
}

QCoro::Task<ChatStatusTray> HttpChatStatusRepository::fetchTray() {
    // Holds the repository while the request is suspended, so it must be owned by a shared_ptr;
    // otherwise shared_from_this throws.
    auto self = shared_from_this();
    const HttpResponse r = co_await client_->get(QString::fromLatin1(kTrayPath));
    // Only an explicit false counts as a refusal. A body without a boolean "success" goes on to
    // the parser, which returns an empty tray if it finds no contacts array.
    if (r.body.isObject() && r.body["success"].isBool() && !r.body["success"].toBool())
        throw std::runtime_error("statuses refused");
    co_return ChatStatusTray::fromJson(r.body);
}

QCoro::Task<ChatStatusTray> MockChatStatusRepository::fetchTray() {
    ChatStatusTray tray;
    // The first author is the peer of the sample direct chat, so its tile wears the ring.
    tray.contacts.push_back(statusSampleGroup("KX-7Q4M2B", "Mona Adel", "منى عادل", {0xFFAF8B3A, 0xFFE58A2B}, 2, false));
    tray.contacts.push_back(statusSampleGroup("KX-N7R4HD", "Nour Hassan", "نور حسن", {}, 1, true));
    co_return tray;
}

std::shared_ptr<ChatStatusRepository> buildChatStatusRepository(di::Ref& ref) {
    if (!chatUsesBackend(ref.watch(appConfigProvider))) return std::make_shared<MockChatStatusRepository>();
    return std::make_shared<HttpChatStatusRepository>(ref.watch(dioProvider));
}

QCoro::Task<> ChatStatusController::refresh() {
    // The token and a copy of the repository pointer are taken before the first suspension,
    // because the controller may be gone when the coroutine resumes.
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<ChatStatusRepository> repository = repository_;
    try {
        auto t = repository->fetchTray();
        ChatStatusTray tray = co_await std::move(t);
        // Has to stay between the co_await and setState, which touches this object.
        if (alive.expired()) co_return;
        setState(std::optional<ChatStatusTray>(std::move(tray)));
    } catch (...) {
        // The old tray stays.
    }
}

std::shared_ptr<ChatStatusController> buildChatStatusController(di::Ref& ref) {
    // Another signed-in user starts with no tray.
    (void)ref.watch(currentUserProvider);
    return std::make_shared<ChatStatusController>(ref.watch(chatStatusRepositoryProvider));
}

const di::Provider<std::shared_ptr<ChatStatusRepository>> chatStatusRepositoryProvider{"chatStatusRepositoryProvider",
                                                                                              buildChatStatusRepository};

const di::StateNotifierProvider<ChatStatusController> chatStatusControllerProvider{"chatStatusControllerProvider",
                                                                                          buildChatStatusController};

// The default opener is an empty function. Calling that would throw std::bad_function_call, so
// test it first, as openChatStatusGroup does.
const di::Provider<ChatStatusViewerOpener> chatStatusViewerProvider{
    "chatStatusViewerProvider", [](di::Ref&) -> ChatStatusViewerOpener { return {}; }};
