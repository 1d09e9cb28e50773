#pragma once

#include <QWidget>

namespace di {
class ProviderContainer;
}

// Shown by money screens instead of their content while the account has no wallet yet;
// its button opens the account activation.
class WalletActivateFirstState : public QWidget {
    Q_OBJECT
public:
    explicit WalletActivateFirstState(di::ProviderContainer& container, QWidget* parent = nullptr);
};
