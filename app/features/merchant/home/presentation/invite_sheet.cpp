/*
 * Draws the selling choices for one product as tappable rows and runs the asynchronous work behind
 * them. render() turns mode_, busy_ and the typed text into widgets, so a change to that state
 * must be followed by a call to it. The link and named-invitation paths go through ensureDeal(),
 * which keeps the created deal in deal_ for reuse; the shelf link and the picture card need no
 * deal. The waiting actions hold busy_ while they run, and because the sheet can be destroyed
 * meanwhile, they check a QPointer to it before touching its members again.
 */
#include "app/features/merchant/home/presentation/invite_sheet.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/future_refresh.h"
#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/app_routes.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/merchant/books/data/merchant_repository.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/merchant/home/domain/home_rules.h"
#include "app/features/merchant/home/presentation/product_pieces.h"
#include "app/features/merchant/home/presentation/share_card.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/platform/platform_providers.h"
#include "app/platform/share_service.h"

namespace merchant_home {

namespace {

// Building a QColor from a QRgb ignores the alpha byte, so this is solid gold; paintEvent sets its
// own alpha for the tint.
const QColor kInviteGold(0xFFD4B074);

// A card: gold icon, bold title over a small grey subtitle, a chevron along the reading
// direction. Selected: gold tint and border. Without an action it takes no taps.
class InviteOption : public QWidget {
public:
    // The row is fixed once built: selection and action are set only here, and a change of either
    // means a new row from render().
    InviteOption(const QString& key, const QString& icon, const QString& title, const QString& subtitle, bool selected, std::function<void()> onTap)
        : selected_(selected), onTap_(std::move(onTap)) {
        setObjectName(key);
        setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(new AppIconView(symbols::icon(icon, kInviteGold), 22, kInviteGold));
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        col->addWidget(domain_look::text(title, 14, 800, 2, domain_look::textMain()));
        col->addWidget(domain_look::text(subtitle, 11, 400, 3, domain_look::textSecondary()));
        row->addLayout(col, 1);
        // The application's layout direction decides, not this widget's: right-to-left gives
        // chevron_left, anything else chevron_right.
        const QString chevron = QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
        row->addWidget(new AppIconView(symbols::icon(chevron, domain_look::textMuted()), 18, domain_look::textMuted()));
        // An empty function disables the whole row, children included. This is how render() locks
        // the choices while an action is running.
        setEnabled(static_cast<bool>(onTap_));
    }
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The inset is half of the widest pen: a 1.6 stroke is centred on the path and reaches 0.8
        // outwards, so a selected border just fits inside the widget instead of being clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(0.8, 0.8, -0.8, -0.8), 12, 12);
        QColor fill = kInviteGold;
        fill.setAlphaF(0.12);
        p.fillPath(path, selected_ ? fill : domain_look::panelFill());
        p.setPen(QPen(selected_ ? kInviteGold : domain_look::panelBorder(), selected_ ? 1.6 : 1.0));
        p.drawPath(path);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Only a left release inside the row counts, so dragging off before letting go cancels the
        // tap. The callback usually leads to render(), which clears this very row from the layout,
        // so nothing here may follow the call.
        if (e->button() == Qt::LeftButton && onTap_ && rect().contains(e->position().toPoint())) onTap_();
    }

private:
    bool selected_;
    std::function<void()> onTap_;
};

}  // namespace

// The container is kept by reference and must outlive the sheet. The product is the sheet's own
// copy, so its title and id stay the same for the whole opening.
ReadyDealInviteSheet::ReadyDealInviteSheet(di::ProviderContainer& c, MerchantProduct product, ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent), container_(c), product_(std::move(product)), overlay_(overlay) {
    setObjectName(QStringLiteral("readyDealInviteSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(10);
    options_ = new QVBoxLayout;
    options_->setContentsMargins(0, 0, 0, 0);
    options_->setSpacing(8);
    col->addLayout(options_);
    // The field and the send button live outside options_, because render() empties that layout on
    // each keystroke; inside it, the typed text and the focus would be lost.
    fieldBox_ = new QWidget;
    auto* f = new QVBoxLayout(fieldBox_);
    f->setContentsMargins(0, 0, 0, 0);
    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("inviteValueField"));
    // Phone and account numbers are entered left to right even when the interface is Arabic.
    field_->setLayoutDirection(Qt::LeftToRight);
    field_->setMinimumHeight(40);
    f->addWidget(field_);
    send_ = new QPushButton(tr2(QStringLiteral("أرسل الدعوة"), QStringLiteral("Send invitation")));
    send_->setObjectName(QStringLiteral("inviteSendButton"));
    send_->setMinimumHeight(42);
    styleAsGoldButton(send_);
    send_->setDefault(true);
    f->addWidget(send_);
    fieldBox_->hide();
    col->addWidget(fieldBox_);
    col->addStretch(1);
    // Each edit renders again, which is what switches the send button on and off as the text
    // becomes filled or blank.
    connect(field_, &QLineEdit::textChanged, this, [this] { render(); });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (!busy_) sendNamed();
    });
    // The returned task is dropped here, as it is in the row callbacks, so no caller sees a
    // failure; the actions catch their own exceptions and report them in a snack.
    connect(send_, &QPushButton::clicked, this, [this] { sendNamed(); });
    render();
}

// Rebuilds the choice rows from scratch and brings the lasting field and button in line with the
// current state. It runs on construction, on typing, on a mode change, and at the start and end of
// a waiting action.
void ReadyDealInviteSheet::render() {
    // The call often comes from a tapped row's own mouse handler, so the old rows must not be
    // deleted on the spot.
    clearLayoutLater(options_);
    const bool idle = !busy_;
    // While busy, each action is swapped for an empty function, which makes InviteOption disable
    // itself. The flag is copied because the rows are rebuilt whenever it changes.
    auto tap = [idle](std::function<void()> f) { return idle ? f : std::function<void()>(); };
    const QString title = product_.title;
    options_->addWidget(new InviteOption(
        QStringLiteral("shareProductCard"), QStringLiteral("qr_code_2"), tr2(QStringLiteral("بطاقة المنتج بصورة"), QStringLiteral("Product picture card")),
        tr2(QStringLiteral("صورة المنتج وسعره ورمز يفتحه للشراء بضمان — للحالة والمجموعات والطباعة"),
            QStringLiteral("The product, its price and a code that opens it for escrow purchase — for status, groups and print")),
        false, tap([this] { openPictureCard(); })));
    options_->addWidget(new InviteOption(
        QStringLiteral("shareShelfLink"), QStringLiteral("storefront"), tr2(QStringLiteral("رابط السلعة لكلّ الناس"), QStringLiteral("Product link for everyone")),
        tr2(QStringLiteral("رابط دائم تنشره في واتساب أو فيسبوك: يشتري منه أيّ عدد من الناس، كلّ واحد بصفقته وضمانه"),
            QStringLiteral("A permanent link to post on WhatsApp or Facebook: any number of people can buy, each with their own protected deal")),
        false, tap([this] { shareShelf(); })));
    // Above this line are the ways to sell that create no deal here; the choices below it all use
    // the one deal from ensureDeal().
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    options_->addWidget(rule);
    options_->addWidget(domain_look::text(tr2(QStringLiteral("ادعُ مشتريًا إلى هذه الصفقة"), QStringLiteral("Invite a buyer to this deal")), 15, 800, 1,
                                          domain_look::textMain()));
    options_->addWidget(domain_look::text(tr2(QStringLiteral("تُنشأ صفقةٌ بسعر «") + title + QStringLiteral("» كما هو الآن، وتبقى الدعوة ثلاثة أيّام."),
                                              QStringLiteral("A deal is created at the current price of «") + title +
                                                  QStringLiteral("», and the invitation lasts three days.")),
                                          12, 400, 3, domain_look::textSecondary()));
    options_->addWidget(new InviteOption(QStringLiteral("inviteByLink"), QStringLiteral("link"), tr2(QStringLiteral("بالرابط"), QStringLiteral("By link")),
                                         tr2(QStringLiteral("لشخص واحد، وتنتهي بعد ثلاثة أيّام"), QStringLiteral("For one person; it expires in three days")), false,
                                         tap([this] { shareLink(); })));
    options_->addWidget(new InviteOption(QStringLiteral("inviteByPhone"), QStringLiteral("phone"), tr2(QStringLiteral("برقم الهاتف"), QStringLiteral("By phone number")),
                                         tr2(QStringLiteral("يصله إشعارٌ داخل CorvelPay"), QStringLiteral("They get a notification in CorvelPay")),
                                         mode_ == InviteMode::phone, tap([this] { setMode(InviteMode::phone); })));
    options_->addWidget(new InviteOption(QStringLiteral("inviteByAccount"), QStringLiteral("badge"), tr2(QStringLiteral("برقم الحساب"), QStringLiteral("By account number")),
                                         tr2(QStringLiteral("بلا كشف رقم هاتفه"), QStringLiteral("Without revealing their phone")), mode_ == InviteMode::account,
                                         tap([this] { setMode(InviteMode::account); })));
    // The sheet may already be on screen when new rows are added, so they are shown explicitly. An
    // item that holds no widget gives null and is skipped.
    for (int i = 0; i < options_->count(); ++i)
        if (QWidget* w = options_->itemAt(i)->widget()) workspace_ui::showWithParent(w);
    fieldBox_->setVisible(mode_ != InviteMode::none);
    field_->setPlaceholderText(mode_ == InviteMode::account ? tr2(QStringLiteral("رقم الحساب (KX-XXXXXX)"), QStringLiteral("Account number (KX-XXXXXX)"))
                                                            : tr2(QStringLiteral("رقم هاتف المشتري"), QStringLiteral("Buyer's phone number")));
    field_->setInputMethodHints(mode_ == InviteMode::phone ? Qt::ImhDialableCharactersOnly : Qt::ImhNone);
    // Blank input counts as empty: three spaces trim to nothing and leave the button off.
    // sendNamed() applies the same trim and tests again, since the return key does not go through
    // the button.
    send_->setEnabled(!busy_ && !field_->text().trimmed().isEmpty());
    symbols::setButtonIcon(send_, busy_ ? QStringLiteral("hourglass_top") : QStringLiteral("send"));
}

// Switching also empties the field, so a phone number typed earlier cannot be sent as an account
// number. Choosing the mode that is already active clears it too.
void ReadyDealInviteSheet::setMode(InviteMode mode) {
    mode_ = mode;
    // Without the block, clear() would emit textChanged and render once more just before the
    // render() below.
    field_->blockSignals(true);
    field_->clear();
    field_->blockSignals(false);
    render();
    // Focus comes after render(), because the field's box is hidden until a mode has been chosen.
    field_->setFocus();
}

// The overlay is held weakly, so closing is a no-op once it has gone.
void ReadyDealInviteSheet::closeSheet() {
    if (overlay_) overlay_->close(QVariant(true));
}

// Starts no busy state and leaves this sheet open underneath.
void ReadyDealInviteSheet::openPictureCard() { showProductShareCardSheet(this, container_, product_); }

// Returns the stored deal, or creates one and stores it. It has no guard against two overlapping
// calls, which would both find deal_ empty and create two deals; callers must set busy_ first. If
// creation throws, deal_ stays empty and the next attempt asks again.
QCoro::Task<ReadyDealInvite> ReadyDealInviteSheet::ensureDeal() {
    if (deal_) co_return ReadyDealInvite(*deal_);
    QPointer<ReadyDealInviteSheet> self(this);
    std::shared_ptr<MerchantStoreRepository> repo = container_.read(merchantStoreRepositoryProvider);
    auto t = repo->createInviteDeal(product_.id);
    ReadyDealInvite made = co_await std::move(t);
    // The result is still returned when the sheet has gone, but there is no longer a member to
    // store it in.
    if (self) deal_ = made;
    co_return made;
}

QCoro::Task<void> ReadyDealInviteSheet::shareLink() {
    if (busy_) co_return;
    QPointer<ReadyDealInviteSheet> self(this);
    // Looked up before the first wait, while the sheet is certain to be there to search from.
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    auto share = container_.read(platform::shareServiceProvider);
    busy_ = true;
    render();
    try {
        auto t = ensureDeal();
        const ReadyDealInvite deal = co_await std::move(t);
        if (self) {
            auto s = share->shareText(this, inviteLinkText(product_.title, deal.shareLink));
            co_await std::move(s);
            if (self) closeSheet();
        }
    } catch (...) {
        // A failure after the deal was made, such as in sharing, leaves deal_ filled, so trying
        // again shares the same link.
        if (self && snacks) snacks->show(actionFailedText());
    }
    // Reached after success as well as failure. Once the widget is deleted, neither busy_ nor the
    // layouts may be touched.
    if (!self) co_return;
    busy_ = false;
    render();
}

QCoro::Task<void> ReadyDealInviteSheet::sendNamed() {
    // The text and, below, the mode are copied before waiting, so the invitation goes to what was
    // entered at the moment of sending.
    const QString value = field_->text().trimmed();
    if (value.isEmpty() || busy_ || mode_ == InviteMode::none) co_return;
    QPointer<ReadyDealInviteSheet> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    std::shared_ptr<MerchantStoreRepository> repo = container_.read(merchantStoreRepositoryProvider);
    const InviteMode mode = mode_;
    busy_ = true;
    render();
    try {
        auto t = ensureDeal();
        const ReadyDealInvite deal = co_await std::move(t);
        if (self) {
            // Exactly one recipient is filled in: an account number goes in the second argument, a
            // phone number in the third, and the other stays nullopt.
            auto send = mode == InviteMode::phone ? repo->inviteToDeal(deal.tradeId, std::nullopt, value) : repo->inviteToDeal(deal.tradeId, value, std::nullopt);
            co_await std::move(send);
            if (self) {
                closeSheet();
                if (snacks)
                    snacks->show(tr2(QStringLiteral("أُرسلت الدعوة — تظهر عنده وتنتظر قبوله"), QStringLiteral("Invitation sent — it appears for them, awaiting acceptance")));
            }
        }
    } catch (...) {
        if (self && snacks) snacks->show(actionFailedText());
    }
    if (!self) co_return;
    busy_ = false;
    render();
}

// Shares the product's showroom address, which needs the store's slug from the stats but creates
// no deal.
QCoro::Task<void> ReadyDealInviteSheet::shareShelf() {
    if (busy_) co_return;
    QPointer<ReadyDealInviteSheet> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    di::ProviderContainer* c = &container_;
    auto share = c->read(platform::shareServiceProvider);
    busy_ = true;
    render();
    try {
        auto statsTask = di::settledFutureValue(*c, merchantStatsProvider);
        const std::optional<MerchantStats> stats = co_await std::move(statsTask);
        // Missing stats are turned into an exception so that they end in the same failure message
        // as a failed share.
        if (!stats) throw MerchantDataException(QStringLiteral("unavailable"));
        // A store without an address is not an error: the merchant is told so and the sheet stays
        // open for the other choices.
        if (!stats->businessSlug || stats->businessSlug->isEmpty()) {
            if (snacks) snacks->show(noStoreYetText());
        } else if (self) {
            auto s = share->shareText(this, productShareText(product_.title, AppRoutes::showroomShareUrl(*stats->businessSlug, product_.id)));
            co_await std::move(s);
            if (self) closeSheet();
        }
    } catch (...) {
        if (self && snacks) snacks->show(actionFailedText());
    }
    if (!self) co_return;
    busy_ = false;
    render();
}

QCoro::Task<void> showReadyDealInviteSheet(QWidget* context, di::ProviderContainer& c, MerchantProduct product) {
    di::ProviderContainer* container = &c;
    // The builder captures a pointer and a product copy rather than this function's reference
    // parameter. It passes the overlay on so that the sheet can close itself; the value it closes
    // with is not used here.
    auto sheet = showAppBottomSheet(
        context, [container, product](ModalOverlay* overlay) -> QWidget* { return new ReadyDealInviteSheet(*container, product, overlay); },
        QColor::fromRgba(AppColors::palette().surface));
    co_await std::move(sheet);
}

}  // namespace merchant_home
