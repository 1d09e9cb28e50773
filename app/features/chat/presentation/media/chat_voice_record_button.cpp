/*
 * Records a voice note while the microphone button is held, and discards it when the pointer
 * slides toward the start side of the layout. A press launches an asynchronous start, whose
 * callback switches the recording bar on; release, slide or disabling then ends it through one
 * finishing coroutine. Three flags carry the state: starting_ until the start answers, holding_
 * while the press counts, recording_ once the recorder runs. An end that comes during the start
 * just changes flags, and the callback acts on them.
 */
#include "app/features/chat/presentation/media/chat_voice_record_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/common/chat_detach.h"
#include "app/features/chat/presentation/media/chat_attachment_images.h"

namespace {

QString recordHoldHint() { return tr2(QStringLiteral("اضغط مطولًا للتسجيل"), QStringLiteral("Hold to record")); }

// Holds the hooks by shared pointer and the button by guarded pointer, so the recorder can still
// be told to cancel after the widget is destroyed.
QCoro::Task<> recordStart(QPointer<ChatVoiceRecordButton> self, std::shared_ptr<ChatThreadMediaHooks> media,
                          std::function<void(ChatVoiceRecorderStart)> done) {
    auto t = media->startVoiceRecording();
    const ChatVoiceRecorderStart r = co_await std::move(t);
    if (!self) {
        // The composer went away while starting: discard at once.
        if (r == ChatVoiceRecorderStart::recording) {
            auto c = media->cancelVoiceRecording();
            co_await std::move(c);
        }
        co_return;
    }
    done(r);
}

QCoro::Task<> recordFinish(QPointer<ChatVoiceRecordButton> self, std::shared_ptr<ChatThreadMediaHooks> media, bool cancel) {
    if (cancel) {
        auto c = media->cancelVoiceRecording();
        co_await std::move(c);
        co_return;
    }
    auto t = media->stopVoiceRecording();
    const std::optional<ChatVoiceNote> note = co_await std::move(t);
    // The recorder has been stopped by now whether or not the button still exists; without it
    // there is no callback to take the note.
    if (!self) co_return;
    // No note and a note shorter than kMinNoteMs are both treated as a tap and answered with the
    // hint; one of exactly that length is delivered.
    if (!note || note->durationMs < ChatVoiceRecordButton::kMinNoteMs) {
        if (self->onMessage) self->onMessage(recordHoldHint());
        co_return;
    }
    if (self->onNote) self->onNote(*note);
}

}  // namespace

ChatVoiceRecordButton::ChatVoiceRecordButton(std::shared_ptr<ChatThreadMediaHooks> media, QWidget* parent)
    : QWidget(parent), media_(std::move(media)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("chatComposerRecordingBar"));
    auto* bl = new QHBoxLayout(bar_);
    bl->setContentsMargins(8, 0, 8, 0);
    auto* dot = new AppIconView(symbols::icon(u"fiber_manual_record"), 12, QColor(0xE5, 0x48, 0x4D), bar_);
    elapsed_ = new QLabel(QStringLiteral("00:00"), bar_);
    elapsed_->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::textPrimary().name()));
    auto* slide = new QLabel(tr2(QStringLiteral("اسحب للإلغاء"), QStringLiteral("Slide to cancel")), bar_);
    slide->setStyleSheet(QStringLiteral("color: %1;").arg(ChatAppColors::textMuted().name()));
    bl->addWidget(dot);
    bl->addWidget(elapsed_);
    bl->addStretch(1);
    bl->addWidget(slide);
    bar_->hide();
    mic_ = new QToolButton(this);
    mic_->setObjectName(QStringLiteral("chatComposerMicButton"));
    mic_->setIcon(symbols::icon(u"mic", Qt::white));
    mic_->setIconSize(QSize(20, 20));
    mic_->setToolTip(tr2(QStringLiteral("تسجيل رسالة صوتية"), QStringLiteral("Record a voice message")));
    mic_->setAccessibleName(mic_->toolTip());
    mic_->setFixedSize(38, 38);
    mic_->setStyleSheet(QStringLiteral("QToolButton { background: #AF8B3A; color: white; border-radius: 19px; font-size: 16px; }"));
    // The mouse events go to the tool button, so the hold and slide gesture is read through a
    // filter here.
    mic_->installEventFilter(this);
    row->addWidget(bar_, 1);
    row->addWidget(mic_, 0, Qt::AlignBottom);
    ticker_.setInterval(200);
    connect(&ticker_, &QTimer::timeout, this, [this] { tick(); });
}

// Calls the hook directly and bypasses setRecording, so onRecordingChanged does not run during
// destruction.
ChatVoiceRecordButton::~ChatVoiceRecordButton() {
    ticker_.stop();
    // Still starting: the start step sees this button gone and discards what it starts.
    if (recording_ && media_) chatDetach(media_->cancelVoiceRecording());
}

void ChatVoiceRecordButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt also sends this event when a parent is disabled, so disabling the surrounding composer
    // discards a running recording.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) cancelRecording();
}

void ChatVoiceRecordButton::cancelRecording() {
    if (!recording_ && !starting_) return;
    // Matters during a start: it makes the callback discard silently instead of showing the hold
    // hint. The next beginHold clears it.
    cancelled_ = true;
    holding_ = false;
    if (!recording_) return;  // still starting: the start step discards it
    setRecording(false);
    chatDetach(recordFinish(QPointer<ChatVoiceRecordButton>(this), media_, true));
}

bool ChatVoiceRecordButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mic_) return QWidget::eventFilter(watched, event);
    if (!isEnabled() && event->type() == QEvent::MouseButtonPress) return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        // Global coordinates, so the distance does not depend on where the button sits if the
        // layout moves it while the bar appears.
        pressAt_ = e->globalPosition().toPoint();
        beginHold();
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const int dx = e->globalPosition().toPoint().x() - pressAt_.x();
        // Moving from x 500 to 420 gives dx = -80: that is 80 toward the start in a left-to-right
        // layout, but -80 in a right-to-left one, where a move to the right counts instead.
        const int towardStart = layoutDirection() == Qt::RightToLeft ? dx : -dx;
        // endHold clears holding_, so further moves and the final release do not end the same
        // recording twice.
        if (holding_ && towardStart >= kCancelDistancePx) endHold(true);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (holding_) endHold(false);
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ChatVoiceRecordButton::beginHold() {
    // starting_ outlives a quick release, so a second press is ignored until the first start has
    // answered and two starts cannot overlap.
    if (holding_ || starting_ || !media_ || !isEnabled()) return;
    holding_ = true;
    starting_ = true;
    cancelled_ = false;
    QPointer<ChatVoiceRecordButton> self(this);
    // Runs once the recorder has answered. For a successful start, cancelled_ has to be tested
    // before holding_: cancelRecording clears holding_ too, so the reverse order would show the
    // hint for a cancelled start.
    std::function<void(ChatVoiceRecorderStart)> done = [self](ChatVoiceRecorderStart r) {
        if (!self) return;
        self->starting_ = false;
        switch (r) {
        case ChatVoiceRecorderStart::recording:
            // Taken away while starting: discarded without a word.
            if (self->cancelled_) {
                chatDetach(recordFinish(self, self->media_, true));
                return;
            }
            // Released before recording began: a tap, not a note.
            if (!self->holding_) {
                // recording_ was not set yet, so the bar stays hidden and no change is reported.
                // The cancel path of recordFinish shows no message, which is why the hint is given
                // here.
                chatDetach(recordFinish(self, self->media_, true));
                if (self->onMessage) self->onMessage(recordHoldHint());
                return;
            }
            self->setRecording(true);
            return;
        case ChatVoiceRecorderStart::permissionDenied:
            self->holding_ = false;
            if (self->onMessage)
                // A desktop asks no permission: refused means no input device.
                self->onMessage(tr2(QStringLiteral("لم يُعثر على ميكروفون. صِل ميكروفونًا لتسجيل الرسائل الصوتية."),
                                    QStringLiteral("No microphone was found. Connect one to record voice messages.")));
            return;
        case ChatVoiceRecorderStart::failed:
            self->holding_ = false;
            if (self->onMessage)
                self->onMessage(tr2(QStringLiteral("تعذّر إرسال المرفق. حاول مرة أخرى."), QStringLiteral("Couldn't send the attachment. Please try again.")));
            return;
        }
    };
    chatDetach(recordStart(self, media_, std::move(done)));
}

void ChatVoiceRecordButton::endHold(bool cancel) {
    holding_ = false;
    if (!recording_) return;  // still starting: the start step sees the release
    // The bar hides and the flag drops at once, without waiting for the recorder to finish
    // stopping.
    setRecording(false);
    chatDetach(recordFinish(QPointer<ChatVoiceRecordButton>(this), media_, cancel));
}

void ChatVoiceRecordButton::setRecording(bool on) {
    recording_ = on;
    bar_->setVisible(on);
    if (on) {
        clock_.start();
        elapsed_->setText(chatVoiceClock(0));
        ticker_.start();
    } else {
        ticker_.stop();
    }
    // Comes last, so the listener finds the flag, bar and timer already in their new state.
    if (onRecordingChanged) onRecordingChanged(on);
}

// Reads the running clock instead of counting ticks, so late timer events do not add up to an
// error.
void ChatVoiceRecordButton::tick() { elapsed_->setText(chatVoiceClock(clock_.elapsed())); }
