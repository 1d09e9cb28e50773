/*
 * Builds two settings pages, one for deal preferences and one for the payout account, both fed by
 * the same controller state. Each page listens to that state and queues a rebuild on a change; the
 * rebuild clears the body and draws it again from the state and from the user's edits, which live
 * in members of the page. The first loaded bundle fills those members once, so later redraws keep
 * what was typed or chosen. A save checks the members, sets a busy flag, redraws, waits for the
 * controller, then lowers the flag and redraws. Where a coroutine touches the page after a wait,
 * it first checks a QPointer, since the page may have been destroyed meanwhile.
 */
#include "app/core/l10n/bidi_text.h"
#include "app/core/money/money_intents.h"
#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/deal_account/deal_settings_screens.h"
#include "app/core/widgets/drawn_rows.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/money/money_amount.h"
#include "app/core/observability/client_error_reporter.h"
#include "app/core/router/app_router.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_card.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/kept_focus.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_page_content.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/deal_account/deal_method_tile.h"
#include "app/features/trades/presentation/deal_account/deal_seal_flow.h"
#include "app/features/trades/presentation/deal_account/proceeds_choice_tile.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/features/trades/presentation/widgets/deal_cards.h"
#include "app/features/trades/presentation/widgets/seller_card_notice.h"
#include "app/core/config/app_config.h"
#include "app/core/network/network_providers.h"
#include "app/core/l10n/shown_numbers.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/platform/platform_providers.h"

#include "app/features/trades/presentation/deal_account/deal_account_parts.h"

// ---- Deal settings ----

namespace {

// A section's circular icon: the icon in gold on a soft gold disc.
class DealSettingsSectionIcon : public QWidget {
public:
    // The view is copied into a QString because painting happens long after the call that lent it.
    explicit DealSettingsSectionIcon(QStringView icon, QWidget* parent = nullptr) : QWidget(parent), icon_(icon.toString()) {
        setFixedSize(kSide, kSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(BrandColors::gold, 0.16));
        p.drawEllipse(QRectF(rect()));
        // QRect::center() works in whole pixels: for the 36 px square it is (17, 17), so the 20 px
        // icon box runs from 7 to 27 on both axes.
        symbols::paint(p, icon_, QRectF(QPointF(rect().center()) - QPointF(10, 10), QSizeF(20, 20)), QColor::fromRgba(BrandColors::gold));
    }

private:
    static constexpr int kSide = 36;
    QString icon_;
};

// One section of the form: a card with its circular icon, a bold title and a smaller subtitle
// beside it, and its content under them (the layout returned).
QVBoxLayout* dealSettingsSection(QVBoxLayout* body, QStringView icon, const QString& title, const QString& subtitle) {
    // The heading row goes into this column first and the same column is returned, so whatever a
    // caller adds lands under the heading, inside a card that already has its place in the body.
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new DealSettingsSectionIcon(icon, inner), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(tradeLabel(title, true));
    accountSubtitle(texts, subtitle);
    // The stretch of 1 gives the texts the width left beside the fixed icon, so a long subtitle
    // has room to wrap there.
    head->addLayout(texts, 1);
    col->addLayout(head);
    AppCardOptions o;
    o.radius = 16;
    o.padding = QMargins(14, 14, 14, 14);
    auto* card = new AppCard(inner, o);
    card->setObjectName(QStringLiteral("dealSettingsSection"));
    body->addWidget(card);
    return col;
}

// "Save settings" with its check; while a save runs, "Saving" with a small spinner where the
// check stood, and no press.
class DealSettingsSaveButton : public IconLabelButton {
public:
    // The state is fixed for the button's lifetime: the page never switches it, but makes a new
    // button at the next redraw with the current flag.
    explicit DealSettingsSaveButton(bool saving)
        : IconLabelButton(saving ? u"autorenew" : u"check",
                          saving ? tr2(QStringLiteral("جاري الحفظ"), QStringLiteral("Saving")) : tr2(QStringLiteral("حفظ الإعدادات"), QStringLiteral("Save settings"))) {
        setObjectName(QStringLiteral("dealSettingsSave"));
        styleAsGoldButton(this);  // the page's one main action
        setMinimumHeight(48);
        setEnabled(!saving);
        if (!saving) return;
        // The icon is made transparent rather than removed, so iconRect() still gives the spot
        // where resizeEvent centres the spinner.
        setIconColor(Qt::transparent);  // the spinner turns in the icon's place
        AppSpinner::Look look;
        look.size = 18;
        look.color = QColor::fromRgba(0xFF1B1206);
        spinner_ = new AppSpinner(look, this);
        spinner_->setObjectName(QStringLiteral("dealSettingsSaving"));
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        IconLabelButton::resizeEvent(e);
        // Stays null on an idle button, which has nothing to place.
        if (!spinner_) return;
        QRect r(QPoint(0, 0), spinner_->sizeHint());
        // The base class handles the resize first, so the icon's rectangle is read for the new
        // size. The spinner is a plain child outside the button's own layout and would otherwise
        // stay where it was.
        r.moveCenter(iconRect().center());
        spinner_->setGeometry(r);
    }

private:
    AppSpinner* spinner_ = nullptr;
};

}  // namespace


DealSettingsScreen::DealSettingsScreen(di::ProviderContainer& container, std::optional<QString> returnTo, QWidget* parent)
    : QWidget(parent), container_(container), returnTo_(std::move(returnTo)) {
    setObjectName(QStringLiteral("DealSettingsScreen"));
    body_ = accountFrame(this, tr2(QStringLiteral("إعدادات صفقاتي"), QStringLiteral("My deal settings")));
    // The redraw runs from the event loop, once the provider has finished notifying. With the page
    // as context object, a queued redraw is dropped if the page is destroyed first.
    sub_ = container.listen<DealSettingsState>(dealSettingsControllerProvider, [this](const DealSettingsState*, const DealSettingsState&) {
        QTimer::singleShot(0, this, &DealSettingsScreen::rebuild);
    });
    // The body is still empty here, so this first pass draws even while the state is initial or
    // loading; body_ must be set before it.
    rebuild();
    std::shared_ptr<DealSettingsController> c = container.read(dealSettingsControllerProvider.notifier);
    // Queued so that the constructor has ended before the load can change the state. The lambda
    // owns a share of the controller, which keeps it alive until the call. This page asks for a
    // load at each opening, even when a bundle is already there.
    QTimer::singleShot(0, this, [c] { c->load(); });
}

void DealSettingsScreen::seed(const DealSettingsBundle& b) {
    // Once set, drawBody no longer copies the server's settings over the members, so an answer
    // that arrives later cannot wipe edits in progress.
    seeded_ = true;
    currency_ = b.settings.defaultCurrency;
    receive_ = b.settings.sellerReceiveMethods;
    pay_ = b.settings.buyerPayMethods;
    // A missing deadline becomes an empty string, which leaves the field showing its placeholder;
    // a stored 48 becomes the text "48".
    hours_ = b.settings.defaultExpiresHours ? QString::number(*b.settings.defaultExpiresHours) : QString();
}

void DealSettingsScreen::rebuild() {
    const DealSettingsState s = container_.read(dealSettingsControllerProvider);
    // A load again keeps what the page shows (the form, or the spinner) until its answer.
    const bool loading = s.status == DealSettingsStatus::initial || s.status == DealSettingsStatus::loading;
    if (loading && body_->count() > 0) return;
    // Must be worked out before drawBody, which sets formShown_ itself; read afterwards, the first
    // form could not be told from a later redraw.
    const bool firstForm = !loading && s.status == DealSettingsStatus::loaded && !formShown_;
    // Created before the old controls are cleared and restored after the new ones are shown,
    // because the control that had the keyboard is replaced by a fresh one in between.
    KeptFocus keyboard(this);
    drawBody(s);
    accountShowAll(body_);
    keyboard.restore();
    // The form drawn for the first time is the page opening: a Tab pressed while it loaded
    // (the page then had no stop of its own) has not taken the keyboard out of it.
    if (firstForm && isVisible()) {
        QWidget* at = QApplication::focusWidget();
        // The page may take the keyboard when nothing has it, or when it sits in this same window
        // outside the page. Focus already inside the page, or in another window, is left alone.
        bool elsewhere = !at || (at->window() == window() && !isAncestorOf(at));
        // Walks up from the focused widget and gives up at the first ModalOverlay, so a form that
        // finishes loading behind an open sheet does not pull the keyboard out of that sheet.
        for (QWidget* p = at; p && elsewhere; p = p->parentWidget()) elsewhere = !qobject_cast<ModalOverlay*>(p);
        if (elsewhere) a11y::focusFirstControl(this);
    }
}

void DealSettingsScreen::drawBody(const DealSettingsState& s) {
    accountClear(body_);
    std::shared_ptr<DealSettingsController> c = container_.read(dealSettingsControllerProvider.notifier);
    // True means a status view was drawn in place of the form. The early return then leaves
    // formShown_ and seeded_ unset, so seeding waits for a bundle that can be shown.
    if (accountStatusBody(body_, s, [c] { c->load(); })) return;
    formShown_ = true;
    if (!seeded_) seed(s.bundle);
    const DealSettingsBundle& b = s.bundle;
    // The drop-down and the save agree: a saved code the server no longer offers gives
    // way to the first offered one.
    bool offered = false;
    for (const DealCurrency& cur : b.currencies) offered = offered || cur.code == currency_;
    // For example, with SAR saved and EGP then USD offered, currency_ becomes EGP, and a save
    // sends EGP even if the box is never touched. With an empty list the saved code is kept.
    if (!offered && !b.currencies.empty()) currency_ = b.currencies.front().code;

    // The introduction and its one-press defaults are drawn until the settings have been completed
    // once; save() sends that flag as true.
    if (!b.settings.completed) {
        body_->addWidget(tradeLabel(tr2(QStringLiteral("اضبط إعداداتك مرة واحدة"), QStringLiteral("Set your preferences once")), true));
        body_->addWidget(tradeLabel(tr2(QStringLiteral("حدّد كيف تستقبل مالك وبأيّ عملة، ولن نسألك عنها في كل صفقة بعد ذلك."),
                                          QStringLiteral("Choose how you receive your money and in which currency, and we won’t ask again for every deal."))));
        auto* defaults = new IconLabelButton(u"bolt", tr2(QStringLiteral("استخدم الإعدادات الافتراضية"), QStringLiteral("Use default settings")));
        defaults->setObjectName(QStringLiteral("dealSettingsUseDefaults"));
        defaults->setEnabled(!saving_);
        connect(defaults, &QPushButton::clicked, this, [this] { useDefaults(); });
        body_->addWidget(defaults);
    }
    const QString currencyTitle = tr2(QStringLiteral("عملتك الافتراضية"), QStringLiteral("Your default currency"));
    QVBoxLayout* currencySection = dealSettingsSection(body_, u"currency_exchange", currencyTitle,
                                                       tr2(QStringLiteral("تظهر بجانب سعر المنتج في كل صفقاتك. يمكنك تغيير عملة صفقة بعينها من داخلها، وتبقى هذه هي الافتراضية لما بعدها."),
                                                           QStringLiteral("It appears beside the product price in all your deals. You can change a specific deal’s currency inside that deal while keeping this as the default for future deals.")));
    auto* currency = new QComboBox;
    currency->setObjectName(QStringLiteral("dealSettingsCurrency"));
    // Heard by its heading, not by the paragraph under it.
    currency->setAccessibleName(currencyTitle);
    // The globe stands before the chosen currency, inside the box.
    const QIcon globe = symbols::icon(u"public", QColor::fromRgba(0xFFA8B0C0));
    for (const DealCurrency& cur : b.currencies) currency->addItem(globe, cur.localizedName(), cur.code);
    // findData gives -1 when the code is not in the list. After the check above that happens when
    // the list is empty, where index 0 selects nothing.
    currency->setCurrentIndex(qMax(0, currency->findData(currency_)));
    // activated reports a choice made by the user, not setCurrentIndex, so a redraw never writes
    // back to currency_.
    connect(currency, qOverload<int>(&QComboBox::activated), this, [this, currency](int i) { currency_ = currency->itemData(i).toString(); });
    currencySection->addWidget(currency);

    // Draws the same list of methods for both sides of a deal; the flag picks which set is ticked
    // and which one a click changes. The bundle is captured by reference, which holds because the
    // lambda is called only while drawBody runs.
    const auto methods = [this, &b](QVBoxLayout* section, bool receiving) {
        const QStringList& set = receiving ? receive_ : pay_;
        for (const DealPaymentMethodInfo& m : b.fees.methods) {
            const bool on = set.contains(m.code);
            QString fee;
            DealMethodTile::Fee kind = DealMethodTile::Fee::none;
            // The gateway percentage comes first: a method that has one shows it even if its money
            // moves outside the app. The outside warning is for methods without a percentage, and
            // an in-app method without one gets an empty line and Fee::none.
            if (const auto pct = m.pspFeePercent()) {
                fee = tr2(QStringLiteral("بوابة الدفع تخصم ") + deal_account::percentText(*pct) + QStringLiteral("٪"),
                          QStringLiteral("Payment gateway deducts ") + deal_account::percentText(*pct) + QStringLiteral("%"));
                kind = DealMethodTile::Fee::gateway;
            } else if (!m.movesMoneyInApp) {
                fee = tr2(QStringLiteral("خارج التطبيق — بلا حماية الضمان"), QStringLiteral("Outside the app — no escrow protection"));
                kind = DealMethodTile::Fee::outside;
            }
            auto* tile = new DealMethodTile(m.localizedName(), fee, kind);
            tile->setObjectName((receiving ? QStringLiteral("dealSettingsReceive_") : QStringLiteral("dealSettingsPay_")) + m.code);
            // Several may be chosen in each section: each reads as a check box.
            tile->setProperty("accessibleRole", int(QAccessible::CheckBox));
            // The tick is drawn from the page's own set, not from the bundle, so unsaved choices
            // survive a redraw.
            tile->setChecked(on);
            // The slot outlives this loop and the bundle it reads from, so it captures its own
            // copy of the method.
            const DealPaymentMethodInfo method = m;
            connect(tile, &QPushButton::clicked, this, [this, receiving, method] { toggle(receiving, method); });
            section->addWidget(tile);
        }
    };
    methods(dealSettingsSection(body_, u"savings", tr2(QStringLiteral("كيف تستقبل المال من العميل؟"), QStringLiteral("How do you receive money from customers?")),
                                tr2(QStringLiteral("اختر طريقة أو أكثر. كلّما زادت الخيارات سهُل على المشتري الدفع."),
                                    QStringLiteral("Choose one or more methods. More options make it easier for the buyer to pay."))),
            true);
    // The section appears only when the bundle carries a payout account, as the summary needs one
    // to show.
    if (b.payoutAccount) {
        QVBoxLayout* payout = dealSettingsSection(body_, u"account_balance", tr2(QStringLiteral("حساب استلام أموالك"), QStringLiteral("Your payout account")),
                                                  payoutNote(b.payoutDirect));
        auto* summary = new PayoutAccountSummary(*b.payoutAccount, b.walletProviders, b.banks, [this] {
            if (AppRouter* r = deal_nav::routerOf(container_)) r->push(QStringLiteral("/trades/settings/payout-account"));
        });
        summary->setObjectName(QStringLiteral("dealSettingsPayoutAccount"));
        summary->layout()->setContentsMargins(0, 0, 0, 0);  // the section's card holds it
        payout->addWidget(summary);
    }
    methods(dealSettingsSection(body_, u"shopping_cart", tr2(QStringLiteral("كيف تدفع للبائع؟"), QStringLiteral("How do you pay the seller?")),
                                tr2(QStringLiteral("حين تكون أنت المشتري."), QStringLiteral("When you are the buyer."))),
            false);
    QVBoxLayout* deadline = dealSettingsSection(body_, u"timer", tr2(QStringLiteral("مهلة القبول أو الدفع"), QStringLiteral("Acceptance or payment deadline")),
                                                tr2(QStringLiteral("كم ساعة أمام الطرف الآخر ليقبل ويدفع قبل انتهاء الدعوة. اتركها فارغة لتستخدم المهلة الافتراضية لكل نوع صفقة."),
                                                    QStringLiteral("How many hours the other party has to accept and pay before the invitation expires. Leave it blank to use the default deadline for each deal type.")));
    const QString hoursTitle = tr2(QStringLiteral("المهلة بالساعات (اختياري)"), QStringLiteral("Hours (optional)"));
    QLabel* hoursLabel = tradeLabel(hoursTitle);
    hoursLabel->setObjectName(QStringLiteral("dealSettingsExpiresHoursLabel"));
    deadline->addWidget(hoursLabel);
    auto* hours = new QLineEdit(hours_);
    hours->setObjectName(QStringLiteral("dealSettingsExpiresHours"));
    hours->setAccessibleName(hoursTitle);
    hoursLabel->setBuddy(hours);
    // The clock inside the field, at its reading start: the field takes the page's direction.
    hours->setLayoutDirection(RuntimeLocalizations::isEnglish() ? Qt::LeftToRight : Qt::RightToLeft);
    hours->addAction(symbols::icon(u"schedule", QColor::fromRgba(0xFFA8B0C0)), QLineEdit::LeadingPosition);
    hours->setPlaceholderText(tr2(QStringLiteral("حتى ") + QString::number(b.maxExpiresHours) + QStringLiteral(" ساعة"),
                                  QStringLiteral("Up to ") + QString::number(b.maxExpiresHours) + QStringLiteral(" hours")));
    // textEdited fires for typing and not for setText, so putting the filtered text back does not
    // call this again. Typing "4a8" leaves "48" in the field and in hours_. Only the characters 0
    // to 9 pass, and hours_ is what the next redraw and the save read.
    connect(hours, &QLineEdit::textEdited, this, [this, hours](const QString& t) {
        QString digits;
        for (QChar ch : t)
            if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
        if (digits != t) hours->setText(digits);
        hours_ = digits;
    });
    deadline->addWidget(hours);
    auto* save = new DealSettingsSaveButton(saving_);
    // The local button is also named save, so the method is called through this. QCoro tasks start
    // running at once, so dropping the returned task does not stop the save.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    body_->addWidget(save);
    body_->addStretch();
}

// The method is taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle across the waits.
QCoro::Task<void> DealSettingsScreen::toggle(bool receiving, DealPaymentMethodInfo method) {
    // This reference points into the page, so it is used only before the first wait, while the
    // page is sure to exist.
    QStringList& set = receiving ? receive_ : pay_;
    const bool on = !set.contains(method.code);
    if (on) set << method.code;
    else set.removeAll(method.code);
    // Drawn again at once, with the keyboard on the new box: a notice opened next gives the
    // keyboard back to it when it closes.
    rebuild();
    // Taking a method off brings up no notice.
    if (!on) co_return;
    QPointer<DealSettingsScreen> self(this);
    // The fee notice is awaited to its end before the card notice may start, so the two never
    // stand on top of each other.
    auto notice = feeNotice(method);
    co_await std::move(notice);
    // A seller who starts taking cards learns once what that means for their deals.
    if (!self || !receiving || method.code != QStringLiteral("VISA")) co_return;
    auto card = showCardNotice();
    co_await std::move(card);
}

QCoro::Task<void> DealSettingsScreen::showCardNotice() {
    // A callback that has been set replaces the built-in notice entirely; the environment and
    // network client are read only when there is none.
    if (cardNotice_) {
        auto shown = cardNotice_(this);
        co_await std::move(shown);
        co_return;
    }
    auto once = seller_card_notice::showOnce(QPointer<QWidget>(this), appEnvName(container_.read(appConfigProvider).env()),
                                             container_.read(dioProvider));
    co_await std::move(once);
}

QCoro::Task<void> DealSettingsScreen::feeNotice(DealPaymentMethodInfo method) {
    QPointer<DealSettingsScreen> self(this);
    // The coroutine holds its own share of the store, so the store stays usable after the page is
    // gone.
    std::shared_ptr<DealPrefsStore> prefs = container_.read(dealPrefsStoreProvider);
    auto read = prefs->isFeeNoticeDismissed(method.code);
    const bool dismissed = co_await std::move(read);
    // The dismissal is remembered per method code, so hiding the notice for one method leaves it
    // on for the others.
    if (!self || dismissed) co_return;
    const std::optional<double> gateway = method.pspFeePercent();
    // Read after the wait, so the percentage comes from the bundle in force when the sheet opens.
    const std::optional<double> platform = container_.read(dealSettingsControllerProvider).bundle.fees.platformFeePercent();
    // With no percentage to tell and money that stays in the app, there is nothing to announce. A
    // method outside the app still gets the sheet, with its name, its note if it has one, and the
    // closing line.
    if (!gateway && !platform && method.movesMoneyInApp) co_return;
    // Values are captured by copy, so the builder does not depend on this coroutine's locals
    // whenever it is run.
    AppSheetBuilder build = [method, gateway, platform](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("dealFeeNotice"));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 16, 24, 24);
        l->addWidget(tradeLabel(method.localizedName(), true));
        if (gateway)
            l->addWidget(tradeLabel(tr2(QStringLiteral("بوابة الدفع تخصم ") + deal_account::percentText(*gateway) + QStringLiteral("٪ من المبلغ الذي تستلمه."),
                                          QStringLiteral("The payment gateway deducts ") + deal_account::percentText(*gateway) + QStringLiteral("% from the amount you receive.")),
                                      false, "#E59B47"));
        if (platform)
            l->addWidget(tradeLabel(tr2(QStringLiteral("عمولة CorvelPay ") + deal_account::percentText(*platform) + QStringLiteral("٪."),
                                          QStringLiteral("Corvel Pay commission: ") + deal_account::percentText(*platform) + QStringLiteral("%.")),
                                      false, "#AF8B3A"));
        if (!method.localizedNote().isEmpty()) l->addWidget(tradeLabel(method.localizedNote()));
        l->addWidget(tradeLabel(tr2(QStringLiteral("ستظهر لك هذه الأرقام مفصّلة عند كل صفقة قبل تأكيدها."),
                                      QStringLiteral("These amounts will be itemised for every deal before you confirm it."))));
        auto* check = new QCheckBox(tr2(QStringLiteral("فهمت، لا تُظهرها مرة أخرى"), QStringLiteral("Got it, don’t show this again")));
        check->setObjectName(QStringLiteral("dealFeeNoticeDontShowAgain"));
        l->addWidget(check);
        auto* ok = new QPushButton(tr2(QStringLiteral("حسنًا"), QStringLiteral("OK")));
        // The check box state is the sheet's result, and feeNotice reads it when its wait ends.
        // Ticking the box alone stores nothing until OK is pressed.
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, check] { sheet->close(check->isChecked()); });
        l->addWidget(ok);
        return box;
    };
    auto dialog = showAppBottomSheet(this, std::move(build));
    const std::optional<QVariant> value = co_await std::move(dialog);
    // A sheet that ends without a value, or with the box unticked, leaves the store alone, and the
    // notice comes back the next time the method is chosen. Only the store is used from here on,
    // not the page, so no check of self is needed.
    if (value && value->toBool()) {
        auto store = prefs->dismissFeeNotice(method.code);
        co_await std::move(store);
    }
}

QCoro::Task<void> DealSettingsScreen::save() {
    // The disabled button blocks a second press, but useDefaults() calls this method directly, so
    // the flag is tested here too.
    if (saving_) co_return;
    // Both sets must have at least one method. The test comes before the busy flag is raised, so a
    // refusal leaves the form open for editing.
    if (receive_.isEmpty() || pay_.isEmpty()) {
        showAppSnack(this, tr2(QStringLiteral("اختر طريقة واحدة على الأقل في كل قسم"), QStringLiteral("Choose at least one method in each section")));
        co_return;
    }
    std::shared_ptr<DealSettingsController> c = container_.read(dealSettingsControllerProvider.notifier);
    // The limit comes from the controller's current bundle, the same source as the number in the
    // field's placeholder.
    const deal_account::HoursCheck hours = deal_account::checkHours(hours_, c->state().bundle.maxExpiresHours);
    if (!hours.error.isEmpty()) {
        showAppSnack(this, hours.error);
        co_return;
    }
    QPointer<DealSettingsScreen> self(this);
    // Set before the redraw, which reads it to draw the busy button and to disable the defaults
    // button.
    saving_ = true;
    rebuild();
    // Filled from the page's members before the wait, so the request holds the choices as they
    // stood at the press.
    DealSettings settings;
    settings.defaultCurrency = currency_;
    settings.sellerReceiveMethods = receive_;
    settings.buyerPayMethods = pay_;
    settings.defaultExpiresHours = hours.hours;
    settings.completed = true;
    auto task = c->save(settings);
    const bool ok = co_await std::move(task);
    // The page may have been closed during the request; past this point its members are used
    // again.
    if (!self) co_return;
    // Lowered for success and failure alike, before the redraw, or the new button would still spin
    // and refuse presses. On failure the members are untouched, so the user can try again with the
    // same choices.
    saving_ = false;
    rebuild();
    if (!ok) {
        showAppSnack(this, tr2(QStringLiteral("تعذّر حفظ الإعدادات. حاول مرة أخرى."), QStringLiteral("Could not save settings. Please try again.")));
        co_return;
    }
    showAppSnack(this, tr2(QStringLiteral("تمّ حفظ إعداداتك"), QStringLiteral("Your settings have been saved")));
    // With a returnTo the page is replaced by that location. Without one it is popped if there is
    // something beneath it; otherwise it stays open with the saved form.
    AppRouter* r = deal_nav::routerOf(container_);
    // The route only hands over a returnTo its table accepts.
    if (returnTo_ && !returnTo_->isEmpty()) deal_nav::replaceLocation(r, *returnTo_);
    else if (r && r->canPop()) r->pop();
}

QCoro::Task<void> DealSettingsScreen::useDefaults() {
    const DealSettingsBundle b = container_.read(dealSettingsControllerProvider).bundle;
    // The first offered currency is the default, the same fallback drawBody uses. EGP stands in
    // only for an empty list, where drawBody leaves currency_ as it is.
    currency_ = b.currencies.empty() ? QStringLiteral("EGP") : b.currencies.front().code;
    receive_ = QStringList{QStringLiteral("CORVEL_WALLET")};
    pay_ = QStringList{QStringLiteral("CORVEL_WALLET")};
    hours_.clear();
    // The members must be set before this point: the redraw shows the defaults at once, and save()
    // then reads the same members, so what is sent matches what is shown.
    rebuild();
    auto task = save();
    co_await std::move(task);
}

// ---- Payout account ----

PayoutAccountScreen::PayoutAccountScreen(di::ProviderContainer& container, QWidget* parent) : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("PayoutAccountScreen"));
    body_ = accountFrame(this, tr2(QStringLiteral("حساب استلام أموالك"), QStringLiteral("Payout account")), QStringLiteral("payoutAccountForm"));
    // Both pages listen to the same provider, so a change made through either one redraws the
    // other while it is open. The redraw is queued and tied to this page's lifetime.
    sub_ = container.listen<DealSettingsState>(dealSettingsControllerProvider, [this](const DealSettingsState*, const DealSettingsState&) {
        QTimer::singleShot(0, this, &PayoutAccountScreen::rebuild);
    });
    rebuild();
    std::shared_ptr<DealSettingsController> c = container.read(dealSettingsControllerProvider.notifier);
    // Unlike the settings page, this one loads only when no bundle is there yet. Opened from the
    // settings page with its data loaded, it draws the form straight away.
    if (c->state().status != DealSettingsStatus::loaded) QTimer::singleShot(0, this, [c] { c->load(); });
}

void PayoutAccountScreen::rebuild() {
    // The proceeds switch outlives the rebuilds, so its busy flag and its read stay.
    if (proceeds_) {
        // The tile is taken out of the layout before the body is cleared, so the clearing does not
        // reach it. It is hidden as well, because the returns below may leave it without a place
        // on the page.
        body_->removeWidget(proceeds_);
        proceeds_->hide();
    }
    accountClear(body_);
    const DealSettingsState s = container_.read(dealSettingsControllerProvider);
    std::shared_ptr<DealSettingsController> c = container_.read(dealSettingsControllerProvider.notifier);
    if (accountStatusBody(body_, s, [c] { c->load(); })) return;
    if (!s.bundle.payoutAccount) {
        body_->addWidget(tradeLabel(tr2(QStringLiteral("إعدادات الصفقات غير متاحة حاليًّا. يمكنك إنشاء صفقاتك كالمعتاد."),
                                                                 QStringLiteral("Deal settings are currently unavailable. You can create deals as usual."))));
        return;
    }
    // Seeding happens once, and only after the account is known to exist. Later redraws, including
    // those after a failed save, then keep what the user typed.
    if (!seeded_) {
        seeded_ = true;
        const PayoutAccount& a = *s.bundle.payoutAccount;
        // The form offers three types and instapay is not one of them, so a saved instapay account
        // opens with the deals wallet selected. Without this no option would be marked.
        form_.type = a.type == PayoutAccountType::instapay ? PayoutAccountType::corvelWallet : a.type;
        form_.provider = a.provider;
        form_.bankCode = a.bankCode;
        form_.mobile = a.mobileNumber.value_or(QString());
        form_.iban = a.iban.value_or(QString());
        form_.name = a.accountName.value_or(QString());
    }
    body_->addWidget(tradeLabel(tr2(QStringLiteral("أين تريد استلام أموالك؟"), QStringLiteral("Where do you want to receive your money?")), true));
    const std::pair<PayoutAccountType, QString> types[] = {
        {PayoutAccountType::corvelWallet, tr2(QStringLiteral("محفظة الصفقات"), QStringLiteral("Deals wallet"))},
        {PayoutAccountType::mobileWallet, tr2(QStringLiteral("محفظة موبايل"), QStringLiteral("Mobile wallet"))},
        {PayoutAccountType::bankAccount, tr2(QStringLiteral("حساب بنكي"), QStringLiteral("Bank account"))}};
    for (const auto& [type, label] : types) {
        auto* option = new IconLabelButton(form_.type == type ? u"radio_button_checked" : u"radio_button_unchecked", label);
        option->setObjectName(QStringLiteral("payoutType_") + payoutAccountTypeWire(type));
        const PayoutAccountType t = type;
        connect(option, &QPushButton::clicked, this, [this, t] {
            form_.type = t;
            // The errors belonged to the type just left. The typed values stay in form_, so going
            // from bank to mobile wallet and back brings the IBAN back.
            errors_.clear();
            // Queued so that the click has been dealt with before the rebuild clears the very
            // button that sent it.
            QTimer::singleShot(0, this, &PayoutAccountScreen::rebuild);
        });
        body_->addWidget(option);
    }
    // Adds the message at the current end of the body, so the place of each call decides where it
    // appears: right after its field. Nothing is added when the key has no error.
    const auto error = [this](const char* key) {
        if (errors_.contains(QLatin1String(key))) body_->addWidget(tradeLabel(errors_.value(QLatin1String(key)), false, "#E26B6B"));
    };
    // The target points at a member of form_, which lives as long as the page and outlasts the
    // line edit. Typing updates that member without a redraw, so the cursor stays put, and an
    // error under the field stays until the next save or change of type.
    const auto field = [this](const char* key, const QString& label, const QString& hint, QString* target, bool ltr) {
        QLabel* title = tradeLabel(label, false, "#A8B0C0");
        title->setObjectName(QLatin1String(key) + QStringLiteral("Label"));
        body_->addWidget(title);
        auto* f = new QLineEdit(*target);
        f->setObjectName(QLatin1String(key));
        f->setPlaceholderText(hint);
        // Numbers and IBANs read from left to right even when the page is in Arabic.
        if (ltr) f->setLayoutDirection(Qt::LeftToRight);
        connect(f, &QLineEdit::textEdited, this, [target](const QString& t) { *target = t; });
        body_->addWidget(f);
    };
    const auto picker = [this](const char* key, const QString& label, const std::vector<std::pair<QString, QString>>& entries,
                               std::optional<QString>* target, const char* errorKey) {
        auto* combo = new QComboBox;
        combo->setObjectName(QLatin1String(key));
        combo->setPlaceholderText(label);
        for (const auto& [code, name] : entries) combo->addItem(name, code);
        // Index -1 leaves the box on its placeholder. It results from having no saved code, and
        // also from a saved code that is missing from the offered list.
        combo->setCurrentIndex(*target ? combo->findData(**target) : -1);
        const QString ek = QLatin1String(errorKey);
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, target, ek](int i) {
            *target = combo->itemData(i).toString();
            // Choosing an entry answers that field's error, so it goes at once; errors of other
            // fields stay. The redraw is needed to remove the message from the page.
            errors_.remove(ek);
            QTimer::singleShot(0, this, &PayoutAccountScreen::rebuild);
        });
        body_->addWidget(combo);
    };
    // The deals wallet needs no details, so this branch only explains it. The other two types have
    // their own pickers and number fields, and share the holder's name field further down.
    if (form_.type == PayoutAccountType::corvelWallet) {
        body_->addWidget(tradeLabel(tr2(QStringLiteral("يبقى ثمن مبيعاتك في «محفظة الصفقات» داخل التطبيق، وتدفع منه صفقاتك القادمة."),
                                          QStringLiteral("The price of what you sell stays in your «deals wallet» in the app, and you pay your next deals from it."))));
    } else if (form_.type == PayoutAccountType::mobileWallet) {
        std::vector<std::pair<QString, QString>> entries;
        for (const PayoutWalletProvider& p : s.bundle.walletProviders) entries.emplace_back(p.code, p.localizedName());
        picker("payoutProvider", tr2(QStringLiteral("المحفظة"), QStringLiteral("Wallet")), entries, &form_.provider, "provider");
        error("provider");
        field("payoutMobile", tr2(QStringLiteral("رقم المحفظة"), QStringLiteral("Wallet number")),
              tr2(QStringLiteral("مثال: 01012345678"), QStringLiteral("e.g. 01012345678")), &form_.mobile, true);
        error("mobile_number");
    } else {
        std::vector<std::pair<QString, QString>> entries;
        for (const PayoutBank& b : s.bundle.banks) entries.emplace_back(b.code, b.localizedName());
        picker("payoutBank", tr2(QStringLiteral("البنك"), QStringLiteral("Bank")), entries, &form_.bankCode, "bank_code");
        error("bank_code");
        field("payoutIban", tr2(QStringLiteral("رقم الحساب الدولي (الآيبان)"), QStringLiteral("IBAN")),
              tr2(QStringLiteral("يبدأ بـ EG ويتكوّن من ٢٩ خانة"), QStringLiteral("Starts with EG, 29 characters")), &form_.iban, true);
        error("iban");
    }
    if (form_.type != PayoutAccountType::corvelWallet) {
        field("payoutAccountName", tr2(QStringLiteral("اسم صاحب الحساب"), QStringLiteral("Account holder name")),
              tr2(QStringLiteral("كما هو مسجّل في المحفظة أو البنك"), QStringLiteral("As registered with the wallet or the bank")), &form_.name, false);
        error("account_name");
        body_->addWidget(tradeLabel(payoutNote(s.bundle.payoutDirect), false, "#A8B0C0"));
    }
    // The choice below follows the account the server holds, not the option selected in the form.
    // With a saved instapay account the form shows the deals wallet, yet the tile is still added;
    // selecting a bank over a saved deals wallet does not add it before a save.
    const PayoutAccountType savedType = s.bundle.payoutAccount->type;
    if (savedType != PayoutAccountType::corvelWallet) {
        // Created on first need with the page as parent, then the same object is put back at each
        // redraw.
        if (!proceeds_) proceeds_ = new ProceedsChoiceTile(container_, this);
        body_->addWidget(proceeds_);
        proceeds_->render();  // shows itself only when the server's answer allows it
    }
    // These keys have no field of their own in the form, so a message for them would otherwise be
    // stored and never seen.
    for (const char* other : {"instapay_address", "bank_name"}) error(other);
    body_->addWidget(tradeLabel(tr2(QStringLiteral("نستخدم هذه البيانات لتحويل أموالك إليك فقط، ولا يراها الطرف الآخر في صفقاتك."),
                                                             QStringLiteral("We use these details only to transfer your money to you. The other party in your deals never sees them.")),
                                  false, "#A8B0C0"));
    body_->addWidget(tradeLabel(tr2(QStringLiteral("تغييره يحتاج رمزك السرّيّ، ويصلك إشعار ورسالة على بريدك الموثّق عند كلّ تغيير."),
                                                             QStringLiteral("Changing it needs your PIN, and you get a notification and an email to your verified address every time it changes.")),
                                  false, "#A8B0C0"));
    auto* save = new QPushButton(saving_ ? tr2(QStringLiteral("جاري الحفظ"), QStringLiteral("Saving")) : tr2(QStringLiteral("حفظ الحساب"), QStringLiteral("Save account")));
    save->setObjectName(QStringLiteral("payoutSave"));
    save->setEnabled(!saving_);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    body_->addWidget(save);
    body_->addStretch();
    accountShowAll(body_);
}

QCoro::Task<void> PayoutAccountScreen::save() {
    if (saving_) co_return;
    const deal_account::PayoutValidation v = deal_account::validatePayout(form_);
    // Replaces the whole set, so messages from an earlier attempt, including a server refusal, do
    // not linger once the input passes.
    errors_ = v.errors;
    // No account means the input did not pass. The redraw puts the messages under their fields,
    // and no request is sent.
    if (!v.account) {
        rebuild();
        co_return;
    }
    QPointer<PayoutAccountScreen> self(this);
    saving_ = true;
    rebuild();
    std::shared_ptr<DealSettingsController> c = container_.read(dealSettingsControllerProvider.notifier);
    auto task = c->savePayoutAccount(*v.account);
    // The result is the refusal, so an empty value means success.
    const std::optional<DealSettingsException> refusal = co_await std::move(task);
    if (!self) co_return;
    // Lowered before both outcomes, since each ends in a redraw that reads it for the button's
    // label and state.
    saving_ = false;
    if (!refusal) {
        showAppSnack(this, tr2(QStringLiteral("تم حفظ حساب استلام أموالك"), QStringLiteral("Payout account saved")));
        deal_nav::back(deal_nav::routerOf(container_), QStringLiteral("deal-settings"));
        rebuild();
        co_return;
    }
    // A refusal that names a field is shown beside it: for "iban" the message is stored under that
    // key and error("iban") draws it in the redraw below. A refusal without a field has no such
    // place and becomes a snack.
    if (refusal->field()) errors_.insert(*refusal->field(), deal_account::payoutFieldMessage(*refusal->field()));
    else showAppSnack(this, tr2(QStringLiteral("تعذّر حفظ الحساب. حاول مرة أخرى."), QStringLiteral("Couldn't save the account. Try again.")));
    rebuild();
}

