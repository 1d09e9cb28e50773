/*
 * Holds the rules for when a document-based identity check may be submitted, and how its state
 * moves on. Readiness is computed from the images, name and number each time it is asked, so it
 * cannot lag behind them. Changes go through `copyWith` and `clearing`, which return a new state
 * and leave the old one as it was.
 */
#include "app/features/identity/domain/kyc_document_records.h"

QString kycDocumentWireKind(KycDocumentKind kind) {
    switch (kind) {
        case KycDocumentKind::front: return QStringLiteral("front");
        case KycDocumentKind::back: return QStringLiteral("back");
        case KycDocumentKind::selfie: return QStringLiteral("selfie");
    }
    return {};
}

// Returns a reference to a member, so it is valid only as long as this state; do not call it on a
// temporary and keep the result.
const std::optional<CapturedDocument>& KycDocumentState::document(KycDocumentKind kind) const {
    switch (kind) {
        case KycDocumentKind::front: return front;
        case KycDocumentKind::back: return back;
        case KycDocumentKind::selfie: break;
    }
    return selfie;
}

std::optional<NationalIdReading> KycDocumentState::nationalIdReading() const {
    if (nationalId.size() != 14) return std::nullopt;
    // An empty `clock` falls back to the system time, so clearing the function does not break the
    // reading.
    return readEgyptianNationalId(nationalId, clock ? clock() : QDateTime::currentDateTime());
}

bool KycDocumentState::nationalIdReady() const {
    const auto r = nationalIdReading();
    return r && r->isGood();
}

bool KycDocumentState::nameReady() const { return cleanCardName(cardName).has_value(); }

// All three images are required along with a name that survives cleaning and a good number; the
// phase is not looked at.
bool KycDocumentState::canSubmit() const { return front && back && selfie && nameReady() && nationalIdReady(); }

// The documents and `recordId` are doubly optional: the outer level says whether the field is
// given, the inner whether it has a value. Leaving `front` unset keeps the old image, while giving
// it an empty inner optional removes it.
KycDocumentState KycDocumentState::copyWith(Changes c, bool clearError) const {
    KycDocumentState s = *this;
    if (c.front) s.front = std::move(*c.front);
    if (c.back) s.back = std::move(*c.back);
    if (c.selfie) s.selfie = std::move(*c.selfie);
    if (c.phase) s.phase = *c.phase;
    if (c.nationalId) s.nationalId = std::move(*c.nationalId);
    if (c.cardName) s.cardName = std::move(*c.cardName);
    if (c.approved) s.approved = *c.approved;
    if (c.recordId) s.recordId = std::move(*c.recordId);
    s.errorCode = clearError ? std::nullopt : std::move(c.errorCode);
    return s;
}

// Only the chosen image and the error go; the typed name, the number and the phase stay, so a
// retake does not cost the user what was entered.
KycDocumentState KycDocumentState::clearing(KycDocumentKind kind) const {
    KycDocumentState s = *this;
    switch (kind) {
        case KycDocumentKind::front: s.front.reset(); break;
        case KycDocumentKind::back: s.back.reset(); break;
        case KycDocumentKind::selfie: s.selfie.reset(); break;
    }
    s.errorCode.reset();
    return s;
}
