#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

// The wallet summary reply; the wallet repository builds its snapshot from it. The
// "_egp" display texts, the ESCROW and VIBAN groups and a few item keys are part of
// the reply but unused, so they are not kept.

struct WalletMeezaItemDto {
    std::optional<QString> msisdn;  // the wallet's phone number
    bool isDefault = false;
    bool isFrozen = false;
    QString availableMinor;

    static WalletMeezaItemDto fromJson(const json::Object& json);
    bool operator==(const WalletMeezaItemDto&) const = default;
};

struct WalletMeezaGroupDto {
    qint64 count = 0;
    std::vector<WalletMeezaItemDto> items;

    static WalletMeezaGroupDto fromJson(const json::Object& json);
    bool operator==(const WalletMeezaGroupDto&) const = default;
};

// An ESCROW or VIBAN group: in the reply, nothing of it kept.
struct WalletGroupDto {
    static WalletGroupDto fromJson(const json::Object&) { return {}; }
    bool operator==(const WalletGroupDto&) const = default;
};

struct WalletGroupsDto {
    std::optional<WalletMeezaGroupDto> meeza;

    static WalletGroupsDto fromJson(const json::Object& json);
    bool operator==(const WalletGroupsDto&) const = default;
};

struct WalletSummaryDto {
    QString currency;
    QString totalAvailableMinor;
    QString totalLockedMinor;
    QString totalPendingMinor;
    std::optional<WalletGroupsDto> wallets;

    static WalletSummaryDto fromJson(const json::Object& json);
    bool operator==(const WalletSummaryDto&) const = default;
};
