/*
 * Turns the published JSON and the platform's version text into typed values, then ranks the
 * running build against the manifest. Unreadable input becomes an empty optional instead of an
 * exception, and resolveUpdateLevel treats an unknown build as having nothing to install.
 */
#include "app/features/app_update/data/app_update_manifest.h"

#include <cmath>

std::optional<qint64> AppUpdateManifest::asInt(const json::Value& v) {
    if (v.isNumber()) {
        const QString raw = QString::fromLatin1(v.numberText());
        bool ok = false;
        const qint64 whole = raw.toLongLong(&ok);
        // A number such as 12.7 or 1e3 fails the integer read and goes through double, giving 12
        // and 1000.
        if (ok) return whole;
        const std::optional<double> d = v.toDouble();
        // The bound lies below the qint64 maximum of about 9.22e18, so the cast cannot overflow;
        // 9.1e18 written as a real is refused.
        if (!d || !std::isfinite(*d) || std::fabs(*d) > 9.0e18) return std::nullopt;
        return static_cast<qint64>(std::trunc(*d));
    }
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

std::optional<AppUpdateManifest> AppUpdateManifest::tryParse(const json::Object& map) {
    const std::optional<qint64> latest = asInt(map.value(u"latestVersionCode"));
    const json::Value& url = map.value(u"apkUrl");
    if (!latest || !url.isString() || url.toString().isEmpty()) return std::nullopt;
    AppUpdateManifest m;
    m.latestVersionCode = *latest;
    m.apkUrl = url.toString();
    // With the default of 0, no build numbered 0 or higher is ever forced.
    m.minSupportedVersionCode = asInt(map.value(u"minSupportedVersionCode")).value_or(0);
    const json::Value& severity = map.value(u"severity");
    // Lower-cased because resolveUpdateLevel compares with "important" exactly; a severity that is
    // not text keeps the default.
    if (severity.isString()) m.severity = severity.toString().toLower();
    const json::Value& notes = map.value(u"notes");
    if (notes.isString() && !notes.toString().isEmpty()) m.notes = notes.toString();
    const json::Value& urls = map.value(u"apkUrls");
    if (urls.isObject()) {
        for (const auto& [key, value] : urls.toObject())
            if (value.isString() && !value.toString().isEmpty()) m.apkUrls.insert(key, value.toString());
    }
    return m;
}

QString AppUpdateManifest::downloadUrlFor(const std::optional<QString>& key) const {
    if (key) {
        // QMap::value gives an empty string for an absent key, so one test covers both a missing
        // and an empty entry.
        const QString u = apkUrls.value(*key);
        if (!u.isEmpty()) return u;
    }
    return apkUrl;
}

std::optional<qint64> AppVersion::parseBuildNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

AppVersion AppVersion::fromPlatform(const QString& version, const QString& fallbackBuild) {
    AppVersion v;
    // In "1.5.102+252" the plus is at index 7: left(7) is the name and mid(8) the build. The
    // fallback build counts only when there is no plus.
    const qsizetype plus = version.indexOf(QLatin1Char('+'));
    v.versionName = plus < 0 ? version : version.left(plus);
    v.versionCode = parseBuildNumber(plus < 0 ? fallbackBuild : version.mid(plus + 1));
    return v;
}

// The minimum is tested first, so it wins even when it exceeds the latest code. With minimum 200
// and latest 252, build 199 is forced, 200 to 251 follow the severity, and 252 gets none.
UpdateLevel resolveUpdateLevel(std::optional<qint64> currentCode, const AppUpdateManifest& manifest) {
    if (!currentCode) return UpdateLevel::none;
    if (*currentCode < manifest.minSupportedVersionCode) return UpdateLevel::forced;
    if (*currentCode >= manifest.latestVersionCode) return UpdateLevel::none;
    if (manifest.severity == QStringLiteral("important")) return UpdateLevel::important;
    return UpdateLevel::optional;
}
