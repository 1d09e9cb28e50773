/*
 * Lets the merchant ask for payment of one product, as a code to scan now or as an invoice. The
 * constructor lays out the fixed heading and leaves an inner layout that render() refills from
 * three fields: busy_, error_ and result_. collect() is what changes them: it marks the sheet
 * busy, waits for the service, stores a result or an error, and redraws both before and after the
 * wait. Once a result is stored the choices do not come back, so one sheet yields at most one code
 * or invoice.
 */
#include "app/features/merchant/home/presentation/collect_sheet.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/merchant/domain/merchant_records.h"
#include "app/features/merchant/home/presentation/product_pieces.h"
#include "app/features/merchant/home/presentation/share_card.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/platform_providers.h"

namespace merchant_home {

namespace {

// QColor built from a plain number ignores the top byte, so these are opaque whatever alpha is
// written there; a translucent colour would need QColor::fromRgba.
const QColor kCollectTeal(0xFF4DD2B5);
const QColor kCollectAmber(0xFFFFB74D);
const QColor kCollectRed(0xFFE26B6B);

}  // namespace

// Turns an exception into one line for the merchant. A missing product gets its own text, in
// either spelling of the code; other errors leave the try block and go to the shared refusal
// texts, with a general line when those have none.
QString collectErrorText(std::exception_ptr error) {
    try {
        // The check is needed because rethrowing a null pointer is undefined; a null error goes on
        // to the lookup below.
        if (error) std::rethrow_exception(error);
    } catch (const MerchantDataException& e) {
        if (e.code() == u"not_found" || e.code() == u"NOT_FOUND")
            return tr2(QStringLiteral("هذا المنتج لم يعد معروضًا، فلا يمكن القبض عليه."),
                       QStringLiteral("This product is no longer listed, so it cannot be collected on."));
    } catch (...) {
    }
    return ServerRefusals::forError(error, RuntimeLocalizations::localeCode())
        .value_or(tr2(QStringLiteral("تعذّر الحفظ. حاول مرّة أخرى."), QStringLiteral("Could not save. Try again.")));
}

CollectSheet::CollectSheet(di::ProviderContainer& c, QString productId, QString title, QString priceMinor, QWidget* parent)
    : QWidget(parent), container_(c), productId_(std::move(productId)), title_(std::move(title)), priceMinor_(std::move(priceMinor)) {
    setObjectName(QStringLiteral("collectSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(0);
    col->addWidget(domain_look::text(tr2(QStringLiteral("اقبض ثمنه"), QStringLiteral("Collect payment")), 18, 800, 1, domain_look::textMain()));
    col->addSpacing(4);
    col->addWidget(domain_look::text(bidi::isolate(title_), 13, 400, 2, domain_look::textSecondary()));
    QWidget* price = domain_look::text(moneyInTextFromMinor(priceMinor_, QStringLiteral("EGP")), 16, 700, 1, kCollectTeal);
    price->setObjectName(QStringLiteral("collectPrice"));
    col->addWidget(price);
    col->addSpacing(12);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(8);
    col->addLayout(body_);
    col->addStretch(1);
    // Drawn here once, so the sheet opens with its choices before anything is asked of the
    // service.
    render();
}

void CollectSheet::render() {
    // render() can run inside the clicked signal of a button it is about to replace, as collect()
    // calls it before its first wait. The old widgets therefore must not be destroyed on the spot.
    clearLayoutLater(body_);
    if (!result_) {
        body_->addWidget(domain_look::text(tr2(QStringLiteral("رمزٌ يمسحه العميل عندك الآن، أو فاتورةٌ تنتظر السداد. اختر."),
                                               QStringLiteral("A code the customer scans here now, or an invoice that waits to be paid. Choose.")),
                                           12, 400, 3, domain_look::textSecondary()));
        auto* qr = new IconLabelButton(QStringLiteral("qr_code_2"), tr2(QStringLiteral("رمزٌ يُمسح الآن"), QStringLiteral("A code to scan now")));
        qr->setObjectName(QStringLiteral("collectQr"));
        qr->setDefault(true);
        qr->setMinimumHeight(42);
        // Both buttons go grey while a request runs; collect() refuses a second call as well, for
        // callers that do not come through a button.
        qr->setEnabled(!busy_);
        connect(qr, &QPushButton::clicked, this, [this] { collect(CollectWay::dynamicQr); });
        body_->addWidget(qr);
        auto* invoice = new IconLabelButton(QStringLiteral("receipt_long"), tr2(QStringLiteral("فاتورةٌ تنتظر"), QStringLiteral("An invoice that waits")));
        invoice->setObjectName(QStringLiteral("collectInvoice"));
        invoice->setMinimumHeight(42);
        invoice->setEnabled(!busy_);
        connect(invoice, &QPushButton::clicked, this, [this] { collect(CollectWay::invoice); });
        body_->addWidget(invoice);
        if (error_) {
            QWidget* e = domain_look::text(*error_, 12, 500, 3, kCollectRed);
            e->setObjectName(QStringLiteral("collectError"));
            body_->addWidget(e);
        }
    } else if (result_->way == CollectWay::dynamicQr) {
        // The link is optional. Without it the note still shows, but neither the picture nor the
        // copy button does.
        if (result_->payUrl) {
            auto* tile = new QLabel;
            tile->setObjectName(QStringLiteral("collectQrImage"));
            tile->setStyleSheet(QStringLiteral("QLabel { background: white; border-radius: 14px; padding: 12px; }"));
            // Drawn at 540 pixels and shown at a ratio of 3, so it takes 540 / 3 = 180 units and
            // stays sharp on dense screens. The tile adds 12 units of padding on both sides, hence
            // 180 + 24.
            QPixmap qr = QPixmap::fromImage(productQr(*result_->payUrl, 540));
            qr.setDevicePixelRatio(3);
            tile->setPixmap(qr);
            tile->setFixedSize(180 + 24, 180 + 24);
            body_->addWidget(tile, 0, Qt::AlignHCenter);
        }
        QWidget* note = domain_look::text(tr2(QStringLiteral("هذا الرمز لهذه البيعة وحدها وينتهي. لا تعلّقه على الحائط."),
                                              QStringLiteral("This code is for this one sale and expires. Do not hang it on the wall.")),
                                          12, 500, 3, kCollectAmber);
        note->setObjectName(QStringLiteral("collectQrNote"));
        body_->addWidget(note);
        if (result_->payUrl) {
            auto* copy = new IconLabelButton(QStringLiteral("content_copy"), tr2(QStringLiteral("انسخ الرابط"), QStringLiteral("Copy link")));
            copy->setObjectName(QStringLiteral("copyCollectQr"));
            copy->setMinimumHeight(38);
            styleAsGoldButton(copy);
            // Copied so that the click handler holds its own text and does not reach into result_.
            const QString link = *result_->payUrl;
            connect(copy, &QPushButton::clicked, this, [this, link] {
                container_.read(platform::clipboardServiceProvider)->setText(link);
                showAppSnack(this, tr2(QStringLiteral("نُسخ الرابط"), QStringLiteral("Link copied")));
            });
            body_->addWidget(copy, 0, Qt::AlignLeading);
        }
    } else {
        QWidget* made = domain_look::text(tr2(QStringLiteral("أُنشئت الفاتورة."), QStringLiteral("The invoice was created.")), 15, 800, 1, kCollectTeal);
        made->setObjectName(QStringLiteral("collectInvoiceMade"));
        body_->addWidget(made);
        body_->addWidget(domain_look::text(tr2(QStringLiteral("الفاتورة طلبُ سداد. لم يصلك مالٌ بعد."),
                                               QStringLiteral("An invoice is a request to pay. No money has reached you yet.")),
                                           12, 400, 2, domain_look::textSecondary()));
    }
    // The sheet may already be on screen when the body is rebuilt, so the new widgets are shown
    // explicitly.
    for (int i = 0; i < body_->count(); ++i)
        if (QWidget* w = body_->itemAt(i)->widget()) workspace_ui::showWithParent(w);
}

QCoro::Task<void> CollectSheet::collect(CollectWay way) {
    // Keeps out a second request while one runs, and any request after a success. After a failure
    // both are clear again, so the merchant can retry.
    if (busy_ || result_) co_return;
    // The sheet can be closed and destroyed during the wait; this pointer then becomes null. The
    // service is held in a local for the same reason.
    QPointer<CollectSheet> self(this);
    std::shared_ptr<CounterCollect> collect = container_.read(merchantCounterCollectProvider);
    busy_ = true;
    error_.reset();
    render();
    std::optional<CollectOutcome> outcome;
    std::exception_ptr failure;
    try {
        auto t = collect->collectForProduct(productId_, way);
        outcome = co_await std::move(t);
    } catch (...) {
        // Kept for later, so success and failure both pass the check below before a member is
        // touched.
        failure = std::current_exception();
    }
    // Must stay ahead of every use of a member: past this point the sheet is known to exist.
    if (!self) co_return;
    busy_ = false;
    if (failure) error_ = collectErrorText(failure);
    else result_ = outcome;
    render();
}

// The product is taken by value and its texts are copied into the builder, so nothing depends on
// the caller's object. The container is held by address and must outlive the sheet. The task ends
// when the sheet's own task does.
QCoro::Task<void> showCollectSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product) {
    di::ProviderContainer* container = &c;
    const QString id = product.id, title = product.title, price = QString::number(product.priceMinor);
    auto sheet = showAppBottomSheet(
        context, [container, id, title, price](ModalOverlay*) -> QWidget* { return new CollectSheet(*container, id, title, price); },
        QColor::fromRgba(AppColors::palette().surface));
    co_await std::move(sheet);
}

}  // namespace merchant_home
