#include "app/platform/clipboard_service.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

void QtClipboardService::setText(const QString& text) {
    if (auto* c = QGuiApplication::clipboard()) c->setText(text);
}

QString QtClipboardService::text() const {
    auto* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

}  // namespace platform
