/*
 * Keeps the window placement and reads the light-theme choice through QSettings in one INI file.
 * The object holds only the path; each call opens the file's settings anew.
 */
#include "host/host_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace host {

namespace {
const QString kPlacementKey = QStringLiteral("HKEY_CURRENT_USER/Software/CorvelPay/OvaloBrendix/WindowPlacement");
const QString kLightThemeKey =
    QStringLiteral("HKEY_CURRENT_USER/Software/Microsoft/Windows/CurrentVersion/Themes/Personalize/AppsUseLightTheme");
}  // namespace

HostSettings::HostSettings(QString filePath) : path_(filePath.isEmpty() ? defaultFilePath() : std::move(filePath)) {}

QString HostSettings::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("CorvelPay/ovalo_brendix.ini"));
}

std::optional<QByteArray> HostSettings::readWindowPlacement() const {
    QSettings s(path_, QSettings::IniFormat);
    QVariant v = s.value(kPlacementKey);
    // Binary values come back from the INI file as QByteArray; plain text typed in by hand comes
    // back as a string and is refused.
    if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
    return v.toByteArray();
}

bool HostSettings::writeWindowPlacement(const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSettings s(path_, QSettings::IniFormat);
    s.setValue(kPlacementKey, bytes);
    // Writes to the file now, so that the status below reflects this write.
    s.sync();
    return s.status() == QSettings::NoError;
}

std::optional<quint32> HostSettings::readAppsUseLightTheme() const {
    QSettings s(path_, QSettings::IniFormat);
    QVariant v = s.value(kLightThemeKey);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    // INI numbers are read back as text, hence the conversion: "1" gives 1, while "dark" or "-1"
    // gives nothing.
    const uint n = v.toString().toUInt(&ok);
    if (!ok) return std::nullopt;
    return quint32(n);
}

}  // namespace host
