/*
 * Drives the contract sheets, the invitation link screen, the contracts home screen and the
 * module's page registration with real widgets over a mock repository. A widget test builds a
 * ScreenRig, which puts the repository, clipboard and share fakes into a provider container
 * attached to a root widget, and then places the widget under test below that root. Coroutine
 * methods are run to their end with runTask, while loading that a screen starts by itself is
 * awaited with spinUntil. The repository either throws a refusal the test has set or hands over to
 * the samples, and its counters show whether a request was made at all. Expected texts are
 * English, so the language, which is shared by the whole process, is switched for a test and put
 * back to Arabic afterwards.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>

#include <QApplication>

#include "app/core/config/app_config.h"
#include "app/core/router/screen_registry.h"
#include "app/features/contracts/contracts_module.h"
#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/network_providers.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/contracts/data/contract_repository_provider.h"
#include "app/features/contracts/presentation/controllers/contract_center_controller.h"
#include "app/features/contracts/presentation/screens/contract_link_screen.h"
#include "app/features/contracts/presentation/screens/contracts_home_screen.h"
#include "app/features/contracts/presentation/widgets/contract_invite_sheet.h"
#include "app/features/contracts/presentation/widgets/contract_sign_sheet.h"
#include "app/core/theme/mirrored_geometry.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/support/run_task.h"

using test_support::runTask;
using test_support::spinUntil;

namespace {

// The samples, with refusals a test sets and the calls it can count.
class ScreenContractRepository : public MockContractRepository {
public:
    // Holds the error code to throw, and stays in force for later requests until the test resets
    // it.
    std::optional<QString> otpFailure;
    std::optional<QString> inviteFailure;
    // When set, it answers a read whatever the token is, so a test can show any state without a
    // matching sample.
    std::optional<ContractInvite> invite;
    // Counts attempts, not successes: it is raised before the samples judge the code, so a refused
    // code counts too.
    int signs = 0;
    int invites = 0;
    int inviteReads = 0;
    std::optional<QString> lastPhone;
    std::optional<QString> lastAccount;

    // The throw happens inside a coroutine, so the task keeps the exception and the caller meets
    // it at its co_await, not at the call itself.
    QCoro::Task<std::optional<QString>> requestSignOtp(QString id) override {
        if (otpFailure) throw ContractException(*otpFailure);
        auto t = MockContractRepository::requestSignOtp(id);
        co_return co_await std::move(t);
    }
    QCoro::Task<ContractSignOutcome> signContract(QString id, QString code) override {
        ++signs;
        auto t = MockContractRepository::signContract(id, code);
        co_return co_await std::move(t);
    }
    QCoro::Task<void> inviteParty(QString id, std::optional<QString> account, std::optional<QString> phone) override {
        // The count and both arguments are recorded before the refusal is thrown, so a test can
        // also inspect an invitation that failed.
        ++invites;
        lastPhone = phone;
        lastAccount = account;
        if (inviteFailure) throw ContractException(*inviteFailure);
        auto t = MockContractRepository::inviteParty(id, account, phone);
        co_await std::move(t);
    }
    QCoro::Task<ContractInvite> fetchInvite(QString token) override {
        ++inviteReads;
        // Hands out a copy, so a repeated read finds the same invitation.
        if (invite) co_return ContractInvite(*invite);
        auto t = MockContractRepository::fetchInvite(token);
        co_return co_await std::move(t);
    }
};

// The member order matters: the container and the fakes are declared before the root widget and so
// outlive it.
struct ScreenRig {
    std::shared_ptr<ScreenContractRepository> repo = std::make_shared<ScreenContractRepository>();
    std::shared_ptr<platform::fakes::FakeClipboard> clipboard = std::make_shared<platform::fakes::FakeClipboard>();
    std::shared_ptr<platform::fakes::FakeShareService> share = std::make_shared<platform::fakes::FakeShareService>();
    std::unique_ptr<di::ProviderContainer> container;
    // Declared last and so destroyed first. The widgets placed in it are its children and die with
    // it, while the container they were built on still exists.
    QWidget root;

    ScreenRig() {
        RuntimeLocalizations::use(QStringLiteral("en"));
        // The overrides take pointers to the interfaces, while the members keep the concrete
        // types. Both point to the same objects, so what a widget does shows up in the fakes the
        // test reads.
        std::shared_ptr<ContractRepository> r = repo;
        std::shared_ptr<platform::ClipboardService> cb = clipboard;
        std::shared_ptr<platform::ShareService> sh = share;
        container = std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
            appConfigProvider.overrideWithValue(AppConfig(AppConfig::developmentOrigin(), AppEnv::dev, false, false, false)),
            contractRepositoryProvider.overrideWithValue(r), platform::clipboardServiceProvider.overrideWithValue(cb),
            platform::shareServiceProvider.overrideWithValue(sh)});
        di::ProviderScope::attach(&root, container.get());
        // The root must be shown, because isVisible() on a child is true only when its ancestors
        // are visible as well.
        root.resize(420, 760);
        root.show();
    }
    // Done in the destructor so that it also happens when a failed ASSERT leaves the test early.
    ~ScreenRig() { RuntimeLocalizations::use(QStringLiteral("ar")); }
    // Taken from the container, so the controller works on the rig's repository and its counters
    // see the calls.
    std::shared_ptr<ContractCenterController> center() { return container->read(contractCenterControllerProvider.notifier); }
    // Gives an empty string both when there is no snack host and when no snack is showing, so
    // tests compare it with a full message.
    QString snack() {
        AppSnackHost* host = AppSnackHost::of(&root);
        return host && host->current() ? host->current()->message() : QString();
    }
    template <class W>
    W* place(W* w) {
        // Qt hides a widget when its parent changes, hence the show() afterwards. No layout is
        // involved, so the size is set by hand once and does not follow later changes of the root.
        // The root now owns the widget.
        w->setParent(&root);
        w->resize(root.size());
        w->show();
        return w;
    }
};

}  // namespace

// Walks one sheet through a refused code request, a granted one, a code that is too short, a wrong
// code, a failed resend and the right code. The steps build on each other, so their order matters.
TEST(ContractSignSheetTest, CodeStagesAndRefusals) {
    ScreenRig rig;
    auto* sheet = rig.place(new ContractSignSheet(rig.center(), QStringLiteral("contract-demo-1"), QStringLiteral("KC-2026-000101"), nullptr));
    // isVisibleTo asks about the field relative to the sheet, so the result does not depend on the
    // window being on screen.
    EXPECT_FALSE(sheet->codeField()->isVisibleTo(sheet));

    rig.repo->otpFailure = QStringLiteral("OTP_RATE_LIMITED");
    runTask(sheet->requestCode());
    EXPECT_FALSE(sheet->codeSent());
    EXPECT_EQ(sheet->errorText(), QStringLiteral("You requested too many codes. Wait a moment, then try again."));
    // The flag has to fall on the failure path too, otherwise the sheet would go on looking busy
    // after a refusal.
    EXPECT_FALSE(sheet->requesting());

    rig.repo->otpFailure.reset();
    runTask(sheet->requestCode());
    EXPECT_TRUE(sheet->codeSent());
    EXPECT_TRUE(sheet->codeField()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->codeField()->text(), QStringLiteral("907315"));  // the development code fills the field
    EXPECT_TRUE(sheet->errorText().isEmpty());

    // Five digits are refused before anything is sent, by button or by Enter.
    sheet->codeField()->setText(QStringLiteral("90731"));
    runTask(sheet->sign());
    EXPECT_EQ(sheet->errorText(), QStringLiteral("Enter the 6-digit signing code."));
    sheet->codeField()->setFocus();
    // The signal is emitted directly because QLineEdit itself holds it back while a validator
    // finds the text incomplete. This way the sheet's own length check is what gets tested.
    Q_EMIT sheet->codeField()->returnPressed();
    EXPECT_EQ(rig.repo->signs, 0);

    // Six digits pass the length check, so this code does reach the repository and is refused
    // there, which takes the count from 0 to 1.
    sheet->codeField()->setText(QStringLiteral("111111"));
    runTask(sheet->sign());
    EXPECT_EQ(rig.repo->signs, 1);
    EXPECT_EQ(sheet->errorText(), QStringLiteral("The signing code is invalid or has expired. Request a new code."));
    // The refused code stays in the field, so the user can correct it instead of typing it again.
    EXPECT_EQ(sheet->codeField()->text(), QStringLiteral("111111"));
    // A failed resend keeps the code stage.
    rig.repo->otpFailure = QStringLiteral("OTP_RATE_LIMITED");
    runTask(sheet->requestCode());
    EXPECT_TRUE(sheet->codeSent());

    sheet->codeField()->setText(QStringLiteral("907315"));
    runTask(sheet->sign());
    EXPECT_TRUE(sheet->errorText().isEmpty());
    EXPECT_EQ(rig.repo->signs, 2);
    // Letters never reach the field.
    sheet->codeField()->setText(QStringLiteral("12"));
    // insert() goes through the field's input checks as typing does, while setText() skips a
    // validator. That is why the short codes above could be set at all.
    sheet->codeField()->insert(QStringLiteral("a"));
    EXPECT_EQ(sheet->codeField()->text(), QStringLiteral("12"));
}

// Covers the link card, the checks made before sending, and the way a refusal from the repository
// is reported. The phone and account ways share one sheet and one send().
TEST(ContractInviteSheetTest, ChecksWaysAndRefusals) {
    ScreenRig rig;
    auto* noLink = rig.place(new ContractInviteSheet(*rig.container, QStringLiteral("contract-demo-1"), QStringLiteral("T"),
                                                     QStringLiteral("Service provider"), std::nullopt, nullptr));
    EXPECT_FALSE(noLink->findChild<QWidget*>(QStringLiteral("contractInviteLinkCard")));
    // A child may be deleted early, as Qt takes it out of its parent. The root then holds only the
    // sheet built next.
    delete noLink;

    // The slash in this token must come out as %2F in the link. Left as it is, it would split the
    // token into two path segments.
    auto* sheet = rig.place(new ContractInviteSheet(*rig.container, QStringLiteral("contract-demo-1"), QStringLiteral("Logo"),
                                                    QStringLiteral("Service provider"), QStringLiteral("tok/1"), nullptr));
    ASSERT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("contractInviteLinkCard")));
    sheet->copyLink();
    EXPECT_EQ(rig.clipboard->text(), QStringLiteral("https://corvelpay.com/contract/tok%2F1"));
    sheet->shareLink();
    ASSERT_EQ(rig.share->texts.size(), 1);
    EXPECT_EQ(rig.share->texts[0], QStringLiteral("I invite you to the contract «Logo» on Corvel Pay. Open the link to read it and join:\n"
                                                  "https://corvelpay.com/contract/tok%2F1"));

    // Punctuation alone is not what fails here: the number accepted further down is written in the
    // same style but has 12 digits.
    sheet->phoneField()->setText(QStringLiteral("+20 10-12-34"));  // 8 digits
    runTask(sheet->send());
    EXPECT_EQ(rig.snack(), QStringLiteral("Enter a valid number"));
    EXPECT_EQ(rig.repo->invites, 0);

    sheet->setWay(ContractInviteSheet::Way::account);
    // Only two characters remain without the spaces, and the sheet refuses them before any
    // request, so the invitation count stays at 0.
    sheet->accountField()->setText(QStringLiteral(" KX "));
    runTask(sheet->send());
    EXPECT_EQ(rig.snack(), QStringLiteral("Enter a valid account number"));
    EXPECT_EQ(rig.repo->invites, 0);

    // Each way keeps its own text; the refused invitation keeps the sheet usable.
    rig.repo->inviteFailure = QStringLiteral("USER_NOT_FOUND");
    sheet->setWay(ContractInviteSheet::Way::phone);
    EXPECT_EQ(sheet->phoneField()->text(), QStringLiteral("+20 10-12-34"));
    // The outer spaces are cut before sending, while the inner space and dashes go out as typed.
    sheet->phoneField()->setText(QStringLiteral(" +20 100-123-4567 "));
    runTask(sheet->send());
    EXPECT_EQ(rig.repo->invites, 1);
    EXPECT_EQ(rig.repo->lastPhone, QStringLiteral("+20 100-123-4567"));
    // The account field still holds text at this point, yet only the chosen way is sent.
    EXPECT_FALSE(rig.repo->lastAccount);
    // send() must end its busy state after an exception as well, or the second attempt below could
    // not run.
    EXPECT_FALSE(sheet->busy());
    EXPECT_EQ(rig.snack(), QStringLiteral("The other party's number is not registered with Corvel Pay."));

    rig.repo->inviteFailure.reset();
    sheet->setWay(ContractInviteSheet::Way::account);
    EXPECT_EQ(sheet->accountField()->text(), QStringLiteral(" KX "));
    sheet->accountField()->setText(QStringLiteral("KX-482913"));
    runTask(sheet->send());
    EXPECT_EQ(rig.repo->lastAccount, QStringLiteral("KX-482913"));
    EXPECT_FALSE(rig.repo->lastPhone);
}

// Each row plants one invitation, or none, and checks the message, or the role label when joining
// is possible.
TEST(ContractLinkScreenTest, InvitationStates) {
    struct Case {
        const char* token;
        // Without a state no invitation is planted.
        std::optional<const char*> state;
        // Whether the invitation names a contract. "MINE" without an id has nothing to open, so it
        // ends in the same text as "CLOSED".
        bool withId;
        // No message means the invitation can be joined and the role is shown instead.
        std::optional<const char*> message;
        // The exact number of reads covers building the screen and resolving it together. A blank
        // token must cause none.
        int reads;
    };
    const Case cases[] = {
        {"   ", std::nullopt, false, "This invitation link is not valid or was cancelled.", 0},
        {"t", "TAKEN", true, "Someone else has already joined this contract.", 1},
        {"t", "MINE", false, "This contract was cancelled before anyone joined.", 1},
        {"t", "CLOSED", true, "This contract was cancelled before anyone joined.", 1},
        {"t", "OPEN", true, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " " + c.state.value_or(""));
        // A new rig for each row starts the read count at zero again.
        ScreenRig rig;
        if (c.state) {
            ContractInvite invite;
            invite.state = QString::fromLatin1(*c.state);
            if (c.withId) invite.contractId = QStringLiteral("contract-demo-1");
            invite.templateCode = QStringLiteral("SERVICE");
            invite.yourRole = ContractPartyRole::partyB;
            rig.repo->invite = invite;
        }
        auto* screen = rig.place(new ContractLinkScreen(*rig.container, QString::fromLatin1(c.token)));
        runTask(screen->resolve());
        EXPECT_EQ(rig.repo->inviteReads, c.reads);
        if (c.message) {
            EXPECT_EQ(screen->messageText(), QString::fromLatin1(*c.message));
        } else {
            EXPECT_FALSE(screen->messageText());
            auto* role = screen->findChild<QLabel*>(QStringLiteral("contractJoinRole"));
            ASSERT_TRUE(role);
            EXPECT_EQ(role->text(), QStringLiteral("Your role: Service provider"));
        }
    }
}

TEST(ContractsHome, FiltersCountsAndCardLines) {
    std::vector<Contract> all;
    for (ContractStatus s : {ContractStatus::draft, ContractStatus::pending, ContractStatus::active, ContractStatus::frozen,
                             ContractStatus::disputed, ContractStatus::terminated, ContractStatus::unknown}) {
        Contract c;
        // The id is the status number, so a list of ids tells which statuses passed a filter.
        c.id = QString::number(int(s));
        c.status = s;
        all.push_back(c);
    }
    const auto ids = [&](ContractFilter f) {
        QStringList out;
        for (const Contract& c : contractsForFilter(f, all)) out << c.id;
        return out;
    };
    EXPECT_EQ(ids(ContractFilter::all).size(), 7);
    // A frozen contract counts as active, and the result keeps the order of the input. The unknown
    // status turns up under "all" but in neither the active nor the closed list.
    EXPECT_EQ(ids(ContractFilter::active), (QStringList{QString::number(int(ContractStatus::active)), QString::number(int(ContractStatus::frozen))}));
    EXPECT_EQ(ids(ContractFilter::closed),
              (QStringList{QString::number(int(ContractStatus::disputed)), QString::number(int(ContractStatus::terminated))}));
    EXPECT_EQ(ids(ContractFilter::draft).size(), 1);

    // There is no rig here to look after the language, so the test sets it and puts it back at its
    // end.
    RuntimeLocalizations::use(QStringLiteral("en"));
    Contract draft;
    draft.status = ContractStatus::draft;
    // The draft has a name for party B but no id, so the name alone does not count as a party who
    // joined: the card awaits a party and shows no "With" line.
    draft.partyAId = QStringLiteral("me");
    draft.partyBName = QStringLiteral("Omar");
    // An amount that cannot be read leaves the line out instead of showing a wrong sum.
    draft.amountMinor = QStringLiteral("not money");
    ContractCardLines lines = contractCardLines(draft, QStringLiteral("me"));
    EXPECT_TRUE(lines.awaitsParty);
    EXPECT_FALSE(lines.withLine);
    EXPECT_FALSE(lines.amount);
    EXPECT_EQ(lines.progress, QStringLiteral("Signatures 0/2"));
    Contract pending = draft;
    pending.status = ContractStatus::pending;
    pending.witnessesRequired = 1;
    // The amount is in minor units: 450000 / 100 gives 4,500.00.
    pending.amountMinor = QStringLiteral("450000");
    lines = contractCardLines(pending, QStringLiteral("me"));
    EXPECT_FALSE(lines.awaitsParty);
    EXPECT_EQ(lines.withLine, QStringLiteral("With: Omar"));
    EXPECT_EQ(lines.progress, QStringLiteral("Signatures 0/2 • Witnesses 0/1"));
    EXPECT_EQ(lines.amount, QStringLiteral("4,500.00 EGP"));
    // An active contract has no signatures left to wait for, so the progress line disappears.
    pending.status = ContractStatus::active;
    pending.partyAName = QStringLiteral("Me");
    pending.partyAId = QStringLiteral("other");
    pending.partyBId = QStringLiteral("me");
    EXPECT_FALSE(contractCardLines(pending, QStringLiteral("me")).progress);
    EXPECT_EQ(contractCardLines(pending, QStringLiteral("me")).withLine, QStringLiteral("With: Me"));  // the user is party B
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(ContractsHome, ScreenShowsCountsFiltersAndEmptyBlocks) {
    ScreenRig rig;
    auto* screen = rig.place(new ContractsHomeScreen(*rig.container));
    // The screen starts loading by itself, so the test waits for the controller's state before it
    // reads any count.
    ASSERT_TRUE(spinUntil([&] { return rig.container->read(contractCenterControllerProvider).status == ContractCenterStatus::loaded; }));
    // The samples hold one contract, a pending one, which explains the counts 1 and 0 and the
    // single row.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("contractsHomePendingCount"))->text(), QStringLiteral("1"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("contractsHomeActiveCount"))->text(), QStringLiteral("0"));
    EXPECT_EQ(screen->model()->rowCount(), 1);
    screen->setFilter(ContractFilter::draft);
    EXPECT_EQ(screen->model()->rowCount(), 0);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("contractsHomeEmptyTitle"))->text(),
              QStringLiteral("There are no contracts in this category"));
    // The filter survives a refresh.
    runTask(rig.center()->refresh());
    EXPECT_EQ(screen->filter(), ContractFilter::draft);
    // The create bar stays on screen although the chosen filter shows no contracts.
    EXPECT_TRUE(screen->findChild<GoldCtaButton*>(QStringLiteral("contractsHomeCreateBar"))->isVisible());
}

// A window made narrower and too low for every card (the list scrolls down) keeps every card
// within the list: its status, amount and date are never behind a sideways scroll bar.
TEST(ContractsHome, CardsFollowTheListsWidthAsTheWindowNarrows) {
    ScreenRig rig;
    rig.root.resize(1180, 760);
    auto* screen = rig.place(new ContractsHomeScreen(*rig.container));
    ASSERT_TRUE(spinUntil([&] { return rig.container->read(contractCenterControllerProvider).status == ContractCenterStatus::loaded; }));
    auto* list = screen->findChild<QListView*>(QStringLiteral("contractsHomeList"));
    ASSERT_TRUE(list);
    ASSERT_GT(screen->model()->rowCount(), 0);
    for (const int width : {1180, 560, 380}) {
        SCOPED_TRACE(width);
        // Both are resized because place() sets up no layout that would pass the root's size on to
        // the screen.
        rig.root.resize(width, 420);
        screen->resize(width, 420);
        // The condition is never true, so this simply runs the event loop for 50 ms to let
        // resizing and layout settle. The result is ignored on purpose.
        spinUntil([] { return false; }, 50);
        // A precondition: the vertical bar takes width away from the viewport, and the cards must
        // fit into what is left.
        ASSERT_TRUE(list->verticalScrollBar()->isVisible()) << "the cards are taller than the list";
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        // visualRect is in viewport coordinates, and QRect::right() is left + width - 1, so a card
        // exactly as wide as the viewport stays below the limit.
        EXPECT_LE(list->visualRect(screen->model()->index(0, 0)).right(), list->viewport()->width());
    }
}

// A contract number too long for its place on the card is drawn smaller and whole: its ink
// spans the box and stays inside it, where an elided one would end in "…" at the same width.
TEST(ContractsHome, TheCardsNumberIsScaledDownToFitNotCut) {
    // The first and last image column with dark pixels; -1 means nothing has been drawn.
    struct Ink {
        int left = -1, right = -1;
    };
    const auto draw = [](const QString& number, qreal width, Ink* ink) {
        QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        const QRectF box(20, 10, width, 20);
        // Returns the scale the text was drawn at, where 1.0 means it fitted without shrinking.
        const qreal k = contract_ui::paintCardText(&p, MirroredGeometry(Qt::LeftToRight, QRectF(0, 0, 400, 40)), box, number, 12, 600,
                                                   Qt::black, Qt::AlignLeft, contract_ui::CardTextFit::scaleDown);
        // Painting has to end before the pixels are read.
        p.end();
        // Goes column by column. One dark pixel settles a column, hence the break, and the
        // threshold passes over the faint edges of smoothed text.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 160) {
                    if (ink->left < 0) ink->left = x;
                    ink->right = x;
                    break;
                }
        return k;
    };
    const QString number = QStringLiteral("CT-2026-000184-77310");
    Ink whole, fitted;
    // The box runs from 20 to 400, the right edge of the image, which is wide enough for the
    // number at full size.
    EXPECT_EQ(draw(number, 380, &whole), 1.0);
    const qreal natural = whole.right - whole.left;
    const qreal k = draw(number, 90, &fitted);
    ASSERT_LT(k, 1.0);
    // The box covers 20 to 110, and one pixel of slack on either side allows for smoothing, so 19
    // to 111 is accepted.
    EXPECT_GE(fitted.left, 19);
    EXPECT_LE(fitted.right, 20 + 90 + 1);
    // Every character kept: the ink is the whole number's, shrunk by the same factor.
    EXPECT_NEAR(fitted.right - fitted.left, natural * k, 3);
}

TEST(ContractsModuleTest, RegistersItsPagesByTheRouteTablesNames) {
    ScreenRig rig;
    ScreenRegistry registry;
    contractsModule().registerScreens(registry);
    for (const char* page : {"ContractsHomeScreen", "CreateContractScreen", "ContractLinkScreen"}) {
        SCOPED_TRACE(page);
        PageRequest request;
        request.page = QString::fromLatin1(page);
        // The same arguments go to all three pages, so one form of request serves the whole loop.
        request.args = {{QStringLiteral("token"), QStringLiteral("mock-share-contract-demo-1")}};
        QWidget* built = registry.build(request);
        ASSERT_TRUE(built);
        rig.place(built);
        // Lets pending events run before the page is looked for, since its content need not exist
        // as soon as build() returns.
        QApplication::processEvents();
        // findChild looks at descendants only, so the built widget is a wrapper and the page
        // inside it must carry the route's name as its object name.
        EXPECT_TRUE(built->findChild<QWidget*>(QString::fromLatin1(page))) << "screen not built in its scope";
    }
}
