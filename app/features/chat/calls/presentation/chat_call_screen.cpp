/*
 * Draws the call page and rebuilds it from the call controller's state. Each state is mapped to a
 * face (outgoing, incoming, in call or none), and rebuild() throws the old body away and builds a
 * new one with the peer, the status or running timer, any video views and the buttons that fit.
 * The buttons change nothing on the page themselves: they start operations on the controller,
 * whose next state brings the next rebuild. When the call becomes idle the page pops itself off
 * the router, after checking again on a later turn.
 */
#include "app/features/chat/calls/presentation/chat_call_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/theme/app_palette.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/user_content.h"
#include "app/features/chat/calls/presentation/chat_call_controller.h"
#include "app/features/chat/calls/presentation/chat_call_labels.h"
#include "app/features/chat/presentation/media/chat_remote_pictures.h"
#include "app/core/widgets/app_symbols.h"

namespace {

constexpr QRgb kCallScreenRed = 0xFFE26B6B;
constexpr QRgb kCallScreenGreen = 0xFF4DD2B5;

QString callScreenConnecting() {
    return tr2(QStringLiteral("جارٍ توصيل المكالمة…"), QStringLiteral("Connecting…"));
}
// An ended call without a reason reads as a plain "Call ended".
QString callScreenEndText(const ActiveCallState& s) {
    return chatCallErrorLabel(s.endedReasonCode.value_or(QStringLiteral("call_ended")));
}
QString callScreenHangupLabel() { return tr2(QStringLiteral("إنهاء المكالمة"), QStringLiteral("End call")); }

}  // namespace

ChatCallFace chatCallFaceFor(const ActiveCallState& s) {
    switch (s.phase) {
        case ChatCallPhase::dialing:
        case ChatCallPhase::ringingOutgoing: return ChatCallFace::outgoing;
        case ChatCallPhase::ringingIncoming: return ChatCallFace::incoming;
        case ChatCallPhase::connecting:
        case ChatCallPhase::inCall: return ChatCallFace::inCall;
        case ChatCallPhase::ended:
            // An ended call keeps the face it had. A connection time proves it got through, so it
            // stays on the in-call face; otherwise the direction decides between the two ringing
            // faces.
            if (s.connectedAt) return ChatCallFace::inCall;
            return s.direction == ChatCallDirection::incoming ? ChatCallFace::incoming : ChatCallFace::outgoing;
        case ChatCallPhase::idle: break;
    }
    // Idle has no face, which rebuild() takes as the sign to close the page.
    return ChatCallFace::none;
}

QString chatCallStatusText(const ActiveCallState& s, ChatCallFace face) {
    // Tested before the face, so the reason for the end shows on whichever face the call finished
    // with.
    if (s.phase == ChatCallPhase::ended) return callScreenEndText(s);
    switch (face) {
        case ChatCallFace::outgoing:
            if (s.phase == ChatCallPhase::dialing) return tr2(QStringLiteral("جارٍ الاتصال…"), QStringLiteral("Calling…"));
            if (s.phase == ChatCallPhase::ringingOutgoing) return tr2(QStringLiteral("يرن…"), QStringLiteral("Ringing…"));
            // A phase that doesn't belong to the given face falls back to the connecting text.
            // chatCallFaceFor doesn't produce such a pair, but the face is a separate argument
            // here.
            return callScreenConnecting();
        case ChatCallFace::incoming:
            if (s.phase == ChatCallPhase::ringingIncoming)
                return s.isVideo() ? tr2(QStringLiteral("مكالمة فيديو واردة"), QStringLiteral("Incoming video call"))
                                   : tr2(QStringLiteral("مكالمة واردة"), QStringLiteral("Incoming call"));
            return callScreenConnecting();
        case ChatCallFace::inCall:
            // Empty on purpose: rebuild() puts the timer where the status would be.
            if (s.phase == ChatCallPhase::inCall) return QString();  // the running timer
            return callScreenConnecting();
        case ChatCallFace::none: break;
    }
    return QString();
}

ChatCallControlButton::ChatCallControlButton(const QString& key, const QString& icon, const QString& label,
                                             std::function<void()> action, bool highlighted, int diameter,
                                             std::optional<QColor> background, QWidget* parent)
    : QWidget(parent), highlighted_(highlighted) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    button_ = new QToolButton(this);
    button_->setObjectName(key);
    // The icon takes two fifths of the button, rounded down: 24 px in a 60 px button, 27 px in a
    // 68 px one.
    symbols::setGlyph(button_, icon, diameter * 2 / 5);
    button_->setFixedSize(diameter, diameter);
    button_->setAccessibleName(label);
    // An explicit background wins over the highlight and always goes with a white icon. Without
    // one, a highlighted button is light with a dark icon and a normal button dark with a light
    // icon.
    const QColor bg = background ? fillUnder(*background, Qt::white) : (highlighted ? QColor(0xEE, 0xEE, 0xF2) : QColor(0x2A, 0x2D, 0x36));
    const QColor fg = background ? QColor(Qt::white) : (highlighted ? QColor(0x15, 0x17, 0x1C) : QColor(0xF2, 0xF2, 0xF5));
    // The first arg() call fills both colours at once, the second the radius. Half the diameter as
    // radius makes the square button a circle.
    button_->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:%2;border:none;border-radius:%3px}"
                                          "QToolButton:disabled{color:#6B6F7A}")
                               .arg(bg.name(), fg.name())
                               .arg(diameter / 2));
    // An empty action leaves the button unconnected, so a click can't call an empty std::function.
    if (action) connect(button_, &QToolButton::clicked, this, [action] { action(); });
    label_ = new QLabel(this);
    label_->setStyleSheet(QStringLiteral("color:#C9CBD3;font-size:12px"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setMaximumWidth(diameter + 24);
    // The caption may be 24 px wider than the button, 84 px under a 60 px one, and is shortened
    // beyond that. The accessible name set above keeps the full text.
    label_->setText(label_->fontMetrics().elidedText(label, Qt::ElideRight, diameter + 24));
    column->addWidget(button_, 0, Qt::AlignHCenter);
    column->addWidget(label_, 0, Qt::AlignHCenter);
}

// Read from the accessible name, as the visible caption may have been shortened.
QString ChatCallControlButton::label() const { return button_->accessibleName(); }

// The time source is passed in so the page can use the app's chat clock. An empty function falls
// back to the system time.
ChatCallTimer::ChatCallTimer(QDateTime connectedAt, std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent), connectedAt_(std::move(connectedAt)), now_(std::move(now)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("chatCallTimer"));
    label_->setLayoutDirection(Qt::LeftToRight);
    label_->setStyleSheet(QStringLiteral("color:#B5B8C2;font-size:15px"));
    row->addWidget(label_, 0, Qt::AlignHCenter);
    ticker_ = new QTimer(this);
    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, [this] { tick(); });
    ticker_->start();
    // The first tick comes by hand; otherwise the label would stay blank for a second after every
    // rebuild.
    tick();
}

void ChatCallTimer::tick() {
    // The elapsed time is worked out afresh from the connection time and not counted up. Late or
    // skipped ticks add no error, and a timer made by a rebuild goes on from the right value. A
    // connection time ahead of the clock shows "00:00".
    const qint64 secs = connectedAt_.secsTo(now_ ? now_() : QDateTime::currentDateTime());
    // Left to right in both languages: the digits read as a clock.
    label_->setText(QChar(0x2066) + formatCallDuration(secs) + QChar(0x2069));
}

QString ChatCallTimer::text() const {
    QString t = label_->text();
    // Takes out the two direction marks added by tick(), so callers get the bare digits.
    t.remove(QChar(0x2066)).remove(QChar(0x2069));
    return t;
}

ChatCallScreen::ChatCallScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("ChatCallScreen"));
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    controller_ = container.read(chatCallControllerProvider.notifier);
    // A picture that arrives redraws the face on the next turn (never inside a rebuild).
    pictures_ = std::make_unique<ChatRemotePictureWatch>(container, [self = QPointer<ChatCallScreen>(this)] {
        // One flag covers all pictures that arrive before the queued turn, so several arrivals
        // cost one rebuild.
        if (!self || self->pictureRebuildQueued_) return;
        self->pictureRebuildQueued_ = true;
        QTimer::singleShot(0, self, [self] {
            if (!self) return;
            // Cleared before the rebuild, so that a picture reported during it can queue another
            // one.
            self->pictureRebuildQueued_ = false;
            self->rebuild(self->controller_->state());
        });
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Bound last, since rebuild() needs the layout, the controller and the picture watch.
    di::bindTo<ActiveCallState>(bindings_, container, chatCallControllerProvider, [this](const ActiveCallState& s) { rebuild(s); });
}

ChatCallScreen::~ChatCallScreen() = default;

QString ChatCallScreen::statusText() const {
    // While the timer runs it takes the place of the status line. Both pointers are null when the
    // face shows neither, which gives an empty text.
    if (timer_) return timer_->text();
    return status_ ? status_->text() : QString();
}

void ChatCallScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1B, 0x1E, 0x26));
    g.setColorAt(1, QColor(0x08, 0x09, 0x0C));
    p.fillRect(rect(), g);
}

// The page is left only through the call's own buttons.
void ChatCallScreen::keyPressEvent(QKeyEvent* event) {
    // Accepting the key ends it here. Passed on, it would travel up to parent widgets, which could
    // treat it as a request to go back.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Adds the peer's block to the column. It writes status_ as a side effect, so rebuild() must have
// cleared that pointer first.
void ChatCallScreen::buildPeerHeader(QVBoxLayout* column, const ActiveCallState& s, const QString& status, bool compact) {
    // The compact form is used on the in-call face of a video call, to leave more of the picture
    // free.
    const int size = compact ? 72 : 112;
    auto* avatar = new QLabel(body_);
    avatar->setObjectName(QStringLiteral("chatCallPeerAvatar"));
    avatar->setFixedSize(size, size);
    avatar->setAlignment(Qt::AlignCenter);
    // The peer's picture once it is here; the person symbol while it loads, when it
    // fails and when there is no address.
    const QPixmap picture =
        s.peerAvatarUrl ? chatRoundPicture(pictures_->bytes(*s.peerAvatarUrl), size, devicePixelRatioF()) : QPixmap();
    // Tells from outside whether the real picture or the person symbol is showing.
    avatar->setProperty("hasPicture", !picture.isNull());
    if (!picture.isNull()) avatar->setPixmap(picture);
    else symbols::setGlyph(avatar, u"person", size / 2);
    avatar->setStyleSheet(QStringLiteral("background:#2A2D36;color:#C9CBD3;border-radius:%1px").arg(size / 2));
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    // An unknown name adds no label at all, so no empty gap is left in the column.
    if (!s.peerName.isEmpty()) {
        auto* name = new QLabel(body_);
        name->setObjectName(QStringLiteral("chatCallPeerName"));
        markUserContent(name);
        name->setStyleSheet(QStringLiteral("color:#FFFFFF;font-weight:700;font-size:%1px").arg(compact ? 20 : 26));
        name->setAlignment(Qt::AlignCenter);
        name->setText(name->fontMetrics().elidedText(s.peerName, Qt::ElideRight, 320));
        column->addWidget(name, 0, Qt::AlignHCenter);
    }
    // With an empty status, status_ stays null and the timer can follow directly below the name.
    if (!status.isEmpty()) {
        status_ = new QLabel(status, body_);
        status_->setObjectName(QStringLiteral("chatCallStatus"));
        status_->setStyleSheet(QStringLiteral("color:#B5B8C2;font-size:15px"));
        status_->setAlignment(Qt::AlignCenter);
        column->addWidget(status_, 0, Qt::AlignHCenter);
    }
}

void ChatCallScreen::buildInCallControls(QVBoxLayout* column, const ActiveCallState& s) {
    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    // The buttons hold the controller weakly, so a body that is still waiting for its deferred
    // deletion doesn't keep it alive.
    std::weak_ptr<ChatCallController> weak = controller_;
    // Turns a controller method without arguments into a click action. The task it returns is
    // dropped; the result comes back as a new state, which redraws the buttons.
    auto run = [weak](QCoro::Task<> (ChatCallController::*op)()) {
        return [weak, op] {
            if (auto c = weak.lock()) {
                auto t = ((*c).*op)();
                Q_UNUSED(t);
            }
        };
    };
    row->addStretch();
    // Icon, caption and highlight all come from the state and not from the click, so the button
    // changes only when the controller reports the new value.
    row->addWidget(new ChatCallControlButton(
        QStringLiteral("chatCallMuteButton"), s.micMuted ? QStringLiteral("mic_off") : QStringLiteral("mic"),
        s.micMuted ? tr2(QStringLiteral("إلغاء الكتم"), QStringLiteral("Unmute")) : tr2(QStringLiteral("كتم الصوت"), QStringLiteral("Mute")),
        run(&ChatCallController::toggleMute), s.micMuted, 60, std::nullopt, body_));
    row->addWidget(new ChatCallControlButton(
        QStringLiteral("chatCallSpeakerButton"), s.speakerOn ? QStringLiteral("volume_up") : QStringLiteral("hearing"),
        s.speakerOn ? tr2(QStringLiteral("مكبّر الصوت"), QStringLiteral("Speaker")) : tr2(QStringLiteral("سمّاعة الأذن"), QStringLiteral("Earpiece")),
        run(&ChatCallController::toggleSpeaker), s.speakerOn, 60, std::nullopt, body_));
    if (s.isVideo()) {
        // The highlight is reversed compared with the speaker button: it marks the camera being
        // off, as the mute button marks the microphone being off.
        row->addWidget(new ChatCallControlButton(
            QStringLiteral("chatCallCameraButton"), s.cameraOn ? QStringLiteral("videocam") : QStringLiteral("videocam_off"),
            s.cameraOn ? tr2(QStringLiteral("إيقاف الكاميرا"), QStringLiteral("Camera off"))
                       : tr2(QStringLiteral("تشغيل الكاميرا"), QStringLiteral("Camera on")),
            run(&ChatCallController::toggleCamera), !s.cameraOn, 60, std::nullopt, body_));
        auto* flip = new ChatCallControlButton(QStringLiteral("chatCallSwitchCameraButton"), QStringLiteral("cameraswitch"),
                                               tr2(QStringLiteral("تبديل الكاميرا"), QStringLiteral("Switch camera")),
                                               run(&ChatCallController::switchCamera), false, 60, std::nullopt, body_);
        // There is no camera to switch while the picture is off, so the button stays visible but
        // disabled.
        flip->button()->setEnabled(s.cameraOn);
        row->addWidget(flip);
    }
    row->addWidget(new ChatCallControlButton(QStringLiteral("chatCallHangupButton"), QStringLiteral("call_end"), callScreenHangupLabel(),
                                             run(&ChatCallController::hangup), false, 60, QColor(kCallScreenRed), body_));
    row->addStretch();
    column->addLayout(row);
}

namespace {
// A refused permission speaks its own text; anything else the try-again text.
QCoro::Task<> callScreenAnswer(QPointer<ChatCallScreen> screen, std::shared_ptr<ChatCallController> controller) {
    // The page may close while answering is still in progress. The controller is held by the
    // coroutine itself, and the screen is looked at again only through its QPointer.
    std::optional<QString> failure;
    try {
        auto a = controller->answer();
        co_await std::move(a);
    } catch (const ChatCallException& e) {
        // Call exceptions have a code with its own text, for instance the one for a missing
        // microphone.
        failure = chatCallErrorLabel(e.code());
    } catch (...) {
        failure = chatCallTryAgainText();
    }
    if (failure && screen) showAppSnack(screen, *failure);
}
}  // namespace

void ChatCallScreen::answerPressed() {
    // The handle is dropped while the coroutine runs on, so callScreenAnswer has to deal with
    // every exception itself.
    auto t = callScreenAnswer(QPointer<ChatCallScreen>(this), controller_);
    Q_UNUSED(t);
}

void ChatCallScreen::rebuild(const ActiveCallState& s) {
    const ChatCallFace face = chatCallFaceFor(s);
    face_ = face;
    // The old face leaves the page now and goes once the click that may have changed the
    // call has returned.
    if (body_) {
        body_->hide();
        // Taking the body out of its parent also takes it out of the page's layout, so the new
        // body doesn't share the space with it until the deletion.
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    // Both pointed into the old body. They are set again below only if the new face has such a
    // line.
    status_ = nullptr;
    timer_ = nullptr;
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("chatCallBody"));
    layout()->addWidget(body_);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(24, 32, 24, 32);
    // The page can't close from here, as the state change is still being delivered. It shows an
    // empty body and checks again on the next turn.
    if (face == ChatCallFace::none) {
        QTimer::singleShot(0, this, [self = QPointer<ChatCallScreen>(this)] {
            if (self) self->closeIfIdle();
        });
        return;
    }
    const bool ended = s.phase == ChatCallPhase::ended;
    // May be null, for example before the media has been set up, so each use below tests it.
    std::shared_ptr<ChatCallMediaSession> media = controller_->mediaSession();
    // A live video (when the session has one) fills the page behind everything.
    if (face != ChatCallFace::incoming && s.isVideo() && !ended && media) {
        // In the call the peer's video fills the page; while calling out it is the user's own
        // camera, if that is on. The session may also return no view, and then the gradient stays.
        QWidget* background = face == ChatCallFace::inCall ? media->remoteVideoView(body_)
                                                           : (s.cameraOn ? media->localVideoView(body_) : nullptr);
        if (background) {
            background->setObjectName((face == ChatCallFace::inCall ? QStringLiteral("remoteVideo-") : QStringLiteral("outgoingPreview-")) +
                                      QString::number(s.mediaRevision));
            // The view is not part of the column: it gets its place by hand and is lowered so that
            // the texts and buttons stay above it.
            background->setGeometry(body_->rect());
            background->lower();
        }
    }
    const QString status = chatCallStatusText(s, face);
    if (face == ChatCallFace::inCall) {
        // The user's own picture is a small window over the peer's, there only while the camera is
        // on and the call is live.
        if (s.isVideo() && s.cameraOn && !ended && media) {
            if (QWidget* preview = media->localVideoView(body_)) {
                preview->setObjectName(QStringLiteral("localPreview-") + QString::number(s.mediaRevision));
                preview->setFixedSize(104, 152);
                // The preview sits in the top corner where reading starts, 16 px from the edges.
                // Right to left on a 400 px page that is x = 400 - 104 - 16 = 280.
                preview->move(layoutDirection() == Qt::RightToLeft ? width() - 104 - 16 : 16, 16);
                preview->raise();
            }
        }
        column->addStretch(1);
        // The status goes in only while connecting or after the end. In between it would be empty
        // anyway, as the timer stands in for it.
        buildPeerHeader(column, s, ended || s.phase == ChatCallPhase::connecting ? status : QString(), s.isVideo());
        // The timer needs a running call and a known connection time. Once the call has ended it
        // is gone, and the reason takes its place.
        if (!ended && s.phase == ChatCallPhase::inCall && s.connectedAt) {
            // The timer's function holds the clock itself, so each tick can read it without going
            // back to the container.
            std::shared_ptr<ChatClock> clock = container_.read(chatClockProvider);
            timer_ = new ChatCallTimer(*s.connectedAt, [clock] { return clock->now(); }, body_);
            column->addWidget(timer_, 0, Qt::AlignHCenter);
        }
        column->addStretch(2);
        // An ended call gets no controls: nothing is left to mute or hang up while the reason is
        // being shown.
        if (!ended) buildInCallControls(column, s);
        return;
    }
    // Stretches of 2 above and 3 below place the peer a little over the middle, with the buttons
    // at the bottom.
    column->addStretch(2);
    buildPeerHeader(column, s, status, false);
    column->addStretch(3);
    if (face == ChatCallFace::outgoing) {
        // Dialing and ringing share this one button. After the end only the peer and the reason
        // remain.
        if (!ended) {
            std::weak_ptr<ChatCallController> weak = controller_;
            column->addWidget(new ChatCallControlButton(QStringLiteral("chatCallHangupButton"), QStringLiteral("call_end"),
                                                        callScreenHangupLabel(),
                                                        [weak] {
                                                            if (auto c = weak.lock()) {
                                                                auto t = c->hangup();
                                                                Q_UNUSED(t);
                                                            }
                                                        },
                                                        false, 68, QColor(kCallScreenRed), body_),
                              0, Qt::AlignHCenter);
        }
        return;
    }
    // The buttons exist only while the call is ringing. If it ended unanswered, the face stays
    // incoming but offers nothing to press.
    if (s.phase != ChatCallPhase::ringingIncoming) return;
    auto* row = new QHBoxLayout();
    std::weak_ptr<ChatCallController> weak = controller_;
    row->addStretch();
    row->addWidget(new ChatCallControlButton(QStringLiteral("chatCallDeclineButton"), QStringLiteral("call_end"),
                                             tr2(QStringLiteral("رفض"), QStringLiteral("Decline")),
                                             [weak] {
                                                 if (auto c = weak.lock()) {
                                                     auto t = c->decline();
                                                     Q_UNUSED(t);
                                                 }
                                             },
                                             false, 68, QColor(kCallScreenRed), body_));
    row->addStretch();
    // Answering goes through the page and not straight to the controller like declining, because a
    // failure has to be shown as a message over this screen.
    row->addWidget(new ChatCallControlButton(QStringLiteral("chatCallAnswerButton"),
                                             s.isVideo() ? QStringLiteral("videocam") : QStringLiteral("call"),
                                             tr2(QStringLiteral("ردّ"), QStringLiteral("Answer")), [this] { answerPressed(); },
                                             false, 68, QColor(kCallScreenGreen), body_));
    row->addStretch();
    column->addLayout(row);
}

void ChatCallScreen::closeIfIdle() {
    // Checked again because this runs a turn after the idle state: a new call may have begun by
    // then, and its page must stay. A hidden page leaves the router alone.
    if (controller_->state().phase != ChatCallPhase::idle || !isVisible()) return;
    try {
        auto router = container_.read(goRouterProvider);
        // Pops only if the call page is the current location; otherwise the pop would take away a
        // different page.
        if (router && router->canPop() && router->currentPath() == ChatCallController::kCallLocation) router->pop();
    } catch (...) {
    }
}

QWidget* buildChatCallScreen(di::ProviderContainer& container) { return new ChatCallScreen(container); }
