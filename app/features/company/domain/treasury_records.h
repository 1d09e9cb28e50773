#pragma once

// The treasury's detail, the company's integration keys, generated reports and the answer to
// an external settlement, read by the same conventions as the other company records.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "app/core/json/json_value.h"

struct VaultSegment {
    QString segment;
    QString totalMinor = QStringLiteral("0");
    std::optional<QString> lastReason;
    static VaultSegment fromJson(const json::Object& o);
};

struct DetailedBalances {
    std::vector<VaultSegment> segments;
    QString available = QStringLiteral("0");
    QString held = QStringLiteral("0");
    QString pending = QStringLiteral("0");
    QString fees = QStringLiteral("0");
    QString totalMinor = QStringLiteral("0");
    static DetailedBalances fromJson(const json::Object& o);
};

// A key as listed; the secret itself is never listed.
struct ApiKeyInfo {
    QString id;
    QString name;
    QString keyPrefix;
    QStringList scopes;
    bool active = true;
    std::optional<QString> lastUsedAt;
    static ApiKeyInfo fromJson(const json::Object& o);
};

// A new key: the raw text is shown once and lives only in the sheet that asked for it.
struct ApiKeyCreated {
    QString rawKey;
    std::optional<QString> expiresAt;
    static ApiKeyCreated fromJson(const json::Object& o);
    // Overwrites the raw key's characters before it is dropped.
    void wipe();
};

struct CompanyReport {
    std::optional<qint64> rowCount;
    std::optional<QString> totalMinor;
    static CompanyReport fromJson(const json::Object& o);
};

struct SettlementRequested {
    std::optional<QString> confirmDeadline;
    static SettlementRequested fromJson(const json::Object& o);
};
