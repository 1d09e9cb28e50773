/*
 * Builds the two bottom sheets a member opens on one of their own clips: one edits its text, the
 * other shows its figures. Each show function puts a sheet in a modal overlay and waits for the
 * overlay to finish. The sheets talk to the repository through coroutines that hold a QPointer to
 * the sheet and test it after each wait, because the sheet may be gone by the time an answer
 * arrives. The edit sheet closes its overlay with true after a save, while the insights sheet
 * moves from a spinner to either a failure message or its content. The text formatting lives in
 * own_clip_insights functions that need no widget.
 */
#include "app/features/reels/browse/account/own_clip_sheets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

#include "app/core/money/display_formats.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/members/widgets/member_look.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/features/reels/upload/upload_records.h"

namespace {

// Both limits count QString units, as the counters under the fields do, so an emoji outside the
// basic plane uses up two.
constexpr int kOwnClipTitleMax = 120;
constexpr int kOwnClipDescriptionMax = 2000;
const QColor kOwnClipDarkest(0x0B, 0x0A, 0x0E);
const QString kOwnClipDot = QStringLiteral("  ·  ");

// Set once on the whole edit sheet, from where the type selectors reach the single-line fields and
// the description alike.
QString ownClipFieldStyle() {
    return QStringLiteral("QLineEdit,QPlainTextEdit{background:#15131A;color:#F2F0F5;border:1px solid #3A3640;border-radius:10px;padding:8px;font-size:14px;}"
                          "QLineEdit:focus,QPlainTextEdit:focus{border-color:#D9B45A;}");
}

// Trailing alignment follows the layout direction, so the counter sits at the far end of the line
// in Arabic and in English.
QLabel* ownClipCounter(QWidget* parent) {
    auto* l = member_look::label(QString(), 11, false, member_look::kMuted, parent);
    l->setAlignment(Qt::AlignTrailing);
    return l;
}

QWidget* ownClipStatBox(const QString& label, const QString& value, bool highlighted, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("ownClipStat"));
    // Asks Qt to paint the stylesheet's fill and border on this bare QWidget. The rule is tied to
    // the object name, so the labels inside do not pick up a border of their own.
    box->setAttribute(Qt::WA_StyledBackground);
    // The tile stands out from the sheet by its own lighter fill and a faint edge; a value (money
    // with its currency) stays on one line and widens its column rather than wrapping.
    box->setMinimumWidth(104);
    box->setStyleSheet(QStringLiteral("#ownClipStat{background:rgba(255,255,255,0.07);border:1px solid rgba(255,255,255,0.10);border-radius:10px;}"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(2);
    auto* v = member_look::label(value, 18, true, highlighted ? member_look::kGold : member_look::kText, box);
    v->setWordWrap(false);
    col->addWidget(v);
    auto* l = member_look::label(label, 11, false, member_look::kMuted, box);
    l->setWordWrap(true);
    col->addWidget(l);
    return box;
}

}  // namespace

// ---- edit ---------------------------------------------------------------------------------

MyReelEditSheet::MyReelEditSheet(di::ProviderContainer& container, OwnClip clip, ModalOverlay* overlay, QWidget* context)
    : container_(container), clip_(std::move(clip)), overlay_(overlay), context_(context) {
    // The fields are filled from the sheet's own copy of the clip. That copy is not updated by
    // typing: save reads the widgets and takes only the id from the copy.
    setObjectName(QStringLiteral("myReelEditSheet"));
    setStyleSheet(ownClipFieldStyle());
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    col->addWidget(member_look::label(tr2(QStringLiteral("تعديل اللحظة"), QStringLiteral("Edit moment")), 16, true, member_look::kText, this));

    col->addWidget(member_look::label(tr2(QStringLiteral("العنوان"), QStringLiteral("Title")), 12, false, member_look::kMuted, this));
    title_ = new QLineEdit(clip_.title.value_or(QString()), this);
    title_->setObjectName(QStringLiteral("myReelEditTitleField"));
    title_->setAccessibleName(tr2(QStringLiteral("العنوان"), QStringLiteral("Title")));
    // QLineEdit also cuts text it already holds when the limit is set, so a 150-character title
    // opens with its first 120.
    title_->setMaxLength(kOwnClipTitleMax);
    col->addWidget(title_);
    titleCount_ = ownClipCounter(this);
    col->addWidget(titleCount_);

    col->addWidget(member_look::label(tr2(QStringLiteral("الوصف"), QStringLiteral("Description")), 12, false, member_look::kMuted, this));
    // QPlainTextEdit has no length limit of its own, so the initial text is cut here and later
    // input in the textChanged handler below.
    description_ = new QPlainTextEdit(clip_.description.value_or(QString()).left(kOwnClipDescriptionMax), this);
    alignWithReading(description_);
    description_->setObjectName(QStringLiteral("myReelEditDescriptionField"));
    description_->setAccessibleName(tr2(QStringLiteral("الوصف"), QStringLiteral("Description")));
    // Room for four lines plus 24 px for padding and border: a line spacing of 18 px gives 96.
    // Longer text scrolls inside the field.
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 4 + 24);
    col->addWidget(description_);
    descriptionCount_ = ownClipCounter(this);
    col->addWidget(descriptionCount_);

    col->addWidget(member_look::label(tr2(QStringLiteral("الوسوم"), QStringLiteral("Tags")), 12, false, member_look::kMuted, this));
    // Tags are shown as one line joined by spaces, and parseTagInput turns that line back into a
    // list on save.
    tags_ = new QLineEdit(clip_.tags.join(u' '), this);
    tags_->setObjectName(QStringLiteral("myReelEditTagsField"));
    tags_->setAccessibleName(tr2(QStringLiteral("الوسوم"), QStringLiteral("Tags")));
    col->addWidget(tags_);
    col->addWidget(member_look::label(tr2(QStringLiteral("افصل بين الوسوم بمسافة أو فاصلة"), QStringLiteral("Separate tags with a space or a comma")), 11,
                                      false, member_look::kMuted, this));
    auto* note = member_look::label(tr2(QStringLiteral("الفيديو نفسه لا يمكن تغييره — يمكنك تعديل النصّ فقط."),
                                        QStringLiteral("The video itself cannot be changed — only its text.")),
                                    11, false, member_look::kMuted, this);
    note->setWordWrap(true);
    col->addWidget(note);

    save_ = member_look::pillButton(tr2(QStringLiteral("حفظ التعديل"), QStringLiteral("Save changes")), true, this);
    save_->setObjectName(QStringLiteral("myReelEditSave"));
    save_->setMinimumHeight(44);
    // A layout on the button itself keeps the spinner centred over it. setSaving empties the
    // button's text while the spinner shows, so the two do not overlap.
    auto* saveRow = new QVBoxLayout(save_);
    saveRow->setContentsMargins(0, 0, 0, 0);
    ring_ = new MemberSpinner(18, save_);
    ring_->hide();
    saveRow->addWidget(ring_, 0, Qt::AlignCenter);
    connect(save_, &QPushButton::clicked, this, &MyReelEditSheet::save);
    col->addWidget(save_);

    const auto counts = [this] {
        titleCount_->setText(QStringLiteral("%1/%2").arg(title_->text().size()).arg(kOwnClipTitleMax));
        descriptionCount_->setText(QStringLiteral("%1/%2").arg(description_->toPlainText().size()).arg(kOwnClipDescriptionMax));
    };
    connect(title_, &QLineEdit::textChanged, this, counts);
    connect(description_, &QPlainTextEdit::textChanged, this, [this, counts] {
        // The description keeps to its limit as it is typed or pasted.
        const QString t = description_->toPlainText();
        if (t.size() > kOwnClipDescriptionMax) {
            // Without the blocker, setPlainText would emit textChanged and enter this handler
            // again. It also sends the cursor to the start, hence the move to the end. Pasting up
            // to 2050 characters leaves 2000, and the counts() call after the block shows
            // 2000/2000.
            const QSignalBlocker quiet(description_);
            description_->setPlainText(t.left(kOwnClipDescriptionMax));
            description_->moveCursor(QTextCursor::End);
        }
        counts();
    });
    // The initial texts were set before the handlers were connected, so the counters need this
    // first call.
    counts();
}

// Keeps the flag, the button and the spinner in step. The flag is what save tests, so a second
// call during a request does nothing.
void MyReelEditSheet::setSaving(bool saving) {
    saving_ = saving;
    save_->setEnabled(!saving);
    save_->setText(saving ? QString() : tr2(QStringLiteral("حفظ التعديل"), QStringLiteral("Save changes")));
    ring_->setVisible(saving);
}

// The field values are handed over as copies taken now, so typing during the request does not
// alter what is sent. A successful save leaves the saving state on, because the sheet is closed
// next.
void MyReelEditSheet::save() {
    if (saving_) return;
    setSaving(true);
    run(QPointer<MyReelEditSheet>(this), container_.read(userReelRepositoryProvider), clip_.id, description_->toPlainText(),
        parseTagInput(tags_->text()), title_->text());
}

// Parameters are taken by value so that they live in the coroutine's frame across the wait.
// References into the sheet would dangle if it were deleted meanwhile.
QCoro::Task<> MyReelEditSheet::run(QPointer<MyReelEditSheet> self, std::shared_ptr<UserReelRepository> source, QString id, QString description,
                                   QStringList tags, QString title) {
    try {
        auto task = source->updateMine(id, description, tags, title);
        co_await std::move(task);
    } catch (const std::exception& e) {
        // On failure the sheet stays open with the typed text and a working button. The message is
        // the server's own refusal if one is recognised, otherwise the general sentence.
        if (!self) co_return;
        self->setSaving(false);
        const auto refusal = ServerRefusals::forError(e, RuntimeLocalizations::localeCode());
        showAppSnack(self, refusal.value_or(tr2(QStringLiteral("تعذّر حفظ التعديل. حاول مرة أخرى."), QStringLiteral("Could not save the changes. Try again."))));
        co_return;
    }
    if (!self) co_return;
    // Copied out before closing, since the sheet may not survive the close. The confirmation then
    // appears on the widget the sheet was opened from, if that still exists.
    QPointer<QWidget> context = self->context_;
    if (self->overlay_) self->overlay_->close(true);
    if (context) showAppSnack(context, tr2(QStringLiteral("حُفظ التعديل."), QStringLiteral("Changes saved.")));
}

// Gives nullopt when the overlay ends without a value, and true after a successful save, so a
// caller can tell whether the clip's text changed.
QCoro::Task<std::optional<bool>> showMyReelEditSheet(QWidget* context, di::ProviderContainer& container, OwnClip clip) {
    // The overlay is created first because the sheet needs its pointer in order to close it.
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new AppSheetPanel(new MyReelEditSheet(container, std::move(clip), overlay, context), member_look::kSurface, 20), 0.9);
    overlay->open();
    auto wait = ModalOverlay::result(overlay);
    const std::optional<QVariant> value = co_await std::move(wait);
    if (!value) co_return std::nullopt;
    co_return value->toBool();
}

// ---- insights -----------------------------------------------------------------------------

QString own_clip_insights::percentText(double rate) { return QString::number(std::lround(rate * 100.0)) + QStringLiteral("%"); }

// Integer division cuts rather than rounds, so 12599 gives 125 and 99 gives 0.
QString own_clip_insights::salesText(qint64 salesMinor) {
    // Whole pounds, the piastres dropped.
    return egpMarkedAmount(QString::number(salesMinor / 100));
}

// Whole values lose their decimal part, so 12.0 reads 12 while 2.5 stays 2.5. A missing value
// gives an empty string.
QString own_clip_insights::tipValueText(std::optional<double> value) {
    if (!value) return {};
    double whole = 0;
    // The bound stays just under 2^53, up to which a double holds every integer exactly. It also
    // keeps infinity, whose fractional part is zero, away from the integer cast.
    if (std::modf(*value, &whole) == 0.0 && std::abs(whole) < 9.0e15) return QString::number(qint64(whole));
    return QString::number(*value, 'g', QLocale::FloatingPointShortest);
}

// Matches the tip's code exactly and puts the value into the sentence where it has a slot for one.
// A code not listed gives nullopt, and show then leaves that tip out, so a new kind of tip needs a
// branch here before it appears.
std::optional<QString> own_clip_insights::tipText(const feed::ReelAnalyticsTip& tip) {
    const QString v = tipValueText(tip.value);
    const QString& c = tip.code;
    if (c == u"ADD_BUY_BUTTON")
        return tr2(QStringLiteral("اربط مقطعك بمنتج من معرضك ليظهر عليه زرّ «اشترِ بضمان Corvel»."),
                   QStringLiteral("Link your clip to a product from your showroom so it shows «Buy with Corvel escrow»."));
    if (c == u"SHORTER_COMPLETES_MORE")
        return tr2(QStringLiteral("مقاطعك الأقصر من ٢٠ ثانية يكملها الناس أكثر بـ%1 نقطة. جرّب مقطعًا أقصر.").arg(v),
                   QStringLiteral("Your clips under 20 seconds are finished %1 points more often. Try a shorter one.").arg(v));
    if (c == u"LONGER_COMPLETES_MORE")
        return tr2(QStringLiteral("مقاطعك الأطول من ٢٠ ثانية يكملها الناس أكثر بـ%1 نقطة، فلا تختصر الشرح.").arg(v),
                   QStringLiteral("Your clips over 20 seconds are finished %1 points more often — don't cut the explanation short.").arg(v));
    if (c == u"TAGS_BRING_VIEWS")
        return tr2(QStringLiteral("مقاطعك التي فيها وسوم تُشاهَد %1 مرّة أكثر. أضف وسومًا لهذا المقطع.").arg(v),
                   QStringLiteral("Your clips with tags get %1× the views. Add tags to this one.").arg(v));
    if (c == u"STRONGER_OPENING")
        return tr2(QStringLiteral("ترك الناس هذا المقطع أبكر من عادتهم بـ%1 نقطة. جرّب بداية أقوى في أوّل ثلاث ثوانٍ.").arg(v),
                   QStringLiteral("People left this clip %1 points earlier than usual. Try a stronger first three seconds.").arg(v));
    return std::nullopt;
}

// Keeps the order it is given and falls back to the raw code for a place with no name. With an
// empty name table, codes A and B counted 12 and 5 read "A (12)  ·  B (5)". No places give an
// empty string.
QString own_clip_insights::placesLine(const std::vector<feed::ReelPlaceCount>& places, const QHash<QString, QString>& names) {
    QStringList parts;
    for (const auto& p : places) parts << QStringLiteral("%1 (%2)").arg(names.value(p.code, p.code)).arg(p.count);
    return parts.join(kOwnClipDot);
}

QString own_clip_insights::interestsLine(const std::vector<feed::ReelInterestCount>& interests) {
    QStringList parts;
    for (const auto& i : interests) parts << QStringLiteral("%1 (%2)").arg(reelCategoryLabel(i.category)).arg(i.count);
    return parts.join(kOwnClipDot);
}

MyReelInsightsSheet::MyReelInsightsSheet(di::ProviderContainer& container, QString reelId, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("myReelInsightsSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The order in which pages are added is relied on elsewhere: 0 is the spinner, 1 the failure
    // label and 2 the scrolling content. The first page added becomes the current one, so the
    // sheet opens on the spinner.
    pages_ = new QStackedWidget(this);
    auto* spin = new QWidget(pages_);
    auto* sv = new QVBoxLayout(spin);
    sv->setContentsMargins(24, 24, 24, 24);
    sv->addWidget(new MemberSpinner(24, spin), 0, Qt::AlignCenter);
    pages_->addWidget(spin);
    auto* failed = member_look::label(tr2(QStringLiteral("تعذّر جلب الإحصاءات. حاول مرة أخرى."), QStringLiteral("Could not load insights. Try again.")), 13,
                                      false, member_look::kMuted, pages_);
    failed->setObjectName(QStringLiteral("myReelInsightsFailed"));
    failed->setAlignment(Qt::AlignCenter);
    failed->setContentsMargins(20, 20, 20, 20);
    pages_->addWidget(failed);
    auto* scroll = new QScrollArea(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    // Created without a parent because setWidget hands it to the scroll area. It stays empty until
    // show fills it.
    content_ = new QWidget;
    scroll->setWidget(content_);
    pages_->addWidget(scroll);
    outer->addWidget(pages_);
    // Started last, since its result goes to show, which needs the pages and content_ in place.
    load(QPointer<MyReelInsightsSheet>(this), container_.read(userReelRepositoryProvider), std::move(reelId));
}

// True until show has picked the failure page or the content page.
bool MyReelInsightsSheet::loading() const { return pages_->currentIndex() == 0; }

// Returns what the sheet currently says as plain text. The cast relies on page 1 being the failure
// label. While loading, content_ has no labels yet and the result is empty.
QString MyReelInsightsSheet::text() const {
    if (pages_->currentIndex() == 1) return static_cast<QLabel*>(pages_->widget(1))->text();
    QStringList out;
    for (const QLabel* l : content_->findChildren<QLabel*>())
        if (!l->text().isEmpty()) out << l->text();
    return out.join(u'\n');
}

// Any exception leaves figures empty, and show reads that as failure, so both outcomes take the
// same path. Nothing is done if the sheet went away during the wait.
QCoro::Task<> MyReelInsightsSheet::load(QPointer<MyReelInsightsSheet> self, std::shared_ptr<UserReelRepository> source, QString reelId) {
    std::optional<OwnClipAnalytics> figures;
    try {
        auto task = source->fetchAnalytics(reelId);
        figures = co_await std::move(task);
    } catch (...) {
    }
    if (self) self->show(std::move(figures));
}

// Meant to run once per sheet: it installs a layout on content_ and adds to it, and a widget takes
// only one layout. An empty argument shows the failure page and builds nothing.
void MyReelInsightsSheet::show(std::optional<OwnClipAnalytics> figures) {
    if (!figures) {
        pages_->setCurrentIndex(1);
        return;
    }
    const OwnClipAnalytics& a = *figures;
    auto* col = new QVBoxLayout(content_);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    col->addWidget(member_look::label(tr2(QStringLiteral("إحصاءات اللحظة"), QStringLiteral("Moment insights")), 16, true, member_look::kText, content_));
    const auto group = [this, col](const QString& key, const std::vector<std::tuple<QString, QString, bool>>& boxes) {
        // Three tiles a line: the sheet's width holds three, and a grid keeps its height in a scroll area.
        auto* holder = new QWidget(content_);
        holder->setObjectName(key);
        auto* grid = new QGridLayout(holder);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(8);
        int i = 0;
        for (const auto& [label, value, lit] : boxes) {
            // Fills line by line: the fourth tile, with i = 3, starts the second line at column 0.
            // Seven audience tiles make lines of 3, 3 and 1, and four sales tiles make 3 and 1.
            grid->addWidget(ownClipStatBox(label, value, lit, holder), i / 3, i % 3);
            ++i;
        }
        // Column 3 never holds a tile. Giving it the stretch lets it take the spare width, so the
        // tiles stay together at the leading side.
        grid->setColumnStretch(3, 1);
        col->addWidget(holder);
    };
    const auto n = [](qint64 v) { return QString::number(v); };
    group(QStringLiteral("myReelAudienceRow"), {{tr2(QStringLiteral("المشاهدات"), QStringLiteral("Views")), n(a.viewCount), false},
                                                {tr2(QStringLiteral("نسبة الإكمال"), QStringLiteral("Completion rate")), own_clip_insights::percentText(a.completionRate), true},
                                                {tr2(QStringLiteral("الإعجابات"), QStringLiteral("Likes")), n(a.likeCount), false},
                                                {tr2(QStringLiteral("الحفظ"), QStringLiteral("Saves")), n(a.saveCount), false},
                                                {tr2(QStringLiteral("التعليقات"), QStringLiteral("Comments")), n(a.commentCount), false},
                                                {tr2(QStringLiteral("المشاركات"), QStringLiteral("Shares")), n(a.shareCount), false},
                                                {tr2(QStringLiteral("إعادة النشر"), QStringLiteral("Reposts")), n(a.repostCount), false}});
    group(QStringLiteral("myReelSalesRow"), {{tr2(QStringLiteral("ضغطات الزرّ"), QStringLiteral("Button presses")), n(a.ctaClickCount), false},
                                             {tr2(QStringLiteral("صفقات فُتحت منه"), QStringLiteral("Deals opened")), n(a.dealsOpened), false},
                                             {tr2(QStringLiteral("صفقات اكتملت"), QStringLiteral("Deals completed")), n(a.dealsCompleted), false},
                                             {tr2(QStringLiteral("مبيعات المقطع"), QStringLiteral("Sales from the clip")),
                                              own_clip_insights::salesText(a.salesMinor), a.salesMinor > 0}});
    const auto muted = [this, col](const QString& t, const QString& key = QString()) {
        auto* l = member_look::label(t, 12, false, member_look::kMuted, content_);
        l->setWordWrap(true);
        if (!key.isEmpty()) l->setObjectName(key);
        col->addWidget(l);
        return l;
    };
    muted(tr2(QStringLiteral("تُحسب الصفقة للمقطع إذا ضغط المشتري زرّه ثم اشترى المنتج نفسه خلال ٧ أيّام."),
              QStringLiteral("A deal counts for the clip when the buyer pressed its button and bought that same product within 7 days.")));
    const auto heading = [this, col](const QString& t) { col->addWidget(member_look::label(t, 14, true, member_look::kText, content_)); };
    // Places, interests and tips each get a heading only when there is something to list, so a
    // clip without such data shows just the tiles and notes.
    if (!a.topPlaces.empty()) {
        heading(tr2(QStringLiteral("أكثر أماكن المشاهدين"), QStringLiteral("Where viewers are")));
        // Kept in a member because the figures are gone once show returns, while the names arrive
        // later and the line has to be built again.
        topPlaces_ = a.topPlaces;
        places_ = member_look::label(QString(), 13, false, member_look::kText, content_);
        places_->setObjectName(QStringLiteral("myReelPlaces"));
        places_->setWordWrap(true);
        col->addWidget(places_);
        // Puts the line up at once with bare codes, so the sheet does not wait for the names.
        // loadPlaces rewrites it when they come, which is why the label and topPlaces_ are set
        // first.
        showPlaces({});
        loadPlaces(QPointer<MyReelInsightsSheet>(this), container_.read(zenvarRepositoryProvider));
    }
    if (!a.topInterests.empty()) {
        heading(tr2(QStringLiteral("اهتمامات المشاهدين"), QStringLiteral("What viewers like")));
        auto* line = member_look::label(own_clip_insights::interestsLine(a.topInterests), 13, false, member_look::kText, content_);
        line->setObjectName(QStringLiteral("myReelInterests"));
        line->setWordWrap(true);
        col->addWidget(line);
    }
    if (!a.tips.empty()) {
        heading(tr2(QStringLiteral("نصائح لك"), QStringLiteral("Tips for you")));
        for (const auto& tip : a.tips) {
            const auto t = own_clip_insights::tipText(tip);
            if (!t) continue;
            auto* card = new QWidget(content_);
            // The code goes into both the object name and the stylesheet selector, so the two must
            // match. Only codes known to tipText get this far, and those consist of capitals and
            // underscores, which a selector accepts.
            card->setObjectName(QStringLiteral("myReelTip_") + tip.code);
            card->setAttribute(Qt::WA_StyledBackground);
            card->setStyleSheet(QStringLiteral("#myReelTip_%1{background:%2;border-radius:10px;}").arg(tip.code, kOwnClipDarkest.name()));
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(10, 10, 10, 10);
            auto* bulb = new QLabel(card);
            symbols::setGlyph(bulb, u"lightbulb", 18);
            bulb->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(member_look::kGold.name()));
            row->addWidget(bulb, 0, Qt::AlignTop);
            auto* body = member_look::label(*t, 13, false, member_look::kText, card);
            body->setWordWrap(true);
            // The stretch gives the text the width left by the bulb, so it wraps within the card.
            row->addWidget(body, 1);
            col->addWidget(card);
        }
    }
    muted(tr2(QStringLiteral("نسبة الإكمال هي أقوى إشارة في ترتيب اللحظات."), QStringLiteral("Completion rate is the strongest signal in how moments rank.")));
    col->addStretch();
    // The switch comes after the content is built. From here loading() is false and text() reads
    // the labels made above.
    pages_->setCurrentIndex(2);
}

// Rebuilds the whole line from the stored counts, so it can be called again with a fuller table.
// The test covers a sheet whose places section was not built.
void MyReelInsightsSheet::showPlaces(const QHash<QString, QString>& names) {
    if (places_) places_->setText(own_clip_insights::placesLine(topPlaces_, names));
}

// Place names are an extra: if fetching them fails, the sheet keeps working with codes and no
// message is shown.
QCoro::Task<> MyReelInsightsSheet::loadPlaces(QPointer<MyReelInsightsSheet> self, std::shared_ptr<ZenvarRepository> repository) {
    ReelPlaces places;
    try {
        auto task = repository->fetchPlaces();
        places = co_await std::move(task);
    } catch (...) {
        co_return;  // the codes stay
    }
    if (!self) co_return;
    QHash<QString, QString> names;
    // Read after the wait, so the names follow the language in use when they arrive. If a code is
    // listed twice, the later entry wins.
    const bool english = RuntimeLocalizations::isEnglish();
    for (const ReelPlace& p : places.places) names.insert(p.code, english ? p.nameEn : p.nameAr);
    self->showPlaces(names);
}

// The sheet only displays figures, so the overlay's result is awaited just to know that it has
// ended. The request for the figures already starts in the sheet's constructor, before the overlay
// opens.
QCoro::Task<> showMyReelAnalyticsSheet(QWidget* context, di::ProviderContainer& container, QString reelId) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new AppSheetPanel(new MyReelInsightsSheet(container, std::move(reelId)), member_look::kSurface, 20), 1.0);
    overlay->open();
    auto wait = ModalOverlay::result(overlay);
    co_await std::move(wait);
}
