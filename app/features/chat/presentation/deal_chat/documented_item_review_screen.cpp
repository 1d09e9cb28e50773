#include "app/features/chat/presentation/deal_chat/documented_item_review_screen.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/data/chat_exceptions.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_screen.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"

QCoro::Task<DocumentedItemLoad> loadDocumentedItemForReview(std::shared_ptr<ChatDealRepository> repository,
                                                            std::shared_ptr<ChatDealRegistry> registry,
                                                            std::optional<QString> userId, QString itemId) {
    DocumentedItemLoad out;
    try {
        auto fetch = repository->fetchDocumentedItem(itemId);
        DocumentedItem item = co_await std::move(fetch);
        if (item.dealChatId && !item.dealChatId->isEmpty()) {
            auto reg = registry->registerDocumentedItem(*item.dealChatId, item.id);
            co_await std::move(reg);
        }
        DocumentedItem::Changes c;
        c.createdByIsMe = item.isAddedBy(userId);
        out.item = item.copyWith(c);
        out.status = DocumentedItemLoadStatus::loaded;
    } catch (const ChatDealException& e) {
        const QString code = e.code();
        out.status = isDealUnavailableCode(code) ? DocumentedItemLoadStatus::unavailable : DocumentedItemLoadStatus::error;
    } catch (...) {
        out.status = DocumentedItemLoadStatus::error;
    }
    co_return out;
}

namespace {
std::optional<QString> docReviewUserId(di::ProviderContainer& c) {
    const std::optional<AuthUser>& user = c.read(currentUserProvider);
    if (!user) return std::nullopt;
    return user->userId;
}

QCoro::Task<> docReviewLoad(QPointer<DocumentedItemReviewScreen> screen, std::shared_ptr<ChatDealRepository> repository,
                            std::shared_ptr<ChatDealRegistry> registry, std::optional<QString> userId, QString itemId) {
    auto t = loadDocumentedItemForReview(repository, registry, userId, itemId);
    DocumentedItemLoad result = co_await std::move(t);
    if (screen) screen->show(std::move(result));
}

QCoro::Task<> docReviewRun(QPointer<DocumentedItemReviewScreen> screen, std::shared_ptr<ChatDealRepository> repository,
                           std::shared_ptr<ChatDealRegistry> registry, std::optional<QString> userId, DocumentedItem item) {
    auto sheet = showDocumentReviewSheet(screen, item);
    const std::optional<DocumentReviewResult> result = co_await std::move(sheet);
    if (!result || !screen) co_return;
    try {
        auto t = repository->reviewDocumentedItem(item.id, result->decision, result->reason);
        DocumentedItem reviewed = co_await std::move(t);
        if (reviewed.dealChatId && !reviewed.dealChatId->isEmpty()) {
            auto reg = registry->registerDocumentedItem(*reviewed.dealChatId, reviewed.id);
            co_await std::move(reg);
        }
        DocumentedItem::Changes c;
        c.createdByIsMe = reviewed.isAddedBy(userId);
        if (!screen) co_return;
        screen->show(DocumentedItemLoad{DocumentedItemLoadStatus::loaded, reviewed.copyWith(c)});
        showAppSnack(screen, result->decision == DocumentedItemReviewDecision::approve
                                 ? tr2(QStringLiteral("تمت الموافقة على العنصر."), QStringLiteral("Item approved."))
                                 : tr2(QStringLiteral("تم رفض العنصر."), QStringLiteral("Item rejected.")));
    } catch (...) {
        if (!screen) co_return;
        showAppSnack(screen, dealReviewFailureText(std::current_exception()));
        screen->load();
    }
}
}  // namespace

DocumentedItemReviewScreen::DocumentedItemReviewScreen(di::ProviderContainer& container, QString itemId, QWidget* parent)
    : QWidget(parent), container_(container), itemId_(std::move(itemId)) {
    setObjectName(QStringLiteral("DocumentedItemReviewScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto router = container.read(goRouterProvider);
    frame_ = new ChatPageFrame(QStringLiteral("documentedItemPage"), tr2(QStringLiteral("العنصر الموثق"), QStringLiteral("Documented item")),
                               [router] {
                                   if (router && router->canPop()) router->pop();
                               },
                               this);
    layout->addWidget(frame_);
    render();
    QPointer<DocumentedItemReviewScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->load();
    });
}

void DocumentedItemReviewScreen::load() {
    load_.status = DocumentedItemLoadStatus::loading;
    render();
    auto t = docReviewLoad(QPointer<DocumentedItemReviewScreen>(this), container_.read(chatDealRepositoryProvider),
                           container_.read(chatDealRegistryProvider), docReviewUserId(container_), itemId_);
    Q_UNUSED(t);
}

void DocumentedItemReviewScreen::show(DocumentedItemLoad load) {
    load_ = std::move(load);
    render();
}

void DocumentedItemReviewScreen::review() {
    if (!load_.item) return;
    auto t = docReviewRun(QPointer<DocumentedItemReviewScreen>(this), container_.read(chatDealRepositoryProvider),
                          container_.read(chatDealRegistryProvider), docReviewUserId(container_), *load_.item);
    Q_UNUSED(t);
}

void DocumentedItemReviewScreen::render() {
    frame_->clearColumn();
    QWidget* host = frame_->columnWidget();
    QVBoxLayout* col = frame_->column();
    switch (load_.status) {
    case DocumentedItemLoadStatus::loading: {
        auto* l = new QLabel(QStringLiteral("…"), host);
        l->setAlignment(Qt::AlignCenter);
        col->addWidget(l);
        break;
    }
    case DocumentedItemLoadStatus::error:
        col->addWidget(new ChatErrorState(tr2(QStringLiteral("تعذّر تحميل العنصر. حاول مرة أخرى."), QStringLiteral("Couldn't load the item. Try again.")),
                                          [this] { load(); }, host));
        break;
    case DocumentedItemLoadStatus::unavailable:
        col->addWidget(new ChatEmptyState(tr2(QStringLiteral("هذا العنصر غير متاح."), QStringLiteral("This item isn't available.")), QString(),
                                          chat_glyph::verified, host));
        break;
    case DocumentedItemLoadStatus::loaded: {
        const DocumentedItem& item = *load_.item;
        col->addWidget(chat_ui::heading(item.title && !item.title->trimmed().isEmpty() ? item.title->trimmed()
                                                                                        : tr2(QStringLiteral("العناصر الموثقة"), QStringLiteral("Documented items")),
                                        host));
        col->addWidget(chat_ui::body(documentedStatusLabel(item.status), host));
        if (item.snapshotText) col->addWidget(chat_ui::body(item.snapshotText->trimmed(), host));
        if (item.rejectionReason && !item.rejectionReason->trimmed().isEmpty())
            col->addWidget(chat_ui::body(tr2(QStringLiteral("سبب الرفض"), QStringLiteral("Rejection reason")) + QStringLiteral(": ") +
                                             item.rejectionReason->trimmed(),
                                         host));
        if (documentedItemReviewable(item)) {
            auto* b = new QPushButton(tr2(QStringLiteral("مراجعة"), QStringLiteral("Review")), host);
            b->setObjectName(QStringLiteral("documentedItemReviewButton"));
            b->setEnabled(!busy_);
            connect(b, &QPushButton::clicked, this, [this] { review(); });
            col->addWidget(b);
        }
        break;
    }
    }
    col->addStretch(1);
}

QWidget* buildDocumentedItemReviewScreen(di::ProviderContainer& container, const QString& itemId) {
    return new DocumentedItemReviewScreen(container, itemId);
}
