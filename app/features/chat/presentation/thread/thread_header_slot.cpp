/*
 * Builds a plain title bar for a chat thread: a back button, the conversation's title and a status
 * line. The widget shares ownership of the thread controller and listens to it, so each new state
 * passes through one method that rewrites both labels. The provider at the end hands out the
 * builder as the default header factory.
 */
#include "app/features/chat/presentation/thread/thread_header_slot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_symbols.h"
#include "app/features/chat/presentation/thread/chat_contact_sheets.h"
#include "app/features/chat/presentation/thread/chat_thread_controller.h"

namespace {

class PlainChatThreadHeader : public QWidget {
public:
    PlainChatThreadHeader(const ChatThreadHeaderContext& context, QWidget* parent)
        : QWidget(parent), controller_(context.controller) {
        setObjectName(QStringLiteral("chatThreadHeader"));
        // A QWidget subclass paints a style sheet background only with this attribute set. The id
        // selector below keeps the border off the child labels.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#chatThreadHeader { background: %1; border-bottom: 1px solid %2; }")
                          .arg(ChatAppColors::surface().name(), ChatAppColors::divider().name()));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 6, 12, 6);
        auto* back = new QToolButton(this);
        back->setObjectName(QStringLiteral("chatThreadBack"));
        back->setAutoRaise(true);
        symbols::setGlyph(back, symbols::backName(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft), 22);
        back->setToolTip(tr2(QStringLiteral("رجوع"), QStringLiteral("Back")));
        // The callback is copied because `context` is a reference that need not outlive the
        // constructor, while the click comes later.
        auto onBack = context.onBack;
        connect(back, &QToolButton::clicked, this, [onBack] {
            if (onBack) onBack();
        });
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        title_ = new QLabel(this);
        title_->setObjectName(QStringLiteral("chatThreadTitle"));
        title_->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 16px; color: %1;").arg(ChatAppColors::textPrimary().name()));
        status_ = new QLabel(this);
        status_->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(ChatAppColors::textMuted().name()));
        texts->addWidget(title_);
        texts->addWidget(status_);
        row->addWidget(back);
        row->addLayout(texts, 1);
        if (controller_) {
            // The callback captures this widget, so its id is kept for the destructor. The state
            // of the moment is then drawn at once, since the labels start without text.
            listener_ = controller_->addListener([this](const ChatThreadState&, const ChatThreadState& s) { show(s); });
            show(controller_->state());
        }
    }
    // The controller is shared and may outlive the widget; a listener left behind would call into
    // a destroyed object.
    ~PlainChatThreadHeader() override {
        if (controller_) controller_->removeListener(listener_);
    }

private:
    void show(const ChatThreadState& s) {
        title_->setText(s.conversation ? chatThreadConversationTitle(*s.conversation) : tr2(QStringLiteral("محادثة"), QStringLiteral("Conversation")));
        QString line;
        // Typing wins over online, and an unknown presence counts as not online. With neither, the
        // line is empty and the label is hidden, so it takes no room under the title.
        if (s.peerIsTyping) line = tr2(QStringLiteral("يكتب…"), QStringLiteral("typing…"));
        else if (s.peerOnline.value_or(false)) line = tr2(QStringLiteral("متصل الآن"), QStringLiteral("online"));
        status_->setText(line);
        status_->setVisible(!line.isEmpty());
    }

    std::shared_ptr<ChatThreadController> controller_;
    QLabel* title_;
    QLabel* status_;
    int listener_ = 0;
};

}  // namespace

QWidget* buildPlainChatThreadHeader(di::ProviderContainer&, const ChatThreadHeaderContext& context, QWidget* parent) {
    return new PlainChatThreadHeader(context, parent);
}

const di::Provider<ChatThreadHeaderFactory> chatThreadHeaderFactoryProvider{
    "chatThreadHeaderFactoryProvider", [](di::Ref&) -> ChatThreadHeaderFactory { return buildPlainChatThreadHeader; }};
