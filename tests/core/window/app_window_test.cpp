/*
 * Checks how a window learns its identity from the start arguments, how it talks to its host over
 * a method channel, and how the brand marks and buttons behave on screen. The channel tests
 * install a local messenger through host_channel, run the client coroutines to their end, and
 * judge them by their results or by what the fake host recorded. That messenger is shared state
 * held by pointer, so a test that installs one sets it back to null as its last step, before the
 * local object is destroyed. The button tests rely on the same channel, or on a provider override,
 * and spin the event loop until the answer arrives.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include "app/core/window/app_window.h"
#include "app/core/window/window_channel.h"
#include "app/core/window/window_title.h"
#include "app/core/host/host_channel.h"
#include "engine/method_channel.h"

using engine::EncodableMap;
using engine::EncodableValue;

// window=main does not settle the choice, since a later window=chat still wins, while dravel ahead
// of chat stays dravel. Keys and values must match exactly: "Window=chat", "window=zenvar2" and
// "brand=ovalo " with its trailing space are passed over, leaving main and corvel when nothing
// else matches.
TEST(AppWindow, FromStartArguments) {
    struct Case {
        QStringList args;
        AppWindow window;
        AppBrand brand;
    } cases[] = {
        {{"window=main", "window=chat"}, AppWindow::chat, AppBrand::corvel},
        {{"window=dravel", "window=chat", "brand=ovalo"}, AppWindow::dravel, AppBrand::ovalo},
        {{"Window=chat"}, AppWindow::main, AppBrand::corvel},
        {{}, AppWindow::main, AppBrand::corvel},
        {{"window=zenvar2", "--x", "window=zenvar"}, AppWindow::zenvar, AppBrand::corvel},
        {{"brand=Ovalo", "brand=ovalo "}, AppWindow::main, AppBrand::corvel},
        // What the host passes after its own command line.
        {{"one", "window=chat", "brand=ovalo"}, AppWindow::chat, AppBrand::ovalo},
    };
    // Both parsers read every row, so each also has to ignore the other's arguments; the joined
    // list in the message tells which row failed.
    for (const auto& c : cases) {
        EXPECT_EQ(AppWindow::fromArgs(c.args), c.window) << c.args.join(' ').toStdString();
        EXPECT_EQ(AppBrand::fromArgs(c.args), c.brand) << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(AppWindow(AppWindow::dravel).name(), "dravel");
    EXPECT_EQ(AppBrand(AppBrand::ovalo).name(), "ovalo");
}

// The first argument selects English. The ovalo brand replaces the chat title, yet main under
// ovalo still reads "Corvel Pay" and dravel stays "Dravel".
TEST(AppWindow, Titles) {
    EXPECT_EQ(windowTitle(false, AppWindow::chat, AppBrand::corvel), QString::fromUtf8("شات CorvelPay"));
    EXPECT_EQ(windowTitle(true, AppWindow::chat, AppBrand::corvel), "CorvelPay Chat");
    EXPECT_EQ(windowTitle(false, AppWindow::chat, AppBrand::ovalo), "Ovalo Brendix");
    EXPECT_EQ(windowTitle(true, AppWindow::main, AppBrand::ovalo), "Corvel Pay");
    EXPECT_EQ(windowTitle(false, AppWindow::main, AppBrand::corvel), "CorvelPay");
    EXPECT_EQ(windowTitle(true, AppWindow::zenvar, AppBrand::corvel), "Zenvar");
    EXPECT_EQ(windowTitle(false, AppWindow::dravel, AppBrand::ovalo), "Dravel");
}

// The fallbacks differ by call: an icon counts as already added, so nothing offers to add it,
// while adding one or taking the refresh lock reports false.
TEST(WindowChannel, WithoutAHandlerEveryCallFallsBack) {
    host_channel::setChannelMessenger(nullptr);
    EXPECT_FALSE(QCoro::waitFor(loadAppIdentity()));
    EXPECT_NO_THROW(QCoro::waitFor(setWindowBadge(4)));
    EXPECT_TRUE(QCoro::waitFor(isWindowIconAdded(AppWindow::chat)));
    EXPECT_FALSE(QCoro::waitFor(addWindowIcon(AppWindow::chat)));
    EXPECT_FALSE(QCoro::waitFor(acquireCrossWindowRefreshLock()));
    EXPECT_NO_THROW(QCoro::waitFor(releaseCrossWindowRefreshLock()));
    EXPECT_NO_THROW(QCoro::waitFor(setFullBrightness(true)));

    // The same on a host that serves the channel with nothing (like the desktop host).
    engine::BinaryMessenger messenger;
    // Now a messenger exists but has no handler, so the fallback has to come from an unanswered
    // call and not from the null pointer.
    host_channel::setChannelMessenger(&messenger);
    EXPECT_FALSE(QCoro::waitFor(loadAppIdentity()));
    EXPECT_TRUE(QCoro::waitFor(isWindowIconAdded(AppWindow::dravel)));
    host_channel::setChannelMessenger(nullptr);
}

TEST(WindowChannel, RepliesOfAServingHost) {
    engine::BinaryMessenger messenger;
    // The fake host sits on the same messenger and channel name as the client functions, so calls
    // and replies pass through the real channel code.
    engine::MethodChannel host(&messenger, kWindowChannel);
    EncodableValue identity;
    EncodableValue lastBadgeArgs;
    EncodableValue iconReply;
    // The handler captures by reference: assigning identity or iconReply between calls changes the
    // next reply.
    host.setMethodCallHandler([&](const engine::MethodCall& call, engine::MethodResult result) {
        if (call.method == "appIdentity") result.success(identity);
        else if (call.method == "setBadge") {
            lastBadgeArgs = call.arguments;
            result.success();
        } else if (call.method == "isIconAdded" || call.method == "addIcon") result.success(iconReply);
        else if (call.method == "acquireRefreshLock") result.error("busy");
        else result.notImplemented();
    });
    host_channel::setChannelMessenger(&messenger);

    identity = EncodableMap{{EncodableValue("app"), EncodableValue("corvel")}, {EncodableValue("deviceKey"), EncodableValue("")}};
    auto id = QCoro::waitFor(loadAppIdentity());
    ASSERT_TRUE(id);
    EXPECT_EQ(id->app, "corvel");
    EXPECT_FALSE(id->deviceKey);

    identity = EncodableMap{{EncodableValue("app"), EncodableValue("ovalo")}, {EncodableValue("deviceKey"), EncodableValue("k1")}};
    id = QCoro::waitFor(loadAppIdentity());
    // Stops the test before the next line dereferences an empty optional.
    ASSERT_TRUE(id && id->deviceKey);
    EXPECT_EQ(*id->deviceKey, "k1");

    // An unknown app, a map without one and a reply that is no map at all each give no identity
    // instead of an error.
    identity = EncodableMap{{EncodableValue("app"), EncodableValue("other")}};
    EXPECT_FALSE(QCoro::waitFor(loadAppIdentity()));
    identity = EncodableMap{};
    EXPECT_FALSE(QCoro::waitFor(loadAppIdentity()));
    identity = EncodableValue("corvel");
    EXPECT_FALSE(QCoro::waitFor(loadAppIdentity()));

    // A negative count is raised to zero before it is sent: -3 arrives as 0. The caller names no
    // window, yet the arguments carry "chat".
    QCoro::waitFor(setWindowBadge(-3));
    ASSERT_TRUE(lastBadgeArgs.find("count"));
    EXPECT_EQ(lastBadgeArgs.find("count")->toInt64(), 0);
    EXPECT_EQ(*lastBadgeArgs.find("window")->get<QString>(), "chat");

    iconReply = EncodableValue();  // null: counts as added, and as not added by addIcon
    EXPECT_TRUE(QCoro::waitFor(isWindowIconAdded(AppWindow::chat)));
    EXPECT_FALSE(QCoro::waitFor(addWindowIcon(AppWindow::chat)));
    // Unlike null, an explicit false is believed, and this is the answer that lets an add button
    // appear.
    iconReply = EncodableValue(false);
    EXPECT_FALSE(QCoro::waitFor(isWindowIconAdded(AppWindow::chat)));
    iconReply = EncodableValue(true);
    EXPECT_TRUE(QCoro::waitFor(addWindowIcon(AppWindow::zenvar)));
    EXPECT_FALSE(QCoro::waitFor(acquireCrossWindowRefreshLock())) << "a platform error gives false";
    host_channel::setChannelMessenger(nullptr);
}

namespace {
// QCoro 0.8's waitFor does not pass exceptions on: catch them inside.
template <class T>
QCoro::Task<bool> throwsChannelReplyError(QCoro::Task<T> task) {
    // The task is a by-value parameter, so the coroutine frame keeps it alive while co_await is
    // suspended. Only ChannelReplyError gives true; false means the task finished normally.
    try {
        co_await std::move(task);
    } catch (const host_channel::ChannelReplyError&) {
        co_return true;
    }
    co_return false;
}
}  // namespace

// A garbled reply is not treated like a missing one: the identity and badge calls, which fall back
// when nobody answers, raise ChannelReplyError here.
TEST(WindowChannel, UnreadableIdentityReplyPropagates) {
    engine::BinaryMessenger messenger;
    // Answers at the messenger, below MethodChannel, so the raw bytes reach the client's decoder
    // without an encoder having made them well formed.
    messenger.setMessageHandler(kWindowChannel, [](const QByteArray&, engine::BinaryMessenger::Reply reply) {
        reply(QByteArray::fromHex("0099"));
    });
    host_channel::setChannelMessenger(&messenger);
    EXPECT_TRUE(QCoro::waitFor(throwsChannelReplyError(loadAppIdentity())));
    EXPECT_TRUE(QCoro::waitFor(throwsChannelReplyError(setWindowBadge(1))));
    EXPECT_TRUE(QCoro::waitFor(isWindowIconAdded(AppWindow::chat))) << "this one turns every error into its fallback";
    host_channel::setChannelMessenger(nullptr);
}

#include <QImage>
#include <QPainter>

#include "app/core/window/window_brand_mark.h"

TEST(WindowBrandMark, KeysSizesAndTheChatBubble) {
    WindowBrandMark chat(AppWindow::chat, 56);
    EXPECT_EQ(chat.objectName(), "windowBrandChat");
    // The 56 passed in comes back as the height; the chat mark is wider than that, at 66.
    EXPECT_EQ(chat.size(), QSize(66, 56));
    EXPECT_EQ(WindowBrandMark(AppWindow::dravel, 72).objectName(), "windowBrandDravel");
    EXPECT_EQ(WindowBrandMark(AppWindow::zenvar, 72).objectName(), "windowBrandZenvar");
    EXPECT_TRUE(WindowBrandMark(AppWindow::main, 72).objectName().isEmpty());

    // The bubble is centred: its outline reaches both sides equally and the dots sit in the middle row.
    QImage img(QSize(143, 123), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this fill the alpha checks below would read
    // leftovers.
    img.fill(Qt::transparent);
    QPainter p(&img);
    paintChatBubbleMark(p, QRectF(0, 0, 143, 123));
    p.end();
    // Only pixels more than half opaque count, which leaves out the faint edge of antialiased
    // strokes.
    auto painted = [&](int x, int y) { return qAlpha(img.pixel(x, y)) > 128; };
    // A width of 143 has its middle at 71.5, so column 71 is the centre column.
    EXPECT_TRUE(painted(71, 49)) << "middle dot";  // (56, 47) of the design lands at the centre line
    EXPECT_FALSE(painted(71, 70)) << "inside the bubble is empty";
    EXPECT_TRUE(painted(3, 50)) << "left outline";
    EXPECT_TRUE(painted(135, 50)) << "right outline";
}

#include <QAbstractButton>

#include "app/core/di/provider_container.h"
#include "app/core/di/provider_scope.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/window/web_link_opener.h"
#include "app/core/window/window_buttons.h"
#include "support/run_task.h"

// The main window's and Zenvar's marks are drawn, not loaded, so they never come out blank.
TEST(WindowBrandMark, EveryMarkPaintsSomething) {
    for (AppWindow w : {AppWindow::main, AppWindow::zenvar, AppWindow::chat, AppWindow::dravel}) {
        WindowBrandMark mark(w, 104);
        QImage img(mark.size(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        mark.render(&img);
        int opaque = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) opaque += qAlpha(img.pixel(x, y)) > 128;
        // More than a twentieth of the area must be covered, so a few stray pixels do not pass: a
        // 104 by 104 image would need over 540.
        EXPECT_GT(opaque, img.width() * img.height() / 20) << w.name().toStdString();
    }
}

TEST(WindowButtons, OpenCorvelTakesNoSpaceInTheMainWindow) {
    QWidget bar;
    auto* inMain = new OpenCorvelButton(AppWindow::main, std::nullopt, &bar);
    auto* inChat = new OpenCorvelButton(AppWindow::chat, QColor(0, 0, 0, 107), &bar);
    // Children of an unshown parent are never visible, so the bar is shown first; inMain staying
    // invisible then means that the button hid itself.
    bar.show();
    EXPECT_FALSE(inMain->isVisible());
    EXPECT_TRUE(inChat->isVisible());
    EXPECT_EQ(inChat->objectName(), QStringLiteral("openCorvelWindow"));
    EXPECT_EQ(inChat->toolTip(), QStringLiteral("افتح CorvelPay"));
    // A reader hears a button by what it opens, not a nameless filler.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(inChat);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->role(), QAccessible::Button);
    EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("افتح CorvelPay"));
    EXPECT_TRUE(heard->actionInterface() && heard->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// A click hands the maker's site to the browser and says so when no browser took it: the
// window otherwise shows nothing at all for the click.
TEST(WindowButtons, OpenCorvelSaysWhenNoBrowserTookTheSite) {
    // Records each address it is asked for and answers with takes, standing in for a browser that
    // accepts or refuses.
    struct Opener : WebLinkOpener {
        bool takes = false;
        QList<QUrl> asked;
        QCoro::Task<bool> openWebLink(QUrl url) override {
            asked << url;
            co_return takes;
        }
    };
    for (const bool takes : {false, true}) {
        auto opener = std::make_shared<Opener>();
        opener->takes = takes;
        // The container and the test share the opener, so the test can read asked after the button
        // has used it. The container is declared before the window and therefore outlives it.
        di::ProviderContainer container({webLinkOpenerProvider.overrideWithValue(std::shared_ptr<WebLinkOpener>(opener))});
        QWidget window;
        di::ProviderScope::attach(&window, &container);
        window.resize(420, 300);
        auto* button = new OpenCorvelButton(AppWindow::chat, std::nullopt, &window);
        window.show();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        ASSERT_TRUE(test_support::spinUntil([&] { return !opener->asked.isEmpty(); }, 1000));
        EXPECT_EQ(opener->asked, QList<QUrl>{QUrl(QString::fromLatin1(kMakerWebSite))});
        AppSnackHost* host = AppSnackHost::of(&window);
        // No snack host or no current message reads as an empty string, which is what the run with
        // takes set to true expects; the refused run must name the site.
        const QString said = host && host->current() ? host->current()->message() : QString();
        EXPECT_EQ(said.contains(QStringLiteral("corvelpay.com")), !takes) << said.toStdString();
    }
}

// Hidden without a host answer; shown when the host says no icon exists; hidden again once
// the sheet's "Add" succeeds. A failed add keeps it.
TEST(WindowButtons, AddWindowIconFollowsTheHost) {
    QWidget window;
    window.resize(420, 700);
    window.show();
    auto* noHost = new AddWindowIconButton(AppWindow::chat, AddWindowIconButton::Form::compact, {}, QStringLiteral("chatAddIcon"), &window);
    // The condition never holds, so this spins for its full time. The button starts out hidden,
    // and only a wait shows that it stays so.
    test_support::spinUntil([] { return false; }, 50);
    EXPECT_TRUE(noHost->added());
    EXPECT_FALSE(noHost->isVisible());
    EXPECT_EQ(noHost->objectName(), QStringLiteral("chatAddIcon"));
    EXPECT_EQ(noHost->button()->objectName(), QStringLiteral("addWindowIcon_chat"));

    engine::BinaryMessenger messenger;
    engine::MethodChannel host(&messenger, kWindowChannel);
    // Each addIcon call consumes one answer, so the first add fails and the second succeeds, in
    // step with expectAdded in the loop below.
    QList<bool> addAnswers{false, true};
    QStringList asked;
    host.setMethodCallHandler([&](const engine::MethodCall& call, engine::MethodResult result) {
        asked << call.method + QLatin1Char(':') + *call.arguments.find(QStringLiteral("window"))->get<QString>();
        if (call.method == "isIconAdded") result.success(EncodableValue(false));
        else if (call.method == "addIcon") result.success(EncodableValue(addAnswers.takeFirst()));
        else result.notImplemented();
    });
    host_channel::setChannelMessenger(&messenger);
    // Built only after the messenger is installed, because the button asks the host once: noHost,
    // created earlier, never appears in asked.
    auto* button = new AddWindowIconButton(AppWindow::dravel, AddWindowIconButton::Form::labelled, {}, {}, &window);
    ASSERT_TRUE(test_support::spinUntil([&] { return button->isVisible(); }, 1000));
    EXPECT_EQ(button->objectName(), QStringLiteral("addWindowIcon_dravel"));
    EXPECT_EQ(button->button()->text(), QStringLiteral("أضف أيقونة Dravel إلى هاتفك"));

    for (bool expectAdded : {false, true}) {
        button->button()->click();
        GoldCtaButton* confirm = nullptr;
        // The sheet may appear after the click returns, so the condition searches again on each
        // pass and leaves the button it found in confirm.
        ASSERT_TRUE(test_support::spinUntil([&] { return (confirm = window.findChild<GoldCtaButton*>(QStringLiteral("addWindowIconConfirm"))); }, 1000));
        confirm->click();
        EXPECT_FALSE(confirm->hasAction());  // busy from the first press
        // The sheet closes after a failed add as well. Waiting for that keeps the next round from
        // finding the old confirm button.
        ASSERT_TRUE(test_support::spinUntil([&] { return !window.findChild<GoldCtaButton*>(QStringLiteral("addWindowIconConfirm")); }, 1000));
        // After a failed add there is no change to wait for, so a fixed spin gives a wrong hide
        // time to show up.
        test_support::spinUntil([] { return false; }, 30);
        EXPECT_EQ(button->isVisible(), !expectAdded);
    }
    // One question and one add per confirmed press. The host would still answer false to
    // isIconAdded, so the final hiding comes from the add's own result.
    EXPECT_EQ(asked, (QStringList{"isIconAdded:dravel", "addIcon:dravel", "addIcon:dravel"}));
    host_channel::setChannelMessenger(nullptr);
}
