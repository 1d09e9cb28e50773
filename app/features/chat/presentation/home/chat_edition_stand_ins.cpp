/*
 * Shows a titled page with a "not in this edition" note in place of screens that aren't built. One
 * table gives each known page its key, title and glyph, and the registry's fallback, the page
 * builder and the screenshot scenes all draw on it. A page missing from the table still gets the
 * note, with a general key and glyph and an empty title.
 */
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
// One row of the table. Page is matched exactly, case included. Scene names are made from key, so
// among rows sharing a key only one may set scene: a second club row with true would repeat
// "chat_stand_in_chatClubsStandIn".
struct ChatStandInPage {
    const char* page;
    const char* key;
    const char* ar;
    const char* en;
    const char* glyph;  // a name of the program's icon set
    bool scene;         // drawn by the screenshot tool
};
// Every chat page this edition does not build (the store is pushed without a route); the club
// pages share the clubs' title.
const ChatStandInPage kChatStandInPages[] = {
    {"ChatSearchScreen", "chatSearchStandIn", "البحث", "Search", "search", true},
    {"MyClubsScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups", true},
    {"CreateClubScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups", false},
    {"DiscoverClubsScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups", false},
    {"IncomingInvitationsScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups", false},
    {"ClubDetailScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups", false},
    {"ClubMembersScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups", false},
    {"ClubManageInvitationsScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups", false},
    {"EditClubScreen", "chatClubsStandIn", "الأندية", "Clubs", "groups", false},
    {"PrivacySettingsScreen", "chatPrivacyStandIn", "الخصوصية والحماية", "Privacy & protection", "shield", true},
    {"BlockedUsersScreen", "chatBlockedStandIn", "المستخدمون المحظورون", "Blocked users", "block", true},
    {"TempIdsScreen", "chatTempIdsStandIn", "المعرفات المؤقتة", "Temporary IDs", "badge", true},
    {"ChatStoreScreen", "chatStoreStandIn", "متجر الدردشة", "Chat store", "storefront", true},
};
QString chatStandInTitle(const ChatStandInPage& p) { return tr2(QString::fromUtf8(p.ar), QString::fromUtf8(p.en)); }
// The result points into the static table, so callers may keep it in a callback that runs later.
// It is null for a page that isn't listed.
const ChatStandInPage* chatStandInOf(const QString& page) {
    for (const ChatStandInPage& p : kChatStandInPages)
        if (page == QLatin1String(p.page)) return &p;
    return nullptr;
}
}  // namespace

// The title comes from the caller, while the glyph is looked up here by page name, with "info" for
// an unlisted page. The back callback shares ownership of the router and pops only when there is a
// page to return to, so on a first page it does nothing.
QWidget* buildChatEditionStandIn(di::ProviderContainer& container, const QString& page, const QString& title) {
    auto router = container.read(goRouterProvider);
    auto* frame = new ChatPageFrame(page, title, [router] {
        if (router && router->canPop()) router->pop();
    });
    const ChatStandInPage* known = chatStandInOf(page);
    const QString glyph = known ? QString::fromUtf8(known->glyph) : QStringLiteral("info");
    auto* note = new ChatEmptyState(notInThisEditionText(), notInThisEditionLaterText(), glyph, frame->columnWidget());
    note->setObjectName(QStringLiteral("chatEditionStandInNote"));
    // Index 0 puts the note ahead of anything the frame's column already holds.
    frame->column()->insertWidget(0, note);
    return frame;
}

// For "EditClubScreen" this gives the key "chatClubsStandIn" and the title "Clubs" or its Arabic
// form; an unlisted name gives "editionStandIn" and no title.
QWidget* chatEditionStandInPage(const QString& page) {
    const ChatStandInPage* known = chatStandInOf(page);
    const QString key = known ? QString::fromLatin1(known->key) : QStringLiteral("editionStandIn");
    // The page name is copied because the builder runs later, when a container is at hand. The
    // title is also chosen then, so it follows the language in force at that moment.
    return new ContainerScopedPage(key, [page, known](di::ProviderContainer& c) {
        return buildChatEditionStandIn(c, page, known ? chatStandInTitle(*known) : QString());
    });
}

void registerChatEditionStandIns(ScreenRegistry& registry) {
    // Any page of the table without a built screen, in the chat area or not, says so; a page
    // not listed above is titled by nothing but the note.
    registry.setStandIn([](const PageRequest& request) -> QWidget* { return chatEditionStandInPage(request.page); });
}

// Appends one scene for each row marked for drawing and leaves the scenes already in the list
// alone. The eight club rows give a single picture, since only the first of them is marked.
void addChatEditionStandInScenes(std::vector<ScreenScene>& scenes) {
    for (const ChatStandInPage& p : kChatStandInPages) {
        if (!p.scene) continue;
        scenes.push_back({QStringLiteral("chat_stand_in_") + QString::fromLatin1(p.key), 420, 480,
                          [p](di::ProviderContainer& c) -> QWidget* {
                              // The look is set before the page is built, so that widgets reading
                              // colours while being constructed get the light ones.
                              applyChatLook(AppThemeMode::light);
                              return ChatLookFrame::wrap(buildChatEditionStandIn(c, QString::fromLatin1(p.page), chatStandInTitle(p)));
                          }});
    }
}
