#include "tools/screens/planted_scenes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/core/bootstrap/scene_frames.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/display_formats.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/user_content.h"
#include "tools/screens/desktop_frame.h"

namespace {
QString t(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

QWidget* themed() {
    auto* w = new QWidget;
    applyAppTheme(w, AppThemeMode::dark);
    return w;
}

QLabel* label(const QString& text, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A large heavy figure, whose ink covers most of its box.
QLabel* figure(const QString& text, const char* color) {
    QLabel* l = label(text);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 40px; font-weight: 900;").arg(QLatin1String(color)));
    return l;
}

// An icon of the icon font alone in its label, in `color`.
QLabel* iconMark(const char* color) {
    auto* l = new QLabel;
    symbols::setGlyph(l, u"ios_share", 22);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    return l;
}

// A caption over a picture, drawn on a soft shadow of itself.
class ShadowedCaption : public QWidget {
public:
    explicit ShadowedCaption(QString text) : text_(std::move(text)) { setMinimumHeight(28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QColor(0, 0, 0, 120));
        p.drawText(rect().translated(1, 1), Qt::AlignVCenter | Qt::AlignLeading, text_);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeading, text_);
    }

private:
    QString text_;
};

// A page laid out as screens are: a title, a field, a list and a button that all fit.
QWidget* soundPage() {
    QWidget* w = themed();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(label(t("التحويلات", "Transfers")));
    auto* field = new QLineEdit;
    field->setPlaceholderText(t("ابحث بالاسم", "Search by name"));
    col->addWidget(field);
    auto* list = new QListWidget;
    list->addItems({t("تحويل إلى سارة", "Transfer to Sara"), t("استلام من عمر", "Received from Omar")});
    list->setAccessibleName(t("آخر التحويلات", "Recent transfers"));
    col->addWidget(list);
    auto* name = label(QStringLiteral("Sara_Omar ١٢ نادر"));
    markUserContent(name);  // what a person named themselves is theirs to write
    col->addWidget(name);
    col->addWidget(new QPushButton(t("متابعة", "Continue")));
    return w;
}

QWidget* column(std::initializer_list<QWidget*> items) {
    QWidget* w = themed();
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(16, 16, 16, 16);
    for (QWidget* i : items) col->addWidget(i);
    col->addStretch(1);
    return w;
}

// A title as pages write one: one heavy line, larger than the text under it.
QLabel* heading(const QString& text) {
    QLabel* l = label(text);
    l->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 800;"));
    return l;
}

struct Planted {
    const char* name;
    const char* check;  // the one check that must find it
    std::function<QWidget*()> build;
    const char* alsoInArabic = "";  // Latin words in an Arabic page are a finding of their own
    bool desktop = false;  // drawn inside the desktop window rather than alone
    bool englishOnly = false;  // the Arabic picture of the same scene is sound and finds nothing
    bool arabicOnly = false;  // the English picture of the same scene is sound and finds nothing
    const char* ground = "";  // a lone sheet's scene: the planted scene of the page it opens from
};

// A page with its own bar, as the program's pages have: the arrow back beside the title when
// its router has a page below it, the title alone when it is the first page.
QWidget* pageWithOwnBar() {
    auto* page = new ScenePage({}, [](di::ProviderContainer& c) -> QWidget* {
        auto* bar = new QWidget;
        auto* row = new QHBoxLayout(bar);
        if (c.read(goRouterProvider)->canPop()) {
            auto* back = new QToolButton;
            back->setObjectName(QStringLiteral("plantedBack"));
            back->setAccessibleName(t("رجوع", "Back"));
            symbols::setGlyph(back, symbols::backName(QApplication::layoutDirection()), 22);
            row->addWidget(back);
        }
        row->addWidget(heading(t("الرسوم", "Fees")), 1);
        return column({bar, label(t("رسوم التحويل", "Transfer fee"))});
    });
    return pushedScenePage(page);
}

// A sheet of one note and its button, alone in its scene.
QWidget* loneSheet() {
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(24, 24, 24, 24);
    col->addWidget(label(t("ملاحظة على العميل", "Note on the client")));
    col->addWidget(new QPushButton(t("حفظ", "Save")));
    return new AppSheetPanel(content, QColor(0x1f, 0x24, 0x2e), 24);
}

const std::vector<Planted>& planted() {
    static const std::vector<Planted> all = {
        {"planted_sound", "", [] { return soundPage(); }},
        // A bright heavy figure and a caption on its own shadow read well.
        {"planted_sound_figures", "",
         [] {
             return column({figure(QStringLiteral("24,580"), "#F5F7FA"),
                            new ShadowedCaption(t("سوق خان الخليلي", "The old market at noon"))});
         }},
        // An icon is a mark: 3.6:1 on the page is enough for it, though not for text.
        {"planted_sound_icon", "", [] { return column({iconMark("#686868")}); }},
        // A sheet's font size over an icon given its own: drawn at 12 px instead of 32.
        {"planted_glyph_size", "glyph",
         [] {
             auto* l = new QLabel;
             symbols::setGlyph(l, u"forum", 32);
             l->setStyleSheet(QStringLiteral("color: #F5F7FA; font-size: 12px;"));
             return column({l});
         }},
        {"planted_cut_button", "cut",
         [] {
             auto* b = new QPushButton(t("تأكيد التحويل إلى المحفظة", "Confirm the transfer to the wallet"));
             b->setFixedWidth(90);
             return column({b});
         }},
        {"planted_cut_lines", "cut",
         [] {
             QLabel* l = label(t("نص طويل يلتفّ على عدة أسطر ولا يجد الارتفاع الذي يحتاجه أبداً في هذه الصفحة",
                                 "A long text that wraps over several lines and never gets the height it needs here"));
             l->setWordWrap(true);
             l->setFixedSize(200, 12);
             return column({l});
         }},
        {"planted_outside", "outside",
         [] {
             QWidget* w = column({label(t("الرصيد", "Balance"))});
             auto* stray = new QWidget(w);
             stray->setGeometry(300, 60, 120, 40);
             return w;
         }},
        {"planted_wide_scroll", "outside",
         [] {
             auto* area = new QScrollArea;
             area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             area->setWidgetResizable(true);
             auto* inner = new QWidget;
             inner->setMinimumWidth(600);
             area->setWidget(inner);
             return column({area});
         }},
        {"planted_overlap", "overlap",
         [] {
             QWidget* w = themed();
             label(t("السعر", "Price"), w)->setGeometry(20, 20, 200, 30);
             label(t("الكمية", "Quantity"), w)->setGeometry(20, 28, 200, 30);
             return w;
         }},
        {"planted_drawn_twice", "overlap",
         [] {
             QWidget* w = themed();
             for (int i = 0; i < 2; ++i) {
                 auto* copy = new QWidget(w);
                 copy->setGeometry(4 * i, 4 * i, 300, 100);
                 auto* col = new QVBoxLayout(copy);
                 col->addWidget(label(t("إعدادات المحادثة", "Conversation settings")));
             }
             return w;
         }},
        {"planted_code_caps", "code", [] { return column({label(QStringLiteral("VIEWED"))}); }},
        {"planted_code_snake", "code", [] { return column({label(QStringLiteral("out_for_delivery"))}); }, "language"},
        {"planted_code_iso", "code",
         [] { return column({label(t("أُنشئ 2026-06-20T09:30:00Z", "Created 2026-06-20T09:30:00Z"))}); }},
        {"planted_code_html", "code", [] { return column({label(t("<b>الثقة</b>", "<b>Trust</b>"))}); }},
        {"planted_code_path", "code", [] { return column({label(t("الصورة mock/visit-1.jpg", "Photo mock/visit-1.jpg"))}); }, "language"},
        {"planted_language", "language",
         // Each language's text in the other's page.
         [] { return column({label(t("Pending review", "قيد المراجعة"))}); }},
        // An id with a word before its number reads as a reference, not a stray word.
        {"planted_language_reference", "", [] { return column({label(t("رقم الحجز: hold-201", "Hold number: hold-201"))}); }},
        // A code the product shows, marked as one, is neither raw nor stray; the words beside
        // it are still judged.
        {"planted_code_shown", "",
         [] {
             QLabel* code = label(QStringLiteral("ck_live_4Q7M"));
             markShownCode(code);
             return column({label(t("مفتاح الشركة", "The company's key")), code});
         }},
        {"planted_code_shown_beside", "language",
         [] {
             QLabel* code = label(QStringLiteral("ck_live_4Q7M"));
             markShownCode(code);
             return column({label(t("Revoked", "مُبطَل")), code});
         }},
        // A language's own name, declared as written in that language, is no stray word ...
        {"planted_language_named", "",
         [] {
             QLabel* other = label(t("English", "العربية"));
             markTextLanguage(other, RuntimeLocalizations::isEnglish() ? QStringLiteral("ar") : QStringLiteral("en"));
             return column({other});
         }},
        // ... but a declaration of the page's own language hides nothing.
        {"planted_language_misdeclared", "language",
         [] {
             QLabel* l = label(t("Pending review", "قيد المراجعة"));
             markTextLanguage(l, RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar"));
             return column({l});
         }},
        // Arabic-Indic digits are the Arabic wording's own; in an English page they are a fault.
        {"planted_digits", "digits", [] { return column({label(t("الحجم ١٢ م.ب", "Size ١٢ MB"))}); }, "", false, true},
        // An amount inside Arabic wording reads as one left-to-right run only when isolated:
        // bare, its minus sign goes to the far side of the digits.
        {"planted_bidi", "bidi", [] { return column({label(t("الرصيد -1,500.00 جنيه", "Balance -1,500.00 EGP"))}); }, "", false, false, true},
        {"planted_bidi_one_run", "bidi",
         [] { return column({label(t("الرسوم ", "Fee ") + bidi::ltr(t("جنيه 5.00", "EGP 5.00")))}); }, "", false, false, true},
        {"planted_bidi_forced", "bidi",
         [] {
             QLabel* l = label(t("1,250.00 جنيه", "1,250.00 EGP"));
             l->setLayoutDirection(Qt::LeftToRight);
             return column({l});
         }, "", false, false, true},
        // An amount bare inside Arabic words is right only by luck of the words around it.
        {"planted_bidi_sentence", "bidi", [] { return column({label(t("ادفع 50 ج.م وابدأ", "Pay EGP 50 and start"))}); }, "", false, false, true},
        {"planted_bidi_isolated", "",
         [] {
             return column({label(t("الرصيد ", "Balance ") + bidi::ltr(QStringLiteral("-1,500.00")) + t(" جنيه", " EGP")),
                            label(t("الرسوم ", "Fee ") + bidi::ltrPieces({t("جنيه", "EGP"), QStringLiteral("5.00")})),
                            label(t("ادفع ", "Pay EGP ") + bidi::ltr(QStringLiteral("50")) + t(" ج.م وابدأ", " and start")),
                            label(moneyRun(t("المبلغ 1,500.00 جنيه", "Amount 1,500.00 EGP"))),
                            label(t("1,500.00 جنيه", "1,500.00 EGP")),
                            label(t("سماعة لاسلكية\n150.00 جنيه", "Wireless earbuds\n150.00 EGP"))});
         }},
        {"planted_contrast", "contrast",
         [] {
             QLabel* l = label(t("ملاحظة خافتة", "A faint note"));
             l->setStyleSheet(QStringLiteral("color: #3a3f4a;"));
             return column({l});
         }},
        // A dim figure is as faint though its ink covers most of its box.
        {"planted_contrast_figure", "contrast", [] { return column({figure(QStringLiteral("24,580"), "#3a3f4a")}); }},
        // ... and an icon under 3:1 is too faint to make out.
        {"planted_contrast_icon", "contrast", [] { return column({iconMark("#3a3f4a")}); }},
        {"planted_nameless_button", "access",
         [] {
             // An icon drawn by hand: no text, no tip, no icon name to read.
             auto* b = new QToolButton;
             b->setFixedSize(40, 40);
             return column({label(t("الرصيد", "Balance")), b});
         }},
        {"planted_unfocusable", "access",
         [] {
             auto* b = new QPushButton(t("متابعة", "Continue"));
             b->setFocusPolicy(Qt::NoFocus);
             return column({b});
         }},
        {"planted_sideways", "sideways",
         [] {
             // Content wider than the sheet: the area shows its sideways bar.
             auto* area = new QScrollArea;
             area->setWidgetResizable(true);
             auto* inner = new QWidget;
             inner->setMinimumWidth(600);
             auto* col = new QVBoxLayout(inner);
             col->addWidget(label(t("سلة المشتريات", "The basket")));
             area->setWidget(inner);
             return column({area});
         }},
        // A title with its content under it ...
        {"planted_sound_heading", "", [] { return column({heading(t("إجراءات سريعة", "Quick actions")), label(t("إرسال", "Send"))}); }},
        // ... and one whose content never came: an empty row of chips.
        {"planted_bare_heading", "heading",
         [] {
             auto* chips = new QWidget;
             new QHBoxLayout(chips);
             return column({label(t("المتجر", "The store")), heading(t("إجراءات سريعة", "Quick actions")), chips});
         }},
        {"planted_empty_panel", "empty", [] { return column({new DomainPanel(t("المشاركة", "Shared"))}); }},
        {"planted_sound_panel", "",
         [] {
             auto* panel = new DomainPanel(t("المشاركة", "Shared"));
             panel->body()->addWidget(label(t("لم تشارك أي ملف بعد.", "You have not shared a file yet.")));
             return column({panel});
         }},
        {"planted_empty_card", "empty",
         [] {
             auto* card = new AppCard;
             card->setMinimumHeight(120);
             return column({card});
         }},
        // A card holding only a painted mark (a camera to press) shows something.
        {"planted_sound_card_mark", "",
         [] {
             auto* mark = new QWidget;
             mark->setMinimumHeight(100);
             mark->setStyleSheet(QStringLiteral("background: #D4B074;"));
             mark->setAttribute(Qt::WA_StyledBackground);
             return column({new AppCard(mark)});
         }},
        {"planted_empty_list", "empty",
         [] {
             auto* list = new QListView;
             list->setModel(new QStringListModel(list));
             list->setAccessibleName(t("الملفات", "Files"));
             list->setMinimumHeight(100);
             return column({list});
         }},
        {"planted_token_title", "token", [] { return column({heading(QStringLiteral("mkW3x8")), label(t("رابط", "A link"))}); }},
        {"planted_token_code", "token", [] { return column({label(QStringLiteral("CAI-NASR"))}); }},
        // The same scene twice: the second is refused.
        {"planted_duplicate", "duplicate", [] { return soundPage(); }},
        {"planted_duplicate", "duplicate", [] { return soundPage(); }},
        {"planted_unsteady", "unsteady",
         [] {
             // A page that draws something else each time it is built (a clock, a random sample).
             static int builds = 0;
             ++builds;
             return column({figure(QString::number(builds * 1111), "#F5F7FA")});
         }},
        {"planted_desktop_sound", "", [] { return soundPage(); }, "", true},
        {"planted_desktop_too_wide", "outside",
         [] {
             QWidget* page = soundPage();
             page->setMinimumWidth(1000);
             return page;
         },
         // pushed past the pane's reading edge, its field also leaves the reading order
         "access", true},
        {"planted_controls_cross", "cross",
         [] {
             // Two media buttons laid on one spot, as a row that lost its layout draws them.
             QWidget* w = themed();
             auto* photo = new QPushButton(t("صورة", "Photo"), w);
             photo->setGeometry(20, 20, 120, 40);
             auto* video = new QPushButton(t("فيديو", "Video"), w);
             video->setGeometry(60, 30, 120, 40);
             return w;
         }},
        {"planted_boxless_field", "boxless",
         [] {
             // A field drawn as bare text on the page: nothing shows where to type.
             auto* field = new QLineEdit;
             field->setAccessibleName(t("وصف المتجر", "Store description"));
             field->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
             return column({label(t("وصف المتجر", "Store description")), field});
         }},
        {"planted_pushed_backless", "backless",
         [] {
             // A page the window opened over another, drawn without its arrow.
             QWidget* w = column({heading(t("الرسوم", "Fees")), label(t("رسوم التحويل", "Transfer fee"))});
             w->setProperty("desktopScenePlace", static_cast<int>(DesktopFrames::Place::pushed));
             return w;
         }},
        // A page opened over another draws its arrow in one row with its title, and the
        // window's frame adds no bar of its own above it.
        {"planted_pushed_own_bar", "", [] { return pageWithOwnBar(); }, "", true},
        // A lone sheet stands over the page it opens from ...
        {"planted_ground_page", "", [] { return soundPage(); }, "", true},
        {"planted_ground_sheet", "", [] { return loneSheet(); }, "", true, false, false, "planted_ground_page"},
        // ... and one that names another surface, or nothing, stands over an empty page.
        {"planted_sheet_over_sheet", "groundless", [] { return loneSheet(); }, "", true, false, false, "planted_ground_sheet"},
        {"planted_sheet_named_no_page", "groundless", [] { return loneSheet(); }, "", true},
        {"planted_tall_sheet", "tall",
         [] {
             // A sheet stretched far past its two rows, which spread apart to fill it.
             auto* content = new QWidget;
             content->setMinimumHeight(560);
             auto* col = new QVBoxLayout(content);
             col->setContentsMargins(24, 24, 24, 24);
             col->addWidget(label(t("ملاحظة على العميل", "Note on the client")));
             col->addStretch(1);
             col->addWidget(new QPushButton(t("حفظ", "Save")));
             return static_cast<QWidget*>(new AppSheetPanel(content, QColor(0x1f, 0x24, 0x2e), 24));
         }, "", true, false, false, "planted_ground_page"},
        {"planted_list_twice", "lists",
         [] {
             // A page that builds the conversation list again beside the window's own.
             auto* again = themed();
             again->setObjectName(QStringLiteral("ChatConversationsScreen"));
             auto* col = new QVBoxLayout(again);
             col->addWidget(label(t("المحادثات", "Conversations")));
             return column({again});
         }, "", true},
        {"planted_glyph_named_button", "access",
         [] {
             // An icon font's character as the whole text: read as a code point.
             auto* b = new QToolButton;
             b->setText(QString(QChar(0xE7F4)));
             b->setFixedSize(40, 40);
             return column({label(t("الرصيد", "Balance")), b});
         }},
        {"planted_pattern_named_field", "access",
         [] {
             // A field with no caption over it, whose only words are its pattern.
             auto* field = new QLineEdit;
             field->setPlaceholderText(QStringLiteral("1XXXXXXXXX"));
             auto* row = new QWidget;
             auto* h = new QHBoxLayout(row);
             h->addWidget(new QPushButton(t("متابعة", "Continue")));
             h->addWidget(field);
             return column({row});
         }},
        {"planted_silent_text", "access",
         [] {
             // A painted text whose name was blanked: a reader hears nothing of its words.
             auto* text = new AppText(t("الرصيد المتاح", "Available balance"));
             text->setAccessibleName(QStringLiteral(" "));
             return column({text});
         }},
        {"planted_covered_page", "access",
         [] {
             // A page drawn over another while both stay shown: the one below is still read.
             QWidget* w = themed();
             auto* below = new QWidget(w);
             below->setGeometry(0, 0, 360, 200);
             (new QPushButton(t("إرسال", "Send"), below))->setGeometry(20, 20, 120, 36);
             auto* above = new QWidget(w);
             above->setGeometry(0, 0, 360, 200);
             above->setAutoFillBackground(true);
             label(t("إرسال أموال", "Send money"), above)->setGeometry(20, 20, 200, 30);
             return w;
         }},
        {"planted_tab_against_reading", "access",
         [] {
             // The button at the bottom goes before the field above it: the page keeps the
             // order it built.
             QWidget* w = themed();
             w->setProperty("keepsTabOrder", true);
             auto* col = new QVBoxLayout(w);
             auto* name = new QLineEdit;
             name->setAccessibleName(t("الاسم", "Name"));
             auto* note = new QLineEdit;
             note->setAccessibleName(t("ملاحظة", "Note"));
             auto* pay = new QPushButton(t("دفع", "Pay"));
             col->addWidget(name);
             col->addWidget(note);
             col->addWidget(pay);
             QWidget::setTabOrder(name, pay);
             return w;
         }},
        {"planted_unclean_name", "access",
         [] {
             // A drawn control named from its two shown lines as they stand, break and marks
             // and all: a reader stumbles over them.
             auto* pay = new QWidget;
             pay->setFocusPolicy(Qt::StrongFocus);
             pay->setFixedSize(160, 44);
             pay->setAttribute(Qt::WA_StyledBackground);
             pay->setStyleSheet(QStringLiteral("background: #D4B074; border-radius: 12px;"));
             pay->setAccessibleName(t("ادفع\n\u200f1,250 ج.م ", "Pay\n\u200e1,250 EGP "));
             return column({label(t("الرصيد", "Balance")), pay});
         }},
        {"planted_language_switch", "language-switch",
         [] {
             // A page that applies a language of its own, as a stray controller would.
             applyAppLanguage(RuntimeLocalizations::isEnglish() ? QStringLiteral("ar") : QStringLiteral("en"));
             return column({label(QStringLiteral("—"))});
         }},
    };
    return all;
}
}  // namespace

std::vector<GalleryShot> plantedScenes(std::shared_ptr<di::ProviderContainer>, std::shared_ptr<DesktopFrames> frames) {
    std::vector<GalleryShot> shots;
    for (const Planted& p : planted()) {
        if (!p.desktop) {
            shots.push_back({QString::fromLatin1(p.name), 360, 200, p.build, {}});
            continue;
        }
        auto build = p.build;
        std::vector<DesktopFrames::Maker> grounds;
        for (const Planted& other : planted())
            if (qstrcmp(other.name, p.ground) == 0) grounds.push_back(other.build);
        GalleryShot shot{QString::fromLatin1(p.name), DesktopFrames::windowSize.width(), DesktopFrames::windowSize.height(),
                         [build, frames, grounds] { return frames->frameBuilt(build, true, 420, grounds); }, {}};
        shot.window = true;
        shot.lookOf = [](QWidget* window) { return DesktopFrames::pageOf(window); };
        shot.release = [frames](QWidget* window) { frames->release(window); };
        shots.push_back(std::move(shot));
    }
    return shots;
}

QStringList plantedMismatches(const QStringList& findings) {
    QHash<QString, QSet<QString>> checksOf;  // "scene<TAB>language" -> checks found
    for (const QString& f : findings)
        checksOf[f.section(QLatin1Char('\t'), 0, 1)].insert(f.section(QLatin1Char('\t'), 2, 2));
    QStringList wrong;
    QSet<QString> seen;
    for (const Planted& p : planted())
        if (!seen.contains(QString::fromLatin1(p.name)) && (seen.insert(QString::fromLatin1(p.name)), true))
        for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
            const QString key = QString::fromLatin1(p.name) + QLatin1Char('\t') + lang;
            const QSet<QString> got = checksOf.value(key);
            const bool sound = (p.englishOnly && lang == QStringLiteral("ar")) || (p.arabicOnly && lang == QStringLiteral("en"));
            const QString want = sound ? QString() : QString::fromLatin1(p.check);
            if (!want.isEmpty() && !got.contains(want)) wrong << key + QStringLiteral(": no ") + want + QStringLiteral(" finding");
            for (const QString& c : got)
                if (c != want && !(lang == QStringLiteral("ar") && c == QLatin1String(p.alsoInArabic))) wrong << key + QStringLiteral(": unexpected ") + c + QStringLiteral(" finding");
        }
    if (!wrong.isEmpty()) wrong << findings;
    return wrong;
}

QStringList allowedLatinWords() {
    return {QStringLiteral("Corvel"), QStringLiteral("CorvelPay"), QStringLiteral("Meeza"), QStringLiteral("Visa"),
            QStringLiteral("Mastercard"), QStringLiteral("InstaPay"), QStringLiteral("Vodafone"), QStringLiteral("Cash"),
            QStringLiteral("WhatsApp"), QStringLiteral("Google"), QStringLiteral("Apple"), QStringLiteral("eSIM"), QStringLiteral("Zenvar"), QStringLiteral("Dravel"), QStringLiteral("vIBAN"),
            // the environment a test build names itself after
            QStringLiteral("dev"), QStringLiteral("staging")};
}
