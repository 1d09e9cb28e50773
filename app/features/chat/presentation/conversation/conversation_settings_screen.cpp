/*
 * Shows one conversation's details and turns taps into controller or router calls. The page holds
 * no copy of the mute, archive or busy flags: the controller's state changes reach render, which
 * rebuilds the whole column from them. Actions run as free coroutines that hold the page through a
 * QPointer and, where they use the controller, share its ownership, so either may outlast the
 * other. Blocking, deleting and reporting first wait for a dialog or sheet, and the outcome of
 * mute, archive, block and report is told in a snack message.
 */
#include "app/features/chat/presentation/conversation/conversation_settings_screen.h"
#include "app/core/widgets/drawn_rows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/router/app_router.h"
#include "app/core/router/app_routes.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/user_content.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/chat/presentation/conversation/chat_viewable_photo.h"
#include "app/features/chat/presentation/home/chat_conversation_options.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"

namespace {

// A refusal the server worded, in the current language, takes precedence over the general fallback
// text.
QString convSettingsFailure(std::exception_ptr e, const QString& fallback) {
    if (auto refusal = ServerRefusals::forError(e, RuntimeLocalizations::localeCode())) return *refusal;
    return fallback;
}
QString convSettingsActionFallback() {
    return tr2(QStringLiteral("تعذّر تنفيذ الإجراء. حاول مرة أخرى."), QStringLiteral("Couldn't complete the action. Try again."));
}

// Holding the shared pointer as a parameter keeps the controller alive until load ends; calling
// load directly from the page would leave the coroutine with only a bare this.
QCoro::Task<> convSettingsLoad(std::shared_ptr<ConversationSettingsController> c, std::optional<bool> archived,
                               std::optional<bool> muted) {
    auto t = c->load(archived, muted);
    co_await std::move(t);
}

// The screen pointer turns null if the page is closed during the call, so it is tested before each
// message. The shared controller stays readable after the wait even then.
QCoro::Task<> convSettingsMute(QPointer<ConversationSettingsScreen> screen, std::shared_ptr<ConversationSettingsController> c,
                               bool on) {
    try {
        auto t = c->setMuted(on);
        co_await std::move(t);
    } catch (...) {
        if (screen) showAppSnack(screen, convSettingsFailure(std::current_exception(), convSettingsActionFallback()));
        co_return;
    }
    // The message says what the server answered, as the switch does.
    const bool muted = c->state().isMuted;
    if (screen)
        showAppSnack(screen, muted ? tr2(QStringLiteral("تم كتم المحادثة."), QStringLiteral("Conversation muted."))
                                : tr2(QStringLiteral("تم إلغاء الكتم."), QStringLiteral("Conversation unmuted.")));
}

// Archiving returns no answer from the server, so the message follows the requested value, which
// is also what the controller stores on success.
QCoro::Task<> convSettingsArchive(QPointer<ConversationSettingsScreen> screen,
                                  std::shared_ptr<ConversationSettingsController> c, bool on) {
    try {
        auto t = c->setArchived(on);
        co_await std::move(t);
    } catch (...) {
        if (screen) showAppSnack(screen, convSettingsFailure(std::current_exception(), convSettingsActionFallback()));
        co_return;
    }
    if (screen)
        showAppSnack(screen, on ? tr2(QStringLiteral("نُقلت إلى «المؤرشفة»."), QStringLiteral("Moved to «Archived»."))
                                : tr2(QStringLiteral("أُخرجت من الأرشيف."), QStringLiteral("Unarchived.")));
}

// Parameters are taken by value because the page may be destroyed while the dialog is open or by
// the first pop. The container is a plain pointer and must outlive the coroutine; it is read only
// after the page is found still alive.
QCoro::Task<> convSettingsDelete(QPointer<ConversationSettingsScreen> screen, di::ProviderContainer* container, QString id,
                                 bool dealBound) {
    auto t = confirmDeleteChatForMe(screen, container, id, dealBound);
    const bool deleted = co_await std::move(t);
    // Ends here when the deletion did not happen, or when the page has already gone and a pop
    // would close some other page.
    if (!deleted || !screen) co_return;
    auto router = container->read(goRouterProvider);
    if (!router || !router->canPop()) co_return;
    // Order matters: the details page goes first, so that currentPath then names the page beneath
    // it. If that is this chat's thread it is popped as well; opened from elsewhere, the page
    // beneath stays.
    router->pop();
    // The thread of a chat deleted for the user closes too.
    if (router->canPop() && router->currentPath() == AppRoutes::chatThreadPath(id)) router->pop();
}

// Nothing is sent until the user confirms. The controller's busy flag is therefore still off while
// the dialog is open, and a cancel leaves the state untouched.
QCoro::Task<> convSettingsBlock(QPointer<ConversationSettingsScreen> screen, std::shared_ptr<ConversationSettingsController> c,
                                QString publicAccountId) {
    AppConfirmDialogOptions o;
    o.title = tr2(QStringLiteral("حظر هذا المستخدم؟"), QStringLiteral("Block this user?"));
    o.message = tr2(QStringLiteral("لن يتمكن من مراسلتك. لا يتم حذف المحادثة ولا تُلغى أي صفقة نشطة."),
                    QStringLiteral("They won't be able to message you. This does not delete the conversation or cancel any active deal chat."));
    o.cancelLabel = tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel"));
    o.confirmLabel = tr2(QStringLiteral("حظر"), QStringLiteral("Block"));
    o.confirmColor = ChatAppColors::negative();
    auto ask = showAppConfirmDialog(screen, o);
    const bool yes = co_await std::move(ask);
    // A page closed while the question was open counts as a no, even if the answer was yes.
    if (!yes || !screen) co_return;
    try {
        auto t = c->blockUser(publicAccountId);
        co_await std::move(t);
    } catch (...) {
        if (screen) showAppSnack(screen, convSettingsFailure(std::current_exception(), convSettingsActionFallback()));
        co_return;
    }
    if (screen) showAppSnack(screen, tr2(QStringLiteral("تم حظر المستخدم."), QStringLiteral("User blocked.")));
}

// Collects the category and note first, then sends them. Dismissing the sheet gives no result, so
// no report is made; a failure has its own wording unless the server supplied a refusal.
QCoro::Task<> convSettingsReport(QPointer<ConversationSettingsScreen> screen, std::shared_ptr<ConversationSettingsController> c) {
    auto sheet = showReportConversationSheet(screen);
    const std::optional<ConversationReportResult> result = co_await std::move(sheet);
    if (!result || !screen) co_return;
    try {
        auto t = c->reportConversation(result->category, result->note);
        co_await std::move(t);
    } catch (...) {
        if (screen)
            showAppSnack(screen, convSettingsFailure(std::current_exception(),
                                                     tr2(QStringLiteral("تعذّر إرسال البلاغ. حاول مرة أخرى."),
                                                         QStringLiteral("Couldn't submit the report. Try again."))));
        co_return;
    }
    if (screen) showAppSnack(screen, tr2(QStringLiteral("تم استلام بلاغك."), QStringLiteral("Your report has been submitted.")));
}

// Builds the sheet's form. The choice leaves through sheet->close as a map with "category" and, if
// there is one, "note"; showReportConversationSheet reads the same two keys, so both sides must
// change together.
QWidget* convReportSheetContent(ModalOverlay* sheet) {
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("chatReportSheet"));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(20, 16, 20, 20);
    l->setSpacing(8);
    auto* title = chat_ui::heading(tr2(QStringLiteral("الإبلاغ عن المحادثة"), QStringLiteral("Report conversation")), box);
    l->addWidget(title);
    // name is a fixed word used in the widget's object name, so that stays the same in both
    // languages; label is the translated text shown.
    struct Cat {
        ConversationReportCategory c;
        QString name, label;
    };
    const std::vector<Cat> cats{{ConversationReportCategory::fraud, QStringLiteral("fraud"), tr2(QStringLiteral("احتيال"), QStringLiteral("Fraud"))},
                                {ConversationReportCategory::abuse, QStringLiteral("abuse"), tr2(QStringLiteral("إساءة"), QStringLiteral("Abuse"))},
                                {ConversationReportCategory::other, QStringLiteral("other"), tr2(QStringLiteral("أخرى"), QStringLiteral("Other"))}};
    // Shared by the radio handlers and the submit handler, whose captured copies keep it alive
    // after this function returns. It starts at fraud because the button checked below must agree
    // with it.
    auto selected = std::make_shared<ConversationReportCategory>(ConversationReportCategory::fraud);
    for (const Cat& cat : cats) {
        auto* r = new QRadioButton(cat.label, box);
        r->setObjectName(QStringLiteral("chatReportCategory_") + cat.name);
        // Checked before the handler is connected, so this first tick does not reach selected.
        r->setChecked(cat.c == ConversationReportCategory::fraud);
        r->setStyleSheet(QStringLiteral("color:%1;font-size:14px;padding:6px").arg(ChatAppColors::textPrimary().name()));
        const ConversationReportCategory value = cat.c;
        // Changing the choice fires toggled on two buttons. Going from fraud to abuse, the fraud
        // button reports false and is ignored, and the abuse button reports true and stores its
        // value, in whichever order they arrive.
        QObject::connect(r, &QRadioButton::toggled, r, [selected, value](bool on) {
            if (on) *selected = value;
        });
        l->addWidget(r);
    }
    auto* note = new QPlainTextEdit(box);
    note->setObjectName(QStringLiteral("chatReportNote"));
    alignWithReading(note);
    note->setPlaceholderText(tr2(QStringLiteral("تفاصيل إضافية (اختياري)"), QStringLiteral("Additional details (optional)")));
    // Room for three lines of text in the current font, plus 16 pixels for the margins and frame.
    note->setFixedHeight(note->fontMetrics().lineSpacing() * 3 + 16);
    auto* counter = chat_ui::body(QStringLiteral("0/500"), box, true);
    // Input stops at 500 characters.
    QObject::connect(note, &QPlainTextEdit::textChanged, note, [note, counter] {
        QString t = note->toPlainText();
        if (t.size() > 500) {
            t.truncate(500);
            // setPlainText fires textChanged again, so this handler runs nested. Pasting up to 520
            // characters cuts t to 500; the nested run sees 500, skips this branch and sets the
            // counter, and the outer run then writes the same "500/500".
            note->setPlainText(t);
            QTextCursor cur = note->textCursor();
            // Replacing the whole text puts the cursor back at the start, so it is moved to the
            // end for typing to go on from there.
            cur.movePosition(QTextCursor::End);
            note->setTextCursor(cur);
        }
        counter->setText(QString::number(t.size()) + QStringLiteral("/500"));
    });
    l->addWidget(note);
    l->addWidget(counter);
    auto* submit = new QPushButton(tr2(QStringLiteral("إرسال البلاغ"), QStringLiteral("Submit report")), box);
    submit->setObjectName(QStringLiteral("chatReportSubmitButton"));
    submit->setStyleSheet(QStringLiteral("QPushButton{background:#AF8B3A;color:#1B1206;border:none;border-radius:12px;padding:12px;font-weight:bold}"));
    // With the sheet as context object, the connection ends when the sheet is destroyed. The note
    // goes through reportNote here, so the caller receives it already trimmed and limited.
    QObject::connect(submit, &QPushButton::clicked, sheet, [sheet, note, selected] {
        const std::optional<QString> n = conversation_settings::reportNote(note->toPlainText());
        QVariantMap m;
        // The enum travels as an int inside the QVariant and is cast back after the sheet closes.
        m.insert(QStringLiteral("category"), int(*selected));
        // A blank note leaves the key out altogether, which the reader turns into an empty
        // optional instead of an empty string.
        if (n) m.insert(QStringLiteral("note"), *n);
        sheet->close(m);
    });
    l->addWidget(submit);
    return box;
}

}  // namespace

// Completes when the sheet closes: empty if it was closed without a value, otherwise the category
// and optional note rebuilt from the submitted map.
QCoro::Task<std::optional<ConversationReportResult>> showReportConversationSheet(QWidget* context) {
    auto sheet = showAppBottomSheet(context, &convReportSheetContent, ChatAppColors::surface());
    const std::optional<QVariant> v = co_await std::move(sheet);
    if (!v) co_return std::nullopt;
    const QVariantMap m = v->toMap();
    ConversationReportResult r;
    r.category = ConversationReportCategory(m.value(QStringLiteral("category")).toInt());
    if (m.contains(QStringLiteral("note"))) r.note = m.value(QStringLiteral("note")).toString();
    co_return r;
}

ConversationSettingsScreen::ConversationSettingsScreen(di::ProviderContainer& container, QString conversationId,
                                                       std::optional<ChatConversation> conversation, QWidget* parent)
    : QWidget(parent), container_(container), conversationId_(std::move(conversationId)), conversation_(std::move(conversation)) {
    setObjectName(QStringLiteral("ConversationSettingsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto router = container.read(goRouterProvider);
    frame_ = new ChatPageFrame(QStringLiteral("conversationSettingsPage"),
                               tr2(QStringLiteral("تفاصيل المحادثة"), QStringLiteral("Conversation details")),
                               [router] {
                                   if (router && router->canPop()) router->pop();
                               },
                               this);
    layout->addWidget(frame_);
    const auto member = conversationSettingsControllerProvider(conversationId_);
    // The listener does nothing; it is there to hold the auto-disposed provider entry while the
    // page is open. It comes before the read below so that the controller read is the one being
    // held.
    keep_ = container.listen<std::shared_ptr<ConversationSettingsController>>(member, [](auto*, auto&) {});
    controller_ = container.read(member);
    QPointer<ConversationSettingsScreen> self(this);
    // A running action can keep the controller alive beyond the page, hence the guarded pointer
    // here and the removal by id in the destructor.
    listenerId_ = controller_->addListener([self](const ConversationSettingsState&, const ConversationSettingsState& next) {
        if (self) self->render(next);
    });
    // Built again in the new look when the chat look changes (its colours are set as it is built).
    followChatLook(this, [self] {
        // Draws from the current state, as a change of look brings no new state with it.
        if (self) self->render(self->controller_->state());
    });
    // Opened without a record, both stay empty and load leaves the flags at their false defaults.
    std::optional<bool> archived, muted;
    if (conversation_) {
        archived = conversation_->isArchivedForMe;
        muted = conversation_->isMuted;
    }
    // Deferred to the event loop so the constructor has finished before load's first state change
    // calls render, which builds the page's content. The timer is tied to this page and does not
    // fire once it is destroyed.
    QTimer::singleShot(0, this, [self, archived, muted] {
        if (!self) return;
        auto t = convSettingsLoad(self->controller_, archived, muted);
        // Dropping a QCoro task does not cancel it; the coroutine runs on by itself. Nobody is
        // left to receive an exception, which is why load turns fetch failures into state.
        Q_UNUSED(t);
    });
}

// Unregisters the render callback, since the controller may live on in an unfinished coroutine.
ConversationSettingsScreen::~ConversationSettingsScreen() {
    if (controller_) controller_->removeListener(listenerId_);
}

// Starts the coroutine and returns at its first real wait. The switch is not corrected here: the
// controller's next state does that through render.
void ConversationSettingsScreen::toggleMute(bool on) {
    auto t = convSettingsMute(QPointer<ConversationSettingsScreen>(this), controller_, on);
    Q_UNUSED(t);
}
void ConversationSettingsScreen::toggleArchive(bool on) {
    auto t = convSettingsArchive(QPointer<ConversationSettingsScreen>(this), controller_, on);
    Q_UNUSED(t);
}
// Deletion goes through the container and not the controller, so it does not set the busy flag.
// The deal flag is passed on to the confirmation.
void ConversationSettingsScreen::deleteForMe() {
    auto t = convSettingsDelete(QPointer<ConversationSettingsScreen>(this), &container_, conversationId_,
                                conversation_settings::isDealChat(conversation_));
    Q_UNUSED(t);
}
// Only the account id is handed on, by value, so the coroutine does not depend on the participant
// record the row was built from.
void ConversationSettingsScreen::confirmBlock(const ChatParticipant& p) {
    auto t = convSettingsBlock(QPointer<ConversationSettingsScreen>(this), controller_, p.publicAccountId);
    Q_UNUSED(t);
}
void ConversationSettingsScreen::report() {
    auto t = convSettingsReport(QPointer<ConversationSettingsScreen>(this), controller_);
    Q_UNUSED(t);
}

// Clears the column and builds it again for each state change, busy on and busy off included.
// Widgets made here are therefore short-lived: keep no pointers to them, and keep lasting values
// in the controller's state.
void ConversationSettingsScreen::render(const ConversationSettingsState& s) {
    frame_->clearColumn();
    QWidget* host = frame_->columnWidget();
    QVBoxLayout* col = frame_->column();
    // The title comes from the record the page was opened with, not from the state, so it stays
    // the same across redraws.
    auto* header = new QLabel(bidi::onReadingSide(conversation_settings::headerTitle(conversation_), host->layoutDirection()), host);
    header->setObjectName(QStringLiteral("chatSettingsHeaderTitle"));
    markUserContent(header);  // the conversation's name
    header->setStyleSheet(QStringLiteral("color:%1;font-size:20px;font-weight:bold").arg(ChatAppColors::textPrimary().name()));
    col->addWidget(header);
    auto* chip = new QLabel(conversation_settings::typeLabel(conversation_settings::typeOf(conversation_)), host);
    chip->setObjectName(QStringLiteral("chatSettingsTypeChip"));
    chip->setStyleSheet(QStringLiteral("color:%1;background:%2;border-radius:10px;padding:3px 10px;font-size:12px")
                            .arg(ChatAppColors::accentSoft().name(), ChatAppColors::accentMuted().name()));
    col->addWidget(chip, 0, Qt::AlignLeading);
    // Decided separately from the chip above: a normalDirect chat in state hasDealChat shows
    // "Direct chat" and this banner together.
    if (conversation_settings::isDealChat(conversation_)) {
        auto* banner = chat_ui::body(tr2(QStringLiteral("هذه محادثة صفقة. الحظر أو الإبلاغ لا يلغي الصفقة النشطة ولا يحذف العناصر الموثقة."),
                                                                  QStringLiteral("This is a deal chat. Blocking or reporting never cancels the active deal or deletes documented items.")),
                                     host);
        banner->setObjectName(QStringLiteral("chatSettingsDealBanner"));
        col->addWidget(banner);
    }
    // While loading, after a failure or with an empty list, the section is left out, heading
    // included; the rows below do not wait for it.
    if (s.participantsLoad == ConversationSettingsLoad::loaded && !s.participants.empty()) {
        col->addWidget(chat_ui::heading(tr2(QStringLiteral("المشاركون"), QStringLiteral("Participants")), host));
        for (const ChatParticipant& p : drawnRows(s.participants)) {
            auto* row = new QWidget(host);
            row->setObjectName(QStringLiteral("chatSettingsParticipant_") + p.publicAccountId);
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(8, 4, 8, 4);
            rl->setSpacing(12);
            // Made without a parent because ViewablePhoto takes it over on the next line. The
            // empty glyph selects the person drawing, shown when there is no picture; with a blank
            // address the photo is also not tappable.
            auto* avatar = new ChatPhotoCircle(p.hasAvatar() ? p.avatarUrl : std::nullopt, QString(), 40);
            rl->addWidget(new ViewablePhoto(p.avatarUrl, avatar, p.bestName(), std::nullopt, row));
            rl->addWidget(chat_ui::body(bidi::onReadingSide(p.bestName(), host->layoutDirection()) + QStringLiteral("\n") +
                                            bidi::ltr(p.publicAccountId), row), 1);
            col->addWidget(row);
        }
        // Given the full participant count, not the number of rows drawn, and adds a line only
        // when a label comes back.
        if (QLabel* more = moreRowsLabel(std::size(s.participants))) col->addWidget(more);
    }
    col->addWidget(chat_ui::heading(tr2(QStringLiteral("الإشعارات والأرشفة"), QStringLiteral("Notifications & archive")), host));
    auto* mute = new QCheckBox(tr2(QStringLiteral("كتم الإشعارات"), QStringLiteral("Mute notifications")), host);
    mute->setObjectName(QStringLiteral("chatSettingsMuteSwitch"));
    // The tick follows the state and not the click. If an unmuted chat is ticked and the call
    // fails, isMuted is still false, and the redraw on clearing busy shows the box unticked again.
    mute->setChecked(s.isMuted);
    // The one busy flag disables mute, archive, delete, block and report together, so a second
    // action cannot be started from the page while one is running.
    mute->setEnabled(!s.busy);
    mute->setStyleSheet(QStringLiteral("color:%1;font-size:14px;padding:8px").arg(ChatAppColors::textPrimary().name()));
    // clicked fires for user action only, unlike toggled, so setting the tick during a redraw
    // cannot send a request.
    connect(mute, &QCheckBox::clicked, this, [this](bool on) { toggleMute(on); });
    col->addWidget(mute);
    auto* archive = new QCheckBox(tr2(QStringLiteral("أرشفة المحادثة"), QStringLiteral("Archive conversation")), host);
    archive->setObjectName(QStringLiteral("chatSettingsArchiveSwitch"));
    archive->setChecked(s.isArchived);
    archive->setEnabled(!s.busy);
    archive->setStyleSheet(mute->styleSheet());
    connect(archive, &QCheckBox::clicked, this, [this](bool on) { toggleArchive(on); });
    col->addWidget(archive);
    QWidget* del = chat_ui::rowButton(QStringLiteral("chatSettingsDeleteTile"), QStringLiteral("delete"),
                                      tr2(QStringLiteral("احذف المحادثة"), QStringLiteral("Delete chat")), [this] { deleteForMe(); },
                                      host, ChatAppColors::negative());
    del->setEnabled(!s.busy);
    col->addWidget(del);
    col->addWidget(chat_ui::heading(tr2(QStringLiteral("الأمان"), QStringLiteral("Safety")), host));
    // The row appears only once participants have loaded and only for a normalDirect chat; a group
    // or dealChat type has none.
    if (const std::optional<ChatParticipant> target = conversation_settings::blockTarget(conversation_, s)) {
        // Copied, and captured by value below, because the tap comes long after this call's state
        // reference has ended.
        const ChatParticipant p = *target;
        QWidget* block = chat_ui::rowButton(QStringLiteral("chatSettingsBlockTile"), QStringLiteral("block"),
                                            tr2(QStringLiteral("حظر المستخدم"), QStringLiteral("Block user")),
                                            [this, p] { confirmBlock(p); }, host, ChatAppColors::negative());
        block->setEnabled(!s.busy);
        col->addWidget(block);
    }
    QWidget* rep = chat_ui::rowButton(QStringLiteral("chatSettingsReportTile"), QStringLiteral("flag"),
                                      tr2(QStringLiteral("الإبلاغ عن المحادثة"), QStringLiteral("Report conversation")),
                                      [this] { report(); }, host, ChatAppColors::warning());
    rep->setEnabled(!s.busy);
    col->addWidget(rep);
    // Open while busy too: it only leads to another page.
    auto router = container_.read(goRouterProvider);
    col->addWidget(chat_ui::rowButton(QStringLiteral("chatSettingsBlockedUsersTile"), QString(),
                                      tr2(QStringLiteral("المستخدمون المحظورون"), QStringLiteral("Blocked users")),
                                      [router] {
                                          if (router) router->pushNamed(QStringLiteral("chat-blocked"));
                                      },
                                      host, QColor(), true));
    col->addWidget(chat_ui::body(tr2(QStringLiteral("الحظر لا يحذف سجل المحادثة ولا يلغي أي صفقة نشطة."),
                                     QStringLiteral("Blocking does not delete the conversation history or cancel any active deal chat.")),
                                 host, true));
    // Takes up the spare height at the bottom, keeping the rows packed at the top.
    col->addStretch(1);
}

// The page is created without a parent, so the caller has to place it in a widget tree or delete
// it. The container is held by reference and must outlive the page.
QWidget* buildConversationSettingsScreen(di::ProviderContainer& container, const QString& conversationId,
                                         const std::optional<ChatConversation>& conversation) {
    return new ConversationSettingsScreen(container, conversationId, conversation);
}
