/*
 * Shows the account photo and lets the user view, replace or remove it. A short tap opens the
 * viewer, or the picker when there is no photo; a long press, a context-menu event or the camera
 * badge opens a sheet of actions. Sheet and viewer both close with an action as an int, which
 * run() turns back into the matching step. Choosing and removing set busy_, which blocks further
 * input, and run as static coroutines that hold the widget weakly, report through the window and
 * clear busy_ at the end.
 */
#include "app/features/profile/account/presentation/account_editable_avatar.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/profile/account/domain/picked_image.h"
#include "app/features/profile/account/domain/profile_exception.h"
#include "app/features/profile/account/presentation/account_actions_controller.h"
#include "app/features/profile/account/presentation/account_sheet_parts.h"
#include "app/features/profile/account/presentation/avatar_viewer.h"
#include "app/features/profile/common/account_feedback.h"
#include "app/features/profile/common/profile_avatar.h"

namespace {
QString accountAvatarTryAgain() {
    return tr2(QStringLiteral("تعذّر تحديث الصورة، حاول مرة أخرى"), QStringLiteral("Couldn't update the photo, please try again"));
}

// A catch (...) block has no typed exception, so the pointer is rethrown here to get at it. If
// ServerRefusals has a text for the error in the current language, that is shown; no text, or
// something not derived from std::exception, gives the general message.
QString accountAvatarOtherFailure(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        const QString language = RuntimeLocalizations::isEnglish() ? QStringLiteral("en") : QStringLiteral("ar");
        if (auto text = ServerRefusals::forError(x, language)) return *text;
    } catch (...) {
    }
    return accountAvatarTryAgain();
}

}  // namespace

// Builds the sheet's content only. It acts on nothing itself: a tap closes the overlay with the
// chosen action, and sheetTask carries it out afterwards.
QWidget* buildAccountPhotoSheet(ModalOverlay* sheet, bool hasPhoto) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("accountPhotoSheet"));
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 10, 16, 20);
    col->setSpacing(8);
    auto* handle = new QWidget(content);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background:#5A5566;border-radius:2px;"));
    col->addWidget(handle, 0, Qt::AlignHCenter);
    col->addWidget(accountSheetTitle(tr2(QStringLiteral("صورة الحساب"), QStringLiteral("Account photo")), content));
    for (const AccountPhotoSheetRow& r : accountPhotoSheetRows(hasPhoto)) {
        auto* body = new QWidget;
        auto* row = new QHBoxLayout(body);
        row->setSpacing(12);
        const QColor tone = r.destructive ? QColor(0xE2, 0x6B, 0x6B) : QColor(0xD4, 0xB0, 0x74);
        row->addWidget(new AppIconView(symbols::icon(r.icon), 22, tone, body));
        AppTextStyle s;
        s.size = 14.5;
        s.weight = 700;
        // Only the destructive row colours its label too; the others keep the text style's
        // default.
        if (r.destructive) s.color = tone;
        row->addWidget(new AppText(r.label, s, body), 1);
        AppCardOptions o;
        o.radius = 14;
        o.padding = QMargins(14, 12, 14, 12);
        // QVariant carries the enum as an int. sheetTask casts it back to AccountAvatarAction, so
        // both ends must use the same enum.
        const int value = static_cast<int>(r.action);
        o.onTap = [sheet, value] {
            if (sheet) sheet->close(value);
        };
        auto* card = new AppCard(body, o, content);
        card->setObjectName(r.key);
        card->setAccessibleName(r.label);
        col->addWidget(card);
    }
    return content;
}

// With a photo the rows are view, change, remove; without one only "Choose a photo" remains, since
// there is nothing to show or remove.
std::vector<AccountPhotoSheetRow> accountPhotoSheetRows(bool hasPhoto) {
    std::vector<AccountPhotoSheetRow> rows;
    if (hasPhoto)
        rows.push_back({QStringLiteral("accountPhotoView"), QStringLiteral("fullscreen"), tr2(QStringLiteral("عرض الصورة"), QStringLiteral("View photo")),
                        AccountAvatarAction::view});
    rows.push_back({QStringLiteral("accountPhotoChoose"), QStringLiteral("photo_library"),
                    hasPhoto ? tr2(QStringLiteral("تغيير صورة الحساب"), QStringLiteral("Change account photo"))
                             : tr2(QStringLiteral("اختيار صورة"), QStringLiteral("Choose a photo")),
                    AccountAvatarAction::choose});
    if (hasPhoto)
        rows.push_back({QStringLiteral("accountPhotoRemove"), QStringLiteral("delete_outline"),
                        tr2(QStringLiteral("إزالة الصورة"), QStringLiteral("Remove photo")), AccountAvatarAction::remove, true});
    return rows;
}

// Picker codes with a clear cause get their own text; "avatar_failed" and unknown codes get the
// general one. The 5 MB here is only wording, so it has to be kept in line with the limit the
// picker applies.
QString accountAvatarPickerMessage(const QString& code) {
    if (code == QLatin1String("avatar_unsupported"))
        return tr2(QStringLiteral("نوع الصورة غير مدعوم. استخدم JPG أو PNG أو WEBP"), QStringLiteral("Unsupported image type. Use JPG, PNG, or WEBP"));
    if (code == QLatin1String("avatar_too_large"))
        return tr2(QStringLiteral("حجم الصورة كبير جدًّا. الحدّ الأقصى ٥ ميغابايت"), QStringLiteral("Image too large. The maximum is 5 MB"));
    return accountAvatarTryAgain();
}

AccountEditableAvatar::AccountEditableAvatar(di::ProviderContainer& container, AccountProfile profile, std::optional<QString> name,
                                             QWidget* parent)
    : QWidget(parent), container_(&container), profile_(std::move(profile)), name_(std::move(name)) {
    setObjectName(QStringLiteral("accountEditableAvatar"));
    // Leaves 4 pixels around the photo on each side, which is why the avatar is moved to (4, 4).
    setFixedSize(kSize + 8, kSize + 8);
    setCursor(Qt::PointingHandCursor);
    // Without a photo the URL is passed as absent, even if the profile holds some value there. The
    // tag is the same one viewerTask gives the viewer.
    avatar_ = new ProfileAvatar(name_, hasPhoto() ? profile_.avatarUrl : std::nullopt, kSize, kHeroTag, this);
    avatar_->move(4, 4);
    // Lets presses on the photo fall through to this widget, whose handlers tell a tap from a long
    // press.
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(hasPhoto() ? tr2(QStringLiteral("عرض الصورة"), QStringLiteral("View photo"))
                                 : tr2(QStringLiteral("اختيار صورة"), QStringLiteral("Choose a photo")));
    auto* badge = new QPushButton(this);
    badge->setObjectName(QStringLiteral("accountAvatarBadge"));
    badge->setFixedSize(28, 28);
    badge->setCursor(Qt::PointingHandCursor);
    badge->setIcon(symbols::icon(u"photo_camera", QColor(0x1D, 0x1A, 0x24)));
    badge->setIconSize(QSize(16, 16));
    badge->setStyleSheet(QStringLiteral("QPushButton{background:#D4B074;border:2px solid #1D1A24;border-radius:14px;}"));
    const QString badgeLabel = tr2(QStringLiteral("تغيير صورة الحساب"), QStringLiteral("Change account photo"));
    badge->setAccessibleName(badgeLabel);
    badge->setToolTip(badgeLabel);
    // At the bottom corner on the end side.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Worked out by hand, as no layout places the badge: right-to-left puts it at x = 0, otherwise
    // at the width minus 28. This is done once, which suffices for the fixed size.
    badge->move(rtl ? 0 : width() - badge->width(), height() - badge->height());
    connect(badge, &QPushButton::clicked, this, [this] { openSheet(); });
    badge_ = badge;
    longPress_ = new QTimer(this);
    longPress_->setSingleShot(true);
    longPress_->setInterval(500);
    connect(longPress_, &QTimer::timeout, this, [this] {
        // Marked before the sheet opens, so the release that follows is not taken for a tap as
        // well.
        longPressed_ = true;
        openSheet();
    });
}

// The badge is disabled directly; taps, long presses and menu events are stopped by the busy_
// checks in their own paths.
void AccountEditableAvatar::setBusy(bool busy) {
    busy_ = busy;
    badge_->setEnabled(!busy);
    update();
}

void AccountEditableAvatar::mousePressEvent(QMouseEvent* e) {
    // Leaves the timer stopped for an ignored press, so its release is ignored too.
    if (busy_ || e->button() != Qt::LeftButton) return;
    longPressed_ = false;
    longPress_->start();
}

void AccountEditableAvatar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Has to be read before stop(), which would make every press look long. Released after 200 ms
    // the timer still runs and it is a tap; after 600 ms it has fired at 500 and the sheet is
    // already open.
    const bool wasLong = longPressed_ || !longPress_->isActive();
    longPress_->stop();
    // Letting go outside the widget cancels the tap.
    if (busy_ || wasLong || !rect().contains(e->position().toPoint())) return;
    onTap();
}

void AccountEditableAvatar::contextMenuEvent(QContextMenuEvent* e) {
    // Accepting keeps the event from travelling on to a parent's context menu.
    e->accept();
    openSheet();
}

void AccountEditableAvatar::paintEvent(QPaintEvent*) {
    if (!busy_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(4, 4, kSize, kSize);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 140));
    p.drawEllipse(disc);
    QPen ring(QColor(0xD4, 0xB0, 0x74));
    ring.setWidthF(2.5);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree: start at 90 degrees, the top, and sweep 270
    // clockwise, as the minus sign says. The box is 22 by 22 around the disc's centre.
    p.drawArc(QRectF(disc.center() - QPointF(11, 11), QSizeF(22, 22)), 90 * 16, -270 * 16);
}

void AccountEditableAvatar::onTap() {
    if (busy_) return;
    if (hasPhoto()) openViewer();
    else choose();
}

// Guards every way into the sheet, the long-press timer and the menu event included. The dropped
// task runs on by itself.
void AccountEditableAvatar::openSheet() {
    if (busy_) return;
    auto t = sheetTask(QPointer<AccountEditableAvatar>(this), hasPhoto());
    Q_UNUSED(t);
}

QCoro::Task<> AccountEditableAvatar::sheetTask(QPointer<AccountEditableAvatar> self, bool hasPhoto) {
    auto sheet = showAppBottomSheet(
        self, [hasPhoto](ModalOverlay* overlay) { return buildAccountPhotoSheet(overlay, hasPhoto); }, QColor::fromRgba(kAccountSheetBackground));
    const std::optional<QVariant> picked = co_await std::move(sheet);
    // Nothing picked means the sheet was dismissed. The widget may also have been destroyed while
    // it was open, so it is tested before run().
    if (!self || !picked) co_return;
    self->run(static_cast<AccountAvatarAction>(picked->toInt()));
}

// The common end of sheet and viewer; each step checks again whether it may run, as things can
// change while either is open.
void AccountEditableAvatar::run(std::optional<AccountAvatarAction> action) {
    if (!action) return;
    switch (*action) {
        case AccountAvatarAction::view: openViewer(); break;
        case AccountAvatarAction::choose: choose(); break;
        case AccountAvatarAction::remove: remove(); break;
    }
}

void AccountEditableAvatar::openViewer() {
    // Must come first: avatarUrl is dereferenced below.
    if (!hasPhoto()) return;
    // A missing or blank name, such as "  ", gives the general title instead of an empty one.
    const QString title = name_ && !name_->trimmed().isEmpty() ? *name_ : tr2(QStringLiteral("صورة الحساب"), QStringLiteral("Account photo"));
    auto t = viewerTask(QPointer<AccountEditableAvatar>(this), profile_.avatarUrl->trimmed(), title);
    Q_UNUSED(t);
}

QCoro::Task<> AccountEditableAvatar::viewerTask(QPointer<AccountEditableAvatar> self, QString url, QString title) {
    // Uses the same enum values as the sheet, so run() needs no case of its own for the viewer.
    std::vector<AvatarViewerAction> actions{
        {QStringLiteral("edit"), tr2(QStringLiteral("تعديل"), QStringLiteral("Edit")), static_cast<int>(AccountAvatarAction::choose), false},
        {QStringLiteral("delete_outline"), tr2(QStringLiteral("إزالة الصورة"), QStringLiteral("Remove photo")),
         static_cast<int>(AccountAvatarAction::remove), true},
    };
    auto viewer = showAvatarViewer(self, kHeroTag, url, title, std::move(actions));
    const std::optional<QVariant> picked = co_await std::move(viewer);
    if (!self || !picked) co_return;
    self->run(static_cast<AccountAvatarAction>(picked->toInt()));
}

void AccountEditableAvatar::choose() {
    if (busy_) return;
    // Set before the task is made: the coroutine runs at once up to its first wait, and if it
    // ended there its setBusy(false) must be the last word.
    setBusy(true);
    auto t = chooseTask(QPointer<AccountEditableAvatar>(this), container_->read(accountActionsControllerProvider));
    Q_UNUSED(t);
}

QCoro::Task<> AccountEditableAvatar::chooseTask(QPointer<AccountEditableAvatar> self, std::shared_ptr<AccountActionsController> actions) {
    // Stays empty when changeAccountAvatar returns false, so closing the picker shows no message.
    std::optional<QString> message;
    AccountFeedbackTone tone = AccountFeedbackTone::error;
    // Fetched before the wait, so the outcome can still be shown in the window if the avatar
    // widget is gone by then.
    QPointer<QWidget> host = self ? self->window() : nullptr;
    try {
        auto change = actions->changeAccountAvatar(self);
        if (co_await std::move(change)) {
            message = tr2(QStringLiteral("تم تحديث صورة حسابك"), QStringLiteral("Your account photo was updated"));
            tone = AccountFeedbackTone::success;
        }
    } catch (const AccountAvatarException& e) {
        // Picker errors have their own type and exact texts; repository errors get the general
        // one, and only the rest are looked up in ServerRefusals.
        message = accountAvatarPickerMessage(e.code());
    } catch (const ProfileException&) {
        message = accountAvatarTryAgain();
    } catch (...) {
        message = accountAvatarOtherFailure(std::current_exception());
    }
    if (message && host) showAccountSnack(host, *message, tone);
    // Every exception from the change is caught above, so success, cancel and failure all come
    // through here and free the widget again.
    if (self) self->setBusy(false);
}

void AccountEditableAvatar::remove() {
    if (busy_) return;
    setBusy(true);
    auto t = removeTask(QPointer<AccountEditableAvatar>(this), container_->read(accountActionsControllerProvider));
    Q_UNUSED(t);
}

// Like chooseTask, but there is no picker: no cancelled outcome and no AccountAvatarException to
// tell apart. Each path sets a message, so only the window needs checking before it is shown.
QCoro::Task<> AccountEditableAvatar::removeTask(QPointer<AccountEditableAvatar> self, std::shared_ptr<AccountActionsController> actions) {
    QString message;
    AccountFeedbackTone tone = AccountFeedbackTone::error;
    QPointer<QWidget> host = self ? self->window() : nullptr;
    try {
        auto removal = actions->removeAccountAvatar();
        co_await std::move(removal);
        message = tr2(QStringLiteral("تمت إزالة صورة حسابك"), QStringLiteral("Your account photo was removed"));
        tone = AccountFeedbackTone::success;
    } catch (const ProfileException&) {
        message = accountAvatarTryAgain();
    } catch (...) {
        message = accountAvatarOtherFailure(std::current_exception());
    }
    if (host) showAccountSnack(host, message, tone);
    if (self) self->setBusy(false);
}
