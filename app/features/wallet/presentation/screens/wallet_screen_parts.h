#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

#include "app/core/theme/app_text_style.h"

class AppText;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// Small building blocks the wallet's pages share.
namespace wallet_ui {

// A title row with a back arrow pointing to the start side; `back` runs on a click.
QWidget* pageHeader(const QString& title, std::function<void()> back, QWidget* trailing = nullptr);
// A vertical page that scrolls, with the standard margins; its layout is returned in `column`.
QWidget* scrollPage(QVBoxLayout** column);
QWidget* centredProgress();
// A centred text in the hint style.
QWidget* centredHint(const QString& text);
AppText* text(const QString& text, qreal size, int weight = 400, int maxLines = 1);
// A card with a tinted background around `content`.
QWidget* card(QWidget* content, int padding = 16);
// The page's router: push or go by route name; nothing happens without a router.
void pushNamed(di::ProviderContainer& c, const QString& name, const QHash<QString, QString>& params = {});
void popOr(di::ProviderContainer& c, const QString& fallbackRoute);
void pushLocation(di::ProviderContainer& c, const QString& location);
// Runs a step started from a click that nobody awaits: a failure it did not handle is reported
// under `context`, never lost.
QCoro::Task<> runReported(QCoro::Task<> step, QString context);

}  // namespace wallet_ui
