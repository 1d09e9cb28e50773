#pragma once

// The registry builds pages before they join the window: this page builds its screen once
// it can see the container of the tree it was put into.

#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include "app/core/di/provider_scope.h"

class ChatScopedPage : public QWidget {
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    ChatScopedPage(const QString& name, Build build) {
        setObjectName(name);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        di::ProviderScope::whenAttached(this, [column, build](di::ProviderContainer& c) { column->addWidget(build(c)); });
    }
};
