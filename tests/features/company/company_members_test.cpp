/*
 * Tests inviting, removing, reactivating and changing the role of company members, mostly through
 * the widgets a user would reach. CountingCompanyRepository notes each request and passes it on to
 * the sample repository, whose member list really changes, so a test can check both what was sent
 * and what the screen shows afterwards. One test asks the delegate directly for its button
 * rectangles, without a screen. Tests that compare texts set the language first and leave Arabic
 * behind.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/features/company/data/company_providers.h"
#include "app/features/company/data/company_sample_repository.h"
#include "app/features/company/presentation/company_members_screen.h"
#include "support/run_task.h"

using test_support::spinUntil;

namespace {

class CountingCompanyRepository : public SampleCompanyRepository {
public:
    // The phone is noted first, so a refused invite still counts as sent. `refuse` wins over
    // `noToken`; with neither set, the sample repository answers and supplies the code.
    QCoro::Task<CompanyInvite> invite(QString companyId, QString phone, CompanyRole role) override {
        phones.push_back(phone);
        if (!refuse.isEmpty()) throw CompanyException(refuse);
        if (noToken) co_return CompanyInvite{};
        auto t = SampleCompanyRepository::invite(std::move(companyId), std::move(phone), role);
        co_return co_await std::move(t);
    }
    QCoro::Task<> removeMember(QString companyId, QString memberId) override {
        // Noted before the id is moved into the base call, after which it can no longer be read.
        // This also means a removal that the base refuses is still on record.
        writes.push_back(QStringLiteral("remove ") + memberId);
        auto t = SampleCompanyRepository::removeMember(std::move(companyId), std::move(memberId));
        co_await std::move(t);
    }
    QCoro::Task<> reactivateMember(QString companyId, QString memberId) override {
        writes.push_back(QStringLiteral("reactivate ") + memberId);
        auto t = SampleCompanyRepository::reactivateMember(std::move(companyId), std::move(memberId));
        co_await std::move(t);
    }
    QCoro::Task<> changeRole(QString companyId, QString memberId, CompanyRole role) override {
        writes.push_back(QStringLiteral("role ") + memberId + QLatin1Char(' ') + companyRoleWire(role));
        auto t = SampleCompanyRepository::changeRole(std::move(companyId), std::move(memberId), role);
        co_await std::move(t);
    }
    std::vector<QString> phones;
    std::vector<QString> writes;
    QString refuse;
    bool noToken = false;
};

// The visible control named `key` under `root`, once it shows.
QWidget* membersShownControl(QWidget* root, const QString& key) {
    QWidget* found = nullptr;
    // Looks again on each turn of the event loop, because controls appear only after the list has
    // loaded or a dialog has opened. If the wait runs out the result is null, so callers assert on
    // it before using it.
    spinUntil([&] {
        for (QWidget* w : root->findChildren<QWidget*>(key))
            if (w->isVisible()) found = w;
        return found != nullptr;
    });
    return found;
}

}  // namespace

TEST(CompanyMembers, InviteSheetChecksThePhoneThenShowsTheCode) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto repo = std::make_shared<CountingCompanyRepository>();
    di::ProviderContainer c({companyRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyRepository>(repo))});
    CompanyInviteSheet sheet(c, QStringLiteral("company-demo-1"));
    sheet.show();
    auto* phone = sheet.findChild<QLineEdit*>(QStringLiteral("invitePhone"));
    ASSERT_TRUE(phone);
    EXPECT_EQ(sheet.role(), CompanyRole::viewer);

    // The phone is trimmed before it is checked: "12345" has five digits and is stopped in the
    // sheet, and the six of "123456" are let through. Nothing may reach the repository in the
    // first case.
    phone->setText("  12345  ");
    sheet.submit();
    EXPECT_EQ(sheet.error(), QString("Enter a valid phone number."));
    EXPECT_TRUE(repo->phones.empty());

    // An answer without a code is neither a success nor an error: the sheet shows no token and no
    // message, and the button is enabled for another try.
    repo->noToken = true;
    phone->setText(" 123456 ");
    sheet.submit();
    ASSERT_TRUE(spinUntil([&] { return !repo->phones.empty(); }));
    // The phone is recorded when the request starts, so the sheet may not have taken the answer
    // yet. The events are run before its state is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(repo->phones.back(), "123456");
    EXPECT_FALSE(sheet.token());
    EXPECT_FALSE(sheet.error());
    EXPECT_TRUE(sheet.findChild<QPushButton*>(QStringLiteral("submitInvite"))->isEnabled());

    repo->noToken = false;
    repo->refuse = "USER_NOT_FOUND";
    sheet.submit();
    ASSERT_TRUE(spinUntil([&] { return sheet.error().has_value(); }));
    EXPECT_EQ(sheet.error(), QString("That did not go through"));
    EXPECT_EQ(phone->text(), " 123456 ");  // the form keeps what was typed

    // The same sheet and the same typed phone are used again, so this also shows that an earlier
    // refusal does not block a later success.
    repo->refuse.clear();
    sheet.choose(CompanyRole::finance);
    sheet.submit();
    ASSERT_TRUE(spinUntil([&] { return sheet.token().has_value(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("inviteToken")));
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("inviteExpiry")));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(CompanyMembers, CardsShowTheirActionsOnlyWithACompany) {
    // This member has neither a name nor a known role: the name falls back to a dash and the role
    // to its raw code.
    const CompanyMember active{"m1", std::nullopt, std::nullopt, QString("BOSS"), true};
    const CompanyMember inactive{"m2", QString("Omar"), std::nullopt, QString("COMPANY_VIEWER"), false};
    EXPECT_EQ(companyMemberDisplayName(active), "—");
    EXPECT_EQ(CompanyMembersScreen::roleLabel(active.role), "BOSS");
    const QRect row(0, 0, 400, 120);
    const auto a = CompanyMemberDelegate::buttons(row, active, true, Qt::LeftToRight, QFont());
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].first, CompanyMemberAction::changeRole);
    EXPECT_EQ(a[1].first, CompanyMemberAction::remove);
    EXPECT_LT(a[0].second.left(), a[1].second.left());
    // The order of the actions stays the same in both directions; only the places are mirrored.
    // Change role is left of remove in a left-to-right layout and right of it in a right-to-left
    // one.
    const auto rtl = CompanyMemberDelegate::buttons(row, active, true, Qt::RightToLeft, QFont());
    EXPECT_GT(rtl[0].second.left(), rtl[1].second.left());
    const auto b = CompanyMemberDelegate::buttons(row, inactive, true, Qt::LeftToRight, QFont());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].first, CompanyMemberAction::reactivate);
    // The third argument is false here, and then no button is offered even to an active member.
    EXPECT_TRUE(CompanyMemberDelegate::buttons(row, active, false, Qt::LeftToRight, QFont()).empty());
}

TEST(CompanyMembers, TheScreenListsTheCurrentCompanysMembers) {
    di::ProviderContainer c({companyRepositoryProvider.overrideWith(
        [](di::Ref&) -> std::shared_ptr<CompanyRepository> { return std::make_shared<SampleCompanyRepository>(); })});
    QWidget window;
    window.resize(420, 800);
    auto* screen = new CompanyMembersScreen(c, &window);
    screen->resize(420, 800);
    window.show();
    // Both conditions are needed: the four rows alone do not show that the list also allows
    // actions yet.
    ASSERT_TRUE(spinUntil([&] { return screen->list()->members()->rowCount() == 4 && screen->list()->members()->actions(); }));
    auto* invite = window.findChild<QWidget*>(QStringLiteral("inviteMember"));
    ASSERT_TRUE(invite);
    EXPECT_TRUE(invite->isVisible());
}

TEST(CompanyMembers, TheKeyboardChangesARoleRemovesAfterConfirmingAndReactivates) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    auto repo = std::make_shared<CountingCompanyRepository>();
    di::ProviderContainer c({companyRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyRepository>(repo))});
    QWidget window;
    window.resize(420, 800);
    auto* screen = new CompanyMembersScreen(c, &window);
    screen->resize(420, 800);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return screen->list()->members()->rowCount() == 4 && screen->list()->members()->actions(); }));
    // Sends the key to the focused control instead of clicking it, so a control that can't be
    // worked from the keyboard fails the test.
    const auto space = [](QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
    };

    QWidget* remove = membersShownControl(&window, QStringLiteral("removeMember_member-2"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Remove"));
    // findChild also finds hidden widgets, so this demands that the control does not exist at all,
    // not merely that it is out of sight.
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("reactivate_member-2"))) << "an active member is not reactivated";
    space(remove);
    QWidget* yes = membersShownControl(&window, QStringLiteral("confirmRemoveMember"));
    ASSERT_TRUE(yes);
    // The first key press may only open the question. The removal is sent by the second, on the
    // confirming button.
    EXPECT_TRUE(repo->writes.empty()) << "nothing is removed before the answer";
    space(yes);
    ASSERT_TRUE(spinUntil([&] { return !repo->writes.empty(); }));
    EXPECT_EQ(repo->writes.back(), QStringLiteral("remove member-2"));

    QWidget* reactivate = membersShownControl(&window, QStringLiteral("reactivate_member-4"));
    ASSERT_TRUE(reactivate);
    EXPECT_FALSE(window.findChild<QWidget*>(QStringLiteral("removeMember_member-4"))) << "an inactive member offers only reactivation";
    space(reactivate);
    // `writes` grows through the whole test, so a size of 2 means exactly one request since the
    // removal.
    ASSERT_TRUE(spinUntil([&] { return repo->writes.size() == 2; }));
    EXPECT_EQ(repo->writes.back(), QStringLiteral("reactivate member-4"));
    // Member-4 had no remove control a moment ago. Its appearance shows that the list was
    // refreshed after the write.
    ASSERT_TRUE(membersShownControl(&window, QStringLiteral("removeMember_member-4"))) << "the list shows the member active again";

    QWidget* change = membersShownControl(&window, QStringLiteral("changeRole_member-3"));
    ASSERT_TRUE(change);
    space(change);
    QWidget* viewer = membersShownControl(&window, QStringLiteral("role_COMPANY_VIEWER"));
    ASSERT_TRUE(viewer);
    space(viewer);
    ASSERT_TRUE(spinUntil([&] { return repo->writes.size() == 3; }));
    EXPECT_EQ(repo->writes.back(), QStringLiteral("role member-3 COMPANY_VIEWER"));
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// The owner's own card offers "Remove" like every card; the server refuses it and says why,
// and the owner stays on the team.
TEST(CompanyMembers, RemovingTheOwnerIsRefusedWithTheServersWords) {
    const struct {
        const char* language;
        QString said;
    } cases[] = {{"en", QStringLiteral("The company's owner cannot be removed.")}, {"ar", QStringLiteral("لا يُزال مالك الشركة منها.")}};
    for (const auto& k : cases) {
        RuntimeLocalizations::use(QString::fromLatin1(k.language));
        // A fresh repository for each language, so the record of writes starts empty and the owner
        // is tested in the same state twice.
        auto repo = std::make_shared<CountingCompanyRepository>();
        di::ProviderContainer c({companyRepositoryProvider.overrideWithValue(std::shared_ptr<CompanyRepository>(repo))});
        QWidget window;
        window.resize(420, 800);
        auto* screen = new CompanyMembersScreen(c, &window);
        screen->resize(420, 800);
        window.show();
        ASSERT_TRUE(spinUntil([&] { return screen->list()->members()->rowCount() == 4 && screen->list()->members()->actions(); }));
        QStringList said;
        // Collects each message as it is shown, so the refusal is caught even if its bar has gone
        // by the time the test looks.
        QObject::connect(AppSnackHost::of(screen), &AppSnackHost::shown, [&](const QString& m) { said << m; });

        QWidget* remove = membersShownControl(&window, QStringLiteral("removeMember_mock-user-1"));
        ASSERT_TRUE(remove) << k.language;
        remove->setFocus();
        QTest::keyClick(remove, Qt::Key_Space);
        QWidget* yes = membersShownControl(&window, QStringLiteral("confirmRemoveMember"));
        ASSERT_TRUE(yes);
        yes->setFocus();
        QTest::keyClick(yes, Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return !said.isEmpty(); })) << k.language;
        EXPECT_EQ(said.back(), k.said);
        // Exactly one request went out: the refusal comes from the repository, not from a check in
        // the screen, and the screen does not repeat it.
        EXPECT_EQ(repo->writes, std::vector<QString>{QStringLiteral("remove mock-user-1")});
        // Asks the repository itself, not the list on screen, so a stale row can't make the owner
        // look present.
        auto members = test_support::runTask(repo->fetchMembers(QStringLiteral("company-demo-1")));
        EXPECT_TRUE(members.front().active) << "the owner is still on the team";
    }
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
