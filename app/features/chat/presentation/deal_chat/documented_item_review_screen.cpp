/*
 * Loads one documented item, rebuilds the page from the result and sends the viewer's review of
 * it. The state lives in load_ and busy_, and render() draws the whole column from those two, so
 * show(), load() and setBusy() change a field first and render afterwards. Server work runs in the
 * free coroutines, which get copies of what they need plus a QPointer to the screen, and report
 * back through its public methods. A review goes from review() to the sheet, then to
 * submitReview(), docReviewSend() and back to show().
 */
#include "app/features/chat/presentation/deal_chat/documented_item_review_screen.h"

#include <QLabel>
#include <QPointer>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_screen.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"
#include "app/core/widgets/app_symbols.h"

// The parameters are taken by value because the coroutine outlives its caller's statement:
// references could dangle after the first co_await.
QCoro::Task<DocumentedItemLoad> loadDocumentedItemForReview(std::shared_ptr<ChatDealRepository> repository,
                                                            std::shared_ptr<ChatDealRegistry> registry,
                                                            std::optional<QString> userId, QString itemId) {
    DocumentedItemLoad out;
    try {
        auto fetch = repository->fetchDocumentedItem(itemId);
        DocumentedItem item = co_await std::move(fetch);
        // Registration is awaited inside the same try, before out.item is set. If it throws, the
        // result has no item and a failure status, even though the fetch succeeded.
        if (item.dealChatId && !item.dealChatId->isEmpty()) {
            auto reg = registry->registerDocumentedItem(*item.dealChatId, item.id);
            co_await std::move(reg);
        }
        DocumentedItem::Changes c;
        // The ownership flag is worked out here for the given userId, so it is set before the item
        // reaches the screen.
        c.createdByIsMe = item.isAddedBy(userId);
        out.item = item.copyWith(c);
        out.status = DocumentedItemLoadStatus::loaded;
    } catch (const ChatDealException& e) {
        const QString code = e.code();
        // The two outcomes differ on the page: unavailable is shown without a way to retry, while
        // error gets a retry that calls load().
        out.status = isDealUnavailableCode(code) ? DocumentedItemLoadStatus::unavailable : DocumentedItemLoadStatus::error;
    } catch (...) {
        // Any other exception also becomes a status, so a caller awaiting the load gets a result
        // to show and needs no try of its own.
        out.status = DocumentedItemLoadStatus::error;
    }
    co_return out;
}

namespace {
QProgressBar* docReviewSpinner(const QString& key, QWidget* parent) {
    auto* p = new QProgressBar(parent);
    p->setObjectName(key);
    p->setRange(0, 0);  // a busy indicator
    p->setTextVisible(false);
    p->setFixedHeight(4);
    return p;
}

// With no current user this gives nullopt, which is passed on as is to the ownership check.
std::optional<QString> docReviewUserId(di::ProviderContainer& c) {
    const std::optional<AuthUser>& user = c.read(currentUserProvider);
    if (!user) return std::nullopt;
    return user->userId;
}

// The screen may be closed while the load is pending. The QPointer is then null and the result is
// dropped.
QCoro::Task<> docReviewLoad(QPointer<DocumentedItemReviewScreen> screen, std::shared_ptr<ChatDealRepository> repository,
                            std::shared_ptr<ChatDealRegistry> registry, std::optional<QString> userId, QString itemId) {
    auto t = loadDocumentedItemForReview(repository, registry, userId, itemId);
    DocumentedItemLoad result = co_await std::move(t);
    if (screen) screen->show(std::move(result));
}

QCoro::Task<> docReviewAsk(QPointer<DocumentedItemReviewScreen> screen, DocumentedItem item) {
    auto sheet = showDocumentReviewSheet(screen, item);
    const std::optional<DocumentReviewResult> result = co_await std::move(sheet);
    // Ends without sending when the sheet was dismissed or the screen went away while it was open.
    if (!result || !screen) co_return;
    screen->submitReview(*result);
}

// Runs with the busy flag already set by submitReview(). Both the success and the failure path
// must clear it while the screen exists, or the page would keep its spinner and refuse further
// reviews.
QCoro::Task<> docReviewSend(QPointer<DocumentedItemReviewScreen> screen, std::shared_ptr<ChatDealRepository> repository,
                            std::shared_ptr<ChatDealRegistry> registry, std::optional<QString> userId, DocumentedItem item,
                            DocumentReviewResult result) {
    try {
        auto t = repository->reviewDocumentedItem(item.id, result.decision, result.reason);
        DocumentedItem reviewed = co_await std::move(t);
        if (reviewed.dealChatId && !reviewed.dealChatId->isEmpty()) {
            auto reg = registry->registerDocumentedItem(*reviewed.dealChatId, reviewed.id);
            co_await std::move(reg);
        }
        DocumentedItem::Changes c;
        c.createdByIsMe = reviewed.isAddedBy(userId);
        // Checked after the last co_await, since the screen can go away during either wait. The
        // registration above still completes for a closed screen.
        if (!screen) co_return;
        screen->setBusy(false);
        // The reviewed item returned by the repository replaces the old one, so the status chip,
        // the reason and the review button follow the new state.
        screen->show(DocumentedItemLoad{DocumentedItemLoadStatus::loaded, reviewed.copyWith(c)});
        showAppSnack(screen, result.decision == DocumentedItemReviewDecision::approve
                                 ? tr2(QStringLiteral("تمت الموافقة على العنصر."), QStringLiteral("Item approved."))
                                 : tr2(QStringLiteral("تم رفض العنصر."), QStringLiteral("Item rejected.")));
    } catch (...) {
        // Kept in a variable so that the message and the type check below look at the same
        // failure.
        const std::exception_ptr failure = std::current_exception();
        if (!screen) co_return;
        screen->setBusy(false);
        showAppSnack(screen, dealReviewFailureText(failure));
        // The server knows better than the screen: show its current state.
        if (isChatDealException(failure)) screen->load();
    }
}
}  // namespace

DocumentedItemReviewScreen::DocumentedItemReviewScreen(di::ProviderContainer& container, QString itemId, QWidget* parent)
    : QWidget(parent), container_(container), itemId_(std::move(itemId)) {
    setObjectName(QStringLiteral("DocumentedItemReviewScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto router = container.read(goRouterProvider);
    frame_ = new ChatPageFrame(QStringLiteral("documentedItemPage"), tr2(QStringLiteral("مراجعة العنصر الموثق"), QStringLiteral("Review documented item")),
                               [router] {
                                   // Goes back only when there is a page to return to; otherwise
                                   // the tap does nothing.
                                   if (router && router->canPop()) router->pop();
                               },
                               this);
    layout->addWidget(frame_);
    // load_ starts as loading, so this first render shows the spinner before any request is made.
    render();
    QPointer<DocumentedItemReviewScreen> self(this);
    // The zero timer puts the load off until the event loop runs, after the constructor has
    // returned. With this as its context, the timer does not fire for a destroyed screen.
    QTimer::singleShot(0, this, [self] {
        if (self) self->load();
    });
}

void DocumentedItemReviewScreen::load() {
    // Only the status changes here: the previous item stays in load_ until show() replaces the
    // whole value.
    load_.status = DocumentedItemLoadStatus::loading;
    render();
    auto t = docReviewLoad(QPointer<DocumentedItemReviewScreen>(this), container_.read(chatDealRepositoryProvider),
                           container_.read(chatDealRegistryProvider), docReviewUserId(container_), itemId_);
    // A QCoro task starts at once and keeps running after its handle is destroyed, so the handle
    // can be dropped. The result arrives through show().
    Q_UNUSED(t);
}

void DocumentedItemReviewScreen::show(DocumentedItemLoad load) {
    // A load with status loaded must carry an item, because render() dereferences it without a
    // check.
    load_ = std::move(load);
    render();
}

void DocumentedItemReviewScreen::review() {
    if (!load_.item || busy_) return;
    auto t = docReviewAsk(QPointer<DocumentedItemReviewScreen>(this), *load_.item);
    Q_UNUSED(t);
}

void DocumentedItemReviewScreen::submitReview(DocumentReviewResult result) {
    // Checked again although review() did so, because the state may have changed while the sheet
    // was open, and this method can also be called directly.
    if (!load_.item || busy_) return;
    // Set before the coroutine starts. It runs at once up to its first suspension, so setting the
    // flag afterwards could overwrite a setBusy(false) from a call that had already finished.
    setBusy(true);
    auto t = docReviewSend(QPointer<DocumentedItemReviewScreen>(this), container_.read(chatDealRepositoryProvider),
                           container_.read(chatDealRegistryProvider), docReviewUserId(container_), *load_.item, std::move(result));
    Q_UNUSED(t);
}

void DocumentedItemReviewScreen::setBusy(bool on) {
    // An unchanged flag skips the rebuild of the column.
    if (busy_ == on) return;
    busy_ = on;
    render();
}

void DocumentedItemReviewScreen::render() {
    // Every render starts from an empty column, so pointers to widgets of an earlier render must
    // not be kept.
    frame_->clearColumn();
    QWidget* host = frame_->columnWidget();
    QVBoxLayout* col = frame_->column();
    const QString failed = tr2(QStringLiteral("تعذر تحميل هذا العنصر الموثق"), QStringLiteral("This documented item could not be loaded"));
    switch (load_.status) {
    case DocumentedItemLoadStatus::loading:
        col->addWidget(docReviewSpinner(QStringLiteral("documentedItemLoading"), host));
        break;
    case DocumentedItemLoadStatus::error:
        col->addWidget(new ChatErrorState(failed, [this] { load(); }, host));
        break;
    case DocumentedItemLoadStatus::unavailable:
        col->addWidget(new ChatEmptyState(failed, QString(), QStringLiteral("description"), host));
        break;
    case DocumentedItemLoadStatus::loaded: {
        const DocumentedItem& item = *load_.item;
        auto* top = new QHBoxLayout();
        QLabel* title = chat_ui::heading(documentShownText(item.title), host);
        title->setObjectName(QStringLiteral("documentedItemTitle"));
        title->setWordWrap(true);
        // The stretch gives the title the spare width and lets it wrap, while the chip keeps to
        // the width of its text.
        top->addWidget(title, 1);
        top->addWidget(new DealStatusChip(documentedStatusLabel(item.status), documentedStatusTone(item.status), host));
        col->addLayout(top);
        col->addWidget(documentCaption(tr2(QStringLiteral("محتوى العنصر"), QStringLiteral("Item content")), host));
        col->addWidget(documentContentBox(item.snapshotText, QStringLiteral("documentedItemContent"), host));
        if (item.rejectionReason && !item.rejectionReason->trimmed().isEmpty())
            col->addWidget(chat_ui::body(tr2(QStringLiteral("سبب الرفض"), QStringLiteral("Rejection reason")) + QStringLiteral(": ") +
                                             item.rejectionReason->trimmed(),
                                         host));
        QLabel* version = chat_ui::body(tr2(QStringLiteral("الإصدار"), QStringLiteral("Version")) + QStringLiteral(": ") +
                                            QString::number(item.versionNo),
                                        host);
        version->setObjectName(QStringLiteral("documentedItemVersion"));
        col->addWidget(version);
        // A missing hash and one of spaces only both end up empty here, which leaves out the
        // fingerprint and its note together.
        const QString hash = item.contentHash ? item.contentHash->trimmed() : QString();
        if (!hash.isEmpty()) {
            QLabel* fp = chat_ui::body(QString(), host);
            symbols::setWithIcon(fp, u"fingerprint", hash);
            fp->setObjectName(QStringLiteral("documentedItemFingerprint"));
            fp->setTextInteractionFlags(Qt::TextSelectableByMouse);
            col->addWidget(fp);
            col->addWidget(chat_ui::body(documentFingerprintNote(), host, true));
        }
        if (busy_) {
            // The spinner takes the button's place, so the page offers no second review while one
            // is running.
            col->addWidget(docReviewSpinner(QStringLiteral("documentedItemReviewBusy"), host));
        } else if (documentedItemReviewable(item)) {
            QPointer<DocumentedItemReviewScreen> self(this);
            auto* b = new GoldCtaButton(tr2(QStringLiteral("مراجعة"), QStringLiteral("Review")), [self] {
                if (self) self->review();
            }, false, host);
            b->setObjectName(QStringLiteral("documentedItemReviewButton"));
            col->addWidget(b);
        }
        break;
    }
    }
    // Added for every status, to keep short content at the top of the page.
    col->addStretch(1);
}

QWidget* buildDocumentedItemReviewScreen(di::ProviderContainer& container, const QString& itemId) {
    // Created without a parent, so the caller must take ownership.
    return new DocumentedItemReviewScreen(container, itemId);
}
