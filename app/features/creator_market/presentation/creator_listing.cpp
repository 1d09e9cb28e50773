/*
 * Turns one of the user's own clips into a market listing. Free functions check a form and make
 * the draft from it, and the screen holds two pages, the clip picker and the form. A tap on a clip
 * goes through openForm, which resets form_ and builds the widgets from it. The input widgets
 * write straight back to form_, so they can be thrown away and remade without losing what was
 * entered. submit takes what it sends from form_ and clip_. The methods that wait on the network
 * hold a QPointer to the screen and test it before they touch a member again.
 */
#include "app/features/creator_market/presentation/creator_listing.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/creator_market/data/creator_providers.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/creator_rows.h"
#include "app/features/creator_market/presentation/creator_ui.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"
#include "app/features/workspaces/presentation/workspace_targets.h"

namespace creator_listing {

// The order of the tests decides which message wins, as the first failure returns. With both
// prices empty, or "abc" in one and nothing in the other, the answer is the general price message.
// "150" beside "abc" gets past that test and is stopped by the one for the field that cannot be
// read.
std::optional<QString> check(const Form& f) {
    const bool copy = typedPoundsToMinor(f.copyPrice).has_value(), exclusive = typedPoundsToMinor(f.exclusivePrice).has_value();
    if (!copy && !exclusive) return tr2(QStringLiteral(u"ضع سعرًا واحدًا على الأقلّ."), QStringLiteral("Set at least one price."));
    // A price typed but unreadable beside a good one would otherwise be left out unseen.
    if (!copy && !f.copyPrice.trimmed().isEmpty())
        return tr2(QStringLiteral(u"سعر النسخة غير مقروء. اكتبه مثل 150 أو 150.50."), QStringLiteral("The copy price cannot be read. Write it like 150 or 150.50."));
    if (!exclusive && !f.exclusivePrice.trimmed().isEmpty())
        return tr2(QStringLiteral(u"السعر الحصري غير مقروء. اكتبه مثل 150 أو 150.50."),
                   QStringLiteral("The exclusive price cannot be read. Write it like 150 or 150.50."));
    // A picked product is sent by its id, so its name is not tested. A typed name needs two
    // characters once the spaces around it are cut: " a " fails and "ab" passes.
    if (f.section == QStringLiteral("PRODUCT_AD") && !f.picked && f.productName.trimmed().size() < 2)
        return tr2(QStringLiteral(u"اكتب اسم المنتج."), QStringLiteral("Write the product name."));
    if (!f.selfShot || !f.consent) return tr2(QStringLiteral(u"أكّد الأمرين قبل العرض."), QStringLiteral("Confirm both points before listing."));
    return std::nullopt;
}

// Does no checking of its own, so submit runs check first. Both sections' fields stay in the form
// when the user switches between them, and this is where those of the other section are left
// behind.
CreatorListingDraft draftOf(const Form& f, qint64 reelId) {
    CreatorListingDraft d;
    d.reelId = reelId;
    d.section = f.section;
    if (f.section == QStringLiteral("PRODUCT_AD")) {
        // Either the id goes out or the typed names and model do, never both. Names typed before
        // the pick may still be in the form and must not travel with the id.
        if (f.picked) {
            d.productId = f.picked->id;
        } else {
            d.productName = f.productName;
            d.productNameEn = f.productNameEn;
            d.productModel = f.model;
        }
    } else {
        d.topic = f.topic;
    }
    // An empty field gives no value rather than zero, so the draft keeps "not sold this way" apart
    // from a price. check has already refused text that is filled in but unreadable.
    d.copyPriceMinor = typedPoundsToMinor(f.copyPrice);
    d.exclusivePriceMinor = typedPoundsToMinor(f.exclusivePrice);
    d.priceFinal = f.priceFinal;
    d.expertBadge = f.expert;
    d.challengeEntry = f.challenge;
    return d;
}

// Takes the list by value so that the caller can move it in and the filter can work in place. The
// order of the remaining clips is kept, and an empty list comes back empty.
std::vector<CreatorOwnClip> listable(std::vector<CreatorOwnClip> clips) {
    std::erase_if(clips, [](const CreatorOwnClip& c) { return c.status == QStringLiteral("REJECTED"); });
    return clips;
}

}  // namespace creator_listing

namespace {

using namespace creator_ui;

// The pause in typing, in milliseconds, that must pass before a product search is sent.
constexpr int kCreatorProductSearchMs = 400;

// The value goes in through the constructor, before the caller connects textChanged. Refilling a
// remade form therefore does not run the handlers, which for the product name would drop the
// picked product and start a search.
QLineEdit* creatorListField(const QString& label, const QString& key, const QString& value) {
    auto* f = new QLineEdit(value);
    f->setObjectName(key);
    f->setPlaceholderText(label);
    f->setMinimumHeight(40);
    return f;
}

// The state is set before the caller connects toggled, so making the box does not count as a
// choice by the user.
QCheckBox* creatorListSwitch(const QString& label, const QString& key, bool on) {
    auto* b = new QCheckBox(label);
    b->setObjectName(key);
    b->setChecked(on);
    return b;
}

}  // namespace

// The order of the two addWidget calls on pages_ matters: the picker becomes index 0, which shows
// first, and the form becomes index 1, which openForm selects by number. The form page starts with
// an empty body that is filled once a clip is chosen.
CreatorListFlowScreen::CreatorListFlowScreen(di::ProviderContainer& c, QWidget* parent) : QWidget(parent), c_(&c) {
    setObjectName(QStringLiteral("creatorListFlow"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget;
    root->addWidget(pages_, 1);

    auto* pick = new QWidget;
    auto* pl = new QVBoxLayout(pick);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral(u"اختر الفيديو"), QStringLiteral("Pick the video")),
                                        [this] { wallet_ui::popOr(*c_, QStringLiteral("dravel")); }));
    QVBoxLayout* col = nullptr;
    pl->addWidget(wallet_ui::scrollPage(&col), 1);
    col->addWidget(text(tr2(QStringLiteral(u"اختر فيديو من مقاطعك، أو ارفع واحدًا جديدًا. لا تُعرض إلّا الفيديوهات التي صوّرتها بنفسك."),
                            QStringLiteral("Pick one of your clips, or upload a new one. Only videos you filmed yourself may be listed.")),
                        13, 400, 4, kMuted));
    col->addWidget(goldButton(tr2(QStringLiteral(u"ارفع فيديو جديدًا"), QStringLiteral("Upload a new video")), QStringLiteral("creatorUploadNew"),
                              [this] { upload(); }));
    auto* clipsHolder = new QWidget;
    // The clips have a holder of their own, so loadClips and showClips can empty it again and
    // again while the hint and the upload button above it stay.
    clips_ = new QVBoxLayout(clipsHolder);
    clips_->setContentsMargins(0, 0, 0, 0);
    col->addWidget(clipsHolder, 1);
    pages_->addWidget(pick);

    auto* formPage = new QWidget;
    auto* fl = new QVBoxLayout(formPage);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(wallet_ui::pageHeader(tr2(QStringLiteral(u"اعرض فيديوك للبيع"), QStringLiteral("List your video")),
                                        [this] { wallet_ui::popOr(*c_, QStringLiteral("dravel")); }));
    QVBoxLayout* fcol = nullptr;
    fl->addWidget(wallet_ui::scrollPage(&fcol), 1);
    formBody_ = fcol;
    pages_->addWidget(formPage);

    searchTimer_ = new QTimer(this);
    // Single shot, so one pause gives one search. The handler reads pendingSearch_ when the timer
    // fires and so gets the newest text.
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(kCreatorProductSearchMs);
    connect(searchTimer_, &QTimer::timeout, this, [this] {
        auto t = search(pendingSearch_);
        // The task is dropped on purpose: a QCoro coroutine starts at once and runs on without its
        // task object. search catches its own failures, so nobody needs to wait for it.
        Q_UNUSED(t);
    });
    di::bindTo<di::AsyncValue<ClipChallenge>>(bindings_, c, creatorChallengeProvider, [this](const di::AsyncValue<ClipChallenge>& v) {
        const bool had = challenge_.has_value();
        // Loading and failure both count as having no challenge, so the switch is offered only on
        // a settled answer.
        challenge_ = v.hasData() && !v.hasError() && !v.isLoading() ? v.data() : std::nullopt;
        // Rebuilds only when a challenge appears or goes away, and only once a clip is chosen.
        // Before that there is no form to refresh, and openForm will build it with the current
        // challenge_.
        if (clip_ && had != challenge_.has_value()) rebuildForm();
    });
    auto t = loadClips();
    Q_UNUSED(t);
}

CreatorListFlowScreen::~CreatorListFlowScreen() = default;

// Used for the first load and again after an upload. The spinner replaces the old rows at once,
// and showClips clears it whether the list came, came empty or failed.
QCoro::Task<void> CreatorListFlowScreen::loadClips() {
    QPointer<CreatorListFlowScreen> self(this);
    clear(clips_);
    clips_->addWidget(wallet_ui::centredProgress());
    std::vector<CreatorOwnClip> clips;
    try {
        auto t = c_->read(creatorOwnClipsProvider)->listMine();
        clips = co_await std::move(t);
    } catch (...) {
        // A failed list reads as no clips.
    }
    // The screen may have been closed during the wait, so nothing of this object may be touched
    // before this test.
    if (!self) co_return;
    showClips(creator_listing::listable(std::move(clips)));
}

void CreatorListFlowScreen::showClips(const std::vector<CreatorOwnClip>& clips) {
    clear(clips_);
    if (clips.empty()) {
        clips_->addWidget(text(tr2(QStringLiteral(u"لا مقاطع لك بعد."), QStringLiteral("You have no clips yet.")), 13, 400, 1, kMuted));
        return;
    }
    // The row handler outlives this call and gets only a row number, so it shares ownership of a
    // copy of the clips. Rows are added below in the same order, one for each clip; skipping or
    // sorting one there would make a tap open the wrong clip.
    auto shown = std::make_shared<std::vector<CreatorOwnClip>>(clips);
    auto* list = new CreatorRowList(c_->read(imageCacheProvider), [this, shown](int row) { openForm((*shown)[std::size_t(row)]); });
    list->setObjectName(QStringLiteral("creatorPickList"));
    list->setAccessibleName(tr2(QStringLiteral("الاختيار"), QStringLiteral("Picks")));
    std::vector<CreatorRow> rows;
    for (const auto& clip : clips) {
        CreatorRow r;
        r.id = QStringLiteral("creatorPick_") + clip.id;
        r.title = clip.title.isEmpty() ? tr2(QStringLiteral(u"بلا عنوان"), QStringLiteral("Untitled")) : clip.title;
        r.line1 = clipDuration(clip.durationSeconds);
        r.thumbnail = clip.thumbnailUrl.value_or(QString());
        r.chevron = true;
        rows.push_back(r);
    }
    list->setRows(std::move(rows));
    // Reserves 86 pixels for each clip, so three clips ask for 258 and the page around the list
    // does the scrolling.
    list->setMinimumHeight(int(clips.size()) * 86);
    clips_->addWidget(list, 1);
}

// Without a registered opener only a notice is shown and the flags stay as they were, so a later
// show event does not reload the list.
void CreatorListFlowScreen::upload() {
    const ReelUploadOpener open = c_->read(reelUploadOpenerProvider);
    if (!open) {
        showComingSoonNotice(this);
        return;
    }
    // The upload page covers this one; the clip it uploaded is listed when this page shows again.
    uploadOpen_ = true;
    // Both flags are set before the opener runs, because it may hide this page before it returns,
    // and hideEvent must already find uploadOpen_ true.
    coveredByUpload_ = false;
    open(this);
}

void CreatorListFlowScreen::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Only notes that the page was hidden while an upload was open. Hiding for another reason,
    // with uploadOpen_ false, leaves no trace.
    if (uploadOpen_) coveredByUpload_ = true;
}

void CreatorListFlowScreen::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Needs both halves of the trip, opened and then covered. A show event that comes before the
    // upload page has hidden this one must not use up the flags, or the real return would not
    // reload. They are cleared before the load, so one trip gives one reload.
    if (!uploadOpen_ || !coveredByUpload_) return;
    uploadOpen_ = false;
    coveredByUpload_ = false;
    auto t = loadClips();
    Q_UNUSED(t);
}

// Starts clean for each clip: prices, boxes and product results from an earlier clip must not
// carry over. The resets come before rebuildForm, since buildForm reads these members to fill the
// widgets.
void CreatorListFlowScreen::openForm(const CreatorOwnClip& clip) {
    clip_ = clip;
    form_ = {};
    found_.clear();
    rebuildForm();
    pages_->setCurrentIndex(1);
}

void CreatorListFlowScreen::rebuildForm() {
    // A choice made by keys keeps the keyboard as the form is made anew under it.
    remakeKeepingKeyboard(formBody_, [this] { buildForm(); });
}

// Only appends to formBody_, so it is to be run through rebuildForm. Everything shown comes from
// form_, challenge_, found_ and busy_; a new input needs a field in the form, or its value is lost
// at the next rebuild.
void CreatorListFlowScreen::buildForm() {
    // These pointed into the previous form. In the ready-video section they stay null, and
    // rebuildResults relies on that to do nothing when a late search answer arrives.
    productField_ = nullptr;
    results_ = nullptr;
    auto* seg = new QHBoxLayout;
    for (auto [value, ar, en] : {std::tuple{"PRODUCT_AD", u"إعلانات منتجات", "Product ads"}, std::tuple{"READY_CLIP", u"فيديوهات جاهزة", "Ready videos"}}) {
        const QString v = QString::fromLatin1(value);
        auto* b = new QPushButton(tr2(QString::fromUtf16(ar), QString::fromLatin1(en)));
        b->setObjectName(QStringLiteral("creatorListSection_") + v);
        b->setCheckable(true);
        b->setChecked(form_.section == v);
        connect(b, &QPushButton::clicked, this, [this, v] {
            // Only the section changes. A product name typed before switching is still in form_
            // and shows again on switching back.
            form_.section = v;
            rebuildForm();
        });
        seg->addWidget(b);
    }
    auto* segW = new QWidget;
    seg->setContentsMargins(0, 0, 0, 0);
    segW->setLayout(seg);
    formBody_->addWidget(segW);

    if (form_.section == QStringLiteral("PRODUCT_AD")) {
        productField_ = creatorListField(tr2(QStringLiteral(u"اسم المنتج"), QStringLiteral("Product name (Arabic)")), QStringLiteral("creatorProductName"),
                                         form_.productName);
        connect(productField_, &QLineEdit::textChanged, this, [this](const QString& t) {
            form_.productName = t;
            if (writingName_) return;
            // Typing drops the picked product and waits for a pause before searching.
            if (form_.picked) {
                form_.picked.reset();
                // Waits for the event loop, because the rebuild replaces the very field whose
                // textChanged is running. The rebuild is needed to bring back the English name and
                // model fields, which are hidden while a product is picked.
                QTimer::singleShot(0, this, [this] { rebuildForm(); });
            }
            pendingSearch_ = t;
            // Starting a running timer begins its wait anew. Letters typed at 0, 200 and 300 ms
            // give one search, at 700 ms.
            searchTimer_->start();
        });
        formBody_->addWidget(productField_);
        formBody_->addWidget(text(tr2(QStringLiteral(u"اكتب حرفين لترى المنتجات الموجودة"), QStringLiteral("Type two letters to see existing products")),
                                  12, 400, 1, kMuted));
        auto* resultsHolder = new QWidget;
        results_ = new QVBoxLayout(resultsHolder);
        results_->setContentsMargins(0, 0, 0, 0);
        formBody_->addWidget(resultsHolder);
        // The results holder is new, so the products found earlier are put back into it.
        rebuildResults();
        if (!form_.picked) {
            auto* en = creatorListField(tr2(QStringLiteral(u"اسم المنتج بالإنجليزيّة (اختياريّ)"), QStringLiteral("Product name in English (optional)")),
                                        QStringLiteral("creatorProductNameEn"), form_.productNameEn);
            connect(en, &QLineEdit::textChanged, this, [this](const QString& t) { form_.productNameEn = t; });
            auto* model = creatorListField(tr2(QStringLiteral(u"الطراز أو الموديل (اختياريّ)"), QStringLiteral("Model (optional)")),
                                           QStringLiteral("creatorProductModel"), form_.model);
            connect(model, &QLineEdit::textChanged, this, [this](const QString& t) { form_.model = t; });
            formBody_->addWidget(en);
            formBody_->addWidget(model);
        }
    } else {
        auto* chips = new QWidget;
        auto* grid = new QGridLayout(chips);
        grid->setContentsMargins(0, 0, 0, 0);
        int i = 0;
        for (const QString& topic : creatorTopics()) {
            auto* b = new QPushButton(creatorTopicLabel(topic));
            b->setObjectName(QStringLiteral("creatorListTopic_") + topic);
            b->setCheckable(true);
            b->setChecked(form_.topic == topic);
            connect(b, &QPushButton::clicked, this, [this, topic] {
                form_.topic = topic;
                rebuildForm();
            });
            // Four chips to a row: the sixth, with i = 5, lands in row 1, column 1, counted from
            // zero.
            grid->addWidget(b, i / 4, i % 4);
            ++i;
        }
        formBody_->addWidget(chips);
    }

    auto* copy = creatorListField(tr2(QStringLiteral(u"سعر النسخة (جنيه)"), QStringLiteral("Copy price (EGP)")), QStringLiteral("creatorCopyPrice"), form_.copyPrice);
    connect(copy, &QLineEdit::textChanged, this, [this](const QString& t) { form_.copyPrice = t; });
    formBody_->addWidget(copy);
    formBody_->addWidget(text(tr2(QStringLiteral(u"اتركه فارغًا إن كنت لا تبيع نسخًا"), QStringLiteral("Leave empty if you do not sell copies")), 12, 400, 1, kMuted));
    auto* exclusive = creatorListField(tr2(QStringLiteral(u"السعر الحصريّ (جنيه)"), QStringLiteral("Exclusive price (EGP)")),
                                       QStringLiteral("creatorExclusivePrice"), form_.exclusivePrice);
    connect(exclusive, &QLineEdit::textChanged, this, [this](const QString& t) { form_.exclusivePrice = t; });
    formBody_->addWidget(exclusive);
    formBody_->addWidget(text(tr2(QStringLiteral(u"اتركه فارغًا إن كنت لا تبيعه حصريًّا"), QStringLiteral("Leave empty if you do not sell it exclusively")),
                              12, 400, 1, kMuted));
    formBody_->addWidget(note(tr2(QStringLiteral(u"عمولة Corvel ٢٠٪ تُخصم عند البيع فقط."), QStringLiteral("Corvel\u2019s 20% is taken only when it sells."))));

    // Keeps a pointer to a bool inside form_. That stays valid because form_ is a member and
    // openForm assigns over it instead of replacing it. Do not pass the address of a local here.
    const auto addSwitch = [this](const QString& label, const QString& line, const QString& key, bool* value) {
        QCheckBox* b = creatorListSwitch(label, key, *value);
        connect(b, &QCheckBox::toggled, this, [value](bool on) { *value = on; });
        formBody_->addWidget(b);
        if (!line.isEmpty()) formBody_->addWidget(text(line, 12, 400, 2, kMuted));
    };
    addSwitch(tr2(QStringLiteral(u"السعر نهائيّ"), QStringLiteral("Final price")),
              tr2(QStringLiteral(u"لن يستطيع أحد أن يعرض عليك سعرًا آخر"), QStringLiteral("Nobody can offer you another price")), QStringLiteral("creatorPriceFinal"),
              &form_.priceFinal);
    addSwitch(tr2(QStringLiteral(u"رأي خبير"), QStringLiteral("Expert opinion")),
              tr2(QStringLiteral(u"أنت تعرف هذا المنتج جيّدًا وتنصح به"), QStringLiteral("You know this product well and recommend it")),
              QStringLiteral("creatorExpert"), &form_.expert);
    if (challenge_ && challenge_->active && !challenge_->entered) {
        addSwitch(tr2(QStringLiteral(u"شارك في تحدّي Corvel"), QStringLiteral("Enter the Corvel challenge")),
                  tr2(QStringLiteral(u"فيديو واحد في الشهر لكلّ مبدع"), QStringLiteral("One video a month per creator")), QStringLiteral("creatorChallenge"),
                  &form_.challenge);
    } else {
        // With the switch gone, an entry ticked earlier could no longer be seen or undone, so it
        // is cleared before it can reach the draft.
        form_.challenge = false;
    }
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    formBody_->addWidget(line);
    addSwitch(tr2(QStringLiteral(u"صوّرتُ هذا الفيديو بنفسي"), QStringLiteral("I filmed this video myself")), {}, QStringLiteral("creatorSelfShot"),
              &form_.selfShot);
    addSwitch(tr2(QStringLiteral(u"كلّ من يظهر فيه وافق على ظهوره"), QStringLiteral("Everyone in it agreed to appear")), {}, QStringLiteral("creatorConsent"),
              &form_.consent);
    auto* warn = new QFrame;
    warn->setObjectName(QStringLiteral("creatorListWarning"));
    warn->setStyleSheet(QStringLiteral("QFrame#creatorListWarning { border-radius: 12px; background: rgba(229,155,71,0.14); border: 1px solid rgba(229,155,71,0.5); }"));
    auto* wl = new QVBoxLayout(warn);
    wl->addWidget(text(tr2(QStringLiteral(u"من يبيع فيديو ليس له يُردّ المال من محفظته ويُمنع من البيع."),
                           QStringLiteral("Selling a video that is not yours means the money is taken back from your wallet and you are banned from selling.")),
                       12.5, 500, 4, kWarn));
    formBody_->addWidget(warn);
    std::function<void()> send;
    // While a listing is being sent the button gets an empty action and its loading look. This
    // matters when a challenge update remakes the form in the middle of a send.
    if (!busy_)
        send = [this] {
            auto t = this->submit();
            Q_UNUSED(t);
        };
    auto* listIt = new GoldCtaButton(tr2(QStringLiteral(u"اعرضه"), QStringLiteral("List it")), send, busy_);
    listIt->setObjectName(QStringLiteral("creatorListSubmit"));
    // Kept so that submit can change the button in place without a rebuild. It must be set again
    // on every build, as the former button goes with the former form.
    submit_ = listIt;
    formBody_->addWidget(listIt);
    formBody_->addWidget(text(tr2(QStringLiteral(u"نجهّز نسخة المعاينة بعلامة Dravel ثم يراجعه فريقنا قبل أن يظهر في السوق."),
                                  QStringLiteral("We prepare a watermarked preview, then our team reviews it before it shows in the market.")),
                              12, 400, 3, kMuted));
    formBody_->addStretch(1);
}

// Draws found_ without fetching anything, and shows at most the first five: eight found products
// give five buttons.
void CreatorListFlowScreen::rebuildResults() {
    if (!results_) return;
    clear(results_);
    const bool arabic = !RuntimeLocalizations::isEnglish();
    for (std::size_t i = 0; i < found_.size() && i < 5; ++i) {
        const ClipProduct p = found_[i];
        const bool picked = form_.picked && form_.picked->id == p.id;
        auto* b = new QPushButton(p.label(arabic) + QLatin1Char('\n') + clipDigits(QString::number(p.videoCount)) +
                                  tr2(QStringLiteral(u" فيديو"), QStringLiteral(" videos")));
        b->setObjectName(QStringLiteral("creatorProduct_") + p.id);
        b->setFlat(true);
        b->setIcon(symbols::icon(picked ? u"check_circle" : u"inventory_2", kGold));
        b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px; }"));
        // The handler holds its own copy of the product, because it empties found_ while it runs.
        // The name falls back from Arabic to English to empty, and the rebuild then writes it into
        // the name field.
        connect(b, &QPushButton::clicked, this, [this, p] {
            form_.picked = p;
            writingName_ = true;
            form_.productName = p.nameAr.value_or(p.nameEn.value_or(QString()));
            writingName_ = false;
            found_.clear();
            rebuildForm();
        });
        results_->addWidget(b);
    }
}

// The text is taken by value, so the coroutine keeps what it asked for while pendingSearch_ moves
// on. Fewer than two characters after trimming clears the results without a request.
QCoro::Task<void> CreatorListFlowScreen::search(QString typed) {
    QPointer<CreatorListFlowScreen> self(this);
    if (typed.trimmed().size() < 2) {
        found_.clear();
        rebuildResults();
        co_return;
    }
    try {
        auto t = c_->read(creatorRepositoryProvider)->products(typed);
        std::vector<ClipProduct> found = co_await std::move(t);
        // Only the answer to the latest text counts.
        if (!self || typed != pendingSearch_) co_return;
        // Reached only if the text is still the newest. When "sam" was typed while "sa" was being
        // looked up, the answer for "sa" is dropped above.
        found_ = std::move(found);
        rebuildResults();
    } catch (...) {
        // A failed search leaves the earlier results.
    }
}

QCoro::Task<void> CreatorListFlowScreen::submit() {
    QPointer<CreatorListFlowScreen> self(this);
    // A second press during a send, or a call before a clip is chosen, ends here without a
    // message.
    if (busy_ || !clip_) co_return;
    if (auto problem = creator_listing::check(form_)) {
        showAppSnack(this, *problem);
        co_return;
    }
    bool ok = false;
    // The clip id is text but the draft wants a number: "101" goes as 101, and an id that does not
    // read as a number goes as 0.
    const qint64 reelId = clip_->id.toLongLong(&ok);
    // The container pointer is copied to a local, and live is made from it before the wait, so the
    // code after the wait can use both without going through this object.
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    // Made before the wait, so edits while the request is under way do not change what is sent.
    const CreatorListingDraft draft = creator_listing::draftOf(form_, ok ? reelId : 0);
    busy_ = true;
    if (submit_) {
        submit_->setProperty("busy", true);
        // The cast holds because buildForm is the only place that sets submit_, and it stores a
        // GoldCtaButton there.
        static_cast<GoldCtaButton*>(submit_)->setLoading(true);
        static_cast<GoldCtaButton*>(submit_)->setAction({});
    }
    try {
        auto t = c->read(creatorRepositoryProvider)->createListing(draft);
        co_await std::move(t);
        // Comes before the test of self: the user's video list is out of date even if this page
        // was closed meanwhile.
        live.invalidate(creatorMyVideosProvider);
        if (!self) co_return;
        showAppSnack(this, tr2(QStringLiteral(u"وصل فيديوك. سنخبرك حين يظهر في السوق."),
                               QStringLiteral("Your video arrived. We will tell you when it is in the market.")));
        // busy_ is left true after success, so the listing cannot be sent twice while the page
        // goes away.
        wallet_ui::popOr(*c, QStringLiteral("dravel"));
    } catch (...) {
        if (!self) co_return;
        // Must be false before the rebuild, which reads it to decide whether the new button can be
        // pressed. The typed values survive in form_, so the user can try again.
        busy_ = false;
        rebuildForm();
        showCreatorError(this, std::current_exception(), genericFailure());
    }
}
