/*
 * Keeps one list widget and at most one message widget in a column and lets the provider's state
 * choose between them. Retry and the refresh key merely invalidate the provider; what follows
 * comes back through the binding into apply.
 */
#pragma once

// A store-operations list that follows one list provider: a spinner before the first value,
// the failure with "Retry", the empty message, or the painted list with the rows. While a
// reload runs the rows stay. F5 stands in for pull-to-refresh.

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/widgets/domain_panels.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

template <class T>
class OpsListPane : public QWidget {
public:
    // provider, list, show and emptyText are used without a null check, so the caller has to set
    // all four.
    struct Options {
        const di::FutureProvider<std::vector<T>>* provider = nullptr;
        QWidget* list = nullptr;  // shown while there are rows
        std::function<void(const std::vector<T>&)> show;
        std::function<QString()> emptyText;
        QString emptyIcon;
        bool refreshKey = true;
    };

    OpsListPane(di::ProviderContainer& c, Options o) : c_(&c), o_(std::move(o)) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(12, 8, 12, 0);
        layout_->addWidget(o_.list);
        di::ProviderContainer* container = c_;
        const di::FutureProvider<std::vector<T>>* provider = o_.provider;
        if (o_.refreshKey) {
            auto* refresh = new QShortcut(QKeySequence::Refresh, this);
            QObject::connect(refresh, &QShortcut::activated, this, [container, provider] { container->invalidate(*provider); });
        }
        // Bound last, because apply needs the layout and the list in place.
        di::bindTo<di::AsyncValue<std::vector<T>>>(bindings_, c, *provider, [this](const di::AsyncValue<std::vector<T>>& v) { apply(v); });
    }

private:
    void apply(const di::AsyncValue<std::vector<T>>& v) {
        QWidget* next = nullptr;
        di::ProviderContainer* container = c_;
        const di::FutureProvider<std::vector<T>>* provider = o_.provider;
        // The order matters. An error counts only once loading has ended, so a retry goes back to
        // the spinner, or to the rows if there is earlier data. A settled error hides the rows
        // even when data is still held.
        if (v.hasError() && !v.isLoading())
            next = new DomainMessage(ops_text::loadFailed(), [container, provider] { container->invalidate(*provider); }, QStringLiteral("cloud_off"));
        else if (!v.hasData())
            next = ops_ui::loading();
        else if (v.data()->empty())
            next = new DomainMessage(o_.emptyText(), {}, o_.emptyIcon);
        else
            o_.show(*v.data());
        // The old message goes before the new one is added, so two are not stacked.
        if (message_) delete message_.data();
        message_ = next;
        o_.list->setVisible(next == nullptr);
        if (next) {
            next->setObjectName(QStringLiteral("opsListMessage"));
            layout_->addWidget(next);
            workspace_ui::showWithParent(next);
        }
    }

    di::ProviderContainer* c_;
    Options o_;
    QVBoxLayout* layout_;
    QPointer<QWidget> message_;
    // Declared last and so destroyed first, before the members that apply uses.
    di::Bindings bindings_{this};
};
