#include "app/features/activation/domain/activation_state.h"
#include "app/core/contracts/contract_read.h"

#include <cmath>

namespace {

template <class E, std::size_t N>
E activationEnumFrom(const std::optional<QString>& wire, const char* const (&names)[N], E fallback) {
    if (!wire) return fallback;
    for (std::size_t i = 0; i < N; ++i)
        if (*wire == QLatin1String(names[i])) return static_cast<E>(i);
    return fallback;
}

const char* const kActivationStepKeys[] = {"ESIM_CHECK", "NUMBER_SELECTION", "KYC", "OWNERSHIP", "WALLET", "DEAL_WALLET", "FUNDING", "FIRST_DEAL"};
const char* const kActivationStepStatuses[] = {"completed", "current", "upcoming", "info"};
const char* const kActivationStages[] = {"KYC_REQUIRED", "LINE_REQUIRED", "WALLET_PROVISIONING", "ACTIVATED"};
const char* const kActivationReviewStates[] = {"PENDING", "APPROVED", "REJECTED", "EXPIRED"};

// Text or null; any other type fails the whole read.
std::optional<QString> activationTextOrNull(const json::Value& v, const char* key) {
    if (v.isNull()) return std::nullopt;
    if (!v.isString()) throw ActivationFormatError(std::string("not a text: ") + key);
    return v.toString();
}

bool activationFlag(const json::Value& v) { return v.isBool() && v.toBool(); }

// Integer literal with optional sign: decimal, or hexadecimal after "0x".
std::optional<qint64> activationIntLiteral(QString text) {
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text = text.mid(1);
    }
    bool ok = false;
    qint64 n = 0;
    if (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X"))) {
        n = text.mid(2).toLongLong(&ok, 16);
    } else {
        for (QChar ch : text)
            if (!ch.isDigit()) return std::nullopt;
        n = text.toLongLong(&ok, 10);
    }
    if (!ok) return std::nullopt;
    return negative ? -n : n;
}

qint64 activationIntOrZero(const json::Value& v) {
    if (v.isNull()) return 0;
    if (v.isNumber()) return ContractRead::wholeOf(v).value_or(0);
    QString text;
    if (v.isString()) text = v.toString();
    else if (v.isBool()) text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else return 0;
    return activationIntLiteral(text).value_or(0);
}

}  // namespace

ActivationStepKey activationStepKeyFromApi(const std::optional<QString>& key) {
    return activationEnumFrom(key, kActivationStepKeys, ActivationStepKey::unknown);
}
ActivationStepStatus activationStepStatusFromApi(const std::optional<QString>& status) {
    return activationEnumFrom(status, kActivationStepStatuses, ActivationStepStatus::unknown);
}
ActivationStage activationStageFromApi(const std::optional<QString>& stage) {
    return activationEnumFrom(stage, kActivationStages, ActivationStage::unknown);
}
KycReviewState kycReviewStateFromApi(const std::optional<QString>& state) {
    return activationEnumFrom(state, kActivationReviewStates, KycReviewState::none);
}

std::vector<ActivationStep> ActivationState::journeySteps() const {
    if (!journey.empty()) return journey;
    const bool kycDone = kycLevel > 0;
    std::optional<ActivationStepKey> current;
    const std::pair<ActivationStepKey, bool> tracked[] = {
        {ActivationStepKey::kyc, kycDone}, {ActivationStepKey::ownership, hasNumber},
        {ActivationStepKey::wallet, hasWallet}, {ActivationStepKey::dealWallet, hasDealWallet}};
    for (const auto& [key, done] : tracked)
        if (!done) {
            current = key;
            break;
        }
    std::vector<ActivationStep> steps;
    for (auto key : {ActivationStepKey::esimCheck, ActivationStepKey::numberSelection, ActivationStepKey::kyc, ActivationStepKey::ownership,
                     ActivationStepKey::wallet, ActivationStepKey::dealWallet, ActivationStepKey::funding, ActivationStepKey::firstDeal}) {
        ActivationStepStatus status = ActivationStepStatus::info;
        for (const auto& [k, done] : tracked)
            if (k == key)
                status = done ? ActivationStepStatus::completed
                              : (current == key ? ActivationStepStatus::current : ActivationStepStatus::upcoming);
        steps.push_back({key, status});
    }
    return steps;
}

std::optional<ActivationStep> ActivationState::uiCurrentStep() const {
    if (stage == ActivationStage::activated || (hasNumber && hasWallet)) return std::nullopt;
    for (const auto& step : journeySteps())
        if (step.status != ActivationStepStatus::completed) return step;
    return std::nullopt;
}

int ActivationState::uiCurrentStepNumber() const {
    const auto steps = journeySteps();
    const int total = static_cast<int>(steps.size());
    if (stage == ActivationStage::activated || (hasNumber && hasWallet)) return total;
    for (int i = 0; i < total; ++i)
        if (steps[static_cast<std::size_t>(i)].status != ActivationStepStatus::completed) return i + 1;
    return total;
}

ActivationStepApiDto ActivationStepApiDto::fromJson(const json::Object& json) {
    return {activationTextOrNull(json.value(u"key"), "key"), activationTextOrNull(json.value(u"status"), "status")};
}

json::Object ActivationStepApiDto::toJson() const {
    json::Object o;
    o.insert(QStringLiteral("key"), key ? json::Value(*key) : json::Value());
    o.insert(QStringLiteral("status"), status ? json::Value(*status) : json::Value());
    return o;
}

ActivationStateApiDto ActivationStateApiDto::fromJson(const json::Object& json) {
    ActivationStateApiDto d;
    d.activationStage = activationTextOrNull(json.value(u"activation_stage"), "activation_stage");
    d.kycLevel = activationIntOrZero(json.value(u"kyc_level"));
    d.kycReviewState = activationTextOrNull(json.value(u"kyc_review_state"), "kyc_review_state");
    d.hasNumber = activationFlag(json.value(u"has_number"));
    d.hasWallet = activationFlag(json.value(u"has_wallet"));
    d.hasDealWallet = activationFlag(json.value(u"has_deal_wallet"));
    d.onboardingCompleted = activationFlag(json.value(u"onboarding_completed"));
    d.lineCount = activationIntOrZero(json.value(u"line_count"));
    d.canBuyAdditionalLine = activationFlag(json.value(u"can_buy_additional_line"));
    d.firstLineFreeUsed = activationFlag(json.value(u"first_line_free_used"));
    d.journey = ContractRead::listOf(json.value(u"journey"), &ActivationStepApiDto::fromJson);
    return d;
}

json::Object ActivationStateApiDto::toJson() const {
    const auto text = [](const std::optional<QString>& t) { return t ? json::Value(*t) : json::Value(); };
    json::Array steps;
    for (const auto& s : journey) steps.emplace_back(s.toJson());
    return json::Object{{QStringLiteral("activation_stage"), text(activationStage)},
                        {QStringLiteral("kyc_level"), json::Value(kycLevel)},
                        {QStringLiteral("kyc_review_state"), text(kycReviewState)},
                        {QStringLiteral("has_number"), hasNumber},
                        {QStringLiteral("has_wallet"), hasWallet},
                        {QStringLiteral("has_deal_wallet"), hasDealWallet},
                        {QStringLiteral("onboarding_completed"), onboardingCompleted},
                        {QStringLiteral("line_count"), json::Value(lineCount)},
                        {QStringLiteral("can_buy_additional_line"), canBuyAdditionalLine},
                        {QStringLiteral("first_line_free_used"), firstLineFreeUsed},
                        {QStringLiteral("journey"), json::Value(std::move(steps))}};
}

ActivationState ActivationStateApiDto::toDomain() const {
    ActivationState s;
    s.stage = activationStageFromApi(activationStage);
    s.kycLevel = kycLevel;
    s.kycReviewState = kycReviewStateFromApi(kycReviewState);
    s.hasNumber = hasNumber;
    s.hasWallet = hasWallet;
    s.hasDealWallet = hasDealWallet;
    s.onboardingCompleted = onboardingCompleted;
    s.lineCount = lineCount;
    s.canBuyAdditionalLine = canBuyAdditionalLine;
    s.firstLineFreeUsed = firstLineFreeUsed;
    for (const auto& step : journey) s.journey.push_back({activationStepKeyFromApi(step.key), activationStepStatusFromApi(step.status)});
    return s;
}
