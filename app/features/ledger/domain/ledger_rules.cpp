/*
 * Decides ledger questions from the loaded records alone: which page and earlier line a new amount
 * relates to, which tag, badge or banner a state shows, and which actions a page or line offers.
 * The functions keep no ledger state and change none of their inputs, so results follow from the
 * arguments. Page names are compared through ledgerFold and amounts through ledgerMinor, and a
 * settled page switches off line actions and decisions.
 */
#include "app/features/ledger/domain/ledger_rules.h"

#include <QRegularExpression>

#include <algorithm>

#include "app/features/ledger/domain/ledger_words.h"

bool ledgerPageOpen(const ChatLedgerPageSummaryDto& page) { return !page.settledAt.has_value(); }

std::optional<ChatLedgerPageSummaryDto> ledgerNotebookPage(const ChatLedgerDto& ledger,
                                                           const std::optional<QString>& currency,
                                                           const std::optional<QString>& pageName) {
    // Pointers into ledger.pages keep the pages' order and avoid copies; they are dropped with
    // this call, and the result is a copy.
    std::vector<const ChatLedgerPageSummaryDto*> open;
    for (const ChatLedgerPageSummaryDto& p : ledger.pages)
        if (ledgerPageOpen(p)) open.push_back(&p);
    if (open.empty()) return std::nullopt;
    if (pageName) {
        const QString name = ledgerFold(*pageName);
        for (const ChatLedgerPageSummaryDto* p : open) {
            const QString title = ledgerFold(p->title);
            // An empty title is a prefix of any name and would win every lookup.
            if (title.isEmpty()) continue;
            // The name may run past the title, as "home rent please" does for "home rent", or be a
            // part of it, as "rent" is. A match returns at once, even when its currency differs
            // from the one asked for.
            if (name.startsWith(title) || title.contains(name)) return *p;
        }
    }
    const ChatLedgerPageSummaryDto* candidate = open.front();
    if (ledger.defaultPageId) {
        for (const ChatLedgerPageSummaryDto* p : open)
            if (p->id == *ledger.defaultPageId) {
                candidate = p;
                break;
            }
    }
    if (!currency || candidate->currency == *currency) return *candidate;
    for (const ChatLedgerPageSummaryDto* p : open)
        if (p->currency == *currency) return *p;
    // With no open page in the wanted currency the answer is none, so the amount is not steered to
    // a page of another currency.
    return std::nullopt;
}

std::optional<ChatLedgerLineDto> ledgerSimilarLine(const std::vector<ChatLedgerLineDto>& lines,
                                                   const MinorUnits& amount, const QString& direction,
                                                   const QDateTime& now) {
    // 604800 seconds are 7 days of 24 hours; a line written exactly at the cutoff still counts.
    const QDateTime cutoff = now.addSecs(-604800);
    std::optional<ChatLedgerLineDto> found;
    for (const ChatLedgerLineDto& l : lines) {
        if (l.kind != ledger_wire::entry || l.struck) continue;
        if (l.direction.value_or(QString()) != direction) continue;
        if (l.status != ledger_wire::pending && l.status != ledger_wire::approved) continue;
        if (ledgerMinor(l.amountMinor) != amount) continue;
        if (l.createdAt && *l.createdAt < cutoff) continue;
        if (!found) {
            found = l;
            continue;
        }
        // A timeless line cannot replace a find, while a timeless find gives way to the next
        // matching line with a time. Equal times keep the earlier one in the list.
        if (!l.createdAt) continue;
        if (found->createdAt && *found->createdAt >= *l.createdAt) continue;
        found = l;
    }
    return found;
}

bool ledgerCanDecide(const ChatLedgerRequestDto& request) {
    return request.status == ledger_wire::pending && !request.requestedByMe;
}

ChatLedgerPageSummaryDto ledgerSummaryOf(const ChatLedgerPageDto& page) {
    ChatLedgerPageSummaryDto s;
    s.id = page.id;
    s.title = page.title;
    s.currency = page.currency;
    s.status = page.status;
    s.isDefault = page.isDefault;
    s.draftCount = page.draftCount;
    s.approvedCount = page.approvedCount;
    s.openBalanceMinor = page.openBalanceMinor;
    s.waitingMyApproval = page.waitingMyApproval;
    s.waitingTheirApproval = page.waitingTheirApproval;
    s.settledAt = page.settledAt;
    return s;
}

MinorUnits ledgerMinor(const std::optional<QString>& text) {
    return parseDecimalInteger(text.value_or(QString()).trimmed()).value_or(MinorUnits(0));
}

// The order of the tests is the priority: a SHARED page with an open request shows
// awaitingApproval, and once settled it shows settled.
LedgerPageBadge ledgerPageBadgeOf(const QString& status, bool requestOpen, bool settled) {
    if (settled) return LedgerPageBadge::settled;
    if (requestOpen) return LedgerPageBadge::awaitingApproval;
    if (status == ledger_wire::shared) return LedgerPageBadge::approvedByBoth;
    return LedgerPageBadge::onlyYou;
}

LedgerLineStatusTag ledgerLineStatusTagOf(const ChatLedgerLineDto& line) {
    if (line.struck) return LedgerLineStatusTag::struck;
    if (line.status == ledger_wire::approved) return LedgerLineStatusTag::approved;
    if (line.status == ledger_wire::pending) return LedgerLineStatusTag::awaiting;
    if (line.status == ledger_wire::rejected) return LedgerLineStatusTag::rejected;
    return LedgerLineStatusTag::draft;
}

LedgerSettleBanner ledgerSettleBannerOf(const ChatLedgerPageDto& page) {
    if (page.settledAt) return LedgerSettleBanner::settled;
    // When both sides have asked, the peer's request is the one shown.
    if (page.settleRequestedByPeer) return LedgerSettleBanner::askedByPeer;
    if (page.settleRequestedByMe) return LedgerSettleBanner::askedByMe;
    return LedgerSettleBanner::none;
}

bool ledgerMaySettleNow(const ChatLedgerPageDto& page) {
    return page.canSettle && !page.settleRequestedByMe && !page.settleRequestedByPeer;
}

LedgerLineActions ledgerLineActionsFor(const ChatLedgerPageDto& page, const ChatLedgerLineDto& line) {
    LedgerLineActions a;
    if (!page.isOpen()) return a;
    if (line.kind == ledger_wire::entry && line.status == ledger_wire::approved && !line.struck) {
        // A draft, pending or approved strike of this entry blocks a second one; after a rejected
        // strike the entry may be struck again.
        bool strikeUnderWay = false;
        for (const ChatLedgerLineDto& other : page.lines)
            if (other.isStrike() && other.strikesLineId && *other.strikesLineId == line.id &&
                other.status != ledger_wire::rejected)
                strikeUnderWay = true;
        a.strike = !strikeUnderWay;
    }
    // A pending line can be withdrawn only outside a request; an approved line is not taken back
    // but struck.
    a.takeBack = line.authorIsMe && (line.status == ledger_wire::draft || line.status == ledger_wire::rejected ||
                                     (line.status == ledger_wire::pending && !line.inRequest));
    a.source = line.sourceMessageId.has_value();
    return a;
}

bool ledgerLineMayDecide(const ChatLedgerPageDto& page, const ChatLedgerLineDto& line) {
    return line.needsMyApproval && page.isOpen();
}

std::vector<LedgerMenuItem> ledgerMenuItemsFor(const ChatLedgerPageDto& page) {
    std::vector<LedgerMenuItem> out;
    if (ledgerMinor(page.openBalanceMinor) > 0 && page.isOpen()) out.push_back(LedgerMenuItem::remind);
    if (ledgerMaySettleNow(page)) out.push_back(LedgerMenuItem::settle);
    if (page.approvedCount > 0) out.push_back(LedgerMenuItem::proof);
    // Added without a condition, so the menu is not empty even on a page with no balance and no
    // approved lines.
    out.push_back(LedgerMenuItem::pages);
    if (page.status == ledger_wire::privatePage && page.isMine) out.push_back(LedgerMenuItem::deletePage);
    return out;
}

QString ledgerSquash(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).replace(spaces, QStringLiteral(" ")).trimmed();
}

QString ledgerCutUtf16(const QString& text, int units) {
    if (text.size() <= units) return text;
    int n = std::max(units, 0);
    // The early return ensures n is below the size, so text[n] exists. With units 10 and a pair at
    // indexes 9 and 10, n drops to 9 and the pair is left out whole.
    if (n > 0 && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate()) --n;
    return text.left(n);
}

qint64 ledgerUncountedLines(const ChatLedgerPageDto& page) {
    qint64 n = 0;
    for (const ChatLedgerLineDto& l : page.lines)
        if (!l.isStrike() && !l.struck && (l.status == ledger_wire::draft || l.status == ledger_wire::pending)) ++n;
    return n;
}
