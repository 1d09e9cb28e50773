#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QToolButton>

#include "app/core/theme/app_style.h"
#include "app/core/theme/app_theme.h"

TEST(AppStyleTest, PopupsAreMovedInsideTheirArea) {
    const QRect area(100, 100, 400, 300);
    struct Case {
        QRect popup;
        QPoint expected;
    };
    for (const Case& c : {Case{{450, 150, 120, 80}, {380, 150}},   // past the end edge
                          Case{{50, 150, 120, 80}, {100, 150}},    // before the start edge
                          Case{{200, 380, 120, 80}, {200, 320}},   // below the bottom
                          Case{{200, 200, 120, 80}, {200, 200}},   // already inside
                          Case{{300, 90, 600, 80}, {100, 100}}})   // wider than the area
        EXPECT_EQ(keptInside(c.popup, area), c.expected) << c.popup.x() << "," << c.popup.y();
}

TEST(AppStyleTest, AMenuOpenedAtTheWindowsEdgeStaysInTheWindow) {
    AppStyle style;
    QWidget window;
    window.setGeometry(200, 200, 360, 300);
    window.show();
    auto* menu = new QMenu(&window);
    menu->setStyle(&style);
    for (int i = 0; i < 4; ++i) menu->addAction(QStringLiteral("A rather long menu entry %1").arg(i));
    menu->popup(window.mapToGlobal(QPoint(window.width() - 10, 20)));
    QApplication::processEvents();
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(inside.contains(menu->geometry())) << menu->geometry().x() << " " << menu->geometry().width();
    menu->hide();
}

// A menu entry's "&" is drawn as written ("Details & settings"), never taken as a mnemonic
// that would underline the letter after it; a shortcut after a tab is left as it is.
TEST(AppStyleTest, AMenuEntryShowsItsAmpersandsAsWritten) {
    AppStyle style;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    auto draw = [](const QStyle& by, const QString& text) {
        QStyleOptionMenuItem opt;
        opt.rect = QRect(0, 0, 240, 30);
        opt.state = QStyle::State_Enabled;
        opt.palette = QApplication::palette();
        opt.fontMetrics = QFontMetrics(QApplication::font());
        opt.font = QApplication::font();
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        opt.text = text;
        QImage image(opt.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        by.drawControl(QStyle::CE_MenuItem, &opt, &p);
        return image;
    };
    EXPECT_EQ(draw(style, QStringLiteral("Details & settings")), draw(*fusion, QStringLiteral("Details && settings")));
    EXPECT_NE(draw(style, QStringLiteral("Details & settings")), draw(*fusion, QStringLiteral("Details & settings")));
    EXPECT_EQ(literalMenuText(QStringLiteral("A & B\tCtrl+&D")), QStringLiteral("A && B\tCtrl+&D"));
    EXPECT_EQ(literalMenuText(QStringLiteral("Plain")), QStringLiteral("Plain"));
}

// A menu opened from a light page (the chat window's thread menu): a style sheet that gave it a
// background drew its entries itself and showed "Details & settings" as "Details _settings".
// The entries reach the style, and the menu keeps the page's menu colour.
TEST(AppStyleTest, AMenuFromAThemedPageIsDrawnByTheStyleInThePagesColour) {
    struct Seen : AppStyle {
        mutable QStringList entries;
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); element == CE_MenuItem && item)
                entries << item->text;
            AppStyle::drawControl(element, option, painter, widget);
        }
    };
    Seen style;
    QWidget page;
    applyAppTheme(&page, AppThemeMode::light);
    auto* button = new QToolButton(&page);
    page.show();
    auto* menu = new QMenu(button);
    menu->setStyle(&style);
    menu->addAction(QStringLiteral("Details & settings"));
    menu->popup(page.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    const QImage drawn = menu->grab().toImage();
    EXPECT_TRUE(style.entries.contains(QStringLiteral("Details & settings")));
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 3, drawn.height() / 2), *AppTheme::forMode(AppThemeMode::light).popupMenuBackground);
    menu->hide();
}

TEST(AppStyleTest, ScrollBarsHaveNoArrowsAndTheHandleFollowsTheValue) {
    AppStyle style;
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    bar.setRange(0, 900);
    bar.setPageStep(100);
    bar.resize(10, 200);
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = 0;
    opt.maximum = 900;
    opt.pageStep = 100;
    opt.sliderPosition = 0;
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine).isEmpty());
    const QRect top = style.subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(top.y(), 0);
    EXPECT_EQ(top.height(), 28);  // a tenth of 200 is below the smallest handle
    opt.sliderPosition = 900;
    const QRect bottom = style.subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(bottom.bottom(), 199);
}

namespace {
// Columns of a button's picture holding the icon's red and the label's dark ink.
struct InkColumns {
    int iconFirst = -1, iconLast = -1, textFirst = -1, textLast = -1;
};
InkColumns inkColumns(const QImage& img) {
    InkColumns out;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                if (out.iconFirst < 0) out.iconFirst = x;
                out.iconLast = x;
            } else if (c.red() < 80 && c.green() < 80 && c.blue() < 80) {
                if (out.textFirst < 0) out.textFirst = x;
                out.textLast = x;
            }
        }
    return out;
}
}  // namespace

TEST(AppStyleTest, APushButtonsIconSitsBesideItsTextAtTheReadingStart) {
    // The application's direction, as the root sets it: the fault shows only then.
    struct DirectionBack {
        Qt::LayoutDirection was = QApplication::layoutDirection();
        ~DirectionBack() { QApplication::setLayoutDirection(was); }
    } back;
    AppStyle style;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    for (const bool sheet : {false, true})
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QApplication::setLayoutDirection(direction);
        QPushButton button(QIcon(red), QStringLiteral("Current place"));
        button.setStyle(&style);
        // A style sheet's border and padding, as many of the app's buttons have.
        if (sheet) button.setStyleSheet(QStringLiteral("QPushButton { background: white; color: black; border: 1px solid #ccc; padding: 6px 12px; }"));
        button.setLayoutDirection(direction);
        QPalette pal = button.palette();
        // Its own light palette, whatever look an earlier test left on the application.
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light, QPalette::Midlight})
            pal.setColor(role, Qt::white);
        pal.setColor(QPalette::ButtonText, Qt::black);
        button.setPalette(pal);
        button.setAutoFillBackground(true);
        button.setFlat(true);
        button.resize(320, 40);
        const InkColumns ink = inkColumns(button.grab().toImage());
        ASSERT_GE(ink.iconFirst, 0);
        ASSERT_GE(ink.textFirst, 0);
        const bool rtl = direction == Qt::RightToLeft;
        // Icon at the reading start, next to the text, the pair near the middle.
        if (rtl) {
            EXPECT_GT(ink.iconFirst, ink.textLast) << "right to left";
            EXPECT_LE(ink.iconFirst - ink.textLast, 12) << "right to left";
        } else {
            EXPECT_LT(ink.iconLast, ink.textFirst) << "left to right";
            EXPECT_LE(ink.textFirst - ink.iconLast, 12) << "left to right";
        }
        const int middle = (std::min(ink.iconFirst, ink.textFirst) + std::max(ink.iconLast, ink.textLast)) / 2;
        EXPECT_NEAR(middle, 160, 12) << (rtl ? "right to left" : "left to right") << (sheet ? ", style sheet" : "");
    }
}

// A button that opens its menu on a press is drawn like the same button without a menu: no corner arrow.
TEST(AppStyleTest, AMenuButtonDrawsNoCornerArrow) {
    AppStyle style;
    auto render = [&](bool withMenu, const QString& sheet) {
        QToolButton button;
        button.setStyle(&style);
        button.setStyleSheet(sheet);
        button.setAutoRaise(true);
        button.setText(QStringLiteral("⋮"));
        QMenu menu;
        menu.addAction(QStringLiteral("Archive"));
        if (withMenu) {
            button.setMenu(&menu);
            button.setPopupMode(QToolButton::InstantPopup);
        }
        button.resize(40, 40);
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        button.render(&image);
        return image;
    };
    // Drawn by the style itself, and by a style sheet over it as most of the screens' buttons are.
    for (const QString& sheet : {QString(), QStringLiteral("QToolButton { border: none; color: #C9A227; }")})
        EXPECT_EQ(render(true, sheet), render(false, sheet)) << sheet.toStdString();
}

TEST(AppStyleTest, AFieldOfSeveralLinesHasRoundedCornersAndKeepsItsFill) {
    AppStyle style;
    const QColor base(20, 40, 200), page(250, 0, 0);
    auto render = [&](QPlainTextEdit& field) {
        field.resize(200, 80);
        QImage image(field.size(), QImage::Format_ARGB32);
        image.fill(page);
        field.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    auto field = [&] {
        auto* f = new QPlainTextEdit;
        QPalette pal = f->palette();
        pal.setColor(QPalette::Base, base);
        f->setPalette(pal);
        f->setStyle(&style);
        return f;
    };
    std::unique_ptr<QPlainTextEdit> framed(field());
    QImage img = render(*framed);
    EXPECT_EQ(img.pixelColor(0, 0), page) << "the corner is outside the rounded panel";
    EXPECT_EQ(img.pixelColor(100, 40), base);
    // A frame taken away after the style took the field up still leaves its fill.
    framed->setFrameShape(QFrame::NoFrame);
    img = render(*framed);
    EXPECT_EQ(img.pixelColor(0, 0), base);
    EXPECT_EQ(img.pixelColor(100, 40), base);
    // A style sheet that draws the field gets its square viewport back.
    std::unique_ptr<QPlainTextEdit> sheeted(field());
    sheeted->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; }"));
    img = render(*sheeted);
    EXPECT_EQ(img.pixelColor(0, 0), base);
}

// A form's one-line fields, pickers and spin boxes stand one height, whatever their font; a
// field drawn without a frame (into a bar or a painted row) keeps its own.
TEST(AppStyleTest, FieldsOfAFormStandOneHeight) {
    AppStyle style;
    QWidget form;
    auto* field = new QLineEdit(&form);
    auto* picker = new QComboBox(&form);
    picker->addItem(QStringLiteral("EGP"));
    auto* spin = new QSpinBox(&form);
    auto* frameless = new QLineEdit(&form);
    frameless->setFrame(false);
    for (QWidget* w : std::initializer_list<QWidget*>{field, picker, spin, frameless}) w->setStyle(&style);
    for (const int px : {11, 13, 16}) {
        QFont f = form.font();
        f.setPixelSize(px);
        form.setFont(f);
        const int h = field->sizeHint().height();
        EXPECT_GE(h, 34) << px;
        EXPECT_EQ(picker->sizeHint().height(), h) << px;
        EXPECT_EQ(spin->sizeHint().height(), h) << px;
        EXPECT_LT(frameless->sizeHint().height(), h) << px;
    }
}
