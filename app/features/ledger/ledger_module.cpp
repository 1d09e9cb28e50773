/*
 * Joins the ledger to the rest of the app: it supplies the chat thread's ledger hooks, registers
 * the ledger's screens and adds ready-made scenes of its screens, sheets and overlay. The thread
 * has its own summary, word, pocket and lift types, so values are converted here in both
 * directions, while the rules stay in the ledger functions that are called. A summary returned by
 * the hooks carries the full ledger record in its native field, and the recording calls and the
 * notebook location read it back from there. A lift wraps a pockets session and translates its
 * answer when the thread awaits it.
 */
#include "app/features/ledger/ledger_module.h"

#include "app/core/bootstrap/container_scoped_page.h"

#include <QApplication>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/chat/presentation/thread/thread_ledger_hooks.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/domain/ledger_words.h"
#include "app/features/ledger/presentation/controllers/ledger_recording.h"
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"
#include "app/features/ledger/presentation/screens/ledger_screens.h"
#include "app/features/ledger/presentation/widgets/ledger_pockets_overlay.h"
#include "app/features/ledger/presentation/widgets/ledger_format.h"
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"

namespace {

// Builds its screen once it finds its container (when the router parents it).
using LedgerScopedPage = ContainerScopedPage;

// Calls the content function before returning, so a caller's lambda may capture its container by
// reference.
QWidget* ledgerSheetScene(const std::function<QWidget*()>& content) {
    return new AppSheetPanel(content(), ChatAppColors::background(), 22);
}

// Sample input for the add-line sheet. The balance is text in minor units, so "-5000" with EGP is
// minus 50 pounds. The direction must be one of the wire words that ledgerDirectionOf gives, not a
// translated label.
LedgerAddLineRequest ledgerSceneAddLine() {
    LedgerAddLineRequest r;
    r.currency = QStringLiteral("EGP");
    r.direction = QStringLiteral("OWES_ME");
    r.dueOn = QStringLiteral("2025-03-07");
    r.openBalanceMinor = QStringLiteral("-5000");
    r.note = tr2(QStringLiteral(u"صورة التحويل"), QStringLiteral("Transfer receipt"));
    r.saveLabel = tr2(QStringLiteral(u"سجّل في الدفتر"), QStringLiteral("Write it in the notebook"));
    return r;
}

// The thread's view of the notebook, filled from the ledger's own records and rules.
ChatLedgerSummary ledgerThreadSummary(const ChatLedgerDto& d) {
    ChatLedgerSummary s;
    s.ledgerEnabled = d.ledgerEnabled;
    // A missing peer and a peer without a name both end as an empty string, so the thread cannot
    // tell the two apart.
    s.peerDisplayName = d.peer ? d.peer->displayName.value_or(QString()) : QString();
    for (const ChatLedgerPageSummaryDto& p : d.pages) {
        ChatLedgerPageSummary t;
        t.id = p.id;
        t.currency = p.currency;
        t.approvedCount = p.approvedCount;
        t.draftCount = p.draftCount;
        t.waitingMyApproval = p.waitingMyApproval;
        t.waitingTheirApproval = p.waitingTheirApproval;
        // The thread holds the balance as a 64-bit number. The text and colour below are worked
        // out from the record's own string, so they do not depend on this conversion.
        t.openBalanceMinor = ledgerMinor(p.openBalanceMinor).convert_to<qint64>();
        t.open = ledgerPageOpen(p);
        t.balanceText = ledgerAmount(p.openBalanceMinor, p.currency, RuntimeLocalizations::isEnglish());
        t.balanceColor = ledgerBalanceColor(p.openBalanceMinor);
        s.pages.push_back(t);
    }
    s.defaultPageId = d.defaultPageId;
    // Asks with no hints, exactly as ledgerNotebookLocation does, so the thread's current page and
    // the page the notebook opens are picked by the same rule. When no page is picked the id keeps
    // its default.
    if (const auto page = ledgerNotebookPage(d, std::nullopt, std::nullopt)) s.currentPageId = page->id;
    // Must hold a ChatLedgerDto by value: recordDrop, recordLedgerWord and notebookLocation fetch
    // it with std::any_cast, which matches the exact type. With a pointer or a wrapper here, the
    // cast would give null and both recording calls would answer false.
    s.native = d;
    for (const QString& id : d.recordedMessageIds) s.recordedMessageIds.push_back(id);
    return s;
}

::LedgerWord ledgerThreadWord(const ledger::LedgerWord& w) {
    ::LedgerWord t;
    // Offsets count UTF-16 units in the text that was searched, the same units QString uses, so
    // they need no adjustment.
    t.start = w.start;
    t.end = w.end;
    t.side = w.side == ledger::LedgerWordSide::senderIsOwed ? ::LedgerWordSide::senderIsOwed : ::LedgerWordSide::senderOwes;
    // The amount is narrowed to 64 bits for the thread and widened again in ledgerWordFromThread;
    // a value that fits comes back unchanged.
    t.amountMinor = w.amountMinor.convert_to<qint64>();
    t.currency = w.currency;
    t.pageName = w.pageName;
    return t;
}

// The reverse of ledgerThreadWord, for words that the thread hands back to the ledger's rules.
// Sides are matched by name and not cast, so the two enums need not share an order. Anything but
// senderIsOwed becomes senderOwes, so a new side would need its own case in both functions. A new
// field must be copied in both as well, or it is lost on the way back.
ledger::LedgerWord ledgerWordFromThread(const ::LedgerWord& w) {
    ledger::LedgerWord t;
    t.start = w.start;
    t.end = w.end;
    t.side = w.side == ::LedgerWordSide::senderIsOwed ? ledger::LedgerWordSide::senderIsOwed : ledger::LedgerWordSide::senderOwes;
    t.amountMinor = MinorUnits(w.amountMinor);
    t.currency = w.currency;
    t.pageName = w.pageName;
    return t;
}

// The pockets overlay as the thread drives it.
class LedgerThreadLift : public ChatLedgerLift {
public:
    // Shares the session, so it lives at least as long as this lift, or as long as a completion
    // that is still waiting.
    explicit LedgerThreadLift(std::shared_ptr<LedgerPocketsSession> session) : session_(std::move(session)) {}
    bool isOpen() const override { return session_->isOpen(); }
    void move(const QPointF& global) override { session_->move(global); }
    void release(const QPointF& global) override { session_->release(global); }
    void dismiss() override { session_->dismiss(); }
    QCoro::Task<std::optional<ChatLedgerLiftAnswer>> completion() override {
        // Takes its own reference before the coroutine suspends. The thread may drop the lift
        // while it waits, and nothing after the co_await touches a member.
        std::shared_ptr<LedgerPocketsSession> session = session_;
        const std::optional<LedgerPocketResult> r = co_await session->completion();
        // An ended session without a choice stays empty, which differs from an answer whose fields
        // are both unset.
        if (!r) co_return std::nullopt;
        ChatLedgerLiftAnswer a;
        // A drop on "Mine" gives pocket mine and no action; choosing "copy" gives the action
        // "copy" and leaves the pocket unset.
        if (r->pocket) a.pocket = *r->pocket == LedgerPocket::mine ? ChatLedgerPocket::mine : ChatLedgerPocket::theirs;
        a.action = r->action;
        co_return a;
    }
    const std::shared_ptr<LedgerPocketsSession>& session() const { return session_; }

private:
    std::shared_ptr<LedgerPocketsSession> session_;
};

// The ledger's rules look message ids up in a QStringList; both the overlay's mode and the
// automatic recorder are fed through this.
QStringList ledgerThreadRecorded(const ChatLedgerSummary& s) {
    QStringList out;
    for (const QString& id : s.recordedMessageIds) out << id;
    return out;
}

LedgerPocket ledgerThreadPocket(ChatLedgerPocket p) { return p == ChatLedgerPocket::mine ? LedgerPocket::mine : LedgerPocket::theirs; }

// Keeps no conversation state: each call is given the conversation, message or summary it works
// on. The coroutines read members only before their first suspension and then work from locals and
// by-value parameters, which live in the coroutine's frame. Keep to that when adding a call,
// because the hooks object may be gone when an answer arrives.
class LedgerThreadHooks : public ChatThreadLedgerHooks {
public:
    LedgerThreadHooks(std::shared_ptr<ChatLedgerRepository> repo, std::shared_ptr<LedgerWordModeController> wordMode)
        : repo_(std::move(repo)), wordMode_(std::move(wordMode)) {}

    QCoro::Task<std::optional<ChatLedgerSummary>> overview(QString conversationId) override {
        std::shared_ptr<ChatLedgerRepository> repo = repo_;
        // The conversation id is a by-value parameter, so it stays alive in the coroutine's frame
        // until the repository has answered.
        auto t = repo->overview(conversationId);
        const ChatLedgerDto d = co_await std::move(t);
        co_return ledgerThreadSummary(d);
    }

    std::vector<::LedgerWord> findLedgerWords(const QString& text) const override {
        std::vector<::LedgerWord> out;
        // The leading :: selects the ledger's free function; without it the name would resolve to
        // this method.
        for (const ledger::LedgerWord& w : ::findLedgerWords(text)) out.push_back(ledgerThreadWord(w));
        return out;
    }

    bool pocketable(const ChatMessage& message, bool ledgerOn) const override { return ledgerPocketable(message, ledgerOn); }

    // A word's side is told from the sender's view, so the same word changes pocket with the
    // author. senderIsOwed in my own message means the other person owes me and gives mine; in a
    // message from the other person it gives theirs.
    ChatLedgerPocket pocketForWord(const ::LedgerWord& word, bool ownMessage) const override {
        return ledgerPocketForWord(ledgerWordFromThread(word), ownMessage) == LedgerPocket::mine ? ChatLedgerPocket::mine
                                                                                                 : ChatLedgerPocket::theirs;
    }

    std::shared_ptr<ChatLedgerLift> lift(QWidget* context, const ChatLedgerSummary& ledger, ChatLedgerLiftRequest r) override {
        LedgerPocketsRequest q;
        q.anchor = r.anchor;
        q.isImage = ledgerIsImageMessage(r.message);
        q.isOwn = r.own;
        // The presence of a word opens the pockets even when neither force nor an amount in the
        // text would. A message that is already recorded overrides both the word and force.
        q.mode = ledgerPocketsModeFor(r.message, ledgerThreadRecorded(ledger), r.force, r.word.has_value());
        // An image without a caption, or a body of nothing but white space, offers no copy row.
        q.copyOffered = r.message.body && !r.message.body->trimmed().isEmpty();
        q.forwardOffered = r.messageTools;
        // Without a suggestion the request's field stays unset, so no pocket is favoured.
        if (r.suggested) q.suggested = ledgerThreadPocket(*r.suggested);
        q.text = r.message.body;
        // The request is moved away here, so its fields must all be filled above this line.
        return std::make_shared<LedgerThreadLift>(LedgerPocketsSession::show(context, std::move(q)));
    }

    QCoro::Task<bool> recordDrop(QWidget* context, QString conversationId, ChatLedgerSummary ledger, ChatMessage message,
                                 ChatLedgerPocket pocket, std::optional<::LedgerWord> word, std::function<void()> changed) override {
        // Points into the coroutine's own copy of the summary, so it stays valid across the
        // co_await below. It is null when the summary was not filled from a ledger record; the
        // answer is then false and nothing is recorded.
        const ChatLedgerDto* dto = std::any_cast<ChatLedgerDto>(&ledger.native);
        if (!dto) co_return false;
        std::optional<ledger::LedgerWord> w;
        if (word) w = ledgerWordFromThread(*word);
        const LedgerDrop drop = ledgerDropFor(message, ledgerThreadPocket(pocket), w);
        // Held by a local as well as handed to the recorder, so it lasts until the recording has
        // finished.
        auto ui = std::make_shared<LedgerWidgetUi>(context);
        std::shared_ptr<ChatLedgerRepository> repo = repo_;
        auto t = ::recordLedgerDrop(ui, repo, conversationId, drop, std::move(changed), *dto);
        co_return co_await std::move(t);
    }

    // Records a word without a pocket having been chosen. The recorder is given sentByMe and the
    // word's side in place of a direction, where recordDrop settles the direction from the pocket.
    QCoro::Task<bool> recordLedgerWord(QWidget* context, QString conversationId, ChatLedgerSummary ledger, QString messageId,
                                       QString body, bool sentByMe, ::LedgerWord word, std::function<void()> changed) override {
        const ChatLedgerDto* dto = std::any_cast<ChatLedgerDto>(&ledger.native);
        if (!dto) co_return false;
        auto ui = std::make_shared<LedgerWidgetUi>(context);
        std::shared_ptr<ChatLedgerRepository> repo = repo_;
        // Here too the leading :: is needed, because the free recorder and this method share a
        // name. The callback is moved into the call and must not be used afterwards.
        auto t = ::recordLedgerWord(ui, repo, conversationId, messageId, body, std::move(changed), *dto, sentByMe,
                                    ledgerWordFromThread(word));
        co_return co_await std::move(t);
    }

    // The controller may be null, and automatic recording then counts as off. The mode is read
    // anew on each call.
    bool autoRecordOn() const override { return wordMode_ && wordMode_->state() == LedgerWordMode::autoRecord; }

    // Judges the message alone. Whether the automatic mode is on is a separate question, answered
    // by autoRecordOn, so a caller needs both.
    bool shouldAutoRecord(const ChatMessage& message, bool seenBefore, const QDateTime& now,
                          const ChatLedgerSummary& ledger) const override {
        return ledgerShouldAutoRecord(message, seenBefore, now, ledgerThreadRecorded(ledger));
    }

    QString notebookLocation(const QString& conversationId, const std::optional<ChatLedgerSummary>& ledger) const override {
        std::optional<ChatLedgerDto> dto;
        // Without a summary, or with one that holds no ledger record, dto stays empty and the
        // location falls back to the conversation's ledger.
        if (ledger)
            if (const ChatLedgerDto* d = std::any_cast<ChatLedgerDto>(&ledger->native)) dto = *d;
        return ledgerNotebookLocation(conversationId, dto);
    }

    QPixmap excerptPicture(const json::Object& excerpt, const QString& key, Qt::LayoutDirection direction) const override {
        // The unique_ptr deletes the box on every way out; the returned pixmap is a picture of its
        // own and does not refer to the widget.
        std::unique_ptr<ChatExcerptBox> box(ChatExcerptBox::fromMessageExcerpt(json::Value(excerpt), key));
        if (!box) return {};
        // Direction and style come before adjustSize, because both can change the layout that is
        // measured, and grab paints the box at the size it has by then. Setting them later would
        // give a picture with the wrong size or arrangement.
        box->setLayoutDirection(direction);
        // The box is only painted into a pixmap and must not appear as a window.
        box->setAttribute(Qt::WA_DontShowOnScreen);
        box->ensurePolished();
        box->adjustSize();
        return box->grab();
    }

private:
    std::shared_ptr<ChatLedgerRepository> repo_;
    std::shared_ptr<LedgerWordModeController> wordMode_;
};

}  // namespace

// Callers see only the hooks interface, as the class is local to this unit. repo must not be null,
// since overview calls through it; wordMode may be.
std::shared_ptr<ChatThreadLedgerHooks> makeLedgerThreadHooks(std::shared_ptr<ChatLedgerRepository> repo,
                                                             std::shared_ptr<LedgerWordModeController> wordMode) {
    return std::make_shared<LedgerThreadHooks>(std::move(repo), std::move(wordMode));
}

namespace {

// Has no data members: each method only returns or adds entries to the list or registry it is
// given, so a single const instance is enough.
class LedgerModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("ledger"); }

    void addOverrides(const AppConfig&, std::vector<di::Override>& out) const override {
        out.push_back(chatThreadLedgerHooksProvider.overrideWith([](di::Ref& ref) -> std::shared_ptr<ChatThreadLedgerHooks> {
            // Passes the mode's controller and not its present value, so a change of mode reaches
            // autoRecordOn without building new hooks.
            return makeLedgerThreadHooks(ref.watch(chatLedgerRepositoryProvider), ref.watch(ledgerWordModeProvider.notifier));
        }));
    }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("ChatLedgerScreen"), [](const PageRequest& r) -> QWidget* {
            // Reads the argument now and captures it by value, because the inner builder runs
            // later, once the page has its container, when the request may no longer exist. The
            // other screens do the same.
            const QString id = r.arg(QStringLiteral("conversationId")).toString();
            return new LedgerScopedPage(QStringLiteral("ChatLedgerPage"),
                                        [id](di::ProviderContainer& c) { return new ChatLedgerScreen(c, id); });
        });
        screens.setScreen(QStringLiteral("ChatLedgerReviewScreen"), [](const PageRequest& r) -> QWidget* {
            // The review and page screens are found by their own ids and take no conversation id.
            const QString id = r.arg(QStringLiteral("requestId")).toString();
            return new LedgerScopedPage(QStringLiteral("ChatLedgerReviewPage"),
                                        [id](di::ProviderContainer& c) { return new ChatLedgerReviewScreen(c, id); });
        });
        screens.setScreen(QStringLiteral("ChatLedgerPageScreen"), [](const PageRequest& r) -> QWidget* {
            const QString id = r.arg(QStringLiteral("pageId")).toString();
            return new LedgerScopedPage(QStringLiteral("ChatLedgerPagePage"),
                                        [id](di::ProviderContainer& c) { return new ChatLedgerPageScreen(c, id); });
        });
        screens.setScreen(QStringLiteral("ChatExcerptPreviewScreen"), [](const PageRequest& r) -> QWidget* {
            const QString id = r.arg(QStringLiteral("conversationId")).toString();
            const QString from = r.arg(QStringLiteral("from")).toString();
            const QString to = r.arg(QStringLiteral("to")).toString();
            // Captures all three strings by value: the conversation and the two ends of the
            // excerpt.
            return new LedgerScopedPage(QStringLiteral("ChatExcerptPreviewPage"), [id, from, to](di::ProviderContainer& c) {
                return new ChatExcerptPreviewScreen(c, id, from, to);
            });
        });
    }

    // These builders are handed a container, so they create the screens directly and need no
    // LedgerScopedPage to find one.
    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back({QStringLiteral("ledger_overview"), 420, 760,
                       [](di::ProviderContainer& c) -> QWidget* { return new ChatLedgerScreen(c, QStringLiteral("conv-1")); }});
        out.push_back({QStringLiteral("ledger_review"), 420, 900,
                       [](di::ProviderContainer& c) -> QWidget* { return new ChatLedgerReviewScreen(c, QStringLiteral("lr-1")); }});
        out.push_back({QStringLiteral("ledger_page"), 420, 820,
                       [](di::ProviderContainer& c) -> QWidget* { return new ChatLedgerPageScreen(c, QStringLiteral("lp-1")); }});
        out.push_back({QStringLiteral("ledger_page_private"), 420, 620,
                       [](di::ProviderContainer& c) -> QWidget* { return new ChatLedgerPageScreen(c, QStringLiteral("lp-2")); }});
        out.push_back({QStringLiteral("ledger_excerpt_preview"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                           return new ChatExcerptPreviewScreen(c, QStringLiteral("conv-2"), QStringLiteral("m-4"), QStringLiteral("m-5"));
                       }});
        out.push_back({QStringLiteral("ledger_sheet_new_page"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           return ledgerSheetScene(
                               [&c] { return buildNewLedgerPageSheet(nullptr, QStringLiteral("conv-1"), c.read(chatLedgerRepositoryProvider)); });
                       }});
        out.push_back({QStringLiteral("ledger_sheet_add_line"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return ledgerSheetScene([] { return buildAddLedgerLineSheet(nullptr, ledgerSceneAddLine()); });
                       }});
        out.push_back({QStringLiteral("ledger_sheet_text"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return ledgerSheetScene([] {
                               return buildLedgerTextSheet(nullptr, tr2(QStringLiteral(u"ارفض بهذا السبب"), QStringLiteral("Reject with this reason")),
                                                           tr2(QStringLiteral(u"سبب الرفض"), QStringLiteral("Reason")),
                                                           tr2(QStringLiteral(u"ارفض سطرًا"), QStringLiteral("Reject a line")), std::nullopt, true, 300);
                           });
                       }});
        out.push_back({QStringLiteral("ledger_pockets"), 420, 700, [](di::ProviderContainer&) -> QWidget* {
                           // Shows the overlay without a session or a message: the request and the
                           // shared state are filled by hand, so nothing here answers a choice.
                           LedgerPocketsRequest r;
                           r.mode = LedgerPocketsMode::pockets;
                           r.isOwn = true;
                           r.suggested = LedgerPocket::mine;
                           r.text = tr2(QStringLiteral(u"عليك 500 ثمن الكابل"), QStringLiteral("You owe 500 for the cable"));
                           // The state takes its suggestion from the request, which keeps the two
                           // in agreement.
                           auto state = std::make_shared<LedgerPocketsState>(r.suggested);
                           auto* overlay = new LedgerPocketsOverlay(nullptr, r, state);
                           // The overlay has no parent to take a size from, so it gets the scene's
                           // own 420 by 700 before it is shown.
                           overlay->resize(420, 700);
                           overlay->showAtOnce();
                           return overlay;
                       }});
        out.push_back({QStringLiteral("ledger_pockets_recorded"), 420, 700, [](di::ProviderContainer&) -> QWidget* {
                           LedgerPocketsRequest r;
                           r.mode = LedgerPocketsMode::recorded;
                           r.isImage = true;
                           // Recorded mode lays out no pockets, so there is nothing to suggest.
                           auto state = std::make_shared<LedgerPocketsState>(std::nullopt);
                           auto* overlay = new LedgerPocketsOverlay(nullptr, r, state);
                           overlay->resize(420, 700);
                           overlay->showAtOnce();
                           return overlay;
                       }});
    }
};

}  // namespace

const FeatureModule& ledgerModule() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const LedgerModule module;
    return module;
}
