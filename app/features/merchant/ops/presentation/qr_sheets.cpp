/*
 * Provides the two bottom sheets with which a merchant creates a QR code: a lasting one for the
 * counter and one for a single sale. Both validate in submit, turn the button busy and hand the
 * values to a static coroutine, which awaits the repository and then reloads the matching list.
 * The sheets know their host only through the close function they are given. A reply that cannot
 * be read counts as created in both, since a retry could make a second code.
 */
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/merchant/ops/data/merchant_qr_repository.h"
#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"
#include "app/features/merchant/ops/presentation/ops_fields.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"

namespace {

QString qrCreateLabel() { return tr2(QStringLiteral("أنشئه"), QStringLiteral("Create")); }

// Is the failure an unreadable 2xx reply? The server then stored what was sent.
bool qrStoredWithoutReply(const std::exception_ptr& e) { return ops_ui::merchantCode(e) == QStringLiteral("malformed"); }

// The form for a counter code: a shop name and the side that absorbs the fee. It closes itself
// once the code exists and stays open with its input after a failure.
class QrStaticSheet : public QWidget {
public:
    QrStaticSheet(di::ProviderContainer& c, std::function<void()> close) : c_(&c), close_(std::move(close)) {
        // sheetColumn sets this pointer, so it has to run before any field is added to `col`.
        QVBoxLayout* col = nullptr;
        QWidget* content = ops_ui::sheetColumn(tr2(QStringLiteral("رمز جديد للمحلّ"), QStringLiteral("New counter code")), &col);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(content);
        name_ = ops_ui::addLineField(col, tr2(QStringLiteral("اسم المحلّ كما يراه العميل"), QStringLiteral("Shop name as the customer sees it")),
                                     QStringLiteral("qrShopName"));
        col->addWidget(ops_ui::text(tr2(QStringLiteral("من يتحمّل الرسوم"), QStringLiteral("Who absorbs the fee")), 13, 600,
                                    domain_look::textSecondary(), 1));
        for (FeePayerSide side : {FeePayerSide::merchant, FeePayerSide::customer, FeePayerSide::both}) {
            auto* row = new QPushButton(qr_page::feeSideLabel(side));
            row->setObjectName(QStringLiteral("feeSide_") + feePayerSideWire(side));
            row->setFlat(true);
            row->setCursor(Qt::PointingHandCursor);
            row->setMinimumHeight(36);
            row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 8px; }"));
            // `side` is captured by value, which gives each row its own choice after the loop has
            // moved on.
            connect(row, &QPushButton::clicked, this, [this, side] {
                side_ = side;
                paintSides();
            });
            col->addWidget(row);
            rows_.push_back({side, row});
        }
        // Needs the filled rows_; it shows the default choice before the first click.
        paintSides();
        col->addWidget(ops_ui::text(tr2(QStringLiteral("هذا تفضيلٌ فقط؛ قيمة الرسوم تحدّدها إدارة CorvelPay ولا تُضبط من هنا."),
                                        QStringLiteral("This is a preference only; the fee amount is set by Corvel and is not configured here.")),
                                    12, 400, domain_look::textMuted(), 3));
        error_ = ops_ui::errorLine(QStringLiteral("staticQrError"));
        col->addWidget(error_);
        submit_ = new OpsBusyButton(qrCreateLabel());
        submit_->setObjectName(QStringLiteral("submitStaticQr"));
        connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
        col->addWidget(submit_);
    }

    FeePayerSide side() const { return side_; }

private:
    // Redraws all rows from side_, so exactly the row that matches it is marked. The "selected"
    // property carries the same state as the icon.
    void paintSides() {
        for (const auto& [side, row] : rows_) {
            const bool on = side == side_;
            symbols::setButtonIcon(row, on ? QStringLiteral("radio_button_checked") : QStringLiteral("radio_button_unchecked"));
            row->setProperty("selected", on);
        }
    }

    void submit() {
        // The busy button is disabled as well; this test also covers a call that does not come
        // from a click.
        if (submit_->busy()) return;
        const QString name = name_->text().trimmed();
        // Counted after trimming, in UTF-16 units: " a " has size 1 and is refused, "ab" passes.
        if (name.size() < 2) {
            ops_ui::setError(error_, tr2(QStringLiteral("اكتب اسمًا من حرفين على الأقلّ."), QStringLiteral("Enter a name of at least two characters.")));
            return;
        }
        submit_->setBusy(true);
        ops_ui::setError(error_, QString());
        // Side and name travel as copies, so a change in the form while the call runs does not
        // alter what is sent.
        auto t = send(this, c_, side_, name);
        Q_UNUSED(t);
    }

    // Static, so that the coroutine holds no bare `this`. After the await the sheet is reachable
    // only through `self`, which is null if it was closed meanwhile.
    static QCoro::Task<> send(QPointer<QrStaticSheet> self, di::ProviderContainer* c, FeePayerSide side, QString name) {
        std::shared_ptr<MerchantQrRepository> repo = c->read(merchantQrRepositoryProvider);
        // Taken before the await; afterwards the container is reached through this and not through
        // the raw pointer.
        const di::LiveContainer live(c);
        std::exception_ptr failure;
        try {
            auto t = repo->createStatic(side, name);
            co_await std::move(t);
        } catch (...) {
            failure = std::current_exception();
        }
        // An unreadable 2xx still made the code: the list shows it, no second one is invited.
        if (!failure || qrStoredWithoutReply(failure)) {
            // Reload before looking at `self`: the list has changed even if the sheet was closed
            // during the call.
            live.invalidate(merchantStaticCodesProvider);
            // Closing may delete the sheet, so nothing touches it afterwards.
            if (self && self->close_) self->close_();
            co_return;
        }
        if (!self) co_return;
        // The name and the chosen side are left as they were, ready for another try.
        self->submit_->setBusy(false);
        ops_ui::setError(self->error_, ops_text::saveFailed());
    }

    di::ProviderContainer* c_;
    std::function<void()> close_;
    QLineEdit* name_;
    std::vector<std::pair<FeePayerSide, QPushButton*>> rows_;
    FeePayerSide side_ = FeePayerSide::merchant;
    AppText* error_;
    OpsBusyButton* submit_;
};

// One widget with two faces: first the form, then, in the same layout, the finished code. The
// sheet stays open after success so that the customer can scan from it.
class QrDynamicSheet : public QWidget {
public:
    QrDynamicSheet(di::ProviderContainer& c, std::function<void()> close) : c_(&c), close_(std::move(close)) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        QVBoxLayout* col = nullptr;
        form_ = ops_ui::sheetColumn(heading(), &col);
        layout_->addWidget(form_);
        amount_ = ops_ui::addLineField(col, tr2(QStringLiteral("المبلغ بالجنيه"), QStringLiteral("Amount in EGP")), QStringLiteral("dynAmount"));
        // This is a hint for on-screen keyboards and restricts nothing; toMinor decides whether
        // the text is an amount.
        amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        description_ = ops_ui::addLineField(col, tr2(QStringLiteral("ما هي؟"), QStringLiteral("What is it for?")), QStringLiteral("dynDescription"));
        error_ = ops_ui::errorLine(QStringLiteral("dynQrError"));
        col->addWidget(error_);
        col->addWidget(ops_ui::text(tr2(QStringLiteral("يصلح لبيعةٍ واحدة وينتهي بعد ربع ساعة. اعرضه على عميلك ليمسحه."),
                                        QStringLiteral("Good for one sale and it expires in fifteen minutes. Show it to your customer to scan.")),
                                    12, 400, domain_look::textMuted(), 3));
        submit_ = new OpsBusyButton(qrCreateLabel());
        submit_->setObjectName(QStringLiteral("submitDynQr"));
        connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
        col->addWidget(submit_);
    }

private:
    static QString heading() { return tr2(QStringLiteral("رمز لبيعة"), QStringLiteral("Code for a sale")); }

    void submit() {
        if (submit_->busy()) return;
        const std::optional<qint64> minor = qr_page::toMinor(amount_->text());
        // An amount toMinor cannot give and one below a single minor unit are refused alike, so 0
        // does not reach the repository.
        if (!minor || *minor < 1) {
            ops_ui::setError(error_, tr2(QStringLiteral("اكتب وصفًا ومبلغًا صحيحًا."), QStringLiteral("Enter a description and a valid amount.")));
            return;
        }
        submit_->setBusy(true);
        ops_ui::setError(error_, QString());
        const QString d = description_->text().trimmed();
        // A blank description is sent as no value and not as an empty string.
        auto t = send(this, c_, *minor, d.isEmpty() ? std::nullopt : std::optional<QString>(d));
        Q_UNUSED(t);
    }

    static QCoro::Task<> send(QPointer<QrDynamicSheet> self, di::ProviderContainer* c, qint64 minor, std::optional<QString> description) {
        const di::LiveContainer live(c);
        std::shared_ptr<MerchantQrRepository> repo = c->read(merchantQrRepositoryProvider);
        std::optional<MerchantDynamicCode> code;
        std::exception_ptr failure;
        try {
            auto t = repo->createDynamic(minor, description);
            code = co_await std::move(t);
        } catch (...) {
            failure = std::current_exception();
        }
        // Both cases mean that the server holds a new code. After a success `failure` is null,
        // which has no code, so the second test is false and does no harm; an ordinary failure
        // leaves the list alone.
        if (code || qrStoredWithoutReply(failure)) live.invalidate(merchantDynamicCodesProvider);
        if (!self) co_return;
        // Busy is cleared first, while the form still exists; showResult gives the form up.
        if (code) {
            self->submit_->setBusy(false);
            self->showResult(*code);
            co_return;
        }
        if (qrStoredWithoutReply(failure)) {
            // The code exists but its reply cannot be shown: it waits in the reloaded list.
            QPointer<QWidget> host = self->window();
            if (self->close_) self->close_();
            if (host)
                showAppSnack(host, tr2(QStringLiteral("أُنشئ الرمز، وتجده في قائمة رموز البيع."),
                                       QStringLiteral("The code was raised; you will find it in the per-sale list.")));
            co_return;
        }
        // Reached by failures that do not show a stored code; the form keeps its input for another
        // try.
        self->submit_->setBusy(false);
        ops_ui::setError(self->error_, ops_text::saveFailed());
    }

    // Builds the result column from the reply and puts it in the form's place. What the reply
    // lacks is left out or explained, so a code without a payload still shows its amount.
    void showResult(const MerchantDynamicCode& code) {
        QVBoxLayout* col = nullptr;
        QWidget* result = ops_ui::sheetColumn(heading(), &col);
        result->setObjectName(QStringLiteral("dynQrResult"));
        // Folds a missing and an empty payload into one case.
        const QString payload = code.payload.value_or(QString());
        if (!payload.isEmpty()) {
            auto* qr = new QrCodeView(200);
            qr->setObjectName(QStringLiteral("newDynQrImage"));
            qr->setPayload(payload);
            col->addWidget(qr, 0, Qt::AlignHCenter);
        } else {
            // Nothing to draw: say so; the list has been asked again already.
            AppText* none = ops_ui::text(tr2(QStringLiteral("وصل الرمز بلا محتوى يُعرض، فأعدنا تحميل القائمة. جرّب من القائمة بعد لحظة."),
                                             QStringLiteral("The code came without content to show, so the list was reloaded. Try it from the list in a moment.")),
                                         13, 600, ops_look::warning(), 3);
            none->setObjectName(QStringLiteral("newDynQrMissing"));
            col->addWidget(none);
        }
        AppText* amount = ops_ui::text(moneyFromMinor(code.amountMinor, code.currency), 24, 800, domain_look::textMain(), 1);
        // Keeps number and currency in left-to-right order on a right-to-left page.
        amount->setLayoutDirection(Qt::LeftToRight);
        amount->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        col->addWidget(amount);
        if (code.operationRef) {
            // The reference itself is the button's label, and a click copies it.
            auto* copy = new IconLabelButton(QStringLiteral("content_copy"), *code.operationRef);
            copy->setObjectName(QStringLiteral("copyOpRef"));
            copy->setFlat(true);
            copy->setCursor(Qt::PointingHandCursor);
            const QString ref = *code.operationRef;
            di::ProviderContainer* c = c_;
            QPointer<QrDynamicSheet> self = this;
            // `ref` and the container pointer are captured by value because `code` is a reference
            // that ends with this call. The sheet is checked again before its window is asked for.
            connect(copy, &QPushButton::clicked, this, [self, c, ref] {
                c->read(platform::clipboardServiceProvider)->setText(ref);
                if (self) showAppSnack(self->window(), tr2(QStringLiteral("نُسخ رقم العملية"), QStringLiteral("Operation reference copied")));
            });
            col->addWidget(copy, 0, Qt::AlignHCenter);
        }
        auto* done = new QPushButton(tr2(QStringLiteral("تمام"), QStringLiteral("Done")));
        done->setObjectName(QStringLiteral("dynDone"));
        done->setMinimumHeight(42);
        styleAsGoldButton(done);
        connect(done, &QPushButton::clicked, this, [this] {
            if (close_) close_();
        });
        col->addWidget(done);
        // Hidden at once so that form and result are not visible together, then deleted from the
        // event loop. From here on amount_, description_, error_ and submit_ point into a form
        // that is going away and must not be used.
        form_->hide();
        form_->deleteLater();
        layout_->addWidget(result);
        workspace_ui::showWithParent(result);
    }

    di::ProviderContainer* c_;
    std::function<void()> close_;
    QVBoxLayout* layout_;
    QWidget* form_;
    QLineEdit* amount_;
    QLineEdit* description_;
    AppText* error_;
    OpsBusyButton* submit_;
};

// Opens the sheet that `make` builds in a bottom overlay, handing it a function that closes this
// overlay. The task is dropped, so what the overlay is closed with is not read here.
void qrOpenSheet(QWidget* context, std::function<QWidget*(std::function<void()>)> make) {
    AppSheetBuilder builder = [make](ModalOverlay* sheet) {
        QPointer<ModalOverlay> overlay = sheet;
        return make([overlay] {
            // The sheet's coroutine may ask to close after the overlay has gone; the QPointer is
            // then null and the call does nothing.
            if (overlay) overlay->close(QVariant(true));
        });
    };
    const QColor surface = QColor::fromRgba(AppColors::palette().surface);
    auto t = showAppBottomSheet(context, builder, surface);
    Q_UNUSED(t);
}

}  // namespace

// Returns the bare sheet without a parent, so it can be placed in any host; `close` may be empty,
// in which case finishing closes nothing.
QWidget* makeCreateStaticCodeSheet(di::ProviderContainer& c, std::function<void()> close) { return new QrStaticSheet(c, std::move(close)); }
QWidget* makeCreateDynamicCodeSheet(di::ProviderContainer& c, std::function<void()> close) { return new QrDynamicSheet(c, std::move(close)); }

void openCreateStaticCodeSheet(QWidget* context, di::ProviderContainer& c) {
    // The lambdas keep the address and not the reference parameter, so the container has to live
    // at least as long as the open sheet.
    di::ProviderContainer* container = &c;
    qrOpenSheet(context, [container](std::function<void()> close) { return makeCreateStaticCodeSheet(*container, std::move(close)); });
}

void openCreateDynamicCodeSheet(QWidget* context, di::ProviderContainer& c) {
    di::ProviderContainer* container = &c;
    // The overlay supplies `close` when it builds the sheet, so the form is created for this one
    // opening and starts empty.
    qrOpenSheet(context, [container](std::function<void()> close) { return makeCreateDynamicCodeSheet(*container, std::move(close)); });
}
