/*
 * Builds the bottom sheet in which a member edits the name and photo used inside reels, and opens
 * it over the current screen. The constructor stacks a loading, a failure and a form page, and
 * onProfile picks among them from the profile controller's state, which reaches it through a
 * listener. The four edit methods wrap a controller call in a task and pass it to run, which lets
 * one change through at a time. The form does not apply results itself: it is redrawn when the
 * controller publishes a profile, while runStep reports the outcome in a snack.
 */
#include "app/features/reels/members/widgets/reel_identity_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/image_cache.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/reels/members/widgets/member_look.h"
#include "app/platform/platform_providers.h"

namespace {

// The disabled colour has to be spelled out because a style sheet colour replaces the greying Qt
// would otherwise apply, and setBusy relies on disabled buttons looking inactive.
QPushButton* identityTextButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{color:#D9B45A;background:transparent;border:none;font-weight:700;padding:6px;}"
                                    "QPushButton:disabled{color:#6A6570;}"));
    return b;
}

// One text for all four edits. The first argument is the Arabic wording and the second the English
// one, the order used in each tr2 call here.
QString identitySavedText() { return tr2(QStringLiteral("حُفظت هويتك في Zenvar."), QStringLiteral("Your moments identity is saved.")); }

}  // namespace

// Pages are added in a fixed order, 0 loading, 1 failure, 2 form, and onProfile and stateText
// address them by those numbers. A page inserted earlier would shift them. The container is read
// only during construction and is not kept; the shared controller is.
ReelIdentitySheet::ReelIdentitySheet(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), controller_(container.read(reelProfileControllerProvider.notifier)) {
    setObjectName(QStringLiteral("reelIdentitySheet"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the ground colour would be missing.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background on the sheet alone, so child widgets do not pick it up.
    setStyleSheet(QStringLiteral("#reelIdentitySheet{background:%1;}").arg(member_look::kGround.name()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 16);
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_);

    auto* loading = new QWidget(pages_);
    loading->setFixedHeight(220);
    (new QVBoxLayout(loading))->addWidget(new MemberSpinner(28, loading), 0, Qt::AlignCenter);
    // Page 0, shown while there is neither a profile nor an error.
    pages_->addWidget(loading);

    auto* failed = new QWidget(pages_);
    failed->setFixedHeight(200);
    auto* failedBox = new QVBoxLayout(failed);
    auto* cloud = new QLabel(failed);
    symbols::setGlyph(cloud, u"cloud_off", 32);
    cloud->setStyleSheet(QStringLiteral("color:#9A97A3;"));
    failedBox->addStretch();
    failedBox->addWidget(cloud, 0, Qt::AlignHCenter);
    // Created empty; onProfile writes the message just before it turns to this page.
    error_ = member_look::label(QString(), 14, false, member_look::kText, failed);
    error_->setAlignment(Qt::AlignCenter);
    failedBox->addWidget(error_);
    auto* retry = identityTextButton(tr2(QStringLiteral("إعادة المحاولة"), QStringLiteral("Retry")), failed);
    // Retry only asks for a reload. The page changes when the controller's next state comes in
    // through the listener.
    connect(retry, &QAbstractButton::clicked, this, [this] { controller_->reload(); });
    failedBox->addWidget(retry, 0, Qt::AlignHCenter);
    failedBox->addStretch();
    // Page 1, the one page whose text stateText reports.
    pages_->addWidget(failed);

    auto* body = new QWidget(pages_);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* bar = new QWidget(body);
    bar->setFixedSize(42, 4);
    bar->setStyleSheet(QStringLiteral("background:rgba(255,255,255,0.25);border-radius:2px;"));
    col->addWidget(bar, 0, Qt::AlignHCenter);
    col->addWidget(member_look::label(tr2(QStringLiteral("هويتي في Zenvar"), QStringLiteral("My moments identity")), 18, true, member_look::kText, body));
    col->addWidget(member_look::label(tr2(QStringLiteral("هذه الهوية تظهر داخل Zenvar فقط — اسمك وصورتك في حسابك الرئيسي لا يتغيّران أبداً."),
                                          QStringLiteral("This identity appears inside Zenvar only — your main account name and photo never change.")),
                                      13, false, member_look::kMuted, body));
    auto* avatarBox = new QWidget(body);
    // Fixed size without a layout: the avatar and the camera button overlap, so both are placed by
    // hand with move.
    avatarBox->setFixedSize(92, 92);
    avatar_ = new MemberAvatar(container.read(imageCacheProvider), 80, false, avatarBox);
    avatar_->setObjectName(QStringLiteral("reel_identity_avatar"));
    avatar_->move(3, 3);
    camera_ = new QPushButton(avatarBox);
    camera_->setObjectName(QStringLiteral("reel_identity_camera"));
    camera_->setFixedSize(30, 30);
    symbols::setGlyph(camera_, u"photo_camera", 16);
    camera_->setAccessibleName(tr2(QStringLiteral("تغيير الصورة"), QStringLiteral("Change photo")));
    camera_->setCursor(Qt::PointingHandCursor);
    // A radius of 15 is half of the 30 pixel side, which makes the button a circle.
    camera_->setStyleSheet(QStringLiteral("QPushButton{background:#D9B45A;color:#15131A;border:none;border-radius:15px;}"
                                          "QPushButton:disabled{background:#4A4550;color:#8A8590;}"));
    // move takes plain coordinates that layout direction does not mirror, so the side is chosen
    // here. In English the button covers x 60 to 90 of the 92 wide box; otherwise it starts at 92
    // - 60 - 30 = 2, the same inset from the left.
    camera_->move(RuntimeLocalizations::isEnglish() ? 60 : 2, 60);
    connect(camera_, &QAbstractButton::clicked, this, &ReelIdentitySheet::pickPhoto);
    col->addWidget(avatarBox, 0, Qt::AlignHCenter);
    accountPhoto_ = identityTextButton(tr2(QStringLiteral("استخدام صورة الحساب"), QStringLiteral("Use account photo")), body);
    connect(accountPhoto_, &QAbstractButton::clicked, this, &ReelIdentitySheet::useAccountPhoto);
    col->addWidget(accountPhoto_, 0, Qt::AlignHCenter);
    nameLabel_ = member_look::label(tr2(QStringLiteral("اسم العرض في Zenvar"), QStringLiteral("Zenvar display name")), 13, true, member_look::kText, body);
    col->addWidget(nameLabel_);
    name_ = new QLineEdit(body);
    name_->setObjectName(QStringLiteral("reel_identity_name_field"));
    // QLineEdit applies the limit to setText as well as to typing, and counts UTF-16 units, so an
    // emoji outside the basic plane takes two of the 30.
    name_->setMaxLength(30);
    name_->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2;border:1px solid %3;border-radius:10px;padding:8px 10px;font-size:14px;}")
                             .arg(member_look::kSurface.name(), member_look::kText.name(), member_look::kDivider.name()));
    col->addWidget(name_);
    auto* row = new QHBoxLayout;
    save_ = member_look::pillButton(tr2(QStringLiteral("حفظ الاسم"), QStringLiteral("Save name")), true, body);
    save_->setObjectName(QStringLiteral("reel_identity_save_name"));
    connect(save_, &QAbstractButton::clicked, this, &ReelIdentitySheet::saveName);
    row->addWidget(save_, 1);
    accountName_ = identityTextButton(tr2(QStringLiteral("العودة لاسم الحساب"), QStringLiteral("Use account name")), body);
    accountName_->setObjectName(QStringLiteral("reel_identity_account_name"));
    connect(accountName_, &QAbstractButton::clicked, this, &ReelIdentitySheet::useAccountName);
    row->addWidget(accountName_);
    col->addLayout(row);
    // Page 2, the form.
    pages_->addWidget(body);

    // Registered last, because onProfile touches widgets on all three pages and they must exist by
    // then.
    listener_ = controller_->addListener([this](const auto&, const di::AsyncValue<ReelProfile>& next) { onProfile(next); });
    // Renders the state the controller already holds, so a profile loaded earlier appears without
    // waiting for a change.
    onProfile(controller_->state());
}

// The listener captures a bare this and the controller is shared, so it can outlive the sheet;
// left registered, it would call into a destroyed widget.
ReelIdentitySheet::~ReelIdentitySheet() { controller_->removeListener(listener_); }

// isHidden follows the setVisible calls made in onProfile even when the sheet is not on screen,
// whereas isVisible would also need every ancestor to be shown.
bool ReelIdentitySheet::offersAccountName() const { return !accountName_->isHidden(); }
bool ReelIdentitySheet::offersAccountPhoto() const { return !accountPhoto_->isHidden(); }
// The label keeps its last message after a recovery, so the text counts only while the failure
// page is current.
QString ReelIdentitySheet::stateText() const { return pages_->currentIndex() == 1 ? error_->text() : QString(); }

// A value is looked for before an error: a state that offers a profile shows the form, and the
// error page appears only when there is nothing to edit.
void ReelIdentitySheet::onProfile(const di::AsyncValue<ReelProfile>& value) {
    const ReelProfile* p = value.valueOrNull();
    if (!p) {
        if (value.hasError()) {
            error_->setText(reelProfileMessageFor(value.error()));
            pages_->setCurrentIndex(1);
        } else {
            pages_->setCurrentIndex(0);
        }
        return;
    }
    if (!seeded_) {
        // Filled once, so what the member types survives later profiles.
        seeded_ = true;
        // With no displayName the field stays empty, which lets the placeholder set below show
        // through.
        name_->setText(p->displayName.value_or(QString()));
    }
    // Trimming makes a name of blanks count as none. An account name of "  Ab " gives the
    // placeholder "Default: Ab", while "   " falls back to the plain field label.
    const QString account = p->accountDisplayName.value_or(QString()).trimmed();
    avatar_->setIdentity(p->effectiveDisplayName.value_or(account), p->effectiveAvatarUrl);
    name_->setPlaceholderText(account.isEmpty() ? tr2(QStringLiteral("اسم العرض في Zenvar"), QStringLiteral("Zenvar display name"))
                                                : tr2(QStringLiteral("الافتراضي: "), QStringLiteral("Default: ")) + account);
    // The two ways back to the account's values are offered only while there is a custom value to
    // give up.
    accountPhoto_->setVisible(p->hasCustomAvatar());
    accountName_->setVisible(p->hasCustomName());
    pages_->setCurrentIndex(2);
}

// The flag is what run checks; disabling the widgets shows the state and stops typing. Both are
// needed, since the edit methods are public and can be called without a click.
void ReelIdentitySheet::setBusy(bool busy) {
    busy_ = busy;
    for (QWidget* w : std::initializer_list<QWidget*>{camera_, accountPhoto_, name_, save_, accountName_}) w->setEnabled(!busy);
}

// A request made during another is dropped, not queued. Busy is set before runStep starts, so the
// guard already holds while the action's first part runs.
void ReelIdentitySheet::run(std::function<QCoro::Task<bool>()> action, QString success) {
    if (busy_) return;
    setBusy(true);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    runStep(QPointer<ReelIdentitySheet>(this), std::move(action), std::move(success));
}

// Static, with all parameters by value, because the sheet may be destroyed while the action is
// awaited. The coroutine frame owns what it needs, and self turns null in that case, so it is
// tested before each use after the wait.
QCoro::Task<> ReelIdentitySheet::runStep(QPointer<ReelIdentitySheet> self, std::function<QCoro::Task<bool>()> action, QString success) {
    try {
        // The action stays in this frame until the end, so whatever its closure captured outlives
        // the task it returns.
        auto task = action();
        const bool changed = co_await std::move(task);
        // False means nothing was changed, and the step then ends without a message.
        if (self && changed && !success.isEmpty()) showAppSnack(self, success);
    } catch (...) {
        if (self) showAppSnack(self, reelProfileMessageFor(std::current_exception()));
    }
    // Reached after success, a silent false and a failure alike, so the form becomes usable again
    // in each case.
    if (self) self->setBusy(false);
}

void ReelIdentitySheet::saveName() {
    auto c = controller_;
    // Copied before run disables the field, and sent just as typed; trimming and checking are not
    // done here.
    const QString typed = name_->text();
    run([c, typed]() -> QCoro::Task<bool> {
        // The inner lambda captures nothing and takes its values as parameters, since parameters
        // are copied into the coroutine frame while captures live in the closure object and would
        // die with it.
        return [](std::shared_ptr<ReelProfileController> c, QString typed) -> QCoro::Task<bool> {
            co_await c->saveDisplayName(typed);
            co_return true;
        }(c, typed);
    }, identitySavedText());
}

void ReelIdentitySheet::useAccountName() {
    auto c = controller_;
    // The field is seeded only once, so a later profile would not empty it; it is cleared here to
    // let the placeholder with the account's name appear.
    name_->clear();
    run([c]() -> QCoro::Task<bool> {
        return [](std::shared_ptr<ReelProfileController> c) -> QCoro::Task<bool> {
            // nullopt stands for having no custom name, which is different from saving an empty
            // one.
            co_await c->saveDisplayName(std::nullopt);
            co_return true;
        }(c);
    }, identitySavedText());
}

void ReelIdentitySheet::useAccountPhoto() {
    auto c = controller_;
    run([c]() -> QCoro::Task<bool> {
        return [](std::shared_ptr<ReelProfileController> c) -> QCoro::Task<bool> {
            // The call brings back nothing to display; the avatar and this button's visibility
            // change when onProfile receives the next profile.
            co_await c->useAccountAvatar();
            co_return true;
        }(c);
    }, identitySavedText());
}

void ReelIdentitySheet::pickPhoto() {
    auto c = controller_;
    // A QPointer, as the sheet may close while the picker is open; the controller then sees null
    // instead of a dangling widget.
    QPointer<QWidget> context(this);
    // Shown only when a photo was actually stored; a cancelled picker says nothing.
    run([c, context]() -> QCoro::Task<bool> { return c->pickAndUploadAvatar(context); }, identitySavedText());
}

// Stays suspended until the overlay delivers its result, so a caller can await the sheet. The
// container is used only before that wait.
QCoro::Task<> showReelIdentitySheet(QWidget* context, di::ProviderContainer& container) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new AppSheetPanel(new ReelIdentitySheet(container), member_look::kGround, 20), 1.0);
    overlay->open();
    co_await ModalOverlay::result(overlay);
}
