/*
 * Shows the merchant's video adverts and lets them add or delete one. The list is drawn from
 * merchantAdvertsProvider: actions do not edit tiles, they call the store repository and then
 * invalidate the provider, which leads to a rebuild. Adding runs in a fixed order of pick, size
 * check, title, upload intent, file upload and commit, and stops quietly if the user backs out.
 * The actions are coroutines that can outlast the screen, so they keep a QPointer to it and take
 * the container into a local before the first wait.
 */
#include "app/features/merchant/promote/promote_screens.h"

#include "app/core/money/money_intents.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <unordered_map>

#include "app/core/di/live_container.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/display_formats.h"
#include "app/core/money/money_amount.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/books/data/merchant_reports_repository.h"
#include "app/features/merchant/promote/promote_providers.h"
#include "app/features/merchant/promote/promote_rules.h"
#include "app/features/merchant/promote/promote_ui.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_providers.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/merchant/promote/promote_screen_parts.h"

namespace promote {

// ---- Adverts ----

MerchantAdvertsScreen::MerchantAdvertsScreen(di::ProviderContainer& c, QWidget* parent)
    : PromotePage(c, tr2(QStringLiteral("إعلاناتي"), QStringLiteral("Adverts")), tr2(QStringLiteral("أضف إعلانًا"), QStringLiteral("Add advert")),
                  QStringLiteral("merchantAdvertAdd"), parent) {
    // Held as a callable member, so the title step can be swapped without touching the upload. Its
    // result has three meanings: no value stops the upload, an empty string uploads without a
    // title, and other text becomes the title.
    askTitle = [](QWidget* context) -> QCoro::Task<std::optional<QString>> {
        auto t = showAppBottomSheet(context, [](ModalOverlay* sheet) -> QWidget* {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("merchantAdvertTitleDialog"));
            auto* col = new QVBoxLayout(w);
            col->setContentsMargins(16, 16, 16, 16);
            col->addWidget(promoteLabel(tr2(QStringLiteral("عنوان الإعلان (اختياري)"), QStringLiteral("Advert title (optional)")), 14, 700));
            auto* field = new QLineEdit;
            field->setObjectName(QStringLiteral("merchantAdvertTitle"));
            field->setAccessibleName(tr2(QStringLiteral("عنوان الإعلان (اختياري)"), QStringLiteral("Advert title (optional)")));
            col->addWidget(field);
            auto* row = new QHBoxLayout;
            QPushButton* cancel = promoteButton(tr2(QStringLiteral("إلغاء"), QStringLiteral("Cancel")), QStringLiteral("merchantAdvertTitleCancel"));
            QPushButton* ok = promoteButton(tr2(QStringLiteral("ارفع"), QStringLiteral("Upload")), QStringLiteral("merchantAdvertConfirm"), true);
            QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->dismiss(); });
            // Closing with a value is what separates Upload from Cancel. An empty field still
            // closes with an empty string, so leaving the title blank does not abort.
            QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, field] { sheet->close(QVariant(field->text().trimmed())); });
            row->addWidget(cancel);
            row->addStretch(1);
            row->addWidget(ok);
            col->addLayout(row);
            return promoteSheetFrame(w);
        });
        const std::optional<QVariant> v = co_await std::move(t);
        // No value means the sheet went away without Upload being pressed.
        if (!v) co_return std::nullopt;
        co_return v->toString();
    };
    // Letting the local task go out of scope does not cancel it; the coroutine carries on by
    // itself. The same holds for the other click handlers that store a task in t.
    connect(add_, &QPushButton::clicked, this, [this] { auto t = pickAndUpload(); });
    // The callback ignores the value it is given, because rebuild() reads the provider again. The
    // subscription is kept in bindings_.
    di::bindTo<di::AsyncValue<std::vector<MerchantAdvert>>>(bindings_, c, merchantAdvertsProvider, [this](const auto&) { rebuild(); });
}

void MerchantAdvertsScreen::rebuild() {
    clearBody();
    const auto state = c_->read(merchantAdvertsProvider);
    // Captures the container pointer, not the screen, since invalidating the provider is all a
    // retry needs.
    const auto retry = [c = c_] { c->invalidate(merchantAdvertsProvider); };
    // The error is tested before the value, so a failed load shows the message with its retry even
    // if the state still carries an older list. A "not found" error gets its own wording, as it
    // means the account has no store interface yet.
    if (state.hasError()) {
        body_->addWidget(promoteMessage(promoteNotFound(state.error())
                                            ? tr2(QStringLiteral("واجهة المتجر غير متاحة لحسابك حاليًا."), QStringLiteral("The store interface is not available for your account yet."))
                                            : promoteStoreFailed(),
                                        retry));
    } else if (const auto* list = state.valueOrNull()) {
        if (list->empty())
            body_->addWidget(promoteMessage(tr2(QStringLiteral("لا إعلانات بعد. أضف مقطعًا يعرض منتجك."), QStringLiteral("No adverts yet. Add a clip that shows your product."))));
        for (const MerchantAdvert& a : *list) body_->addWidget(tile(a));
    } else {
        body_->addWidget(promoteMessage(promoteLoading()));
    }
    // Added last so the spare height gathers below the tiles instead of stretching them.
    body_->addStretch(1);
}

QWidget* MerchantAdvertsScreen::tile(const MerchantAdvert& a) {
    QWidget* card = promoteCard();
    auto* row = new QHBoxLayout(card);
    QLabel* thumb = promoteLabel(QString(), 18, 700, kPromoteMuted);
    symbols::setGlyph(thumb, u"play_arrow", 22);
    thumb->setFixedSize(44, 44);
    thumb->setAlignment(Qt::AlignCenter);
    // Appended to the existing style sheet, not set in its place, so the styling promoteLabel put
    // there is kept.
    thumb->setStyleSheet(thumb->styleSheet() + QStringLiteral("background: #0E0F14; border-radius: 8px;"));
    row->addWidget(thumb);
    auto* col = new QVBoxLayout;
    // A title made only of spaces counts as missing: "   " trims to nothing and shows as "Untitled
    // advert". A real title is shown as stored, without trimming.
    const QString title = a.title && !a.title->trimmed().isEmpty() ? *a.title : tr2(QStringLiteral("إعلان بلا عنوان"), QStringLiteral("Untitled advert"));
    // The advert id at the end of the object names keeps them distinct between tiles, so a single
    // row can be found by name.
    QLabel* t = promoteLabel(title, 14, 700, QColor(), QStringLiteral("merchantAdvertTitle_") + a.id);
    t->setWordWrap(false);
    col->addWidget(t);
    auto* facts = new QHBoxLayout;
    const AdvertStatus status = advertStatus(a.moderationStatus, promoteEnglish());
    // Live is green and refused is red; whatever else advertStatus returns falls through to
    // orange.
    const QColor tone = status.tone == AdvertTone::live ? QColor(0x22, 0xC5, 0x5E) : status.tone == AdvertTone::refused ? kPromoteRed : kPromoteOrange;
    facts->addWidget(promoteLabel(status.label, 11, 700, tone, QStringLiteral("merchantAdvertStatus_") + a.id));
    facts->addWidget(promoteLabel(viewsText(a.viewCount, promoteEnglish()), 11, 400, kPromoteMuted, QStringLiteral("merchantAdvertViews_") + a.id));
    if (a.isPromoted) {
        QLabel* trend = promoteLabel(QString(), 12, 800, kPromoteGold, QStringLiteral("merchantAdvertPromoted_") + a.id);
        symbols::setGlyph(trend, u"trending_up", 14);
        facts->addWidget(trend);
    }
    facts->addStretch(1);
    col->addLayout(facts);
    row->addLayout(col, 1);
    QPushButton* del = promoteButton(QString(), QStringLiteral("merchantAdvertDelete_") + a.id);
    symbols::setButtonIcon(del, u"delete");
    // Copied because a refers to an entry of the provider's list, which can be replaced while the
    // button still exists.
    const QString id = a.id;
    connect(del, &QPushButton::clicked, this, [this, id] { auto t = remove(id); });
    row->addWidget(del);
    return card;
}

// The id is taken by value so that it lives in the coroutine frame across the wait; a reference to
// the click handler's copy could dangle.
QCoro::Task<void> MerchantAdvertsScreen::remove(QString advertId) {
    QPointer<MerchantAdvertsScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    try {
        auto t = c->read(merchantStoreRepositoryProvider)->deleteAdvert(advertId);
        co_await std::move(t);
    } catch (...) {
        // The server refuses to delete an advert that is still being promoted, and this code gets
        // its own text telling the merchant what to do first. Other failures go through the
        // general refusal wording.
        const QString code = promoteCodeOf(std::current_exception());
        promoteSnack(self.data(), code == u"CANCEL_PROMOTION_BEFORE_DELETE"
                                      ? tr2(QStringLiteral("ألغِ الحملة أولًا ثم احذف الإعلان."), QStringLiteral("Cancel the campaign first, then delete the advert."))
                                      : promoteRefusalOr(std::current_exception(), QStringLiteral("تعذّر إتمام العملية. حاول مرة أخرى."),
                                                         QStringLiteral("Could not complete that. Try again.")));
    }
    // Reached after success and failure alike, so the list shows the server's state either way. It
    // goes through live and not c_, because the screen may be gone by now and its members with it.
    live.invalidate(merchantAdvertsProvider);
}

QCoro::Task<void> MerchantAdvertsScreen::pickAndUpload() {
    QPointer<MerchantAdvertsScreen> self(this);
    di::ProviderContainer* c = c_;
    const di::LiveContainer live(c);
    platform::PickRequest request;
    request.kind = platform::PickKind::videos;
    // Only the path is wanted: the upload is handed the file's location, so a large clip is not
    // read into memory here.
    request.readBytes = false;
    QList<platform::PickedFile> picked;
    try {
        auto t = c->read(platform::filePickerProvider)->pickFiles(this, request);
        picked = co_await std::move(t);
    } catch (...) {
        promoteSnack(self.data(), promoteTryAgain());
        co_return;
    }
    // An empty list means nothing was picked. The self test has to come before askTitle is
    // touched, because that is a member of a screen that may have closed while the picker was
    // open.
    if (picked.isEmpty() || !self) co_return;
    const QFileInfo file(picked.front().path);
    // The size is checked before anything is sent; exactly the limit is accepted.
    if (file.size() > kAdvertMaxBytes) {
        promoteSnack(self.data(), tr2(QStringLiteral("حجم المقطع أكبر من المسموح."), QStringLiteral("That clip is larger than the limit.")));
        co_return;
    }
    auto asking = askTitle(this);
    const std::optional<QString> title = co_await std::move(asking);
    if (!title || !self) co_return;
    promoteSnack(self.data(), tr2(QStringLiteral("جارٍ رفع الإعلان…"), QStringLiteral("Uploading your advert...")));
    // The file's own name and type, never a path cut at a backslash.
    const QString type = picked.front().mimeType.startsWith(QStringLiteral("video/")) ? picked.front().mimeType : QStringLiteral("video/mp4");
    // Read once, so the three steps below talk to the same repository and need nothing from the
    // screen.
    auto repo = c->read(merchantStoreRepositoryProvider);
    try {
        // Each step depends on the one before: the intent gives the address to upload to and the
        // handle, and the commit uses that handle once the file has been sent.
        auto intentTask = repo->createAdvertUploadIntent(type, file.fileName(), file.size());
        const MerchantUploadIntent intent = co_await std::move(intentTask);
        auto putTask = repo->uploadAdvertFile(intent.uploadUrl, file.absoluteFilePath(), type);
        co_await std::move(putTask);
        // A blank title is sent as no title, not as an empty string. Trimming here as well covers
        // an askTitle that returns raw text.
        auto commitTask = repo->commitAdvert(intent.handle, title->trimmed().isEmpty() ? std::nullopt : std::optional<QString>(title->trimmed()));
        const QString status = co_await std::move(commitTask);
        live.invalidate(merchantAdvertsProvider);
        promoteSnack(self.data(), status == u"APPROVED" ? tr2(QStringLiteral("نُشر إعلانك."), QStringLiteral("Your advert is live."))
                                                        : tr2(QStringLiteral("إعلانك قيد المراجعة."), QStringLiteral("Your advert is under review.")));
    } catch (...) {
        // The list is refreshed on failure too, since an exception from the last step does not
        // prove that the commit had no effect.
        live.invalidate(merchantAdvertsProvider);
        promoteSnack(self.data(), tr2(QStringLiteral("تعذّر رفع الإعلان. حاول مرة أخرى."), QStringLiteral("Could not upload the advert. Try again.")));
    }
}

}  // namespace promote
