#pragma once

#include <QWidget>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/identity/domain/kyc_document_records.h"

class GoldCtaButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// The text of a capture or submission error code.
QString kycDocumentMessageFor(const QString& code);
// The line under the fields for a 14-digit number: the birth date and governorate, or the problem.
QString kycReadingLine(const NationalIdReading& reading);

// Verify identity with the national ID card: name and number as typed, front, back and a
// live selfie, then one submission. All behaviour is the controller's.
class KycDocumentCaptureScreen : public QWidget {
    Q_OBJECT
public:
    explicit KycDocumentCaptureScreen(di::ProviderContainer& container, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void apply(const KycDocumentState& state);
    QWidget* buildCollect();
    QWidget* doneView(bool verified);
    QWidget* tile(KycDocumentKind kind, const std::optional<CapturedDocument>& document, bool busy);
    void leave();
    bool submitting() const;

    di::ProviderContainer* container_;
    QStackedLayout* faces_ = nullptr;
    QWidget* collect_ = nullptr;
    QWidget* submitted_ = nullptr;
    QWidget* verified_ = nullptr;
    QWidget* fieldsCard_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLabel* counter_ = nullptr;
    QVBoxLayout* reading_ = nullptr;
    QVBoxLayout* tiles_ = nullptr;
    QVBoxLayout* error_ = nullptr;
    GoldCtaButton* submit_ = nullptr;
    QPushButton* back_ = nullptr;
    std::optional<KycDocumentState> shown_;
    di::Bindings bindings_{this};
};
