#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/route_table.h"
#include "app/core/sharing/shared_link_resume.h"
#include "app/core/sharing/shared_link_store.h"
#include "app/core/storage/memory_protected_store.h"
#include "run_task.h"

namespace {

QCoro::Task<std::optional<SharedLinkLookups::ReelDeal>> noDeal(QString) { co_return std::nullopt; }
QCoro::Task<std::optional<SharedLinkLookups::ReelDeal>> aDeal(QString) {
    co_return SharedLinkLookups::ReelDeal{QStringLiteral("Lamp"), QStringLiteral("Mona")};
}
QCoro::Task<QString> businessName(QString) { co_return QStringLiteral("Nile Shop"); }
QCoro::Task<QString> blankName(QString) { co_return QStringLiteral("   "); }
QCoro::Task<QString> failing(QString) {
    // The co_return below is never reached but makes this function a coroutine. The exception is
    // therefore kept in the task and reaches whoever awaits it, instead of being thrown at the
    // call.
    throw std::runtime_error("network_error");
    co_return QString();
}
QCoro::Task<bool> answerYes(QPointer<QWidget>, QString) { co_return true; }
QCoro::Task<bool> answerNo(QPointer<QWidget>, QString) { co_return false; }

// The clock and the callbacks capture this, so a fixture must stay where it was built and not be
// copied. The order of the members matters too: the store is initialised from the memory declared
// above it.
struct LinkResumeFixture {
    qint64 now = 1'700'000'000'000;
    std::shared_ptr<MemoryProtectedStore> memory = std::make_shared<MemoryProtectedStore>();
    std::shared_ptr<SecureSharedLinkStore> store =
        std::make_shared<SecureSharedLinkStore>(memory, [this] { return now; });
    QWidget page;
    QStringList navigated;
    int clipboardReads = 0;
    std::optional<QString> clipboard;
    SharedLinkResumeDeps deps;

    LinkResumeFixture() {
        // A resume happens at most once per process, and all tests here may share one. Without
        // this reset, later tests would find the attempt used up; building a fixture thus stands
        // for a new start of the app.
        resetSharedLinkResumeForTests();
        deps.store = store;
        deps.table = std::make_shared<RouteTable>(appRouteList(RouteGroups{}));
        // The order is the deal of an offer, the name of a showroom's business, and the display
        // name of an account, which is blank by default.
        deps.lookups = {noDeal, businessName, blankName};
        deps.readClipboard = [this] {
            ++clipboardReads;
            return clipboard;
        };
        deps.navigate = [this](const QString& l) { navigated << l; };
        deps.confirm = answerYes;
    }
    void run() { sharing_test::run<void>(maybeResumeSharedLink(&page, deps)); }
};

TEST(SharedLinkResume, StoredLinkIsResumedOnceAndTheClipboardNeverRead) {
    LinkResumeFixture f;
    // A stored link is the time in milliseconds, a bar and the location. It is stamped with the
    // fixture's own time, so it has not expired.
    f.memory->seed(SecureSharedLinkStore::pendingKey, QString::number(f.now) + QStringLiteral("|/deal/tok"));
    f.clipboard = QStringLiteral("https://corvelpay.com/contract/c1");
    f.run();
    EXPECT_EQ(f.navigated, QStringList{QStringLiteral("/deal/tok")});
    EXPECT_FALSE(f.memory->contains(SecureSharedLinkStore::pendingKey));
    // The clipboard counts as checked although it was never read, so a later start won't offer
    // what was on it.
    EXPECT_EQ(f.memory->value(SecureSharedLinkStore::clipboardKey), QStringLiteral("true"));
    EXPECT_EQ(f.clipboardReads, 0);

    f.memory->seed(SecureSharedLinkStore::pendingKey, QString::number(f.now) + QStringLiteral("|/deal/other"));
    f.run();  // at most once per process
    EXPECT_EQ(f.navigated.size(), 1);
}

TEST(SharedLinkResume, StoredTargetMustBeAnInAppSharedLink) {
    LinkResumeFixture f;
    // The path "/u/x" would qualify on its own, but the stored value must begin with it. A full
    // address is not followed and is deleted, so it isn't tried again.
    f.memory->seed(SecureSharedLinkStore::pendingKey,
                   QString::number(f.now) + QStringLiteral("|https://evil.example/u/x"));
    f.run();
    EXPECT_TRUE(f.navigated.isEmpty());
    EXPECT_FALSE(f.memory->contains(SecureSharedLinkStore::pendingKey));
}

TEST(SharedLinkResume, ClipboardLinkIsOfferedOncePerInstallation) {
    LinkResumeFixture f;
    f.memory->seed(SecureSharedLinkStore::pendingKey, QStringLiteral("no bar"));  // neither resumed nor deleted
    f.clipboard = QStringLiteral("https://corvelpay.com/u/kx-abc?start=deal");
    QString described;
    // The lambda is a plain function that returns another coroutine's task, so the description is
    // recorded right at the call and no coroutine frame refers to the lambda's captures.
    f.deps.confirm = [&described](QPointer<QWidget>, QString d) {
        described = d;
        return answerYes({}, {});
    };
    f.run();
    EXPECT_EQ(f.clipboardReads, 1);
    EXPECT_EQ(described, QStringLiteral("صفقة مضمونة مع KX-ABC"));  // blank display name: the id
    // A clipboard link is passed on as the whole address, while a stored one is only a path.
    EXPECT_EQ(f.navigated, QStringList{QStringLiteral("https://corvelpay.com/u/kx-abc?start=deal")});
    EXPECT_TRUE(f.memory->contains(SecureSharedLinkStore::pendingKey));

    LinkResumeFixture again;  // a new run on the same installation
    again.memory = f.memory;
    // The constructor built the store on the fixture's first memory, so replacing the memory alone
    // would leave the old one in use. The shared memory holds the mark that the clipboard was
    // checked.
    again.deps.store = std::make_shared<SecureSharedLinkStore>(f.memory);
    again.clipboard = f.clipboard;
    again.run();
    EXPECT_EQ(again.clipboardReads, 0);
}

TEST(SharedLinkResume, NoOrIgnoredClipboardLeavesTheUserHome) {
    // The three cases are a link without a token, which is not a shared link, a proper link that
    // the user declines, and an empty clipboard. Each uses up the single check.
    for (auto text : {std::optional<QString>(QStringLiteral("https://corvelpay.com/deal")),
                      std::optional<QString>(QStringLiteral("https://corvelpay.com/deal/t")), std::optional<QString>()}) {
        LinkResumeFixture f;
        f.clipboard = text;
        f.deps.confirm = answerNo;
        f.run();
        EXPECT_TRUE(f.navigated.isEmpty());
        EXPECT_EQ(f.memory->value(SecureSharedLinkStore::clipboardKey), QStringLiteral("true"));
    }
    LinkResumeFixture f;
    f.deps.readClipboard = []() -> std::optional<QString> { throw std::runtime_error("no clipboard"); };
    EXPECT_NO_THROW(f.run());
    EXPECT_TRUE(f.navigated.isEmpty());
}

TEST(SharedLinkResume, DescriptionsFollowTheFirstSegment) {
    // The language set here applies to the whole process. The switch back to Arabic near the end
    // also matters to the other tests, one of which expects an Arabic description.
    RuntimeLocalizations::use(QStringLiteral("en"));
    const QString offer = QStringLiteral("?offer=0f8fad5b-d9cb-469f-a165-70867728950e");
    auto describe = [](const QString& link, SharedLinkLookups l) {
        return sharing_test::run<QString>(describeSharedLink(QUrl(link), std::move(l)));
    };
    // A showroom link tries the offer first, then the business name, and ends at a general text
    // when the lookup fails. A failing lookup must not stop the question from being asked.
    EXPECT_EQ(describe("https://corvelpay.com/showroom/s" + offer, {aDeal, businessName, blankName}),
              QStringLiteral("buying «Lamp» from Mona"));
    EXPECT_EQ(describe("https://corvelpay.com/showroom/s" + offer, {noDeal, businessName, blankName}),
              QStringLiteral("Nile Shop's showroom"));
    EXPECT_EQ(describe("https://corvelpay.com/showroom/s", {noDeal, failing, blankName}),
              QStringLiteral("a page on Corvel Pay"));
    EXPECT_EQ(describe("https://corvelpay.com/u/kx-1", {noDeal, businessName, businessName}),
              QStringLiteral("Nile Shop's trust record"));
    // Deal and contract texts depend on the first segment alone, so empty lookups are enough.
    EXPECT_EQ(describe("https://corvelpay.com/deal/t", {}), QStringLiteral("a deal invitation"));
    EXPECT_EQ(describe("https://corvelpay.com/contract/t", {}), QStringLiteral("a contract invitation"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
    EXPECT_EQ(describe("https://corvelpay.com/contract/t", {}), QStringLiteral("دعوة إلى عقد"));
}

TEST(SharedLinkResume, AWindowClosedUnderTheDialogCountsAsNoOnceItIsGone) {
    LinkResumeFixture f;
    f.clipboard = QStringLiteral("https://corvelpay.com/u/kx-abc?start=deal");
    f.deps.confirm = nullptr;  // the real dialog
    auto* window = new QWidget;
    auto* page = new QWidget(window);
    // The task is started without waiting, because it can't finish until the dialog is answered or
    // gone.
    auto outcome = test_support::startTask<void>(maybeResumeSharedLink(page, f.deps));
    ASSERT_TRUE(test_support::spinUntil([&] { return window->findChild<SharedLinkResumeDialog*>() != nullptr; }, 2000));
    // This destroys the page and the dialog with the window. Continuing the waiting task at this
    // point would run its code among half-destroyed widgets, so it may finish only in a later turn
    // of the event loop.
    delete window;
    EXPECT_FALSE(outcome->done);  // not resumed inside the window's destruction
    EXPECT_TRUE(test_support::spinUntil([&] { return outcome->done; }, 2000));
    EXPECT_FALSE(outcome->error);
    EXPECT_TRUE(f.navigated.isEmpty());
}

TEST(SharedLinkResumeDialog, ClosingCountsAsNo) {
    QWidget window;
    // The answer starts as true, so the false below must have come from the signal. The second
    // dialog starts from that false and has to turn it back to true.
    bool heard = false, answer = true;
    {
        // The dialog has a parent but lives on the stack, so it must be destroyed before the
        // window, which would otherwise delete it as a child. Both dialogs here keep to that
        // order.
        SharedLinkResumeDialog dialog(QStringLiteral("a deal invitation"), &window);
        QObject::connect(&dialog, &SharedLinkResumeDialog::answered, [&](bool yes) {
            heard = true;
            answer = yes;
        });
        dialog.reject();
    }
    EXPECT_TRUE(heard);
    EXPECT_FALSE(answer);

    SharedLinkResumeDialog dialog(QStringLiteral("x"), &window);
    QObject::connect(&dialog, &SharedLinkResumeDialog::answered, [&](bool yes) { answer = yes; });
    dialog.findChild<QPushButton*>(QStringLiteral("sharedLinkResumeGo"))->click();
    EXPECT_TRUE(answer);
}

}  // namespace
