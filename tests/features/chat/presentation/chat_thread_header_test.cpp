/*
 * Tests the plain functions behind the thread header: last-seen wording, the live subtitle, menu
 * entries, call and accounts buttons and the avatar letter. No widget is built. The inputs,
 * including the current time, are passed in, so a result depends on the arguments and, for texts,
 * on the language that a guard sets to English.
 */
#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/features/chat/presentation/thread_header/thread_header_model.h"
#include "chat_presentation_support.h"

using namespace chat_presentation_test;

namespace {

// The old language is read by the member initialiser, before the constructor body switches it, and
// is restored when the test's scope ends, also after a failed assertion.
struct EnglishHeader {
    QString before = RuntimeLocalizations::localeCode();
    EnglishHeader() { RuntimeLocalizations::use(QStringLiteral("en")); }
    ~EnglishHeader() { RuntimeLocalizations::use(before); }
};

TEST(ThreadHeader, LastSeenLabels) {
    EnglishHeader english;
    // On 2 January yesterday is still in this year, while the day before it falls in the previous
    // one. One fixed time therefore reaches both the yesterday and the full-date wording.
    const QDateTime now(QDate(2026, 1, 2), QTime(10, 30), Qt::LocalTime);
    struct Case {
        QDateTime seen;
        const char* expected;
    };
    // The cases sit at the limits. A time 30 seconds ahead counts as just now, 59 minutes are
    // still counted, and 60 minutes turn into a clock time, 10:30 becoming 09:30. Yesterday goes
    // by the calendar: 23:05 is less than twelve hours back.
    for (const Case& c : std::vector<Case>{
             {now.addSecs(30), "Last seen just now"},
             {now.addSecs(-59), "Last seen just now"},
             {now.addSecs(-59 * 60), "Last seen 59 min ago"},
             {now.addSecs(-60 * 60), "Last seen today at 09:30"},
             {QDateTime(QDate(2026, 1, 1), QTime(23, 5), Qt::LocalTime), "Last seen yesterday at 23:05"},
             {QDateTime(QDate(2025, 12, 31), QTime(8, 0), Qt::LocalTime), "Last seen 31 December 2025"},
         })
        EXPECT_EQ(chatPresenceLastSeenLabel(c.seen, now), QString::fromLatin1(c.expected)) << c.expected;
    const QDateTime march(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime);
    // The year is left out when it is the same as now's.
    EXPECT_EQ(chatPresenceLastSeenLabel(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime), march),
              QStringLiteral("Last seen 1 March"));
}

TEST(ThreadHeader, PresenceLineOnlyForDirectChats) {
    EnglishHeader english;
    ChatConversation direct = conversation("d");
    ChatConversation group = conversation("g", ChatConversationType::normalGroup);
    ThreadPresenceInput in{&direct, false, std::nullopt, std::nullopt};
    EXPECT_FALSE(threadLiveSubtitle(in)) << "online state unknown";
    in.peerOnline = false;
    EXPECT_FALSE(threadLiveSubtitle(in)) << "offline without a time";
    in.peerOnline = true;
    EXPECT_EQ(threadLiveSubtitle(in)->text, QStringLiteral("Online"));
    // The peer is still marked online, so typing takes precedence over it.
    in.peerIsTyping = true;
    EXPECT_EQ(threadLiveSubtitle(in)->text, QStringLiteral("Typing…"));
    in.conversation = &group;
    EXPECT_FALSE(threadLiveSubtitle(in)) << "never for a group, even while someone types";
}

TEST(ThreadHeader, MenuMatrix) {
    // Joins the entry values with commas, so one comparison checks both which entries there are
    // and their order. The last argument stays false here, as the muted state is checked through
    // the texts below.
    const auto values = [](const ChatConversation* c, bool tools, bool archived) {
        QStringList out;
        for (const auto& e : threadMenuEntries(c, tools, archived, false)) out << e.value;
        return out.join(',');
    };
    ChatConversation direct = conversation("d");
    ChatConversation group = conversation("g", ChatConversationType::normalGroup);
    ChatConversation traded = conversation("t");
    traded.tradeId = QStringLiteral("trade-1");
    EXPECT_EQ(values(&direct, false, false), QStringLiteral("deal"));
    EXPECT_EQ(values(&group, false, true), QString()) << "no menu button at all";
    EXPECT_EQ(values(&direct, true, false), QStringLiteral("deal,details,mute,archive"));
    // Compared with the line above, an archived conversation loses both the deal and the archive
    // entry.
    EXPECT_EQ(values(&direct, true, true), QStringLiteral("details,mute"));
    EXPECT_EQ(values(&traded, false, false), QStringLiteral("deal,documented"));
    // With no conversation loaded the deal entry is gone, but the tools remain.
    EXPECT_EQ(values(nullptr, true, false), QStringLiteral("details,mute,archive"));

    EnglishHeader english;
    // Index 2 is the mute entry, as the order "deal,details,mute,archive" above shows.
    EXPECT_EQ(threadMenuEntries(&direct, true, false, true)[2].text, QStringLiteral("Unmute"));
    EXPECT_EQ(threadMenuEntries(&direct, true, false, false)[2].text, QStringLiteral("Mute conversation"));
    EXPECT_FALSE(thread_texts::archiveDialogBody().contains(QStringLiteral("cannot be undone")))
        << "settings offer unarchive, so the dialog does not say it is final";
}

TEST(ThreadHeader, CallButtonsNeedCallsTheSwitchAndADirectChat) {
    ChatConversation direct = conversation("d");
    ChatConversation group = conversation("g", ChatConversationType::normalGroup);
    // Calls need all three conditions, and each of the next three lines takes one away. The
    // accounts button looks only at the type: it stays for a direct chat with both flags off.
    EXPECT_TRUE(threadHeaderActions(&direct, true, true).calls);
    EXPECT_FALSE(threadHeaderActions(&direct, true, false).calls) << "the chat.calls switch decides";
    EXPECT_FALSE(threadHeaderActions(&direct, false, true).calls) << "no calls in this build";
    EXPECT_FALSE(threadHeaderActions(&group, true, true).calls);
    EXPECT_TRUE(threadHeaderActions(&direct, false, false).accounts);
    EXPECT_FALSE(threadHeaderActions(&group, false, false).accounts);
}

TEST(ThreadHeader, AvatarPlaceholder) {
    ChatConversation c = conversation("d");
    // The title passed in is not enough for a letter; the conversation needs a name of its own.
    // The letter is then upper-cased, "mona" giving "M".
    EXPECT_EQ(threadHeaderAvatarLetter(c, QStringLiteral("mona")), QString()) << "no own name or title: a person icon";
    c.displayName = QStringLiteral("mona");
    EXPECT_EQ(threadHeaderAvatarLetter(c, QStringLiteral("mona")), QStringLiteral("M"));
    EXPECT_EQ(threadHeaderAvatarLetter(conversation("g", ChatConversationType::normalGroup), QStringLiteral("x")), QString());
}

}  // namespace
