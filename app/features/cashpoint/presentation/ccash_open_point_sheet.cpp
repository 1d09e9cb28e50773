/*
 * Builds the sheet on which a point is opened, checks the typed name, sends the profile and
 * reports back whether the point was created. openPointSheet() puts the sheet in a ModalOverlay
 * and waits for its result; submit() closes that overlay with true once the repository has taken
 * the draft, and that value becomes the caller's answer. busy_ links submit() and refresh(): a
 * change to it has to be followed by refresh(), or the button keeps its old look. The sheet can go
 * away while the request runs, so code after the wait reaches its members through a QPointer.
 */
#include "app/features/cashpoint/presentation/ccash_open_point_sheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/domain/ccash_read.h"
#include "app/features/cashpoint/presentation/ccash_ui.h"
#include "app/core/di/live_container.h"

CcashOpenPointSheet::CcashOpenPointSheet(di::ProviderContainer& c, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(&c), overlay_(overlay) {
    setObjectName(QStringLiteral("ccashOpenPointSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* col = nullptr;
    // sheetBody() returns the widget to add and points `col` at its column, so this call must come
    // before the first use of `col`.
    outer->addWidget(ccash_ui::sheetBody(&col));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("افتح نقطتك"), QStringLiteral("Open your point")), 18, 800));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("اسم نقطتك هو كلّ المطلوب الآن. الباقي تعدّله لاحقًا من «إعدادات نقطتي»."),
                                      QStringLiteral("Your point's name is all that is needed now. Everything else is editable later from Point settings.")),
                                  13, 400, 3, domain_look::textMuted()));
    name_ = ccash_ui::field(col, tr2(QStringLiteral("اسم النقطة"), QStringLiteral("Point name")), QStringLiteral("pointShopName"));
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("الاسم الذي يراه عميلك على الإيصال."), QStringLiteral("The name your customer sees on their receipt.")),
                                  11, 400, 2, domain_look::textMuted()));
    activity_ = ccash_ui::field(col, tr2(QStringLiteral("نوع النشاط (اختياري)"), QStringLiteral("Activity type (optional)")),
                                QStringLiteral("pointActivity"));
    phone_ = ccash_ui::field(col, tr2(QStringLiteral("هاتف النقطة (اختياري)"), QStringLiteral("Point phone (optional)")), QStringLiteral("pointPhone"));
    // The hint asks an on-screen keyboard for dialling characters; the field's text stays a plain
    // string.
    phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    auto* place = new QHBoxLayout;
    place->setSpacing(8);
    auto* gov = new QVBoxLayout;
    auto* city = new QVBoxLayout;
    governorate_ = ccash_ui::field(gov, tr2(QStringLiteral("المحافظة"), QStringLiteral("Governorate")), QStringLiteral("pointGovernorate"));
    city_ = ccash_ui::field(city, tr2(QStringLiteral("المدينة"), QStringLiteral("City")), QStringLiteral("pointCity"));
    place->addLayout(gov, 1);
    place->addLayout(city, 1);
    col->addLayout(place);
    // Return walks from the name to the activity and on to the phone, and does not submit from
    // these two fields.
    connect(name_, &QLineEdit::returnPressed, activity_, [this] { activity_->setFocus(); });
    connect(activity_, &QLineEdit::returnPressed, phone_, [this] { phone_->setFocus(); });
    showOnMap_ = new QCheckBox(tr2(QStringLiteral("أظهر نقطتي على الخريطة"), QStringLiteral("Show my point on the map")));
    showOnMap_->setObjectName(QStringLiteral("pointShowOnMap"));
    col->addWidget(showOnMap_);
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("الخريطة عامّة: يراها كلّ من يفتح التطبيق، لا عملاؤك وحدهم."),
                                      QStringLiteral("The map is public: everyone who opens the app sees it, not only your customers.")),
                                  12, 400, 2, domain_look::textMuted()));
    error_ = ccash_ui::errorLine();
    col->addWidget(error_);
    submit_ = new GoldCtaButton(tr2(QStringLiteral("افتح النقطة"), QStringLiteral("Open the point")));
    submit_->setObjectName(QStringLiteral("submitOpenPoint"));
    col->addWidget(submit_);
    col->addWidget(ccash_ui::text(tr2(QStringLiteral("بعد الفتح يصير لنقطتك رمزٌ وملصقٌ ودفترٌ ووردية."),
                                      QStringLiteral("Once open, your point gets a code, a poster, a book and shifts.")),
                                  12, 400, 2, domain_look::textMuted()));
    // The button was made with a label alone; this first refresh() gives it its press handler.
    refresh();
}

// Passes the button its busy state and its handler together. The handler holds a QPointer, so a
// press that arrives after the sheet is gone does nothing. The Task may be dropped: a QCoro
// coroutine starts at once and runs on without its Task object.
void CcashOpenPointSheet::refresh() {
    QPointer<CcashOpenPointSheet> self = this;
    ccash_ui::setBusy(submit_, busy_, [self] {
        if (!self) return;
        auto t = self->submit();
        Q_UNUSED(t);
    });
}

QCoro::Task<> CcashOpenPointSheet::submit() {
    // submit() is public and can be called without the button, so the flag itself keeps a second
    // request from starting while one runs.
    if (busy_) co_return;
    const QString name = name_->text().trimmed();
    // Length is measured after trimming: " A " becomes "A", size 1, and is refused, while "Al"
    // passes. Nothing is marked busy yet, so the user can correct the name and press again.
    if (name.size() < 2) {
        ccash_ui::setError(error_, tr2(QStringLiteral("اكتب اسمًا لا يقلّ عن حرفين."), QStringLiteral("Write a name of at least two characters.")));
        co_return;
    }
    QPointer<CcashOpenPointSheet> self = this;
    const di::LiveContainer c(container_);
    const QString language = ccash_ui::languageCode();
    // The values are positional and must stay in the order of the draft's fields. Everything is
    // read from the widgets here, before the wait, because the widgets may not exist after it.
    ccash::PointProfileDraft draft{name, ccash_ui::trimmedOrNone(activity_), ccash_ui::trimmedOrNone(phone_), ccash_ui::trimmedOrNone(governorate_),
                                   ccash_ui::trimmedOrNone(city_), showOnMap_->isChecked()};
    busy_ = true;
    ccash_ui::setError(error_, std::nullopt);
    refresh();
    std::shared_ptr<ccash::CcashPointRepository> repo = c.get()->read(ccash::ccashPointRepositoryProvider);
    QString failure;
    try {
        auto t = repo->createPointProfile(std::move(draft));
        co_await std::move(t);
        // The state is invalidated before the overlay closes, so whoever waits in openPointSheet()
        // resumes with the old state already dropped. It happens even if the sheet itself is gone,
        // as `c` is a local. busy_ stays true on this path, which keeps a closing sheet from
        // submitting again.
        c.invalidate(ccash::ccashStateProvider);
        if (self && self->overlay_) self->overlay_->close(QVariant(true));
        co_return;
    } catch (const ccash::CcashException& e) {
        // Both codes are read as a point that already exists, so they get their own sentence;
        // other refusals get the server's text, or the general save failure when there is none.
        if (e.code() == QLatin1String("CONFLICT") || e.code() == QLatin1String("already_exists"))
            failure = tr2(QStringLiteral("نقطتك مفتوحةٌ بالفعل."), QStringLiteral("Your point is already open."));
        else
            failure = ServerRefusals::forError(e, language).value_or(ccash_ui::saveFailedText());
    } catch (...) {
        // Whatever failed, the sheet stays usable with the typed values.
        failure = ccash_ui::saveFailedText();
    }
    // Reached on failure alone. The busy state is lifted first, then the reason is shown, and the
    // fields keep what was typed.
    if (!self) co_return;
    self->busy_ = false;
    self->refresh();
    ccash_ui::setError(self->error_, failure);
}

QCoro::Task<bool> openPointSheet(QWidget* context, di::ProviderContainer& c) {
    di::ProviderContainer* container = &c;
    ModalOverlay* overlay = ccash_ui::openSheet(context, [container](ModalOverlay* sheet) -> QWidget* {
        return new CcashOpenPointSheet(*container, sheet);
    });
    // A result without a value, or one that does not convert to true, counts as dismissed;
    // submit() is what closes with true.
    const std::optional<QVariant> r = co_await ModalOverlay::result(overlay);
    co_return r && r->toBool();
}
