/*
 * Maps an identity-check status to a text, a colour and an icon, and shows them in one StatePill.
 * The statuses notStarted and rejected share the neutral look and the "Unverified" text, so the
 * badge does not tell them apart.
 */
#include "app/features/profile/common/kyc_badge.h"

#include <QHBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/state_pill.h"

namespace {
struct KycBadgeLook {
    QColor color;
    // Points at a string literal, which lives as long as the program, so the struct can be
    // returned by value without owning the text.
    const char16_t* icon;
};

KycBadgeLook kycBadgeLook(KycStatus status) {
    switch (status) {
        case KycStatus::verified: return {QColor(0x4D, 0xD2, 0xB5), u"verified"};
        case KycStatus::pending: return {QColor(0xE5, 0x9B, 0x47), u"hourglass_bottom"};
        // Named instead of left to a default, so that a compiler's switch warning can point out a
        // newly added status.
        case KycStatus::notStarted:
        case KycStatus::rejected: break;
    }
    return {QColor(0x8C, 0x95, 0xA7), u"shield"};
}
}  // namespace

QString KycBadge::textFor(KycStatus status) {
    switch (status) {
        case KycStatus::verified: return tr2(QStringLiteral("موثّق"), QStringLiteral("Verified"));
        case KycStatus::pending: return tr2(QStringLiteral("قيد المراجعة"), QStringLiteral("Under review"));
        case KycStatus::notStarted:
        case KycStatus::rejected: break;
    }
    return tr2(QStringLiteral("غير موثّق"), QStringLiteral("Unverified"));
}

KycBadge::KycBadge(KycStatus status, QWidget* parent) : QWidget(parent), text_(textFor(status)) {
    setObjectName(QStringLiteral("kycBadge"));
    const KycBadgeLook look = kycBadgeLook(status);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    pill_ = new StatePill(text_, look.color, symbols::icon(QStringView(look.icon), look.color), this);
    // The badge itself carries the name; a second one here could have the same words announced
    // twice.
    pill_->setAccessibleName(QString());
    row->addWidget(pill_);
    setAccessibleName(text_);
}

QColor KycBadge::color() const { return pill_->color(); }
