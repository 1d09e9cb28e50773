/*
 * Keeps a sample ledger in memory and plays both the server and the other person. Reads and
 * changes work on the same pages, requests, defaults, recorded message ids and proofs; after a
 * change recompute() derives the counts, balances and request states again. page() also moves the
 * story on, approving what the user sent since the last look. Refusals are thrown as HttpFailure
 * with a JSON error body, so callers read them as they read a server's. References into the stored
 * lists must be looked up again after a wait.
 */
#include "app/features/ledger/data/mock_chat_ledger_repository.h"

#include <algorithm>

#include "app/core/l10n/bidi_text.h"
#include "app/core/network/http_types.h"
#include "app/core/samples/sample_money_exit.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/ledger/domain/ledger_due.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/core/l10n/runtime_localizations.h"

namespace {
// Sample times are relative to now, so the data keeps the same age whenever the mock is created.
QDateTime mockLedgerAgo(qint64 seconds) { return QDateTime::currentDateTimeUtc().addSecs(-seconds); }

ChatLedgerLineDto mockLedgerLine(const char* id, const char* direction, const char* minor, const QString& note,
                                 const char* status, bool mine, qint64 agoSeconds) {
    ChatLedgerLineDto l;
    l.id = QString::fromLatin1(id);
    l.kind = ledger_wire::entry;
    l.direction = QString::fromLatin1(direction);
    l.amountMinor = QString::fromLatin1(minor);
    l.note = note;
    l.source = QStringLiteral("MANUAL");
    l.status = QString::fromLatin1(status);
    l.authorIsMe = mine;
    l.createdAt = mockLedgerAgo(agoSeconds);
    // Approval is set 600 seconds after creation: a line made 3600 seconds ago was approved 3000
    // seconds ago. An approved sample younger than 600 seconds would get an approval time in the
    // future.
    if (l.status == ledger_wire::approved) l.approvedAt = mockLedgerAgo(agoSeconds - 600);
    return l;
}

// The dev samples' people: the same names as the chat's conversations.
ChatLedgerPersonDto mockLedgerPeer(SampleWords& words, const char16_t* arabic, const char* english) {
    // The name is made through words, the same object followLanguage() later uses to update it.
    return ChatLedgerPersonDto{words(QString::fromUtf16(arabic), QString::fromLatin1(english))};
}
}  // namespace

// As the shared client asks before a ledger approval or settlement; a cancel is the 428 it gives.
static QCoro::Task<> ledgerSampleMoneyExit(QString targetId) {
    auto asked = sampleMoneyExitAuthorized(QStringLiteral("LEDGER_APPROVE"), std::move(targetId));
    // The throw leaves through the awaiting approve() or settle(), which have changed nothing at
    // that point, so a cancel leaves the ledger as it was.
    if (!co_await std::move(asked)) throwLedgerRefusal(428, QString::fromLatin1(kSampleMoneyExitCancelled));
}

// Must not return: pageOrThrow and requestOrThrow end with this call and have no value to give,
// and approveLine() uses its pointer right after it. The entries of extra are placed beside "code"
// inside "error", where ledgerRefusalDetails looks.
void throwLedgerRefusal(int status, const QString& code, json::Object extra) {
    json::Object error{{QStringLiteral("code"), code}};
    for (const auto& [k, v] : extra) error.insert(k, v);
    HttpResponse reply;
    reply.status = status;
    reply.body = json::Object{{QStringLiteral("success"), false}, {QStringLiteral("error"), error}};
    // The raw text is made from the same object, so the parsed and raw bodies agree.
    reply.rawBody = json::serialize(reply.body);
    HttpRequest request;
    request.path = QStringLiteral("/api/v1/chat");
    throw HttpFailure(HttpFailure::Kind::BadResponse, request, std::move(reply), code);
}

// Builds two pages for conv-1, one shared and one private, and an empty private page for conv-2.
// Amounts are in minor units: "50000" is the 500 of the cable note.
MockChatLedgerRepository::MockChatLedgerRepository() {
    ChatLedgerPageDto a;
    a.id = QStringLiteral("lp-1");
    a.conversationId = QStringLiteral("conv-1");
    a.title = words_(QStringLiteral(u"الحساب"), QStringLiteral("Account"));
    a.currency = QStringLiteral("EGP");
    a.status = ledger_wire::shared;
    a.isMine = true;
    a.peer = mockLedgerPeer(words_, u"منى عادل", "Mona Adel");
    // Created 300 seconds after the message it comes from, which was sent three days ago.
    ChatLedgerLineDto cable = mockLedgerLine("ll-1", "OWES_ME", "50000", words_(QStringLiteral(u"500 ثمن الكابل"), QStringLiteral("500 for the cable")), "APPROVED",
                                             true, 3 * 86400 - 300);
    // Recorded from the user's own message in the sample chat ("m-0" of "conv-1"); the page
    // quotes it as the thread shows it (see readThreadsBy).
    cable.source = ledger_wire::message;
    cable.sourceMessageId = QStringLiteral("m-0");
    cable.sourceMessage = ChatLedgerMessageDto{tr2(QStringLiteral(u"عليك 500 ثمن الكابل"), QStringLiteral("You owe 500 for the cable")),
                                               mockLedgerAgo(3 * 86400), {}};
    ChatLedgerLineDto lunch = mockLedgerLine("ll-2", "I_OWE", "12000", words_(QStringLiteral(u"غدا الشغل"), QStringLiteral("Lunch at work")), "PENDING", false,
                                             4 * 3600);
    // These two flags go with request lr-1 below, which lists this line. The three have to agree
    // for the page and the request to tell the same story.
    lunch.inRequest = true;
    lunch.needsMyApproval = true;
    lunch.dueOn = ledgerDayWire(QDate::currentDate().addDays(3));
    a.lines = {cable, lunch};
    // push_back stores a copy, so a must be complete here; it is read again below only for its
    // peer.
    pages_.push_back(a);

    ChatLedgerPageDto b;
    b.id = QStringLiteral("lp-2");
    b.conversationId = QStringLiteral("conv-1");
    b.title = words_(QStringLiteral(u"الإيجار"), QStringLiteral("Rent"));
    b.currency = QStringLiteral("USD");
    b.status = ledger_wire::privatePage;
    b.isMine = true;
    b.peer = a.peer;
    b.lines = {mockLedgerLine("ll-3", "OWES_ME", "20000", words_(QStringLiteral(u"مارس"), QStringLiteral("March")), "DRAFT", true, 86400)};
    pages_.push_back(b);

    ChatLedgerPageDto c;
    c.id = QStringLiteral("lp-3");
    c.conversationId = QStringLiteral("conv-2");
    c.title = words_(QStringLiteral(u"الحساب"), QStringLiteral("Account"));
    c.currency = QStringLiteral("EGP");
    c.status = ledger_wire::privatePage;
    c.isMine = true;
    c.peer = a.peer;  // the deal chat with the same person, Mona Adel
    pages_.push_back(c);

    // settle() reads approvedCount without recomputing, so the counts must be right from the
    // start. The defaults and the request are added after this loop; isDefault and pendingRequest
    // pick them up at the next recompute, which overview() and page() run.
    for (ChatLedgerPageDto& p : pages_) recompute(p);
    defaults_[QStringLiteral("conv-1")] = QStringLiteral("lp-1");
    defaults_[QStringLiteral("conv-2")] = QStringLiteral("lp-3");
    // Matches the source message of the cable line, so that record() refuses to record m-0 a
    // second time.
    recorded_[QStringLiteral("conv-1")] = {QStringLiteral("m-0")};
    // Asked by the other person, not the user, which is why overview() lists it among the incoming
    // requests.
    requests_.push_back({QStringLiteral("lr-1"), QStringLiteral("lp-1"), ledger_wire::pending, false,
                         {QStringLiteral("ll-2")}, std::nullopt});
}

// One counter serves all prefixes, so numbers are unique across kinds: a first page lp-mock-1 is
// followed by a line ll-mock-2.
QString MockChatLedgerRepository::nextId(const char* prefix) {
    return QString::fromLatin1(prefix) + QStringLiteral("-mock-") + QString::number(++counter_);
}

// Updates the stored texts in place, so it has to run before a page is copied into a reply.
void MockChatLedgerRepository::followLanguage() {
    for (ChatLedgerPageDto& p : pages_) {
        words_.follow(p.title);
        if (p.peer) words_.follow(p.peer->displayName);
        for (ChatLedgerLineDto& l : p.lines) words_.follow(l.note);
    }
}

// Gives nullopt both when no reader is set and when the reader fails, so callers have a single
// case to handle.
QCoro::Task<std::optional<MockChatLedgerRepository::SampleThread>> MockChatLedgerRepository::threadOf(QString conversationId) {
    if (!threadOf_) co_return std::nullopt;
    // The local copy keeps the callable alive in this frame during the wait, even if threadOf_ is
    // replaced meanwhile.
    const ThreadOf of = threadOf_;
    std::optional<SampleThread> thread;
    try {
        auto t = of(std::move(conversationId));
        thread = co_await std::move(t);
    } catch (...) {
        thread.reset();  // no thread to read: the lines keep what they were recorded with
    }
    co_return thread;
}

// Works on its own copy of the lines and returns it, so nothing points into pages_ while the
// thread loads. The number and order of lines stay the same, which request() relies on. A line
// whose message is not in the thread keeps the quote it had.
QCoro::Task<std::vector<ChatLedgerLineDto>> MockChatLedgerRepository::quoted(std::vector<ChatLedgerLineDto> lines, QString conversationId) {
    // With no line from a message there is nothing to look up, and the thread is not loaded.
    if (std::none_of(lines.begin(), lines.end(), [](const ChatLedgerLineDto& l) { return l.sourceMessageId.has_value(); })) co_return lines;
    auto t = threadOf(std::move(conversationId));
    const std::optional<SampleThread> thread = co_await std::move(t);
    if (!thread) co_return lines;
    for (ChatLedgerLineDto& l : lines) {
        if (!l.sourceMessageId) continue;
        for (const ChatMessage& m : thread->messages) {
            if (m.id != *l.sourceMessageId) continue;
            // the message as its thread shows it now: an edit, the language shown, the thread's time
            ChatLedgerMessageDto q;
            q.body = m.body;
            q.sentAt = m.sentAt;
            // q starts out empty, so the attachments of the earlier quote would be lost without
            // this copy.
            if (l.sourceMessage) q.attachments = l.sourceMessage->attachments;
            l.sourceMessage = q;
        }
    }
    co_return lines;
}

// Returns a reference into pages_, where createPage() adds and deletePage() removes entries. Do
// not keep it across a co_await; look the page up again instead.
ChatLedgerPageDto& MockChatLedgerRepository::pageOrThrow(const QString& pageId) {
    for (ChatLedgerPageDto& p : pages_)
        if (p.id == pageId) return p;
    throwLedgerRefusal(404, QStringLiteral("CHAT_LEDGER_PAGE_NOT_FOUND"));
}

// Searches all pages, since the line calls come without a page id. owner may be null, and is
// written only when the line is found. The pointers have the same short life as a reference from
// pageOrThrow.
ChatLedgerLineDto* MockChatLedgerRepository::findLine(const QString& lineId, ChatLedgerPageDto** owner) {
    for (ChatLedgerPageDto& p : pages_)
        for (ChatLedgerLineDto& l : p.lines)
            if (l.id == lineId) {
                if (owner) *owner = &p;
                return &l;
            }
    return nullptr;
}

MockChatLedgerRepository::Request& MockChatLedgerRepository::requestOrThrow(const QString& requestId) {
    for (Request& r : requests_)
        if (r.id == requestId) return r;
    throwLedgerRefusal(404, QStringLiteral("CHAT_LEDGER_REQUEST_NOT_FOUND"));
}

// Derives all that follows from the lines and requests: struck flags, counts, balance, default and
// settle flags, and the pending request. Run it after changing any of them and before building a
// reply. In the sample page lp-1 the approved 50000 counts and the pending 12000 does not, so the
// balance is 50000.
void MockChatLedgerRepository::recompute(ChatLedgerPageDto& page) {
    // Strikes are applied in a pass of their own, because a strike normally stands after the line
    // it strikes and the balance loop needs the flag already set. A strike still waiting for
    // approval leaves its target in the balance.
    for (ChatLedgerLineDto& l : page.lines) {
        if (!l.isStrike() || l.status != ledger_wire::approved || !l.strikesLineId) continue;
        for (ChatLedgerLineDto& t : page.lines)
            if (t.id == *l.strikesLineId) t.struck = true;
    }
    MinorUnits balance = 0;
    page.draftCount = page.approvedCount = page.waitingMyApproval = page.waitingTheirApproval = 0;
    for (const ChatLedgerLineDto& l : page.lines) {
        if (l.status == ledger_wire::draft) ++page.draftCount;
        if (l.status == ledger_wire::approved) ++page.approvedCount;
        if (l.status == ledger_wire::pending && l.needsMyApproval) ++page.waitingMyApproval;
        if (l.status == ledger_wire::pending && !l.needsMyApproval) ++page.waitingTheirApproval;
        // Placed after the counters on purpose of the totals: strikes and struck lines are
        // included in approvedCount but add nothing to the balance.
        if (l.isStrike() || l.struck || l.status != ledger_wire::approved) continue;
        const MinorUnits a = ledgerMinor(l.amountMinor);
        // Positive means the other person owes the user, negative that the user owes.
        balance += l.owesMe() ? a : MinorUnits(-a);
    }
    page.openBalanceMinor = page.balanceMinor = QString::fromStdString(balance.str());
    // The count check comes first so that operator[] does not add an entry for a conversation
    // without a default.
    page.isDefault = defaults_.count(page.conversationId) && defaults_[page.conversationId] == page.id;
    page.canSettle = page.isOpen() && page.approvedCount > 0;
    page.pendingRequest.reset();
    // A request whose lines were all decided one by one is decided too.
    for (Request& r : requests_) {
        // A request with no line ids is left pending, since there is no line that could decide it.
        if (r.pageId != page.id || r.status != ledger_wire::pending || r.lineIds.isEmpty()) continue;
        bool open = false;
        bool anyApproved = false;
        for (const ChatLedgerLineDto& l : page.lines) {
            if (!r.lineIds.contains(l.id)) continue;
            if (l.status == ledger_wire::pending) open = true;
            if (l.status == ledger_wire::approved) anyApproved = true;
        }
        // One approved line is enough to make the whole request approved. If none of its lines is
        // on the page any more, both flags stay false and it becomes rejected.
        if (!open) r.status = anyApproved ? ledger_wire::approved : ledger_wire::rejected;
    }
    // Runs after the loop above so that a request just decided is no longer shown as pending. With
    // several pending ones the last is kept.
    for (const Request& r : requests_)
        if (r.pageId == page.id && r.status == ledger_wire::pending)
            page.pendingRequest = ChatLedgerPendingRequestDto{r.id, r.requestedByMe};
}

// Only copies what recompute() left on the page, so that has to have run first.
ChatLedgerPageSummaryDto MockChatLedgerRepository::summaryOf(const ChatLedgerPageDto& page) const {
    ChatLedgerPageSummaryDto s = ledgerSummaryOf(page);
    s.pendingRequest = page.pendingRequest;
    return s;
}

QCoro::Task<ChatLedgerDto> MockChatLedgerRepository::overview(QString conversationId) {
    followLanguage();
    ChatLedgerDto d;
    d.ledgerEnabled = true;
    d.meVerified = true;
    d.peerVerified = true;
    for (ChatLedgerPageDto& p : pages_) {
        if (p.conversationId != conversationId) continue;
        // Besides refreshing the summary, this may close a request whose lines are all decided,
        // which the request loop further down then skips.
        recompute(p);
        d.pages.push_back(summaryOf(p));
        // The first page that has a peer names the person for the whole conversation.
        if (!d.peer) d.peer = p.peer;
    }
    d.defaultPageId = defaults_.count(conversationId) ? defaults_[conversationId] : std::nullopt;
    d.recordedMessageIds = recorded_[conversationId];
    for (const Request& r : requests_) {
        // Only requests the other person made and the user has not decided are incoming. One whose
        // page is gone matches nothing in the inner loop and is not listed.
        if (r.status != ledger_wire::pending || r.requestedByMe) continue;
        for (const ChatLedgerPageDto& p : pages_)
            if (p.id == r.pageId && p.conversationId == conversationId)
                d.incomingRequests.push_back({r.id, p.title, qint64(r.lineIds.size())});
    }
    co_return d;
}

QCoro::Task<ChatLedgerPageDto> MockChatLedgerRepository::page(QString pageId) {
    followLanguage();
    // Reading changes state here. On a shared page the user's own pending lines outside a request
    // become approved, so a line just recorded as pending is returned as approved by the next
    // page() call.
    ChatLedgerPageDto& p = pageOrThrow(pageId);
    // The other person agrees with what the user sent since the last look.
    if (p.status == ledger_wire::shared) {
        for (ChatLedgerLineDto& l : p.lines)
            if (l.authorIsMe && l.status == ledger_wire::pending && !l.inRequest) {
                l.status = ledger_wire::approved;
                l.approvedAt = QDateTime::currentDateTimeUtc();
            }
    }
    // The second half of settle(): the user's request is accepted at the next look at the page.
    if (p.settleRequestedByMe && p.isOpen()) {
        p.settleRequestedByMe = false;
        p.settledAt = QDateTime::currentDateTimeUtc();
    }
    // Must follow both steps above, so that the balance and flags include the newly approved lines
    // and the settlement.
    recompute(p);
    // The reply is copied before the wait, because p may no longer be valid once the thread has
    // loaded. The quotes are put in this copy and not in the stored page.
    ChatLedgerPageDto shown(p);
    auto t = quoted(std::move(shown.lines), shown.conversationId);
    shown.lines = co_await std::move(t);
    co_return shown;
}

// Shows the page as it is and as it would be if the request were approved. It recomputes the page
// first, so the caller's changes to lines are already in the balance.
ChatLedgerRequestDto MockChatLedgerRepository::requestDto(const Request& r) {
    followLanguage();
    ChatLedgerRequestDto d;
    d.status = r.status;
    d.requestedByMe = r.requestedByMe;
    d.rejectReason = r.rejectReason;
    ChatLedgerPageDto& p = pageOrThrow(r.pageId);
    recompute(p);
    d.requester = p.peer;
    d.page = ChatLedgerRequestPageDto{p.title, p.currency};
    d.balanceBeforeMinor = p.openBalanceMinor;
    MinorUnits after = ledgerMinor(p.openBalanceMinor);
    for (const ChatLedgerLineDto& l : p.lines) {
        if (l.status == ledger_wire::approved && !l.isStrike()) d.currentLines.push_back(l);
        if (!r.lineIds.contains(l.id)) continue;
        ChatLedgerChangeDto c;
        c.line = l;
        c.change = l.isStrike() ? ledger_wire::strike : QStringLiteral("ADD");
        c.match = ledger_wire::onlyTheirs;
        d.changes.push_back(c);
        // Only a pending request adds its lines; once approved they are in the open balance
        // already and would count twice. For lr-1 the balance before is 50000, the line is 12000
        // the user owes, and the balance after is 38000.
        if (r.status == ledger_wire::pending && !l.isStrike()) {
            const MinorUnits a = ledgerMinor(l.amountMinor);
            after += l.owesMe() ? a : MinorUnits(-a);
        }
    }
    d.balanceAfterMinor = QString::fromStdString(after.str());
    return d;
}

QCoro::Task<ChatLedgerRequestDto> MockChatLedgerRepository::request(QString requestId) {
    const Request& r = requestOrThrow(requestId);
    ChatLedgerRequestDto d = requestDto(r);
    // Copied out before the first wait; r is not used after it, so a change to requests_ meanwhile
    // does no harm here.
    const QString conversationId = pageOrThrow(r.pageId).conversationId;
    auto current = quoted(std::move(d.currentLines), conversationId);
    d.currentLines = co_await std::move(current);
    // The changed lines are taken out into a plain list because quoted() works on lines, then put
    // back by position.
    std::vector<ChatLedgerLineDto> changed;
    for (const ChatLedgerChangeDto& c : d.changes) changed.push_back(c.line);
    auto t = quoted(std::move(changed), conversationId);
    changed = co_await std::move(t);
    for (size_t i = 0; i < d.changes.size(); ++i) d.changes[i].line = changed[i];
    co_return d;
}

QCoro::Task<ChatLedgerPageSummaryDto> MockChatLedgerRepository::createPage(QString conversationId, QString currency,
                                                                           QString title) {
    ChatLedgerPageDto p;
    p.id = nextId("lp");
    p.conversationId = conversationId;
    p.title = title.trimmed();
    p.currency = currency;
    p.status = ledger_wire::privatePage;
    p.isMine = true;
    // The peer is taken from the conversation's other pages, the last one with a peer winning. For
    // the first page of a conversation it stays unset.
    for (const ChatLedgerPageDto& other : pages_)
        if (other.conversationId == conversationId && other.peer) p.peer = other.peer;
    // The first page of a conversation becomes its default. This comes before recompute() so that
    // isDefault is already true in the summary returned.
    if (!defaults_.count(conversationId) || !defaults_[conversationId]) defaults_[conversationId] = p.id;
    recompute(p);
    pages_.push_back(p);
    co_return summaryOf(p);
}

QCoro::Task<void> MockChatLedgerRepository::setDefault(QString conversationId, QString pageId) {
    // Called only for its 404 on an unknown page, before the default is changed.
    pageOrThrow(pageId);
    defaults_[conversationId] = pageId;
    co_return;
}

QCoro::Task<void> MockChatLedgerRepository::deletePage(QString pageId) {
    const ChatLedgerPageDto& p = pageOrThrow(pageId);
    // Only a private page may be deleted; any other status is refused with 409 and the page stays.
    if (p.status != ledger_wire::privatePage) throwLedgerRefusal(409, QStringLiteral("CHAT_LEDGER_PAGE_SHARED"));
    // Compares with pageId, the coroutine's own copy, and not with p.id, because p refers to an
    // element of the list being rearranged.
    std::erase_if(pages_, [&](const ChatLedgerPageDto& x) { return x.id == pageId; });
    co_return;
}

// All refusals come before the first change, so a refused call adds no line and marks no message
// as recorded.
QCoro::Task<ChatLedgerLineDto> MockChatLedgerRepository::record(RecordInput in) {
    ChatLedgerPageDto& p = pageOrThrow(in.pageId);
    if (!p.isOpen()) throwLedgerRefusal(409, QStringLiteral("CHAT_LEDGER_PAGE_SETTLED"));
    QStringList& recorded = recorded_[p.conversationId];
    if (in.sourceMessageId && recorded.contains(*in.sourceMessageId))
        throwLedgerRefusal(409, QStringLiteral("CHAT_LEDGER_ALREADY_RECORDED"));
    // confirmNew lifts only this check for a similar line; a message that is already recorded is
    // refused above in either case. The refusal carries the similar line's id under "details",
    // where ledgerRefusalDetails finds it.
    if (!in.confirmNew) {
        if (const auto similar = ledgerSimilarLine(p.lines, in.amountMinor, in.direction))
            throwLedgerRefusal(409, QStringLiteral("CHAT_LEDGER_SIMILAR_LINE"),
                               json::Object{{QStringLiteral("details"), json::Object{{QStringLiteral("lineId"), similar->id}}}});
    }
    ChatLedgerLineDto l;
    l.id = nextId("ll");
    l.kind = ledger_wire::entry;
    l.direction = in.direction;
    l.amountMinor = QString::fromStdString(in.amountMinor.str());
    // Cut at 200 units with no ellipsis added, unlike the note the HTTP repository sends.
    const QString note = ledgerCutUtf16(ledgerSquash(in.note), 200);
    if (!note.isEmpty()) l.note = note;
    l.source = in.sourceMessageId ? ledger_wire::message : QStringLiteral("MANUAL");
    l.sourceMessageId = in.sourceMessageId;
    if (in.sourceMessageId) l.sourceMessage = ChatLedgerMessageDto{in.note, QDateTime::currentDateTimeUtc(), {}};
    // On a private page the line is a draft that needs nobody's consent. On any other page it
    // waits as pending until page() approves it.
    l.status = p.status == ledger_wire::privatePage ? ledger_wire::draft : ledger_wire::pending;
    l.authorIsMe = true;
    l.createdAt = QDateTime::currentDateTimeUtc();
    l.dueOn = in.dueOn;
    p.lines.push_back(l);
    if (in.sourceMessageId) recorded.append(*in.sourceMessageId);
    recompute(p);
    co_return l;
}

QCoro::Task<void> MockChatLedgerRepository::deleteLine(QString pageId, QString lineId) {
    ChatLedgerPageDto& p = pageOrThrow(pageId);
    // Frees the source message so that it can be recorded again. It must come before the erase,
    // after which the line's sourceMessageId is gone. An unknown line id changes nothing and
    // raises no error.
    for (const ChatLedgerLineDto& l : p.lines)
        if (l.id == lineId && l.sourceMessageId) recorded_[p.conversationId].removeAll(*l.sourceMessageId);
    std::erase_if(p.lines, [&](const ChatLedgerLineDto& l) { return l.id == lineId; });
    recompute(p);
    co_return;
}

// A strike does not remove the line; it adds a new one that points at it, and recompute() then
// marks the target as struck.
QCoro::Task<void> MockChatLedgerRepository::strike(QString pageId, QString lineId, QString note) {
    ChatLedgerPageDto& p = pageOrThrow(pageId);
    ChatLedgerLineDto s;
    s.id = nextId("ll");
    s.kind = ledger_wire::strike;
    s.strikesLineId = lineId;
    s.source = QStringLiteral("MANUAL");
    if (!note.trimmed().isEmpty()) s.note = note.trimmed();
    // On a private page the strike is approved at once, so the recompute below already takes the
    // target out of the balance. Elsewhere it waits as pending and the target keeps counting until
    // approval.
    s.status = p.status == ledger_wire::privatePage ? ledger_wire::approved : ledger_wire::pending;
    s.authorIsMe = true;
    s.createdAt = QDateTime::currentDateTimeUtc();
    p.lines.push_back(s);
    recompute(p);
    co_return;
}

QCoro::Task<ChatLedgerLineDto> MockChatLedgerRepository::approveLine(QString lineId,
                                                                     std::optional<QString> confirmMessageId) {
    ChatLedgerPageDto* owner = nullptr;
    ChatLedgerLineDto* l = findLine(lineId, &owner);
    if (!l) throwLedgerRefusal(404, QStringLiteral("CHAT_LEDGER_LINE_NOT_FOUND"));
    l->status = ledger_wire::approved;
    l->needsMyApproval = false;
    l->inRequest = false;
    l->approvedAt = QDateTime::currentDateTimeUtc();
    // The message's id is not kept; the quote has an empty text and the time of approval.
    if (confirmMessageId) l->confirmMessage = ChatLedgerMessageDto{QString(), l->approvedAt, {}};
    // May also decide a request: approving ll-2, the only line of lr-1, turns lr-1 to approved
    // here.
    recompute(*owner);
    // Returns a copy made after the recompute, not a pointer into the stored page.
    co_return ChatLedgerLineDto(*l);
}

QCoro::Task<ChatLedgerLineDto> MockChatLedgerRepository::rejectLine(QString lineId, QString reason) {
    ChatLedgerPageDto* owner = nullptr;
    ChatLedgerLineDto* l = findLine(lineId, &owner);
    if (!l) throwLedgerRefusal(404, QStringLiteral("CHAT_LEDGER_LINE_NOT_FOUND"));
    l->status = ledger_wire::rejected;
    l->needsMyApproval = false;
    // A blank reason leaves rejectReason as it was instead of storing an empty text.
    if (!reason.trimmed().isEmpty()) l->rejectReason = reason.trimmed();
    // If this was the last undecided line of a request and none was approved, the request becomes
    // rejected here.
    recompute(*owner);
    co_return ChatLedgerLineDto(*l);
}

// The idempotency key is ignored. A request already decided is refused before the user is asked to
// authorise anything.
QCoro::Task<ChatLedgerRequestDto> MockChatLedgerRepository::approve(QString requestId, QString) {
    if (requestOrThrow(requestId).status != ledger_wire::pending) throwLedgerRefusal(409, QStringLiteral("CHAT_LEDGER_REQUEST_DECIDED"));
    co_await ledgerSampleMoneyExit(requestId);
    // Looked up again after the wait, when references taken earlier could be stale.
    Request& r = requestOrThrow(requestId);
    ChatLedgerPageDto& p = pageOrThrow(r.pageId);
    // Taken before any line changes, because the balance before approval cannot be read from the
    // page afterwards.
    const ChatLedgerRequestDto before = requestDto(r);
    for (ChatLedgerLineDto& l : p.lines)
        if (r.lineIds.contains(l.id)) {
            l.status = ledger_wire::approved;
            l.needsMyApproval = false;
            l.inRequest = false;
            l.approvedAt = QDateTime::currentDateTimeUtc();
        }
    r.status = ledger_wire::approved;
    // Approving a request also makes its page shared, whatever it was before.
    p.status = ledger_wire::shared;
    ChatLedgerRequestDto after = requestDto(r);
    // After approval requestDto gives the new balance in both fields. For lr-1 that would read
    // 38000 and 38000, so the earlier 50000 is put back as the balance before.
    after.balanceBeforeMinor = before.balanceBeforeMinor;
    after.balanceAfterMinor = p.openBalanceMinor;
    co_return after;
}

// Turns down the whole request, but only the line named by lineId becomes rejected and gets the
// reason. The others leave the request with their status unchanged.
QCoro::Task<ChatLedgerRequestDto> MockChatLedgerRepository::reject(QString requestId, QString lineId, QString reason) {
    Request& r = requestOrThrow(requestId);
    ChatLedgerPageDto& p = pageOrThrow(r.pageId);
    for (ChatLedgerLineDto& l : p.lines) {
        if (!r.lineIds.contains(l.id)) continue;
        l.inRequest = false;
        l.needsMyApproval = false;
        if (l.id == lineId) {
            l.status = ledger_wire::rejected;
            l.rejectReason = reason.trimmed();
        }
    }
    // Set before requestDto, which adds the lines' amounts only for a pending request; the balance
    // after therefore equals the balance before.
    r.status = ledger_wire::rejected;
    r.rejectReason = reason.trimmed();
    co_return requestDto(r);
}

QCoro::Task<ChatLedgerRequestDto> MockChatLedgerRepository::cancel(QString requestId) {
    Request& r = requestOrThrow(requestId);
    ChatLedgerPageDto& p = pageOrThrow(r.pageId);
    // The lines are released from the request but keep their status, so a cancel decides none of
    // them.
    for (ChatLedgerLineDto& l : p.lines)
        if (r.lineIds.contains(l.id)) l.inRequest = false;
    r.status = QStringLiteral("CANCELLED");
    co_return requestDto(r);
}

QCoro::Task<ChatLedgerPageSummaryDto> MockChatLedgerRepository::settle(QString pageId, QString) {
    // Needs an open page with at least one approved line: lp-1 passes with its cable line, while
    // lp-2 holds only a draft and gets 409. This is checked before the user is asked to authorise.
    if (!pageOrThrow(pageId).isOpen() || pageOrThrow(pageId).approvedCount == 0)
        throwLedgerRefusal(409, QStringLiteral("CHAT_LEDGER_CANNOT_SETTLE"));
    co_await ledgerSampleMoneyExit(pageId);
    // A fresh lookup, as the page list may have changed while the prompt was open.
    ChatLedgerPageDto& p = pageOrThrow(pageId);
    // If the other person had already asked, this is the second consent and the page is settled at
    // once. Otherwise only the user's side is noted, and page() completes it at the next look.
    if (p.settleRequestedByPeer) {
        p.settleRequestedByPeer = false;
        p.settledAt = QDateTime::currentDateTimeUtc();
    } else {
        p.settleRequestedByMe = true;
    }
    recompute(p);
    co_return summaryOf(p);
}

QCoro::Task<ChatLedgerPageSummaryDto> MockChatLedgerRepository::cancelSettle(QString pageId) {
    ChatLedgerPageDto& p = pageOrThrow(pageId);
    // Clears both sides, so it withdraws the user's own request and also declines one from the
    // other person.
    p.settleRequestedByMe = p.settleRequestedByPeer = false;
    recompute(p);
    co_return summaryOf(p);
}

QCoro::Task<ChatLedgerProofFilesDto> MockChatLedgerRepository::proofFiles(QString pageId) {
    // Checks the page first, so an unknown id gives 404 and adds no entry to proofs_. A known page
    // without proofs gives an empty list.
    pageOrThrow(pageId);
    co_return ChatLedgerProofFilesDto{proofs_[pageId]};
}

QCoro::Task<ChatLedgerProofFileDto> MockChatLedgerRepository::issueProof(QString pageId) {
    ChatLedgerPageDto& p = pageOrThrow(pageId);
    ChatLedgerProofFileDto f;
    f.id = nextId("lpf");
    // nextId has just raised counter_, so the number matches the id: lpf-mock-3 gets LP-00003.
    f.proofNumber = QStringLiteral("LP-%1").arg(counter_, 5, 10, QChar(u'0'));
    f.lineCount = p.approvedCount;
    f.createdAt = QDateTime::currentDateTimeUtc();
    proofs_[pageId].push_back(f);
    co_return f;
}

// Rendered from the approved lines the page has now, not from those it had when the proof was
// issued. proofId is printed but not looked up.
QCoro::Task<QString> MockChatLedgerRepository::proofHtml(QString pageId, QString proofId) {
    const ChatLedgerPageDto& p = pageOrThrow(pageId);
    QString rows;
    for (const ChatLedgerLineDto& l : p.lines)
        if (l.status == ledger_wire::approved)
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                        .arg(l.direction.value_or(QString()), l.amountMinor.value_or(QString()),
                             l.note.value_or(QString()).toHtmlEscaped());
    // The three values go in through a single arg() call, so a "%1" typed in a title or note stays
    // as text and is not taken for a placeholder.
    co_return QStringLiteral("<html><body><h1>%1</h1><p>%2</p><table>%3</table></body></html>")
        .arg(p.title.toHtmlEscaped(), proofId.toHtmlEscaped(), rows);
}

QCoro::Task<ChatExcerptPreviewDto> MockChatLedgerRepository::excerptPreview(QString conversationId,
                                                                            QString fromMessageId,
                                                                            QString toMessageId) {
    followLanguage();
    ChatExcerptPreviewDto d;
    auto t = threadOf(conversationId);
    const std::optional<SampleThread> thread = co_await std::move(t);
    if (thread) {
        // The other person as the notebook names them; a deal chat's own name is the deal's.
        QString peer = thread->peerName;
        // The last page of the conversation with a named peer wins; without one the thread's own
        // name stays.
        for (const ChatLedgerPageDto& p : pages_)
            if (p.conversationId == conversationId && p.peer && p.peer->displayName) peer = *p.peer->displayName;
        // The messages from one to the other as the thread shows them, whichever was picked first.
        const auto at = [&](const QString& id) {
            for (size_t i = 0; i < thread->messages.size(); ++i)
                if (thread->messages[i].id == id) return std::optional<size_t>(i);
            return std::optional<size_t>();
        };
        // If either message is not in the thread, no items are added and the count is 0.
        const std::optional<size_t> from = at(fromMessageId), to = at(toMessageId);
        if (from && to) {
            // The range includes both ends and works in either order: positions 5 and 2 give items
            // 2, 3, 4 and 5.
            for (size_t i = std::min(*from, *to); i <= std::max(*from, *to); ++i) {
                const ChatMessage& m = thread->messages[i];
                ChatExcerptItemDto item;
                item.senderName = m.senderId == QLatin1String(MockChatRepository::kMyUserId) ? tr2(QStringLiteral(u"أنت"), QStringLiteral("You")) : peer;
                item.sentAt = m.sentAt;
                item.body = m.body;
                item.edited = m.editedAt.has_value();
                for (const ChatAttachment& a : m.attachments) item.attachments.push_back(ChatExcerptAttachmentDto{chatMessageTypeWire(a.kind)});
                d.items.push_back(item);
            }
        }
    } else {
        // With no thread to read, one fixed message stands for the excerpt, the same text as the
        // quote of the cable line.
        ChatExcerptItemDto a;
        a.senderName = tr2(QStringLiteral(u"أنت"), QStringLiteral("You"));
        a.sentAt = mockLedgerAgo(3 * 86400);
        a.body = tr2(QStringLiteral(u"عليك 500 ثمن الكابل"), QStringLiteral("You owe 500 for the cable"));
        d.items = {a};
    }
    // Taken after both branches, so it matches the items in each case.
    d.count = qint64(d.items.size());
    // Mona Adel's chat led to the sample deal, whose deal chat is the one a part of it can go into.
    if (conversationId == QLatin1String("conv-1"))
        d.dealChats = {ChatExcerptPreviewDealChatDto{
            QStringLiteral("deal-2"),
            tr2(QStringLiteral(u"صفقة ") + bidi::ltr(QStringLiteral("KX-20260702-5203")), QStringLiteral("Deal KX-20260702-5203")),
            mockLedgerAgo(6 * 3600)}};
    co_return d;
}

// Stores nothing: the reply just repeats the deal chat id, and a later preview or page is not
// affected.
QCoro::Task<json::Object> MockChatLedgerRepository::addExcerpt(QString dealChatId, QString fromMessageId,
                                                               QString sourceConversationId, QString toMessageId) {
    Q_UNUSED(fromMessageId);
    Q_UNUSED(sourceConversationId);
    Q_UNUSED(toMessageId);
    co_return json::Object{{QStringLiteral("deal_chat_id"), dealChatId}};
}

