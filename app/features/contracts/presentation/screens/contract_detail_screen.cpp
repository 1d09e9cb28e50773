/*
 * Draws one contract's page from a ContractDetailState and redraws it from scratch whenever that
 * state changes. The constructor builds the fixed frame and starts the first load on the next turn
 * of the event loop; changed() folds a burst of reports into one rebuild(), which asks the page
 * rules for the sections and appends them in order. The buttons start coroutines on the state and
 * leave the redrawing to the next rebuild. Two things outlive a rebuild: the proof file card,
 * which is detached and put back, and the flag that says whether the contract text is expanded.
 */
#include "app/core/money/money_intents.h"
#include "app/core/money/display_formats.h"
#include "app/features/contracts/presentation/screens/contract_detail_screen.h"
#include "app/core/widgets/drawn_rows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/verified_badge.h"
#include "app/core/widgets/app_icons.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/data/contract_repository_provider.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/controllers/contract_page_providers.h"
#include "app/features/contracts/presentation/widgets/contract_document_handoff.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_proof_file_card.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/wallet/data/wallet_providers.h"
#include "app/features/wallet/presentation/widgets/wallet_pin_sheet.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/contracts/presentation/screens/contract_detail_parts.h"

using namespace contract_page;

namespace {

// Makes an outlined button whose click starts a page step. It stores a function that makes the
// task, not a task, because a coroutine task runs once and each click needs a new one. The
// functions passed in hold raw pointers to the page or its state, so the owner must be that page:
// the check on it keeps them from running after it is gone.
QPushButton* cdButton(QWidget* owner, const QString& label, const QString& key, bool enabled, std::function<QCoro::Task<void>()> run) {
    QPointer<QWidget> self(owner);
    QPushButton* b = contract_ui::outlinedButton(label, [self, run] {
        if (self) startContractPageStep(run());
    });
    b->setObjectName(key);
    b->setEnabled(enabled);
    return b;
}

// Collects what the page's state works with, once, when the page is built. The user is therefore a
// snapshot: a change of account later does not reach a page that is already open.
ContractDetailDeps cdDeps(di::ProviderContainer& c) {
    ContractDetailDeps d;
    d.contracts = c.read(contractRepositoryProvider);
    d.center = c.read(contractCenterControllerProvider.notifier);
    d.trades = c.read(contractEscrowDealsProvider);
    d.inspections = c.read(tradeInspectionRepositoryProvider);
    d.walletAuth = c.read(walletAuthRepositoryProvider);
    d.intents = c.read(moneyIntentsProvider);
    // Only the id and phone number are carried over. With nobody signed in, the user keeps its
    // default value.
    if (const std::optional<AuthUser> u = c.read(currentUserProvider)) d.user = {u->userId, u->phoneNumber};
    return d;
}

// The two parties take their names from the contract's own role labels, while a witness has a
// fixed word. An unknown role leaves the switch and gets the general word, so a row never lacks a
// label.
QString cdPartyRoleLabel(ContractPartyRole role, const ContractRoleLabels& labels) {
    switch (role) {
    case ContractPartyRole::partyA: return labels.partyA;
    case ContractPartyRole::partyB: return labels.partyB;
    case ContractPartyRole::witness: return cdT("شاهد", "Witness");
    case ContractPartyRole::unknown: break;
    }
    return cdT("طرف", "Party");
}

}  // namespace

// The order counts: the state must exist before the buttons that call it, and the title, buttons
// and section layout must exist before rebuild(), which uses all of them. A contract passed as
// initial lets the page show something before the first load returns.
ContractDetailScreen::ContractDetailScreen(di::ProviderContainer& container, QString contractId, std::optional<Contract> initial, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ContractDetailScreen"));
    state_ = new ContractDetailState(std::move(contractId), std::move(initial), cdDeps(container), this, this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 4);
    title_ = contract_ui::text(QString(), 17, 700, nullptr, 1);
    title_->setObjectName(QStringLiteral("contractTitle"));
    // The number is Latin: a label would align it by its own direction, to the far left of
    // an Arabic page; it stands at the page's leading edge.
    const Qt::Alignment leading = QApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft | Qt::AlignAbsolute;
    // AlignAbsolute stops Qt from mirroring left and right by the label's own direction, so the
    // side chosen from the application's direction is the side used.
    title_->setAlignment(leading | Qt::AlignVCenter);
    bar->addWidget(title_, 1);
    root->addLayout(bar);
    // The actions under the number: beside it, the number and "Printable copy" were cut.
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(16, 0, 16, 6);
    // Enabled is only a starting value for this button and the next: rebuild() sets both from the
    // state before the constructor ends.
    print_ = cdButton(this, cdT("نسخة للطباعة", "Printable copy"), QStringLiteral("contractPrintCopy"), true, [this] { return state_->openPrintCopy(); });
    share_ = cdButton(this, cdT("مشاركة", "Share"), QStringLiteral("contractShare"), true, [this] { return state_->share(); });
    // Kept in no member, so rebuild() never disables it: a reload can be asked for during a load
    // or after a failed one.
    QPushButton* refresh = cdButton(this, cdT("تحديث", "Refresh"), QStringLiteral("contractRefresh"), true, [this] { return state_->load(); });
    actions->addWidget(print_);
    actions->addWidget(share_);
    actions->addWidget(refresh);
    actions->addStretch(1);
    root->addLayout(actions);
    scroll_ = new QScrollArea;
    // The content follows the width of the viewport, so the sections are laid out for the visible
    // page rather than for their own preferred width.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    content_ = new QWidget;
    sections_ = new QVBoxLayout(content_);
    sections_->setContentsMargins(16, 8, 16, 24);
    sections_->setSpacing(12);
    scroll_->setWidget(content_);
    root->addWidget(scroll_, 1);
    // Draws the initial contract, or the waiting sign if there is none, so the page is not blank
    // until the load begins.
    rebuild();
    QPointer<ContractDetailScreen> self(this);
    // The load waits for the next turn of the loop, when the page is fully constructed and can
    // take the state's reports. If the page is deleted first, nothing starts.
    QTimer::singleShot(0, this, [self] {
        if (self) startContractPageStep(self->state_->load());
    });
}

// F5 does what the Refresh button does and is used up here. Other keys go to QWidget, which lets a
// parent widget handle them.
void ContractDetailScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        startContractPageStep(state_->load());
        return;
    }
    QWidget::keyPressEvent(event);
}

// Several reports in one turn of the loop lead to one redraw: the first queues it and the rest
// return at once. The delay matters too, since a rebuild clears away the very button whose click
// may have led here, and that click handler has to return first.
void ContractDetailScreen::changed() {
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QPointer<ContractDetailScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Cleared before the rebuild, not after it, so that a change reported while the page is
        // being drawn queues another pass instead of being lost.
        self->rebuildQueued_ = false;
        self->rebuild();
    });
}

// Wraps content in a card with an optional heading. An empty title adds no heading, null content
// leaves the heading alone, and an empty key sets no object name. The card has no parent yet;
// adding it to the section layout gives it one.
QWidget* ContractDetailScreen::sectionCard(const QString& title, QWidget* content, const QString& key) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 2, 0, 2);  // the card keeps its own padding: a second one left a phone's line too narrow
    l->setSpacing(8);
    if (!title.isEmpty()) l->addWidget(contract_ui::text(title, 15, 700));
    if (content) l->addWidget(content);
    auto* card = new AppCard(box);
    if (!key.isEmpty()) card->setObjectName(key);
    return card;
}

// Clears the page and draws one of three things: a load error with a retry, a waiting sign, or the
// sections. It does not wait for anything, so the whole pass sees the state as it was at the
// start.
void ContractDetailScreen::rebuild() {
    const std::optional<Contract>& contract = state_->contract();
    title_->setText(contract ? contract->contractNumber : cdT("تفاصيل العقد", "Contract details"));
    title_->setLayoutDirection(Qt::LeftToRight);
    // Printing needs a contract and no step under way. Sharing needs only the contract, so it
    // stays available while another step runs.
    print_->setEnabled(contract && !state_->busy());
    share_->setEnabled(contract.has_value());
    // Taken out before the clearing below, which would otherwise remove it with the other
    // sections. The card keeps what it has loaded, and the proof files section puts it back.
    if (proofCard_) {
        sections_->removeWidget(proofCard_);
        proofCard_->setParent(nullptr);
    }
    contract_ui::clearLayout(sections_);
    // The error takes over the page only while no detail has ever arrived. If a later reload
    // fails, the sections already loaded stay up. An initial contract alone does not prevent the
    // error view.
    if (state_->errorCode() && !state_->detail()) {
        QPointer<ContractDetailScreen> self(this);
        auto* error = new StateMessage(appIcon(AppIcon::errorOutline), contractErrorMessageOf(AppLocalizations::of(this), *state_->errorCode()), [self] {
            if (self) startContractPageStep(self->state_->load());
        });
        error->setObjectName(QStringLiteral("contractLoadError"));
        sections_->addWidget(error);
        sections_->addStretch(1);
        return;
    }
    // No contract and no error to show means the first load is still running.
    if (!contract) {
        auto* spinner = contract_ui::mutedText(QStringLiteral("…"), 20);
        spinner->setAlignment(Qt::AlignCenter);
        sections_->addWidget(spinner);
        sections_->addStretch(1);
        return;
    }
    // Worked out once and used both for choosing the sections and for drawing them, so the two
    // cannot disagree within a pass.
    const Flags flags = state_->flags();
    for (Section s : sectionsOf(state_->inputs(), flags)) addSection(s, flags);
    // Takes up the spare height at the end, so that on a short page the cards stay together at the
    // top.
    sections_->addStretch(1);
    // A layout shows new children of a visible page only on the next turn of the loop; show
    // them now so the page is never drawn empty in between.
    for (int i = 0; i < sections_->count(); ++i)
        if (QWidget* w = sections_->itemAt(i)->widget()) w->show();
}

// Appends one section to the page. The contract must be present, and so must the detail for the
// sections that read it: the optionals are opened here without a check, so sectionsOf must list a
// section only when its data exists.
void ContractDetailScreen::addSection(Section section, const Flags& flags) {
    const Contract c = *state_->contract();
    const std::optional<ContractDetail>& d = state_->detail();
    const ContractRoleLabels labels = state_->roleLabels();
    const bool busy = state_->busy();
    // A plain pointer for the callbacks below to copy. The page check inside cdButton guards its
    // use.
    ContractDetailState* st = state_;
    switch (section) {
    case Section::header: {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        QLabel* title = contract_ui::text(QString(), 16, 700);
        symbols::setWithIcon(title, contractTemplateIcon(c.templateCode), c.title);
        top->addWidget(title, 1);
        top->addWidget(contract_ui::colouredText(labelAr(c.status), 12, contractStatusTone(c.status), 600, nullptr, 1));
        l->addLayout(top);
        // A template without a name is shown by its code, so the line is not left empty.
        l->addWidget(contract_ui::mutedText(c.templateName.value_or(c.templateCode), 12));
        if (flags.amountLabel) {
            l->addWidget(contract_ui::text(cdT("قيمة العقد", "Contract value") + QStringLiteral(": ") + moneyRun(*flags.amountLabel), 14, 600));
            // How the money will move is explained only in the draft and pending stages. In any
            // other status the value stands alone.
            if (c.status == ContractStatus::draft || c.status == ContractStatus::pending) {
                QLabel* plan = contract_ui::mutedText(moneyPlan(flags.myRole, labels, moneyRun(*flags.amountLabel)), 12);
                plan->setObjectName(QStringLiteral("contractMoneyPlan"));
                l->addWidget(plan);
            }
        }
        sections_->addWidget(sectionCard({}, box, QStringLiteral("contractHeader")));
        break;
    }
    case Section::awaitsParty: {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        // The contract's creator is told how to invite the missing party. Anyone else is told only
        // to wait, and gets no invite button below.
        l->addWidget(contract_ui::mutedText(flags.isCreator ? cdT("ادعُه برابط أو رقم هاتف أو رقم حساب. يُكتب اسمه ورقم حسابه في العقد عند انضمامه، ثم يوقّع كلٌّ منكما.",
                                                                  "Invite them by link, phone or account number. Their name and account number are written into the contract when they join; then each of you signs.")
                                                            : cdT("العقد بانتظار انضمام الطرف الآخر بدعوة من كاتبه.",
                                                                  "The contract is waiting for the other party to join by its writer's invitation."),
                                            13));
        if (flags.isCreator)
            l->addWidget(cdButton(this, tr2(QStringLiteral("ادعُ "), QStringLiteral("Invite the ")) + flags.missingRoleLabel, QStringLiteral("contractInviteParty"), !busy,
                                  [st] { return st->inviteParty(); }));
        // The heading is put together around the role's name. English needs " to join" after it;
        // the Arabic sentence is complete without an ending, so that part is an empty string.
        sections_->addWidget(sectionCard(tr2(QStringLiteral("العقد ينتظر انضمام "), QStringLiteral("The contract is waiting for the ")) + flags.missingRoleLabel +
                                             tr2(QString(), QStringLiteral(" to join")),
                                         box, QStringLiteral("contractAwaitsParty")));
        break;
    }
    case Section::pendingAmendment:
    case Section::amendmentOf:
    case Section::supersededBy: {
        // Three sections share one card and differ in the link they open and in their words. The
        // link's optional is opened according to the section, so the wrong pairing would read an
        // absent value.
        const ContractLink link = section == Section::pendingAmendment ? *d->pendingAmendment : section == Section::amendmentOf ? *d->amendmentOf : *d->supersededBy;
        QString heading, text, button;
        if (section == Section::pendingAmendment) {
            heading = cdT("تعديل بانتظار التوقيعات", "An amendment awaits signatures");
            text = tr2(QStringLiteral("التعديل ") + link.contractNumber + QStringLiteral(" بانتظار توقيع الطرفين. يبقى هذا العقد ساريًا حتى يوقّعا."),
                       QStringLiteral("Amendment ") + link.contractNumber + QStringLiteral(" awaits both parties' signatures. This contract stays in force until they sign."));
            button = cdT("افتح التعديل", "Open the amendment");
        } else if (section == Section::amendmentOf) {
            heading = tr2(QStringLiteral("تعديل للعقد "), QStringLiteral("Amendment to contract ")) + link.contractNumber;
            text = tr2(QStringLiteral("ما تغيّر: "), QStringLiteral("What changed: ")) + link.changeDescription.value_or(QString());
            button = cdT("افتح العقد الأصلي", "Open the original contract");
        } else {
            heading = cdT("حلّ تعديلٌ محلّ هذا العقد", "An amendment replaced this contract");
            text = tr2(QStringLiteral("وقّع الطرفان التعديل ") + link.contractNumber + QStringLiteral("، وهو الآن العقد الساري بضمانه."),
                       QStringLiteral("Both parties signed amendment ") + link.contractNumber + QStringLiteral("; it is now the contract in force, with its escrow."));
            button = cdT("افتح التعديل", "Open the amendment");
        }
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(contract_ui::mutedText(text, 13));
        QPointer<ContractDetailScreen> self(this);
        // Copied out because the link ends with this case, while the button can be pressed much
        // later.
        const QString id = link.id;
        l->addWidget(contract_ui::outlinedButton(button, [self, id] {
            if (self) self->openContract(id);
        }));
        sections_->addWidget(sectionCard(heading, box));
        break;
    }
    case Section::terminationTop:
    // Both section values draw the same card. Which of them the rules list decides whether it
    // stands near the top or in its usual place.
    case Section::terminationNormal: addTermination(); break;
    case Section::escrow: addEscrow(flags); break;
    case Section::signatures: addSignatures(flags); break;
    case Section::identityPrompt:
        sections_->addWidget(new VerifyIdentityCard(cdT("لا يخرج مال من هذا العقد إليك قبل توثيق هويّتك. وقّع الآن ووثّق متى شئت.",
                                                        "No money leaves this contract to you before you verify your identity. Sign now, verify whenever you like."),
                                                    true));
        break;
    case Section::identityAnnexes: {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(contract_ui::mutedText(cdT("حين يوقّع طرفٌ موثَّق يُلحق بالعقد اسمه كما في بطاقته ورقمها القومي، ويراه الطرفان.",
                                                "When a verified party signs, their name as on their ID card and its national number are annexed to the contract, seen by both parties."),
                                            12));
        for (const ContractIdentityAnnex& a : d->identityAnnexes) {
            l->addWidget(contract_ui::text(a.body, 13));
            // The fingerprint is made from the stored hash of the annex, not from the text drawn
            // above it.
            QLabel* fp = contract_ui::mutedText(tr2(QStringLiteral("بصمة الملحق: "), QStringLiteral("Annex fingerprint: ")) + annexFingerprint(a.bodyHash), 11);
            fp->setLayoutDirection(Qt::LeftToRight);
            l->addWidget(fp);
        }
        sections_->addWidget(sectionCard(cdT("ملاحق الهويّة", "Identity annexes"), box, QStringLiteral("contractIdentityAnnexes")));
        break;
    }
    case Section::proofFiles: {
        // The card is reused while its object name still matches this contract's id, which spares
        // a new load at every rebuild. If the card stopped carrying the name "proof-" plus the id,
        // each redraw would throw it away and load again.
        if (!proofCard_ || proofCard_->objectName() != QStringLiteral("proof-") + c.id) {
            delete proofCard_;
            // The last argument is false when the reader's own party is unverified and true
            // otherwise.
            proofCard_ = new ContractProofFileCard(container_, c.id, !ownPartyUnverified(*d, state_->user()));
            // Loads only a card that has just been made. A reused one keeps the files and progress
            // it had.
            startContractPageStep(proofCard_->load());
        }
        sections_->addWidget(proofCard_);
        break;
    }
    case Section::signingButtons: {
        const SigningButton b = signingButtonOf(flags);
        QPointer<ContractDetailScreen> self(this);
        // Made without an action and given one below only when no step is under way, so a press
        // during a step starts nothing.
        auto* button = new GoldCtaButton(signingButtonLabel(b), {}, busy);
        if (!busy)
            button->setAction([self, b] {
                if (!self) return;
                ContractDetailState* s = self->state_;
                // The choice was fixed when the button was drawn, so the step that runs is the one
                // its label named, even if the state has moved on since.
                startContractPageStep(b == SigningButton::signAndSend ? s->signAndSend() : b == SigningButton::send ? s->send() : s->sign());
            });
        if (b == SigningButton::signAndSend) button->setObjectName(QStringLiteral("contractSignAndSend"));
        else button->setObjectName(b == SigningButton::send ? QStringLiteral("contractSend") : QStringLiteral("contractSign"));
        sections_->addWidget(button);
        break;
    }
    case Section::signedNotice:
        sections_->addWidget(contract_ui::colouredText(cdT("وقّعت هذا العقد — بانتظار بقية التوقيعات ليسري.",
                                                                                  "You have signed this contract — awaiting the remaining signatures for it to take effect."),
                                                       13, cdTone(Tone::success)));
        break;
    case Section::certifiedWitness: {
        const WitnessServiceInfo w = *state_->witnessService();
        auto* box = new QWidget;
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        QLabel* witness = contract_ui::text(QString(), 14, 700);
        symbols::setWithIcon(witness, u"workspace_premium", w.witnessDisplayName);
        texts->addWidget(witness);
        texts->addWidget(contract_ui::mutedText(cdT("يراجع البنود ويوقّع بصفة رسمية — ثقل قانوني أقوى. يُحجز الرسم حتى يوقّع، ويُردّ إن أُلغي العقد قبل ذلك.",
                                                    "Reviews the clauses and signs in an official capacity — stronger legal weight. The fee is held until they sign, and is refunded if the contract is cancelled first."),
                                                12));
        l->addLayout(texts, 1);
        // While the request is being sent, dots take the button's place, so it cannot be sent
        // twice from here.
        if (state_->certifiedRequesting()) {
            l->addWidget(contract_ui::mutedText(QStringLiteral("…"), 16));
        } else {
            // The price itself is the label. If no amount can be formed from it, the button says
            // "Request" instead.
            l->addWidget(cdButton(this, contractAmountLabel(w.priceMinor).value_or(cdT("اطلب", "Request")), QStringLiteral("contractCertifiedWitness"), !busy,
                                  [st] { return st->requestCertifiedWitness(); }));
        }
        sections_->addWidget(sectionCard({}, box, QStringLiteral("contractCertifiedWitnessOffer")));
        break;
    }
    case Section::witnessRow: {
        auto* row = new QHBoxLayout;
        row->addWidget(cdButton(this, cdT("أضف شاهدًا", "Add a witness"), QStringLiteral("contractAddWitness"), !busy, [st] { return st->addWitness(); }));
        // Cancelling and declining are one step of the state. Only the wording differs, by whether
        // the reader created the contract.
        if (flags.canCancelOrDecline) {
            QPushButton* cancel = cdButton(this, flags.isCreator ? cdT("إلغاء العقد", "Cancel the contract") : cdT("رفض العقد", "Decline contract"),
                                           QStringLiteral("contractCancelOrDecline"), !busy, [st] { return st->cancel(); });
            cancel->setStyleSheet(QStringLiteral("color: #E26B6B;"));
            row->addWidget(cancel);
        }
        // The row is put inside a widget because the loop at the end of rebuild() shows the
        // widgets of the section layout; a bare nested layout would be passed over there.
        auto* holder = new QWidget;
        holder->setLayout(row);
        sections_->addWidget(holder);
        break;
    }
    case Section::proposeAmendment: {
        QPushButton* propose = cdButton(this, cdT("اقترح تعديلًا", "Propose an amendment"), QStringLiteral("contractProposeAmendment"), !busy,
                                        [st] { return st->proposeAmendment(); });
        symbols::setButtonIcon(propose, u"edit");
        sections_->addWidget(propose);
        break;
    }
    case Section::officialText: {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        // The last argument is 6 when collapsed and 10000 when expanded, a figure high enough to
        // stand for the whole text. The text can be selected with the mouse only when expanded.
        QLabel* body = contract_ui::text(*d->body, 13, 400, nullptr, fullText_ ? 10000 : 6);
        body->setObjectName(QStringLiteral("contractBody"));
        if (fullText_) body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->addWidget(body);
        QPointer<ContractDetailScreen> self(this);
        l->addWidget(contract_ui::textButton(fullText_ ? cdT("طيّ", "Collapse") : cdT("اعرض كاملًا", "Show in full"), [self] {
            if (!self) return;
            // The flag belongs to the page, so it survives the redraw that changed() queues, and
            // the new pass draws both the text and the button's label from it.
            self->fullText_ = !self->fullText_;
            self->changed();
        }));
        sections_->addWidget(sectionCard(cdT("نص العقد الرسمي", "Official contract text"), box));
        break;
    }
    case Section::information: {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        // One line of the form "label: value". The optional facts below are tested first, so a
        // missing one, or an empty text, leaves no line behind.
        const auto row = [l](const QString& label, const QString& value) { l->addWidget(contract_ui::text(label + QStringLiteral(": ") + value, 13)); };
        row(cdT("رقم العقد", "Contract number"), c.contractNumber);
        if (d->deliveryType) row(cdT("طريقة التسليم", "Delivery method"), deliveryLabel(*d->deliveryType));
        if (d->location && !d->location->isEmpty()) row(cdT("الموقع", "Location"), *d->location);
        if (c.startDate) row(cdT("تاريخ البدء", "Start date"), contractDateLabel(c.startDate));
        if (c.endDate) row(cdT("تاريخ الانتهاء", "End date"), contractDateLabel(c.endDate));
        if (d->governingLaw && !d->governingLaw->isEmpty()) row(cdT("القانون الحاكم", "Governing law"), *d->governingLaw);
        if (d->arbitrationVenue && !d->arbitrationVenue->isEmpty()) row(cdT("جهة التحكيم", "Arbitration venue"), *d->arbitrationVenue);
        // Only the presence of the number is tested, so a stored 0 still makes a line. A value of
        // 7 reads "7 days after delivery".
        if (d->disputeWindowDays)
            row(cdT("مهلة الاعتراض", "Dispute window"), QString::number(*d->disputeWindowDays) + tr2(QStringLiteral(" أيام بعد التسليم"), QStringLiteral(" days after delivery")));
        row(cdT("أُنشئ في", "Created on"), contractDateLabel(c.createdAt));
        sections_->addWidget(sectionCard(cdT("معلومات العقد", "Contract information"), box));
        break;
    }
    case Section::milestones: {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        for (const ContractMilestone& m : d->milestones) {
            QStringList parts;
            // An amount that is missing, blank or not a whole decimal number is left out, and the
            // milestone then shows its status alone.
            if (m.amountMinor && !m.amountMinor->trimmed().isEmpty())
                if (const std::optional<MinorUnits> v = parseDecimalInteger(m.amountMinor->trimmed()))
                    parts << ContractCopy::amountEgp(bidi::ltr(formatMinorUnits(*v)));
            parts << milestoneStatusLabel(m.status);
            // With number 2 and the title "Roof" the line reads "2. Roof — amount · status", or
            // "2. Roof — status" when there is no amount.
            l->addWidget(contract_ui::text(QString::number(m.seq) + QStringLiteral(". ") + m.title + QStringLiteral(" — ") + parts.join(QStringLiteral(" · ")), 13));
            // A milestone can be moved only in an active contract and only if it has an id, since
            // the step is addressed by that id.
            if (c.status == ContractStatus::active && m.id) {
                auto* buttons = new QHBoxLayout;
                for (const MilestoneButton& b : milestoneButtons(m.status)) {
                    // The id and the target status are copied for the callback, which runs long
                    // after this loop is over. Together they also make the object name, so two
                    // buttons of one milestone have different names.
                    const QString id = *m.id;
                    const QString to = b.newStatus;
                    QPushButton* button = cdButton(this, b.label, QStringLiteral("contractMilestone_") + id + QLatin1Char('_') + to, !busy,
                                                   [st, id, to] { return st->moveMilestone(id, to); });
                    if (b.danger) button->setStyleSheet(QStringLiteral("color: #E26B6B;"));
                    buttons->addWidget(button);
                }
                buttons->addStretch(1);
                l->addLayout(buttons);
            }
        }
        sections_->addWidget(sectionCard(cdT("المراحل", "Milestones"), box));
        break;
    }
    case Section::auditLog: {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        // drawnRows decides which events are drawn. The line after the loop gets the full count of
        // events, and is added only if there is something to say about the rest.
        for (const ContractAuditEvent& e : drawnRows(d->auditLog))
            l->addWidget(contract_ui::text(QStringLiteral("• ") + e.labelAr() + QStringLiteral("  ") + contractDateLabel(e.createdAt), 12));
        if (QLabel* more = moreRowsLabel(std::size(d->auditLog))) l->addWidget(more);
        sections_->addWidget(sectionCard(cdT("سجل العقد", "Contract log"), box));
        break;
    }
    }
}

// Draws the escrow card without deciding anything itself. The hint, its tone, the action and the
// link to the deal come from escrowViewOf, so a change in who may do what belongs there and not
// here.
void ContractDetailScreen::addEscrow(const Flags& flags) {
    const Contract c = *state_->contract();
    // The view depends on four facts: whether the contract is frozen, the deal if one was read,
    // whether reading it failed, and whether the reader is the payer.
    const EscrowView v = escrowViewOf(c.status == ContractStatus::frozen, state_->escrowDeal(), state_->escrowLoadFailed(), state_->isPayer());
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    QLabel* escrowTitle = contract_ui::text(QString(), 15, 700);
    symbols::setWithIcon(escrowTitle, u"lock", cdT("ضمان العقد", "Contract escrow") + QStringLiteral("   ") + moneyRun(flags.amountLabel.value_or(QString())));
    l->addWidget(escrowTitle);
    QLabel* hint = contract_ui::colouredText(v.hint, 13, cdTone(v.tone));
    hint->setObjectName(QStringLiteral("contractEscrowHint"));
    l->addWidget(hint);
    ContractDetailState* st = state_;
    // This card follows the escrow's own busy flag, where the other cards follow busy().
    const bool busy = state_->escrowBusy();
    // A retry only reads again and gets a plain button. The steps that move the deal forward share
    // the gold one below.
    if (v.action == EscrowAction::retry) {
        l->addWidget(cdButton(this, v.actionLabel, QStringLiteral("contractEscrowRetry"), !busy, [st] { return st->retryEscrow(); }));
    } else if (v.action != EscrowAction::none) {
        QPointer<ContractDetailScreen> self(this);
        const EscrowAction a = v.action;
        auto* button = new GoldCtaButton(v.actionLabel, {}, busy);
        if (!busy)
            button->setAction([self, a] {
                if (!self) return;
                ContractDetailState* s = self->state_;
                // Confirming is the last branch and takes whatever the earlier tests did not name.
                // A new kind of action needs its own test here, or it would run the confirmation.
                startContractPageStep(a == EscrowAction::fund ? s->fundEscrow() : a == EscrowAction::commit ? s->commitEscrow()
                                                                                : a == EscrowAction::deliver ? s->deliverEscrow()
                                                                                                             : s->confirmEscrow());
            });
        button->setObjectName(QStringLiteral("contractEscrowAction"));
        l->addWidget(button);
    }
    // The link to the deal does not depend on the action above, so it can appear when there is
    // nothing for the reader to do.
    if (v.openDeal) {
        QPointer<ContractDetailScreen> self(this);
        QPushButton* open = contract_ui::textButton(cdT("افتح صفقة الضمان كاملة (التفاصيل والنزاعات)", "Open the full escrow deal (details and disputes)"), [self] {
            if (self) self->state_->openEscrowTrade();
        });
        open->setObjectName(QStringLiteral("contractEscrowOpenDeal"));
        l->addWidget(open);
    }
    sections_->addWidget(sectionCard({}, box, QStringLiteral("contractEscrow")));
}

// Shows how far the signing has come, then a row for each party. The counts come from the contract
// and the rows from the detail, so before the detail arrives the card already has its counts and
// bar.
void ContractDetailScreen::addSignatures(const Flags& flags) {
    const Contract c = *state_->contract();
    const std::optional<ContractDetail>& d = state_->detail();
    const ContractRoleLabels labels = state_->roleLabels();
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    QString counts = tr2(QStringLiteral("الأطراف "), QStringLiteral("Parties ")) + QString::number(c.signaturesCount) + QLatin1Char('/') + QString::number(c.signaturesRequired);
    // The witness count is shown only when the contract requires witnesses, which avoids a line
    // such as "0/0".
    if (c.witnessesRequired > 0)
        counts += QStringLiteral(" • ") + tr2(QStringLiteral("الشهود "), QStringLiteral("Witnesses ")) + QString::number(c.witnessesCount) + QLatin1Char('/') +
                  QString::number(c.witnessesRequired);
    l->addWidget(contract_ui::text(counts, 13, 600));
    auto* bar = new QProgressBar;
    bar->setRange(0, 1000);
    // Progress in thousandths: 1 of 2 gives 500 and 1 of 3 gives 333. More signatures than
    // required stop at 1000, and a requirement of zero gives an empty bar instead of a division by
    // zero.
    bar->setValue(c.signaturesRequired > 0 ? qBound(0, c.signaturesCount * 1000 / c.signaturesRequired, 1000) : 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
    l->addWidget(bar);
    if (d) {
        for (const ContractParty& p : d->parties) {
            const bool me = isMe(p, state_->user());
            const bool signedIt = d->partySigned(p);
            auto* row = new QHBoxLayout;
            auto* names = new QVBoxLayout;
            QLabel* who = contract_ui::text(QString(), 13, 600);
            symbols::setWithIcon(who, p.role == ContractPartyRole::witness ? u"gavel" : u"person",
                                 p.displayName + (me ? tr2(QStringLiteral(" (أنت)"), QStringLiteral(" (You)")) : QString()));
            names->addWidget(who);
            names->addWidget(contract_ui::mutedText(cdPartyRoleLabel(p.role, labels), 11));
            row->addLayout(names, 1);
            // The flag is compared with true here and with false in the warning below, so a party
            // whose state is not known gets neither the badge nor the warning.
            if (p.verified == true) row->addWidget(new VerifiedBadge);
            QLabel* signature = contract_ui::colouredText(QString(), 12, cdTone(signedIt ? Tone::success : Tone::warning));
            symbols::setWithIcon(signature, signedIt ? u"check" : u"hourglass_empty",
                                 signedIt ? cdT("وقّع", "Signed") : cdT("بانتظار التوقيع", "Awaiting signature"));
            row->addWidget(signature);
            l->addLayout(row);
        }
    }
    if (flags.awaitsParty) l->addWidget(contract_ui::mutedText(flags.missingRoleLabel + tr2(QStringLiteral(": بانتظار انضمامه"), QStringLiteral(": waiting to join")), 12));
    // Warns that the other side cannot be paid yet, so it is shown only when the contract has an
    // amount. It concerns an unverified party B, and a reader who is that party does not see it.
    if (d && flags.hasAmount)
        for (const ContractParty& p : d->parties)
            if (p.role == ContractPartyRole::partyB && p.verified == false && !isMe(p, state_->user())) {
                QLabel* warn = contract_ui::colouredText(
                    tr2(labels.partyB + QStringLiteral(" لم يوثّق هويّته بعد: لن يستلم مالًا قبل أن يوثّقها."),
                        labels.partyB + QStringLiteral(" has not verified their identity yet: they will not receive money until they do.")),
                    12, cdTone(Tone::warning));
                warn->setObjectName(QStringLiteral("contractOtherUnverified"));
                l->addWidget(warn);
            }
    sections_->addWidget(sectionCard(cdT("التوقيعات", "Signatures"), box, QStringLiteral("contractSignatures")));
}

// The card takes one of three forms: no request yet, with a button to make one; the reader's own
// request, which can be withdrawn; or the other party's request, which can be accepted or
// declined.
void ContractDetailScreen::addTermination() {
    const std::optional<ContractDetail>& d = state_->detail();
    // Without a loaded detail the request counts as absent, and the card offers to make one.
    const std::optional<ContractTerminationRequest> request = d ? d->terminationRequest : std::nullopt;
    ContractDetailState* st = state_;
    const bool busy = state_->busy();
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    if (!request) {
        l->addWidget(contract_ui::mutedText(cdT("إن اتفقتما على إنهاء العقد فاطلب فسخه واكتب السبب. إن قبل الطرف الآخر ينتهي العقد ويعود ما في ضمانه إلى الدافع.",
                                                "If you both agree to end the contract, ask to end it and write why. If the other party accepts, the contract ends and what is in its escrow goes back to the payer."),
                                            13));
        QPushButton* ask = cdButton(this, cdT("اطلب فسخ العقد", "Ask to end the contract"), QStringLiteral("contractTerminationRequest"), !busy,
                                    [st] { return st->requestTermination(); });
        ask->setStyleSheet(QStringLiteral("color: #E26B6B;"));
        l->addWidget(ask);
    } else if (request->requestedByMe) {
        l->addWidget(contract_ui::mutedText(cdT("طلبت فسخ العقد، ولم يردّ الطرف الآخر بعد.", "You asked to end the contract; the other party has not answered yet."), 13));
        l->addWidget(contract_ui::text(tr2(QStringLiteral("السبب: "), QStringLiteral("Reason: ")) + request->reason, 13));
        l->addWidget(cdButton(this, cdT("اسحب طلبي", "Withdraw my request"), QStringLiteral("contractTerminationWithdraw"), !busy, [st] { return st->withdrawTermination(); }));
    } else {
        l->addWidget(contract_ui::mutedText(cdT("يطلب الطرف الآخر فسخ العقد بالتراضي.", "The other party asks to end the contract by agreement."), 13));
        l->addWidget(contract_ui::text(tr2(QStringLiteral("السبب: "), QStringLiteral("Reason: ")) + request->reason, 13));
        auto* row = new QHBoxLayout;
        // Accepting carries the danger colour because it is the answer that ends the contract.
        // Declining keeps the ordinary look.
        QPushButton* accept = cdButton(this, cdT("اقبل الفسخ", "Accept ending it"), QStringLiteral("contractTerminationAccept"), !busy, [st] { return st->acceptTermination(); });
        accept->setStyleSheet(QStringLiteral("color: #E26B6B;"));
        row->addWidget(accept);
        row->addWidget(cdButton(this, cdT("ارفض", "Decline"), QStringLiteral("contractTerminationDecline"), !busy, [st] { return st->declineTermination(); }));
        l->addLayout(row);
    }
    sections_->addWidget(sectionCard(cdT("فسخ العقد بالتراضي", "End the contract by agreement"), box, QStringLiteral("contractTermination")));
}

void ContractDetailScreen::showSnack(const QString& text) { showAppSnack(this, text); }

void ContractDetailScreen::openContract(const QString& contractId) {
    // The router provider is tested before it is read, and the router it gives is tested for null.
    // If either is missing, the press does nothing.
    if (!container_.exists(goRouterProvider)) return;
    if (const std::shared_ptr<AppRouter>& r = container_.read(goRouterProvider)) r->push(AppRoutes::contractDetailPath(contractId));
}

namespace {
// The deal page may move the deal (pay it, cancel it, open a dispute): back here, the contract
// page reads the contract and its deal again, so both pages tell one stage.
QCoro::Task<void> cdOpenTradeThenReload(QPointer<ContractDetailScreen> self, AppRouter* router, Trade trade) {
    // This coroutine stands outside the page and takes its parameters by value. It sleeps for as
    // long as the deal page is open, and the contract page may be deleted in that time, so it
    // holds a QPointer to it and its own copy of the trade.
    const QString route = QStringLiteral("trade-detail");
    QHash<QString, QString> params{{QStringLiteral("tradeId"), trade.tradeId}};
    auto shown = deal_nav::pushNamedAndWait(router, route, std::move(params), {}, trade);
    // Resumes once the deal page has been left.
    co_await std::move(shown);
    // If the contract page has gone in the meantime there is nothing to refresh. The test must
    // stay between the await and the first use of the page.
    if (!self) co_return;
    auto reload = self->state()->load();
    co_await std::move(reload);
}
}  // namespace

// Shows the deal and returns at once. The waiting and the reload afterwards run in the step
// started here. Without a router nothing happens.
void ContractDetailScreen::openTrade(const Trade& trade) {
    AppRouter* router = deal_nav::routerOf(container_);
    if (!router) return;
    startContractPageStep(cdOpenTradeThenReload(QPointer<ContractDetailScreen>(this), router, trade));
}

// The screen is made without a parent, so the caller owns it until it is placed in a parent
// widget.
QWidget* buildContractDetailScreen(di::ProviderContainer& container, QString contractId, std::optional<Contract> initial) {
    return new ContractDetailScreen(container, std::move(contractId), std::move(initial));
}
