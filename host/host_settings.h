#pragma once

// The per-user values the host keeps between runs, under the same key paths the Windows
// edition uses in its registry, in one settings file of the user's configuration folder.

#include <QByteArray>
#include <QString>

#include <optional>

namespace host {

class HostSettings {
public:
    // An empty path picks the user's configuration folder.
    explicit HostSettings(QString filePath = {});

    const QString& filePath() const { return path_; }

    // "Software\CorvelPay\OvaloBrendix" "WindowPlacement" (binary). Nothing when missing or
    // not binary.
    std::optional<QByteArray> readWindowPlacement() const;
    bool writeWindowPlacement(const QByteArray& bytes) const;

    // "Software\Microsoft\Windows\CurrentVersion\Themes\Personalize" "AppsUseLightTheme"
    // (a 32-bit number). Nothing when missing or not a number.
    std::optional<quint32> readAppsUseLightTheme() const;

    static QString defaultFilePath();

private:
    QString path_;
};

}  // namespace host
