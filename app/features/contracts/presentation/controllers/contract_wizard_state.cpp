/*
 * Holds the answers of a contract wizard and moves them through four steps, numbered 0 to 3, into
 * a create request, then tracks invitation and signatures once the contract exists. Setters change
 * the members and restart one save timer, whose snapshot goes to the draft store; resumeDraft
 * turns such a snapshot back into answers. Everything slow is a coroutine that takes a weak token
 * first and, after each wait, asks gone() before it touches a member, since the wizard may have
 * been closed or destroyed meanwhile. Setting outcome_ is the turning point: drafts are no longer
 * written and the done page methods start to answer from it.
 */
#include "app/features/contracts/presentation/controllers/contract_wizard_state.h"

#include <QRegularExpression>

#include <algorithm>
#include <QTime>
#include <QTimer>

#include "app/core/money/money_amount.h"
#include "app/features/contracts/domain/contracts_copy.h"
#include "app/features/contracts/presentation/contract_ui_common.h"

namespace {

// Picks the message for a failed check of step 1: 0 is the title, 1 an empty amount, 2 a malformed
// one. Any other number falls out of the switch to the "greater than zero" text, which
// validateStep asks for with 3.
QString wizardAmountMessage(int which) {
    switch (which) {
    case 0: return tr2(QStringLiteral("اكتب عنوانًا واضحًا للعقد (5 أحرف على الأقل)."),
                       QStringLiteral("Write a clear contract title (at least 5 characters)."));
    case 1: return tr2(QStringLiteral("قيمة العقد مطلوبة — تُحجز في الضمان بعد توقيع الطرفين."),
                       QStringLiteral("The contract value is required — it is held in escrow after both parties sign."));
    case 2: return tr2(QStringLiteral("اكتب قيمة صحيحة بالجنيه (منزلتان عشريتان كحد أقصى)."),
                       QStringLiteral("Enter a valid amount in Egyptian pounds, with at most two decimal places."));
    default: break;
    }
    return tr2(QStringLiteral("قيمة العقد يجب أن تكون أكبر من صفر."), QStringLiteral("The contract value must be greater than zero."));
}

}  // namespace

// The delay is read from deps_, not from the parameter, which has been moved from by the time the
// body runs. The timer is a child of this object, so Qt deletes it along with the wizard.
ContractWizardState::ContractWizardState(ContractWizardDeps deps, ContractWizardUi* ui, QObject* parent)
    : QObject(parent), deps_(std::move(deps)), ui_(ui), saveTimer_(new QTimer(this)) {
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(deps_.saveDelayMs);
    connect(saveTimer_, &QTimer::timeout, this, [this] { saveNow(); });
}

// Closing here covers an owner that never called close(). The members are still intact in the
// destructor body, so the last save can read the answers; after an earlier close() this does
// nothing.
ContractWizardState::~ContractWizardState() { close(); }

// Every notification to the screen goes through here, so a closed wizard stays silent and a null
// ui_ is accepted.
void ContractWizardState::changed() {
    if (ui_ && !closed_) ui_->wizardChanged();
}

// Drafts are stored per user, so without a user id or a store nothing is read and nothing is
// offered.
void ContractWizardState::open() {
    if (deps_.user.userId.isEmpty() || !deps_.drafts) return;
    loadSavedDraft();
}

// Finds a stored draft and puts it on offer without applying it; resumeDraft or discardDraft
// decides what becomes of it. A read that throws leaves draft empty, which counts the same as
// having no draft.
QCoro::Task<void> ContractWizardState::loadSavedDraft() {
    // The token and the store are copied into the coroutine frame before the first wait. The token
    // lets gone() answer without touching a destroyed wizard, and the copy keeps the store alive
    // until the read ends.
    std::weak_ptr<void> alive = alive_;
    std::shared_ptr<ContractDraftStore> drafts = deps_.drafts;
    std::optional<ContractWizardDraft> draft;
    try {
        auto read = drafts->read(deps_.user.userId);
        draft = co_await std::move(read);
    } catch (...) {
    }
    // Offered only while open and while no template was picked meanwhile.
    if (gone(alive, this) || !draft || template_) co_return;
    offered_ = std::move(draft);
    changed();
}

void ContractWizardState::close() {
    if (closed_) return;
    saveTimer_->stop();
    // Without a template there is nothing to resume, and once outcome_ is set the contract exists,
    // so neither case leaves a draft. The write happens now because the stopped timer will no
    // longer do it.
    if (!outcome_ && template_) saveNow();
    // From here gone() is true for each suspended coroutine that checks it, so late replies change
    // nothing.
    closed_ = true;
}

// Returns the first problem of one step, or nothing when the step may be left. It changes no
// state, so next() uses it for the current step and submit() runs it again over all the earlier
// ones. The last step has no checks of its own.
std::optional<QString> ContractWizardState::validateStep(int step) const {
    if (step == 0) {
        if (!template_) return tr2(QStringLiteral("اختر نوع العقد أولًا."), QStringLiteral("Choose the contract type first."));
        return std::nullopt;
    }
    if (step == 1) {
        // Surrounding spaces don't count: "  abc  " is 3 characters long here and is refused.
        if (title_.trimmed().size() < 5) return wizardAmountMessage(0);
        const QString amount = amountText();
        if (amount.isEmpty()) return wizardAmountMessage(1);
        // Digits with an optional point and one or two decimals: "1500" and "1500.5" match, while
        // "1500.505", ".5" and "-3" don't. The pattern is static, so it is built once.
        static const QRegularExpression shape(QStringLiteral("^[0-9]+(\\.[0-9]{1,2})?$"));
        if (!shape.match(amount).hasMatch()) return wizardAmountMessage(2);
        const std::optional<MinorUnits> minor = parseMajorToMinorUnits(amount);
        // "0.00" has a valid shape and is stopped only here. An amount that matches the pattern
        // but can't be parsed gets the same message.
        if (!minor || *minor <= 0) return wizardAmountMessage(3);
        return std::nullopt;
    }
    if (step == 2) {
        if (template_) {
            // Fields are checked in the template's order and the first blank one is named, so the
            // user sees one missing field at a time. A key absent from fields_ reads as empty and
            // is reported too.
            for (const QString& key : template_->requiredFields)
                if (fields_.value(key).trimmed().isEmpty())
                    return tr2(QStringLiteral("أكمل حقل «") + contractFieldLabelAr(key) + QStringLiteral("» — مطلوب لبناء نص العقد."),
                               QStringLiteral("Complete “") + contractFieldLabelAr(key) +
                                   QStringLiteral("” — it is required to build the contract text."));
        }
        // Dates are optional and compared only when both are set; a contract that starts and ends
        // on the same day passes.
        if (start_ && end_ && *end_ < *start_)
            return tr2(QStringLiteral("تاريخ النهاية قبل تاريخ البداية."), QStringLiteral("The end date is before the start date."));
    }
    return std::nullopt;
}

// Moves on only when the current step passes its checks; otherwise the message is shown and the
// step stays. Going from 2 to 3 also requests the preview, so each arrival at the last step by
// this route builds the text from the latest answers.
void ContractWizardState::next() {
    if (submitting_) return;
    if (std::optional<QString> message = validateStep(step_)) {
        if (ui_) ui_->showSnack(*message);
        return;
    }
    if (step_ >= kLastStep) return;
    ++step_;
    scheduleSave();
    if (step_ == kLastStep) loadPreview();
    changed();
}

// Step 0 has no earlier step, so going back there asks the screen to leave. Nothing moves while a
// submit is running, as submit() may itself set the step or finish the wizard.
void ContractWizardState::back() {
    if (submitting_) return;
    if (step_ == 0) {
        if (ui_) ui_->leave();
        return;
    }
    --step_;
    scheduleSave();
    changed();
}

void ContractWizardState::changeTemplate() {
    step_ = 0;
    scheduleSave();
    changed();
}

void ContractWizardState::editDetails() {
    step_ = 1;
    scheduleSave();
    changed();
}

// Adds a key with empty text only if it is missing, so text already typed under that key survives
// a change of template.
void ContractWizardState::ensureField(const QString& key) {
    if (!fields_.contains(key)) fields_.insert(key, QString());
}

// Choosing a template withdraws the offered draft, and loadSavedDraft won't offer one afterwards
// either. Text typed for fields of a previous template stays in fields_; buildDraft leaves it out
// unless the new template has the same key.
void ContractWizardState::pickTemplate(const ContractTemplate& t) {
    template_ = t;
    offered_.reset();
    for (const QString& key : t.requiredFields) ensureField(key);
    for (const QString& key : t.optionalFields) ensureField(key);
    scheduleSave();
    changed();
}

// Any role other than party B becomes party A, so the rest of the class has just two cases to
// handle.
void ContractWizardState::setRole(ContractPartyRole role) {
    role_ = role == ContractPartyRole::partyB ? ContractPartyRole::partyB : ContractPartyRole::partyA;
    scheduleSave();
    changed();
}

// Text setters schedule a save but don't notify the screen, unlike the setters for choices such as
// role or delivery type.
void ContractWizardState::setTitle(const QString& text) {
    title_ = text;
    scheduleSave();
}

void ContractWizardState::setAmount(const QString& text) {
    amount_ = text;
    scheduleSave();
}

void ContractWizardState::setStandaloneLocation(const QString& text) {
    location_ = text;
    scheduleSave();
}

void ContractWizardState::setFieldText(const QString& key, const QString& text) {
    fields_.insert(key, text);
    scheduleSave();
}

// Choosing the code that is already selected clears it, so the delivery type can go back to unset.
void ContractWizardState::toggleDeliveryType(const QString& code) {
    if (delivery_ == code) delivery_.reset();
    else delivery_ = code;
    scheduleSave();
    changed();
}

void ContractWizardState::setWitnessesRequired(int count) {
    // Counts outside 0 to 2 are pulled to the nearest end: 5 is kept as 2 and -1 as 0.
    witnesses_ = std::clamp(count, 0, 2);
    scheduleSave();
    changed();
}

void ContractWizardState::datePicked(bool isStart, std::optional<QDate> date) {
    // A dismissed picker passes no date and leaves the earlier one in place, so a date can be
    // replaced here but not removed.
    if (date) (isStart ? start_ : end_) = date;
    scheduleSave();
    changed();
}

// The search text is not part of snapshot(), so no save is scheduled for it.
void ContractWizardState::setSearchText(const QString& text) {
    search_ = text;
    changed();
}

// Keeps the given order and matches the trimmed query against the Arabic name and description
// only. A blank query leaves the full list.
std::vector<ContractTemplate> ContractWizardState::filterTemplates(const std::vector<ContractTemplate>& all) const {
    const QString query = search_.trimmed();
    if (query.isEmpty()) return all;
    std::vector<ContractTemplate> out;
    for (const ContractTemplate& t : all)
        if (t.nameAr.contains(query) || t.descriptionAr.contains(query)) out.push_back(t);
    return out;
}

// Required keys come first, then the optional ones; without a template the list is empty, and so
// no location field is reported.
QStringList ContractWizardState::templateFieldKeys() const {
    if (!template_) return {};
    return template_->requiredFields + template_->optionalFields;
}

bool ContractWizardState::templateHasLocationField() const { return templateFieldKeys().contains(QStringLiteral("location")); }

ContractRoleLabels ContractWizardState::roleLabels() const {
    return ContractRoleLabels::forTemplate(template_ ? template_->code : QString());
}

QString ContractWizardState::myRoleLabel() const {
    const ContractRoleLabels l = roleLabels();
    return role_ == ContractPartyRole::partyB ? l.partyB : l.partyA;
}

QString ContractWizardState::otherRoleLabel() const {
    const ContractRoleLabels l = roleLabels();
    return role_ == ContractPartyRole::partyB ? l.partyA : l.partyB;
}

QString ContractWizardState::amountText() const { return normalizeAmountInput(amount_.trimmed()); }

// Builds the create request from the answers as they stand: texts are trimmed and blank ones left
// out. It is used for both the preview and the submit, so the two are built by the same rules. It
// does not validate; submit() does that first.
ContractCreateDraft ContractWizardState::buildDraft() const {
    ContractCreateDraft d;
    d.templateCode = template_ ? template_->code : QString();
    d.title = title_.trimmed();
    d.myRole = role_;
    // Only keys of the current template are sent, which drops text left over from a template
    // chosen earlier.
    for (const QString& key : templateFieldKeys()) {
        const QString value = fields_.value(key).trimmed();
        if (!value.isEmpty()) d.fieldValues.insert(key, value);
    }
    const QString name = deps_.user.displayName.trimmed();
    // The user's own display name fills the name field of their side, party_b_name for party B and
    // party_a_name otherwise. A name typed in that field wins.
    const QString nameKey = role_ == ContractPartyRole::partyB ? QStringLiteral("party_b_name") : QStringLiteral("party_a_name");
    if (!name.isEmpty() && !d.fieldValues.contains(nameKey)) d.fieldValues.insert(nameKey, name);
    const QString amount = amountText();
    if (!amount.isEmpty()) d.amountEgp = amount;
    d.startDate = start_;
    d.endDate = end_;
    // If the template has its own location field, that text is used and the standalone one is
    // ignored, even when the template's field is blank.
    const QString location = (templateHasLocationField() ? fields_.value(QStringLiteral("location")) : location_).trimmed();
    if (!location.isEmpty()) d.location = location;
    d.deliveryType = delivery_;
    d.witnessesRequired = witnesses_;
    return d;
}

// Keeps the texts as typed, untrimmed, so a resumed draft shows what the user left. Unlike
// buildDraft it stores every non-blank field, including those of a template chosen earlier. Dates
// are stored as midnight of their day, and resumeDraft takes only the day back.
ContractWizardDraft ContractWizardState::snapshot() const {
    ContractWizardDraft d;
    d.templateCode = template_ ? template_->code : QString();
    d.step = step_;
    d.myRoleIsB = role_ == ContractPartyRole::partyB;
    d.title = title_;
    d.amount = amount_;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (!it.value().trimmed().isEmpty()) d.fieldValues.insert(it.key(), it.value());
    d.standaloneLocation = location_;
    d.deliveryType = delivery_;
    d.witnessesRequired = witnesses_;
    if (start_) d.startDate = QDateTime(*start_, QTime(0, 0));
    if (end_) d.endDate = QDateTime(*end_, QTime(0, 0));
    return d;
}

void ContractWizardState::loadPreview() {
    if (!template_) return;
    // Each request gets the next number, which makes any request still running outdated. With
    // requests 1 and 2 both open, the reply to 1 is ignored and loading stays on until 2 answers.
    const int generation = ++previewGeneration_;
    previewLoading_ = true;
    previewFailed_ = false;
    previewText_.reset();
    previewExpanded_ = false;
    changed();
    // The request is built here and passed by value, so edits made while it runs don't alter it.
    runPreview(generation, buildDraft());
}

// Ends in exactly one of two states, text or failure, unless the wizard is gone or a newer request
// has taken over. The repository is copied first because deps_ may be destroyed during the wait.
QCoro::Task<void> ContractWizardState::runPreview(int generation, ContractCreateDraft draft) {
    std::weak_ptr<void> alive = alive_;
    std::shared_ptr<ContractRepository> repository = deps_.repository;
    std::optional<QString> text;
    try {
        auto task = repository->previewContractText(std::move(draft));
        text = co_await std::move(task);
    } catch (...) {
        text.reset();
    }
    // A reply to an older request is dropped.
    if (gone(alive, this) || generation != previewGeneration_) co_return;
    previewLoading_ = false;
    if (text) previewText_ = std::move(text);
    else previewFailed_ = true;
    changed();
}

void ContractWizardState::togglePreviewExpanded() {
    previewExpanded_ = !previewExpanded_;
    changed();
}

QString ContractWizardState::offeredDraftName(const std::vector<ContractTemplate>& templates) const {
    if (!offered_) return {};
    const QString title = offered_->title.trimmed();
    if (!title.isEmpty()) return title;
    for (const ContractTemplate& t : templates)
        if (t.code == offered_->templateCode) return t.nameAr;
    return offered_->templateCode;
}

// Applies the offered draft once the template list is available, since a draft stores only the
// template's code. If the list fails to load, the offer stays and can be tried again.
QCoro::Task<void> ContractWizardState::resumeDraft() {
    if (!offered_) co_return;
    std::weak_ptr<void> alive = alive_;
    // A copy is needed because pickTemplate resets offered_, and the offer may also go away during
    // the wait.
    const ContractWizardDraft draft = *offered_;
    std::vector<ContractTemplate> templates;
    try {
        auto task = deps_.templates();
        templates = co_await std::move(task);
    } catch (...) {
        co_return;
    }
    if (gone(alive, this)) co_return;
    const ContractTemplate* match = nullptr;
    for (const ContractTemplate& t : templates)
        if (t.code == draft.templateCode) match = &t;
    // The draft's template is no longer in the list, so its answers have nothing to belong to and
    // the draft is discarded.
    if (!match) {
        auto discard = discardDraft();
        co_await std::move(discard);
        co_return;
    }
    // The flag holds back the save that pickTemplate would schedule while the answers are only
    // half restored.
    restoring_ = true;
    pickTemplate(*match);
    title_ = draft.title;
    amount_ = draft.amount;
    location_ = draft.standaloneLocation;
    // pickTemplate has already added the template's keys as empty, so the saved values are laid
    // over them and fields left blank still exist.
    for (auto it = draft.fieldValues.begin(); it != draft.fieldValues.end(); ++it) fields_.insert(it.key(), it.value());
    offered_.reset();
    role_ = draft.myRoleIsB ? ContractPartyRole::partyB : ContractPartyRole::partyA;
    delivery_ = draft.deliveryType;
    witnesses_ = std::clamp(draft.witnessesRequired, 0, 2);
    start_ = draft.startDate ? std::optional<QDate>(draft.startDate->date()) : std::nullopt;
    end_ = draft.endDate ? std::optional<QDate>(draft.endDate->date()) : std::nullopt;
    // A stored step outside the wizard is pulled into range, so 7 becomes 3. Earlier steps aren't
    // checked here; submit() does that.
    step_ = std::clamp(draft.step, 0, kLastStep);
    restoring_ = false;
    changed();
    // The preview comes last because buildDraft needs all the restored answers.
    if (step_ == kLastStep) loadPreview();
}

// Waits for the store before withdrawing the offer, so the offer disappears only after the clear
// has completed. Without a user id or a store only the offer is removed.
QCoro::Task<void> ContractWizardState::discardDraft() {
    std::weak_ptr<void> alive = alive_;
    if (!deps_.user.userId.isEmpty() && deps_.drafts) {
        auto clear = deps_.drafts->clear(deps_.user.userId);
        co_await std::move(clear);
    }
    if (gone(alive, this)) co_return;
    offered_.reset();
    changed();
}

bool ContractWizardState::hasPendingSave() const { return saveTimer_->isActive(); }

// Starting a running timer restarts it, so a burst of edits gives one save. With a delay of 600
// ms, edits at 0 and 400 ms are saved at 1000 ms. Nothing is scheduled once the contract exists,
// or while a draft is being restored.
void ContractWizardState::scheduleSave() {
    if (outcome_ || !template_ || restoring_ || closed_) return;
    saveTimer_->start();
}

// Writes the answers as they are at this moment, whether the timer or close() calls it.
void ContractWizardState::saveNow() {
    if (deps_.user.userId.isEmpty() || !template_ || outcome_ || !deps_.drafts) return;
    startContractDraftStep(deps_.drafts->write(deps_.user.userId, snapshot()));
}

// Checks everything again, creates the contract, clears the draft and, if the other party still
// has to be invited, goes straight on to the invitation. After a failure outcome_ stays empty and
// the answers are kept, so the user can submit again.
QCoro::Task<void> ContractWizardState::submit() {
    if (submitting_ || outcome_) co_return;
    // A resumed draft can open on the last step without passing next(), so steps 0 to 2 are
    // checked here. A title that is too short takes the user back to step 1 with its message.
    for (int s = 0; s < kLastStep; ++s) {
        if (std::optional<QString> message = validateStep(s)) {
            step_ = s;
            changed();
            if (ui_) ui_->showSnack(*message);
            co_return;
        }
    }
    std::weak_ptr<void> alive = alive_;
    // Set before the first wait, so a second tap returns at the top and next() and back() do
    // nothing meanwhile.
    submitting_ = true;
    changed();
    std::shared_ptr<ContractCenterController> center = deps_.center;
    std::optional<QString> failure;
    std::optional<ContractCreateFlowOutcome> outcome;
    try {
        auto task = center->createAndSend(buildDraft());
        outcome = co_await std::move(task);
    } catch (const ContractException& e) {
        failure = e.code();
    } catch (...) {
        failure = QStringLiteral("contract_failed");
    }
    // A wizard closed meanwhile has saved its answers; they stay on offer.
    if (gone(alive, this)) co_return;
    submitting_ = false;
    if (failure) {
        changed();
        if (ui_) ui_->showSnack(contractErrorMessageAr(*failure));
        co_return;
    }
    // The pending save is cancelled before the stored draft is cleared, and outcome_ then keeps
    // scheduleSave and saveNow from writing a new one.
    saveTimer_->stop();
    if (!deps_.user.userId.isEmpty() && deps_.drafts) startContractDraftStep(deps_.drafts->clear(deps_.user.userId));
    outcome_ = std::move(outcome);
    changed();
    if (outcome_->awaitsInvite()) {
        auto inviteTask = invite();
        co_await std::move(inviteTask);
    }
}

// True from creation until the other party is known to have joined, through invite() or
// followContract().
bool ContractWizardState::awaitingOtherParty() const {
    return outcome_ && outcome_->awaitsInvite() && !otherAdded_;
}

// The order of the checks matters: an active contract outranks everything, and a missing party
// outranks a sent contract. What remains is a contract that was created but not sent.
QString ContractWizardState::doneHeadline() const {
    if (active_) return ContractCopy::successActive();
    if (awaitingOtherParty())
        return tr2(QStringLiteral("أُنشئ العقد — ادعُ الطرف الآخر"), QStringLiteral("Contract created — invite the other party"));
    if ((outcome_ && outcome_->sent) || otherAdded_) return ContractCopy::successSent();
    return ContractCopy::successDraft();
}

bool ContractWizardState::showsSendFailedHint() const {
    return outcome_ && !outcome_->sent && !outcome_->awaitsInvite();
}

// Inviting comes before signing: a contract that awaits its invitation offers invite, then sign
// once the other party has joined, and nothing after the user has signed.
ContractWizardState::DoneAction ContractWizardState::doneMainAction() const {
    if (awaitingOtherParty()) return DoneAction::invite;
    if (!signedByMe_) return DoneAction::sign;
    return DoneAction::none;
}

QString ContractWizardState::escrowStepLine() const {
    // Party A pays: once active, its payment is on the contract's page; party B waits for it.
    if (role_ == ContractPartyRole::partyB) return ContractCopy::stepEscrowPaidByOther();
    return active_ ? ContractCopy::stepEscrowOpenDetails() : ContractCopy::stepEscrowPaidByMe();
}

QString ContractWizardState::executionStepLine() const {
    // Party B performs and party A pays.
    return role_ == ContractPartyRole::partyB ? ContractCopy::stepExecutionBodyPerformer() : ContractCopy::stepExecutionBody();
}

QString ContractWizardState::shareMessage() const {
    const QString number = outcome_ ? outcome_->result.contractNumber : QString();
    return ContractCopy::shareHeading(number) + ContractCopy::shareTitle(title_.trimmed()) + ContractCopy::shareInstructions();
}

// Runs after submit() or from the done page. A sheet that returns false leaves everything as it
// was, so the invitation can be opened again.
QCoro::Task<void> ContractWizardState::invite() {
    if (!outcome_ || closed_ || !ui_) co_return;
    std::weak_ptr<void> alive = alive_;
    ContractWizardUi* ui = ui_;
    auto task = ui->openInviteSheet(outcome_->result.contractId, title_.trimmed(), otherRoleLabel(), outcome_->result.shareToken);
    const bool sent = co_await std::move(task);
    if (gone(alive, this) || !sent) co_return;
    otherAdded_ = true;
    changed();
    ui_->showSnack(tr2(QStringLiteral("انضمّ الطرف الآخر، والعقد الآن بانتظار توقيعكما"),
                       QStringLiteral("The other party has joined — the contract now awaits both signatures")));
}

QCoro::Task<void> ContractWizardState::followContract() {
    if (!outcome_ || !deps_.repository) co_return;
    std::weak_ptr<void> alive = alive_;
    std::shared_ptr<ContractRepository> repo = deps_.repository;
    std::optional<ContractDetail> detail;
    try {
        auto task = repo->fetchContract(outcome_->result.contractId);
        detail = co_await std::move(task);
    } catch (...) {
        // The page keeps what it knew; the contract page reads it again.
        co_return;
    }
    if (gone(alive, this)) co_return;
    const ContractPartyRole other = role_ == ContractPartyRole::partyA ? ContractPartyRole::partyB : ContractPartyRole::partyA;
    const ContractStatus status = detail->contract.status;
    // Past pending: every signature is in, whatever became of the contract since.
    const bool activated = status == ContractStatus::active || status == ContractStatus::completed || status == ContractStatus::disputed ||
                           status == ContractStatus::frozen || status == ContractStatus::terminated;
    // Signatures are matched by role, seen from the user's side; one with neither role is ignored.
    bool mine = false, theirs = false;
    for (const ContractSignature& s : detail->signatures) {
        if (s.role == role_) mine = true;
        else if (s.role == other) theirs = true;
    }
    const std::optional<QString>& otherId = other == ContractPartyRole::partyA ? detail->contract.partyAId : detail->contract.partyBId;
    // A signature from the other side proves they joined, even if the contract carries no id for
    // them.
    const bool joined = theirs || (otherId && !otherId->isEmpty());
    // Flags are only ever raised here. If the user has just signed and this read doesn't show it
    // yet, signedByMe_ stays true.
    signedByMe_ = signedByMe_ || mine || activated;
    otherSigned_ = otherSigned_ || theirs || activated;
    active_ = active_ || activated;
    otherAdded_ = otherAdded_ || joined;
    changed();
}

// Records the user's signature from the sheet, then reads the contract again if it isn't active
// yet. A dismissed sheet returns nothing and changes nothing.
QCoro::Task<void> ContractWizardState::signNow() {
    if (!outcome_ || !ui_) co_return;
    std::weak_ptr<void> alive = alive_;
    ContractWizardUi* ui = ui_;
    auto task = ui->openSignSheet(outcome_->result.contractId, outcome_->result.contractNumber);
    const std::optional<ContractSignOutcome> signedOutcome = co_await std::move(task);
    if (gone(alive, this) || !signedOutcome) co_return;
    signedByMe_ = true;
    active_ = signedOutcome->contractNowActive;
    // An active contract has both signatures, so the other party's is known without another read.
    if (active_) otherSigned_ = true;
    changed();
    // The other party may have signed already, or as soon as this signature came in.
    if (!active_) {
        auto follow = followContract();
        co_await std::move(follow);
        // The wizard may have been closed during that second wait, so it is checked again before
        // ui_ and active_ are used.
        if (gone(alive, this)) co_return;
    }
    // active_ may have been raised by the read just above, so the message reflects the newest
    // state. If that read failed, it says the other signature is awaited.
    ui_->showSnack(active_ ? ContractCopy::allSignaturesComplete() : ContractCopy::signedAwaitingOther());
}

void ContractWizardState::shareContract() {
    if (ui_) ui_->shareText(shareMessage());
}

void ContractWizardState::openDetails() {
    if (outcome_ && ui_) ui_->openDetail(outcome_->result.contractId);
}
