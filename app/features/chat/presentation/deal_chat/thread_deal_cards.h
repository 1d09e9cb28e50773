#pragma once

// The two deal cards at the top of a thread: the deal the conversation belongs to (its
// number, amount and status; opens the deal page) and the entry to the conversation's deal
// chat (create it, or open the one that exists). Painted by one painter into one strip, so
// the thread's list stays a plain painted list.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

#include <optional>

#include "app/core/di/async_value.h"
#include "app/core/di/provider.h"
#include "app/features/chat/domain/chat_conversation.h"
#include "app/features/chat/domain/deal_chat.h"
#include "app/features/chat/presentation/thread/chat_message_list.h"
#include "app/features/trades/domain/trade.h"

// The deal of a pinned card, fetched again whenever a card of that id is shown anew.
extern const di::FutureProviderFamily<Trade, QString> pinnedTradeProvider;

namespace pinned_trade {
// Title, else description, else the public number, else "Deal".
QString headline(const Trade& t);
// The formatted amount and the currency ("Egyptian pound" for EGP); none when it does not parse.
std::optional<QString> amountLabel(const Trade& t);
QString statusLabel(const Trade& t);
QColor statusTone(TradeStatus s);
// Number, amount and status joined with " · ", each only when present.
QString detailLine(const Trade& t);
}  // namespace pinned_trade

struct ThreadDealCardsContent {
    std::optional<Trade> pinned;  // none: the pinned card takes no space
    bool showEntry = false;
    std::optional<DealChat> entryDeal;
    bool entryBusy = false;
};

class ThreadDealCardsPainter {
public:
    static constexpr int kPinnedHeight = 60;
    static constexpr int kEntryHeight = 76;
    enum class Hit { none, pinned, entry };

    static int height(const ThreadDealCardsContent& c);
    static QRect pinnedRect(const QRect& r, const ThreadDealCardsContent& c);
    static QRect entryRect(const QRect& r, const ThreadDealCardsContent& c);
    // A busy entry card does not react.
    static Hit hitAt(const QRect& r, const ThreadDealCardsContent& c, const QPoint& pos);
    static void paint(QPainter& p, const QRect& r, const ThreadDealCardsContent& c, bool rtl, int spinnerAngle = 0);
    static QString entryTitle(const ThreadDealCardsContent& c);
    static QString entrySubtitle(const ThreadDealCardsContent& c);
};

// The strip the thread's list shows above its messages: follows the conversation, the
// pinned deal and the conversation's deal state, and acts on clicks.
class ThreadDealCardsStrip : public ChatThreadTopStrip {
    Q_OBJECT
public:
    ThreadDealCardsStrip(di::ProviderContainer& container, const ChatMessageListModel& model, QWidget* parent);
    ~ThreadDealCardsStrip() override;

    int wantedHeight() const override { return ThreadDealCardsPainter::height(content_); }
    const ThreadDealCardsContent& content() const { return content_; }
    void setConversation(const std::optional<ChatConversation>& c);
    void activate(ThreadDealCardsPainter::Hit hit);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void refreshContent();
    // The painted cards' stand-ins for the keyboard and a screen reader, over their places.
    void placeKeys();
    struct Watches;
    class QPushButton* pinnedKey_ = nullptr;
    class QPushButton* entryKey_ = nullptr;
    di::ProviderContainer& container_;
    std::optional<ChatConversation> conversation_;
    ThreadDealCardsContent content_;
    std::unique_ptr<Watches> watches_;
    QTimer* spinner_;
    int spinnerAngle_ = 0;
};

ChatThreadTopStrip* buildThreadDealCards(di::ProviderContainer& container, const ChatMessageListModel& model, QWidget* parent);
