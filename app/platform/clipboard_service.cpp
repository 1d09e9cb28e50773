/*
 * Reads and writes the system clipboard through Qt. Without a clipboard, writes do nothing and
 * reads give an empty string.
 */
#include "app/platform/clipboard_service.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

void QtClipboardService::setText(const QString& text) {
    if (auto* c = QGuiApplication::clipboard()) c->setText(text);
}

void QtClipboardService::setSensitiveText(const QString& text) {
    auto* c = QGuiApplication::clipboard();
    // Checked before the data is allocated, as nothing would take ownership of it otherwise.
    if (!c) return;
    auto* data = new QMimeData;
    data->setText(text);
    // Read by KDE's and other managers on Linux, and by Windows' clipboard history and cloud sync.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    data->setData(QStringLiteral("ExcludeClipboardContentFromMonitorProcessing"), QByteArray(4, '\0'));
    data->setData(QStringLiteral("CanIncludeInClipboardHistory"), QByteArray(4, '\0'));
    data->setData(QStringLiteral("CanUploadToCloudClipboard"), QByteArray(4, '\0'));
    // Text and markers go in together as one object, which the clipboard then owns; it must not be
    // deleted or used afterwards.
    c->setMimeData(data);
}

QString QtClipboardService::text() const {
    auto* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

}  // namespace platform
