#include "app/features/activation/domain/esim_eligibility.h"

QString esimEligibilityStatusWire(EsimEligibilityStatus status) {
    switch (status) {
        case EsimEligibilityStatus::supported: return QStringLiteral("supported");
        case EsimEligibilityStatus::unsupported: return QStringLiteral("unsupported");
        case EsimEligibilityStatus::unknown: return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

QString esimEligibilityConfidenceWire(EsimEligibilityConfidence confidence) {
    switch (confidence) {
        case EsimEligibilityConfidence::high: return QStringLiteral("high");
        case EsimEligibilityConfidence::medium: return QStringLiteral("medium");
        case EsimEligibilityConfidence::low: return QStringLiteral("low");
    }
    return QStringLiteral("low");
}

DeviceEsimEligibilityResult DeviceEsimEligibilityResult::unknown(QDateTime checkedAt, QString detectionMethod, QString platform) {
    DeviceEsimEligibilityResult r;
    r.checkedAt = std::move(checkedAt);
    r.detectionMethod = std::move(detectionMethod);
    r.platform = std::move(platform);
    return r;
}

QString DeviceEsimEligibilityResult::toString() const {
    return QStringLiteral("DeviceEsimEligibilityResult(") + esimEligibilityStatusWire(status) + QStringLiteral(", ") +
           esimEligibilityConfidenceWire(confidence) + QStringLiteral(", request_backend_decision, platform: ") + platform +
           QStringLiteral(", method: ") + detectionMethod + QLatin1Char(')');
}

QCoro::Task<DeviceEsimEligibilityResult> PlatformChannelEsimEligibilityService::check() {
    // The backend's contract names this platform and method for a device that cannot be examined.
    co_return DeviceEsimEligibilityResult::unknown(clock_(), QStringLiteral("unsupported_platform"), QStringLiteral("windows"));
}

QCoro::Task<> EsimEligibilityController::check() {
    if (state().phase == EsimEligibilityPhase::checking) co_return;
    std::weak_ptr<void> alive = aliveToken();
    setState(EsimEligibilityUiState{EsimEligibilityPhase::checking, std::nullopt});
    std::shared_ptr<EsimEligibilityService> service = service_;
    auto checking = service->check();
    DeviceEsimEligibilityResult result = co_await std::move(checking);
    if (alive.expired()) co_return;
    setState(EsimEligibilityUiState{EsimEligibilityPhase::done, std::move(result)});
}

const di::Provider<std::shared_ptr<EsimEligibilityService>> esimEligibilityServiceProvider{
    "esimEligibilityServiceProvider",
    [](di::Ref&) -> std::shared_ptr<EsimEligibilityService> { return std::make_shared<PlatformChannelEsimEligibilityService>(); }};

const di::StateNotifierProvider<EsimEligibilityController> esimEligibilityControllerProvider{
    "esimEligibilityControllerProvider",
    [](di::Ref& ref) { return std::make_shared<EsimEligibilityController>(ref.read(esimEligibilityServiceProvider)); }, true};
