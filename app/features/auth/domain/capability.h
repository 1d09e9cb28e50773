#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

// What an account may use; stored by name.
enum class Capability {
    wallet,
    escrow,
    qr,
    viban,
    merchantTools,
    notifications,
    cards,
    payouts,
    innovationHub,
    promotions,
    rewards,
    campaignGames,
};

inline constexpr std::array<Capability, 12> kAllCapabilities{
    Capability::wallet,        Capability::escrow,     Capability::qr,      Capability::viban,
    Capability::merchantTools, Capability::notifications, Capability::cards, Capability::payouts,
    Capability::innovationHub, Capability::promotions, Capability::rewards, Capability::campaignGames,
};

QString capabilityName(Capability c);
std::optional<Capability> capabilityFromName(QStringView name);

// A set that remembers insertion order, so the stored list reads back the same way.
class CapabilitySet {
public:
    CapabilitySet() = default;
    CapabilitySet(std::initializer_list<Capability> items) {
        for (Capability c : items) insert(c);
    }

    bool contains(Capability c) const {
        for (Capability x : items_)
            if (x == c) return true;
        return false;
    }
    void insert(Capability c) {
        if (contains(c)) return;
        // One allocation for the whole set: a reply's users are read by the thousand.
        if (items_.empty()) items_.reserve(kAllCapabilities.size());
        items_.push_back(c);
    }
    bool isEmpty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Set equality: order does not matter.
    bool operator==(const CapabilitySet& other) const {
        if (size() != other.size()) return false;
        for (Capability c : items_)
            if (!other.contains(c)) return false;
        return true;
    }

private:
    std::vector<Capability> items_;
};

// What a new sign-in grants.
inline CapabilitySet signInCapabilities() {
    return {Capability::wallet, Capability::escrow, Capability::qr, Capability::viban};
}
