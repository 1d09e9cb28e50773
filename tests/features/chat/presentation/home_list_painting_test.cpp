/*
 * Paints one conversation tile into a recorder and checks the texts it drew, with their place and
 * colour. One delegate paints every frame while the width, the direction and the look change in
 * turn, so a text wrongly kept from the frame before shows up as a wrong ending, side or pen.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QStyleOptionViewItem>

#include "app/core/theme/app_colors.h"
#include "app/features/chat/presentation/home/chat_conversation_list.h"
#include "app/features/chat/presentation/home/chat_look.h"
#include "chat_presentation_support.h"
#include "support/text_recorder.h"

using namespace chat_presentation_test;

namespace {

// One tile painted by the delegate, as the list paints it, into a recorder.
struct TilePainter {
    // The model and the delegate live across calls to paint. A new delegate for each frame would
    // have nothing to reuse, and the test would prove nothing about kept texts.
    ChatConversationListModel model;
    ChatConversationDelegate delegate;
    explicit TilePainter(const QString& name, const QString& preview) {
        ChatConversation c = conversation("c1", ChatConversationType::normalDirect);
        c.displayName = name;
        c.unreadCount = 3;
        ChatLastMessage m;
        m.previewText = preview;
        m.createdAt = QDateTime::currentDateTime().addSecs(-120);
        c.lastMessage = m;
        model.setContent(std::nullopt, {c}, {});
    }
    std::vector<DrawnText> paint(int width, Qt::LayoutDirection dir) {
        TextRecorder rec(QSize(width, ChatConversationDelegate::kTileHeight));
        QPainter p(&rec);
        // The direction is set on both the painter and the option, so the tile gets one consistent
        // answer wherever it asks.
        p.setLayoutDirection(dir);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, width, ChatConversationDelegate::kTileHeight);
        option.direction = dir;
        option.font = p.font();
        delegate.paint(&p, option, model.index(0));
        p.end();
        return rec.texts;
    }
};

// Returns the first text that contains the part, or null. The pointer leads into the given vector,
// so with a temporary one it is valid only until the end of that statement.
const DrawnText* drawn(const std::vector<DrawnText>& texts, const QString& part) {
    for (const DrawnText& t : texts)
        if (t.text.contains(part)) return &t;
    return nullptr;
}

// The tile keeps its shaped texts between frames; a frame at another width, in the other
// direction or in the other look draws what that frame needs, not the last one's texts.
TEST(ChatHomeTilePainting, ShapedTextsFollowTheWidthTheDirectionAndTheLook) {
    const QString name = QStringLiteral("Mona Adel from the northern branch of the family shop");
    TilePainter t(name, QStringLiteral("See you at the shop tomorrow"));

    const auto narrow = t.paint(260, Qt::LeftToRight);
    const DrawnText* title = drawn(narrow, QStringLiteral("Mona"));
    ASSERT_TRUE(title);
    // The name is too long for 260 pixels, so it must end with the ellipsis character, U+2026.
    EXPECT_TRUE(title->text.endsWith(QChar(0x2026))) << "elided to the narrow tile: " << title->text.toStdString();
    ASSERT_TRUE(drawn(narrow, QStringLiteral("3"))) << "the unread badge";

    const auto wide = t.paint(900, Qt::LeftToRight);
    ASSERT_TRUE(drawn(wide, name)) << "the whole title once the tile is wide enough";
    EXPECT_LT(drawn(wide, name)->at.x(), 100) << "from the left, after the avatar";

    const auto rtl = t.paint(900, Qt::RightToLeft);
    ASSERT_TRUE(drawn(rtl, name));
    // The left edge plus the width is the text's right edge, which must lie within the last 100 of
    // 900 pixels.
    EXPECT_GT(drawn(rtl, name)->at.x() + drawn(rtl, name)->width, 800) << "from the right in a right-to-left window";
    EXPECT_TRUE(drawn(rtl, QStringLiteral("See you")));

    applyChatLook(AppThemeMode::light);
    // The colour is copied out before the temporary list of texts is gone.
    const QColor light = drawn(t.paint(900, Qt::LeftToRight), name)->pen;
    EXPECT_EQ(light, ChatAppColors::textPrimary());
    applyChatLook(AppThemeMode::dark);
    // Same width and direction as the light frame, so the look is the only difference. A title
    // reused without regard to it would keep the light pen.
    const QColor dark = drawn(t.paint(900, Qt::LeftToRight), name)->pen;
    EXPECT_EQ(dark, ChatAppColors::textPrimary());
    EXPECT_NE(dark, light) << "a look change repaints in the new colours";
    applyChatLook(AppThemeMode::light);
}

}  // namespace
