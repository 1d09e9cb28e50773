/*
 * Shows the form for joining as an arbitrator and sends it once both commitments are ticked. The
 * constructor builds the inputs from a table, then binds the category list, whose updates rebuild
 * the chips while chosen_ remembers the selection. The button's action starts submit, which
 * gathers the inputs, runs the write through runArbitratorWrite and, on success, marks the shared
 * answer and closes the page. setBusy blocks a second send while a request is under way.
 */
#include "app/features/arbitration/presentation/arbitrator_application_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/widgets/wrapping_check_box.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/arbitration/data/arbitration_providers.h"
#include "app/features/arbitration/presentation/arbitration_texts.h"
#include "app/features/arbitration/presentation/arbitration_ui.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/widgets/page_header.h"

namespace arbitration {

namespace {

using CategoryList = di::AsyncValue<std::vector<ArbitrationCategory>>;

QCheckBox* arbCheck(const QString& key, const QString& text) {
    auto* box = new WrappingCheckBox(text);
    box->setObjectName(key);
    box->setMinimumHeight(32);
    return box;
}

// The parameters are copied into the coroutine's frame, so the repository and the input live until
// the request ends, even if the screen is closed first.
QCoro::Task<void> arbApplyTask(std::shared_ptr<ArbitratorRepository> repo, ArbitratorApplicationInput input) {
    auto task = repo->apply(std::move(input));
    co_await std::move(task);
}

}  // namespace

ArbitratorApplicationScreen::ArbitratorApplicationScreen(di::ProviderContainer& c, std::shared_ptr<ArbitratorApplicationAnswer> answer,
                                                         std::function<void()> close, QWidget* parent)
    : QWidget(parent), container_(&c), answer_(std::move(answer)), close_(std::move(close)) {
    setObjectName(QStringLiteral("arbitratorApplicationScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The back action captures the container and not the screen, so the container must outlive the
    // header. It does not touch answer_, whose sent flag is set only by submit.
    di::ProviderContainer* cp = &c;
    // Leaving without sending gives no answer.
    auto* header = new PageHeader(tr2(QStringLiteral("الانضمام كمحكّم"), QStringLiteral("Join as an arbitrator")),
                                  [cp] { deal_nav::back(deal_nav::routerOf(*cp), QStringLiteral("my-domains")); }, QStringLiteral("arbApplyBack"));
    outer->addWidget(header);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget();
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(16, 8, 16, 24);
    col->setSpacing(12);
    col->addWidget(arbText(tr2(QStringLiteral("المحكّم يدرس نزاعات الصفقات ويكتب توصية تُعرض على CorvelPay. اكتب خبرتك ليقرّر فريق CorvelPay طلبك."),
                               QStringLiteral("An arbitrator studies deal disputes and writes a recommendation for Corvel. Describe your experience so Corvel's team can decide.")),
                           false, ArbTone::muted));
    struct Field {
        const char* key;
        const char* ar;
        const char* en;
        int minLines;
        int maxLines;
    };
    // The order of rows is a contract with submit, which matches inputs to members by position. A
    // row added, removed or moved here needs the same change in the texts array there.
    static const Field fields[] = {
        {"arbApplyCity", "المدينة", "City", 1, 3},
        {"arbApplyLegal", "خلفيتك القانونية", "Legal background", 2, 4},
        {"arbApplyCommercial", "خبرتك التجارية", "Commercial experience", 2, 4},
        {"arbApplyTechnical", "خبرتك الفنية (أجهزة، سيارات، برمجة…)", "Technical experience (devices, cars, software…)", 2, 4},
        {"arbApplyBio", "نبذة عنك", "About you", 2, 4},
        {"arbApplyAvailability", "أوقات توفّرك", "When you are available", 1, 3},
        {"arbApplyLanguages", "اللغات", "Languages", 1, 3},
    };
    for (const Field& f : fields) {
        auto* input = new ArbTextInput(QString::fromLatin1(f.key), tr2(QString::fromUtf8(f.ar), QString::fromUtf8(f.en)), f.minLines, f.maxLines);
        inputs_.push_back(input);
        col->addWidget(input);
    }
    categoryBox_ = new QWidget();
    // showCategories casts this layout back to QVBoxLayout without a check, so the type has to
    // stay the same.
    new QVBoxLayout(categoryBox_);
    categoryBox_->layout()->setContentsMargins(0, 0, 0, 0);
    // A hidden widget takes no room or spacing in the column, so no gap shows until there are
    // categories.
    categoryBox_->hide();
    col->addWidget(categoryBox_);
    video_ = arbCheck(QStringLiteral("arbVideo"), tr2(QStringLiteral("أقبل جلسة فيديو عند الحاجة"), QStringLiteral("I accept a video session when needed")));
    neutral_ = arbCheck(QStringLiteral("arbConsentNeutral"),
                        tr2(QStringLiteral("ألتزم بالحياد: لا أحكم في قضية لي فيها مصلحة أو صلة بأحد طرفيها."),
                            QStringLiteral("I commit to neutrality: I won't judge a case where I have an interest or a tie to either party.")));
    confidential_ = arbCheck(QStringLiteral("arbConsentConfidential"),
                             tr2(QStringLiteral("ألتزم بسرّية كلّ ما أطّلع عليه في القضايا."),
                                 QStringLiteral("I commit to keeping everything I see in a case confidential.")));
    for (QCheckBox* b : {video_, neutral_, confidential_}) col->addWidget(b);
    submit_ = arbFilledButton(QStringLiteral("arbApplySubmit"), tr2(QStringLiteral("أرسل الطلب"), QStringLiteral("Send application")));
    col->addWidget(submit_);
    col->addStretch(1);
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);
    // This gives the button its first action, so it has to come after submit_ is created.
    setBusy(false);
    // Bound after the form is built, since the callback fills categoryBox_.
    di::bindTo<CategoryList>(bindings_, c, arbitrationCategoriesProvider, [this](const CategoryList& v) {
        // Loading, a failure and an empty list all show nothing here.
        const auto* list = (v.hasError() && !v.isLoading()) ? nullptr : v.valueOrNull();
        // A settled error counts as no list, even if an older value is still held. The vector is
        // only borrowed for the call, so showCategories must copy what it keeps.
        showCategories(list ? *list : std::vector<ArbitrationCategory>{});
    });
}

void ArbitratorApplicationScreen::showCategories(const std::vector<ArbitrationCategory>& categories) {
    auto* holder = static_cast<QVBoxLayout*>(categoryBox_->layout());
    // Each update empties the holder and builds the caption and chips again; the choices survive
    // because they are kept in chosen_, not in the buttons.
    while (QLayoutItem* item = holder->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    categoryBox_->setVisible(!categories.empty());
    if (categories.empty()) return;
    holder->addWidget(arbText(tr2(QStringLiteral("أنواع النزاعات التي تستطيع التحكيم فيها"), QStringLiteral("The kinds of dispute you can arbitrate")),
                              false, ArbTone::muted, QStringLiteral("arbApplyCategoriesCaption")));
    auto* chips = new QWidget();
    auto* flow = new FlowLayout(chips, 8);
    for (const ArbitrationCategory& cat : categories) {
        auto* chip = new QPushButton(cat.label);
        chip->setObjectName(QStringLiteral("arbCategory_") + cat.code);
        chip->setCheckable(true);
        // The state is restored before toggled is connected; otherwise each rebuild would run the
        // handler and reorder chosen_.
        chip->setChecked(chosen_.contains(cat.code));
        const QString code = cat.code;
        connect(chip, &QPushButton::toggled, this, [this, code](bool on) {
            // Removing first keeps a code in the list once, and appending keeps the order of
            // choosing: picking A, then B, then turning A off and on gives B, A.
            chosen_.removeAll(code);
            if (on) chosen_.append(code);
        });
        flow->addWidget(chip);
    }
    holder->addWidget(chips);
}

void ArbitratorApplicationScreen::setBusy(bool busy) {
    busy_ = busy;
    submit_->setLoading(busy);
    // While busy the button has no action, so a click cannot start a second request.
    if (busy) submit_->setAction({});
    else
        submit_->setAction([this] {
            // A QCoro task starts at once and keeps running after its handle is dropped, so the
            // click returns without waiting for the reply.
            auto t = submit();
            Q_UNUSED(t);
        });
}

QCoro::Task<void> ArbitratorApplicationScreen::submit() {
    // Also stops a call that does not come through the button while a request is under way.
    if (busy_) co_return;
    // The user can leave during the request and destroy the screen. This pointer then becomes
    // null, whereas `this` would dangle.
    QPointer<ArbitratorApplicationScreen> self(this);
    // Checked before anything is sent or marked busy, and worded through the same table as the
    // service's own refusal. Past this point both consents are known to be true, so they are set
    // as constants below.
    if (!neutral_->isChecked() || !confidential_->isChecked()) {
        showAppSnack(this, arbitratorErrorText(QStringLiteral("ARBITRATOR_CONSENT_REQUIRED")));
        co_return;
    }
    setBusy(true);
    ArbitratorApplicationInput in;
    in.acceptsVideo = video_->isChecked();
    in.neutralityConsent = true;
    in.confidentialityConsent = true;
    in.categories = chosen_;
    QString* texts[] = {&in.city, &in.legalBackground, &in.commercialBackground, &in.technicalBackground, &in.bio, &in.availability, &in.language};
    // Pairs by index with the fields table of the constructor: input 0 fills city, input 6 fills
    // language. The array has seven slots, so inputs_ must not hold more than seven. Trimming is
    // left to applicationBody.
    for (size_t i = 0; i < inputs_.size(); ++i) *texts[i] = inputs_[i]->text();
    std::shared_ptr<ArbitratorRepository> repo = container_->read(arbitratorRepositoryProvider);
    const QString received = tr2(QStringLiteral("وصل طلبك. يراجعه فريق CorvelPay، ويُفعَّل مجال المحكّم حين يُقبل."),
                                 QStringLiteral("Application received. Corvel's team reviews it, and the arbitrator domain opens when it's accepted."));
    // The lambda holds its own copies of the repository and the input, so it needs nothing from
    // the screen. The last argument is an empty function: there is nothing to run after this
    // write.
    auto run = runArbitratorWrite(this, [repo, in] { return arbApplyTask(repo, in); }, received, {});
    const bool sent = co_await std::move(run);
    // Has to come first after the await, before any member is touched.
    if (!self) co_return;
    if (!sent) {
        // The inputs keep what was typed for another try.
        self->setBusy(false);
        co_return;
    }
    // Busy stays while the page closes.
    if (self->answer_) self->answer_->sent = true;
    if (self->close_) self->close_();
}

}  // namespace arbitration
