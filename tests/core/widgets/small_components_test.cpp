#include <new>
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <QHBoxLayout>

#include <algorithm>

#include "app/core/network/image_cache.h"
#include "app/core/theme/box_shadow.h"
#include "app/core/widgets/app_icon_badge.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/painted_card_list.h"
#include "app/core/theme/app_text_style.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"
#include "app/core/widgets/choice_row_button.h"
#include "app/core/widgets/remote_picture.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/verified_badge.h"
#include "app/core/widgets/wrapping_check_box.h"
#include "tests/core/widgets/widget_test_support.h"

TEST(StateMessageTest, RetryLinkInBothLanguagesCallsTheAction) {
    int retries = 0;
    {
        LanguagePage page(QStringLiteral("ar"));
        auto* m = new StateMessage(appIcon(AppIcon::errorOutline), QStringLiteral("x"), [&] { ++retries; },
                                   StateMessage::Alignment::start, page.get());
        EXPECT_EQ(m->retryButton()->text(), QString::fromUtf8("إعادة المحاولة"));
        RuntimeLocalizations::use(QStringLiteral("en"));
        EXPECT_EQ(m->retryButton()->text(), QStringLiteral("Retry"));
        m->resize(300, 400);
        page.show();
        QTest::mouseClick(m->retryButton(), Qt::LeftButton);
        EXPECT_EQ(retries, 1);
        EXPECT_LT(m->iconView()->y(), 5);  // a start-aligned column begins at the top
        EXPECT_EQ(m->iconView()->color().rgba(), AppPalette::dark().textMuted);
        EXPECT_EQ(m->messageText()->effectiveColor().rgba(), AppPalette::dark().textSecondary);
        EXPECT_DOUBLE_EQ(*m->messageText()->style().size, 14);
    }
    LanguagePage page(QStringLiteral("en"));
    auto* centred = new StateMessage(appIcon(AppIcon::inbox), QStringLiteral("x"), {}, StateMessage::Alignment::center, page.get());
    centred->resize(300, 400);
    page.show();
    EXPECT_GT(centred->iconView()->y(), 100);
    QTest::mouseClick(centred->retryButton(), Qt::LeftButton);  // no action: nothing happens
}

TEST(ScreenHaloTest, SpansThePageWidthFromItsTopAndLetsClicksThrough) {
    LanguagePage page(QStringLiteral("en"), QSize(400, 700));
    auto* button = new AppLinkButton(QStringLiteral("under"), AppTextStyle{}, page.get());
    button->setGeometry(10, 10, 100, 30);
    auto* halo = new ScreenHalo(page.get());
    page.show();
    EXPECT_EQ(halo->geometry(), QRect(0, -160, 400, 380));
    page->resize(520, 700);
    EXPECT_EQ(halo->width(), 520);
    EXPECT_TRUE(halo->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(page->childAt(QPoint(20, 20)), button);
    EXPECT_EQ(halo->centreColor(), withOpacity(0xFFAF8B3A, 0.10));
    const QImage img = page->grab().toImage();
    // Gold glow near the centre line, none at the bottom of the halo's box.
    EXPECT_GT(qRed(img.pixel(260, 40)), qRed(AppPalette::dark().background));
    EXPECT_EQ(img.pixel(260, 500), AppPalette::dark().background);
    // Faded out at its box's sides and bottom, so a narrow column shows no lit rectangle.
    for (const QPoint at : {QPoint(0, 40), QPoint(519, 40), QPoint(260, 219)})
        EXPECT_EQ(img.pixel(at), AppPalette::dark().background) << at.x() << "," << at.y();
}

// A halo painted in part (the rows its page shows, or any band a repaint asks for) draws those
// pixels exactly as the whole halo does, in both directions.
TEST(ScreenHaloTest, APartPaintedIsThatPartOfTheWholeGlow) {
    for (const QString& lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        LanguagePage page(lang, QSize(520, 700));
        auto* halo = new ScreenHalo(page.get());
        page.show();
        const auto rendered = [&](const QRect& band) {
            QImage img(halo->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(AppPalette::dark().background);
            halo->render(&img, band.topLeft(), QRegion(band));
            return img;
        };
        const QImage whole = rendered(halo->rect());
        for (const QRect band : {QRect(0, 160, 520, 220), QRect(0, 0, 520, 1), QRect(0, 37, 520, 91), QRect(100, 300, 50, 80)}) {
            const QImage part = rendered(band);
            EXPECT_EQ(part.copy(band), whole.copy(band)) << lang.toStdString() << " rows " << band.top() << "-" << band.bottom();
        }
    }
}

// A link of two Arabic words at its own size shows both words, not the first alone: its label is
// one line at its own width.
TEST(AppLinkButtonTest, AnArabicPhraseIsDrawnWholeOnOneLine) {
    LanguagePage page(QStringLiteral("ar"));
    AppTextStyle style;
    style.size = 14;
    style.weight = 600;
    style.color = QColor(Qt::white);
    for (const QString& text : {QStringLiteral("ليس بعد"), QStringLiteral("تأكيد الدفع")}) {
        auto* link = new AppLinkButton(text, style, page.get());
        link->resize(link->sizeHint());
        page.show();
        const QImage img = link->grab().toImage();
        int first = img.width(), last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qRed(img.pixel(x, y)) > 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        const qreal advance = QFontMetricsF(style.font(text)).horizontalAdvance(text);
        EXPECT_GT(last - first, 0.8 * advance) << text.toStdString() << ": inked " << last - first << " of " << advance;
        delete link;
    }
}

TEST(AppIconBadgeTest, GoldLookWithoutColourTintedLookWithOne) {
    LanguagePage page(QStringLiteral("ar"));
    AppIconBadge gold(appIcon(AppIcon::wallet), 48);
    EXPECT_EQ(gold.size(), QSize(48, 48));
    EXPECT_EQ(gold.iconColor().rgba(), 0xFFD4B074u);
    EXPECT_EQ(gold.borderColor(), withOpacity(0xFFAF8B3A, 0.55));
    EXPECT_EQ(gold.fill().stops().first().second.rgba(), 0xFF3A2D14u);
    auto* glow = qobject_cast<BoxShadowEffect*>(gold.graphicsEffect());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->shadows().first(), (BoxShadow{withOpacity(0xFFAF8B3A, 0.22), QPointF(0, 0), 14, -4}));

    const QColor blue(0x22, 0x66, 0xEE);
    auto* tinted = new AppIconBadge(appIcon(AppIcon::lock), 40, blue, page.get());
    EXPECT_EQ(tinted->iconColor(), blue);
    EXPECT_EQ(tinted->fill().stops().first().second, withOpacity(blue, 0.28));
    EXPECT_EQ(tinted->fill().stops().last().second, withOpacity(blue, 0.10));
    // Top-start to bottom-end: in Arabic the gradient starts at the top right.
    EXPECT_EQ(tinted->fill().start(), QPointF(40, 0));
}

TEST(AppTextFieldTest, NameFieldInAFaintGoldCard) {
    LanguagePage page(QStringLiteral("en"));
    auto* field = new AppTextField(QStringLiteral("Full name"), page.get());
    EXPECT_EQ(field->options().padding, QMargins(12, 12, 12, 12));
    EXPECT_EQ(*field->options().borderColor, withOpacity(0xFFAF8B3A, 0.22));
    EXPECT_FALSE(field->options().elevated);
    EXPECT_EQ(field->editor()->hint(), QStringLiteral("Full name"));
    EXPECT_EQ(field->editor()->cursorColor().rgba(), 0xFFAF8B3Au);
    EXPECT_FALSE(field->editor()->hasFrame());
    field->resize(300, 60);
    page.show();
    QTest::keyClicks(field->editor(), QStringLiteral("Sara"));
    EXPECT_EQ(field->editor()->text(), QStringLiteral("Sara"));
    EXPECT_EQ(field->editor()->palette().color(QPalette::Text).rgba(), AppPalette::dark().textPrimary);
}

// The cursor blinks at the desktop's pace, and stands still when the desktop's flash time is zero
// (the screenshot tool sets it so: a blinking field drew blank in one picture of many).
TEST(AppTextFieldTest, CursorBlinksOnlyWhenTheDesktopBlinks) {
    const int flashBefore = QApplication::cursorFlashTime();
    for (const int flash : {0, 1000}) {
        QApplication::setCursorFlashTime(flash);
        LanguagePage page(QStringLiteral("en"));
        auto* field = new AppTextField(QString(), page.get());
        field->resize(300, 60);
        page.show();
        QApplication::setActiveWindow(page.get());
        field->editor()->setFocus();
        ASSERT_TRUE(field->editor()->hasFocus()) << flash;
        const QList<QTimer*> timers = field->editor()->findChildren<QTimer*>();
        EXPECT_EQ(std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive(); }), flash > 0) << flash;
        // The gold cursor is drawn the moment the field has the keyboard.
        const QImage shot = field->editor()->grab().toImage();
        bool gold = false;
        for (int y = 0; y < shot.height() && !gold; ++y)
            for (int x = 0; x < shot.width() && !gold; ++x) gold = shot.pixel(x, y) == field->editor()->cursorColor().rgb();
        EXPECT_TRUE(gold) << flash;
    }
    QApplication::setCursorFlashTime(flashBefore);
}

TEST(VerifiedBadgeTest, KeyAndLabelFollowTheLanguage) {
    LanguagePage page(QStringLiteral("ar"));
    VerifiedBadge badge;
    EXPECT_EQ(badge.objectName(), QStringLiteral("verifiedBadge"));
    EXPECT_EQ(badge.label(), QString::fromUtf8("موثّق"));
    const int arWidth = badge.sizeHint().width();
    RuntimeLocalizations::use(QStringLiteral("en"));
    EXPECT_EQ(badge.label(), QStringLiteral("Verified"));
    EXPECT_NE(badge.sizeHint().width(), arWidth);
    EXPECT_LT(VerifiedBadge(true).sizeHint().width(), badge.sizeHint().width());
}

// A remote picture asks the cache only once it is shown, fills its box with the picture
// (cropped) and keeps its fill when the address cannot be had.
TEST(RemotePictureTest, LoadsWhenShownAndCoversItsBox) {
    auto cache = std::make_shared<ImageCache>();
    QImage wide(40, 10, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    cache->insert(QStringLiteral("https://cdn.example/a.png"), wide);
    QWidget host;
    host.resize(200, 100);
    auto* layout = new QHBoxLayout(&host);
    auto* shown = new RemotePicture(cache, QStringLiteral("https://cdn.example/a.png"), 8, Qt::black, &host);
    auto* plain = new RemotePicture(cache, QStringLiteral("http://cdn.example/b.png"), 8, Qt::blue, &host);
    for (auto* p : {shown, plain}) {
        p->setFixedSize(60, 60);
        layout->addWidget(p);
    }
    EXPECT_FALSE(shown->hasPicture());
    host.show();
    QApplication::processEvents();
    EXPECT_TRUE(shown->hasPicture());
    EXPECT_FALSE(plain->hasPicture());
    const QImage drawn = shown->grab().toImage();
    EXPECT_EQ(QColor(drawn.pixel(30, 30)), QColor(Qt::red));
    EXPECT_EQ(QColor(drawn.pixel(30, 5)), QColor(Qt::red));  // the short side is filled, not letterboxed
    EXPECT_EQ(QColor(plain->grab().toImage().pixel(30, 30)), QColor(Qt::blue));
}

// A long consent in a narrow page wraps instead of widening the page, keeps its box at the
// reading start, and still toggles from a click on its text.
class WrappingCheckBoxTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WrappingCheckBoxTest, ALongTextWrapsInItsPageAndTheWholeRowToggles) {
    const QString lang = QString::fromLatin1(GetParam());
    LanguagePage page(lang, QSize(260, 400));
    auto* col = new QVBoxLayout(page.get());
    auto* box = new WrappingCheckBox(QStringLiteral("I commit to keeping everything I see in a case confidential, "
                                                    "whoever asks and for as long as the case runs."));
    col->addWidget(box);
    col->addStretch(1);
    page.show();
    QApplication::processEvents();

    EXPECT_LE(box->minimumSizeHint().width(), 200) << "the page may be narrower than the text's one line";
    EXPECT_LE(box->width(), page->width());
    const int oneLine = box->fontMetrics().height();
    EXPECT_GE(box->height(), 3 * oneLine) << "the text takes the lines it needs";
    EXPECT_GE(box->heightForWidth(120), box->heightForWidth(400));
    const QRect text = box->textRect();
    EXPECT_EQ(lang == QStringLiteral("ar"), text.center().x() < box->width() / 2) << "the box sits at the reading start";

    QTest::mouseClick(box, Qt::LeftButton, {}, text.center());
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, text.center());
    EXPECT_FALSE(box->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Languages, WrappingCheckBoxTest, ::testing::Values("ar", "en"));

// A sheet's choice keeps its lines from the start edge in a narrow sheet, says all of them,
// and is chosen by a click anywhere on it or by the keyboard.
TEST(ChoiceRowButtonTest, LinesWrapFromTheStartAndTheRowIsOneButton) {
    LanguagePage page(QStringLiteral("ar"), QSize(240, 400));
    auto* col = new QVBoxLayout(page.get());
    auto* row = new ChoiceRowButton(QStringLiteral("محفظة الصفقة"),
                                    {QStringLiteral("تدفع من رصيد محفظة الصفقة ويبقى المبلغ محجوزًا حتى تستلم السلعة وتوافق عليها")},
                                    u"account_balance_wallet");
    col->addWidget(row);
    col->addStretch(1);
    page.show();
    QApplication::processEvents();

    EXPECT_LE(row->width(), page->width());
    EXPECT_TRUE(row->text().contains(QStringLiteral("محفظة الصفقة")) && row->text().contains(QStringLiteral("محجوزًا")));
    EXPECT_GT(row->height(), 3 * row->titleText()->height()) << "the second line wraps onto more lines";
    EXPECT_GT(row->titleText()->geometry().right(), row->width() / 2) << "the title starts at the right edge in Arabic";
    int chosen = 0;
    QObject::connect(row, &QPushButton::clicked, [&] { ++chosen; });
    QTest::mouseClick(row, Qt::LeftButton, {}, row->titleText()->geometry().center());
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Space);
    EXPECT_EQ(chosen, 2);
}

namespace {
// The rows of `img` holding green ink, as [first, last].
std::pair<int, int> brightRows(const QImage& img) {
    int first = img.height(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (const QRgb px = img.pixel(x, y); qGreen(px) > 90 && qRed(px) < 60 && qBlue(px) < 60) {
                first = std::min(first, y);
                last = std::max(last, y);
                break;
            }
    return {first, last};
}
}  // namespace

// A card's amount keeps the dots below its Arabic currency name: its line is as tall as the ink
// of the fonts that draw it, not only as the digits' font.
TEST(PaintedCardListTest, AnAmountBesideTheTitleKeepsItsArabicInkBelowTheLine) {
    LanguagePage page(QStringLiteral("ar"), QSize(500, 200));
    auto* list = new PaintedCardList(page.get());
    list->setFont(appFont(13, 400));  // the program's families: Latin digits, the Arabic beside them
    list->setGeometry(0, 0, 500, 200);
    const QString amount = QStringLiteral("2,500.00 جنيه");
    PaintedCard card;
    card.key = QStringLiteral("c");
    card.trailing = CardLine{amount, QColor(0, 255, 0), 14, 700, 1, true};
    list->setCards({card});
    page.show();
    const auto [top, bottom] = brightRows(list->viewport()->grab().toImage());

    // The same words drawn without a clip, in the card's font.
    QFont font = list->font();
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    QImage free(400, 80, QImage::Format_ARGB32);
    free.fill(Qt::black);
    {
        QPainter p(&free);
        p.setFont(font);
        p.setPen(QColor(0, 255, 0));
        p.drawText(QRectF(10, 10, 380, 60), QChar(0x202A) + amount + QChar(0x202C), QTextOption(Qt::AlignLeft | Qt::AlignTop));
    }
    const auto [freeTop, freeBottom] = brightRows(free);
    ASSERT_GE(freeBottom, freeTop);
    EXPECT_GE(bottom - top, freeBottom - freeTop - 1) << "ink rows " << top << "-" << bottom << ", unclipped " << freeTop << "-" << freeBottom;
}

// A list made where a closed one was (the same address, as the allocator gives it again) draws its
// own cards, not the pictures kept for the closed one.
TEST(PaintedCardListTest, AListAtTheAddressOfAClosedOneDrawsItsOwnCards) {
    LanguagePage page(QStringLiteral("en"), QSize(400, 120));
    const auto card = [](const QString& title) {
        PaintedCard c;
        c.key = QStringLiteral("c");
        c.title = CardLine{title, QColor(255, 255, 255), 15, 700, 1};
        return c;
    };
    const auto drawn = [&](PaintedCardList* list, const QString& title) {
        list->setFocusPolicy(Qt::NoFocus);  // both drawn unchosen, as in a page the keyboard is not in
        list->setGeometry(0, 0, 400, 120);
        list->setCards({card(title)});
        list->show();
        page.show();
        return list->viewport()->grab().toImage();
    };
    alignas(PaintedCardList) unsigned char room[sizeof(PaintedCardList)];
    auto* closed = new (room) PaintedCardList(page.get());
    const QImage quotes = drawn(closed, QStringLiteral("A logo for a bakery"));
    closed->~PaintedCardList();
    auto* next = new (room) PaintedCardList(page.get());
    const QImage services = drawn(next, QStringLiteral("Logo design"));
    next->~PaintedCardList();
    PaintedCardList fresh(page.get());
    EXPECT_NE(services, quotes);
    EXPECT_EQ(services, drawn(&fresh, QStringLiteral("Logo design")));
}
