/*
 * Shows a contract invitation reached through a share token and lets the user join it. The
 * constructor draws a spinner and schedules resolve(), which loads the invite and then either
 * opens the contract at once or stores the result and redraws. join() redeems the same token and
 * moves on to the contract page. The fields error_, invite_ and joining_ hold the whole view
 * state: code changes them first and then calls rebuild(), which derives the page from them.
 */
#include "app/features/contracts/presentation/screens/contract_link_screen.h"

#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/contracts/data/contract_repository_provider.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/core/widgets/app_symbols.h"

namespace {

QString contractLinkInvalidText() {
    return tr2(QStringLiteral("رابط الدعوة غير صحيح أو أُلغي."), QStringLiteral("This invitation link is not valid or was cancelled."));
}

QString contractLinkGenericFailure() {
    return tr2(QStringLiteral("تعذر إتمام العملية. حاول مرة أخرى."), QStringLiteral("The operation could not be completed. Please try again."));
}

}  // namespace

ContractLinkScreen::ContractLinkScreen(di::ProviderContainer& container, QString token, QWidget* parent)
    : QWidget(parent), container_(container), token_(std::move(token)) {
    setObjectName(QStringLiteral("ContractLinkScreen"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 16);
    col->addWidget(contract_ui::text(tr2(QStringLiteral("دعوة إلى عقد"), QStringLiteral("Contract invitation")), 18, 800, this));
    auto* holder = new QWidget(this);
    body_ = new QVBoxLayout(holder);
    body_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(holder, 1);
    // Neither error_ nor invite_ is set yet, so this first pass draws the spinner. It needs body_
    // to exist already.
    rebuild();
    QPointer<ContractLinkScreen> self = this;
    // A zero delay runs resolve() from the event loop, after construction has finished. This
    // matters because resolve() may redraw or navigate straight away, for example on a blank
    // token.
    QTimer::singleShot(0, this, [self] {
        if (self) self->resolve();
    });
}

// Returns a pointer the caller does not own, or null when the container holds no router, so
// callers check it before navigating.
AppRouter* ContractLinkScreen::router() const {
    if (!container_.exists(goRouterProvider)) return nullptr;
    return container_.read(goRouterProvider).get();
}

// Decides whether the page is a plain message instead of an invitation. An error wins over the
// invite state; no invite yet, or state "OPEN", gives nullopt. "TAKEN" has its own text, and any
// other state string falls through to the cancelled text.
std::optional<QString> ContractLinkScreen::messageText() const {
    if (error_) return error_;
    if (!invite_) return std::nullopt;
    if (invite_->state == QLatin1String("TAKEN"))
        return tr2(QStringLiteral("انضمّ غيرك إلى هذا العقد قبلك."), QStringLiteral("Someone else has already joined this contract."));
    if (invite_->state == QLatin1String("OPEN")) return std::nullopt;
    return tr2(QStringLiteral("أُلغي هذا العقد قبل أن ينضمّ إليه أحد."), QStringLiteral("This contract was cancelled before anyone joined."));
}

QCoro::Task<void> ContractLinkScreen::resolve() {
    // Trimmed here and again in join(), so both requests send the same token. A token of spaces
    // only becomes empty and ends in the invalid-link message without a request.
    const QString token = token_.trimmed();
    if (token.isEmpty()) {
        error_ = contractLinkInvalidText();
        rebuild();
        co_return;
    }
    QPointer<ContractLinkScreen> self = this;
    // The local shared_ptr keeps the repository alive while the coroutine is suspended, even if
    // the screen goes away.
    std::shared_ptr<ContractRepository> repository = container_.read(contractRepositoryProvider);
    std::optional<ContractInvite> invite;
    std::optional<QString> error;
    try {
        auto task = repository->fetchInvite(token);
        invite = co_await std::move(task);
    } catch (const ContractException& e) {
        error = QString(e.code());
    } catch (...) {
        // An empty string marks a failure that carries no contract code, while nullopt means
        // success. Below, the empty value becomes the invalid-link text and a non-empty code is
        // translated.
        error = QString();
    }
    // The screen can be destroyed during the await, so members may be touched only after this
    // check.
    if (!self) co_return;
    if (error) {
        error_ = error->isEmpty() ? contractLinkInvalidText() : contractErrorMessageOf(AppLocalizations::of(this), *error);
        rebuild();
        co_return;
    }
    // With no error the invite was assigned, so dereferencing it is valid here. Someone who
    // already belongs to the contract skips the join card, but only if a non-empty contract id
    // came along; otherwise the invite is shown like any other.
    if (invite->isMine() && invite->contractId && !invite->contractId->isEmpty()) {
        openContract(*invite->contractId);
        co_return;
    }
    invite_ = std::move(invite);
    rebuild();
}

// Redeems the token. A failure does not set error_, so the invitation card stays and the user can
// try again; the reason appears in a snack bar.
QCoro::Task<void> ContractLinkScreen::join() {
    if (joining_) co_return;
    QPointer<ContractLinkScreen> self = this;
    // Set before the request starts and before the redraw. A second tap while the first request is
    // pending then returns at the guard above, and the redrawn button has no handler.
    joining_ = true;
    rebuild();
    std::shared_ptr<ContractRepository> repository = container_.read(contractRepositoryProvider);
    std::optional<QString> contractId;
    std::optional<QString> failure;
    try {
        auto task = repository->joinByShareToken(token_.trimmed());
        contractId = co_await std::move(task);
    } catch (const ContractException& e) {
        failure = contractErrorMessageOf(AppLocalizations::of(this), e.code());
    } catch (...) {
        failure = contractLinkGenericFailure();
    }
    if (!self) co_return;
    if (failure) {
        // Cleared before rebuild() so that the new button gets its click handler back.
        joining_ = false;
        rebuild();
        showAppSnack(this, *failure);
        co_return;
    }
    openContract(*contractId);
}

// Both callers pass a string held in their own coroutine frame, not a member of this widget, so
// the id stays usable after pop() even if that removes the screen. The router pointer is likewise
// a local copy, and no member is read after the pop.
void ContractLinkScreen::openContract(const QString& contractId) {
    AppRouter* r = router();
    if (!r) return;
    // Replaces this page: going back does not return to the invitation.
    if (r->canPop()) r->pop();
    r->pushNamed(QStringLiteral("contract-detail"), {{QStringLiteral("contractId"), contractId}});
}

// Redraws everything from the current state, trying three views in order: message, spinner,
// invitation card. The old widgets are cleared first, so don't keep pointers to them between
// calls.
void ContractLinkScreen::rebuild() {
    contract_ui::clearLayout(body_);
    if (const std::optional<QString> message = messageText()) {
        body_->addStretch();
        auto* icon = contract_ui::text(QString(), 40, 400, nullptr, 1);
        symbols::setGlyph(icon, u"link_off", 44);
        icon->setAlignment(Qt::AlignCenter);
        body_->addWidget(icon);
        auto* text = contract_ui::text(*message, 15, 500, nullptr, 4);
        text->setObjectName(QStringLiteral("contractLinkMessage"));
        text->setAlignment(Qt::AlignCenter);
        body_->addWidget(text);
        auto* open = contract_ui::outlinedButton(tr2(QStringLiteral("افتح «عقودي»"), QStringLiteral("Open «My contracts»")), [this] {
            if (AppRouter* r = router()) r->go(QStringLiteral("/contracts"));
        });
        open->setObjectName(QStringLiteral("contractLinkOpenContracts"));
        body_->addWidget(open, 0, Qt::AlignHCenter);
        body_->addStretch();
        return;
    }
    // No message and no invite means the request is still running.
    if (!invite_) {
        auto* spinner = new QProgressBar;
        // A range of 0 to 0 puts QProgressBar into its indeterminate, moving state.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        body_->addStretch();
        body_->addWidget(spinner, 0, Qt::AlignCenter);
        body_->addStretch();
        return;
    }
    // This reference is valid for this pass only; the button's lambda captures just the screen
    // pointer and never the invite.
    const ContractInvite& i = *invite_;
    if (i.inviterName && !i.inviterName->isEmpty())
        body_->addWidget(contract_ui::text(*i.inviterName + tr2(QStringLiteral(" يدعوك إلى هذا العقد"), QStringLiteral(" invites you to this contract")),
                                           17, 700, nullptr, 2));
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    QLabel* title = contract_ui::text(QString(), 16, 700, content, 2);
    symbols::setWithIcon(title, contractTemplateIcon(i.templateCode), i.title);
    v->addWidget(title);
    if (i.templateName && !i.templateName->isEmpty()) v->addWidget(contract_ui::mutedText(*i.templateName, 12, content, 1));
    auto* number = contract_ui::mutedText(i.contractNumber, 12, content, 1);
    // Keeps the contract number reading left to right when the page itself is laid out for Arabic.
    number->setLayoutDirection(Qt::LeftToRight);
    v->addWidget(number);
    // The row is left out when no label can be made from the amount.
    if (const std::optional<QString> amount = contractAmountLabelOf(AppLocalizations::of(this), i.amountMinor))
        v->addWidget(contract_ui::text(tr2(QStringLiteral("قيمة العقد"), QStringLiteral("Contract value")) + QStringLiteral(": ") + *amount, 13, 600, content));
    const ContractRoleLabels labels = ContractRoleLabels::forTemplate(i.templateCode);
    // Anything other than partyA gets the partyB label; the wording of both depends on the
    // template.
    const QString role = i.yourRole == ContractPartyRole::partyA ? labels.partyA : labels.partyB;
    auto* roleText = contract_ui::text(tr2(QStringLiteral("دورك فيه: "), QStringLiteral("Your role: ")) + role, 13, 600, content);
    roleText->setObjectName(QStringLiteral("contractJoinRole"));
    v->addWidget(roleText);
    AppCardOptions o;
    o.padding = QMargins(14, 12, 14, 12);
    o.radius = 16;
    body_->addWidget(new AppCard(content, o));
    body_->addWidget(contract_ui::mutedText(
        tr2(QStringLiteral("الانضمام ليس توقيعًا: تقرأ نصّ العقد كاملًا باسمك، ثمّ توقّع أو ترفض. لا يُدفع مال قبل توقيع الطرفين."),
            QStringLiteral("Joining is not signing: you read the full text with your name in it, then sign or decline. No money is paid "
                           "before both sign.")),
        12));
    auto* joinButton = new GoldCtaButton(tr2(QStringLiteral("انضمّ إلى العقد"), QStringLiteral("Join the contract")),
                                         joining_ ? std::function<void()>() : std::function<void()>([this] { join(); }), joining_);
    joinButton->setObjectName(QStringLiteral("contractJoin"));
    body_->addWidget(joinButton);
    body_->addStretch();
}

QWidget* buildContractLinkScreen(di::ProviderContainer& container, const QString& token) {
    return new ContractLinkScreen(container, token);
}
