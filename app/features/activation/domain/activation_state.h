#pragma once

// The server's account of how far the signed-in account is from a usable wallet and line,
// and the journey of steps the activation screens derive from it.

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/core/json/json_value.h"
#include "app/features/activation/domain/activation_errors.h"

enum class ActivationStage { kycRequired, lineRequired, walletProvisioning, activated, unknown };
enum class KycReviewState { pending, approved, rejected, expired, none };
enum class ActivationStepKey { esimCheck, numberSelection, kyc, ownership, wallet, dealWallet, funding, firstDeal, unknown };
enum class ActivationStepStatus { completed, current, upcoming, info, unknown };

ActivationStepKey activationStepKeyFromApi(const std::optional<QString>& key);
ActivationStepStatus activationStepStatusFromApi(const std::optional<QString>& status);
ActivationStage activationStageFromApi(const std::optional<QString>& stage);
KycReviewState kycReviewStateFromApi(const std::optional<QString>& state);

struct ActivationStep {
    ActivationStepKey key = ActivationStepKey::unknown;
    ActivationStepStatus status = ActivationStepStatus::unknown;
    bool operator==(const ActivationStep&) const = default;
};

struct ActivationState {
    ActivationStage stage = ActivationStage::unknown;
    qint64 kycLevel = 0;
    KycReviewState kycReviewState = KycReviewState::none;
    bool hasNumber = false;
    bool hasWallet = false;
    bool hasDealWallet = false;
    bool onboardingCompleted = false;
    qint64 lineCount = 0;
    bool canBuyAdditionalLine = false;
    bool firstLineFreeUsed = false;
    std::vector<ActivationStep> journey;

    // The server's journey, or the fixed eight steps built from the flags.
    std::vector<ActivationStep> journeySteps() const;
    int totalSteps() const { return static_cast<int>(journeySteps().size()); }
    // None once the account needs nothing more.
    std::optional<ActivationStep> uiCurrentStep() const;
    int uiCurrentStepNumber() const;

    bool operator==(const ActivationState&) const = default;
};

// The wire record of the state (the reply's `data`), with raw values.
struct ActivationStepApiDto {
    std::optional<QString> key;
    std::optional<QString> status;
    static ActivationStepApiDto fromJson(const json::Object& json);
    json::Object toJson() const;
};

struct ActivationStateApiDto {
    std::optional<QString> activationStage;
    qint64 kycLevel = 0;
    std::optional<QString> kycReviewState;
    bool hasNumber = false;
    bool hasWallet = false;
    bool hasDealWallet = false;
    bool onboardingCompleted = false;
    qint64 lineCount = 0;
    bool canBuyAdditionalLine = false;
    bool firstLineFreeUsed = false;
    std::vector<ActivationStepApiDto> journey;

    // Throws ActivationFormatError for a stage, review state, step key or status that is
    // neither text nor null.
    static ActivationStateApiDto fromJson(const json::Object& json);
    json::Object toJson() const;
    ActivationState toDomain() const;
};

class ActivationFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

