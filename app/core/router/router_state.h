#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QUrl>

#include <any>
#include <optional>

// What a page builder receives: the full location, the path parameters of the matched
// route and the navigation extra (an object handed over by the navigating code).
struct RouterState {
    QUrl uri;
    QString location;  // path and query, as navigated to
    QHash<QString, QString> pathParameters;  // decoded
    QMap<QString, QString> queryParameters;  // decoded
    std::any extra;

    // The path parameter's text, or the empty text when absent.
    QString pathParameter(const QString& name) const { return pathParameters.value(name); }
    std::optional<QString> query(const QString& name) const {
        auto it = queryParameters.constFind(name);
        if (it == queryParameters.cend()) return std::nullopt;
        return *it;
    }
};
