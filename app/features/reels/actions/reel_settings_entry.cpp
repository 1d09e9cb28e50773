/*
 * Builds the settings sheet of a reel and carries out the row picked in it. A click closes the
 * sheet with the row's number, the waiting coroutine turns that number back into a row, and only
 * then does the chat send or the download begin. The widget that opened the sheet is tracked by a
 * QPointer through every wait, since it may be destroyed while the sheet is open or a clip is
 * loading. The sheet is reached through a provider that hands out the opening function.
 */
#include "app/features/reels/actions/reel_settings_entry.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/actions/reel_chat_send.h"
#include "app/features/reels/actions/reel_overlay_style.h"
#include "app/platform/platform_providers.h"

namespace {

// The parent owns the row and is also the connection's context, so the action can't fire once the
// panel is gone.
QWidget* reelSettingsRow(QWidget* parent, const char* key, const QString& icon, const QString& title, const QString& below,
                         std::function<void()> act) {
    auto* row = new ReelOverlayButton(ReelOverlayButton::Kind::outlined, icon, title, parent);
    row->setObjectName(QString::fromLatin1(key));
    if (!below.isEmpty()) row->setToolTip(below);
    QObject::connect(row, &QAbstractButton::clicked, parent, std::move(act));
    return row;
}

// Reel and context are taken by value because the coroutine can outlast its caller's variables. It
// ends quietly when the widget is gone or no container is found.
QCoro::Task<> reelSettingsAct(QPointer<QWidget> context, FeedReel reel, ReelSettingsEntryRow row) {
    auto* container = di::ProviderScope::of(context);
    if (!context || !container) co_return;
    if (row == ReelSettingsEntryRow::sendToChat) {
        auto task = sendReelToChat(context, ReelChatSendServices::from(*container), reel);
        co_await std::move(task);
        co_return;
    }
    // Haptics are optional here: a null provider value just skips the click feedback.
    if (auto haptics = container->read(platform::hapticsProvider)) haptics->selectionClick();
    auto task = runReelDownload(context, container->read(reelDownloadRepositoryProvider), reel.id);
    co_await std::move(task);
}

}  // namespace

// Returns a panel without a parent, so the caller has to take ownership. Each row keeps its own
// copy of done, which therefore must stay callable for as long as the panel lives.
QWidget* buildReelSettingsPanel(const FeedReel& reel, std::function<void(ReelSettingsEntryRow)> done) {
    using namespace reel_style;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("reel_settings_sheet"));
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(12);
    auto* title = new QLabel(tr2(QStringLiteral("إعدادات Zenvar"), QStringLiteral("Zenvar settings")), panel);
    title->setFont(overlayFont(17, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color:white;"));
    col->addWidget(title);
    col->addWidget(reelSettingsRow(panel, "reel_settings_send_chat", QStringLiteral("send"),
                                   tr2(QStringLiteral("أرسل في محادثة"), QStringLiteral("Send in a chat")), {},
                                   [done] { done(ReelSettingsEntryRow::sendToChat); }));
    // Reels from any other source get just the chat row, with neither the download row nor its
    // note.
    if (reel.source == ReelSource::user) {
        const QString below = tr2(QStringLiteral("يُحفظ في معرض الصور بعلامة CorvelPay واسم صاحبه"),
                                  QStringLiteral("Saved to your gallery with the Corvel Pay mark and its author's name"));
        col->addWidget(reelSettingsRow(panel, "reel_settings_download", QStringLiteral("download"),
                                       tr2(QStringLiteral("تنزيل"), QStringLiteral("Download")), below,
                                       [done] { done(ReelSettingsEntryRow::download); }));
        auto* note = new QLabel(below, panel);
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setFont(overlayFont(12, QFont::Normal));
        note->setStyleSheet(QStringLiteral("color:rgba(255,255,255,0.6);"));
        col->addWidget(note);
    }
    return panel;
}

// The context matters only for the messages: if the widget disappears midway, the download still
// runs to its end and the result is still returned. The repository, by contrast, is used without a
// check and must not be null.
QCoro::Task<ReelDownloadResult> runReelDownload(QPointer<QWidget> context, std::shared_ptr<ReelDownloadRepository> downloads, QString reelId) {
    if (context)
        showAppSnack(context, tr2(QStringLiteral("نجهّز المقطع بعلامة CorvelPay…"), QStringLiteral("Preparing the clip with the Corvel Pay mark…")));
    // The callback holds its own QPointer and tests it on each call, as stages arrive while this
    // coroutine is suspended. Stages other than downloading show nothing.
    auto task = downloads->saveToGallery(reelId, [context](ReelDownloadRepository::Stage stage) {
        if (context && stage == ReelDownloadRepository::Stage::downloading)
            showAppSnack(context, tr2(QStringLiteral("نُنزّل المقطع…"), QStringLiteral("Downloading the clip…")));
    });
    const ReelDownloadResult result = co_await std::move(task);
    if (context) showAppSnack(context, reelDownloadMessage(result));
    co_return result;
}

void openReelSettingsSheet(QWidget* context, const FeedReel& reel) {
    QPointer<QWidget> ctx(context);
    // The lambda captures nothing and gets its values as parameters, which are copied into the
    // coroutine's frame. Captures would live in the temporary lambda object and be gone after the
    // first suspension.
    [](QPointer<QWidget> ctx, FeedReel reel) -> QCoro::Task<> {
        AppSheetBuilder build = [reel](ModalOverlay* sheet) -> QWidget* {
            QPointer<ModalOverlay> s(sheet);
            // The sheet is held weakly, so a row clicked after it was destroyed does nothing. The
            // row travels as an int, the form in which the sheet returns its value.
            return buildReelSettingsPanel(reel, [s](ReelSettingsEntryRow row) {
                if (s) s->close(int(row));
            });
        };
        auto t = showAppBottomSheet(ctx, build, QColor(0x1A, 0x18, 0x20));
        const auto value = co_await std::move(t);
        // A sheet closed without a pick yields no value, and then nothing runs.
        if (!value || !ctx) co_return;
        // The row's action starts once the sheet has closed.
        auto act = reelSettingsAct(ctx, reel, ReelSettingsEntryRow(value->toInt()));
        co_await std::move(act);
    }(ctx, reel);
}

const di::Provider<ReelSettingsSheetOpener> reelSettingsSheetOpenerProvider{
    "reelSettingsSheetOpenerProvider", [](di::Ref&) { return ReelSettingsSheetOpener(openReelSettingsSheet); }};
