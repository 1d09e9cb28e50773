/*
 * Marks the links and debt phrases in a message text and decides where a tapped link leads.
 * chatTextPieces collects the pattern's matches first and then adds the phrases that touch none of
 * them. chatLinkTarget takes the text of one link, recognises the two forms of deal link and
 * checks token and route before it answers with an in-app location.
 */
#include "app/features/chat/presentation/thread/chat_link_text.h"

#include <QRegularExpression>

#include <algorithm>

#include "app/core/router/app_routes.h"
#include "app/core/router/route_table.h"
#include "app/core/router/web_hosts.h"
#include "app/core/sort/stable_sort_records.h"

namespace {

const QRegularExpression& chatLinkPattern() {
    static const QRegularExpression re(
        QStringLiteral("(?:https?://|corvelpay://|www\\.)[^\\s<>\"«»؛،]+[^\\s<>\"«»؛،.,:;!؟)\\]}]"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// tokenIndex is where the token stands in the path: 0 when "deal" is the host, 1 when it is the
// first segment. A link without a token leads to the trades list, while a malformed token gives
// none.
std::optional<QString> chatDealLocation(const QStringList& segments, int tokenIndex) {
    if (segments.size() <= tokenIndex) return QStringLiteral("/trades");
    const QString token = segments.at(tokenIndex);
    if (!isChatDealToken(token)) return std::nullopt;
    return AppRoutes::dealLinkPath(token);
}

}  // namespace

bool isChatDealToken(const QString& token) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return re.match(token).hasMatch();
}

std::vector<ChatTextPiece> chatTextPieces(const QString& text, const std::vector<LedgerWord>& words) {
    std::vector<ChatTextPiece> pieces;
    auto it = chatLinkPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        pieces.push_back(ChatTextPiece{int(m.capturedStart()), int(m.capturedEnd()), std::nullopt});
    }
    // Fixes the number of links before phrases are appended, so phrases are tested against links
    // only and not against each other.
    const std::size_t links = pieces.size();
    for (const LedgerWord& w : words) {
        // Offsets that are empty, reversed or outside this text are dropped.
        if (w.start < 0 || w.end > text.size() || w.start >= w.end) continue;
        bool overlaps = false;
        // Ends are exclusive: beside a link at 5 to 10, a phrase at 8 to 12 overlaps, but one at
        // 10 to 14 does not.
        for (std::size_t i = 0; i < links && !overlaps; ++i) overlaps = w.start < pieces[i].end && w.end > pieces[i].start;
        if (!overlaps) pieces.push_back(ChatTextPiece{w.start, w.end, w});
    }
    stableSortRecords(pieces, [](const ChatTextPiece& a, const ChatTextPiece& b) { return a.start < b.start; });
    return pieces;
}

ChatLinkTarget chatLinkTarget(const QString& linkText, const RouteTable& routes) {
    QString text = linkText.trimmed();
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    ChatLinkTarget invalid;
    if (!url.isValid() || url.scheme().isEmpty()) return invalid;
    const QString scheme = url.scheme().toLower();
    // Split before decoding: an encoded "/" stays inside its segment (and fails the token check).
    QStringList segments;
    for (const QString& raw : url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments << QUrl::fromPercentEncoding(raw.toUtf8());
    std::optional<QString> location;
    bool dealLink = false;
    if (scheme == QLatin1String("corvelpay") && url.host().compare(QLatin1String("deal"), Qt::CaseInsensitive) == 0) {
        dealLink = true;
        location = chatDealLocation(segments, 0);
    } else if (scheme == QLatin1String("https") && url.host().compare(web_hosts::publicWeb, Qt::CaseInsensitive) == 0 &&
               !segments.isEmpty() && segments.first().compare(QLatin1String("deal"), Qt::CaseInsensitive) == 0) {
        dealLink = true;
        location = chatDealLocation(segments, 1);
    }
    // Once recognised as a deal link, the address ends as inApp or invalid and never falls through
    // to the system.
    if (dealLink) {
        // A malformed token or a location the table does not know is not followed.
        if (!location || !routes.isInAppLocation(*location)) return invalid;
        ChatLinkTarget t;
        t.kind = ChatLinkTarget::Kind::inApp;
        t.location = *location;
        return t;
    }
    ChatLinkTarget t;
    t.kind = ChatLinkTarget::Kind::external;
    t.url = url;
    return t;
}
