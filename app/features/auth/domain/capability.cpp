/*
 * Maps each Capability to its name and back. The switch is the one source of names:
 * capabilityFromName builds its table from it, so both directions agree. The names also end up in
 * the stored user, so changing one makes users saved with the old name unreadable.
 */
#include "app/features/auth/domain/capability.h"

QString capabilityName(Capability c) {
    // There is no default case, so compilers that check enum switches can warn when a new
    // enumerator has no name.
    switch (c) {
    case Capability::wallet: return QStringLiteral("wallet");
    case Capability::escrow: return QStringLiteral("escrow");
    case Capability::qr: return QStringLiteral("qr");
    case Capability::viban: return QStringLiteral("viban");
    case Capability::merchantTools: return QStringLiteral("merchantTools");
    case Capability::notifications: return QStringLiteral("notifications");
    case Capability::cards: return QStringLiteral("cards");
    case Capability::payouts: return QStringLiteral("payouts");
    case Capability::innovationHub: return QStringLiteral("innovationHub");
    case Capability::promotions: return QStringLiteral("promotions");
    case Capability::rewards: return QStringLiteral("rewards");
    case Capability::campaignGames: return QStringLiteral("campaignGames");
    }
    return {};
}

std::optional<Capability> capabilityFromName(QStringView name) {
    // The names made once: a sign-in list reads thousands of them.
    static const std::array<QString, kAllCapabilities.size()> names = [] {
        std::array<QString, kAllCapabilities.size()> out;
        // Each name sits at the index of its capability in kAllCapabilities. A capability left out
        // of that list would have a name but could not be read back.
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = capabilityName(kAllCapabilities[i]);
        return out;
    }();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].size() == name.size() && names[i] == name) return kAllCapabilities[i];
    // Names in another case or with extra spaces end here too, since the comparison is exact.
    return std::nullopt;
}
