/*
 * Declares the three custody pages as widgets on one common frame, which owns the stacked body and
 * the layout each page fills. The inventory and hand-off pages redraw from a state value passed to
 * their private rebuild(); the item page does the same but also follows one controller, which it
 * holds weakly. The raw pointers given out by the accessors lend access without ownership. Work
 * that has to be awaited, such as receiving a hand-off or opening the report, comes back as a
 * QCoro task.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/core/di/provider_scope.h"
#include "app/features/contracts/presentation/controllers/custody_controllers.h"

// The declarations below use these types only through pointers, so forward declarations are enough
// here; code that calls into them needs their own headers.
class AppRouter;
class CustodyCardList;
class PageHeader;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class StateMessage;

// The frame the three custody screens share: an app bar with the title (and a refresh
// action standing in for pull-to-refresh on the desktop), then by phase a spinner, the
// failure with "Retry", or the screen's content.
class CustodyScreenFrame : public QWidget {
    Q_OBJECT
public:
    CustodyScreenFrame(di::ProviderContainer& container, const QString& title, const QIcon& errorIcon, QWidget* parent = nullptr);
    void setActions(std::function<void()> retry, std::function<void()> refresh);
    void addBarAction(QWidget* action);
    void showLoading();
    // The code is optional, so a failure that arrived without one can be shown too.
    void showError(const std::optional<QString>& code);
    void showContent();
    QVBoxLayout* content() const { return content_; }
    StateMessage* errorMessage() const { return error_; }
    QWidget* currentPage() const;
    AppRouter* router() const;
    di::ProviderContainer& container() const { return container_; }

private:
    // Held by reference: the container has to outlive every screen built on it.
    di::ProviderContainer& container_;
    PageHeader* header_;
    QToolButton* refreshButton_;
    QStackedWidget* body_;
    QWidget* loading_;
    StateMessage* error_;
    QWidget* contentPage_;
    QVBoxLayout* content_;
    std::function<void()> retry_;
    std::function<void()> refresh_;
};

// "/custody": the lines in the user's custody.
class MyCustodyScreen : public CustodyScreenFrame {
    Q_OBJECT
public:
    explicit MyCustodyScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    CustodyCardList* list() const { return list_; }
    QLabel* emptyText() const { return empty_; }
    void openLine(int row);
    void openReceive();

private:
    void rebuild(const CustodyInventoryState& state);
    QLabel* heading_;
    QLabel* empty_;
    CustodyCardList* list_;
    // As a member it is destroyed before the QWidget base deletes the child labels and list that
    // rebuild() writes to.
    di::Bindings bindings_{this};
};

// "/custody/receive": the hand-offs waiting for the user's receipt.
class ReceiveHandoffsScreen : public CustodyScreenFrame {
    Q_OBJECT
public:
    explicit ReceiveHandoffsScreen(di::ProviderContainer& container, QWidget* parent = nullptr);
    CustodyCardList* list() const { return list_; }
    QLabel* emptyText() const { return empty_; }
    QLabel* actionError() const { return actionError_; }
    QCoro::Task<void> receive(int row);

private:
    void rebuild(const CustodyHandoffsState& state);
    QLabel* empty_;
    QLabel* actionError_;
    CustodyCardList* list_;
    di::Bindings bindings_{this};
};

// "/custody/items/:id": one line, its movements and the incident report.
class CustodyItemScreen : public CustodyScreenFrame {
    Q_OBJECT
public:
    CustodyItemScreen(di::ProviderContainer& container, QString inventoryId, QWidget* parent = nullptr);
    ~CustodyItemScreen() override;
    QLabel* referenceText() const { return reference_; }
    QLabel* stateText() const { return state_; }
    QPushButton* reportButton() const { return report_; }
    QLabel* actionError() const { return actionError_; }
    QLabel* noHistoryText() const { return noHistory_; }
    CustodyCardList* list() const { return list_; }
    QCoro::Task<void> openReport();

private:
    void follow(const std::shared_ptr<CustodyItemController>& controller);
    void rebuild(const CustodyItemState& state);
    // Gives null once the controller is gone, so test the result before each use and keep the
    // returned pointer for as long as the controller is needed.
    std::shared_ptr<CustodyItemController> controller() const { return controller_.lock(); }

    QString inventoryId_;
    // Weak, so an open screen does not by itself keep the controller alive.
    std::weak_ptr<CustodyItemController> controller_;
    int listenerId_ = 0;
    QWidget* card_;
    QLabel* reference_;
    QLabel* state_;
    QPushButton* report_;
    QLabel* actionError_;
    QLabel* historyHeading_;
    QLabel* noHistory_;
    CustodyCardList* list_;
    di::Bindings bindings_{this};
};

// These builders take no parent, so the caller has to place the returned widget in a parent or
// delete it.
QWidget* buildMyCustodyScreen(di::ProviderContainer& container);
QWidget* buildReceiveHandoffsScreen(di::ProviderContainer& container);
QWidget* buildCustodyItemScreen(di::ProviderContainer& container, const QString& inventoryId);
