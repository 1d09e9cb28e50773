/*
 * Declares the screen that turns a link token into an invitation and then into an open deal; its
 * state is one error, one summary and one joining flag, read together by render().
 */
#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/json/json_value.h"
#include "app/features/trades/data/deal_v2_repository.h"

class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QLabel;
namespace di {
class ProviderContainer;
}

// Opens a deal invitation link: the invitation, then joining the deal as its counterparty.
class DealLinkResolverScreen : public QWidget {
    Q_OBJECT
public:
    DealLinkResolverScreen(di::ProviderContainer& container, QString token, QWidget* parent = nullptr);

    const std::optional<QString>& error() const { return error_; }
    const std::optional<json::Object>& summary() const { return summary_; }
    bool joining() const { return joining_; }
    // Started by the constructor; callers need not call it.
    QCoro::Task<void> resolve();
    QCoro::Task<void> join();

Q_SIGNALS:
    // The deal page to open in this screen's place.
    void openDeal(const QString& tradeId);
    void goHome();

private:
    void render();
    di::ProviderContainer& container_;
    QString token_;
    std::optional<QString> error_;
    // Empty while loading and after a failure; join() needs it filled.
    std::optional<json::Object> summary_;
    bool joining_ = false;
    // Pages by index: 0 loading, 1 error, 2 invitation.
    QStackedWidget* body_;
    QLabel* errorText_;
    // Emptied and refilled by render().
    QVBoxLayout* join_;
};

QWidget* buildDealLinkResolverScreen(di::ProviderContainer& container, const QString& token);
