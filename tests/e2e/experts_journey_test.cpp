// The expert's road through the real root on the "dev" samples: switch to the expert
// workspace, accept a sample request, start inspecting, and deliver a report with a photo and
// a voice note, whose files reach the report's chat.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QTest>

#include "app/features/chat/data/chat_providers.h"
#include "e2e/workspace_journey_support.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class ExpertsJourney : public journey::WorkspaceJourney {
protected:
    // Presses the card's one move once the reloaded list offers `label` on it.
    bool pressMove(const QString& label) {
        QAbstractButton* move = nullptr;
        const bool ok = spinUntil([&] {
            move = nullptr;
            for (QAbstractButton* b : app->findChildren<QAbstractButton*>(QStringLiteral("expertRequestAction_job-remote-1")))
                if (b->isVisible() && b->isEnabled() && b->text().contains(label)) move = b;
            return move != nullptr;
        }, 8000);
        if (!ok) {
            ADD_FAILURE() << "no move " << label.toStdString();
            return false;
        }
        if (!hands.clickWidget(move)) return false;
        return true;
    }
    // A photo in the file dialog's next answer.
    void queuePhoto() {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(0x33, 0x66, 0x99));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        picker->picks.append({platform::PickedFile{QStringLiteral("/home/user/laptop.png"), QStringLiteral("laptop.png"),
                                                   QStringLiteral("image/png"), png.size(), png}});
    }
};

}  // namespace

TEST_F(ExpertsJourney, AcceptsARequestAndDeliversAReportWithAPhotoAndAVoiceNote) {
    signedIn();
    if (HasFatalFailure()) return;

    enterBySwitcher(QStringLiteral("الخبير"), QString());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(find<QWidget>("expertRequestsScreen", 8000));
    // Entered the same way from My domains, the card opens the same requests.
    backToPersonal(QStringLiteral("الخبير"));
    if (HasFatalFailure()) return;
    enterByMyDomains(QStringLiteral("خبير"), QStringLiteral("طلبات الفحص"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(label(QStringLiteral(u"لابتوب لينوفو X1")));

    ASSERT_TRUE(pressMove(QStringLiteral("اقبل الطلب")));
    ASSERT_TRUE(pressMove(QStringLiteral("ابدأ الفحص")));
    ASSERT_TRUE(pressMove(QStringLiteral("اكتب التقرير")));

    // The form opens with its hint once.
    click("hintOk");
    click("reportResult_GOOD");
    queuePhoto();
    click("reportPickPhoto");
    ASSERT_TRUE(find<QWidget>("reportMedia_0"));
    click("reportVoice");
    ASSERT_TRUE(find<QWidget>("reportRecording"));
    QTest::qWait(1100);
    click("reportVoice");
    ASSERT_TRUE(find<QWidget>("reportMedia_1"));
    EXPECT_TRUE(label(QStringLiteral("تسجيل صوتي")));
    typeIn("reportWhat", QStringLiteral("Screen, keyboard, battery and ports."));
    click("reportSubmit");
    pinIfAsked();

    EXPECT_TRUE(says(QStringLiteral("وصل التقرير إلى المشتري، ومعه محادثة ليسألك فيها."), 8000));
    // The card waits on the buyer now.
    EXPECT_TRUE(label(QStringLiteral("بانتظار قرار المشتري."), 8000));

    // Both files are in the report's chat with the buyer, the voice note as the recorder made it.
    std::shared_ptr<ChatRepository> chat = app->container().read(chatRepositoryProvider);
    const ChatMessagesPage page = test_support::runTask(chat->fetchMessages(QStringLiteral("conv-4"), std::nullopt));
    QStringList kinds;
    for (const ChatMessage& m : page.messages)
        for (const ChatAttachment& a : m.attachments) kinds << a.mime.value_or(QString());
    EXPECT_TRUE(kinds.contains(QStringLiteral("image/png")) || kinds.contains(QStringLiteral("image/jpeg"))) << kinds.join(u' ').toStdString();
    EXPECT_TRUE(kinds.contains(QStringLiteral("audio/wav"))) << kinds.join(u' ').toStdString();
}
