#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace di {
class ProviderContainer;
}

// The screen registry builds pages before they join the window; this page builds its screen
// once it can see the container of the tree it was put into (on joining, showing or polish).
class ContainerScopedPage : public QWidget {
    Q_OBJECT
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    ContainerScopedPage(QString name, Build build);

protected:
    bool event(QEvent* e) override;

private:
    void followPalette();
    Build build_;
    bool built_ = false;
    QPointer<QWidget> screen_;
};
