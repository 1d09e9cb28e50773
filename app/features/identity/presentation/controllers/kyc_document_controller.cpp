/*
 * Gathers three identity photos, a typed name and a national number, sends them in one submission
 * and removes the photo files. Photos and text change only while the phase is collecting; a
 * submission moves it to submitting, from which a failure returns to collecting and a success goes
 * on to submitted, which no method leaves. Both coroutines work on local copies of the shared
 * pointers and test the alive token after an await before they touch members, because the screen
 * may close meanwhile.
 */
#include "app/features/identity/presentation/controllers/kyc_document_controller.h"

KycDocumentController::KycDocumentController(std::shared_ptr<KycDocumentPicker> picker,
                                             std::shared_ptr<KycDocumentRepository> repository,
                                             std::shared_ptr<KycTempFileDisposer> disposer, ApprovalHook onApproved,
                                             KycDocumentState initial)
    : StateNotifier(std::move(initial)),
      picker_(std::move(picker)),
      repository_(std::move(repository)),
      disposer_(std::move(disposer)),
      onApproved_(std::move(onApproved)) {}

KycDocumentController::~KycDocumentController() {
    // Identity photos never outlive the screen that took them.
    for (const QString& path : owned_)
        if (disposer_) disposer_->deleteFile(path);
}

void KycDocumentController::deleteOwned(const QString& path) {
    // The path must not refer to the element inside owned_, since the erase comes before its
    // second use.
    owned_.erase(path);
    if (disposer_) disposer_->deleteFile(path);
}

QCoro::Task<void> KycDocumentController::capture(KycDocumentKind kind) {
    if (locked()) co_return;
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<KycDocumentPicker> picker = picker_;
    std::shared_ptr<KycTempFileDisposer> disposer = disposer_;
    setState(state().copyWith({}, true));
    std::optional<CapturedDocument> doc;
    try {
        auto task = picker->capture(kind);
        doc = co_await std::move(task);
    } catch (const KycDocumentException& e) {
        if (alive.expired()) co_return;
        setState(state().copyWith({.errorCode = e.code()}));
        co_return;
    }
    // The controller went while the picker was open. This photo never reached owned_, so the
    // destructor could not remove it and the local disposer does.
    if (alive.expired()) {
        if (doc && disposer) disposer->deleteFile(doc->path);
        co_return;
    }
    if (!doc) co_return;
    // A capture that ends while a submission runs changes nothing under it.
    if (locked()) {
        if (disposer) disposer->deleteFile(doc->path);
        co_return;
    }
    const std::optional<CapturedDocument>& previous = state().document(kind);
    // A picker may write the new photo over the old path; deleting it then would destroy the new
    // capture. The check also runs before setState because previous refers into the current state.
    if (previous && previous->path != doc->path) deleteOwned(previous->path);
    owned_.insert(doc->path);
    KycDocumentState::Changes c;
    switch (kind) {
        case KycDocumentKind::front: c.front = doc; break;
        case KycDocumentKind::back: c.back = doc; break;
        case KycDocumentKind::selfie: c.selfie = doc; break;
    }
    setState(state().copyWith(std::move(c)));
}

void KycDocumentController::retake(KycDocumentKind kind) {
    if (locked()) return;
    // A copy, since setState replaces the state that holds it; the file goes only after no state
    // shown refers to it.
    const std::optional<CapturedDocument> previous = state().document(kind);
    setState(state().clearing(kind));
    if (previous) deleteOwned(previous->path);
}

void KycDocumentController::setNationalId(const QString& text) {
    if (locked()) return;
    // The limit counts normalised characters: a result of 16 keeps its first 14.
    setState(state().copyWith({.nationalId = normalizeNationalIdDigits(text).left(14)}));
}

void KycDocumentController::setCardName(const QString& text) {
    if (locked()) return;
    setState(state().copyWith({.cardName = text}));
}

QCoro::Task<void> KycDocumentController::submit() {
    if (locked()) co_return;
    const KycDocumentState start = state();
    // The three photo tests make the dereferences in the call below valid, whatever canSubmit
    // checks.
    if (!start.front || !start.back || !start.selfie || !start.canSubmit()) co_return;
    const QString name = cleanCardName(start.cardName).value_or(QString());
    const QString number = start.nationalId;
    std::weak_ptr<void> alive = aliveToken();
    std::shared_ptr<KycDocumentRepository> repository = repository_;
    std::shared_ptr<KycTempFileDisposer> disposer = disposer_;
    ApprovalHook hook = onApproved_;
    // Leaving collecting before the await makes a second press, a retake or an edit return at its
    // locked() test.
    setState(start.copyWith({.phase = KycDocumentPhase::submitting}));
    KycSubmitResult result;
    try {
        auto task = repository->submitDocuments(*start.front, *start.back, *start.selfie, name, number);
        result = co_await std::move(task);
    } catch (const KycDocumentException& e) {
        if (alive.expired()) co_return;
        // The files stay on disk and in owned_, so the same photos can be submitted again.
        setState(state().copyWith({.phase = KycDocumentPhase::collecting, .errorCode = e.code()}));
        co_return;
    } catch (...) {
        if (alive.expired()) co_return;
        setState(state().copyWith({.phase = KycDocumentPhase::collecting, .errorCode = QStringLiteral("submit_failed")}));
        co_return;
    }
    for (const auto* d : {&start.front, &start.back, &start.selfie})
        if (disposer) disposer->deleteFile((*d)->path);
    // The files are already gone by now even if the screen closed; only owned_ and the state need
    // the controller.
    if (alive.expired()) co_return;
    for (const auto* d : {&start.front, &start.back, &start.selfie}) owned_.erase((*d)->path);
    std::optional<QString> record;
    if (!result.recordId.isEmpty()) record = result.recordId;
    // The outer optional is set even when record is empty, so an empty id is passed as an explicit
    // none and not as a field left out.
    setState(state().copyWith({.phase = KycDocumentPhase::submitted, .approved = result.isApproved(), .recordId = std::make_optional(record)}));
    if (result.isApproved() && hook) hook();
}
