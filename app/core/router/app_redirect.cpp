/*
 * Decides for each navigation whether the user is sent elsewhere; an empty result means stay.
 * Links from outside are resolved first. Otherwise the requested page may be remembered while
 * nobody is signed in, and the sign-in rule picks the page that fits the status. After sign-in a
 * remembered location is used up once, the reel slot before the chat slot, ahead of the window's
 * home. The call operator is const yet updates `lastStatus_` and the pending links, so the order
 * of calls matters.
 */
#include "app/core/router/app_redirect.h"

#include "app/core/router/location_uri.h"
#include "app/core/router/route_table.h"
#include "app/core/sharing/shared_link_store.h"

namespace {

const QStringList& signInPages() {
    static const QStringList pages{QStringLiteral("/splash"), QStringLiteral("/auth-entry"), QStringLiteral("/login"),
                                   QStringLiteral("/register"), QStringLiteral("/otp"), QStringLiteral("/login-pin")};
    return pages;
}

bool rememberedAsIs(const QString& l) {
    static const QStringList exact{QStringLiteral("/reels"),   QStringLiteral("/trades"),
                                   QStringLiteral("/kyc-documents"), QStringLiteral("/profile"),
                                   QStringLiteral("/wallet"),  QStringLiteral("/send"),
                                   QStringLiteral("/contracts"), QStringLiteral("/contracts/create")};
    static const QStringList prefixes{QStringLiteral("/reels/"), QStringLiteral("/contracts/"), QStringLiteral("/u/"),
                                      QStringLiteral("/deal/"),  QStringLiteral("/contract/"),  QStringLiteral("/m/"),
                                      QStringLiteral("/f/")};
    if (exact.contains(l)) return true;
    for (const QString& p : prefixes)
        if (l.startsWith(p)) return true;
    // "/trades/7/rating" is remembered, "/trades/7" is not.
    return l.startsWith(QStringLiteral("/trades/")) && l.endsWith(QStringLiteral("/rating"));
}

bool isClubsLocation(const QString& l) {
    // The slash in the second test keeps out paths that merely begin with the same letters, such
    // as "/chat/clubsroom".
    return l == QStringLiteral("/chat/clubs") || l.startsWith(QStringLiteral("/chat/clubs/"));
}

// The location as text: path and query of an in-app URI.
QString locationText(const QUrl& uri) { return uri.toString(QUrl::FullyEncoded); }

// Fire and forget: the store swallows its own errors.
void startStoreWrite(const std::shared_ptr<SharedLinkStore>& s, const QString& location) {
    if (s) s->write(location);
}
void startStoreClear(const std::shared_ptr<SharedLinkStore>& s) {
    if (s) s->clear();
}

}  // namespace

QString windowHome(AppWindow window) {
    switch (window) {
        case AppWindow::zenvar: return QStringLiteral("/reels");
        case AppWindow::chat: return QStringLiteral("/chat");
        case AppWindow::dravel: return QStringLiteral("/dravel");
        case AppWindow::main: break;
    }
    return QStringLiteral("/home");
}

AppRedirect::AppRedirect(Inputs inputs) : in_(std::move(inputs)) {
    // `remember` and `signInRule` dereference both holders without a check, so they must exist
    // from here on.
    if (!in_.pendingReel) in_.pendingReel = std::make_shared<PendingReelLink>();
    if (!in_.pendingChat) in_.pendingChat = std::make_shared<PendingChatLink>();
    outside_.home = windowHome(in_.window);
    outside_.markSharedReel = in_.markSharedReel;
    outside_.sampleOfferIds = in_.sampleOfferIds;
    // A push payload names its destination; it is followed only when the table has it.
    auto resolve = in_.resolvePush;
    auto table = in_.table;
    // Captures copies instead of `this`, so the function does not depend on where this object
    // lives.
    outside_.resolvePush = [resolve, table](const QMap<QString, QString>& params) -> std::optional<QString> {
        if (!resolve) return std::nullopt;
        auto dest = resolve(params);
        if (dest && table && !table->isInAppLocation(*dest)) return std::nullopt;
        return dest;
    };
}

std::optional<QString> AppRedirect::operator()(const QUrl& uri) const {
    if (auto outside = resolveOutsideLink(uri, outside_)) return outside;

    const QString path = uri.path(QUrl::FullyEncoded).isEmpty() ? QStringLiteral("/") : uri.path(QUrl::FullyEncoded);
    // Without a status source the session counts as still being restored, which leads to the
    // splash page.
    const AuthStatus status = in_.status ? in_.status() : AuthStatus::restoring;
    // The page open as the user signs out is where they were, not a link to follow after the
    // next sign-in: a sign-in after a sign-out starts at the home.
    const bool signingOut = lastStatus_ == AuthStatus::authenticated && status == AuthStatus::unauthenticated;
    // Stored after the comparison above, so `signingOut` is true for only one call per sign-out.
    lastStatus_ = status;
    if (status != AuthStatus::authenticated && !signingOut) remember(uri, path);
    return signInRule(status, path);
}

// A path that fits no branch leaves the earlier location in place, so passing through "/login" or
// "/otp" does not lose the link. The showroom and trade creation branches keep the query, the
// others only the path.
void AppRedirect::remember(const QUrl& uri, const QString& path) const {
    auto& reel = in_.pendingReel->location;
    if (rememberedAsIs(path)) reel = path;
    else if (path.startsWith(QStringLiteral("/showroom/"))) reel = locationText(uri);
    else if (path == QStringLiteral("/trades/create") &&
             !location_uri::queryParameters(uri).value(QStringLiteral("withAccount")).isEmpty())
        reel = locationText(uri);
    // Looks at the location held now, which may come from an earlier call, and writes it to the
    // store if it is a shared link.
    if (reel && isSharedLinkLocation(*reel)) startStoreWrite(in_.sharedLinks, *reel);
    if (path == QStringLiteral("/chat") || path.startsWith(QStringLiteral("/chat/"))) in_.pendingChat->location = path;
}

std::optional<QString> AppRedirect::signInRule(AuthStatus status, const QString& path) const {
    // Each list of allowed pages contains its own target; without that, the target page would be
    // redirected to itself again and again.
    auto unless = [&](const QString& target, std::initializer_list<const char*> allowed) -> std::optional<QString> {
        for (const char* a : allowed)
            if (path == QLatin1String(a)) return std::nullopt;
        return target;
    };
    switch (status) {
        case AuthStatus::restoring:
        case AuthStatus::restoreFailed: return unless(QStringLiteral("/splash"), {"/splash"});
        case AuthStatus::unauthenticated:
            return unless(QStringLiteral("/auth-entry"), {"/auth-entry", "/login", "/register"});
        case AuthStatus::otpRequired: return unless(QStringLiteral("/otp"), {"/otp"});
        case AuthStatus::loginPinRequired: return unless(QStringLiteral("/login-pin"), {"/login-pin"});
        case AuthStatus::authenticated: break;
    }
    // The exchange empties the slot as it reads it, so the next call, for the page just opened, is
    // not redirected again. A chat location waiting as well stays for a later call.
    if (auto reel = std::exchange(in_.pendingReel->location, std::nullopt)) {
        // The link is being followed now, so its stored copy is dropped too.
        if (isSharedLinkLocation(*reel)) startStoreClear(in_.sharedLinks);
        return reel;
    }
    if (auto chat = std::exchange(in_.pendingChat->location, std::nullopt)) return chat;
    // A missing callback counts as no permission, and the clubs pages fall back to the chat page.
    if (isClubsLocation(path) && !(in_.canShowChatClubs && in_.canShowChatClubs())) return QStringLiteral("/chat");
    // Sign-in pages are left once signed in, and a side window swaps "/home" for its own home,
    // "/chat" in the chat window. The main window is exempt because its home is "/home" itself and
    // would redirect to itself.
    if ((in_.window != AppWindow::main && path == QStringLiteral("/home")) || signInPages().contains(path))
        return windowHome(in_.window);
    return std::nullopt;
}
