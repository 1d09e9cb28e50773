#include "app/features/chat/presentation/thread/chat_thread_pages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/chat/chat_module_overrides.h"
#include "app/features/chat/data/chat_providers.h"
#include "app/features/chat/data/mock_chat_repository.h"
#include "app/features/chat/presentation/thread/chat_composer.h"
#include "app/features/chat/presentation/thread/chat_message_actions_sheet.h"
#include "app/features/chat/presentation/thread/chat_share_offer.h"
#include "app/features/chat/presentation/thread/chat_thread_screen.h"
#include "app/features/chat/presentation/home/chat_look.h"

namespace {

QString scenesText(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

QByteArray scenesPicture() {
    QImage img(320, 200, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 320, 200);
    g.setColorAt(0, QColor(0xD4, 0xB0, 0x74));
    g.setColorAt(1, QColor(0x2B, 0x8F, 0xD6));
    p.fillRect(img.rect(), g);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// One conversation holding every kind of bubble.
class ChatThreadSceneRepository : public MockChatRepository {
public:
    QCoro::Task<ChatMessagesPage> fetchMessages(QString conversationId, std::optional<qint64> since) override {
        if (since) co_return ChatMessagesPage{};
        const QString me = QString::fromLatin1(kMyUserId);
        const QString peer = QString::fromLatin1(kPeerOneId);
        const QDateTime now = QDateTime::currentDateTime();
        std::vector<ChatMessage> list;
        auto add = [&](const QString& sender, qint64 agoSecs, ChatMessageType type, const QString& body) -> ChatMessage& {
            ChatMessage m;
            m.id = QStringLiteral("scene-") + QString::number(list.size() + 1);
            m.conversationId = conversationId;
            m.senderId = sender;
            m.type = type;
            if (!body.isEmpty()) m.body = body;
            m.seq = qint64(list.size()) + 1;
            m.sentAt = now.addSecs(-agoSecs);
            list.push_back(m);
            return list.back();
        };
        add(peer, 26 * 3600, ChatMessageType::text, scenesText("مرحباً، هل المنتج ما زال متوفراً؟", "Hello, is the item still available?"));
        add(me, 26 * 3600 - 60, ChatMessageType::text, scenesText("نعم متوفر، التفاصيل هنا: https://corvelpay.com/deal/AB12", "Yes, details here: https://corvelpay.com/deal/AB12"))
            .reactions = {{QStringLiteral("👍"), 2, false}, {QStringLiteral("❤️"), 1, true}};
        ChatMessage& reply = add(peer, 3600, ChatMessageType::text, scenesText("ممتاز، ما السعر النهائي؟", "Great, what is the final price?"));
        reply.replyToMessageId = list[1].id;
        reply.replyTo = MessageReplyPreview{list[1].id, me, list[1].body, ChatMessageType::text};
        ChatMessage& edited = add(me, 3500, ChatMessageType::text, scenesText("1200 جنيه شاملة الشحن", "1,200 EGP with shipping"));
        edited.editedAt = now.addSecs(-3400);
        add(peer, 3000, ChatMessageType::text, scenesText("تمت إعادة توجيه هذه الرسالة", "This message was forwarded")).forwarded = true;
        ChatMessage& photo = add(me, 2400, ChatMessageType::image, QString());
        ChatAttachment pa;
        pa.id = QStringLiteral("att-photo");
        pa.kind = ChatMessageType::image;
        pa.mime = QStringLiteral("image/png");
        pa.filename = QStringLiteral("item.png");
        pa.byteSize = 182000;
        pa.localImageBytes = scenesPicture();
        photo.attachments = {pa};
        ChatMessage& file = add(peer, 2300, ChatMessageType::file, QString());
        ChatAttachment fa;
        fa.id = QStringLiteral("att-file");
        fa.kind = ChatMessageType::file;
        fa.mime = QStringLiteral("application/pdf");
        fa.filename = QStringLiteral("invoice.pdf");
        fa.byteSize = 2097152;
        file.attachments = {fa};
        ChatMessage& voice = add(peer, 2200, ChatMessageType::audio, QString());
        ChatAttachment va = fa;
        va.id = QStringLiteral("att-voice");
        va.kind = ChatMessageType::audio;
        va.mime = QStringLiteral("audio/mp4");
        va.filename.reset();
        va.byteSize = 48000;
        va.durationMs = 9000;
        voice.attachments = {va};
        ChatMessage& video = add(me, 2100, ChatMessageType::video, QString());
        ChatAttachment vi = fa;
        vi.id = QStringLiteral("att-video");
        vi.kind = ChatMessageType::video;
        vi.mime = QStringLiteral("video/mp4");
        vi.filename = QStringLiteral("unboxing.mp4");
        vi.durationMs = 65000;
        video.attachments = {vi};
        ChatMessage& phone = add(peer, 1800, ChatMessageType::phoneNumber, QStringLiteral("+201001234567"));
        phone.meta = json::Object{{QStringLiteral("phone_number"), QStringLiteral("+201001234567")}};
        ChatMessage& contact = add(me, 1700, ChatMessageType::contact, QStringLiteral("Mona\n+201112223334"));
        contact.meta = json::Object{{QStringLiteral("name"), scenesText("منى", "Mona")}, {QStringLiteral("phone"), QStringLiteral("+201112223334")}};
        ChatMessage& place = add(peer, 1600, ChatMessageType::location, QStringLiteral("30.044400,31.235700"));
        place.meta = json::Object{{QStringLiteral("lat"), 30.0444}, {QStringLiteral("lng"), 31.2357},
                                  {QStringLiteral("label"), scenesText("ميدان التحرير", "Tahrir Square")}};
        add(peer, 150, ChatMessageType::text,
            scenesText("شوف المقطع ده https://corvelpay.com/reels/3f2b8c1e-7d4a-4e2b-9c1d-5a6b7c8d9e0f",
                       "Look at this clip https://corvelpay.com/reels/3f2b8c1e-7d4a-4e2b-9c1d-5a6b7c8d9e0f"));
        add(peer, 120, ChatMessageType::text, scenesText("تمام، سأحوّل الآن", "OK, transferring now"));
        add(peer, 60, ChatMessageType::text, scenesText("وصلك؟", "Did you get it?"));
        // A message in the other language reads in its own direction.
        add(peer, 40, ChatMessageType::text, scenesText("Hello, are you there?", "أهلاً، أنت هنا؟"));
        add(me, 20, ChatMessageType::text, scenesText("وصل، شكراً 🙏", "Got it, thanks 🙏"));
        ChatMessagesPage page;
        page.messages = std::move(list);
        page.mayHaveOlder = true;
        co_return page;
    }
};

std::vector<di::Override> scenesOverrides() {
    std::vector<di::Override> o;
    addChatModuleOverrides(o);
    o.push_back(chatRepositoryProvider.overrideWithValue(std::make_shared<ChatThreadSceneRepository>()));
    AuthUser me;
    me.userId = QString::fromLatin1(MockChatRepository::kMyUserId);
    o.push_back(currentUserProvider.overrideWithValue(std::optional<AuthUser>(me)));
    return o;
}

ChatConversation scenesConversation() {
    ChatConversation c;
    c.id = QStringLiteral("conv-1");
    c.type = ChatConversationType::normalDirect;
    c.displayName = scenesText("منى عادل", "Mona Adel");
    return c;
}

// The page with its first load done, then `tune` on it.
ScreenScene threadScene(const char* name, std::function<void(ChatThreadScreen*)> tune) {
    ScreenScene s;
    s.name = QString::fromLatin1(name);
    s.width = 420;
    s.height = 820;
    s.build = [tune](di::ProviderContainer&) -> QWidget* {
        return new ScenePage(scenesOverrides(), [tune](di::ProviderContainer& c) -> QWidget* {
            auto* screen = new ChatThreadScreen(c, QStringLiteral("conv-1"), scenesConversation());
            screen->start();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            if (tune) tune(screen);
            // Inside the chat look, as the router's wrapper puts it, so it is taken in both looks.
            return ChatLookFrame::wrap(screen);
        });
    };
    return s;
}

}  // namespace

void registerChatThreadScreens(ScreenRegistry& registry) {
    registry.setScreen(QStringLiteral("ChatThreadScreen"), [](const PageRequest& request) -> QWidget* {
        const QString id = request.arg(QStringLiteral("conversationId")).toString();
        const std::optional<ChatConversation> initial = request.extraAs<ChatConversation>();
        return new ContainerScopedPage(QStringLiteral("ChatThreadPage"), [id, initial](di::ProviderContainer& c) {
            return buildChatThreadScreen(c, id, initial);
        });
    });
}

void addChatThreadScenes(std::vector<ScreenScene>& scenes) {
    scenes.push_back(threadScene("chat_thread_bubbles", nullptr));
    scenes.push_back(threadScene("chat_thread_composer_reply", [](ChatThreadScreen* s) {
        const auto& messages = s->controller()->state().messages;
        if (messages.size() > 2) s->startReply(messages[2]);
        s->composer()->setText(scenesText("السعر مناسب", "The price works for me"));
    }));
    scenes.push_back(threadScene("chat_thread_composer_edit", [](ChatThreadScreen* s) {
        const auto& messages = s->controller()->state().messages;
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (s->controller()->isOwn(*it) && it->type == ChatMessageType::text) {
                ChatMessage fresh = *it;
                s->startEdit(fresh);
                break;
            }
        if (!s->controller()->state().editTarget) s->composer()->setText(scenesText("نص التعديل", "Edited text"));
    }));
    // The message's sheet and the share offer open over the conversation, at a sheet's size,
    // as a press on a message or a share from outside opens them.
    scenes.push_back(threadScene("chat_thread_actions_sheet", [](ChatThreadScreen* s) {
        openAppBottomSheet(
            s,
            [](ModalOverlay*) -> QWidget* {
                ChatMessageSheetOptions o;
                o.offerReactions = true;
                o.currentReaction = QStringLiteral("👍");
                o.offerCopy = o.offerEdit = o.offerForward = o.offerDelete = o.offerExcerptStart = o.offerDocument = true;
                return buildChatMessageActionsPanel(o, [](ChatMessageSheetResult) {});
            },
            ChatAppColors::surface(), std::nullopt);
    }));
    scenes.push_back(threadScene("chat_thread_share_offer", [](ChatThreadScreen* s) {
        openAppBottomSheet(
            s,
            [](ModalOverlay*) -> QWidget* {
                IncomingSharePayload payload;
                payload.text = scenesText("عرض السعر المرفق", "The attached price offer");
                payload.files = {IncomingShareFile{QStringLiteral("/nonexistent/offer.pdf"), QStringLiteral("offer.pdf"), QStringLiteral("application/pdf")},
                                 IncomingShareFile{QStringLiteral("/nonexistent/photo.jpg"), QStringLiteral("photo.jpg"), QStringLiteral("image/jpeg")}};
                return buildChatShareOfferPanel(scenesText("منى عادل", "Mona Adel"), payload, [](bool) {});
            },
            ChatAppColors::surface(), std::nullopt);
    }));
}
