/*
 * Builds the settings sheet of one reel: two switches bound to the sound and auto-play
 * controllers, then a list of action rows that depends on the reel and the signed-in user. A click
 * on a row goes by its key to runRow, which either closes the sheet and opens the next screen, or
 * starts a coroutine for download, report or block. Those coroutines hold guarded pointers to
 * widgets, since the sheet or the screen beneath may be gone before they resume. Features supplied
 * through providers may be empty functions, and then a notice is shown.
 */
#include "app/features/reels/browse/settings/reel_settings_sheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/router/app_router.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/reels/browse/account/own_clips_source.h"
#include "app/features/reels/browse/account/reels_account_screen.h"
#include "app/features/reels/browse/settings/reel_report_sheet.h"
#include "app/features/reels/data/reel_action_repositories.h"
#include "app/features/reels/data/zenvar_repository.h"
#include "app/features/reels/members/widgets/member_look.h"
#include "app/features/reels/presentation/controllers/feed_controllers.h"
#include "app/features/reels/presentation/controllers/reel_preferences.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/features/workspaces/presentation/workspace_targets.h"
#include "app/platform/platform_providers.h"

namespace {

// The duration given to the preparing bar: 30 seconds, long enough to stay up through a slow save,
// while a quicker result replaces it early.
constexpr int kReelSettingsPreparingMs = 30000;

QCheckBox* reelSettingsSwitch(const QString& key, QWidget* parent) {
    auto* s = new QCheckBox(parent);
    s->setObjectName(key);
    s->setCursor(Qt::PointingHandCursor);
    s->setStyleSheet(QStringLiteral("QCheckBox::indicator{width:40px;height:22px;border-radius:11px;background:#3A3640;}"
                                    "QCheckBox::indicator:checked{background:#D9B45A;}"));
    return s;
}

// The icon, the title with its line below, and the control at the end.
QWidget* reelSettingsLine(const QString& icon, const QColor& iconColour, const QString& title, const QString& subtitle, QWidget* end,
                          QWidget* parent, QLabel** iconOut = nullptr) {
    auto* line = new QWidget(parent);
    // Without an end control the whole line lets clicks through to what lies behind it. With one
    // it must take mouse events, or a switch inside could not be toggled.
    line->setAttribute(Qt::WA_TransparentForMouseEvents, end == nullptr);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* mark = new QLabel(line);
    symbols::setGlyph(mark, icon, 22);
    mark->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(iconColour.name()));
    // Lends the icon label to the caller for later recolouring; the line stays its parent and
    // deletes it.
    if (iconOut) *iconOut = mark;
    row->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(member_look::label(title, 14, true, member_look::kText, line));
    if (!subtitle.isEmpty()) {
        auto* sub = member_look::label(subtitle, 12, false, member_look::kMuted, line);
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    if (end) row->addWidget(end);
    return line;
}

}  // namespace

// Lists the rows in display order. Each key serves as the button's object name and as the value
// runRow compares, so a new row needs a branch there too. A user's reel by somebody else gives all
// 11 rows, one's own user reel gives 10 (no block), and a reel from another source without an
// author gives 9.
std::vector<ReelSettingsRow> reelSettingsRows(const FeedReel& reel, const QString& userId) {
    std::vector<ReelSettingsRow> out;
    out.push_back({QStringLiteral("reel_settings_upload"), QStringLiteral("add_circle"),
                   tr2(QStringLiteral("أضف لحظة مميزة"), QStringLiteral("Add a special moment")), {}});
    out.push_back({QStringLiteral("reel_settings_studio"), QStringLiteral("video_library"), tr2(QStringLiteral("استوديو Zenvar"), QStringLiteral("Zenvar studio")),
                   tr2(QStringLiteral("مقاطعك وإحصاءاتها ومسوّداتك وسلاسلك"), QStringLiteral("Your clips, their stats, your drafts and series"))});
    out.push_back({QStringLiteral("reel_settings_send_chat"), QStringLiteral("send"), tr2(QStringLiteral("أرسل في محادثة"), QStringLiteral("Send in a chat")), {}});
    if (reel.source == ReelSource::user)
        out.push_back({QStringLiteral("reel_settings_download"), QStringLiteral("download"), tr2(QStringLiteral("تنزيل"), QStringLiteral("Download")),
                       tr2(QStringLiteral("يُحفظ في معرض الصور بعلامة CorvelPay واسم صاحبه"),
                           QStringLiteral("Saved to your gallery with the Corvel Pay mark and its author's name")),
                       false});
    out.push_back({QStringLiteral("reel_settings_report"), QStringLiteral("flag"), tr2(QStringLiteral("إبلاغ"), QStringLiteral("Report")), {}});
    // A missing author becomes an empty string and gets no block row, and neither does the user's
    // own reel. With nobody signed in userId is empty, so a reel that has an author still gets the
    // row.
    const QString author = reel.authorUserId.value_or(QString());
    if (!author.isEmpty() && author != userId)
        out.push_back({QStringLiteral("reel_settings_block"), QStringLiteral("block"),
                       tr2(QStringLiteral("حظر هذا الحساب في Zenvar"), QStringLiteral("Block this account in Zenvar")), {}, false, true});
    out.push_back({QStringLiteral("reel_settings_interests"), QStringLiteral("interests"), tr2(QStringLiteral("اهتماماتي"), QStringLiteral("My interests")), {}});
    out.push_back({QStringLiteral("reel_settings_connections"), QStringLiteral("group"),
                   tr2(QStringLiteral("تواصلي وطلبات التواصل"), QStringLiteral("My connections & requests")), {}});
    out.push_back({QStringLiteral("reel_settings_blocks"), QStringLiteral("person_off"), tr2(QStringLiteral("المحظورون في Zenvar"), QStringLiteral("Blocked in Zenvar")), {}});
    out.push_back({QStringLiteral("reel_settings_identity"), QStringLiteral("badge"), tr2(QStringLiteral("هويتي في Zenvar"), QStringLiteral("My zenvar identity")), {}});
    out.push_back({QStringLiteral("reel_settings_account"), QStringLiteral("account_circle"), tr2(QStringLiteral("حسابي في Zenvar"), QStringLiteral("My zenvar account")), {}});
    return out;
}

// Builds everything once, top to bottom. Only the two switches follow later changes; the rows are
// fixed for the reel and user read here, so a change of user while the sheet is open does not
// alter them.
ReelSettingsSheet::ReelSettingsSheet(di::ProviderContainer& container, FeedReel reel, ModalOverlay* overlay, QWidget* context)
    : container_(container), reel_(std::move(reel)), overlay_(overlay), context_(context) {
    setObjectName(QStringLiteral("reelSettingsSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 8);
    auto* handle = new QWidget(this);
    handle->setFixedSize(42, 4);
    handle->setStyleSheet(QStringLiteral("background:#4A4652;border-radius:2px;"));
    outer->addWidget(handle, 0, Qt::AlignHCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;} QScrollArea > QWidget#qt_scrollarea_viewport > QWidget{background:transparent;}"));
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(8, 8, 8, 8);
    col->setSpacing(0);
    auto* title = member_look::label(tr2(QStringLiteral("إعدادات Zenvar"), QStringLiteral("Zenvar settings")), 17, true, member_look::kText, body);
    title->setContentsMargins(12, 4, 12, 8);
    col->addWidget(title);

    auto audio = container_.read(reelAudioControllerProvider.notifier);
    auto autoPlay = container_.read(reelAutoPlayControllerProvider.notifier);
    sound_ = reelSettingsSwitch(QStringLiteral("reel_settings_sound"), body);
    autoPlay_ = reelSettingsSwitch(QStringLiteral("reel_settings_autoplay"), body);
    sound_->setAccessibleName(tr2(QStringLiteral("الصوت"), QStringLiteral("Sound")));
    autoPlay_->setAccessibleName(tr2(QStringLiteral("التشغيل التلقائي"), QStringLiteral("Auto-play")));
    QLabel* soundIcon = nullptr;
    QLabel* autoPlayIcon = nullptr;
    col->addWidget(reelSettingsLine(QStringLiteral("volume_up"), member_look::kGold, tr2(QStringLiteral("الصوت"), QStringLiteral("Sound")),
                                    tr2(QStringLiteral("تشغيل صوت المقاطع"), QStringLiteral("Play moment audio")), sound_, body, &soundIcon));
    col->addWidget(reelSettingsLine(QStringLiteral("playlist_play"), member_look::kGold, tr2(QStringLiteral("التشغيل التلقائي"), QStringLiteral("Auto-play")),
                                    tr2(QStringLiteral("الانتقال للمقطع التالي تلقائياً عند انتهائه"), QStringLiteral("Advance to the next moment when one ends")),
                                    autoPlay_, body, &autoPlayIcon));
    // The controller stores muted while the switch shows sound on, so the value is inverted: muted
    // true gives an unchecked switch, the volume_off glyph and the muted colour. The blocker keeps
    // setChecked from emitting toggled, which would otherwise trigger a haptic click and write the
    // state back to the controller.
    const auto showSound = [this, soundIcon](bool muted) {
        const QSignalBlocker quiet(sound_);
        sound_->setChecked(!muted);
        symbols::setGlyph(soundIcon, muted ? u"volume_off" : u"volume_up", 22);
        soundIcon->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg((muted ? member_look::kMuted : member_look::kGold).name()));
    };
    // Same blocking as for sound, but the value is used as it is: on true gives a checked switch
    // and a gold icon.
    const auto showAutoPlay = [this, autoPlayIcon](bool on) {
        const QSignalBlocker quiet(autoPlay_);
        autoPlay_->setChecked(on);
        autoPlayIcon->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg((on ? member_look::kGold : member_look::kMuted).name()));
    };
    // Shows the present state first; the listeners below then repaint when the state changes, also
    // when the change was made outside this sheet.
    showSound(audio->state());
    showAutoPlay(autoPlay->state());
    // The returned handles are kept because the callbacks capture this sheet and its icon labels,
    // and the destructor has to unregister them before those go away.
    soundListener_ = audio->addListener([showSound](const bool&, const bool& muted) { showSound(muted); });
    autoPlayListener_ = autoPlay->addListener([showAutoPlay](const bool&, const bool& on) { showAutoPlay(on); });
    // A tap writes to the controller and leaves the repaint to the listener. Switching on calls
    // setMuted(false), the reverse of the inversion in showSound.
    connect(sound_, &QCheckBox::toggled, this, [this](bool on) {
        container_.read(platform::hapticsProvider)->selectionClick();
        container_.read(reelAudioControllerProvider.notifier)->setMuted(!on);
    });
    connect(autoPlay_, &QCheckBox::toggled, this, [this](bool on) {
        container_.read(platform::hapticsProvider)->selectionClick();
        container_.read(reelAutoPlayControllerProvider.notifier)->setEnabled(on);
    });
    auto* rule = new QWidget(body);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background:%1;").arg(member_look::kDivider.name()));
    col->addSpacing(4);
    col->addWidget(rule);
    col->addSpacing(4);

    QString userId;
    if (const auto user = container_.read(currentUserProvider)) userId = user->userId;
    // The forward arrow points left if either the layout runs right to left or the language isn't
    // English. Arabic in a left-to-right layout therefore still gets chevron_left, and only
    // English in a left-to-right layout gets chevron_right.
    const QString forward = layoutDirection() == Qt::RightToLeft || !RuntimeLocalizations::isEnglish() ? QStringLiteral("chevron_left")
                                                                                                     : QStringLiteral("chevron_right");
    for (const ReelSettingsRow& r : reelSettingsRows(reel_, userId)) {
        auto* button = new QPushButton(body);
        button->setObjectName(r.key);
        button->setCursor(Qt::PointingHandCursor);
        button->setAccessibleName(r.title);
        button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;border-radius:10px;}"
                                             "QPushButton:hover{background:rgba(255,255,255,0.06);}"));
        auto* inner = new QVBoxLayout(button);
        inner->setContentsMargins(0, 0, 0, 0);
        // Stays null for a row without an arrow, and reelSettingsLine then adds no end widget.
        QWidget* arrow = nullptr;
        if (r.arrow) {
            auto* a = new QLabel;
            symbols::setGlyph(a, forward, 20);
            a->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(member_look::kMuted.name()));
            a->setAttribute(Qt::WA_TransparentForMouseEvents);
            arrow = a;
        }
        QWidget* line = reelSettingsLine(r.icon, r.danger ? member_look::kRed : member_look::kGold, r.title, r.subtitle, arrow, button);
        // Lets clicks and hover reach the button underneath. It is needed here as well because
        // reelSettingsLine turns this attribute off for a line that has an end widget, which an
        // arrow is.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(line);
        // A QPushButton works out its size hint from its own text and icon and ignores a layout
        // placed inside it. Without this minimum, a row with a subtitle would be squeezed to the
        // height of an empty button.
        button->setMinimumHeight(line->sizeHint().height());
        // Copied for the click handler, since r belongs to a temporary list that ends with the
        // loop.
        const QString key = r.key;
        connect(button, &QPushButton::clicked, this, [this, key] { runRow(key); });
        col->addWidget(button);
    }
    col->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
}

// Unregisters through the container, which must therefore still be alive when the sheet is
// destroyed.
ReelSettingsSheet::~ReelSettingsSheet() {
    container_.read(reelAudioControllerProvider.notifier)->removeListener(soundListener_);
    container_.read(reelAutoPlayControllerProvider.notifier)->removeListener(autoPlayListener_);
}

// Finds by object name, so it returns the two switches as well as the action rows:
// "reel_settings_sound" gives the sound check box. The result is null for a row this reel doesn't
// have, such as the block row on one's own reel.
QAbstractButton* ReelSettingsSheet::row(const QString& key) const { return findChild<QAbstractButton*>(key); }

void ReelSettingsSheet::closeSheet() {
    if (overlay_) overlay_->dismiss();
}

// Runs the action behind a row key. Report and block are handled first because they ask a question
// on top of the sheet and close it only after a positive answer; download and the remaining rows
// close it straight away. An unknown key just closes the sheet.
void ReelSettingsSheet::runRow(const QString& key) {
    di::ProviderContainer* c = &container_;
    // What outlives the sheet acts from where it was opened.
    QWidget* context = context_ ? context_.data() : window();
    if (key == u"reel_settings_report") {
        // The coroutine gets the sheet as a guarded pointer and the reel id by value, so it can go
        // on after the sheet is destroyed.
        report(QPointer<ReelSettingsSheet>(this), c, QPointer<QWidget>(context), reel_.id);
        return;
    }
    if (key == u"reel_settings_block") {
        block(QPointer<ReelSettingsSheet>(this), c, reel_.id);
        return;
    }
    if (key == u"reel_settings_download") {
        ReelGallerySaver save = c->read(reelGallerySaverProvider);
        closeSheet();
        c->read(platform::hapticsProvider)->selectionClick();
        // An empty saver means that no way to download was supplied, so the notice takes the place
        // of the save.
        if (!save) showComingSoonNotice(context);
        else download(QPointer<QWidget>(context), std::move(save), reel_.id);
        return;
    }
    // Copied before closing, so the chat sender receives a reel that doesn't depend on the sheet.
    const FeedReel reel = reel_;
    closeSheet();
    if (key == u"reel_settings_upload") {
        // The upload, chat and identity entries are functions read from providers; each is tested
        // before the call because an empty one would throw.
        if (const ReelUploadOpener& open = c->read(reelUploadOpenerProvider)) open(context);
        else showComingSoonNotice(context);
    } else if (key == u"reel_settings_studio") {
        c->read(goRouterProvider)->push(QStringLiteral("/zenvar-studio"));
    } else if (key == u"reel_settings_send_chat") {
        if (const ReelChatSender& send = c->read(reelChatSenderProvider)) send(context, reel);
        else showComingSoonNotice(context);
    } else if (key == u"reel_settings_interests") {
        showReelInterestsSheet(QPointer<QWidget>(context), c->read(zenvarRepositoryProvider), nullptr);
    } else if (key == u"reel_settings_connections") {
        c->read(goRouterProvider)->push(QStringLiteral("/zenvar-connections"));
    } else if (key == u"reel_settings_blocks") {
        showReelBlocksSheet(QPointer<QWidget>(context), c->read(zenvarRepositoryProvider), c->read(imageCacheProvider));
    } else if (key == u"reel_settings_identity") {
        if (const auto& open = c->read(reelIdentitySheetOpenerProvider)) open(context);
        else showComingSoonNotice(context);
    } else if (key == u"reel_settings_account") {
        openReelsAccountScreen(context, *c);
    }
}

// Saves the clip and reports the outcome without touching the sheet, which runRow has already
// closed. The parameters are taken by value so that they live in the coroutine across the wait. If
// the context is gone the save still runs, only without messages.
QCoro::Task<> ReelSettingsSheet::download(QPointer<QWidget> context, ReelGallerySaver save, QString reelId) {
    if (context)
        if (AppSnackHost* host = AppSnackHost::of(context))
            host->show(new AppSnackBar(tr2(QStringLiteral("نجهّز المقطع بعلامة CorvelPay…"), QStringLiteral("Preparing the clip with the Corvel Pay mark…"))),
                       kReelSettingsPreparingMs);
    // Starts as failed, so an exception from the saver ends in the failure message and doesn't
    // escape the coroutine.
    ReelDownloadResult outcome = ReelDownloadResult::failed;
    try {
        auto task = save(reelId);
        outcome = co_await std::move(task);
    } catch (...) {
    }
    // The outcome takes the preparing bar's place.
    if (context) showAppSnack(context, reelDownloadMessage(outcome));
}

// Asks for the reason over the open sheet, closes the sheet once one is chosen, then sends the
// report and tells the user how it went. After the first wait, the sheet and the context are each
// checked before use, since either may have been destroyed meanwhile.
QCoro::Task<> ReelSettingsSheet::report(QPointer<ReelSettingsSheet> self, di::ProviderContainer* container, QPointer<QWidget> context, QString reelId) {
    auto ask = showReelReportSheet(self);
    const std::optional<QString> code = co_await std::move(ask);
    if (!code) co_return;  // dismissed: nothing is sent and the settings stay open
    if (self) self->closeSheet();
    auto repo = container->read(userReelRepositoryProvider);
    // Turns true only after the awaited request has finished without throwing, so a failure at
    // either step leads to the "Couldn't send" text.
    bool sent = false;
    try {
        auto task = repo->reportReel(reelId, *code);
        co_await std::move(task);
        sent = true;
    } catch (...) {
    }
    // The request is already over at this point; a vanished context costs only the message.
    if (!context) co_return;
    showAppSnack(context, sent ? tr2(QStringLiteral("تم استلام بلاغك، شكرًا لك"), QStringLiteral("Your report was received. Thank you."))
                               : tr2(QStringLiteral("تعذّر إرسال البلاغ، حاول مرة أخرى"), QStringLiteral("Couldn't send the report. Please try again.")));
}

// Asks for confirmation first. A false answer leaves the sheet open and the feeds as they are; a
// true one renews the feeds and then closes the sheet if it still exists.
QCoro::Task<> ReelSettingsSheet::block(QPointer<ReelSettingsSheet> self, di::ProviderContainer* container, QString reelId) {
    const di::LiveContainer live(container);
    auto ask = confirmBlockReelAuthor(QPointer<QWidget>(self.data()), container->read(zenvarRepositoryProvider), reelId);
    const bool blocked = co_await std::move(ask);
    if (!blocked) co_return;
    // The lanes load again without the blocked author: the For-you lane and a feed opened at this reel.
    live.invalidate(feedControllerProvider(std::nullopt), feedControllerProvider(std::optional<QString>(reelId)));
    if (self) self->closeSheet();
}

// Places the sheet in a bottom overlay and completes when the overlay delivers its result, whose
// value is not used. The sheet is given the overlay that contains it so that its rows can dismiss
// it, and the context so that follow-up screens open from the caller's widget.
QCoro::Task<> showReelSettingsSheet(QWidget* context, di::ProviderContainer& container, FeedReel reel) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new AppSheetPanel(new ReelSettingsSheet(container, std::move(reel), overlay, context), member_look::kGround, 20), 0.9);
    overlay->open();
    co_await ModalOverlay::result(overlay);
}

// Yields an empty function by default, so the download row shows the notice until the provider is
// overridden with a real saver, such as the one reelGallerySaverFor returns.
const di::Provider<ReelGallerySaver> reelGallerySaverProvider{"reelGallerySaverProvider", [](di::Ref&) { return ReelGallerySaver(); }};

// Also empty by default; runRow checks it before sending the reel to a chat.
const di::Provider<ReelChatSender> reelChatSenderProvider{"reelChatSenderProvider", [](di::Ref&) { return ReelChatSender(); }};
