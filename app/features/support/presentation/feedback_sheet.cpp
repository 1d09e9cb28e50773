/*
 * Lets the user write a note and sends it to support as a chat message. A tap on the tile opens
 * the bottom sheet, whose body hands the note to FeedbackController::send; the controller reads
 * the app version, calls the repository and publishes each step as a FeedbackState. The body is
 * bound to that state and redraws from it, swapping the compose view for the confirmation view
 * once the note is sent. Sends run as detached coroutines, so the code checks that the controller
 * still exists after each wait.
 */
#include "app/features/support/presentation/feedback_sheet.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/observability/client_platform.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/app_update/presentation/app_update_controller.h"
#include "app/core/widgets/home_icons.h"
#include "app/core/widgets/reading_side_text.h"

namespace {
QCoro::Task<std::optional<QString>> feedbackVersionText(AppVersionSource source) {
    if (!source) co_return std::nullopt;
    AppVersion v = co_await source();
    QString out = v.versionName;
    if (v.versionCode) out += QStringLiteral(" (") + QString::number(*v.versionCode) + QStringLiteral(")");
    co_return out;
}

AppText* feedbackText(const QString& text, qreal size, int weight, int lines, QWidget* parent, std::optional<QColor> color = {}) {
    AppTextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    s.lineHeight = 1.45;
    auto* t = new AppText(text, s, parent);
    t->setMaxLines(lines);
    return t;
}
}  // namespace

std::shared_ptr<FeedbackController> buildFeedbackController(di::Ref& ref) {
    AppVersionSource source = ref.read(appVersionSourceProvider);
    // The reader is passed as a function, so the version is looked up at each send and not when
    // the controller is built.
    return std::make_shared<FeedbackController>(
        ref.watch(feedbackRepositoryProvider), [source] { return feedbackVersionText(source); }, clientPlatformName());
}

// Drops the state when the token has expired, so a reply arriving after the controller is gone
// changes nothing.
void FeedbackController::emitState(FeedbackState s, const std::weak_ptr<void>& alive) {
    if (!alive.expired()) setState(std::move(s));
}

// Moves the state from sending to sent or failed. The note is taken by value because the coroutine
// outlives the call that started it.
QCoro::Task<> FeedbackController::send(QString note) {
    const QString trimmed = note.trimmed();
    if (trimmed.isEmpty()) co_return;
    // Blocks a second send while one is running and after one has succeeded. A failed state
    // passes, which is what makes a retry possible.
    if (state().status == FeedbackStatus::sending || state().status == FeedbackStatus::sent) co_return;
    // Taken before the first wait: afterwards this token is the only way to tell whether the
    // controller's members may still be touched.
    std::weak_ptr<void> alive = aliveToken();
    setState(FeedbackState{FeedbackStatus::sending, std::nullopt, std::nullopt});
    std::optional<QString> version;
    try {
        if (version_) {
            auto read = version_();
            version = co_await std::move(read);
        }
    } catch (...) {
        // The version is only extra information, so a failure to read it is swallowed and the note
        // goes out without one.
        version.reset();
    }
    // repository_ and platform_ are read next, so the controller must still exist here.
    if (alive.expired()) co_return;
    // The local share keeps the repository alive during the request even if the controller is
    // destroyed meanwhile.
    std::shared_ptr<FeedbackRepository> repo = repository_;
    const QString platform = platform_;
    try {
        FeedbackDelivery d = co_await repo->sendFeedback(trimmed, version, platform);
        emitState(FeedbackState{FeedbackStatus::sent, d.conversationId, std::nullopt}, alive);
    } catch (const FeedbackException& e) {
        emitState(FeedbackState{FeedbackStatus::failed, std::nullopt, e.code()}, alive);
    } catch (...) {
        emitState(FeedbackState{FeedbackStatus::failed, std::nullopt, QStringLiteral("feedback_failed")}, alive);
    }
}

// Typing after a failure returns to idle, which hides the error. Other states are left alone, so
// editing cannot undo a running or finished send.
void FeedbackController::onNoteChanged() {
    if (state().status == FeedbackStatus::failed) setState(FeedbackState{});
}

FeedbackSheetBody::FeedbackSheetBody(di::ProviderContainer& c, std::function<void()> close, QWidget* parent)
    : QWidget(parent), container_(&c), controller_(c.read(feedbackControllerProvider.notifier)), close_(std::move(close)) {
    setObjectName(QStringLiteral("feedbackSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(20, 20, 20, 20);
    compose_ = new QWidget(this);
    auto* cc = new QVBoxLayout(compose_);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(12);
    auto* heading = feedbackText(tr2(QStringLiteral("أرسل ملاحظة"), QStringLiteral("Send feedback")), 18, 800, 1, compose_);
    heading->setAccessibleName(heading->text());
    cc->addWidget(heading);
    auto* explain = feedbackText(tr2(QStringLiteral("تصلنا ملاحظتك كرسالة في الشات، ونردّ عليك في المحادثة نفسها."),
                                     QStringLiteral("Your note arrives as a chat message, and we reply in the same conversation.")),
                                 13, 400, 3, compose_);
    explain->setFallbackColor(AppText::ColorRole::textSecondary);
    cc->addWidget(explain);
    note_ = new QPlainTextEdit(compose_);
    alignWithReading(note_);
    note_->setObjectName(QStringLiteral("feedbackNote"));
    note_->setPlaceholderText(tr2(QStringLiteral("اكتب ملاحظتك هنا…"), QStringLiteral("Write your feedback here…")));
    note_->setMinimumHeight(4 * 22);
    note_->setMaximumHeight(8 * 22);
    connect(note_, &QPlainTextEdit::textChanged, this, [this] {
        QString t = note_->toPlainText();
        // Caps the note at 1000 UTF-16 units. The blocker keeps setPlainText from entering this
        // handler again, and the cursor is moved because setPlainText puts it back at the start.
        if (t.size() > 1000) {
            QSignalBlocker b(note_);
            t = t.left(1000);
            note_->setPlainText(t);
            note_->moveCursor(QTextCursor::End);
        }
        // textChanged can also fire when the text is the same. With a full note, typing one more
        // character at the end is cut back to the same 1000, so it stops here and a shown error
        // stays.
        if (t == lastText_) return;
        lastText_ = t;
        const bool has = !t.trimmed().isEmpty();
        // Only the change between blank and non-blank affects the send button, so other keystrokes
        // skip the redraw.
        if (has != hasText_) {
            hasText_ = has;
            rebuild(controller_->state());
        }
        controller_->onNoteChanged();
    });
    cc->addWidget(note_);
    error_ = feedbackText(QString(), 13, 500, 3, compose_, QColor(0xE2, 0x6B, 0x6B));
    error_->setObjectName(QStringLiteral("feedbackError"));
    cc->addWidget(error_);
    send_ = new GoldCtaButton(tr2(QStringLiteral("إرسال"), QStringLiteral("Send")), {}, false, compose_);
    send_->setObjectName(QStringLiteral("feedbackSend"));
    cc->addWidget(send_);
    col->addWidget(compose_);

    sent_ = new QWidget(this);
    auto* sc = new QVBoxLayout(sent_);
    sc->setSpacing(12);
    sc->addWidget(new AppIconView(homeIcon(HomeIcon::check), 40, QColor(0x4D, 0xD2, 0xB5), sent_), 0, Qt::AlignHCenter);
    sc->addWidget(feedbackText(tr2(QStringLiteral("وصلت ملاحظتك"), QStringLiteral("Your feedback arrived")), 17, 800, 1, sent_));
    sc->addWidget(feedbackText(tr2(QStringLiteral("سنقرأها ونردّ عليك في الشات. يمكنك متابعة الردّ من المحادثة."),
                                   QStringLiteral("We'll read it and reply in chat. You can follow the reply in the conversation.")),
                               13, 400, 3, sent_));
    openConversation_ = new QPushButton(tr2(QStringLiteral("افتح المحادثة"), QStringLiteral("Open the conversation")), sent_);
    openConversation_->setObjectName(QStringLiteral("feedbackOpenConversation"));
    connect(openConversation_, &QPushButton::clicked, this, [this] {
        // The id, container and callback are copied first because closing may destroy this widget;
        // nothing after close() goes through this. The route is pushed last, onto the page under
        // the sheet, and a failed push is ignored since the sheet has already gone.
        const std::optional<QString> id = controller_->state().conversationId;
        di::ProviderContainer* c = container_;
        auto close = close_;
        if (close) close();
        if (id && !id->isEmpty()) {
            try {
                c->read(goRouterProvider)->push(AppRoutes::chatThreadPath(*id));
            } catch (...) {
            }
        }
    });
    sc->addWidget(openConversation_);
    auto* ok = new QPushButton(tr2(QStringLiteral("حسناً"), QStringLiteral("OK")), sent_);
    ok->setObjectName(QStringLiteral("feedbackOk"));
    ok->setFlat(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (close_) close_();
    });
    sc->addWidget(ok);
    col->addWidget(sent_);
    // rebuild touches widgets from both views, so the binding is made only after all of them
    // exist.
    di::bindTo<FeedbackState>(bindings_, c, feedbackControllerProvider, [this](const FeedbackState& s) { rebuild(s); });
}

// Derives the whole display from the state plus hasText_. Exactly one of the two views is shown,
// and the note is locked while sending so the text on screen stays the text being sent.
void FeedbackSheetBody::rebuild(const FeedbackState& s) {
    const bool sent = s.status == FeedbackStatus::sent;
    compose_->setVisible(!sent);
    sent_->setVisible(sent);
    openConversation_->setVisible(sent && s.conversationId && !s.conversationId->isEmpty());
    note_->setReadOnly(s.status == FeedbackStatus::sending);
    error_->setVisible(s.status == FeedbackStatus::failed);
    if (s.status == FeedbackStatus::failed) error_->setText(feedbackErrorText(s.errorCode.value_or(QString())));
    send_->setLoading(s.status == FeedbackStatus::sending);
    // The action is set only when there is text and no send is running. It reads the note at the
    // moment of the tap, so it need not be renewed on each keystroke.
    if (hasText_ && s.status != FeedbackStatus::sending)
        send_->setAction([this] {
            // A QCoro task starts at once and keeps running after its Task object is dropped, so
            // nothing waits for it here.
            auto t = controller_->send(note_->toPlainText());
            Q_UNUSED(t);
        });
    else send_->setAction({});
}

QCoro::Task<> showFeedbackSheet(QWidget* context) {
    di::ProviderContainer* c = di::ProviderScope::of(context);
    // Without a container in the widget's scope there is no controller to use, so the call
    // completes without opening anything.
    if (!c) co_return;
    auto sheet = showAppBottomSheet(
        context,
        [c](ModalOverlay* overlay) -> QWidget* {
            return new FeedbackSheetBody(*c, [overlay] { overlay->dismiss(); });
        },
        QColor(0x1D, 0x1A, 0x24));
    co_await std::move(sheet);
}

FeedbackTile::FeedbackTile(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("feedbackTile"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    // Laid out as the account page's other rows it sits among: same insets, icon and chevron sizes.
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppIconView(homeIcon(HomeIcon::feedback), 22, QColor(0xD4, 0xB0, 0x74), body));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(feedbackText(tr2(QStringLiteral("أرسل ملاحظة"), QStringLiteral("Send feedback")), 14, 700, 1, body));
    auto* sub = feedbackText(tr2(QStringLiteral("أبلغنا بأي مشكلة أو اقتراح"), QStringLiteral("Tell us about any problem or idea")), 12, 400, 2, body);
    sub->setFallbackColor(AppText::ColorRole::textSecondary);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    row->addWidget(new AppIconView(homeIcon(HomeIcon::chevron), 18, QColor(0x8E, 0x91, 0x9C), body));
    AppCardOptions o;
    o.radius = 16;
    o.padding = QMargins(14, 12, 14, 12);
    QWidget* self = this;
    o.onTap = [self] {
        auto t = showFeedbackSheet(self);
        Q_UNUSED(t);
    };
    l->addWidget(new AppCard(body, o, this));
}

const di::StateNotifierProvider<FeedbackController> feedbackControllerProvider{"feedbackControllerProvider",
                                                                                      buildFeedbackController, true};
