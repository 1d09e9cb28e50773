#pragma once

// Starting a live (the setup panel), the host's own live and a viewer's screen.

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/merchant/data/merchant_store_repository.h"
#include "app/features/reels/live/presentation/live_room.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;
class QToolButton;

class LiveSetupPanel : public QWidget {
    Q_OBJECT
public:
    // `onStarted` takes the pass of a started live (the host screen opens in place of the
    // panel's page); by default the router replaces the page.
    explicit LiveSetupPanel(di::ProviderContainer& container, std::function<void(const LivePass&)> onStarted = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    bool toggle(const QString& productId);
    const QStringList& selected() const { return selected_; }
    QCoro::Task<> start();
    bool busy() const { return busy_; }

private:
    void showProducts();
    void refresh();
    static QCoro::Task<> loadAvailability(QPointer<LiveSetupPanel> self, std::shared_ptr<ReelLiveRepository> repository);
    static QCoro::Task<> loadProducts(QPointer<LiveSetupPanel> self, std::shared_ptr<MerchantStoreRepository> store);
    static QCoro::Task<> runStart(QPointer<LiveSetupPanel> self);

    di::ProviderContainer& container_;
    std::function<void(const LivePass&)> onStarted_;
    bool busy_ = false;
    std::optional<bool> available_;
    std::optional<std::vector<MerchantProduct>> products_;
    QStringList selected_;
    QLineEdit* title_ = nullptr;
    QVBoxLayout* productRows_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* start_ = nullptr;
};

// The parts both live screens draw over the video.
class LiveScreenBase : public QWidget {
    Q_OBJECT
public:
    LiveScreenBase(di::ProviderContainer& container, bool publishing, QWidget* parent);
    ~LiveScreenBase() override;
    std::shared_ptr<LiveRoomState> room() const { return room_; }
    QCoro::Task<bool> sendChat();
    // Closes the page: the router's back by default.
    std::function<void()> onClose;

protected:
    void build(bool withProducts);
    virtual void render();
    void requestClose();
    void placeVideo();
    void setNotice(const QString& text);
    QCoro::Task<> loadDeal(QString productId);

    di::ProviderContainer& container_;
    std::shared_ptr<LiveRoomState> room_;
    std::map<QString, std::optional<ReelDeal>> deals_;
    QWidget* videoHost_ = nullptr;
    QWidget* video_ = nullptr;
    QWidget* spinner_ = nullptr;
    QLabel* noVideoHere_ = nullptr;
    QWidget* notice_ = nullptr;
    QLabel* noticeText_ = nullptr;
    QLabel* badgeCount_ = nullptr;
    QHBoxLayout* topRow_ = nullptr;
    QVBoxLayout* chatLines_ = nullptr;
    QVBoxLayout* bottom_ = nullptr;
    QLineEdit* chatField_ = nullptr;
    QWidget* chatInput_ = nullptr;

private:
    static QCoro::Task<> runLoadDeal(QPointer<LiveScreenBase> self, std::shared_ptr<MerchantStoreRepository> store, QString productId);
};

class LiveHostScreen : public LiveScreenBase {
    Q_OBJECT
public:
    LiveHostScreen(di::ProviderContainer& container, LivePass pass, QWidget* parent = nullptr);
    QCoro::Task<> go();
    QCoro::Task<> pin(QString productId);
    QCoro::Task<> end();
    bool starting() const { return starting_; }
    bool failed() const { return failed_; }

protected:
    void render() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static QCoro::Task<> runGo(QPointer<LiveHostScreen> self, std::shared_ptr<LiveRoomState> room, di::ProviderContainer* c, LivePass pass);
    static QCoro::Task<> runEnd(QPointer<LiveHostScreen> self, std::shared_ptr<LiveRoomState> room, di::ProviderContainer* c);

    LivePass pass_;
    bool starting_ = true;
    bool failed_ = false;
    QPushButton* endButton_ = nullptr;
    QWidget* chips_ = nullptr;
};

class LiveViewerScreen : public LiveScreenBase {
    Q_OBJECT
public:
    LiveViewerScreen(di::ProviderContainer& container, QString liveId, QWidget* parent = nullptr);
    QCoro::Task<> go();
    const std::optional<LiveRefusal>& refusal() const { return refusal_; }
    const std::optional<ReelLive>& live() const { return live_; }

protected:
    void render() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static QCoro::Task<> runGo(QPointer<LiveViewerScreen> self, std::shared_ptr<LiveRoomState> room, di::ProviderContainer* c, QString liveId);
    void buy(const QString& productId);

    std::optional<ReelLive> live_;
    std::optional<LiveRefusal> refusal_;
    QLabel* hostName_ = nullptr;
    QWidget* pinned_ = nullptr;
};
