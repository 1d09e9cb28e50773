/*
 * Shows a seller the card notice and tells the server it was seen. showOnce asks the server first,
 * shows the sheet only for an unseen notice, then posts the mark. The flag handled is shared by
 * all calls in the process and ends the matter for the run once it is set.
 */
#include "app/features/trades/presentation/widgets/seller_card_notice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/app_symbols.h"

namespace seller_card_notice {

namespace {
// Lives in memory only, so a restart clears it; the lasting record is the one the server keeps at
// kPath.
bool handled = false;
const QString kPath = QStringLiteral("/api/v1/me/deal-settings/card-notice");
}  // namespace

bool handledThisRun() { return handled; }
void resetForTests() { handled = false; }

QCoro::Task<void> showSheet(QWidget* context) {
    AppSheetBuilder build = [](ModalOverlay* sheet) {
        auto* box = new QWidget;
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(24, 16, 24, 24);
        auto* icon = new QLabel;
        symbols::setGlyph(icon, u"credit_card", 32);
        icon->setAlignment(Qt::AlignHCenter);
        auto* title = new QLabel(tr2(QStringLiteral("قبول الدفع بالفيزا"), QStringLiteral("Accepting Visa")));
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        auto* body = new QLabel(tr2(
            QStringLiteral("الفيزا تسهّل على المشتري أن يدفع لك، حتى لو لم يكن لديه خطّ CorvelPay.\n\n"
                           "معلومة واحدة تهمّك: إذا استعاد المشتري ما دفعه من بنكه بعد أن وصلك المال، يُستردّ منك ما وصلك منه فقط، "
                           "وتتحمّل CorvelPay عمولتها. وهذا نادر."),
            QStringLiteral("Visa makes it easy for a buyer to pay you, even without a Corvel line.\n\n"
                           "One thing worth knowing: if a buyer gets a payment back from their bank after the money reached "
                           "you, only what reached you is taken back, and Corvel bears its own commission. This is rare.")));
        body->setWordWrap(true);
        auto* ok = new QPushButton(tr2(QStringLiteral("فهمت"), QStringLiteral("Got it")));
        ok->setObjectName(QStringLiteral("sellerCardNoticeOk"));
        // With the sheet as the connection's context object, Qt drops the connection when the
        // sheet is destroyed, so the captured pointer is not used after that.
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet] { sheet->close(true); });
        layout->addWidget(icon);
        layout->addWidget(title);
        layout->addWidget(body);
        layout->addWidget(ok);
        return box;
    };
    auto task = showAppBottomSheet(context, std::move(build));
    co_await std::move(task);
}

QCoro::Task<void> showOnce(QPointer<QWidget> context, QString env, std::shared_ptr<HttpClient> client, ShowSheet show) {
    if (handled) co_return;
    // The match is exact and case-sensitive; another environment leaves handled untouched and
    // sends nothing.
    if (env != QStringLiteral("staging") && env != QStringLiteral("prod")) co_return;
    json::Value body;
    try {
        auto task = client->get(kPath);
        body = (co_await std::move(task)).body;
    } catch (...) {
        co_return;  // a later call asks again
    }
    const json::Value& data = body["data"];
    // Only a literal true counts as seen: {"seen": false} and an object without the field both
    // show the notice. A reply whose data is not an object counts as nothing to show.
    const bool unseen = data.isObject() && !(data["seen"].isBool() && data["seen"].toBool());
    if (!unseen) {
        handled = true;
        co_return;
    }
    // Both may have changed during the request: the widget may be gone, or an overlapping call may
    // have got here first. A lost widget leaves handled false, so a later call can still show the
    // notice.
    if (!context || handled) co_return;
    // Set before the sheet is awaited, so a second call made while it is open stops at once.
    handled = true;
    if (!show) show = &showSheet;
    try {
        auto sheet = show(context.data());
        co_await std::move(sheet);
    } catch (...) {
    }
    try {
        // Sent even when the sheet threw. If this post fails, handled still silences the current
        // run, but the next run asks the server again and may show the notice once more.
        auto seen = client->post(kPath, json::Object{});
        co_await std::move(seen);
    } catch (...) {
    }
}

}  // namespace seller_card_notice
