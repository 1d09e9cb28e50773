/*
 * Draws one deal chat as a column of cards and row buttons, and carries out what those buttons ask
 * for. State flows one way: a click starts a controller call, the controller publishes a
 * DealChatState, the listener hands it to render, and render clears the column and builds it
 * again. The coroutines below are started by the screen's methods and not awaited; those that show
 * notices hold the screen by QPointer and check it after a wait before touching it again. Until
 * the controller has a deal of its own, the one given to the constructor is shown.
 */
#include "app/features/chat/presentation/deal_chat/deal_chat_screen.h"
#include "app/core/widgets/drawn_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"

namespace {

// The shared pointer is taken by value so that it lives in the coroutine frame: the controller
// then outlasts the load even when the screen is closed halfway.
QCoro::Task<> dealScreenLoad(std::shared_ptr<DealChatController> c) {
    auto t = c->load();
    co_await std::move(t);
}
QCoro::Task<> dealScreenRefresh(std::shared_ptr<DealChatController> c) {
    auto t = c->refresh();
    co_await std::move(t);
}

// Asks if needed, runs the action, then reports the outcome. The screen may be closed during a
// wait, so it comes as a QPointer, which turns null on deletion, while the controller is kept
// alive by its shared pointer.
QCoro::Task<> dealScreenRunAction(QPointer<DealChatScreen> screen, std::shared_ptr<DealChatController> c,
                                  DealLifecycleAction action) {
    // Archiving and completing cannot be taken back: both ask first.
    if (action == DealLifecycleAction::archive || action == DealLifecycleAction::complete) {
        AppConfirmDialogOptions o;
        if (action == DealLifecycleAction::archive) {
            o.title = tr2(QStringLiteral("أرشفة شات الصفقة؟"), QStringLiteral("Archive the deal chat?"));
            o.message = tr2(QStringLiteral("الأرشفة نهائية — لا يمكن إعادة فتح شات الصفقة المؤرشف."),
                            QStringLiteral("Archiving is permanent — an archived deal chat cannot be reopened."));
        } else {
            o.title = tr2(QStringLiteral("إكمال الصفقة؟"), QStringLiteral("Mark the deal as completed?"));
            o.message = tr2(QStringLiteral("ستظهر الصفقة مكتملة للطرفين، ولا يمكن التراجع عن ذلك."),
                            QStringLiteral("Both sides will see the deal as completed. This cannot be undone."));
        }
        o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
        o.confirmLabel = tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm"));
        auto ask = showAppConfirmDialog(screen, o);
        const bool yes = co_await std::move(ask);
        // Ends before any request, either because the user declined or because the screen went
        // away while the dialog was open.
        if (!yes || !screen) co_return;
    }
    // C++ does not allow co_await inside a catch handler, so the exception is stored here and
    // dealt with after the block, where the refresh can be awaited.
    std::exception_ptr failure;
    try {
        auto t = c->runLifecycleAction(action);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    // By now the action has already succeeded or failed. A closed screen only means there is
    // nowhere to show the notice and no view to catch up.
    if (!screen) co_return;
    if (!failure) {
        showAppSnack(screen, dealActionSuccessText(action));
        co_return;
    }
    showAppSnack(screen, dealActionFailureText(failure));
    // The server's state differs from what was shown: catch up.
    if (isChatDealException(failure)) {
        // Only a failure of the deal chat's own kind gets here. After other failures the shown
        // state is left as it was.
        auto r = c->refresh();
        co_await std::move(r);
    }
}

// Takes the item by value: the list it came from can be replaced by a new state while the sheet is
// open, and a reference would then dangle.
QCoro::Task<> dealScreenReview(QPointer<DealChatScreen> screen, std::shared_ptr<DealChatController> c, DocumentedItem item) {
    auto sheet = showDocumentReviewSheet(screen, item);
    const std::optional<DocumentReviewResult> result = co_await std::move(sheet);
    // An empty result means the sheet gave no decision, so nothing is sent.
    if (!result || !screen) co_return;
    std::exception_ptr failure;
    try {
        // While this waits, render draws the item without its button for as long as the controller
        // lists its id in reviewingItemIds.
        auto t = c->reviewItem(item.id, result->decision, result->reason);
        co_await std::move(t);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!screen) co_return;
    if (!failure) {
        // The wording follows the decision made in the sheet, not the status of the item that
        // reviewItem returned.
        showAppSnack(screen, result->decision == DocumentedItemReviewDecision::approve
                                 ? tr2(QStringLiteral("تمت الموافقة على العنصر."), QStringLiteral("Item approved."))
                                 : tr2(QStringLiteral("تم رفض العنصر."), QStringLiteral("Item rejected.")));
        co_return;
    }
    showAppSnack(screen, dealReviewFailureText(failure));
    if (isChatDealException(failure)) {
        auto r = c->refresh();
        co_await std::move(r);
    }
}

}  // namespace

// Wires the screen in a fixed order: frame, controller, listener, and only then the load, so that
// the states published by the load find the frame and the listener in place.
DealChatScreen::DealChatScreen(di::ProviderContainer& container, QString dealChatId, std::optional<DealChat> initialDeal,
                               QWidget* parent)
    : QWidget(parent), container_(container), dealChatId_(std::move(dealChatId)), initialDeal_(std::move(initialDeal)) {
    setObjectName(QStringLiteral("DealChatScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto router = container.read(goRouterProvider);
    frame_ = new ChatPageFrame(QStringLiteral("dealChatPage"), tr2(QStringLiteral("شات الصفقة"), QStringLiteral("Deal Chat")),
                               [router] {
                                   // The pop is conditional: when the router has nothing to go
                                   // back to, the back button does nothing.
                                   if (router && router->canPop()) router->pop();
                               },
                               this);
    layout->addWidget(frame_);
    const auto member = dealChatControllerProvider(dealChatId_);
    // The callback is empty because state arrives through addListener below. The subscription
    // itself is what matters, and the screen holds it in keep_ for its own lifetime.
    keep_ = container.listen<std::shared_ptr<DealChatController>>(member, [](auto*, auto&) {});
    controller_ = container.read(member);
    QPointer<DealChatScreen> self(this);
    // The controller is shared and can outlive the screen, hence the guarded pointer here and the
    // stored id, which the destructor uses to remove the listener.
    listenerId_ = controller_->addListener([self](const DealChatState&, const DealChatState& next) {
        if (self) self->render(next);
    });
    // Built again in the new look when the chat look changes (its colours are set as it is built).
    followChatLook(this, [self] {
        if (self) self->render(self->controller_->state());
    });
    // A zero timer starts the load from the event loop, after the constructor has returned. With
    // this screen as its context object, the timer is dropped if the screen is deleted first.
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Letting go of the task does not cancel it: a QCoro coroutine starts at once and runs on
        // without its Task object. The same holds for the other tasks dropped in this class.
        auto t = dealScreenLoad(self->controller_);
        Q_UNUSED(t);
    });
}

DealChatScreen::~DealChatScreen() {
    if (controller_) controller_->removeListener(listenerId_);
}

// The controller's deal wins as soon as there is one. Before that the constructor's deal is used,
// and if that is missing too the result is empty, so callers must test it.
std::optional<DealChat> DealChatScreen::shown(const DealChatState& s) const { return s.deal ? s.deal : initialDeal_; }

void DealChatScreen::push(const QString& location) {
    // Without a router the request is silently ignored.
    if (auto router = container_.read(goRouterProvider)) router->push(location);
}

void DealChatScreen::refresh() {
    auto t = dealScreenRefresh(controller_);
    Q_UNUSED(t);
}

void DealChatScreen::runAction(DealLifecycleAction action) {
    auto t = dealScreenRunAction(QPointer<DealChatScreen>(this), controller_, action);
    Q_UNUSED(t);
}

void DealChatScreen::review(const DocumentedItem& item) {
    auto t = dealScreenReview(QPointer<DealChatScreen>(this), controller_, item);
    Q_UNUSED(t);
}

// Reads the deal at the moment of the click rather than when the button was built, so the trade id
// used is the current one.
void DealChatScreen::openLink(const DealChatLink& link) {
    const std::optional<DealChat> deal = shown(controller_->state());
    const std::optional<QString> target = dealLinkTarget(link, deal ? deal->tradeId : std::nullopt);
    auto router = container_.read(goRouterProvider);
    // A link comes from the server: only a location of our own route table is followed.
    if (target && router && router->table().isInAppLocation(*target)) router->push(*target);
    else showComingSoonNotice(this);
}

// Builds the whole column anew for the given state and keeps nothing from the previous one. Click
// handlers must therefore capture copies, since the state and the locals here are gone by the time
// they run.
void DealChatScreen::render(const DealChatState& s) {
    const std::optional<DealChat> deal = shown(s);
    // A title of only spaces counts as missing: "  Laptop " is shown as "Laptop", while "   "
    // gives the general title.
    const QString title = deal && deal->title && !deal->title->trimmed().isEmpty() ? deal->title->trimmed()
                                                                                 : tr2(QStringLiteral("شات الصفقة"), QStringLiteral("Deal Chat"));
    frame_->setTitle(title);
    frame_->clearColumn();
    QWidget* host = frame_->columnWidget();
    QVBoxLayout* col = frame_->column();

    // Shared by the loading and loaded branches. It may capture by reference because it is only
    // called within this render; the click handler inside it copies the trade id instead.
    const auto header = [&](const DealChat& d) {
        QWidget* card = chat_ui::card(host);
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(14, 12, 14, 12);
        auto* top = new QHBoxLayout();
        auto* t = new QLabel(card);
        symbols::setWithIcon(t, u"star", tr2(QStringLiteral("شات الصفقة"), QStringLiteral("Deal Chat")));
        t->setStyleSheet(QStringLiteral("color:%1;font-size:16px;font-weight:bold").arg(ChatAppColors::textPrimary().name()));
        top->addWidget(t, 1);
        QLabel* chip = new DealStatusChip(dealStatusLabel(d.status), dealStatusTone(d.status), card);
        chip->setObjectName(QStringLiteral("dealChatStatusChip"));
        top->addWidget(chip);
        cl->addLayout(top);
        cl->addWidget(chat_ui::body(tr2(QStringLiteral("للتوثيق والاتفاق فقط"), QStringLiteral("For documentation and agreement only")), card, true));
        if (d.tradeId) {
            const QString tradeTitle = d.title && !d.title->trimmed().isEmpty() ? d.title->trimmed()
                                                                              : tr2(QStringLiteral("افتح الصفقة"), QStringLiteral("Open the deal"));
            // An id of only spaces becomes empty here, and the handler below then opens nothing
            // rather than a path without an id.
            const QString tradeId = d.tradeId->trimmed();
            cl->addWidget(chat_ui::rowButton(QStringLiteral("dealChatOpenTrade"), QString(),
                                             tr2(QStringLiteral("الصفقة"), QStringLiteral("Deal")) + QStringLiteral(": ") + tradeTitle,
                                             [this, tradeId] {
                                                 if (!tradeId.isEmpty()) push(AppRoutes::tradeDetailPath(tradeId));
                                             },
                                             card, QColor(), true));
        }
        col->addWidget(card);
    };

    switch (s.status) {
    case DealChatLoadStatus::initial:
    case DealChatLoadStatus::loading: {
        // A deal that is already known keeps its header above the spinner, so opening from a list
        // or refreshing need not blank the page. The action rows wait for the loaded state.
        if (deal) header(*deal);
        auto* spinner = new QLabel(QStringLiteral("…"), host);
        spinner->setAlignment(Qt::AlignCenter);
        spinner->setStyleSheet(QStringLiteral("color:#AF8B3A;font-size:26px"));
        col->addWidget(spinner);
        col->addStretch(1);
        return;
    }
    case DealChatLoadStatus::error:
        // Shows the general failure text whatever errorCode holds, and offers a retry that runs
        // the full load again.
        col->addWidget(new ChatErrorState(dealErrorMessage(QStringLiteral("deal_failed")),
                                          [this] {
                                              auto t = dealScreenLoad(controller_);
                                              Q_UNUSED(t);
                                          },
                                          host));
        return;
    case DealChatLoadStatus::unavailable:
        // Unlike the error state, this panel gets no retry handler. Neither of the two shows the
        // header, even if a deal is known.
        col->addWidget(new ChatEmptyState(dealErrorMessage(QStringLiteral("deal_unavailable")), QString(), chat_glyph::handshake, host));
        return;
    case DealChatLoadStatus::loaded: break;
    }
    // Past this line a deal is certain, which the dereference below and all the following sections
    // rely on.
    if (!deal) return;
    const DealChat d = *deal;
    header(d);

    // The deal's own conversation.
    const QString threadId = d.conversationId;
    // The row's second line wraps under it: a button's own text does not wrap.
    const QString threadNote = d.hasThread() ? tr2(QStringLiteral("الرسائل والمرفقات بينك وبين الطرف الآخر"),
                                                   QStringLiteral("Messages and attachments between you and the other party"))
                                             : tr2(QStringLiteral("ستفتح المحادثة عندما يرتبط الطرفان بالصفقة"),
                                                   QStringLiteral("The conversation will open when both parties are linked to the deal"));
    QWidget* openThread = chat_ui::rowButton(
        QStringLiteral("dealChatOpenThreadButton"), chat_glyph::forum, tr2(QStringLiteral("محادثة الصفقة"), QStringLiteral("Deal conversation")),
        [this, threadId] {
            // The row is drawn with or without a thread. With an empty id a click explains itself
            // in a notice instead of opening a thread path that has no id.
            if (threadId.isEmpty()) showAppSnack(this, tr2(QStringLiteral("محادثة الصفقة غير متاحة"), QStringLiteral("The deal conversation isn't available")));
            else push(AppRoutes::chatThreadPath(threadId));
        },
        host, QColor(), true);
    // The note is a separate label, so it is also set as the button's description for screen
    // readers to announce with it.
    openThread->setAccessibleDescription(threadNote);
    col->addWidget(openThread);
    QLabel* note = chat_ui::body(threadNote, host);
    note->setContentsMargins(8, 0, 8, 8);
    col->addWidget(note);

    // Lifecycle actions.
    const std::vector<DealLifecycleAction> actions = dealActionsOffered(d.status);
    // The heading belongs to the rows: a status that offers no action leaves out the whole
    // section.
    if (!actions.empty()) {
        col->addWidget(chat_ui::heading(tr2(QStringLiteral("إجراءات الصفقة"), QStringLiteral("Deal actions")), host));
        for (DealLifecycleAction a : actions) {
            const QString glyph = a == DealLifecycleAction::complete ? QStringLiteral("task_alt") : a == DealLifecycleAction::close ? QStringLiteral("lock") : QStringLiteral("archive");
            QWidget* b = chat_ui::rowButton(QStringLiteral("dealAction_") + dealLifecycleActionName(a), glyph, dealActionLabel(a),
                                            [this, a] { runAction(a); }, host);
            // One running action disables all the action rows, not just its own. The state
            // published with busy false draws them enabled again. Review buttons and links do not
            // depend on this flag.
            b->setEnabled(!s.busy);
            col->addWidget(b);
        }
    }

    // Documented items.
    col->addWidget(chat_ui::heading(tr2(QStringLiteral("العناصر الموثقة"), QStringLiteral("Documented items")), host));
    col->addWidget(chat_ui::body(tr2(QStringLiteral("تظهر هنا العناصر الموثقة من هذا الجهاز؛ ويمكن العثور على غيرها عبر البحث في الدردشة."),
                                     QStringLiteral("Items documented on this device appear here; others can be found via chat search.")),
                                 host, true));
    if (s.items.empty()) {
        col->addWidget(new ChatEmptyState(tr2(QStringLiteral("لا توجد عناصر موثقة بعد"), QStringLiteral("No documented items yet")),
                                          tr2(QStringLiteral("وثّق رسالة لتُضاف هنا."), QStringLiteral("Document a message to add it here.")),
                                          chat_glyph::verified, host));
    }
    // Walks the rows chosen by drawnRows, which need not be the whole list; the label after the
    // loop accounts for the rest.
    for (const DocumentedItem& item : drawnRows(s.items)) {
        QWidget* card = chat_ui::card(host);
        card->setObjectName(QStringLiteral("documentedItem_") + item.id);
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(14, 10, 14, 10);
        auto* top = new QHBoxLayout();
        // An item without a usable title carries the section's name instead.
        const QString itemTitle = item.title && !item.title->trimmed().isEmpty() ? item.title->trimmed()
                                                                              : tr2(QStringLiteral("العناصر الموثقة"), QStringLiteral("Documented items"));
        auto* tl = new QLabel(itemTitle, card);
        tl->setStyleSheet(QStringLiteral("color:%1;font-weight:bold").arg(ChatAppColors::textPrimary().name()));
        top->addWidget(tl, 1);
        top->addWidget(new DealStatusChip(documentedStatusLabel(item.status), documentedStatusTone(item.status), card));
        cl->addLayout(top);
        if (item.snapshotText && !item.snapshotText->trimmed().isEmpty()) {
            QLabel* snap = chat_ui::body(item.snapshotText->trimmed(), card);
            // Limits the snapshot to about three lines: with a line spacing of 16 the limit is 16
            // * 3 + 4 = 52 pixels. Longer text is cut off there and the card does not grow.
            snap->setMaximumHeight(snap->fontMetrics().lineSpacing() * 3 + 4);
            cl->addWidget(snap);
        }
        // Depends only on there being a reason, not on the item's status.
        if (item.rejectionReason && !item.rejectionReason->trimmed().isEmpty())
            cl->addWidget(chat_ui::body(tr2(QStringLiteral("سبب الرفض"), QStringLiteral("Rejection reason")) + QStringLiteral(": ") +
                                            item.rejectionReason->trimmed(),
                                        card));
        auto* bottom = new QHBoxLayout();
        if (const std::optional<QString> fp = item.shortFingerprint()) {
            // The ellipsis has no direction of its own, so the value is wrapped as left-to-right
            // to keep it in front of the fingerprint within Arabic text.
            auto* f = new QLabel(symbols::withIcon(u"fingerprint", tr2(QStringLiteral("البصمة "), QStringLiteral("Fingerprint ")) +
                                                                     bidi::ltr(QStringLiteral("…") + *fp)),
                                 card);
            f->setStyleSheet(QStringLiteral("color:%1;background:%2;border-radius:8px;padding:2px 8px;font-size:11px")
                                 .arg(ChatAppColors::textSecondary().name(), ChatAppColors::surfaceMuted().name()));
            bottom->addWidget(f);
        }
        // Keeps the review control at the far end of the row, whether or not there is a
        // fingerprint before it.
        bottom->addStretch(1);
        // Tested before reviewability: an item under review may still count as awaiting it, and
        // the mark in place of the button keeps a second review from being started on this card.
        if (s.reviewingItemIds.contains(item.id)) {
            bottom->addWidget(new QLabel(QStringLiteral("…"), card));
        } else if (documentedItemReviewable(item)) {
            // The handler needs its own copy, because the loop's reference points into a state
            // that may be replaced before the click.
            const DocumentedItem it = item;
            auto* rb = new QPushButton(tr2(QStringLiteral("مراجعة"), QStringLiteral("Review")), card);
            rb->setObjectName(QStringLiteral("documentedItemReview_") + item.id);
            rb->setFlat(true);
            rb->setStyleSheet(QStringLiteral("color:%1;font-weight:bold").arg(ChatAppColors::accentSoft().name()));
            connect(rb, &QPushButton::clicked, this, [this, it] { review(it); });
            bottom->addWidget(rb);
        }
        cl->addLayout(bottom);
        col->addWidget(card);
    }
    // Counts the full list, not the rows drawn above. A null label means there is nothing to add.
    if (QLabel* more = moreRowsLabel(std::size(s.items))) col->addWidget(more);

    // Action links: they only open CorvelPay screens.
    col->addWidget(chat_ui::heading(tr2(QStringLiteral("إجراءات CorvelPay"), QStringLiteral("CorvelPay actions")), host));
    col->addWidget(chat_ui::body(tr2(QStringLiteral("تفتح هذه الأزرار CorvelPay فقط. لا يتم تنفيذ أي عملية مالية داخل الشات."),
                                     QStringLiteral("These buttons only open CorvelPay. No financial action is performed inside chat.")),
                                 host, true));
    for (const DealChatLink& link : dealLinkButtons(d)) {
        const QString glyph = link.kind == DealLinkKind::payment ? QStringLiteral("credit_card") : link.kind == DealLinkKind::dispute ? QStringLiteral("gavel") : QStringLiteral("star_outline");
        // A link that cannot be opened keeps its row but gets this suffix and a muted colour. It
        // stays clickable, and openLink decides what the click does.
        const QString tail = link.isOpenable() ? QString() : QStringLiteral("  · ") + tr2(QStringLiteral("قريباً"), QStringLiteral("Coming soon"));
        const DealChatLink l = link;
        // The object name ends in the numeric value of the kind, so reordering DealLinkKind would
        // change the names by which these buttons are found.
        col->addWidget(chat_ui::rowButton(QStringLiteral("dealLink_") + QString::number(int(link.kind)), glyph, dealLinkLabel(link.kind) + tail,
                                          [this, l] { openLink(l); }, host,
                                          link.isOpenable() ? QColor() : ChatAppColors::textSecondary()));
    }
    // Leads to the same place as the trade row in the header card, under a fixed label instead of
    // the deal's title.
    if (d.tradeId) {
        const QString tradeId = d.tradeId->trimmed();
        col->addWidget(chat_ui::rowButton(QStringLiteral("dealChatOpenTradeButton"), QStringLiteral("receipt_long"),
                                          tr2(QStringLiteral("فتح تفاصيل الصفقة"), QStringLiteral("Open deal details")),
                                          [this, tradeId] {
                                              if (!tradeId.isEmpty()) push(AppRoutes::tradeDetailPath(tradeId));
                                          },
                                          host));
    }
    // Present only for a deal that records the conversation it came from.
    if (d.originConversationId) {
        const QString origin = *d.originConversationId;
        col->addWidget(chat_ui::rowButton(QStringLiteral("dealChatOpenOriginButton"), chat_glyph::forum,
                                          tr2(QStringLiteral("العودة إلى المحادثة الأصلية"), QStringLiteral("Back to the original chat")),
                                          [this, origin] { push(AppRoutes::chatThreadPath(origin)); }, host));
    }
    // Takes up the spare height so that a short page stays at the top.
    col->addStretch(1);
}

// The screen is created without a parent, so the caller must place it in a widget tree or delete
// it.
QWidget* buildDealChatScreen(di::ProviderContainer& container, const QString& dealChatId,
                             const std::optional<DealChat>& initialDeal) {
    return new DealChatScreen(container, dealChatId, initialDeal);
}
