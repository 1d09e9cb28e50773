#include "app/features/chat/presentation/home/chat_edition_stand_ins.h"

#include <QVBoxLayout>

#include <vector>

#include "app/core/bootstrap/container_scoped_page.h"
#include "app/core/bootstrap/feature_module.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/router/screen_registry.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "app/features/chat/presentation/home/chat_page_frame.h"
#include "app/features/chat/presentation/home/chat_state_blocks.h"

namespace {
struct ChatStandInPage {
    const char* page;
    const char* key;
    const char* ar;
    const char* en;
    const char* glyph;  // a name of the program's icon set
};
const ChatStandInPage kChatStandInPages[] = {
    {"ChatSearchScreen", "chatSearchStandIn", "البحث", "Search", "search"},
    {"MyClubsScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups"},
    {"PrivacySettingsScreen", "chatPrivacyStandIn", "الخصوصية والحماية", "Privacy & protection", "shield"},
};
QString chatStandInTitle(const ChatStandInPage& p) { return tr2(QString::fromUtf8(p.ar), QString::fromUtf8(p.en)); }
}  // namespace

QWidget* buildChatEditionStandIn(di::ProviderContainer& container, const QString& page, const QString& title) {
    auto router = container.read(goRouterProvider);
    auto* frame = new ChatPageFrame(page, title, [router] {
        if (router && router->canPop()) router->pop();
    });
    QString glyph;
    for (const ChatStandInPage& p : kChatStandInPages)
        if (page == QLatin1String(p.page)) glyph = QString::fromUtf8(p.glyph);
    auto* note = new ChatEmptyState(tr2(QStringLiteral("هذه الميزة ليست جزءًا من هذا الإصدار"),
                                        QStringLiteral("This feature is not part of this edition")),
                                    tr2(QStringLiteral("ستصل في إصدار لاحق من التطبيق."),
                                        QStringLiteral("It will come with a later version of the app.")),
                                    glyph, frame->columnWidget());
    note->setObjectName(QStringLiteral("chatEditionStandInNote"));
    frame->column()->insertWidget(0, note);
    return frame;
}

void registerChatEditionStandIns(ScreenRegistry& registry) {
    for (const ChatStandInPage& p : kChatStandInPages) {
        const QString page = QString::fromLatin1(p.page);
        registry.setScreen(page, [p, page](const PageRequest&) -> QWidget* {
            return new ContainerScopedPage(QString::fromLatin1(p.key), [p, page](di::ProviderContainer& c) {
                return buildChatEditionStandIn(c, page, chatStandInTitle(p));
            });
        });
    }
}

void addChatEditionStandInScenes(std::vector<ScreenScene>& scenes) {
    for (const ChatStandInPage& p : kChatStandInPages)
        scenes.push_back({QStringLiteral("chat_stand_in_") + QString::fromLatin1(p.key), 420, 480,
                          [p](di::ProviderContainer& c) -> QWidget* {
                              applyChatLook(AppThemeMode::light);
                              return ChatLookFrame::wrap(buildChatEditionStandIn(c, QString::fromLatin1(p.page), chatStandInTitle(p)));
                          }});
}
