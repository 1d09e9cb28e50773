#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/core/widgets/reading_side_text.h"
#include "tests/core/widgets/widget_test_support.h"
#include "tests/support/typed_text_side.h"

namespace {

struct ReadingSideCase {
    const char* lang;
    const char16_t* typed;
    typed_text::Side expected;
};

const QString kReadingSideArabic = QString::fromUtf16(u"المبلغ مقابل الإيجار");
const QString kReadingSideEnglish = QStringLiteral("Rent for December");

}  // namespace

// Qt's plain field draws every line from the left; the shared helper puts what is typed on the
// reading side: an Arabic text on the right in the Arabic window, an English one on the left.
TEST(ReadingSideText, TypedTextAndTheWaitingCursorStartOnTheReadingSide) {
    using typed_text::Side;
    const ReadingSideCase cases[] = {
        {"ar", u"المبلغ مقابل الإيجار", Side::right},
        {"ar", u"", Side::right},
        {"en", u"Rent for December", Side::left},
        {"en", u"", Side::left},
    };
    for (const ReadingSideCase& c : cases) {
        LanguagePage page(QString::fromLatin1(c.lang));
        auto* col = new QVBoxLayout(page.get());
        auto* field = new QPlainTextEdit;
        alignWithReading(field);
        col->addWidget(field);
        page.show();
        field->setFocus();
        typed_text::type(field, QString::fromUtf16(c.typed));
        EXPECT_EQ(typed_text::startSide(field), c.expected)
            << c.lang << " \"" << QString::fromUtf16(c.typed).toStdString() << "\" starts " << typed_text::sideName(typed_text::startSide(field));
    }
}

// The field keeps to the reading side when the language changes under it, either way.
TEST(ReadingSideText, TheFieldFollowsALanguageSwitch) {
    using typed_text::Side;
    LanguagePage page(QStringLiteral("en"));
    auto* col = new QVBoxLayout(page.get());
    auto* field = new QPlainTextEdit;
    alignWithReading(field);
    col->addWidget(field);
    page.show();
    typed_text::type(field, kReadingSideEnglish);
    ASSERT_EQ(typed_text::startSide(field), Side::left);

    page->setLayoutDirection(Qt::RightToLeft);
    field->clear();
    typed_text::type(field, kReadingSideArabic);
    EXPECT_EQ(typed_text::startSide(field), Side::right) << typed_text::sideName(typed_text::startSide(field));

    page->setLayoutDirection(Qt::LeftToRight);
    field->clear();
    typed_text::type(field, kReadingSideEnglish);
    EXPECT_EQ(typed_text::startSide(field), Side::left) << typed_text::sideName(typed_text::startSide(field));
}
