#include <gtest/gtest.h>

#include <QApplication>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QToolButton>
#include <QWidget>

#include <memory>

#include "app/core/l10n/emoji_form.h"
#include "app/core/theme/app_text_style.h"
#include "app/features/chat/presentation/thread/chat_message_actions_sheet.h"

namespace {
// A colour emoji face carries its pictures in one of these tables; an outline face has none.
bool hasColour(const QRawFont& face) {
    for (const char* table : {"CBDT", "COLR", "sbix", "SVG "})
        if (!face.fontTable(table).isEmpty()) return true;
    return false;
}
}  // namespace

// Every quick reaction is drawn from a colour face, with every font of the system installed
// (text faces such as DejaVu Sans have outline glyphs for ❤ 👍 😂 😮 😢 and came first).
TEST(QuickReactions, EveryReactionIsDrawnFromAColourFace) {
    // The application font, as the program sets it at its start.
    const QFont before = QApplication::font();
    QApplication::setFont(appFont(14));
    ChatMessageSheetOptions options;
    options.offerReactions = true;
    std::unique_ptr<QWidget> panel(buildChatMessageActionsPanel(options, [](ChatMessageSheetResult) {}));
    int drawn = 0;
    for (const QString& emoji : chatQuickReactions()) {
        auto* button = panel->findChild<QToolButton*>(QStringLiteral("chatQuickReaction_") + emoji);
        ASSERT_TRUE(button) << emoji.toStdString();
        button->ensurePolished();
        QTextLayout layout(button->text(), button->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont face = run.rawFont();
            for (quint32 glyph : run.glyphIndexes()) {
                // A variation selector is no picture: a text face may give it an empty glyph.
                if (glyph == 0 || (!hasColour(face) && face.pathForGlyph(glyph).isEmpty())) continue;
                ++drawn;
                EXPECT_TRUE(hasColour(face)) << emoji.toStdString() << " is drawn from " << face.familyName().toStdString();
            }
        }
    }
    panel.reset();
    QApplication::setFont(before);
    EXPECT_GE(drawn, int(chatQuickReactions().size()));
}

// A character that reads as text by default takes its emoji form where it stands as an emoji;
// one that has a form, or is a picture already, keeps what it has.
TEST(QuickReactions, TextDefaultEmojiTakeTheirEmojiForm) {
    const struct {
        QString given, shown;
    } cases[] = {
        {QStringLiteral(u"❤"), QStringLiteral(u"❤\uFE0F")},
        {QStringLiteral(u"❤\uFE0F"), QStringLiteral(u"❤\uFE0F")},
        {QStringLiteral(u"❤\uFE0E"), QStringLiteral(u"❤\uFE0E")},  // asked for as text
        {QStringLiteral(u"☺✌"), QStringLiteral(u"☺\uFE0F✌\uFE0F")},
        {QStringLiteral(u"✌\U0001F3FD"), QStringLiteral(u"✌\U0001F3FD")},  // a skin tone makes it a picture
        {QStringLiteral(u"\U0001F44D"), QStringLiteral(u"\U0001F44D")},
        {QStringLiteral(u"\U0001F5E8"), QStringLiteral(u"\U0001F5E8\uFE0F")},  // beyond the first plane
        {QStringLiteral("#1"), QStringLiteral("#1")},
        {QString(), QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(emojiForm(c.given), c.shown) << c.given.toStdString();
}
