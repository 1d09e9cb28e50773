#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

#include "app/core/l10n/bidi_text.h"
#include "app/features/chat/presentation/thread/thread_ledger_hooks.h"

class RouteTable;

// A marked passage of a message text (offsets in UTF-16 units, end exclusive): a link, or a
// debt phrase when `word` is set.
struct ChatTextPiece {
    int start = 0;
    int end = 0;
    std::optional<LedgerWord> word;
    bool isLink() const { return !word.has_value(); }
};

// The links of a text, then the debt phrases that overlap no link, sorted by start.
std::vector<ChatTextPiece> chatTextPieces(const QString& text, const std::vector<LedgerWord>& words = {});

// What a tap on a link does.
struct ChatLinkTarget {
    enum class Kind { invalid, inApp, external };
    Kind kind = Kind::invalid;
    QString location;  // inApp: the in-app location
    QUrl url;          // external: the address to hand to the system
};

// Deal links ("corvelpay://deal/TOKEN", "https://<public web>/deal/TOKEN") open the deal
// link page inside the application, but only with a well-formed token and only when the
// route table accepts the location; everything else goes to the system. A text that does not
// parse as an address with a scheme is invalid.
ChatLinkTarget chatLinkTarget(const QString& linkText, const RouteTable& routes);

// Deal tokens the application follows: 1 to 128 letters, digits, "-" or "_".
bool isChatDealToken(const QString& token);

// An address shown inside text of the other direction keeps its own direction.
inline QString chatIsolated(const QString& s) { return bidi::isolate(s); }
