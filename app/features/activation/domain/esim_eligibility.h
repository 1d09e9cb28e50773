#pragma once

// Whether the device can take an eSIM. This desktop edition cannot examine the device: the
// check answers "unknown" at once and the backend decides.

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"

enum class EsimEligibilityStatus { supported, unsupported, unknown };
enum class EsimEligibilityConfidence { high, medium, low };
enum class RecommendedNextStep { requestBackendDecision };
enum class EsimEligibilityPhase { idle, checking, done };

QString esimEligibilityStatusWire(EsimEligibilityStatus status);
QString esimEligibilityConfidenceWire(EsimEligibilityConfidence confidence);

struct DeviceEsimEligibilityResult {
    EsimEligibilityStatus status = EsimEligibilityStatus::unknown;
    EsimEligibilityConfidence confidence = EsimEligibilityConfidence::low;
    RecommendedNextStep recommendedNextStep = RecommendedNextStep::requestBackendDecision;
    QString platform;
    QString detectionMethod;
    QDateTime checkedAt;
    std::optional<QString> osVersion;
    std::optional<QString> deviceModel;

    static DeviceEsimEligibilityResult unknown(QDateTime checkedAt, QString detectionMethod, QString platform);
    QString toString() const;
    bool operator==(const DeviceEsimEligibilityResult&) const = default;
};

class EsimEligibilityService {
public:
    virtual ~EsimEligibilityService() = default;
    // Never fails.
    virtual QCoro::Task<DeviceEsimEligibilityResult> check() = 0;
};

inline constexpr const char* kEsimEligibilityChannel = "com.corvelpay.app/esim_eligibility";

// Declares the device channel; on this edition it is never called.
class PlatformChannelEsimEligibilityService : public EsimEligibilityService {
public:
    explicit PlatformChannelEsimEligibilityService(std::function<QDateTime()> clock = &QDateTime::currentDateTime)
        : channel_(QString::fromLatin1(kEsimEligibilityChannel)), clock_(std::move(clock)) {}
    QCoro::Task<DeviceEsimEligibilityResult> check() override;
    const QString& channel() const { return channel_; }

private:
    QString channel_;
    std::function<QDateTime()> clock_;
};

extern const di::Provider<std::shared_ptr<EsimEligibilityService>> esimEligibilityServiceProvider;

struct EsimEligibilityUiState {
    EsimEligibilityPhase phase = EsimEligibilityPhase::idle;
    std::optional<DeviceEsimEligibilityResult> result;
};

class EsimEligibilityController : public di::StateNotifier<EsimEligibilityUiState> {
public:
    explicit EsimEligibilityController(std::shared_ptr<EsimEligibilityService> service)
        : StateNotifier(EsimEligibilityUiState{}), service_(std::move(service)) {}
    QCoro::Task<> check();

private:
    std::shared_ptr<EsimEligibilityService> service_;
};

extern const di::StateNotifierProvider<EsimEligibilityController> esimEligibilityControllerProvider;
