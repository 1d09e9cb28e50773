/*
 * Fills two pages of the wizard from state_: the final review and the page shown once the contract
 * exists. Both methods empty their layout and build it anew, so what the user has expanded, signed
 * or failed to load is read from state_ on each call and not kept in widgets. Buttons hand the
 * press to state_ or, for the way back to the list, to leave(). wizardChanged() decides which of
 * the two runs, and rebuildDonePage() depends on that choice because it dereferences the outcome.
 */
#include "app/core/l10n/app_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/contracts/presentation/screens/create_contract_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_amount.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/date_pick_sheet.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/samples/sample_world.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/features/contracts/presentation/contract_ui_common.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/platform/platform_providers.h"
#include "app/features/contracts/presentation/screens/create_contract_parts.h"

// Draws a summary card, then the contract text as loading, failed or shown, then the legal note.
// wizardChanged() calls it for as long as there is no outcome, even with another step on screen,
// so it has to cope with missing answers: no type gives a dash, and an empty amount or unset date
// drops its row.
void CreateContractScreen::rebuildReviewPage() {
    contract_ui::clearLayout(reviewBox_);
    const std::optional<ContractTemplate>& t = state_->chosenTemplate();
    const ContractWizardUser& user = state_->user();
    auto* summary = new QWidget;
    auto* v = new QVBoxLayout(summary);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(contract_ui::text(tr2(QStringLiteral("ملخص العقد — مراجعة أخيرة"), QStringLiteral("Contract summary — final review")), 15, 700));
    // One line of the summary. The value takes the spare width and sits at the trailing edge,
    // which is the left side in a right-to-left layout, so the same code serves Arabic and
    // English.
    const auto row = [v](const QString& label, const QString& value) {
        auto* h = new QHBoxLayout;
        h->addWidget(contract_ui::mutedText(label, 12, nullptr, 2));
        auto* val = contract_ui::text(value, 13, 600, nullptr, 3);
        val->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        h->addWidget(val, 1);
        v->addLayout(h);
    };
    row(tr2(QStringLiteral("النوع"), QStringLiteral("Type")), t ? t->nameAr : QStringLiteral("—"));
    // Falls back from name to phone to a dash: an empty name with a phone number shows the phone,
    // and with both empty the row reads “—”.
    const QString me = !user.displayName.isEmpty() ? user.displayName : (!user.phone.isEmpty() ? user.phone : QStringLiteral("—"));
    row(tr2(QStringLiteral("أنا (") + state_->myRoleLabel() + QLatin1Char(')'), QStringLiteral("Me (") + state_->myRoleLabel() + QLatin1Char(')')), me);
    row(tr2(QStringLiteral("الطرف الآخر (") + state_->otherRoleLabel() + QLatin1Char(')'),
            QStringLiteral("Other party (") + state_->otherRoleLabel() + QLatin1Char(')')),
        tr2(QStringLiteral("تدعوه بعد إنشاء العقد"), QStringLiteral("Invited after the contract is created")));
    row(tr2(QStringLiteral("العنوان"), QStringLiteral("Title")), state_->title().trimmed());
    // The amount as typed (normalized), not reformatted: it is what the user wrote.
    if (!state_->amountText().isEmpty())
        row(tr2(QStringLiteral("القيمة"), QStringLiteral("Value")), ContractCopy::amountEgp(bidi::ltr(state_->amountText())));
    // contractDateLabel() is given a QDateTime, so the bare date gets midnight as its time. The
    // two date rows are independent and either can appear alone.
    if (state_->startDate())
        row(tr2(QStringLiteral("البداية"), QStringLiteral("Start date")), contractDateLabel(QDateTime(*state_->startDate(), QTime(0, 0))));
    if (state_->endDate())
        row(tr2(QStringLiteral("النهاية"), QStringLiteral("End date")), contractDateLabel(QDateTime(*state_->endDate(), QTime(0, 0))));
    if (state_->witnessesRequired() > 0)
        row(tr2(QStringLiteral("الشهود المطلوبون"), QStringLiteral("Required witnesses")), QString::number(state_->witnessesRequired()));
    QPushButton* edit = contract_ui::textButton(tr2(QStringLiteral("تعديل البيانات"), QStringLiteral("Edit details")), [this] { state_->editDetails(); });
    symbols::setButtonIcon(edit, u"edit");
    v->addWidget(edit);
    reviewBox_->addWidget(contractWizardCard(summary));

    auto* full = new QWidget;
    auto* f = new QVBoxLayout(full);
    f->setContentsMargins(0, 0, 0, 0);
    QLabel* fullTitle = contract_ui::text(QString(), 15, 700);
    symbols::setWithIcon(fullTitle, u"description", tr2(QStringLiteral("نص العقد الكامل"), QStringLiteral("The full contract text")));
    f->addWidget(fullTitle);
    f->addWidget(contract_ui::mutedText(tr2(QStringLiteral("هذا هو النص الذي ستوقعانه. يُكتب اسم الطرف الآخر ورقم حسابه عند انضمامه."),
                                            QStringLiteral("This is the text you will both sign. The other party's name and account number are "
                                                           "written in when they join.")),
                                        12));
    // The order of the tests matters. Loading comes first, so a retry shows the spinner even if an
    // earlier failure or text is still set. The second test also catches a preview that has no
    // text without having failed, which lets the last branch dereference previewText() directly.
    if (state_->previewLoading()) {
        auto* spinner = new QProgressBar;
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        f->addWidget(spinner);
    } else if (state_->previewFailed() || !state_->previewText()) {
        f->addWidget(contract_ui::colouredText(tr2(QStringLiteral("تعذّر عرض نصّ العقد الآن"), QStringLiteral("Couldn't show the contract text right now")),
                                               13, QColor::fromRgba(0xFFE59B47), 500));
        auto* retry = contract_ui::outlinedButton(tr2(QStringLiteral("أعد المحاولة"), QStringLiteral("Try again")), [this] { state_->loadPreview(); });
        retry->setObjectName(QStringLiteral("contractFullTextRetry"));
        f->addWidget(retry, 0, Qt::AlignLeading);
    } else {
        const QString& text = *state_->previewText();
        // Twelve line breaks make thirteen lines, so folding hides at least one. A text with 11
        // breaks has 12 lines: it is shown whole and gets no toggle, since there would be nothing
        // to hide.
        const bool isLong = text.count(QLatin1Char('\n')) >= 12;
        auto* view = new QTextEdit;
        view->setObjectName(QStringLiteral("contractFullText"));
        view->setReadOnly(true);
        view->setAcceptRichText(false);
        const bool collapsed = isLong && !state_->previewExpanded();
        // section() from 0 to 11 includes both ends and so keeps the first 12 lines. The cut is
        // made in the view alone; previewText() still holds the rest. Plain text also keeps
        // characters such as < as they are instead of reading them as HTML.
        view->setPlainText(collapsed ? text.section(QLatin1Char('\n'), 0, 11) : text);
        // The height counts line breaks, not wrapped rows. With a line spacing of 18 the folded
        // view is 12 * 18 + 16 = 232 high. Unfolded, 20 breaks give 22 * 18 + 16 = 412, while 40
        // breaks would give 772 and are held at 600. Whatever does not fit, long wrapped lines
        // included, scrolls inside the view.
        view->setFixedHeight(collapsed ? 12 * view->fontMetrics().lineSpacing() + 16
                                       : std::min(600, (int(text.count(QLatin1Char('\n'))) + 2) * view->fontMetrics().lineSpacing() + 16));
        f->addWidget(view);
        // Tests isLong and not collapsed, so the toggle stays after expanding and offers the way
        // back.
        if (isLong) {
            auto* toggle = contract_ui::textButton(state_->previewExpanded() ? tr2(QStringLiteral("أخفِ الباقي"), QStringLiteral("Show less"))
                                                                            : tr2(QStringLiteral("اقرأه كاملًا"), QStringLiteral("Read it all")),
                                                   [this] { state_->togglePreviewExpanded(); });
            toggle->setObjectName(QStringLiteral("contractFullTextToggle"));
            f->addWidget(toggle, 0, Qt::AlignLeading);
        }
    }
    QWidget* fullCard = contractWizardCard(full);
    fullCard->setObjectName(QStringLiteral("contractFullTextCard"));
    reviewBox_->addWidget(fullCard);
    reviewBox_->addWidget(contract_ui::mutedText(
        tr2(QStringLiteral("بالضغط على «إبرام العقد» يُنشأ العقد برقم رسمي ويُرسل للطرف الآخر للتوقيع، ثم توقّع أنت بكود تحقق يصل هاتفك. يسري "
                           "العقد قانونيًا باكتمال توقيع الطرفين، ويحفظه CorvelPay بسجل موثّق لا يقبل التعديل. ويمكنك مراجعة نصّه مع محامٍ قبل "
                           "الإبرام."),
            QStringLiteral("When you press “Conclude contract”, the contract is created with an official number and sent to the other party "
                           "for signature. You then sign using a verification code sent to your phone. The contract takes legal effect once "
                           "both parties sign, and Corvel Pay keeps it in a verified, tamper-resistant record. You can review its text with a "
                           "lawyer before you conclude it.")),
        12, nullptr, 10));
    reviewBox_->addStretch();
}

// Needs state_->outcome() to hold a value, as it is dereferenced at once; wizardChanged() tests
// that before calling. From top to bottom: headline and number, the list of steps with their
// progress, at most one main action, then the secondary buttons.
void CreateContractScreen::rebuildDonePage() {
    contract_ui::clearLayout(doneBox_);
    const ContractCreateFlowOutcome& outcome = *state_->outcome();
    // Decides two things further down. While an invitation is awaited the list gains a step for
    // the other party joining; otherwise the share button appears. The two do not show together.
    const bool hasToken = outcome.awaitsInvite();
    auto* check = contract_ui::colouredText(QString(), 48, QColor::fromRgba(0xFF4DD2B5), 700, nullptr, 1);
    symbols::setGlyph(check, u"check_circle", 56);
    check->setAlignment(Qt::AlignCenter);
    doneBox_->addWidget(check);
    auto* headline = contract_ui::text(state_->doneHeadline(), 20, 800, nullptr, 3);
    headline->setObjectName(QStringLiteral("contractDoneHeadline"));
    headline->setAlignment(Qt::AlignCenter);
    doneBox_->addWidget(headline);
    auto* number = contract_ui::mutedText(outcome.result.contractNumber, 14, nullptr, 1);
    number->setLayoutDirection(Qt::LeftToRight);
    number->setAlignment(Qt::AlignCenter);
    doneBox_->addWidget(number);
    if (state_->showsSendFailedHint()) {
        auto* hint = contract_ui::colouredText(ContractCopy::sendFailedHint(), 13, QColor::fromRgba(0xFFE59B47), 500);
        hint->setObjectName(QStringLiteral("contractDoneSendFailed"));
        doneBox_->addWidget(hint);
    }
    auto* steps = new QWidget;
    auto* s = new QVBoxLayout(steps);
    s->setContentsMargins(0, 0, 0, 0);
    QLabel* nextTitle = contract_ui::text(QString(), 15, 700);
    symbols::setWithIcon(nextTitle, u"push_pin", ContractCopy::nextStepsTitle());
    s->addWidget(nextTitle);
    // Draws one step. The done flag changes the glyph, its colour and the style of the title
    // together, so a finished step can be told apart by its filled circle and not by colour alone.
    const auto rowOf = [s](const QString& title, const QString& line, bool done) {
        auto* h = new QHBoxLayout;
        QLabel* mark = contract_ui::colouredText(QString(), 16, done ? QColor::fromRgba(0xFF4DD2B5) : QColor::fromRgba(0xFF8C95A7), 400, nullptr, 1);
        symbols::setGlyph(mark, done ? u"radio_button_checked" : u"radio_button_unchecked", 18);
        h->addWidget(mark);
        auto* v = new QVBoxLayout;
        v->addWidget(done ? contract_ui::colouredText(title, 13, QColor::fromRgba(BrandColors::gold), 700, nullptr, 2)
                          : contract_ui::text(title, 13, 600, nullptr, 2));
        v->addWidget(contract_ui::mutedText(line, 12, nullptr, 3));
        h->addLayout(v, 1);
        s->addLayout(h);
    };
    // Passed as done outright, because this page is drawn once the contract has been created. The
    // signature and activation steps below use one flag for both the line of text and the mark, so
    // the two agree.
    rowOf(ContractCopy::stepCreatedTitle(), outcome.result.contractNumber, true);
    if (hasToken)
        rowOf(tr2(QStringLiteral("انضمام الطرف الآخر"), QStringLiteral("The other party joins")),
              tr2(QStringLiteral("برابط الدعوة أو برقم هاتفه أو رقم حسابه"), QStringLiteral("By the invitation link, phone or account number")),
              state_->otherPartyAdded());
    rowOf(ContractCopy::stepMySignatureTitle(), state_->signedByMe() ? ContractCopy::stepSignatureStored() : ContractCopy::stepSignNowHint(),
          state_->signedByMe());
    rowOf(ContractCopy::stepOtherSignatureTitle(), state_->otherSigned() ? ContractCopy::stepCompleted() : ContractCopy::stepOtherNotified(),
          state_->otherSigned());
    rowOf(ContractCopy::stepActivationTitle(), state_->active() ? ContractCopy::stepActiveNow() : ContractCopy::stepActivatesAutomatically(),
          state_->active());
    // Escrow and execution are passed as not done whatever the state says; their progress shows in
    // the line of text, not in the mark.
    rowOf(ContractCopy::stepEscrowTitle(), state_->escrowStepLine(), false);
    rowOf(ContractCopy::stepExecutionTitle(), state_->executionStepLine(), false);
    doneBox_->addWidget(contractWizardCard(steps));
    // The state picks the main button, so the view holds no rule about whether inviting or signing
    // comes first. With no default label, a compiler can warn here when an action has no case.
    switch (state_->doneMainAction()) {
    case ContractWizardState::DoneAction::invite: {
        auto* b = new GoldCtaButton(tr2(QStringLiteral("ادعُ ") + state_->otherRoleLabel(), QStringLiteral("Invite the ") + state_->otherRoleLabel()),
                                    [this] { state_->invite(); });
        b->setObjectName(QStringLiteral("contractCreateInvite"));
        doneBox_->addWidget(b);
        break;
    }
    case ContractWizardState::DoneAction::sign: {
        auto* b = new GoldCtaButton(ContractCopy::signNowWithCode(), [this] { state_->signNow(); });
        b->setObjectName(QStringLiteral("contractCreateSignNow"));
        doneBox_->addWidget(b);
        break;
    }
    case ContractWizardState::DoneAction::none: break;
    }
    auto* secondary = new QHBoxLayout;
    if (!hasToken) {
        auto* share = contract_ui::outlinedButton(ContractCopy::share(), [this] { state_->shareContract(); });
        symbols::setButtonIcon(share, u"share");
        share->setObjectName(QStringLiteral("contractCreateShare"));
        secondary->addWidget(share);
    }
    auto* details = contract_ui::outlinedButton(ContractCopy::details(), [this] { state_->openDetails(); });
    symbols::setButtonIcon(details, u"description");
    details->setObjectName(QStringLiteral("contractCreateDetails"));
    secondary->addWidget(details);
    doneBox_->addLayout(secondary);
    auto* backToList = contract_ui::textButton(ContractCopy::backToList(), [this] { leave(); });
    backToList->setObjectName(QStringLiteral("contractCreateBackToList"));
    doneBox_->addWidget(backToList, 0, Qt::AlignHCenter);
    doneBox_->addStretch();
}
