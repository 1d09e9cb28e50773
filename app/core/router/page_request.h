#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <any>
#include <optional>

// One named value a page takes from the route: a text, a flag or a number; an invalid
// QVariant means "nothing".
struct PageArg {
    QString name;
    QVariant value;
};

// A page that a route asks for, before any widget exists: which screen, what it takes
// from the location, and the wrappers around it (outermost first).
struct PageRequest {
    QString routeName;  // empty for the routes without a name
    QString page;       // the screen's type name, for example "TradeDetailScreen"
    QList<PageArg> args;
    QStringList wrappers;
    std::any extra;      // handed on as navigated; read it with extraAs<T>()
    QString extraType;   // the record type the page accepts as extra, when it takes one

    QVariant arg(const QString& name) const {
        for (const PageArg& a : args)
            if (a.name == name) return a.value;
        return {};
    }
    // The extra only when it is of type T; any other extra, or none, gives nothing.
    template <class T>
    std::optional<T> extraAs() const {
        if (const T* v = std::any_cast<T>(&extra)) return *v;
        return std::nullopt;
    }
};
