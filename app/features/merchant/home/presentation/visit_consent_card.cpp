/*
 * Builds the card that lists a deal's waiting visit requests and sends the holder's yes or no for
 * each. The card listens to the asks of one trade and makes a fresh tile for each ask whenever a
 * list arrives. A tile turns its two buttons into one coroutine, answer(), which asks for
 * confirmation before a refusal, locks the tile, sends the reply and then invalidates the same
 * provider the card listens to. Tiles therefore never remove themselves: the reloaded list decides
 * which remain.
 */
#include "app/features/merchant/home/presentation/visit_consent_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/bidi_text.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/home/presentation/product_pieces.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/core/widgets/shown_with_holder.h"
#include "app/core/widgets/gold_cta_button.h"

namespace merchant_home {

namespace {

// Built from a QRgb, which QColor reads without its alpha byte, so both colours are opaque; the
// frame sets its own transparency when it paints.
const QColor kConsentWarning(0xFFFFAB40);
const QColor kConsentError(0xFFE26B6B);

// The tile's frame in the warning colour.
class ConsentFrame : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The inset keeps the whole outline inside the widget: a pen 1.2 wide reaches 0.6 to each
        // side of the path. In a frame 100 wide the path runs from 0.7 to 99.3 and the stroke
        // covers 0.1 to 99.9, so no edge is cut off.
        path.addRoundedRect(QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7), 14, 14);
        // A copy takes the low alpha, so the outline drawn after the fill keeps the full colour.
        QColor fill = kConsentWarning;
        fill.setAlphaF(0.08);
        p.fillPath(path, fill);
        p.setPen(QPen(kConsentWarning, 1.2));
        p.drawPath(path);
    }
};

}  // namespace

VisitConsentTile::VisitConsentTile(di::ProviderContainer& c, VisitConsentAsk request, QString tradeId, QWidget* parent)
    : QWidget(parent), container_(c), request_(std::move(request)), tradeId_(std::move(tradeId)) {
    // The request id goes into the names of the tile, the checkbox and both buttons, which tells
    // several tiles on one card apart. It is read from request_ because the parameter has already
    // been moved from.
    setObjectName(QStringLiteral("visitConsent_") + request_.id);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new ConsentFrame;
    outer->addWidget(frame);
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(new AppIconView(symbols::icon(u"home", kConsentWarning), 20, kConsentWarning));
    head->addWidget(domain_look::text(tr2(QStringLiteral("خبير يطلب زيارة السلعة"), QStringLiteral("An expert asks to visit the item")), 14, 800, 1,
                                      domain_look::textMain()),
                    1);
    col->addLayout(head);
    col->addWidget(domain_look::text(tr2(QStringLiteral("طُلب فحص السلعة في مكانها، والسلعة الآن معك، فلا يأتي الخبير إلّا بإذنك."),
                                         QStringLiteral("An inspection was asked for where the item is. The item is with you, so the expert only comes with your permission.")),
                                     12, 400, 4, domain_look::textSecondary()));
    // An empty name counts as no name, so the line never ends after the label. A given name is
    // isolated so that a Latin name inside the Arabic line, or the reverse, doesn't reorder the
    // text around it.
    const QString expert = request_.expertName && !request_.expertName->isEmpty()
                               ? tr2(QStringLiteral("الخبير: "), QStringLiteral("Expert: ")) + bidi::isolate(*request_.expertName)
                               : tr2(QStringLiteral("لم يُختر الخبير بعد — سيُختار من عروض الخبراء."),
                                     QStringLiteral("No expert chosen yet — one will be chosen from the experts\u2019 offers."));
    QWidget* who = domain_look::text(expert, 12, 700, 2, domain_look::textMain());
    who->setObjectName(QStringLiteral("visitConsentExpert"));
    col->addWidget(who);
    film_ = new QCheckBox(tr2(QStringLiteral("أسمح للخبير بالتصوير"), QStringLiteral("Allow the expert to film")));
    film_->setObjectName(QStringLiteral("allowFilming_") + request_.id);
    // Checked before the signal is connected, so the handler doesn't run for this first value.
    // allowFilming_ also starts as true in the class; a new default must be changed in both
    // places.
    film_->setChecked(true);
    connect(film_, &QCheckBox::toggled, this, [this](bool on) { allowFilming_ = on; });
    col->addWidget(film_);
    col->addWidget(domain_look::text(tr2(QStringLiteral("يصوّر السلعة فقط، بلا عنوان ولا وجوه. إن أطفأته يكتب الخبير تقريره ويسجّله صوتيًّا بلا صور."),
                                         QStringLiteral("The item only — no address and no faces. If you switch it off, the expert writes and records a voice report without pictures.")),
                                     11, 400, 4, domain_look::textMuted()));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    grant_ = new QPushButton(tr2(QStringLiteral("أسمح بالزيارة"), QStringLiteral("Allow the visit")));
    grant_->setObjectName(QStringLiteral("grantVisit_") + request_.id);
    grant_->setDefault(true);
    grant_->setMinimumHeight(38);
    styleAsGoldButton(grant_);
    refuse_ = new QPushButton(tr2(QStringLiteral("أرفض"), QStringLiteral("Refuse")));
    refuse_->setObjectName(QStringLiteral("refuseVisit_") + request_.id);
    refuse_->setMinimumHeight(38);
    // One arg() fills both %1 marks, giving the text and the border the same colour.
    refuse_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 8px; }").arg(kConsentError.name()));
    row->addWidget(grant_, 1);
    row->addWidget(refuse_, 1);
    col->addLayout(row);
    connect(grant_, &QPushButton::clicked, this, [this] { answer(true); });
    connect(refuse_, &QPushButton::clicked, this, [this] { answer(false); });
}

// Goes through the checkbox, so the toggled handler updates allowFilming_ and the two can't
// differ. Setting the value it already has emits nothing.
void VisitConsentTile::setAllowFilming(bool allow) { film_->setChecked(allow); }

// Puts busy_ onto the three controls; it must be called after each change of busy_.
void VisitConsentTile::render() {
    film_->setEnabled(!busy_);
    grant_->setEnabled(!busy_);
    refuse_->setEnabled(!busy_);
}

// Sends the holder's answer once; while one is being sent, further calls return at once. The tile
// can be deleted during either wait, so what is needed afterwards is copied to locals and self is
// tested before a member is touched again.
QCoro::Task<void> VisitConsentTile::answer(bool grant) {
    if (busy_) co_return;
    QPointer<VisitConsentTile> self(this);
    QPointer<AppSnackHost> snacks = AppSnackHost::of(this);
    di::ProviderContainer* c = &container_;
    const QString tradeId = tradeId_;
    if (!grant) {
        AppConfirmDialogOptions o;
        o.message = tr2(QStringLiteral("لن يستطيع الخبير فحص السلعة في مكانها، ولا رجوع عن الرفض. هل ترفض الزيارة؟"),
                        QStringLiteral("The expert will not be able to inspect the item where it is, and a refusal cannot be undone. Refuse the visit?"));
        o.cancelLabel = tr2(QStringLiteral("تراجع"), QStringLiteral("Cancel"));
        o.confirmLabel = tr2(QStringLiteral("أرفض"), QStringLiteral("Refuse"));
        o.confirmColor = kConsentError;
        o.accentColor = kConsentError;
        ModalOverlay* dialog = openAppConfirmDialog(this, o);
        // Gives this confirm button a name of its own, so it can be told from other confirm
        // dialogs.
        if (QWidget* confirm = dialog->findChild<QWidget*>(QStringLiteral("appConfirmConfirm"))) confirm->setObjectName(QStringLiteral("confirmRefuseVisit"));
        const std::optional<QVariant> answer = co_await ModalOverlay::result(dialog);
        // No result counts as a cancel, just like a false one, and nothing has been locked or sent
        // yet.
        if (!answer || !answer->toBool() || !self) co_return;
    }
    std::shared_ptr<VisitConsents> consents = c->read(merchantVisitConsentsProvider);
    // Read after the dialog has closed, so the choice sent is the one that stands at that moment.
    const bool film = allowFilming_;
    busy_ = true;
    render();
    try {
        // The call itself is inside the try as well, so a throw before the first wait also unlocks
        // the tile.
        auto t = consents->answer(request_.id, film, grant);
        co_await std::move(t);
    } catch (...) {
        // Every failure: the tile stays with its choices.
        if (!self) co_return;
        busy_ = false;
        render();
        if (snacks) snacks->show(tr2(QStringLiteral("تعذّر إرسال ردّك."), QStringLiteral("Your answer could not be sent.")));
        co_return;
    }
    // The message depends only on the snack host, so the holder still gets it when the tile has
    // gone meanwhile.
    if (snacks) snacks->show(grant ? tr2(QStringLiteral("سمحتَ بالزيارة."), QStringLiteral("You allowed the visit."))
                                   : tr2(QStringLiteral("رفضتَ الزيارة."), QStringLiteral("You refused the visit.")));
    // Busy stays on until the reloaded list takes the tile away.
    if (self) c->invalidate(visitConsentAsksProvider(tradeId));
}

VisitConsentCard::VisitConsentCard(di::ProviderContainer& c, QString tradeId, QWidget* parent)
    : QWidget(parent), container_(c), tradeId_(std::move(tradeId)) {
    setObjectName(QStringLiteral("visitConsentCard"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    // Hidden until a list with at least one ask arrives.
    hide();
    using Asks = di::AsyncValue<std::vector<VisitConsentAsk>>;
    // column_ is ready before this binding because the callback fills it.
    di::bindTo<Asks, QString>(bindings_, c, visitConsentAsksProvider(tradeId_), [this](const Asks& v) {
        // Only a first load, with nothing to show yet, is skipped; a reload that still carries
        // data goes on.
        if (v.isLoading() && !v.hasData()) return;
        // An error wins over data that came with it: the list becomes empty and the card hides.
        // With two asks and no error, two tiles are built and the card shows.
        const std::vector<VisitConsentAsk> asks = v.hasError() || !v.hasData() ? std::vector<VisitConsentAsk>{} : *v.data();
        clearLayoutLater(column_);
        for (const VisitConsentAsk& a : asks) {
            auto* tile = new VisitConsentTile(container_, a, tradeId_);
            column_->addWidget(tile);
            workspace_ui::showWithParent(tile);
        }
        widgets::setShownWithHolder(this, !asks.empty());
    });
}

// Counts layout items, which equals tiles only as long as nothing else is added to column_.
int VisitConsentCard::tileCount() const { return column_->count(); }

}  // namespace merchant_home
