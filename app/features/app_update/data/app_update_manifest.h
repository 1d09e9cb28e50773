#pragma once

#include <QMap>
#include <QString>

#include <optional>

#include "app/core/json/json_value.h"

// The published description of the newest build.
struct AppUpdateManifest {
    qint64 latestVersionCode = 0;
    qint64 minSupportedVersionCode = 0;
    QString apkUrl;
    QMap<QString, QString> apkUrls;
    QString severity = QStringLiteral("optional");
    std::optional<QString> notes;

    // Nothing when latestVersionCode or a non-empty apkUrl is missing.
    static std::optional<AppUpdateManifest> tryParse(const json::Object& map);
    // The per-key URL when there is a non-empty one, else apkUrl.
    QString downloadUrlFor(const std::optional<QString>& key = std::nullopt) const;
    // An integer as it stands, a real cut toward zero, a trimmed integer text.
    static std::optional<qint64> asInt(const json::Value& v);

    bool operator==(const AppUpdateManifest&) const = default;
};

// The running build. A build number that does not read as an integer leaves the code
// unknown, and an unknown build is never told to update.
struct AppVersion {
    QString versionName;
    std::optional<qint64> versionCode;

    // "1.5.102+252": the name, then the build number after the plus.
    static AppVersion fromPlatform(const QString& version, const QString& fallbackBuild);
    static std::optional<qint64> parseBuildNumber(const QString& text);
    bool operator==(const AppVersion&) const = default;
};

enum class UpdateLevel { none, optional, important, forced };

UpdateLevel resolveUpdateLevel(std::optional<qint64> currentCode, const AppUpdateManifest& manifest);

struct AppUpdateState {
    UpdateLevel level = UpdateLevel::none;
    AppVersion current;
    std::optional<AppUpdateManifest> manifest;  // only when the level is not none
    bool dismissed = false;

    AppUpdateState asDismissed() const {
        AppUpdateState s = *this;
        s.dismissed = true;
        return s;
    }
    bool operator==(const AppUpdateState&) const = default;
};
