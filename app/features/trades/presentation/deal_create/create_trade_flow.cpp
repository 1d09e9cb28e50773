/*
 * Creates a deal from a checked form and keeps the fee preview up to date while the price is
 * typed. submit() runs as one coroutine: create the deal, upload the photos, invite the other
 * party, open the deal page; busy_ bars a second run meanwhile. created_ is set as soon as the
 * server has answered, so later trouble cannot lead to a second deal. Both classes hold a QPointer
 * to themselves across waits and stop touching members once it is null.
 */
#include "app/features/trades/presentation/deal_create/create_trade_flow.h"

#include <QPointer>

#include "app/core/json/json_value.h"
#include "app/core/money/money_amount.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/idempotency_key.h"
#include "app/core/network/server_refusals.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/controllers/trade_detail_texts.h"

CreateTradeFlow::CreateTradeFlow(CreateTradeDeps deps, CreateTradeUi* ui, std::optional<QString> fromConversation,
                                 std::optional<QString> withAccount, QObject* parent)
    : QObject(parent),
      deps_(std::move(deps)),
      ui_(ui),
      fromConversation_(std::move(fromConversation)),
      withAccount_(std::move(withAccount)) {
    if (!deps_.newKey) deps_.newKey = [] { return uuidV4(); };
}

void CreateTradeFlow::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    Q_EMIT changed();
}

// Compares the serialized draft with the one the current key was made for. A price of 120 sent
// twice gives the same key twice; changing it to 130 gives a new key, and going back to 120 gives
// yet another, since only the last content is remembered.
QString CreateTradeFlow::keyFor(const TradeCreateDraft& draft) {
    const QByteArray content = json::serialize(json::Value(draft.toJson()));
    if (key_.isEmpty() || content != keyContent_) {
        key_ = deps_.newKey();
        keyContent_ = content;
    }
    return key_;
}

QCoro::Task<void> CreateTradeFlow::submit(create_deal::CreateDealForm form) {
    if (busy_) co_return;
    QPointer<CreateTradeFlow> self(this);
    if (created_) {
        // The deal exists already: a second press goes to it, never creates another.
        ui_->openDeal(created_->tradeId, created_->toTrade(*createdDraft_));
        co_return;
    }
    setBusy(true);
    const bool service = form.type == TradeType::service;
    TradeCreateDraft draft = create_deal::buildDraft(form);
    // keyFor() runs before the key is written into the draft, so the content it compares does not
    // contain the key itself.
    draft.idempotencyKey = keyFor(draft);
    bool settingsRequired = false;
    try {
        auto create = deps_.center->createTrade(draft);
        TradeCreateResult result = co_await std::move(create);
        if (!self) co_return;
        // Stored before the photos and the invitation, because from here on the deal exists
        // whatever happens to those steps.
        created_ = result;
        createdDraft_ = draft;
        const Trade provisional = result.toTrade(draft);
        const QString shareLink = result.shareLink.value_or(QString()).trimmed();

        auto upload = uploadProductImages(result.tradeId);
        const int failed = co_await std::move(upload);
        if (!self) co_return;
        if (failed > 0) {
            const QString n = QString::number(failed);
            ui_->showSnack(tr2(QStringLiteral("تعذّر رفع ") + n + QStringLiteral(" من صور ") + create_deal::nounLower(service) +
                                   QStringLiteral(" — يمكنك إضافتها من صفحة الصفقة"),
                               n + QStringLiteral(" of the ") + create_deal::nounLower(service) +
                                   QStringLiteral(" photos could not be uploaded — you can add them from the deal page")));
        }

        // A deal started from a conversation skips both the invitation by account number and the
        // choice of how to invite.
        const bool fromConversation = fromConversation_ && !fromConversation_->isEmpty();
        bool invited = false;
        const QString account = withAccount_.value_or(QString()).trimmed();
        if (!fromConversation && !account.isEmpty()) {
            // An inner try, so that a refused invitation is not reported as a failed creation.
            // invited then stays false and the user is offered the other ways to invite below.
            try {
                auto invite = deps_.dealV2->inviteByAccountNumber(result.tradeId, account);
                co_await std::move(invite);
                if (!self) co_return;
                ui_->showSnack(tr2(QStringLiteral("تمّت دعوة الطرف الآخر"), QStringLiteral("The other party has been invited")));
                invited = true;
            } catch (const DealV2Exception& e) {
                if (!self) co_return;
                ui_->showSnack(trade_detail_texts::dealInviteErrorMessage(e.code()));
            } catch (const std::exception& e) {
                if (!self) co_return;
                ui_->showSnack(ServerRefusals::forError(e, RuntimeLocalizations::localeCode())
                                   .value_or(tr2(QStringLiteral("تعذّرت الدعوة"), QStringLiteral("The invitation could not be sent"))));
            }
        }

        if (!fromConversation && !invited) {
            auto choose = ui_->chooseInvite(shareLink);
            const std::optional<InviteAction> choice = co_await std::move(choose);
            if (!self) co_return;
            // With an empty share link, with "later" or with no choice at all, nothing more is
            // shown and the flow goes on to the deal page.
            if (choice == InviteAction::link && !shareLink.isEmpty()) {
                auto sheet = ui_->showInviteLink(shareLink);
                co_await std::move(sheet);
            } else if (choice == InviteAction::phone) {
                auto sheet = ui_->invitePhone(result.tradeId);
                const bool sent = co_await std::move(sheet);
                if (self && sent)
                    ui_->showSnack(tr2(QStringLiteral("تمّت دعوة الطرف الآخر"), QStringLiteral("The other party has been invited")));
            }
            if (!self) co_return;
        }
        // Released before openDeal(), which replaces the form and may take this object with it; no
        // member is used after that call.
        setBusy(false);
        ui_->openDeal(result.tradeId, provisional);
        co_return;
    } catch (const TradeException& e) {
        if (!self) co_return;
        // Only a flag is set here, because C++ does not allow co_await inside a catch handler; the
        // reload that has to be awaited follows after the try block.
        if (e.code() == QStringLiteral("DEAL_SETTINGS_REQUIRED")) settingsRequired = true;
        else ui_->showSnack(create_deal::createTradeErrorMessage(e.code()));
    } catch (const std::exception& e) {
        if (!self) co_return;
        ui_->showSnack(ServerRefusals::forError(e, RuntimeLocalizations::localeCode())
                           .value_or(tr2(QStringLiteral("تعذر إنشاء الصفقة. حاول مرة أخرى."),
                                         QStringLiteral("The deal could not be created. Please try again."))));
    }
    if (!self) co_return;
    if (settingsRequired) {
        ui_->showSnack(tr2(QStringLiteral("اضبط «إعدادات صفقاتي» أولًا — لن نسألك مرة أخرى"),
                           QStringLiteral("Set up “My deal settings” first — we will not ask you again")));
        // A local copy of the shared pointer keeps the controller alive while its load is awaited,
        // even if this object goes away.
        std::shared_ptr<DealSettingsController> settings = deps_.settings;
        if (settings) {
            auto reload = settings->load();
            co_await std::move(reload);
        }
        if (!self) co_return;
        ui_->openSettingsForCreate();
    }
    if (self) setBusy(false);
}

QCoro::Task<int> CreateTradeFlow::uploadProductImages(QString tradeId) {
    // A copy, because images is public and can change during a wait, which would invalidate the
    // loop's iterators.
    const std::vector<DealPickedImage> held = images;
    std::shared_ptr<DealV2Repository> repo = deps_.dealV2;
    QPointer<CreateTradeFlow> self(this);
    int failed = 0;
    for (const DealPickedImage& image : held) {
        try {
            auto upload = repo->uploadProductImage(tradeId, image.bytes, image.fileName, image.contentType);
            co_await std::move(upload);
        } catch (...) {
            // One failed photo does not stop the rest: with five photos and the third one failing,
            // all five are tried and the result is 1.
            ++failed;
        }
        if (!self) co_return failed;
    }
    co_return failed;
}

CreateTradeFees::CreateTradeFees(std::shared_ptr<DealV2Repository> repository, Inputs inputs, int debounceMs, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), inputs_(std::move(inputs)) {
    timer_.setSingleShot(true);
    timer_.setInterval(debounceMs);
    connect(&timer_, &QTimer::timeout, this, [this] { load(inputs_.amount()); });
}

void CreateTradeFees::amountChanged() {
    const QString amount = inputs_.amount();
    // Stopping first drops a request still waiting for its pause. Typing 1, 12 and 120 quickly
    // therefore asks once, for 120; an empty text or 0.00 asks nothing and removes the preview.
    timer_.stop();
    const auto minor = create_deal::isMoneyText(amount) ? parseMajorToMinorUnits(amount) : std::nullopt;
    if (minor && *minor > 0) {
        timer_.start();
        return;
    }
    clear();
}

void CreateTradeFees::clear() {
    // Without a preview there is nothing to announce, so repeated calls emit no signal.
    if (!preview_) return;
    preview_.reset();
    Q_EMIT changed();
}

QCoro::Task<void> CreateTradeFees::load(QString amount) {
    QPointer<CreateTradeFees> self(this);
    std::shared_ptr<DealV2Repository> repo = repository_;
    const QString currency = inputs_.currency();
    const QString type = inputs_.tradeType();
    try {
        auto fetch = repo->fetchFeesPreview(amount, currency, type);
        TradeFeesPreview p = co_await std::move(fetch);
        // If the price went from 120 to 1200 while the fees for 120 were on their way, the reply
        // is dropped here and the one for 1200 fills the preview.
        if (!self || inputs_.amount() != amount) co_return;
        preview_ = p;
        Q_EMIT changed();
    } catch (...) {
        if (self) clear();
    }
}
