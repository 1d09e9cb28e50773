/*
 * Builds the page for finding an account and starting a chat with it, and redraws it from the
 * controller's state. The constructor lays out the fixed part once: hint, field, input error,
 * search button and an empty result area. Typing and the buttons call the controller, whose state
 * changes come back through the binding to render. Each render refills the result area from
 * nothing, except when a conversation was created: then the page navigates away instead of
 * drawing.
 */
#include "app/features/chat/presentation/conversation/start_conversation_screen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"

namespace {
// The controller is held by value in the coroutine frame, so it stays alive while the search is
// pending even if the page is destroyed.
QCoro::Task<> startConvSearch(std::shared_ptr<StartConversationController> c, QString q) {
    auto t = c->search(q);
    co_await std::move(t);
}
// Holds the controller during the request in the same way as startConvSearch.
QCoro::Task<> startConvCreate(std::shared_ptr<StartConversationController> c) {
    auto t = c->createConversation();
    co_await std::move(t);
}
QLabel* startConvLtr(const QString& text, const QString& key, QWidget* parent) {
    // On the reading side like the caption above it; the id or number reads left to right.
    auto* l = new QLabel(bidi::onReadingSide(bidi::ltr(text), QGuiApplication::layoutDirection()), parent);
    l->setObjectName(key);
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color:%1;font-size:15px").arg(ChatAppColors::textPrimary().name()));
    return l;
}
}  // namespace

StartConversationScreen::StartConversationScreen(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("StartConversationScreen"));
    auto router = container.read(goRouterProvider);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new ChatPageFrame(QStringLiteral("startConversationPage"), tr2(QStringLiteral("محادثة جديدة"), QStringLiteral("New conversation")),
                               [router] {
                                   // Pops only when the router has something to go back to;
                                   // otherwise the call does nothing.
                                   if (router && router->canPop()) router->pop();
                               },
                               this);
    layout->addWidget(frame_);
    QWidget* host = frame_->columnWidget();
    QVBoxLayout* col = frame_->column();
    // Counts the insert position from the top, which places these widgets ahead of anything the
    // frame's column already holds.
    int at = 0;
    const QString example = QStringLiteral("KX-7Q4M2B");
    col->insertWidget(at++, chat_ui::body(tr2(QStringLiteral("أدخل معرّف CorvelPay مثل ") + example + QStringLiteral(" أو رقم هاتف كامل."),
                                              QStringLiteral("Enter a CorvelPay ID like ") + example +
                                                  QStringLiteral(" or a full phone number.")),
                                          host));
    query_ = new QLineEdit(host);
    query_->setObjectName(QStringLiteral("chatNewConversationInput"));
    // Ids and phone numbers read left to right, also when the interface is Arabic.
    query_->setLayoutDirection(Qt::LeftToRight);
    // The Arabic placeholder begins with U+200F, the right-to-left mark, ahead of the Latin
    // letters.
    query_->setPlaceholderText(tr2(QStringLiteral(u"\u200FKX-XXXXXX أو رقم الهاتف"), QStringLiteral("KX-XXXXXX or phone number")));
    // These are only hints to an input method, so the textEdited handler below still does the
    // upper-casing itself.
    query_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhPreferUppercase | Qt::ImhNoAutoUppercase);
    query_->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:12px;padding:12px;font-size:15px}")
                              .arg(ChatAppColors::surface().name(), ChatAppColors::border().name()));
    setFieldInk(query_, ChatAppColors::textPrimary(), ChatAppColors::textSecondary());
    col->insertWidget(at++, query_);
    invalid_ = new QLabel(tr2(QStringLiteral("أدخل معرّف CorvelPay كاملاً (KX-XXXXXX) أو رقم هاتف كامل."),
                              QStringLiteral("Enter a full CorvelPay ID (KX-XXXXXX) or a full phone number.")),
                          host);
    invalid_->setWordWrap(true);
    invalid_->setStyleSheet(QStringLiteral("color:%1;font-size:13px").arg(ChatAppColors::negative().name()));
    invalid_->hide();
    col->insertWidget(at++, invalid_);
    searchButton_ = new GoldCtaButton(tr2(QStringLiteral("بحث"), QStringLiteral("Search")), [this] { search(); }, false, host);
    searchButton_->setObjectName(QStringLiteral("chatSearchButtonCta"));
    col->insertWidget(at++, searchButton_);
    result_ = new QWidget(host);
    resultLayout_ = new QVBoxLayout(result_);
    resultLayout_->setContentsMargins(0, 8, 0, 0);
    col->insertWidget(at++, result_);

    // Upper case as typed, keeping the cursor.
    connect(query_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, which would disturb an edit in the middle. For
            // "KXa-7" with the cursor at 3, the text becomes "KXA-7" and 3 is restored. setText
            // emits textChanged but not textEdited, so this handler doesn't trigger itself.
            const int pos = query_->cursorPosition();
            query_->setText(upper);
            query_->setCursorPosition(pos);
        }
    });
    // textChanged also fires for setText. A lower-case letter therefore calls onQueryChanged
    // twice, and the repeated call changes nothing.
    connect(query_, &QLineEdit::textChanged, this, [this] { controller_->onQueryChanged(); });
    connect(query_, &QLineEdit::returnPressed, this, [this] { search(); });

    // The handlers above use controller_ only when a signal fires, so it must be set before the
    // constructor ends and before any text is put into the field.
    controller_ = container.read(startConversationControllerProvider.notifier);
    // Bound last, because render uses invalid_, searchButton_, result_ and resultLayout_, which
    // must all exist by then.
    di::bindTo<StartConversationState>(bindings_, container, startConversationControllerProvider,
                                       [this](const StartConversationState& s) { render(s); });
}

StartConversationScreen::~StartConversationScreen() = default;

void StartConversationScreen::search() {
    query_->clearFocus();
    // A QCoro task starts at once and isn't cancelled when its task object is dropped, so the
    // search runs on after this method returns. Its outcome arrives through render.
    auto t = startConvSearch(controller_, query_->text());
    Q_UNUSED(t);
}

// Does nothing without a found account, since createConversation returns at once when the state
// has no participant.
void StartConversationScreen::start() {
    auto t = startConvCreate(controller_);
    Q_UNUSED(t);
}

// Updates the fixed widgets in place and rebuilds the result area. States that show only a message
// return from the switch, and the rest go on to the account card.
void StartConversationScreen::render(const StartConversationState& s) {
    using S = StartConversationStatus;
    if (s.status == S::created && s.conversation) {
        std::shared_ptr<AppRouter> router = container_.read(goRouterProvider);
        if (!router) return;
        // Copied, because the timer fires after this call has returned and s may no longer exist.
        const ChatConversation created = *s.conversation;
        // The new thread takes this page's place, once this state change is over.
        QTimer::singleShot(0, router.get(), [router, created] {
            // The router, not this page, is the timer's context, and the lambda uses no member of
            // the page. The push after the pop therefore doesn't depend on the page still
            // existing.
            if (router->canPop()) router->pop();
            router->pushNamed(QStringLiteral("chat-thread"), {{QStringLiteral("conversationId"), created.id}}, {}, created);
        });
        return;
    }
    invalid_->setVisible(s.status == S::invalidInput);
    searchButton_->setLoading(s.status == S::searching);
    // The empty action leaves a tap nothing to call during a search. The return key still reaches
    // search(), where the controller's status check stops it.
    searchButton_->setAction(s.status == S::searching ? std::function<void()>() : std::function<void()>([this] { search(); }));
    while (QLayoutItem* item = resultLayout_->takeAt(0)) {
        // deleteLater, because this render may have been started by a click on a button in this
        // very area, which must outlive its own handler. takeAt gives up only the layout item, so
        // that is deleted separately.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // Used for idle and invalidInput, and as the fallback when no participant is there to draw.
    const auto hint = [this] {
        auto* l = chat_ui::body(tr2(QStringLiteral("ابحث بمعرّف CorvelPay أو رقم هاتف كامل لبدء محادثة."),
                                    QStringLiteral("Search by a CorvelPay ID or a full phone number to start a conversation.")),
                                result_, true);
        l->setAlignment(Qt::AlignCenter);
        resultLayout_->addWidget(l);
    };
    switch (s.status) {
    case S::idle:
    case S::invalidInput: hint(); return;
    case S::searching: {
        auto* l = new QLabel(QStringLiteral("…"), result_);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color:#AF8B3A;font-size:24px"));
        resultLayout_->addWidget(l);
        return;
    }
    case S::noResult:
        resultLayout_->addWidget(new ChatEmptyState(tr2(QStringLiteral("لا يوجد حساب مطابق"), QStringLiteral("No matching account")),
                                                    tr2(QStringLiteral("تأكّد من معرّف CorvelPay أو رقم الهاتف وحاول مجدداً."),
                                                        QStringLiteral("Check the CorvelPay ID or phone number and try again.")),
                                                    chat_glyph::searchOff, result_));
        return;
    case S::searchError:
        // The callback reads the field again. An edit would have reset the state to idle and
        // removed this block, so the text is still the one that failed.
        resultLayout_->addWidget(new ChatErrorState(startConversationErrorText(s.errorCode.value_or(QString())),
                                                    [this] { search(); }, result_));
        return;
    case S::searchUnavailable:
        resultLayout_->addWidget(new ChatEmptyState(tr2(QStringLiteral("المحادثات غير متاحة حالياً."), QStringLiteral("Chat isn't available right now.")),
                                                    QString(), chat_glyph::forum, result_));
        return;
    default: break;
    }
    // Reached by resultFound, creating and createError, and by created without a conversation. The
    // dereference below relies on this check.
    if (!s.participant) {
        hint();
        return;
    }
    const ChatParticipant& p = *s.participant;
    QWidget* card = chat_ui::card(result_);
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(16, 16, 16, 16);
    const QString name = startConversationShownName(p);
    auto* avatar = new QLabel(name.left(1).toUpper(), card);
    avatar->setAlignment(Qt::AlignCenter);
    // The radius of 32 in the style is half of this size and makes the square a circle, so the two
    // change together.
    avatar->setFixedSize(64, 64);
    avatar->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:32px;font-size:26px;font-weight:bold")
                              .arg(ChatAppColors::surfaceMuted().name(), ChatAppColors::accentSoft().name()));
    cl->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* nameLabel = new QLabel(bidi::isolate(name), card);
    nameLabel->setObjectName(QStringLiteral("chatParticipantName"));
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setWordWrap(true);
    nameLabel->setStyleSheet(QStringLiteral("color:%1;font-size:17px;font-weight:bold").arg(ChatAppColors::textPrimary().name()));
    cl->addWidget(nameLabel);
    cl->addWidget(chat_ui::body(tr2(QStringLiteral("معرّف CorvelPay"), QStringLiteral("CorvelPay ID")), card, true));
    cl->addWidget(startConvLtr(p.publicAccountId, QStringLiteral("chatParticipantPublicId"), card));
    // Without a masked number the caption is left out as well.
    if (p.phoneMasked && !p.phoneMasked->trimmed().isEmpty()) {
        cl->addWidget(chat_ui::body(tr2(QStringLiteral("الهاتف"), QStringLiteral("Phone")), card, true));
        cl->addWidget(startConvLtr(p.phoneMasked->trimmed(), QStringLiteral("chatParticipantPhoneMasked"), card));
    }
    resultLayout_->addWidget(card);
    // createError keeps the participant, so the message appears below the card and the button
    // under it serves as the retry.
    if (s.status == S::createError) {
        auto* err = new QLabel(startConversationErrorText(s.errorCode.value_or(QString())), result_);
        err->setObjectName(QStringLiteral("chatStartConversationError"));
        err->setWordWrap(true);
        err->setStyleSheet(QStringLiteral("color:%1").arg(ChatAppColors::negative().name()));
        resultLayout_->addWidget(err);
    }
    // resultFound allows the first try and createError another one. While creating, the card stays
    // but the button's action is empty.
    const bool canStart = s.status == S::resultFound || s.status == S::createError;
    auto* startButton = new GoldCtaButton(tr2(QStringLiteral("بدء المحادثة"), QStringLiteral("Start conversation")),
                                          canStart ? std::function<void()>([this] { start(); }) : std::function<void()>(),
                                          s.status == S::creating, result_);
    startButton->setObjectName(QStringLiteral("chatStartConversationButton"));
    resultLayout_->addWidget(startButton);
}

// The page is returned without a parent, so the caller has to embed it or delete it.
QWidget* buildStartConversationScreen(di::ProviderContainer& container) { return new StartConversationScreen(container); }
