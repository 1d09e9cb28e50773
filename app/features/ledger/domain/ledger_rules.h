#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "app/core/money/money_amount.h"
#include "app/features/ledger/domain/ledger_records.h"

// Pure rules of the ledger: which page a new line goes to, which recent line looks the
// same, who may do what on a page, and which tag or banner a state shows.

bool ledgerPageOpen(const ChatLedgerPageSummaryDto& page);

// The open page a new line goes to: by page name first (folded title is a prefix of the
// folded name, or contained in it), else the default page (or the first open one),
// switched to the first open page of the currency when that differs.
std::optional<ChatLedgerPageSummaryDto> ledgerNotebookPage(const ChatLedgerDto& ledger,
                                                           const std::optional<QString>& currency,
                                                           const std::optional<QString>& pageName);

// The newest pending or approved, unstruck entry of the same amount and direction
// written within the last 7 days (a line without a time only when it comes first).
std::optional<ChatLedgerLineDto> ledgerSimilarLine(const std::vector<ChatLedgerLineDto>& lines,
                                                   const MinorUnits& amount, const QString& direction,
                                                   const QDateTime& now = QDateTime::currentDateTimeUtc());

// The request waits for my decision.
bool ledgerCanDecide(const ChatLedgerRequestDto& request);

// The page summary a recording takes, copied from a loaded page (no open request).
ChatLedgerPageSummaryDto ledgerSummaryOf(const ChatLedgerPageDto& page);

// Minor units of a ledger amount text; zero when missing or not an integer.
MinorUnits ledgerMinor(const std::optional<QString>& text);
inline MinorUnits ledgerMinor(const QString& text) { return ledgerMinor(std::optional<QString>(text)); }

enum class LedgerPageBadge { settled, awaitingApproval, approvedByBoth, onlyYou };
LedgerPageBadge ledgerPageBadgeOf(const QString& status, bool requestOpen, bool settled);

enum class LedgerLineStatusTag { struck, approved, awaiting, rejected, draft };
LedgerLineStatusTag ledgerLineStatusTagOf(const ChatLedgerLineDto& line);

enum class LedgerSettleBanner { none, settled, askedByPeer, askedByMe };
LedgerSettleBanner ledgerSettleBannerOf(const ChatLedgerPageDto& page);
// can_settle and no settle request on either side.
bool ledgerMaySettleNow(const ChatLedgerPageDto& page);
// Lines that the balance does not count yet: drafts and lines awaiting approval.
qint64 ledgerUncountedLines(const ChatLedgerPageDto& page);

// What a long press offers on a line.
struct LedgerLineActions {
    bool strike = false;
    bool takeBack = false;
    bool source = false;
    bool any() const { return strike || takeBack || source; }
};
LedgerLineActions ledgerLineActionsFor(const ChatLedgerPageDto& page, const ChatLedgerLineDto& line);
// Approve / Not right are offered on the bubble.
bool ledgerLineMayDecide(const ChatLedgerPageDto& page, const ChatLedgerLineDto& line);

// The page menu, in its order.
enum class LedgerMenuItem { remind, settle, proof, pages, deletePage };
std::vector<LedgerMenuItem> ledgerMenuItemsFor(const ChatLedgerPageDto& page);

// Every run of white space made one blank, trimmed.
QString ledgerSquash(const QString& text);
// The first `units` UTF-16 units, one fewer when the cut would split a surrogate pair.
QString ledgerCutUtf16(const QString& text, int units);
