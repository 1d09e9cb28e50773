#pragma once

// Shared pieces of the deal tests: a repository whose reads wait for the test, a
// recording page host and a shared-client factory.

#include <QObject>
#include <QTimer>
#include <QStringList>

#include <QCoro/QCoroSignal>

#include <deque>
#include <memory>

#include "app/core/network/dio_client.h"
#include "app/core/network/forced_logout_signal.h"
#include "app/core/network/token_refresher.h"
#include "app/features/trades/data/mock_trade_repository.h"
#include "app/features/trades/presentation/controllers/trade_detail_state.h"
#include "tests/core/network/memory_session_storage.h"

// Opens once; the reads waiting on it go on at the next turn of the event loop.
class Gate {
public:
    Gate() { timer_.setSingleShot(true); }
    void open() {
        opened_ = true;
        timer_.start(0);
    }
    bool isOpen() const { return opened_; }
    QTimer* timer() { return &timer_; }

private:
    bool opened_ = false;
    QTimer timer_;
};

inline QCoro::Task<void> waitFor(std::shared_ptr<Gate> gate) {
    if (!gate || gate->isOpen()) co_return;
    co_await qCoro(gate->timer(), &QTimer::timeout);
}

// The in-memory deals, with reads that can be held back and failures that can be queued.
class ScriptedTradeRepository : public MockTradeRepository {
public:
    std::deque<std::shared_ptr<Gate>> fetchGates;      // one per fetchTrade, in order
    std::deque<std::shared_ptr<Gate>> listGates;       // one per fetchTrades
    std::deque<std::optional<QString>> fetchFailures;  // a code fails that fetchTrade
    std::deque<std::optional<QString>> writeFailures;  // a code fails that acceptTrade
    std::optional<TradeStatus> statusOverride;         // what fetchTrade reports, when set
    int fetches = 0;

    QCoro::Task<Trade> fetchTrade(QString id) override {
        ++fetches;
        std::shared_ptr<Gate> gate;
        if (!fetchGates.empty()) {
            gate = fetchGates.front();
            fetchGates.pop_front();
        }
        std::optional<QString> failure;
        if (!fetchFailures.empty()) {
            failure = fetchFailures.front();
            fetchFailures.pop_front();
        }
        auto wait = waitFor(gate);
        co_await std::move(wait);
        if (failure) throw TradeException(*failure);
        auto read = MockTradeRepository::fetchTrade(id);
        Trade t = co_await std::move(read);
        if (statusOverride) t.status = *statusOverride;
        co_return t;
    }

    QCoro::Task<TradeListResult> fetchTrades(std::optional<QString> search) override {
        std::shared_ptr<Gate> gate;
        if (!listGates.empty()) {
            gate = listGates.front();
            listGates.pop_front();
        }
        // Read first, answer later: the answer is as old as the moment it was asked.
        auto read = MockTradeRepository::fetchTrades(search);
        TradeListResult result = co_await std::move(read);
        auto wait = waitFor(gate);
        co_await std::move(wait);
        co_return result;
    }

    QCoro::Task<Trade> acceptTrade(QString id) override {
        if (!writeFailures.empty()) {
            const std::optional<QString> failure = writeFailures.front();
            writeFailures.pop_front();
            if (failure) throw TradeException(*failure);
        }
        auto write = MockTradeRepository::acceptTrade(id);
        co_return co_await std::move(write);
    }
};

// Records what the page asked of its screen and answers its questions.
class RecordingUi : public TradeDetailUi {
public:
    QStringList snacks;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> textAnswers;
    std::vector<TradeDetailDialog> dialogs;
    QStringList pushed, replaced;
    int settingsOpened = 0;
    std::function<void()> onSettings;
    int cardNotices = 0;

    void showSnack(const QString& text) override { snacks << text; }
    QCoro::Task<bool> confirm(TradeDetailDialog d) override {
        dialogs.push_back(d);
        bool yes = !confirmAnswers.empty() && confirmAnswers.front();
        if (!confirmAnswers.empty()) confirmAnswers.pop_front();
        co_return yes;
    }
    QCoro::Task<std::optional<QString>> promptText(TradeDetailTextPrompt) override {
        std::optional<QString> a;
        if (!textAnswers.empty()) {
            a = textAnswers.front();
            textAnswers.pop_front();
        }
        co_return a;
    }
    QCoro::Task<void> openDealSettings() override {
        ++settingsOpened;
        if (onSettings) onSettings();
        co_return;
    }
    void pushLocation(const QString& l) override { pushed << l; }
    void replaceLocation(const QString& l) override { replaced << l; }
    void openDealChat(const QString& id) override { pushed << QStringLiteral("chat:") + id; }
    QCoro::Task<void> share(QString text) override {
        snacks << QStringLiteral("share:") + text;
        co_return;
    }
    QCoro::Task<bool> inviteCounterparty(QString) override { co_return false; }
    void showSellerCardNotice() override { ++cardNotices; }
};

// The shared client against a loopback backend, with a signed-in token.
inline std::shared_ptr<HttpClient> sharedClientFor(const QString& baseUrl,
                                                   MoneyExitInterceptor::RouteLookup exits = nullptr,
                                                   MoneyExitInterceptor::ReadAuthorizer authorizer = nullptr) {
    auto storage = std::make_shared<MemorySessionStorage>();
    storage->token = QStringLiteral("session-token-1");
    auto refresher = std::make_shared<TokenRefresher>(buildPlainClient(apiClientOptions(baseUrl)), storage);
    if (!authorizer) authorizer = [] { return MoneyExitAuthorizer(); };
    return buildDioClient(apiClientOptions(baseUrl), std::make_shared<ForcedLogoutSignal>(), [] {}, storage, refresher,
                          authorizer, exits);
}
