/*
 * Loads the home's reel sections, reloads them on request, limits how often a resume may do so,
 * and gives the home's other providers their default values. A refresh invalidates the sections
 * provider, runs the extras, reads the provider again and, if it is still loading, waits on a
 * listener with a time limit. In the dev environment the sections and the profile are samples
 * built here; elsewhere the sections come from the server and the profile task fails. Several
 * defaults are empty functions, so a reader has to test them before calling.
 */
#include "app/features/home/data/home_services.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/async_completion.h"
#include "app/core/network/http_client.h"
#include "app/core/widgets/app_snack.h"

namespace {
// The camel key is tried first, and a value that is not a string or is blank falls through to the
// snake key. With "coverImageUrl" as "  " and "cover_image_url" as " a.png " the result is
// "a.png". A returned text is therefore trimmed and not empty.
std::optional<QString> homeServiceText(const json::Value& o, const char* camel, const char* snake) {
    for (const char* key : {camel, snake}) {
        const json::Value& v = o[key];
        if (v.isString() && !v.toString().trimmed().isEmpty()) return v.toString().trimmed();
    }
    return std::nullopt;
}
}  // namespace

QCoro::Task<std::vector<HomeSection>> fetchHomeReelSections(std::shared_ptr<HttpClient> client) {
    const QString path = QStringLiteral("/api/v1/home-reel-sections");
    HttpResponse reply = co_await client->get(path);
    const json::Value& body = reply.body;
    // The flag has to be a real boolean: the text "true", the number 1 or a missing key all end in
    // the exception.
    if (!body.isObject() || !(body["success"].isBool() && body["success"].toBool()))
        throw HomeReelSectionsException(QStringLiteral("sections_unavailable"));
    // The list may be "data" itself or sit one level down in "data.sections". An empty list in
    // either place is a valid answer and gives an empty vector, not an error.
    json::Value list = body["data"];
    if (list.isObject()) list = list["sections"];
    if (!list.isArray()) throw HomeReelSectionsException(QStringLiteral("malformed_sections: data is not a list"));
    std::vector<HomeSection> out;
    for (const json::Value& item : list.toArray()) {
        if (!item.isObject()) continue;
        HomeSection s;
        s.slug = homeServiceText(item, "slug", "slug").value_or(QString());
        // One unusable entry does not cost the others: an item that is no object or has no slug is
        // skipped, as the slug is what a card later opens the section by. A missing title is kept
        // as empty text.
        if (s.slug.isEmpty()) continue;
        s.title = homeServiceText(item, "title", "title").value_or(QString());
        s.description = homeServiceText(item, "description", "description");
        s.coverImageUrl = homeServiceText(item, "coverImageUrl", "cover_image_url");
        out.push_back(s);
    }
    co_return out;
}

std::vector<HomeSection> mockHomeReelSections() {
    return {
        {QStringLiteral("safe-deals"), tr2(QStringLiteral("صفقات آمنة"), QStringLiteral("Safe deals")), std::nullopt, std::nullopt},
        {QStringLiteral("wallet-tips"), tr2(QStringLiteral("نصائح المحفظة"), QStringLiteral("Wallet tips")), std::nullopt, std::nullopt},
        {QStringLiteral("merchants"), tr2(QStringLiteral("تجّار مميّزون"), QStringLiteral("Featured merchants")), std::nullopt, std::nullopt},
    };
}

QCoro::Task<> refreshHomeReelSections(di::ProviderContainer& container) {
    try {
        container.invalidate(homeReelSectionsControllerProvider);
        // The extras run before the early return below, so they are renewed even when the sections
        // need no waiting.
        if (const auto& extras = container.read(homeReelRefreshExtrasProvider)) extras(container);
        const auto& now = container.read(homeReelSectionsControllerProvider);
        if (!now.isLoading()) co_return;
        // The listener and the waiting coroutine each take a copy of this completion, and the
        // subscription stays in scope until the wait is over.
        net::SharedCompletion<bool> done;
        di::Subscription s = container.listen<di::AsyncValue<std::vector<HomeSection>>>(
            homeReelSectionsControllerProvider, [done](const auto*, const auto& next) mutable {
                if (!next.isLoading()) done.complete(true);
            });
        // The completion is passed as a parameter, not captured: the lambda is a temporary that is
        // gone after this statement, while parameters live in the coroutine's own frame.
        auto limited = net::awaitWithin(
            [](net::SharedCompletion<bool> d) -> QCoro::Task<bool> { co_return co_await d.wait(); }(done), 30000);
        co_await std::move(limited);
    } catch (...) {
    }
}

// A refused call leaves last_ as it was, so the interval runs from the last allowed call. With
// 30000 ms, after a pass at 0 a call at 29999 is refused and one at 30000 passes; the very first
// call passes too.
bool ResumeRefreshThrottle::allow() {
    const QDateTime now = clock_();
    if (last_ && last_->msecsTo(now) < intervalMs_) return false;
    last_ = now;
    return true;
}

HomeReceiveSheet defaultHomeReceiveSheet() {
    return [](QWidget* page) { showComingSoonNotice(page); };
}

const di::FutureProvider<std::vector<HomeSection>> homeReelSectionsControllerProvider{
    "homeReelSectionsControllerProvider", [](di::Ref& ref) -> QCoro::Task<std::vector<HomeSection>> {
        if (ref.watch(appConfigProvider).env() == AppEnv::dev) {
            return []() -> QCoro::Task<std::vector<HomeSection>> { co_return mockHomeReelSections(); }();
        }
        return fetchHomeReelSections(ref.watch(dioProvider));
    }};

const di::Provider<HomeReelRefreshExtras> homeReelRefreshExtrasProvider{"homeReelRefreshExtrasProvider",
                                                                               [](di::Ref&) { return HomeReelRefreshExtras(); }};

const di::Provider<std::shared_ptr<ResumeRefreshThrottle>> resumeRefreshThrottleProvider{
    "resumeRefreshThrottleProvider", [](di::Ref&) { return std::make_shared<ResumeRefreshThrottle>(); }};

const di::FutureProvider<AccountProfile> accountProfileControllerProvider{
    "accountProfileControllerProvider",
    [](di::Ref& ref) -> QCoro::Task<AccountProfile> {
        const bool dev = ref.watch(appConfigProvider).env() == AppEnv::dev;
        // The flag is read from ref first and handed over by value, so the coroutine does not
        // depend on ref. Throwing inside it makes the task fail instead of the provider function
        // itself.
        return [](bool dev) -> QCoro::Task<AccountProfile> {
            if (!dev) throw std::runtime_error("no account profile source");
            AccountProfile p;
            p.id = QStringLiteral("mock-user-1");
            p.phone = QStringLiteral("+201000000000");
            p.publicAccountId = QStringLiteral("KX-N7R4HD");
            co_return p;
        }(dev);
    },
    true};

const di::Provider<HomeReceiveSheet> homeReceiveSheetProvider{"homeReceiveSheetProvider",
                                                                     [](di::Ref&) { return defaultHomeReceiveSheet(); }};

const di::Provider<HomeWorkspaceChip> homeWorkspaceChipProvider{"homeWorkspaceChipProvider",
                                                                       [](di::Ref&) { return HomeWorkspaceChip(); }};

const di::Provider<HomeWorkspaceChip> homeActivateCardProvider{"homeActivateCardProvider",
                                                                      [](di::Ref&) { return HomeWorkspaceChip(); }};

const di::Provider<HomeGate> homeGateProvider{"homeGateProvider", [](di::Ref&) { return HomeGate(); }};
