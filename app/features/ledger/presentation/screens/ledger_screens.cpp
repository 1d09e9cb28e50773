/*
 * Draws two screens of the shared accounts feature, the list of pages between two people and the
 * review of one approval request, plus the wording used when a money step may be a repeat. Both
 * screens work the same way: a coroutine fetches data through the ledger repository, stores it or
 * the failure in members, and calls rebuild(), which clears the content column and draws it again
 * from those members. Cards and tiles therefore hold no state of their own, and handlers change
 * members and then rebuild. The coroutines watch their screen through a QPointer and stop after an
 * await if it has gone. In the review screen busy_ blocks a second decision while one is under
 * way.
 */
#include "app/features/ledger/presentation/screens/ledger_screens.h"
#include "app/core/widgets/same_payment_question.h"
#include "app/core/money/money_intents.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/drawn_rows.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/ledger/domain/ledger_rules.h"
#include "app/features/ledger/presentation/widgets/ledger_chrome.h"
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/ledger/presentation/screens/ledger_screens_parts.h"

namespace {

QLabel* ledgerSection(const QString& title) { return ledgerLabel(title, 15, 700, ChatAppColors::textPrimary()); }

// Builds a warning box with an optional button. With empty button text no button is made and
// onPress is not used, which is how the note about the other person is shown without an action.
QWidget* ledgerKycNote(const QString& text, const QString& button, std::function<void()> onPress) {
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("ledgerKycNote"));
    // The selector names this one object, so it must match the object name set above. A plain
    // QFrame rule would also reach the labels inside, since QLabel is a QFrame, and draw a border
    // round each.
    box->setStyleSheet(QStringLiteral("#ledgerKycNote{background:%1;border:1px solid %2;border-radius:14px;}")
                           .arg(ledgerScreensCss(ChatAppColors::warningMuted()),
                                ledgerScreensCss(ledgerScreensAlpha(ChatAppColors::warning(), 0.4))));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(ledgerIcon(u"warning", 18, ChatAppColors::warning()), 0, Qt::AlignTop);
    row->addWidget(ledgerLabel(text, 13, 400, ChatAppColors::textPrimary()), 1);
    if (!button.isEmpty()) {
        auto* b = new QPushButton(button);
        b->setObjectName(QStringLiteral("ledgerVerifyButton"));
        b->setFlat(true);
        // The box is the connection's context object, so the connection ends with the box. onPress
        // is copied into the handler because the parameter is gone by the time of a click.
        QObject::connect(b, &QPushButton::clicked, box, [onPress] {
            if (onPress) onPress();
        });
        row->addWidget(b);
    }
    return box;
}

// Builds the card for one page in three rows: star, title and badge, then the balance or settled
// date, then the line counts. The page is only read while building, so the card keeps no reference
// to it; the caller's onTap has to carry its own copy of the id.
QWidget* ledgerPageCard(const ChatLedgerPageSummaryDto& page, std::function<void()> onTap) {
    const bool en = RuntimeLocalizations::isEnglish();
    auto* col = new QVBoxLayout;
    AppCard* card = ledgerCard(ChatAppColors::surface(), ChatAppColors::border(), std::move(onTap), col);
    card->setObjectName(QStringLiteral("ledgerPage-") + page.id);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(6);
    auto* first = new QHBoxLayout;
    if (page.isDefault) {
        QLabel* star = ledgerIcon(u"star", 18, goldInk(ChatAppColors::palette()));
        star->setObjectName(QStringLiteral("ledgerDefaultMark"));
        first->addWidget(star);
    }
    first->addWidget(ledgerLabel(page.title, 15, 700, ChatAppColors::textPrimary()), 1);
    // The badge depends on three facts together: the status text, whether a request is pending and
    // whether the page has a settled time. A change to the badge rules belongs in
    // ledgerPageBadgeOf, not here.
    const LedgerTagLook badge =
        ledgerPageBadgeTag(ledgerPageBadgeOf(page.status, page.pendingRequest.has_value(), page.settledAt.has_value()), en);
    auto* tag = new LedgerTag(badge.label, badge.color);
    tag->setObjectName(QStringLiteral("ledgerPageBadge"));
    first->addWidget(tag);
    col->addLayout(first);
    // A settled page shows the date it was settled in place of the balance sentence. The colour
    // below still comes from openBalanceMinor in both cases.
    const QString balance = page.settledAt
                                ? tr2(QStringLiteral(u"خالصين منذ "), QStringLiteral("Settled since ")) + ledgerTime(page.settledAt)
                                : ledgerBalanceSentence(page.openBalanceMinor, page.currency, en);
    QLabel* b = ledgerLabel(balance, 14, 600, ledgerBalanceColor(page.openBalanceMinor));
    b->setObjectName(QStringLiteral("ledgerPageBalance"));
    col->addWidget(b);
    // With 5 lines of which 2 wait for this user, the text reads "Lines: 5 · Waiting for you: 2"
    // in the warning colour. With none waiting it is just "Lines: 5" in the muted colour.
    QString count = tr2(QStringLiteral(u"عدد السطور: "), QStringLiteral("Lines: ")) + QString::number(page.lineCount());
    if (page.waitingMyApproval > 0)
        count += QStringLiteral(" · ") + tr2(QStringLiteral(u"ينتظر اعتمادك: "), QStringLiteral("Waiting for you: ")) +
                 QString::number(page.waitingMyApproval);
    QLabel* c = ledgerLabel(count, 12, 400, page.waitingMyApproval > 0 ? ChatAppColors::warning() : ChatAppColors::textMuted());
    c->setObjectName(QStringLiteral("ledgerPageCount"));
    col->addWidget(c);
    return card;
}

// Builds the gold card for a request that waits for this user. "Review and approve" is a label and
// not a button: the tap handler belongs to the card as a whole. The middle column takes the spare
// width, which pushes that label to the far edge.
QWidget* ledgerIncomingCard(const ChatLedgerIncomingRequestDto& r, std::function<void()> onTap) {
    const QColor gold = QColor::fromRgba(kLedgerGold);
    auto* row = new QHBoxLayout;
    AppCard* card = ledgerCard(ledgerScreensAlpha(gold, 0.12), ledgerScreensAlpha(gold, 0.5), std::move(onTap), row);
    card->setObjectName(QStringLiteral("ledgerIncoming-") + r.id);
    row->setContentsMargins(14, 12, 14, 12);
    row->addWidget(ledgerIcon(u"fact_check", 20, goldInk(ChatAppColors::palette())));
    auto* col = new QVBoxLayout;
    col->addWidget(ledgerLabel(r.pageTitle, 14, 700, ChatAppColors::textPrimary()));
    col->addWidget(ledgerLabel(tr2(QStringLiteral(u"عدد السطور: "), QStringLiteral("Lines: ")) + QString::number(r.lineCount), 12,
                               400, ChatAppColors::textSecondary()));
    row->addLayout(col, 1);
    row->addWidget(ledgerLabel(tr2(QStringLiteral(u"راجع واعتمد"), QStringLiteral("Review and approve")), 13, 700,
                               ChatAppColors::accentDeep(), false));
    return card;
}

}  // namespace

// --- overview ---

ChatLedgerScreen::ChatLedgerScreen(di::ProviderContainer& container, QString conversationId, QWidget* parent)
    : QWidget(parent), container_(container), conversationId_(std::move(conversationId)) {
    setObjectName(QStringLiteral("ChatLedgerScreen"));
    bar_ = new LedgerAppBar(container, tr2(QStringLiteral(u"الحسابات"), QStringLiteral("Accounts")));
    auto* refresh = new QPushButton;
    refresh->setObjectName(QStringLiteral("ledgerRefresh"));
    refresh->setFlat(true);
    refresh->setIconSize(QSize(22, 22));
    refresh->setFixedSize(36, 36);
    refresh->setToolTip(tr2(QStringLiteral(u"تحديث"), QStringLiteral("Refresh")));
    refresh->setAccessibleName(refresh->toolTip());
    // Drawn in the chat look's own ink, redrawn when that look changes.
    followChatLook(refresh, [refresh] { refresh->setIcon(symbols::icon(u"refresh", ChatAppColors::textPrimary())); });
    connect(refresh, &QPushButton::clicked, this, [this] { load(); });
    bar_->trailing()->addWidget(refresh);
    // Fills content_ with the layout that rebuildCards() draws into. This, bar_ and newPage_ must
    // all exist before the first rebuild() at the end of the constructor, which uses the three
    // without a null check.
    QWidget* body = ledgerScrollColumn(&content_);
    auto* bottom = new QWidget;
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(16, 8, 16, 12);
    newPage_ = new LedgerButton(tr2(QStringLiteral(u"صفحة جديدة"), QStringLiteral("New page")));
    newPage_->setObjectName(QStringLiteral("ledgerNewPageButton"));
    newPage_->setIconName(QStringLiteral("add"));
    newPage_->setAction([this] { openNewPage(); });
    bl->addWidget(newPage_);
    ledgerScreenPage(this, bar_, body, bottom);
    rebuild();
    load();
}

// Fetches the overview and redraws twice, once with loading_ set and once with the outcome. It is
// called at construction, by the refresh button, after a new page is created and on return from a
// pushed page. On failure ledger_ is left alone, so cards that were already loaded stay on screen
// and the error text shows only when nothing has loaded yet.
QCoro::Task<void> ChatLedgerScreen::load() {
    QPointer<ChatLedgerScreen> self(this);
    loading_ = true;
    rebuild();
    // Held as a local shared pointer, so the repository lives in the coroutine's frame until the
    // call ends, even if the screen is closed meanwhile.
    std::shared_ptr<ChatLedgerRepository> repo = container_.read(chatLedgerRepositoryProvider);
    std::optional<ChatLedgerDto> result;
    std::exception_ptr failed;
    try {
        auto t = repo->overview(conversationId_);
        result = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    // The screen may have been destroyed during the await. No member may be touched before this
    // test, which is why the result and the exception are first kept in locals.
    if (!self) co_return;
    loading_ = false;
    if (result) {
        ledger_ = std::move(result);
        error_ = nullptr;
    } else {
        error_ = failed;
    }
    rebuild();
}

// Opens the sheet for a new page and reloads only when it reports that a page was created. The
// continuation runs later, so it checks the QPointer first; a cancelled sheet leaves the list as
// it is.
void ChatLedgerScreen::openNewPage() {
    QPointer<ChatLedgerScreen> self(this);
    auto t = showNewLedgerPageSheet(this, conversationId_, container_.read(chatLedgerRepositoryProvider));
    std::move(t).then([self](bool created) {
        if (self && created) self->load();
    });
}

void ChatLedgerScreen::rebuild() {
    // Redrawing destroys the cards, and keyboard focus would go with them. The focus has to be
    // noted before the cards are cleared and restored once the new ones exist, so the order of
    // these three lines matters.
    KeptFocus keyboard(this);
    rebuildCards();
    keyboard.restore();
}

// Draws the whole column from ledger_, loading_ and error_. The early returns go from least to
// most known: nothing loaded, feature paused, then the full list. Code placed after them may rely
// on ledger_ being set and enabled.
void ChatLedgerScreen::rebuildCards() {
    ledgerClearLayout(content_);
    const bool en = RuntimeLocalizations::isEnglish();
    // The name ends up empty when nothing has loaded, when there is no peer or when the peer has
    // no display name. In those cases the subtitle is cleared, so the sentence never appears with
    // a gap in it.
    const QString peer = ledger_ && ledger_->peer ? ledger_->peer->displayName.value_or(QString()) : QString();
    bar_->setSubtitle(peer.isEmpty() ? QString()
                                     : tr2(QStringLiteral(u"ما بينك وبين ") + peer + QStringLiteral(u" من مال"),
                                           QStringLiteral("Money between you and ") + peer));
    newPage_->setVisible(ledger_ && ledger_->ledgerEnabled);
    if (!ledger_) {
        if (loading_) {
            content_->addWidget(ledgerCentred(tr2(QStringLiteral(u"جارٍ التحميل…"), QStringLiteral("Loading…")), u"hourglass_empty"));
        } else {
            content_->addWidget(ledgerCentred(ledgerLoadFailedText(error_), u"cloud_off"));
        }
        return;
    }
    if (!ledger_->ledgerEnabled) {
        content_->addWidget(ledgerCentred(tr2(QStringLiteral(u"«الحسابات» موقوفة مؤقّتًا"), QStringLiteral("Accounts are paused for now")),
                                          u"pause_circle"));
        return;
    }
    di::ProviderContainer* c = &container_;
    // At most one identity note is shown, and the user's own comes first because it is the one
    // they can act on. The note about the other person appears once this user is verified.
    if (!ledger_->meVerified) {
        content_->addWidget(ledgerKycNote(
            tr2(QStringLiteral(u"وثّق هويّتك لتعتمد الحساب مع الطرف الآخر. الصفحة الخاصّة متاحة لك الآن."),
                QStringLiteral("Verify your identity to approve accounts with the other person. Private pages are open to you now.")),
            tr2(QStringLiteral(u"وثّق هويّتك"), QStringLiteral("Verify your identity")), [c] {
                // The router can be null, in which case the press does nothing.
                if (AppRouter* r = ledgerRouter(*c)) r->pushNamed(QStringLiteral("kyc"));
            }));
    } else if (!ledger_->peerVerified) {
        content_->addWidget(ledgerKycNote(
            tr2(QStringLiteral(u"الطرف الآخر لم يوثّق هويّته بعد، فلا يُعتمد الحساب الآن."),
                QStringLiteral("The other person has not verified their identity yet, so the account cannot be approved now.")),
            QString(), {}));
    }
    QPointer<ChatLedgerScreen> self(this);
    // Shared by every card that opens another route. The callback loads the overview again, since
    // the opened page or request may have changed balances, badges or the waiting list. It tests
    // self because this screen may be gone by then.
    const auto reloadOnReturn = [self, c](const QString& location) {
        ledgerPushThen(*c, location, self, [self] {
            if (self) self->load();
        });
    };
    if (!ledger_->incomingRequests.empty()) {
        content_->addWidget(ledgerSection(tr2(QStringLiteral(u"ينتظر اعتمادك"), QStringLiteral("Awaiting your approval"))));
        for (const ChatLedgerIncomingRequestDto& r : drawnRows(ledger_->incomingRequests)) {
            // The id is copied because r refers into ledger_, which load() replaces while the
            // handler may still be held by a card.
            const QString id = r.id;
            content_->addWidget(ledgerIncomingCard(r, [reloadOnReturn, id] { reloadOnReturn(AppRoutes::chatLedgerRequestPath(id)); }));
        }
        // Receives the full number of requests and not the number drawn, so it can tell whether
        // rows were left out. A null result means no label is needed.
        if (QLabel* more = moreRowsLabel(std::size(ledger_->incomingRequests))) content_->addWidget(more);
    }
    if (ledger_->pages.empty()) {
        content_->addWidget(ledgerCentred(tr2(QStringLiteral(u"لا صفحات حساب بعد. اكتب أوّل صفحة، مثل «حساب قطعة الأرض»."),
                                              QStringLiteral("No account pages yet. Start one, like \"The land plot\".")),
                                          u"menu_book"));
    } else {
        // Two passes split the pages while keeping the server's order inside each group. For pages
        // A (settled), B, C (settled) the first pass draws B and sets anySettled, then the heading
        // is added and the second pass draws A and C. Without a settled page the heading is
        // skipped.
        bool anySettled = false;
        for (const ChatLedgerPageSummaryDto& p : ledger_->pages) {
            if (p.settledAt) {
                anySettled = true;
                continue;
            }
            const QString id = p.id;
            content_->addWidget(ledgerPageCard(p, [reloadOnReturn, id] { reloadOnReturn(AppRoutes::chatLedgerPagePath(id)); }));
        }
        if (anySettled) {
            content_->addWidget(ledgerSection(tr2(QStringLiteral(u"دفاتر سابقة"), QStringLiteral("Past notebooks"))));
            for (const ChatLedgerPageSummaryDto& p : ledger_->pages) {
                if (!p.settledAt) continue;
                const QString id = p.id;
                content_->addWidget(ledgerPageCard(p, [reloadOnReturn, id] { reloadOnReturn(AppRoutes::chatLedgerPagePath(id)); }));
            }
        }
    }
    Q_UNUSED(en);
    content_->addWidget(buildLedgerWordModeCard(container_));
    content_->addWidget(new LedgerFreeNote);
    content_->addStretch(1);
}

// --- review ---

bool ledgerReviewCanDecide(const ChatLedgerRequestDto& request) { return ledgerCanDecide(request); }

ChatLedgerReviewScreen::ChatLedgerReviewScreen(di::ProviderContainer& container, QString requestId, QWidget* parent)
    : QWidget(parent), container_(container), requestId_(std::move(requestId)) {
    setObjectName(QStringLiteral("ChatLedgerReviewScreen"));
    // Gives the money write its store of intents before the approve button can start a run.
    approve_.useIntents(container.read(moneyIntentsProvider));
    auto* bar = new LedgerAppBar(container, tr2(QStringLiteral(u"مراجعة الحساب"), QStringLiteral("Review the account")));
    QWidget* body = ledgerScrollColumn(&content_);
    decisionBar_ = new QWidget;
    auto* dl = new QVBoxLayout(decisionBar_);
    dl->setContentsMargins(16, 8, 16, 12);
    dl->addWidget(ledgerLabel(tr2(QStringLiteral(u"بالرمز أو البصمة. بعد الاعتماد لا يُضاف سطر ولا يُشطب إلّا بموافقتكما."),
                                  QStringLiteral("With your PIN or fingerprint. After approval no line is added or struck "
                                                 "without both of you.")),
                              12, 400, ChatAppColors::textSecondary()));
    approveButton_ = new LedgerButton(tr2(QStringLiteral(u"اعتمد الكلّ"), QStringLiteral("Approve all")));
    approveButton_->setObjectName(QStringLiteral("ledgerApproveAllButton"));
    approveButton_->setIconName(QStringLiteral("touch_app"));
    approveButton_->setAction([this] { approve(); });
    rejectButton_ = new LedgerButton(tr2(QStringLiteral(u"ارفض سطرًا"), QStringLiteral("Reject a line")));
    rejectButton_->setObjectName(QStringLiteral("ledgerRejectLineButton"));
    rejectButton_->setOutlined(true);
    rejectButton_->setDanger(true);
    dl->addWidget(approveButton_);
    dl->addWidget(rejectButton_);
    ledgerScreenPage(this, bar, body, decisionBar_);
    // Draws the loading text, because load() here does not redraw until its answer arrives. The
    // buttons and decisionBar_ are built first since rebuild() uses them without a null check.
    rebuild();
    load();
}

// Fetches the request and redraws. A failure keeps the request_ from before, and rebuild() shows
// the error only when there is no request at all. approve() also awaits this while busy_ is set,
// so it must not clear that flag.
QCoro::Task<void> ChatLedgerReviewScreen::load() {
    QPointer<ChatLedgerReviewScreen> self(this);
    std::shared_ptr<ChatLedgerRepository> repo = container_.read(chatLedgerRepositoryProvider);
    std::optional<ChatLedgerRequestDto> result;
    std::exception_ptr failed;
    try {
        auto t = repo->request(requestId_);
        result = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    if (result) {
        request_ = std::move(result);
        error_ = nullptr;
    } else {
        error_ = failed;
    }
    rebuild();
}

// Keeps at most one change picked. Tapping A picks A, tapping B then moves the pick to B, and
// tapping B again clears it. Taps are ignored while a decision is running or when the request
// cannot be decided.
void ChatLedgerReviewScreen::toggle(const QString& changeId) {
    if (!request_ || !ledgerCanDecide(*request_) || busy_) return;
    if (selection_ == changeId)
        selection_.reset();
    else
        selection_ = changeId;
    rebuild();
}

// Approves the whole request through approve_, which supplies the key that goes with the call.
// busy_ is set before the first await, so a second press returns at once, and it is cleared only
// after any reload, so no decision can start on data that is still being refreshed.
QCoro::Task<void> ChatLedgerReviewScreen::approve() {
    if (busy_ || !request_) co_return;
    QPointer<ChatLedgerReviewScreen> self(this);
    busy_ = true;
    rebuild();
    std::shared_ptr<ChatLedgerRepository> repo = container_.read(chatLedgerRepositoryProvider);
    const QString requestId = requestId_;
    // Captures the repository and the id by value and not the screen, so the call does not depend
    // on the screen still being open.
    auto write = [repo, requestId](QString key) { return repo->approve(requestId, key); };
    approve_.setNewPaymentWords(&ledgerNewPaymentWords);
    // The action name also selects the question's wording: ledgerNewPaymentWords treats anything
    // other than "ledger_settle" as an approval.
    auto t = approve_.run<ChatLedgerRequestDto>({QStringLiteral("ledger_approve"), requestId, {}}, write);
    const MoneyWriteResult<ChatLedgerRequestDto> r = co_await std::move(t);
    if (!self) co_return;
    // There are three outcomes. A refusal shows its error and leaves request_ as it was. A
    // finished write reports the approval and takes the returned request if there is one.
    // Otherwise the outcome is unknown, the message says so, and the request is read again below.
    if (r.refused()) {
        showLedgerError(this, r.error);
    } else {
        if (r.done() && r.value) request_ = *r.value;
        showAppSnack(this, r.done() ? tr2(QStringLiteral(u"اعتُمد الحساب"), QStringLiteral("The account is approved"))
                                    : moneyOutcomeUnknownText());
        // A lost answer, or a reply that could not be read: read the request as it is now.
        if (!r.done() || !r.value) {
            auto reload = load();
            co_await std::move(reload);
            if (!self) co_return;
        }
    }
    busy_ = false;
    rebuild();
}

// Rejects the picked change with a reason typed into a sheet. It needs a pick and a request, and
// unlike approve() it calls the repository directly, without a key. On success the returned
// request replaces the old one and the pick is cleared; on failure the pick stays, so the user can
// try again.
QCoro::Task<void> ChatLedgerReviewScreen::reject() {
    if (busy_ || !selection_ || !request_) co_return;
    QPointer<ChatLedgerReviewScreen> self(this);
    auto sheet = showLedgerTextSheet(this, tr2(QStringLiteral(u"ارفض بهذا السبب"), QStringLiteral("Reject with this reason")),
                                     tr2(QStringLiteral(u"سبب الرفض"), QStringLiteral("Reason")),
                                     tr2(QStringLiteral(u"ارفض سطرًا"), QStringLiteral("Reject a line")));
    const std::optional<QString> reason = co_await std::move(sheet);
    // Closing the sheet or leaving the reason empty sends nothing, and as busy_ is not set yet
    // there is nothing to undo. selection_ is tested again because the sheet was open across an
    // await and the optional is dereferenced below.
    if (!self || !reason || reason->isEmpty() || !selection_) co_return;
    busy_ = true;
    rebuild();
    std::shared_ptr<ChatLedgerRepository> repo = container_.read(chatLedgerRepositoryProvider);
    std::optional<ChatLedgerRequestDto> result;
    std::exception_ptr failed;
    try {
        auto t = repo->reject(requestId_, *selection_, *reason);
        result = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    if (!self) co_return;
    if (result) {
        request_ = std::move(result);
        selection_.reset();
        showAppSnack(this, tr2(QStringLiteral(u"رُفض السطر وأُعيد إليه بالسبب"),
                               QStringLiteral("The line was rejected and sent back with the reason")));
    } else {
        showLedgerError(this, failed);
    }
    busy_ = false;
    rebuild();
}

namespace {
// Builds one of the two balance boxes. highlighted marks the balance after approval and changes
// the object name, the border colour and the text size. The name must be set before the style
// sheet, which reads it back for its selector.
QWidget* ledgerBalanceBox(const QString& label, const QString& balance, const QString& currency, bool highlighted) {
    auto* box = new QFrame;
    box->setObjectName(highlighted ? QStringLiteral("ledgerBalanceAfter") : QStringLiteral("ledgerBalanceBefore"));
    box->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:14px;}")
                           .arg(box->objectName(), ledgerScreensCss(ChatAppColors::surface()),
                                ledgerScreensCss(highlighted ? QColor::fromRgba(kLedgerGold) : ChatAppColors::border())));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(10, 8, 10, 8);
    col->addWidget(ledgerLabel(label, 11, 400, ChatAppColors::textSecondary()));
    col->addWidget(ledgerLabel(ledgerBalanceSentence(balance, currency, RuntimeLocalizations::isEnglish()), highlighted ? 15 : 14,
                               700, ledgerBalanceColor(balance)));
    return box;
}
}  // namespace

void ChatLedgerReviewScreen::rebuild() {
    ledgerClearLayout(content_);
    const bool en = RuntimeLocalizations::isEnglish();
    // False while no request is loaded, so the decision bar stays hidden until there is something
    // this user may decide. The same flag controls the hint and the tap handlers on the changes.
    const bool decide = request_ && ledgerCanDecide(*request_);
    decisionBar_->setVisible(decide);
    approveButton_->setBusy(busy_);
    // The reject button has an action only while a change is picked and nothing is running.
    // toggle() rebuilds after each change of the pick, which keeps the button in step with it.
    if (selection_ && !busy_)
        rejectButton_->setAction([this] { reject(); });
    else
        rejectButton_->setAction(nullptr);
    if (!request_) {
        content_->addWidget(error_ ? ledgerCentred(ledgerLoadFailedText(error_))
                                   : ledgerCentred(tr2(QStringLiteral(u"جارٍ التحميل…"), QStringLiteral("Loading…"))));
        return;
    }
    const ChatLedgerRequestDto& r = *request_;
    // A request can come without its page or requester. It is still drawn, with EGP as the
    // currency and an empty title or name.
    const QString currency = r.page ? r.page->currency : QStringLiteral("EGP");
    const QString name = r.requester ? r.requester->displayName.value_or(QString()) : QString();
    const QString title = r.page ? r.page->title : QString();
    QLabel* header = ledgerLabel(en ? name + QStringLiteral(" sent it on the page \"") + title + u'"'
                                    : QStringLiteral(u"أرسلها ") + name + QStringLiteral(u" في صفحة «") + title + QStringLiteral(u"»"),
                                 15, 700, ChatAppColors::textPrimary());
    header->setObjectName(QStringLiteral("ledgerReviewHeader"));
    content_->addWidget(header);
    auto* balances = new QHBoxLayout;
    balances->addWidget(ledgerBalanceBox(tr2(QStringLiteral(u"قبل"), QStringLiteral("Before")), r.balanceBeforeMinor, currency, false), 1);
    // A horizontal layout is mirrored in right-to-left languages, which puts the "after" box on
    // the left. The arrow is switched to match, so it points from before to after in both
    // directions.
    balances->addWidget(ledgerIcon(layoutDirection() == Qt::RightToLeft ? u"arrow_back" : u"arrow_forward", 20, ChatAppColors::textMuted()));
    balances->addWidget(
        ledgerBalanceBox(tr2(QStringLiteral(u"بعد الاعتماد"), QStringLiteral("After approval")), r.balanceAfterMinor, currency, true), 1);
    content_->addLayout(balances);
    // A request that is no longer pending shows its outcome. A rejection without a reason falls
    // through to the general "decided" text, as does any other status, so "Rejected:" is not shown
    // with nothing after it.
    if (r.status != ledger_wire::pending) {
        QString outcome;
        if (r.status == ledger_wire::approved)
            outcome = tr2(QStringLiteral(u"اعتُمد الحساب"), QStringLiteral("The account is approved"));
        else if (r.status == ledger_wire::rejected && r.rejectReason && !r.rejectReason->isEmpty())
            outcome = tr2(QStringLiteral(u"مرفوض: "), QStringLiteral("Rejected: ")) + *r.rejectReason;
        else
            outcome = tr2(QStringLiteral(u"حُسم هذا الطلب"), QStringLiteral("This request was decided"));
        QLabel* o = ledgerLabel(outcome, 14, 700, ChatAppColors::textPrimary());
        o->setObjectName(QStringLiteral("ledgerReviewOutcome"));
        content_->addWidget(o);
    }
    content_->addWidget(ledgerSection(tr2(QStringLiteral(u"ما يتغيّر"), QStringLiteral("What changes"))));
    if (decide)
        content_->addWidget(ledgerLabel(tr2(QStringLiteral(u"اختر السطر الذي ترفضه، واكتب السبب"),
                                            QStringLiteral("Pick the line you reject and write why")),
                                        12, 400, ChatAppColors::textSecondary()));
    // Every change is drawn, whereas the lists further down go through drawnRows. A change has to
    // have a tile here to be picked for rejection.
    for (const ChatLedgerChangeDto& c : r.changes) {
        std::optional<QString> strikeText;
        // The amount shown for a strike is that of the line it strikes, looked up by id among the
        // approved lines. If no line matches, struck stays 0 and that is the amount formatted.
        if (c.isStrike()) {
            MinorUnits struck = 0;
            for (const ChatLedgerLineDto& l : r.currentLines)
                if (c.line.strikesLineId && l.id == *c.line.strikesLineId) struck = ledgerMinor(l.amountMinor);
            strikeText = ledgerAmountOf(struck, currency, en);
        }
        std::vector<LedgerTagLook> tags;
        tags.push_back(c.isStrike() ? LedgerTagLook{tr2(QStringLiteral(u"شطب سطر"), QStringLiteral("Strike a line")), ChatAppColors::negative()}
                                    : LedgerTagLook{tr2(QStringLiteral(u"سطر جديد"), QStringLiteral("New line")), ChatAppColors::positive()});
        // A match value other than these two adds no tag, so a change without a comparison shows
        // just its strike or new-line tag, plus the reject tag when it is picked.
        if (c.match == ledger_wire::match)
            tags.push_back({tr2(QStringLiteral(u"مطابق لصفحتك"), QStringLiteral("Matches your page")), ChatAppColors::positive()});
        else if (c.match == ledger_wire::onlyTheirs)
            tags.push_back({tr2(QStringLiteral(u"ليس في صفحتك"), QStringLiteral("Not on your page")), ChatAppColors::warning()});
        if (selection_ == c.line.id)
            tags.push_back({tr2(QStringLiteral(u"ارفض سطرًا"), QStringLiteral("Reject a line")), ChatAppColors::negative()});
        // Left empty when the user cannot decide or a decision is running, so the tile gets no tap
        // action then.
        std::function<void()> tap;
        if (decide && !busy_) {
            const QString id = c.line.id;
            tap = [this, id] { toggle(id); };
        }
        // Works on a copy because request_ must stay as received. A strike that arrives without a
        // kind is given one, so the tile gets a line marked the same way as other strikes.
        ChatLedgerLineDto asLine = c.line;
        if (asLine.kind.isEmpty() && c.isStrike()) asLine.kind = ledger_wire::strike;
        auto* tile = new LedgerLineTile(asLine, currency, strikeText,
                                        c.isStrike() ? ChatAppColors::negative() : ChatAppColors::positive(), tags, tap);
        tile->setObjectName(QStringLiteral("ledgerChange-") + c.line.id);
        content_->addWidget(tile);
    }
    // Present only when the request was compared with a page of this user. It shows that page's
    // balance, then the lines found only there, each tagged as absent from the other side.
    if (r.comparison) {
        content_->addWidget(ledgerSection(en ? QStringLiteral("Compared with your page \"") + r.comparison->myPageTitle + u'"'
                                             : QStringLiteral(u"مقارنةً بصفحتك «") + r.comparison->myPageTitle + QStringLiteral(u"»")));
        content_->addWidget(ledgerLabel(ledgerBalanceSentence(r.comparison->myBalanceMinor, currency, en), 14, 600,
                                        ledgerBalanceColor(r.comparison->myBalanceMinor)));
        for (const ChatLedgerLineDto& l : drawnRows(r.comparison->onlyMine))
            content_->addWidget(new LedgerLineTile(
                l, currency, std::nullopt, ChatAppColors::warning(),
                {{tr2(QStringLiteral(u"في صفحتك وليس عنده"), QStringLiteral("On your page, not on theirs")), ChatAppColors::warning()}}));
        if (QLabel* more = moreRowsLabel(std::size(r.comparison->onlyMine))) content_->addWidget(more);
    }
    if (!r.currentLines.empty()) {
        content_->addWidget(ledgerSection(tr2(QStringLiteral(u"السطور المعتمدة الآن"), QStringLiteral("Lines approved now"))));
        for (const ChatLedgerLineDto& l : drawnRows(r.currentLines)) content_->addWidget(new LedgerLineTile(l, currency, std::nullopt, std::nullopt, {}));
        if (QLabel* more = moreRowsLabel(std::size(r.currentLines))) content_->addWidget(more);
    }
    content_->addWidget(new LedgerFreeNote);
    content_->addStretch(1);
}

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString ledgerNewPaymentWords(const MoneyIntent& i, const QDateTime& at) {
    // Settling has its own wording and any other action gets the approval wording. A new money
    // step that passes this function to setNewPaymentWords needs its own branch here, or it will
    // be described as an approval.
    if (i.action == u"ledger_settle")
        return newPaymentStepWords(
            tr2(QStringLiteral("تسوية سابقة لصفحة الدفتر"), QStringLiteral("An earlier settlement of the ledger page")), i.amount, at,
            tr2(QStringLiteral("هل تسوّيها مرة أخرى؟"), QStringLiteral("Settle it again?")));
    return newPaymentStepWords(
        tr2(QStringLiteral("موافقة سابقة على طلب في الدفتر"), QStringLiteral("An earlier approval of a ledger request")), i.amount, at,
        tr2(QStringLiteral("هل توافق عليه مرة أخرى؟"), QStringLiteral("Approve it again?")));
}
