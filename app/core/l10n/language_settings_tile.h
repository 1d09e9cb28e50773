#pragma once

#include "app/core/di/provider_scope.h"

#include <QWidget>

class QLabel;
class LanguageChoice;
namespace di {
class ProviderContainer;
}

// The language card of the account profile: a heading and one choice per language.
// Tapping the unselected choice switches the whole application at once.
class LanguageSettingsTile : public QWidget {
public:
    explicit LanguageSettingsTile(di::ProviderContainer& container, QWidget* parent = nullptr);

private:
    void rebuild(const QString& activeCode);
    void choose(const QString& code);

    di::ProviderContainer& container_;
    QLabel* title_ = nullptr;
    QList<LanguageChoice*> choices_;
    di::Bindings bindings_{this};  // last: subscriptions end before the members go
};
