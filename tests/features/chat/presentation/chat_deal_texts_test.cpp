/*
 * Takes each language through one pass: it switches the texts, opens the sample deal chat in a
 * shown window, compares the label of the button that leads to the deal, then asks the delete
 * question twice, without and with the deal paragraph, and cancels both. Container, window and
 * page are made anew in each pass, after the switch, so the texts read belong to that language.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_text.h"
#include "app/features/chat/presentation/deal_chat/deal_chat_screen.h"
#include "app/features/chat/presentation/home/chat_conversation_options.h"
#include "chat_presentation_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

// The deal chat's way to its deal and the question before a chat is deleted, word for word in
// both languages.
TEST(ChatDealTexts, TheDealButtonAndTheDeleteQuestionReadAsWritten) {
    struct Case {
        const char* language;
        const char* openDeal;
        const char* deleteText;
        const char* dealParagraph;
    } cases[] = {
        {"en", "Open deal details",
         "The chat and its messages are deleted for you only; the other side keeps everything. If they send a new message, the "
         "chat comes back with that message only.",
         "The deal itself and everything documented in it stay in «My deals»."},
        {"ar", "فتح تفاصيل الصفقة",
         "تُحذف المحادثة ورسائلها عندك فقط، وتبقى كاملة عند الطرف الآخر. وإن أرسل لك رسالة جديدة تعود المحادثة وفيها رسالته "
         "الجديدة فقط.",
         "الصفقة نفسها وما وُثّق فيها يبقى محفوظًا في «صفقاتي»."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        RuntimeLocalizations::use(QString::fromLatin1(c.language));
        di::ProviderContainer container(chat_presentation_test::devOverrides());
        // Declared after the container, so it is destroyed first and takes the page down while the
        // container the page was built on still lives.
        QWidget window;
        window.resize(420, 900);
        di::ProviderScope::attach(&window, &container);
        // The sample deal chat carries a deal, so its page offers the way there.
        QWidget* page = buildDealChatScreen(container, QStringLiteral("deal-2"), std::nullopt);
        page->setParent(&window);
        page->resize(420, 900);
        window.show();
        // Filled by the lambda below as soon as the button exists; the wait ends with a null
        // pointer if it does not appear within five seconds.
        QPushButton* open = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (open = window.findChild<QPushButton*>(QStringLiteral("dealChatOpenTradeButton"))); }, 5000));
        EXPECT_EQ(open->text().trimmed(), QString::fromUtf8(c.openDeal));

        for (const bool dealBound : {false, true}) {
            auto asked = confirmDeleteChatForMe(&window, &container, QStringLiteral("conv-1"), dealBound);
            AppText* message = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                // Hidden labels are passed over, so a message left from an earlier question that
                // is no longer shown is not taken for the current one.
                for (AppText* m : window.findChildren<AppText*>(QStringLiteral("appConfirmMessage")))
                    if (m->isVisible()) message = m;
                return message != nullptr;
            }, 3000));
            // The deal paragraph follows after a single line break, so the second round expects
            // the first text, "\n" and the paragraph in one label.
            const QString expected = QString::fromUtf8(c.deleteText) +
                                     (dealBound ? QStringLiteral("\n") + QString::fromUtf8(c.dealParagraph) : QString());
            EXPECT_EQ(message->text(), expected);
            auto* cancel = message->parentWidget()->findChild<AppLinkButton*>(QStringLiteral("appConfirmCancel"));
            ASSERT_TRUE(cancel);
            cancel->click();
            // The task has been waiting for an answer since the question opened. The click lets it
            // finish, and false means the chat is not to be deleted.
            EXPECT_FALSE(test_support::runTask(std::move(asked)));
            // Closed widgets marked with deleteLater are destroyed here; otherwise the next
            // round's search by object name could still meet them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
