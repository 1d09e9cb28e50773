/*
 * Shows the call log and lets a click on a row call that peer again. The tab asks the controller
 * for the entries on its first showing, the controller publishes a state for each stage of the
 * request, and the tab answers each state by switching its stack between the list and a single
 * message panel. Rows are painted by a delegate that reads entries straight from the model and
 * takes avatar bytes from a picture watch, which repaints the list when something arrives. The
 * same page opens either in the desktop shell's list pane or as a cover over the whole window.
 */
#include "app/features/chat/calls/presentation/chat_call_log.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/config/app_config.h"
#include "app/core/router/desktop_shell.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/page_header.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/back_keys.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/chat/calls/presentation/chat_call_controller.h"
#include "app/features/chat/calls/presentation/chat_call_labels.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/presentation/home/chat_home_model.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"
#include "app/features/chat/presentation/media/chat_remote_pictures.h"

namespace {

const QString kCallLogPhoneGlyph = QStringLiteral("call");  // a name of the icon set

QString callLogMessage(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

// The row's call back; a failure speaks once the start request has answered.
QCoro::Task<> callLogStart(QPointer<QWidget> context, std::shared_ptr<ChatCallController> controller, ChatCallLogEntry entry) {
    // The failure text is only noted in the handlers and shown at one place below. The parameters
    // are taken by value because the coroutine outlives the click: the entry stays valid even if
    // the model is reset while the call is starting.
    std::optional<QString> failure;
    try {
        // Anything other than a video entry starts an audio call.
        auto t = controller->start(entry.conversationId, entry.media == ChatCallMedia::video ? ChatCallMedia::video : ChatCallMedia::audio,
                                   entry.peer.displayName, entry.peer.avatarUrl);
        co_await std::move(t);
    } catch (const ChatCallException& e) {
        failure = chatCallErrorLabel(e.code());
    } catch (const std::exception& e) {
        // An error that isn't a call exception may still carry a refusal the server explained; the
        // general try-again text is used only when none is found.
        failure = ServerRefusals::forError(e, RuntimeLocalizations::localeCode()).value_or(chatCallTryAgainText());
    } catch (...) {
        failure = chatCallTryAgainText();
    }
    // The widget may have been destroyed while the request ran, in which case the QPointer is null
    // and the failure goes unspoken.
    if (failure && context) showAppSnack(context, *failure);
}

}  // namespace

// First load and retry: the loading state replaces whatever is shown until the answer comes.
QCoro::Task<> ChatCallLogController::load() {
    auto t = fetch(true);
    co_await std::move(t);
}

QCoro::Task<> ChatCallLogController::refresh() {
    auto t = fetch(false);
    co_await std::move(t);
}

QCoro::Task<> ChatCallLogController::fetch(bool showLoading) {
    // The controller can be destroyed while the request is pending. After the wait, no member may
    // be touched before this token has been checked.
    std::weak_ptr<void> alive = aliveToken();
    // copyWith changes the status alone, so earlier entries stay in the state during loading and
    // after a failure.
    if (showLoading) setState(state().copyWith(ChatCallLogStatus::loading));
    // A local owner keeps the repository alive for the whole request, even if the controller and
    // its member are gone by then.
    std::shared_ptr<ChatCallRepository> repository = repository_;
    std::optional<ChatCallLogStatus> failed;
    try {
        auto t = repository->listLog();
        std::vector<ChatCallLogEntry> entries = co_await std::move(t);
        // Checked before setState, since the answer may arrive after the page has been closed.
        if (alive.expired()) co_return;
        ChatCallLogState next;
        next.status = ChatCallLogStatus::loaded;
        next.entries = std::move(entries);
        setState(std::move(next));
        co_return;
    } catch (const ChatCallException& e) {
        // Only this code means that calls are switched off, which the tab shows as a plain notice.
        // Every other failure becomes an error with a retry.
        failed = e.code() == u"call_unavailable" ? ChatCallLogStatus::unavailable : ChatCallLogStatus::error;
    } catch (...) {
        failed = ChatCallLogStatus::error;
    }
    if (alive.expired()) co_return;
    // A failed refresh leaves a loaded list as it is. From any other status, for example an
    // earlier error, the failure is published even without the loading state.
    if (!showLoading && state().status == ChatCallLogStatus::loaded) co_return;
    setState(state().copyWith(*failed));
}

std::shared_ptr<ChatCallLogController> buildChatCallLogController(di::Ref& ref) {
    return std::make_shared<ChatCallLogController>(ref.read(chatCallRepositoryProvider));
}

void chatCallLogCallBack(QWidget* context, di::ProviderContainer& container, const ChatCallLogEntry& entry) {
    // Without a conversation there is nothing to call in, so the click does nothing.
    if (entry.conversationId.isEmpty()) return;
    // The task runs on after its handle is dropped at the end of this function: a QCoro task
    // starts at once and isn't cancelled by destroying the Task object. callLogStart catches its
    // own exceptions, as nobody awaits it.
    auto t = callLogStart(QPointer<QWidget>(context), container.read(chatCallControllerProvider.notifier), entry);
    Q_UNUSED(t);
}

void ChatCallLogModel::setEntries(std::vector<ChatCallLogEntry> entries) {
    // A full reset, so indexes and selection from before the call are no longer valid. References
    // obtained from entryAt end here too.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

QVariant ChatCallLogModel::data(const QModelIndex& index, int role) const {
    // An index from before a reset may point past the new end; it gets an empty value instead of
    // an out-of-range read.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ChatCallLogEntry& e = entries_[size_t(index.row())];
    // The delegate paints from entryAt, not from these roles. They give the row its text for
    // accessibility and, under UserRole, a name built from the entry's id.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return chatCallLogTitle(e);
    if (role == Qt::UserRole) return QStringLiteral("chatCallLogRow_") + e.id;
    return {};
}

QString ChatCallLogRow::subtitle(const ChatCallLogEntry& e, const QDateTime& now) {
    // The direction label is always there; the time and the duration join only when they have
    // text. A declined call with 0 seconds therefore ends after its time, with no trailing
    // separator.
    QStringList parts{chatCallLogDirection(e.state, e.direction).label};
    const QString time = chat_home::timeLabel(e.startedAt, now);
    if (!time.isEmpty()) parts << time;
    const QString duration = chatCallLogDurationLabel(e.durationSeconds);
    if (!duration.isEmpty()) parts << duration;
    return parts.join(QStringLiteral(" · "));
}

QSize ChatCallLogRow::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

void ChatCallLogRow::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The delegate works only directly on a ChatCallLogModel. With a proxy model in between, the
    // cast fails and the row stays blank.
    const auto* model = qobject_cast<const ChatCallLogModel*>(index.model());
    if (!model) return;
    const ChatCallLogEntry& e = model->entryAt(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) p->fillRect(r, ChatAppColors::surfaceMuted());
    // The round picture: the peer's once loaded, else a person symbol.
    const int pad = 16, pic = 56;
    // Left to right the picture starts 16 px from the left edge, right to left it ends near the
    // right one. In a 76 px row it sits (76 - 56) / 2 = 10 px from the top.
    const QRect picRect(rtl ? r.right() - pad - pic : r.left() + pad, r.top() + (r.height() - pic) / 2, pic, pic);
    QPixmap picture;
    if (e.peer.avatarUrl && pictureBytes) {
        const QString url = *e.peer.avatarUrl;
        // Rounding and scaling happen once per address, then later paints reuse the pixmap. The
        // map is mutable because paint() is const.
        auto cached = rounded_.find(url);
        if (cached == rounded_.end()) {
            const QByteArray bytes = pictureBytes(url);
            // Only a loaded picture is kept: a missing one is asked again on the next paint.
            if (!bytes.isEmpty()) cached = rounded_.emplace(url, chatRoundPicture(bytes, pic, p->device()->devicePixelRatioF())).first;
        }
        if (cached != rounded_.end()) picture = cached->second;
    }
    QFont f = option.font;
    if (!picture.isNull()) {
        p->drawPixmap(picRect, picture);
    } else {
        p->setPen(Qt::NoPen);
        p->setBrush(ChatAppColors::surfaceMuted());
        p->drawEllipse(picRect);
        symbols::paint(*p, u"person", QRectF(QPointF(picRect.center()) - QPointF(14, 14), QSizeF(28, 28)), ChatAppColors::textMuted());
    }
    // The media icon at the end.
    const int iconW = 28;
    const QRect iconRect(rtl ? r.left() + pad : r.right() - pad - iconW, r.top(), iconW, r.height());
    symbols::paint(*p, e.media == ChatCallMedia::video ? QStringView(u"videocam") : QStringView(kCallLogPhoneGlyph),
                   QRectF(QPointF(iconRect.center()) - QPointF(10, 10), QSizeF(20, 20)), ChatAppColors::textSecondary());
    // Texts between them.
    const int textStart = pad + pic + 12, textEnd = pad + iconW + 8;
    const QRect text(rtl ? r.left() + textEnd : r.left() + textStart, r.top() + 14, r.width() - textStart - textEnd, r.height() - 28);
    // The side has already been chosen from the row's direction. AlignAbsolute stops Qt from
    // swapping left and right a second time in a right-to-left layout.
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    f.setPixelSize(15);
    f.setBold(true);
    p->setFont(f);
    p->setPen(ChatAppColors::textPrimary());
    const QRect titleRect(text.left(), text.top(), text.width(), text.height() / 2);
    p->drawText(titleRect, align, p->fontMetrics().elidedText(chatCallLogTitle(e), Qt::ElideRight, titleRect.width()));
    const ChatCallLogDirectionLook look = chatCallLogDirection(e.state, e.direction);
    const QColor arrowColor = look.tone == ChatCallLogTone::negative   ? ChatAppColors::negative()
                              : look.tone == ChatCallLogTone::positive ? ChatAppColors::positive()
                                                                       : ChatAppColors::accentSoft();
    // Outgoing points away from the reading start, incoming toward it; the icon set mirrors them in RTL.
    const QStringView arrow = look.arrow == ChatCallLogArrow::missed     ? QStringView(u"call_missed")
                              : look.arrow == ChatCallLogArrow::outgoing ? QStringView(u"call_made")
                                                                         : QStringView(u"call_received");
    f.setBold(false);
    f.setPixelSize(13);
    p->setFont(f);
    const int arrowW = 18;
    const QRect subRect(text.left(), text.top() + text.height() / 2, text.width(), text.height() / 2);
    const QRect arrowRect(rtl ? subRect.right() - arrowW : subRect.left(), subRect.top(), arrowW, subRect.height());
    // Set before the arrow is drawn, so that the arrow can follow the reading direction. The
    // restore() at the end undoes it for the next row.
    p->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    symbols::paint(*p, arrow, QRectF(arrowRect.left(), arrowRect.center().y() - arrowW / 2.0 + 1, arrowW, arrowW), arrowColor);
    // The text gives up 18 px for the arrow and 4 px of gap on the arrow's side only, so its far
    // edge still lines up with the title.
    const QRect subText = rtl ? subRect.adjusted(0, 0, -arrowW - 4, 0) : subRect.adjusted(arrowW + 4, 0, 0, 0);
    p->setPen(look.subtitleNegative ? ChatAppColors::negative() : ChatAppColors::textSecondary());
    p->drawText(subText, align, p->fontMetrics().elidedText(subtitle(e, QDateTime::currentDateTime()), Qt::ElideRight, subText.width()));
    // The one-pixel divider.
    p->setPen(ChatAppColors::divider());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->restore();
}

ChatCallLogTab::ChatCallLogTab(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), enabled_(container.read(appConfigProvider).chatCallsEnabled()) {
    setObjectName(QStringLiteral("ChatCallLogTab"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With calls switched off the constructor ends here: no list, model, picture watch or state
    // binding is made. list() and model() then return null, and showEvent and keyPressEvent test
    // enabled_ before they start a request.
    if (!enabled_) {
        auto* soon = new QWidget(this);
        soon->setObjectName(QStringLiteral("chatCallsComingSoon"));
        auto* col = new QVBoxLayout(soon);
        col->addStretch();
        auto* circle = new QLabel(soon);
        symbols::setGlyph(circle, kCallLogPhoneGlyph, 40);
        circle->setFixedSize(96, 96);
        circle->setAlignment(Qt::AlignCenter);
        circle->setStyleSheet(QStringLiteral("background:%1;border-radius:48px;font-size:40px").arg(ChatAppColors::surfaceMuted().name()));
        col->addWidget(circle, 0, Qt::AlignHCenter);
        auto* title = new QLabel(callLogMessage("المكالمات قادمة قريبًا", "Calls are coming soon"), soon);
        title->setStyleSheet(QStringLiteral("color:%1;font-size:18px;font-weight:700").arg(ChatAppColors::textPrimary().name()));
        auto* line = new QLabel(callLogMessage("ستجد هنا سجل مكالماتك الصوتية والمرئية", "Your voice and video call log will appear here"), soon);
        line->setStyleSheet(QStringLiteral("color:%1;font-size:14px").arg(ChatAppColors::textSecondary().name()));
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignCenter);
        col->addWidget(title, 0, Qt::AlignHCenter);
        col->addWidget(line, 0, Qt::AlignHCenter);
        col->addStretch();
        layout->addWidget(soon);
        return;
    }
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_);
    list_ = new QListView(stack_);
    list_->setObjectName(QStringLiteral("chatCallLogList"));
    list_->setAccessibleName(tr2(QStringLiteral("سجل المكالمات"), QStringLiteral("Call log")));
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Every row has the same height, so the view can measure one and needn't ask for each.
    list_->setUniformItemSizes(true);
    model_ = new ChatCallLogModel(list_);
    list_->setModel(model_);
    auto* row = new ChatCallLogRow(list_);
    // When a picture arrives the whole viewport is repainted, and the next paint asks for its
    // bytes again. The QPointer covers a callback that comes after the list is gone.
    pictures_ = std::make_unique<ChatRemotePictureWatch>(container, [view = QPointer<QListView>(list_)] {
        if (view) view->viewport()->update();
    });
    // The delegate keeps a bare pointer to a watch owned by the tab, so pictures_ must not be
    // reset or replaced while the list can still paint.
    row->pictureBytes = [watch = pictures_.get()](const QString& url) { return watch->bytes(url); };
    list_->setItemDelegate(row);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) chatCallLogCallBack(this, container_, model_->entryAt(index.row()));
    });
    stack_->addWidget(list_);
    // Bound last, because show() uses the stack, the list and the model built above.
    di::bindTo<ChatCallLogState>(bindings_, container, chatCallLogControllerProvider, [this](const ChatCallLogState& s) { show(s); });
}

// Defined here and not in the header, where ChatRemotePictureWatch is only declared: unique_ptr
// needs the complete type to destroy it.
ChatCallLogTab::~ChatCallLogTab() = default;

void ChatCallLogTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loads on the first showing only. Coming back to the tab keeps what is there; F5 or the error
    // panel's retry asks again.
    if (!enabled_ || loadAsked_) return;
    loadAsked_ = true;
    // Put off to the next turn of the event loop, so that the loading state doesn't rebuild the
    // stack in the middle of the show event.
    QTimer::singleShot(0, this, [self = QPointer<ChatCallLogTab>(this)] {
        if (self) self->startLoad();
    });
}

// Desktop stand-in for pull-to-refresh: F5 refreshes whatever the tab shows.
void ChatCallLogTab::keyPressEvent(QKeyEvent* event) {
    if (enabled_ && event->key() == Qt::Key_F5) {
        startRefresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChatCallLogTab::startLoad() {
    auto t = container_.read(chatCallLogControllerProvider.notifier)->load();
    Q_UNUSED(t);
}

void ChatCallLogTab::startRefresh() {
    auto t = container_.read(chatCallLogControllerProvider.notifier)->refresh();
    Q_UNUSED(t);
}

void ChatCallLogTab::show(const ChatCallLogState& s) {
    // The old panel must leave the stack now but die later: a retry click runs startLoad(), which
    // publishes the loading state and can get here while the error panel's own callback is still
    // on the call stack.
    if (panel_) {
        stack_->removeWidget(panel_);
        panel_->deleteLater();
        panel_ = nullptr;
    }
    QWidget* block = nullptr;
    switch (s.status) {
        // Before the first request the tab already looks as if it were loading, so nothing flashes
        // between the two.
        case ChatCallLogStatus::initial:
        case ChatCallLogStatus::loading: {
            auto* busy = new QLabel(QStringLiteral("…"), stack_);
            busy->setObjectName(QStringLiteral("chatCallLogLoading"));
            busy->setAlignment(Qt::AlignCenter);
            block = busy;
            break;
        }
        case ChatCallLogStatus::loaded:
            // The model is updated even for an empty log, so rows from an earlier load don't
            // linger behind the "No calls yet" panel.
            model_->setEntries(s.entries);
            if (!s.entries.empty()) {
                stack_->setCurrentWidget(list_);
                return;
            }
            block = new ChatEmptyState(callLogMessage("لا مكالمات بعد", "No calls yet"), QString(), kCallLogPhoneGlyph, stack_);
            break;
        case ChatCallLogStatus::error:
            block = new ChatErrorState(callLogMessage("تعذّر تحميل سجل المكالمات. حاول مرة أخرى.", "Couldn't load the call log. Try again."),
                                       [this] { startLoad(); }, stack_);
            break;
        case ChatCallLogStatus::unavailable:
            block = new ChatEmptyState(callLogMessage("المكالمات غير متاحة حاليًّا", "Calls aren't available right now"), QString(),
                                       kCallLogPhoneGlyph, stack_);
            break;
    }
    // A block that already has a name, such as the loading label, keeps it; the others share one.
    block->setObjectName(block->objectName().isEmpty() ? QStringLiteral("chatCallLogPanel") : block->objectName());
    // Remembered so the next state can remove it. While the list is showing, panel_ is null.
    panel_ = block;
    stack_->addWidget(block);
    stack_->setCurrentWidget(block);
}

ChatCallsScreen::ChatCallsScreen(di::ProviderContainer& container, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ChatCallsScreen"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The top row every pushed page has: its back arrow, then the title.
    auto* header = new PageHeader(callLogMessage("المكالمات", "Calls"), [onBack] {
        if (onBack) onBack();
    }, QStringLiteral("chatCallsBack"), this);
    header->title()->setObjectName(QStringLiteral("chatCallsTitle"));
    // The page and the list follow the chat look: a page made in the light look stayed white in the dark one.
    followChatLook(this, [this, header] {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, ChatAppColors::background());
        setPalette(pal);
        header->title()->setStyle(header->title()->style().withColor(ChatAppColors::textPrimary()));
    });
    column->addWidget(header);
    tab_ = new ChatCallLogTab(container, this);
    column->addWidget(tab_, 1);
}

namespace {
// Keeps the plain page over the whole window, where the window shows one pane; Escape and
// Alt with the back-pointing arrow close it.
class ChatCallsCover : public QWidget {
public:
    // The cover is a child of the window and not in any layout, so it sizes itself to the window
    // and watches it for later resizes.
    explicit ChatCallsCover(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("ChatCallsPage"));
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
    // It only observes: returning false lets the window handle every event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Some platforms mark arrow keys as keypad keys. Without removing that flag, the
        // comparison with NoModifier could fail for a plain key press.
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if ((e->key() == Qt::Key_Escape && mods == Qt::NoModifier) || isAltBackKey(e, layoutDirection())) {
            e->accept();
            // Deleted later because this handler is still running on the object.
            deleteLater();
            return;
        }
        QWidget::keyPressEvent(e);
    }
};

// The page in `holder`, under the chat look; its back arrow takes the holder away.
ChatCallsScreen* chatCallsScreenIn(QWidget* holder, di::ProviderContainer& container) {
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // The back arrow may be pressed again before the deferred deletion has run, or after something
    // else took the holder away; the guarded pointer makes both harmless to call.
    QPointer<QWidget> self(holder);
    auto* screen = new ChatCallsScreen(container, [self] {
        if (self) self->deleteLater();
    });
    layout->addWidget(ChatLookFrame::wrap(screen));
    return screen;
}

QWidget* chatCallsShellOf(QWidget* w) {
    // The search starts at the widget itself and climbs through its parents; null means the page
    // was opened outside the desktop shell.
    for (; w; w = w->parentWidget())
        if (qobject_cast<OvaloDesktopShell*>(w)) return w;
    return nullptr;
}
}  // namespace

void openChatCallsPage(QWidget* context) {
    if (!context) return;
    QWidget* window = context->window();
    di::ProviderContainer* container = di::ProviderScope::of(context);
    if (!window || !container) return;
    // Beside the open thread, the page takes the list pane's place, as a page pushed there does;
    // the shell's back keys and the arrow take it away again.
    auto* shell = qobject_cast<OvaloDesktopShell*>(chatCallsShellOf(context));
    // All three must hold: a shell, two panes showing, and a caller inside the list pane. A call
    // from the thread pane or in the one-pane mode gets the cover.
    if (shell && shell->mode() == OvaloDesktopShell::Mode::twoPane && shell->listPane()->isAncestorOf(context)) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("ChatCallsPage"));
        ChatCallsScreen* screen = chatCallsScreenIn(page, *container);
        shell->pushListPage(page);
        // Focus moves into the new page so that key presses start there and not in the list it
        // covers.
        screen->setFocus();
        return;
    }
    auto* cover = new ChatCallsCover(window);
    chatCallsScreenIn(cover, *container);
    cover->setFocusPolicy(Qt::StrongFocus);
    // A child added to a window that is already visible stays hidden until it is shown. Raising
    // puts it above its siblings, and the focus lets it receive Escape and the back keys.
    cover->show();
    cover->raise();
    cover->setFocus();
}

// With autoDispose the controller can go away once the tab is closed, even in the middle of a
// request. This is why fetch() holds an alive token.
const di::StateNotifierProvider<ChatCallLogController> chatCallLogControllerProvider{
    "chatCallLogControllerProvider", buildChatCallLogController, /*autoDispose=*/true};
