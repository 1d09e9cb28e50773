#include <gtest/gtest.h>

#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "tests/support/run_task.h"

using test_support::runTask;

namespace {

TEST(ContactsRulesTest, OnlyEgyptianNumbersTakeTheEgyptianForm) {
    auto book = std::make_shared<platform::fakes::FakeAddressBook>();
    book->entries = {
        {QStringLiteral(" Omar "), {QStringLiteral("0100 123 4567"), QStringLiteral("+20 100 123 4567"), QStringLiteral("0020 1001234567")}},
        {QStringLiteral("Khaled"), {QStringLiteral("+966 50 123 4567"), QStringLiteral("0501234567")}},
        {QStringLiteral("omar two"), {QStringLiteral("01001234567")}},  // same number: the first contact keeps it
        {QString(), {QStringLiteral(" 01112223334 ")}},
        {QStringLiteral("Noise"), {QStringLiteral("ext. -")}},
    };
    auto directory = platform::createContactsDirectory(book);

    const QMap<QString, QString> names = runTask(directory->loadDirectory());
    EXPECT_EQ(names.value(QStringLiteral("+201001234567")), QStringLiteral("Omar"));
    // Not Egyptian by the sign-in's rule: digits and plus kept as they are.
    EXPECT_EQ(names.value(QStringLiteral("+966501234567")), QStringLiteral("Khaled"));
    EXPECT_EQ(names.value(QStringLiteral("0501234567")), QStringLiteral("Khaled"));
    EXPECT_FALSE(names.contains(QStringLiteral("+20501234567")));
    EXPECT_EQ(names.value(QString()), QStringLiteral("Noise"));  // a number with no digit keys the empty text
    EXPECT_FALSE(names.contains(QStringLiteral("+201112223334")));  // an unnamed contact adds no name

    const QList<platform::ContactPhoneEntry> phones = runTask(directory->listContactPhones());
    QStringList labels;
    for (const auto& p : phones) labels.append(p.label);
    // Sorted by lower-cased label; the unnamed contact is labelled with its raw number; "Noise" has no number left.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("01112223334"), QStringLiteral("Khaled"), QStringLiteral("Khaled"),
                                   QStringLiteral("Omar"), QStringLiteral("Omar"), QStringLiteral("Omar"), QStringLiteral("omar two")}));
    EXPECT_EQ(phones.front().normalized, QStringLiteral("+201112223334"));
    EXPECT_EQ(phones.front().raw, QStringLiteral("01112223334"));

    book->mode = platform::fakes::FakeAddressBook::Mode::denied;
    EXPECT_TRUE(runTask(directory->loadDirectory()).isEmpty());
    EXPECT_TRUE(runTask(directory->listContactPhones()).isEmpty());
}

}  // namespace
