#pragma once

// The author's card over a reel: identity, trust facts or an account warning, follow,
// connect and message, the latest clips and the way to the full page. The sheet is dragged
// between 35 % and the full height; at the top it becomes the full page. It leaves once,
// however often its size is reported, and acts only while its opener is still there.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/core/widgets/draggable_sheet.h"
#include "app/features/profile/reputation/data/public_trust_record.h"
#include "app/features/reels/members/controllers/knight_page_controller.h"

class KnightConnectButton;
class KnightFollowButton;
class ModalOverlay;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the card's standing part shows.
enum class KnightStanding { facts, closed, suspended };
KnightStanding knightStandingOf(const std::optional<PublicTrustRecordDto>& record);
// "4.6 ★", or "—" without a score.
QString knightRatingText(const std::optional<PublicTrustRecordDto>& record);

// Runs its action once: later calls, and calls after the opener went, do nothing.
class KnightCardLeaving {
public:
    explicit KnightCardLeaving(QPointer<QWidget> opener) : opener_(std::move(opener)) {}
    // True when this call left.
    bool leave(const std::function<void()>& close, const std::function<void(QWidget* opener)>& then);
    bool left() const { return left_; }

private:
    QPointer<QWidget> opener_;
    bool left_ = false;
};

class KnightCardBody : public QWidget {
    Q_OBJECT
public:
    KnightCardBody(di::ProviderContainer& container, QString userId, QWidget* parent = nullptr);
    ~KnightCardBody() override;
    std::function<void()> onFullPage;
    std::function<void(const KnightMomentsPage&, const FeedReel&)> onClipTap;
    std::function<void(const QString& conversationId)> onChatOpened;
    QString text() const;  // what the card says, for tests
    QPushButton* messageButton() const { return message_; }

private:
    void rebuild();
    static QCoro::Task<> openChat(QPointer<KnightCardBody> self, std::shared_ptr<class ChatRepository> chats, QString accountId);

    di::ProviderContainer& container_;
    QString userId_;
    QString viewerId_;
    std::shared_ptr<KnightPageController> controller_;
    int listener_ = 0;
    std::optional<QString> trustFor_;
    di::Subscription trust_;
    std::optional<PublicTrustRecordDto> record_;
    QVBoxLayout* column_;
    QPushButton* message_ = nullptr;
    bool messageBusy_ = false;
};

class KnightCardSheet : public DraggableSheet {
    Q_OBJECT
public:
    KnightCardSheet(di::ProviderContainer& container, QString userId, QWidget* opener, QWidget* parent = nullptr);
    KnightCardBody* body() const { return body_; }
    const KnightCardLeaving& leaving() const { return leaving_; }
    void attach(ModalOverlay* overlay) { overlay_ = overlay; }
    void leave(std::function<void(QWidget* opener)> then);

private:
    di::ProviderContainer& container_;
    QString userId_;
    QPointer<ModalOverlay> overlay_;
    KnightCardLeaving leaving_;
    KnightCardBody* body_;
};

// A selection haptic, then the card over `context`'s window.
void showKnightCard(QWidget* context, di::ProviderContainer& container, QString userId);
// Pushes "/knights/<userId>".
void openKnightFullPage(di::ProviderContainer& container, const QString& userId);
