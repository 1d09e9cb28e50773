#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/features/wallet/data/deal_wallet_send_repository.h"

class QCheckBox;
class QLabel;

// "Send each sale straight to this account": shown only while payouts are direct and the
// user has an account they can be paid to. It shows the server's value: a flip moves it
// only once the fresh read arrives.
class ProceedsChoiceTile : public QWidget {
    Q_OBJECT
public:
    explicit ProceedsChoiceTile(di::ProviderContainer& container, QWidget* parent = nullptr);
    bool busy() const { return busy_; }
    QCoro::Task<void> set(bool toAccount);
    static QString subtitle(bool on);
    void render();

private:
    di::ProviderContainer& container_;
    bool busy_ = false;
    std::optional<ProceedsChoice> choice_;
    QCheckBox* switch_;
    QLabel* subtitle_;
    di::Bindings bindings_{this};
};
