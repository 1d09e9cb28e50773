#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// How shared widgets open a page by route name without knowing the router: the shell
// installs a pusher on a widget, and a prompt finds the nearest one above its context.
class NamedRoutePusher : public QObject {
    Q_OBJECT
public:
    using Push = std::function<void(const QString& routeName)>;

    // Replaces any pusher installed on `scope`.
    static NamedRoutePusher* install(QWidget* scope, Push push);
    static NamedRoutePusher* of(const QWidget* context);

    void push(const QString& routeName) const;

private:
    NamedRoutePusher(QWidget* scope, Push push);
    Push push_;
};

// Pushes `routeName` through the nearest pusher; false (and a warning) when there is none.
bool pushNamedRoute(const QWidget* context, const QString& routeName);
