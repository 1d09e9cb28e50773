#pragma once

#include <functional>
#include <memory>
#include <set>

#include "app/core/di/state_notifier.h"
#include "app/features/identity/data/kyc_document_picker.h"
#include "app/features/identity/data/kyc_document_repository.h"

// The identity check by documents: captures, the typed name and number, and one
// submission. The temporary photos it made are all deleted when it goes.
class KycDocumentController : public di::StateNotifier<KycDocumentState> {
public:
    using ApprovalHook = std::function<void()>;
    KycDocumentController(std::shared_ptr<KycDocumentPicker> picker, std::shared_ptr<KycDocumentRepository> repository,
                          std::shared_ptr<KycTempFileDisposer> disposer, ApprovalHook onApproved = {},
                          KycDocumentState initial = {});
    ~KycDocumentController() override;

    QCoro::Task<void> capture(KycDocumentKind kind);
    void retake(KycDocumentKind kind);
    void setNationalId(const QString& text);
    void setCardName(const QString& text);
    QCoro::Task<void> submit();

private:
    bool locked() const { return state().phase != KycDocumentPhase::collecting; }
    void deleteOwned(const QString& path);

    std::shared_ptr<KycDocumentPicker> picker_;
    std::shared_ptr<KycDocumentRepository> repository_;
    std::shared_ptr<KycTempFileDisposer> disposer_;
    ApprovalHook onApproved_;
    std::set<QString> owned_;  // every photo file this controller was given and not yet deleted
};
