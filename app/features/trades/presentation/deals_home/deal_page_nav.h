#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <any>

class AppRouter;
namespace di {
class ProviderContainer;
}

// How the deal screens move between pages: the router of their container (none in the
// screenshot tool and in widget tests, where navigation does nothing).
namespace deal_nav {

AppRouter* routerOf(di::ProviderContainer& container);
// Pushes a named page and resolves once it is no longer on the stack; at once when it
// could not be pushed.
QCoro::Task<void> pushNamedAndWait(AppRouter* router, QString name, QHash<QString, QString> params = {},
                                   QList<QPair<QString, QString>> query = {}, std::any extra = {});
// Takes the place of the top page.
void replaceNamed(AppRouter* router, const QString& name, const QHash<QString, QString>& params = {},
                  const QList<QPair<QString, QString>>& query = {}, std::any extra = {});
void replaceLocation(AppRouter* router, const QString& location);
// Back when there is a page below, else to `fallback`.
void back(AppRouter* router, const QString& fallbackName);

}  // namespace deal_nav
