#include <gtest/gtest.h>

#include "app/core/l10n/runtime_localizations.h"
#include "app/platform/contact_picker_sheet.h"

// One person with two numbers, or two people of one name, are rows a reader tells apart: each
// is heard with the number it shows; a contact without a name by its number alone.
TEST(ContactPickerHeard, EachRowIsHeardWithTheNumberItShows) {
    const QString before = RuntimeLocalizations::localeCode();
    RuntimeLocalizations::use(QStringLiteral("ar"));
    platform::ContactPhoneListModel model;
    model.setEntries({{QStringLiteral("عمر حسن"), QStringLiteral("+201001234567"), QStringLiteral("0100 123 4567")},
                      {QStringLiteral("عمر حسن"), QStringLiteral("+201225550101"), QStringLiteral("+20 122 555 0101")},
                      {QStringLiteral("01009998887"), QStringLiteral("+201009998887"), QStringLiteral("01009998887")}});
    const auto heard = [&](int row) { return model.index(row, 0).data(Qt::AccessibleTextRole).toString(); };
    EXPECT_EQ(heard(0), QStringLiteral("عمر حسن، 0100 123 4567"));
    EXPECT_EQ(heard(1), QStringLiteral("عمر حسن، +20 122 555 0101"));
    EXPECT_EQ(heard(2), QStringLiteral("01009998887"));
    EXPECT_EQ(model.index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("عمر حسن")) << "the row still shows the name";
    RuntimeLocalizations::use(before);
}
