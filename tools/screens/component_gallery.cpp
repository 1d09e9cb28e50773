/*
 * Returns a list of named shots, each holding a function that builds a page of sample widgets with
 * fixed Arabic and English texts. page() supplies the themed column that the shots defined here
 * stand in, and t() and body() supply most of their texts. No sample widget exists until a shot's
 * function is called, so texts and colours are read at that time and not when the list is made.
 * Dialogs, sheets opened over a page and the snack come from a shot's second function, which is
 * handed the widget to open on. The shots of moneyGallery() are copied in ahead of the first of
 * these.
 */
#include "tools/screens/component_gallery.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/theme/app_gradients.h"
#include "app/core/theme/app_palette.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/choice_row_button.h"
#include "app/core/widgets/wrapping_check_box.h"
#include "app/core/widgets/app_icon_badge.h"
#include "app/core/widgets/app_icons.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/app_text_field.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/identity_prompts.h"
#include "app/core/widgets/screen_halo.h"
#include "app/core/widgets/section_header.h"
#include "app/core/widgets/show_more_list.h"
#include "app/core/widgets/state_message.h"
#include "app/core/widgets/state_pill.h"
#include "app/core/widgets/verified_badge.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/window/window_brand_mark.h"
#include "app/core/window/window_buttons.h"
#include "app/core/widgets/app_symbols.h"
#include "tools/screens/gallery_money.h"

namespace {
// Takes the Arabic text first and the English second. Both are UTF-8 literals, decoded here
// because tr2 is given QStrings.
QString t(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

// A page in the application's look with the given widgets stacked and room for shadows.
QWidget* page(std::initializer_list<QWidget*> items, AppThemeMode mode = AppThemeMode::dark) {
    // Made without a parent, so whoever calls the shot's function owns the page.
    auto* w = new QWidget;
    // The items were constructed before this call, as arguments are, so their constructors ran
    // before the page had its theme. A sample that needs a palette colour therefore names the
    // palette itself.
    applyAppTheme(w, mode);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(24, 24, 24, 32);
    col->setSpacing(18);
    // Adding an item to the column makes the page its parent, so deleting the page deletes the
    // whole sample.
    for (QWidget* i : items) col->addWidget(i);
    // Takes the spare height when the page is taller than its items, which keeps them together at
    // the top.
    col->addStretch(1);
    return w;
}

// The plain paragraph used as filler in cards, sheets and lists: size 14, weight 500, limited to
// three lines.
AppText* body(const QString& s) {
    AppTextStyle st;
    st.size = 14;
    st.weight = 500;
    auto* text = new AppText(s, st);
    text->setMaxLines(3);
    return text;
}

// One card for each look, built alike for both themes so that the dark and light shots differ in
// nothing but the mode.
QWidget* cards(AppThemeMode mode) {
    AppCardOptions plain;
    AppCardOptions elevated;
    elevated.elevated = true;
    AppCardOptions tappable;
    // A handler that does nothing is still a handler that is set, which is what tells this card
    // from the merely elevated one.
    tappable.onTap = [] {};
    tappable.elevated = true;
    AppCardOptions hero;
    hero.gradient = AppGradients::activationHero();
    hero.color = QColor(Qt::red);  // ignored: the gradient wins
    return page({new AppCard(body(t("بطاقة عادية بحدّ رفيع", "A plain card with a hairline border")), plain),
                 new AppCard(body(t("بطاقة مرفوعة بظلّين", "An elevated card with two shadows")), elevated),
                 new AppCard(body(t("بطاقة قابلة للنقر", "A tappable card")), tappable),
                 new AppCard(body(t("تدرّج من البداية إلى النهاية", "Gradient from top-start to bottom-end")), hero)},
                mode);
}
}  // namespace

// An entry gives a name, two numbers, the function that builds the page, and a function that opens
// something over it. The last is left as {} where the page alone is the sample. The order here is
// the order of the returned list.
std::vector<GalleryShot> componentGallery() {
    std::vector<GalleryShot> shots;
    shots.push_back({QStringLiteral("app_card"), 420, 0, [] { return cards(AppThemeMode::dark); }, {}});
    shots.push_back({QStringLiteral("app_card_light"), 420, 0, [] { return cards(AppThemeMode::light); }, {}});
    shots.push_back({QStringLiteral("gold_cta_button"), 420, 0,
                     [] {
                         // Four cases of one button: with a handler, with none, with an empty
                         // handler and the extra flag set, and with a label much longer than the
                         // rest. The first and the last pass a lambda that does nothing, since {}
                         // would count as no handler.
                         return page({new GoldCtaButton(t("متابعة", "Continue"), [] {}),
                                      new GoldCtaButton(t("متابعة", "Continue")),
                                      new GoldCtaButton(t("متابعة", "Continue"), {}, true),
                                      new GoldCtaButton(t("تأكيد التحويل إلى المحفظة الأخرى الآن",
                                                          "Confirm the transfer to the other wallet right now"),
                                                        [] {})});
                     },
                     {}});
    shots.push_back({QStringLiteral("choice_rows"), 420, 0,
                     [] {
                         // The two rows differ in their detail lines: this one has two, the first
                         // of them an amount passed through moneyRun, and the other row has a
                         // single sentence.
                         auto* chosen = new ChoiceRowButton(t("محفظة الصفقة", "Deal wallet"),
                                                            {moneyRun(t("رصيدك 1,500.00 جنيه", "Your balance EGP 1,500.00")),
                                                             t("المصدر المختار عند إنشاء الصفقة", "The source chosen when the deal was created")},
                                                            u"check_circle");
                         auto* other = new ChoiceRowButton(t("بطاقة بنكية", "Bank card"),
                                                           {t("تدفع على صفحة البنك ثم تعود إلى الصفقة", "You pay on the bank's page, then come back to the deal")},
                                                           u"credit_card");
                         // The label is a whole sentence, so the sample covers a check box whose
                         // text is far longer than the titles of the rows above it.
                         auto* box = new WrappingCheckBox(t("أوافق على شروط الضمان وأقرّ بأنّني قرأتها كاملةً قبل الدفع",
                                                            "I agree to the escrow terms and confirm I read them in full before paying"));
                         return page({chosen, other, box});
                     },
                     {}});
    shots.push_back({QStringLiteral("state_message"), 420, 300,
                     [] {
                         return page({new StateMessage(appIcon(AppIcon::errorOutline),
                                                       t("تعذّر تحميل المعاملات.", "Could not load the transactions."), [] {},
                                                       StateMessage::Alignment::center)});
                     },
                     {}});
    shots.push_back({QStringLiteral("state_pill"), 420, 0,
                     [] {
                         auto* row = new QWidget;
                         // QHBoxLayout needs no include of its own: Qt declares it in the same
                         // header as QVBoxLayout.
                         auto* l = new QHBoxLayout(row);
                         // The page already has margins of 24, so the row adds none and its first
                         // pill lines up with the edge where other samples start.
                         l->setContentsMargins(0, 0, 0, 0);
                         // The palette's colours are packed QRgb values. fromRgba keeps their
                         // alpha, which QColor's constructor from a QRgb would ignore. The dark
                         // palette matches the page, whose mode defaults to dark.
                         l->addWidget(new StatePill(t("نشط", "Active"), QColor::fromRgba(AppPalette::dark().positive),
                                                    appIcon(AppIcon::verified)));
                         l->addWidget(new StatePill(t("قيد المراجعة", "Pending"), QColor::fromRgba(AppPalette::dark().warning)));
                         l->addWidget(new StatePill(t("مرفوض", "Rejected"), QColor::fromRgba(AppPalette::dark().negative),
                                                    appIcon(AppIcon::errorOutline)));
                         // Without this stretch the pills would share out the full width of the
                         // row. With it they keep their own width and stay at the leading side,
                         // which is the right one in a right-to-left layout.
                         l->addStretch(1);
                         return page({row});
                     },
                     {}});
    shots.push_back({QStringLiteral("screen_halo"), 420, 320,
                     [] {
                         QWidget* w = page({body(t("المحتوى فوق الهالة", "Content above the halo"))});
                         // Given the page itself and not added to its column, so it takes no place
                         // among the stacked items.
                         new ScreenHalo(w);
                         return w;
                     },
                     {}});
    shots.push_back({QStringLiteral("section_header"), 420, 0,
                     [] {
                         // Covers a title with an action, a title too long to stand beside its
                         // action on one line, and a title without an action.
                         return page({new SectionHeader(t("آخر المعاملات", "Recent transactions"), t("عرض الكل", "See all"), [] {}),
                                      new SectionHeader(t("عنوان طويل جداً لا يتّسع في سطر واحد على الإطلاق",
                                                          "A very long title that cannot fit on a single line at all"),
                                                        t("عرض الكل", "See all"), [] {}),
                                      new SectionHeader(t("بلا إجراء", "Without an action"))});
                     },
                     {}});
    shots.push_back({QStringLiteral("app_icon_badge"), 420, 0,
                     [] {
                         auto* row = new QWidget;
                         auto* l = new QHBoxLayout(row);
                         l->setContentsMargins(8, 8, 8, 8);
                         l->setSpacing(20);
                         // The first badge names no colour and shows the default one; the next two
                         // pass their own. The last is also smaller, 40 against 48.
                         l->addWidget(new AppIconBadge(appIcon(AppIcon::wallet), 48));
                         l->addWidget(new AppIconBadge(appIcon(AppIcon::lock), 48, QColor::fromRgba(AppPalette::dark().info)));
                         l->addWidget(new AppIconBadge(appIcon(AppIcon::inbox), 40, QColor::fromRgba(AppPalette::dark().positive)));
                         l->addStretch(1);
                         return page({row});
                     },
                     {}});
    shots.push_back({QStringLiteral("app_text_field"), 420, 0,
                     [] {
                         // Made before the page because its editor needs text first. It still
                         // stands second, below an empty field with the same label, so both states
                         // can be compared.
                         auto* filled = new AppTextField(t("الاسم الكامل", "Full name"));
                         filled->editor()->setText(t("سارة أحمد", "Sara Ahmed"));
                         return page({new AppTextField(t("الاسم الكامل", "Full name")), filled});
                     },
                     {}});
    shots.push_back({QStringLiteral("show_more_list"), 420, 0,
                     [] {
                         // The label adds 1 to the index, so index 0 reads "Item 1" and index 24
                         // reads "Item 25". The space at the end of the literal separates word and
                         // number.
                         auto* list = new ShowMoreList(
                             25, [](int i) { return body(t("عنصر ", "Item ") + QString::number(i + 1)); }, 4, 10);
                         return page({list});
                     },
                     {}});
    shots.push_back({QStringLiteral("verified_badge"), 420, 0,
                     [] {
                         auto* row = new QWidget;
                         auto* l = new QHBoxLayout(row);
                         l->setContentsMargins(0, 0, 0, 0);
                         l->setSpacing(6);
                         // Set by hand because body() has a fixed style of size 14 and weight 500,
                         // while the name beside the badge is larger and heavier.
                         AppTextStyle st;
                         st.size = 15;
                         st.weight = 600;
                         l->addWidget(new AppText(t("متجر النيل", "Nile Store"), st));
                         l->addWidget(new VerifiedBadge);
                         l->addStretch(1);
                         return page({row});
                     },
                     {}});
    shots.push_back({QStringLiteral("verify_identity_card"), 420, 0,
                     [] {
                         return page({new VerifyIdentityCard(
                             t("لا يمكن سحب الأموال قبل توثيق هويّتك.", "Money cannot leave your wallet before you verify your identity."),
                             true)});
                     },
                     {}});
    // Copies the shots into this list in their own order, so changing where this loop stands moves
    // them all together.
    for (const GalleryShot& s : moneyGallery()) shots.push_back(s);
    // Shared by the shots that open something over a page. It captures nothing and builds a new
    // page at each call, so no two shots ever work on the same widget.
    const auto window = [] { return page({body(t("صفحة خلف النافذة", "A page behind the dialog"))}); };
    // The two functions must run in this order: the first makes the page, and the dialog can open
    // only on a widget that exists.
    shots.push_back({QStringLiteral("app_confirm_dialog"), 480, 560, window, [](QWidget* w) {
                         AppConfirmDialogOptions o;
                         // The accent and the confirm button are separate options. Both get the
                         // negative colour here because the sample asks about signing out; setting
                         // one would leave the other at its default.
                         o.accentColor = QColor::fromRgba(AppPalette::dark().negative);
                         o.confirmColor = QColor::fromRgba(AppPalette::dark().negative);
                         o.title = t("تسجيل الخروج؟", "Sign out?");
                         o.message = t("ستحتاج إلى رمز التحقق لتسجيل الدخول مرة أخرى.", "You will need a one-time code to sign in again.");
                         o.cancelLabel = t("إلغاء", "Cancel");
                         o.confirmLabel = t("تسجيل الخروج", "Sign out");
                         o.icon = appIcon(AppIcon::info);
                         openAppConfirmDialog(w, o);
                     }});
    shots.push_back({QStringLiteral("app_bottom_sheet"), 480, 560, window, [](QWidget* w) {
                         // The sheet's content comes from a function that returns a widget. It
                         // ignores the overlay it is given, because the Done button in this sample
                         // closes nothing.
                         openAppBottomSheet(
                             w,
                             [](ModalOverlay*) {
                                 auto* c = new QWidget;
                                 auto* l = new QVBoxLayout(c);
                                 // The content brings its own margins, since it is a bare widget
                                 // and does not go through page().
                                 l->setContentsMargins(20, 24, 20, 24);
                                 l->setSpacing(14);
                                 l->addWidget(new SectionHeader(t("خيارات", "Options")));
                                 l->addWidget(body(t("محتوى الورقة يحدّد ارتفاعها.", "The sheet's content decides its height.")));
                                 l->addWidget(new GoldCtaButton(t("تم", "Done"), [] {}));
                                 return c;
                             },
                             std::nullopt, std::nullopt);
                     }});
    shots.push_back({QStringLiteral("verify_identity_sheet"), 480, 560, window, [](QWidget* w) {
                         openVerifyIdentitySheet(w, t("لإصدار هذا المستند وثّق هويّتك أولاً.",
                                                      "To produce this document, verify your identity first."));
                     }});
    // A menu as it opens over a page (shown in place so the picture holds it), with a
    // separator, and the divider lines sheets and dialogs draw.
    for (const AppThemeMode mode : {AppThemeMode::dark, AppThemeMode::light}) {
        // The dark shot has the plain name and the light one the suffix _light, the same scheme as
        // app_card and app_card_light.
        const QString name = mode == AppThemeMode::dark ? QStringLiteral("app_menu") : QStringLiteral("app_menu_light");
        shots.push_back({name, 360, 0,
                         [mode] {
                             auto* menu = new QMenu;
                             // A QMenu is created as a popup window. Plain widget flags make it an
                             // ordinary child that the page's column can place.
                             menu->setWindowFlags(Qt::Widget);
                             menu->addAction(symbols::icon(u"push_pin", QColor::fromRgba(AppPalette::dark().textSecondary)), t("ثبّت", "Pin"));
                             menu->addAction(t("كتم الإشعارات", "Mute notifications"));
                             menu->addSeparator();
                             // addMenu returns the submenu, which the outer menu owns. One action
                             // inside keeps it from being empty.
                             menu->addMenu(t("نقل إلى", "Move to"))->addAction(t("المؤرشفة", "Archived"));
                             QAction* off = menu->addAction(t("حذف", "Delete"));
                             // Disabled so that the picture also holds the look of an entry that
                             // cannot be chosen.
                             off->setEnabled(false);
                             auto* line = new QFrame;
                             line->setFrameShape(QFrame::HLine);
                             auto* sunken = new QFrame;
                             // A QFrame line is Plain unless told otherwise, so the first line
                             // shows that shadow and this one Sunken. The theme has to cover both.
                             sunken->setFrameShape(QFrame::HLine);
                             sunken->setFrameShadow(QFrame::Sunken);
                             return page({menu, line, body(t("بين خطّين", "Between two lines")), sunken}, mode);
                         },
                         {}});
    }
    // A calendar with today marked apart from the chosen day, and its month arrows.
    for (const AppThemeMode mode : {AppThemeMode::dark, AppThemeMode::light}) {
        const QString name = mode == AppThemeMode::dark ? QStringLiteral("app_calendar") : QStringLiteral("app_calendar_light");
        shots.push_back({name, 420, 0,
                         [mode] {
                             auto* calendar = new QCalendarWidget;
                             styleCalendar(calendar);
                             // Three days ahead keeps the chosen day apart from today, whatever
                             // the date. The picture therefore changes with the day it is taken:
                             // on 30 January the chosen day is 2 February, in the next month.
                             calendar->setSelectedDate(QDate::currentDate().addDays(3));
                             return page({calendar}, mode);
                         },
                         {}});
    }
    shots.push_back({QStringLiteral("app_snack"), 480, 300, window, [](QWidget* w) {
                         showAppSnack(w, t("تم نسخ رقم المحفظة", "Wallet number copied"));
                     }});
    shots.push_back({QStringLiteral("window_marks"), 420, 0,
                     [] {
                         auto* row = new QWidget;
                         auto* l = new QHBoxLayout(row);
                         l->setContentsMargins(0, 0, 0, 0);
                         // All the marks are drawn at the same size, 72, so they can be compared
                         // side by side.
                         for (AppWindow w : {AppWindow::main, AppWindow::zenvar, AppWindow::chat, AppWindow::dravel})
                             l->addWidget(new WindowBrandMark(w, 72));
                         l->addWidget(new OpenCorvelButton(AppWindow::chat));
                         l->addStretch(1);
                         return page({row});
                     },
                     {}});
    // One shot per window, with the window's name at the end of the shot's name. The main window,
    // which has a mark in the shot above, is not in this list.
    for (AppWindow w : {AppWindow::chat, AppWindow::dravel, AppWindow::zenvar}) {
        shots.push_back({QStringLiteral("add_window_icon_sheet_") + w.name(), 420, 0,
                         [w] {
                             // The panel is built directly and stacked in the page instead of
                             // being opened as an overlay, so this shot needs no second function.
                             auto* panel = new AppSheetPanel(new AddWindowIconSheet(w, nullptr), QColor(0xFF141821), 24);
                             return page({panel});
                         },
                         {}});
    }
    return shots;
}
