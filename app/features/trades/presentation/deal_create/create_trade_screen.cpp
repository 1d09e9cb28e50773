/*
 * Shows the form for creating a deal and turns what is entered there into a request for a separate
 * flow object. The members role_, type_, quantity_, method_, deadline_ and instalments_, together
 * with the text fields, are the state, and render() redraws the whole form from them whenever the
 * flow, the fee preview or the deal settings change. Submitting runs validate(), then copies the
 * state through form() and hands it to the flow. The pickers and sheets are coroutines that wait
 * for the user, and those that touch the screen again afterwards check that it still exists.
 */
#include "app/features/trades/presentation/deal_create/create_trade_screen.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/widgets/accessible_names.h"
#include "app/core/widgets/leave_guard.h"
#include "app/core/router/app_router.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/trades/domain/trade_enums.h"
#include "app/features/trades/data/trades_providers.h"
#include "app/features/trades/presentation/controllers/deal_settings_controller.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/presentation/deal_create/deal_invite_sheet.h"
#include "app/features/trades/presentation/deals_home/deal_page_nav.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_providers.h"
#include "app/platform/share_service.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/money/display_formats.h"
#include "app/features/trades/presentation/deal_create/create_trade_parts.h"

// Order matters here: the flow and fee objects are made first, then the form, and only then is
// render() called, because render() and the flow_ and fees_ it reads are used without null checks.
// The settings load is put off to the event loop, so the form is drawn from whatever the settings
// state holds already.
CreateTradeScreen::CreateTradeScreen(di::ProviderContainer& container, CreateTradeArgs args, QWidget* parent)
    : QWidget(parent), container_(container), args_(std::move(args)) {
    setObjectName(QStringLiteral("CreateTradeScreen"));
    // A non-empty account to deal with starts the form on the buyer's side; a missing or empty one
    // leaves role_ at its default.
    if (args_.withAccount && !args_.withAccount->isEmpty()) role_ = TradePartyRole::buyer;
    CreateTradeDeps deps;
    deps.center = container.read(tradeCenterControllerProvider.notifier);
    deps.dealV2 = container.read(dealV2RepositoryProvider);
    deps.settings = container.read(dealSettingsControllerProvider.notifier);
    flow_ = new CreateTradeFlow(deps, this, args_.fromConversation, args_.withAccount, this);
    CreateTradeFees::Inputs inputs;
    // These callbacks read the fields at the moment they are called, so the fee preview works from
    // the current price, quantity, currency and type without being given copies. They must not be
    // called before the form's widgets exist.
    inputs.amount = [this] { return create_deal::amountText(price_->text(), quantity_); };
    inputs.currency = [this] { return currencyCode(); };
    inputs.tradeType = [this] { return trade_wire::typeToWire(type_); };
    fees_ = new CreateTradeFees(deps.dealV2, inputs, 450, this);
    // Both objects report through one slot because render() reads everything afresh. Neither may
    // signal before buildForm has run, since render() uses the widgets directly.
    connect(fees_, &CreateTradeFees::changed, this, &CreateTradeScreen::render);
    connect(flow_, &CreateTradeFlow::changed, this, &CreateTradeScreen::render);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 8);
    auto* titles = new QVBoxLayout;
    titles->addWidget(tradeLabel(tr2(QStringLiteral("إنشاء صفقة"), QStringLiteral("Create a deal")), true));
    // This name is only shown in the heading; the account that decides the role comes separately
    // in withAccount.
    if (args_.with && !args_.with->isEmpty()) {
        QLabel* with = tradeLabel(tr2(QStringLiteral("الصفقة مع "), QStringLiteral("Deal with ")) + *args_.with, false, "#A8B0C0");
        with->setObjectName(QStringLiteral("createTradeWith"));
        titles->addWidget(with);
    }
    bar->addLayout(titles, 1);
    settingsButton_ = new QPushButton;
    symbols::setGlyph(settingsButton_, u"settings", 20);
    settingsButton_->setObjectName(QStringLiteral("createTradeSettings"));
    settingsButton_->setToolTip(tr2(QStringLiteral("إعدادات صفقاتي"), QStringLiteral("My deal settings")));
    settingsButton_->setAccessibleName(settingsButton_->toolTip());  // a glyph alone says nothing to a screen reader
    connect(settingsButton_, &QPushButton::clicked, this, [this] { openDealSettings(); });
    bar->addWidget(settingsButton_);
    root->addLayout(bar);

    auto* scroll = new QScrollArea;
    // Kept as a member because validate() scrolls this area to the first error.
    scroll_ = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 4, 16, 16);
    layout->setSpacing(10);
    // The body gets its layout and content before setWidget, which is the order QScrollArea needs
    // to size and show its content properly.
    buildForm(layout);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    // A settings change can alter the default currency, the unit names and the currency list, and
    // these appear in several labels, so the whole form is redrawn instead of single parts. The
    // values passed in are ignored; render() reads the state itself.
    settingsSub_ = container.listen<DealSettingsState>(dealSettingsControllerProvider,
                                    [this](const DealSettingsState*, const DealSettingsState&) { render(); });
    render();
    // Fresh currencies and defaults on every opening; the form does not wait for them.
    std::shared_ptr<DealSettingsController> settings = deps.settings;
    // The screen is the timer's context, so nothing runs if it is destroyed first. The captured
    // shared pointer keeps the controller alive until the timer fires.
    QTimer::singleShot(0, this, [settings] { settings->load(); });
    // A half-filled form is not thrown away by Esc or the back arrow without asking.
    leave_guard::install(this, [this] {
        // Text made of spaces alone does not count as filled. Role, type, quantity, delivery
        // method and currency do not count either: changing only those lets the user leave without
        // a question.
        for (const QLineEdit* f : {name_, price_, fee_})
            if (f && !f->text().trimmed().isEmpty()) return true;
        for (const QPlainTextEdit* f : {description_, terms_})
            if (f && !f->toPlainText().trimmed().isEmpty()) return true;
        // A picked deadline or a single photo is enough to ask, even with all the text fields
        // empty.
        return deadline_.has_value() || !flow_->images.empty();
    });
}

// A currency picked for this deal wins over the default from the settings. While chosenCurrency_
// is empty, the result follows the settings, so a new default shows at the next render without any
// copying.
QString CreateTradeScreen::currencyCode() const {
    if (chosenCurrency_) return *chosenCurrency_;
    return container_.read(dealSettingsControllerProvider).bundle.settings.defaultCurrency;
}

// Gives the unit name for display, such as in titles and totals; form() sends the code from
// currencyCode() instead.
QString CreateTradeScreen::currencyUnit() const {
    return container_.read(dealSettingsControllerProvider).bundle.currencyFor(currencyCode()).localizedUnit();
}

void CreateTradeScreen::clearFixedErrors() {
    // Checks run on the create button; afterwards an error goes (or follows the field) as
    // soon as what it points at changes, so a fixed field never keeps its old error.
    const bool service = type_ == TradeType::service;
    // An empty label means the field has no standing error, so it is left alone and typing never
    // raises a new one. Example: after a failed press the name label holds a message; a valid name
    // empties and hides it, and a later bad name stays unmarked until validate() runs again. If
    // the field is still wrong in another way, the message changes to the new one.
    const auto follow = [](QLabel* l, const std::optional<QString>& e) {
        if (l->text().isEmpty()) return;
        l->setText(e.value_or(QString()));
        l->setVisible(e.has_value());
    };
    follow(nameError_, create_deal::validateName(name_->text(), service));
    follow(priceError_, create_deal::validatePrice(price_->text()));
    follow(descriptionError_, create_deal::validateDescription(description_->toPlainText()));
    // The fee is checked against the deal amount, so a change of price or quantity can clear or
    // change this error without the fee itself being touched.
    follow(feeError_, create_deal::validateCancellationFee(fee_->text(), create_deal::amountText(price_->text(), quantity_)));
    // The deadline's error lives in a member, not in its label, and render() draws it afterwards.
    // It is recomputed only while one stands, for the same reason as above.
    if (deadlineError_) deadlineError_ = create_deal::deadlineError(deadline_, QDateTime::currentDateTime());
}

// Redraws the form from the current state and can be called at any time once the widgets exist. It
// first lets old errors go, then sets texts, visibility and enabled states for the role, the type
// and the busy flag. A new piece of state needs its drawing here, or it will go stale when
// something else changes.
void CreateTradeScreen::render() {
    clearFixedErrors();
    const bool seller = role_ == TradePartyRole::seller;
    const bool service = type_ == TradeType::service;
    const bool busy = flow_->busy();
    const DealSettingsState settings = container_.read(dealSettingsControllerProvider);
    const QString unit = currencyUnit();
    // Both halves of each pair are set from one value, so exactly one is checked whatever the
    // user's click did to the button. setChecked does not emit clicked, so this cannot be taken
    // for a user's choice.
    sellerButton_->setChecked(seller);
    buyerButton_->setChecked(!seller);
    blurb_->setText(seller ? tr2(QStringLiteral("أنت البائع، والطرف الآخر هو المشتري. بعد قبوله ينتقل هو إلى الدفع، ويُحجز المبلغ في الضمان حتى تُسلّم."),
                                 QStringLiteral("You are the seller, and the other party is the buyer. Once they accept, they move on to paying, and the amount is held in escrow until you deliver."))
                           : tr2(QStringLiteral("أنت المشتري، والطرف الآخر هو البائع. بعد قبوله تنتقل أنت إلى الدفع، ويُحجز مالك في الضمان حتى تستلم."),
                                 QStringLiteral("You are the buyer, and the other party is the seller. Once they accept, you move on to paying, and your money is held in escrow until you receive.")));
    blurb_->setStyleSheet(seller ? QStringLiteral("color: #4DD2B5;") : QStringLiteral("color: #6FA8E0;"));
    productButton_->setChecked(!service);
    serviceButton_->setChecked(service);
    const QString noun = create_deal::noun(service);
    nameTitle_->setText(tr2(QStringLiteral("اسم ") + noun, noun + QStringLiteral(" name")));
    name_->setAccessibleName(nameTitle_->text());
    nameExample_->setText(service ? tr2(QStringLiteral("مثال: تصميم شعار"), QStringLiteral("Example: logo design"))
                                  : tr2(QStringLiteral("مثال: لابتوب"), QStringLiteral("Example: laptop")));
    // With more than one piece the title must say that the price is for a single piece, because
    // the total is worked out from it. At quantity 1 it names the product or service instead.
    priceTitle_->setText(quantity_ > 1 ? tr2(QStringLiteral("سعر القطعة الواحدة بال") + unit, QStringLiteral("Price of one piece in ") + unit)
                                       : tr2(QStringLiteral("سعر ") + noun + QStringLiteral(" بال") + unit, noun + QStringLiteral(" price in ") + unit));
    // The fields are read by the step titles above them.
    name_->setAccessibleName(nameTitle_->text());
    price_->setAccessibleName(priceTitle_->text());
    quantityValue_->setText(QString::number(quantity_));
    // The two limits keep the buttons within 1 to 99: at 1 only plus works, at 99 only minus, and
    // at 2 both do.
    minus_->setEnabled(quantity_ >= 2);
    plus_->setEnabled(quantity_ < 99);
    const auto& currencies = settings.bundle.currencies;
    // With fewer than two currencies there is nothing to choose, so the box is hidden and the
    // price field's tooltip carries the unit. With two or more the box shows it and the tooltip is
    // cleared.
    currency_->setVisible(currencies.size() >= 2);
    price_->setToolTip(currencies.size() < 2 ? unit : QString());
    // The list is rebuilt on each render because the settings may have brought other currencies or
    // names. The code is stored as item data beside the shown unit, so a choice can be read
    // without relying on the translated text.
    currency_->clear();
    int selected = 0;
    for (int i = 0; i < int(currencies.size()); ++i) {
        currency_->addItem(currencies[i].localizedUnit(), currencies[i].code);
        if (currencies[i].code == currencyCode()) selected = i;
    }
    currency_->setCurrentIndex(selected);
    currency_->setAccessibleName(tr2(QStringLiteral("عملة الصفقة"), QStringLiteral("Deal currency")));
    const std::optional<QString> total = create_deal::totalAmount(price_->text(), quantity_);
    // The total adds nothing for a single piece and cannot be given for a price that yields none.
    // Example: a price of 20 shows a total line at quantity 3 and hides it at quantity 1. When
    // there is no total the label keeps its old text but is hidden.
    total_->setVisible(quantity_ > 1 && total);
    if (total)
        total_->setText(tr2(QStringLiteral("الإجمالي لعدد ") + QString::number(quantity_) + QStringLiteral(": ") + moneyRun(*total + QLatin1Char(' ') + unit),
                            QStringLiteral("Total for ") + QString::number(quantity_) + QStringLiteral(": ") + moneyRun(*total + QLatin1Char(' ') + unit)));
    // Without a preview there is no hint and the label is hidden. The role is passed along because
    // the hint is worded for the side the user is on.
    const std::optional<create_deal::FeeHint> hint = fees_->preview() ? create_deal::feeHint(*fees_->preview(), unit, seller) : std::nullopt;
    feeHint_->setVisible(hint.has_value());
    // The card part is optional and goes on a second line when present.
    if (hint) feeHint_->setText(hint->main + (hint->card ? QStringLiteral("\n") + *hint->card : QString()));
    descriptionTitle_->setText(tr2(QStringLiteral("وصف ") + noun, noun + QStringLiteral(" description")));
    description_->setAccessibleName(descriptionTitle_->text());
    descriptionExample_->setText(
        service ? (seller ? tr2(QStringLiteral("مثال: تصميم شعار احترافي مع ثلاثة تعديلات وملفات المصدر"), QStringLiteral("Example: professional logo design with three revisions and the source files"))
                          : tr2(QStringLiteral("مثال: شعار لمتجري بثلاثة اقتراحات، وأريد ملفات المصدر"), QStringLiteral("Example: a logo for my shop with three proposals, and I want the source files")))
                : (seller ? tr2(QStringLiteral("مثال: لابتوب مستعمل، رام ١٦، حالته ممتازة، ومعه الشاحن"), QStringLiteral("Example: used laptop, 16 GB RAM, excellent condition, charger included"))
                          : tr2(QStringLiteral("مثال: أريده جديدًا بضمانه، اللون الأسود، مع الشاحن والعلبة"), QStringLiteral("Example: new with its warranty, black, with the charger and the box"))));
    photosTitle_->setText(tr2(QStringLiteral("صور ") + noun, noun + QStringLiteral(" photos")));
    photosSubtitle_->setText(seller ? tr2(QStringLiteral("أضف حتى خمس صور حقيقية لما تبيعه، يراها المشتري قبل قبول الصفقة."),
                                          QStringLiteral("Add up to five real photos of what you sell; the buyer sees them before accepting."))
                                    : tr2(QStringLiteral("صورة لما تريد شراءه بالضبط، يراها البائع قبل قبول الصفقة."),
                                          QStringLiteral("A picture of exactly what you want to buy; the seller sees it before accepting.")));
    // The count drives the whole photo step. With 0 the strip is hidden and the button names what
    // to add; with 4 it reads 4/5; with 5 the button disappears, matching the limit in
    // pickProductImages().
    const int held = int(flow_->images.size());
    photoStrip_->setVisible(held > 0);
    addPhoto_->setVisible(held < 5);
    addPhoto_->setEnabled(!busy);
    addPhoto_->setText(held == 0 ? tr2(QStringLiteral("أضف صور ") + create_deal::nounLower(service), QStringLiteral("Add ") + create_deal::nounLower(service) + QStringLiteral(" photos"))
                                 : tr2(QStringLiteral("أضف صورة (") + QString::number(held) + QStringLiteral("/5)"),
                                       QStringLiteral("Add a photo (") + QString::number(held) + QStringLiteral("/5)")));
    // Only the seller sees the payment schedule. Hiding the step leaves instalments_ and rows_ as
    // they are, so switching to buyer and back brings the entries back.
    scheduleStep_->setVisible(seller);
    singleButton_->setChecked(!instalments_);
    splitButton_->setChecked(instalments_);
    rowsBox_->setVisible(instalments_);
    std::optional<double> dealAmount;
    bool ok = false;
    const double amount = create_deal::amountText(price_->text(), quantity_).toDouble(&ok);
    if (ok) dealAmount = amount;
    const std::optional<create_deal::SumHint> sum = create_deal::installmentsSumHint(create_deal::installmentsSum(rows_), dealAmount);
    sumHint_->setVisible(instalments_ && sum);
    // The colour tells whether the instalments add up to the deal amount: gold when they are
    // equal, orange when they are not.
    if (sum) {
        sumHint_->setText(sum->text);
        sumHint_->setStyleSheet(sum->equal ? QStringLiteral("color: #AF8B3A;") : QStringLiteral("color: #E59B47;"));
    }
    methodSubtitle_->setText(service ? tr2(QStringLiteral("الخدمة تُنفَّذ حضورًا أو عن بُعد — لا تُشحن."), QStringLiteral("A service is carried out in person or remotely — it is not shipped."))
                                     : seller ? tr2(QStringLiteral("كيف ستوصل المنتج إلى المشتري؟"), QStringLiteral("How will you get the product to the buyer?"))
                                              : tr2(QStringLiteral("كيف تريد أن يصلك المنتج؟"), QStringLiteral("How do you want the product to reach you?")));
    auto* ml = methodBox_->layout();
    // The choice made by keys keeps the keyboard when the choices are drawn again.
    QWidget* had = QApplication::focusWidget();
    // The name is taken before the old buttons are hidden, because hiding a focused widget makes
    // Qt move the focus away. The names are the same in each rebuild, so the new button can be
    // found by it.
    const QString keptKey = had && methodBox_->isAncestorOf(had) ? had->objectName() : QString();
    // The old buttons are hidden at once, so they do not show beside the new ones, but deleted
    // later, so one that is still handling an event is not destroyed under it. The layout item is
    // not a QObject and belongs to the caller after takeAt, so it is deleted here.
    while (QLayoutItem* item = ml->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    struct Tile {
        TradeDeliveryMethod method;
        QString label;
        const char* key;
    };
    std::vector<Tile> tiles;
    // A product has three ways of delivery and a service two, without shipping. If the focused
    // tile has no counterpart after a change of type, no new tile takes the focus.
    if (!service) {
        tiles = {{TradeDeliveryMethod::shipping, tr2(QStringLiteral("شحن وتوصيل"), QStringLiteral("Shipping and delivery")), "createTradeMethodShipping"},
                 {TradeDeliveryMethod::inPerson, tr2(QStringLiteral("تسليم شخصي (باليد)"), QStringLiteral("In-person handover")), "createTradeMethodInPerson"},
                 {TradeDeliveryMethod::digital, tr2(QStringLiteral("تسليم رقمي"), QStringLiteral("Digital delivery")), "createTradeMethodDigital"}};
    } else {
        tiles = {{TradeDeliveryMethod::inPerson, tr2(QStringLiteral("تنفيذ حضوريّ (وجهًا لوجه)"), QStringLiteral("Carried out in person (face to face)")), "createTradeMethodInPerson"},
                 {TradeDeliveryMethod::digital, tr2(QStringLiteral("تنفيذ عن بُعد (تسليم رقمي)"), QStringLiteral("Carried out remotely (digital delivery)")), "createTradeMethodDigital"}};
    }
    for (const Tile& t : tiles) {
        // The checked state comes from method_ alone. If method_ is not among the tiles offered,
        // none of them is marked.
        const bool on = method_ == t.method;
        auto* b = new IconLabelButton(t.label);
        symbols::setButtonIcon(b, on ? u"radio_button_checked" : u"radio_button_unchecked");
        b->setContentAlignment(Qt::AlignLeading);
        b->setObjectName(QLatin1String(t.key));
        b->setCheckable(true);
        b->setChecked(on);
        if (on) b->setStyleSheet(QStringLiteral("border: 1px solid #AF8B3A; font-weight: bold;"));
        const TradeDeliveryMethod m = t.method;
        // The redraw waits for the next turn of the event loop because it removes the very button
        // whose click is being handled. It is needed even when the chosen tile is clicked again:
        // the click unchecks that button, and the redraw marks it once more.
        connect(b, &QPushButton::clicked, this, [this, m] {
            method_ = m;
            QTimer::singleShot(0, this, &CreateTradeScreen::render);
        });
        ml->addWidget(b);
        b->show();  // rebuilt under a shown form: visible now, not a turn of the event loop later
        if (!keptKey.isEmpty() && b->objectName() == keptKey) b->setFocus(Qt::TabFocusReason);
    }
    // The two-way choices read as one choice of two.
    for (QWidget* segment : {static_cast<QWidget*>(sellerButton_), static_cast<QWidget*>(productButton_), static_cast<QWidget*>(singleButton_)})
        if (segment && segment->parentWidget()) segment->parentWidget()->setProperty("oneChoice", true);
    dateSubtitle_->setText(seller ? tr2(QStringLiteral("متى ستسلّم؟ إن تأخّرتَ بعد هذا الموعد ومهلة سماح قصيرة، يختار المشتري: إمهالك أو استرداد ماله."),
                                        QStringLiteral("When will you deliver? If you are late past this date and a short grace period, the buyer chooses: give you more time or get their money back."))
                                  : tr2(QStringLiteral("متى تريد أن يصلك؟ إن تأخّر البائع بعد هذا الموعد ومهلة سماح قصيرة، تختار أنت: إمهاله أو استرداد مالك."),
                                        QStringLiteral("When do you want it? If the seller is late past this date and a short grace period, you choose: give him more time or get your money back.")));
    date_->setText(tr2(QStringLiteral("موعد التسليم (مطلوب)"), QStringLiteral("Delivery date (required)")) + QStringLiteral(": ") +
                   (deadline_ ? create_deal::deadlineText(*deadline_) : tr2(QStringLiteral("اختر التاريخ والوقت"), QStringLiteral("Pick the date and time"))));
    // Once a deadline is set the field is no longer missing: a reader hears no required mark;
    // cleared, the shown label with its mark names it again.
    date_->setAccessibleName(deadline_ ? a11y::spoken(tr2(QStringLiteral("موعد التسليم"), QStringLiteral("Delivery date")) + QStringLiteral(": ") +
                                                      create_deal::deadlineText(*deadline_))
                                       : QString());
    // Drawn from deadlineError_, so validate() has to set that member before it calls render().
    dateError_->setVisible(deadlineError_.has_value());
    dateError_->setText(deadlineError_.value_or(QString()));
    // The duration is measured from the time of this render, so it is as fresh as the last redraw,
    // not a running countdown. Without a deadline the line is hidden.
    duration_->setVisible(deadline_.has_value());
    if (deadline_) duration_->setText(create_deal::deliveryDurationText(*deadline_, QDateTime::currentDateTime()));
    termsSubtitle_->setText(seller ? tr2(QStringLiteral("أي شروط إضافية يراها المشتري قبل قبول الصفقة."), QStringLiteral("Any extra terms the buyer sees before accepting the deal."))
                                   : tr2(QStringLiteral("أي شروط تريدها، يراها البائع قبل قبول الصفقة."), QStringLiteral("Any terms you want; the seller sees them before accepting the deal.")));
    // A buyer does not set this fee, so the step is hidden; its text stays in the field in case
    // the role is switched back.
    feeStep_->setVisible(seller);
    fee_->setToolTip(unit);
    // Named by its step, with the currency it is in, as the price is.
    fee_->setAccessibleName(tr2(QStringLiteral("رسوم الإلغاء ومصاريف الشحن بال") + unit, QStringLiteral("Cancellation fees and shipping costs in ") + unit));
    // While a deal is being created, a second press or a trip to the settings would interfere with
    // it. The text fields stay open, but the flow works on the copy made by form().
    settingsButton_->setEnabled(!busy);
    create_->setEnabled(!busy);
    create_->setText(busy ? tr2(QStringLiteral("جاري إنشاء الصفقة"), QStringLiteral("Creating the deal"))
                          : tr2(QStringLiteral("إنشاء الصفقة"), QStringLiteral("Create the deal")));
}

// Takes a copy of the state as it stands, with texts untrimmed and the price as typed. Steps
// hidden for the buyer are copied too: the form still carries whatever instalments_, rows_ and
// fee_ hold, next to the role that tells which side filled it in. The photos are not included,
// since they are kept in flow_->images.
create_deal::CreateDealForm CreateTradeScreen::form() const {
    create_deal::CreateDealForm f;
    f.role = role_;
    f.type = type_;
    f.title = name_->text();
    f.price = price_->text();
    f.quantity = quantity_;
    f.currency = currencyCode();
    f.description = description_->toPlainText();
    f.deliveryMethod = method_;
    f.deadline = deadline_;
    f.additionalTerms = terms_->toPlainText();
    f.cancellationFee = fee_->text();
    f.instalments = instalments_;
    f.rows = rows_;
    f.fromConversation = args_.fromConversation;
    return f;
}

// Checks the whole form, shows each error beside its field and returns true only if there is none.
// Unlike clearFixedErrors(), it can raise new errors, so it belongs to the press of the create
// button and not to typing.
bool CreateTradeScreen::validate() {
    const bool service = type_ == TradeType::service;
    const auto show = [](QLabel* l, const std::optional<QString>& e) {
        l->setVisible(e.has_value());
        l->setText(e.value_or(QString()));
        return !e.has_value();
    };
    bool valid = show(nameError_, create_deal::validateName(name_->text(), service));
    // The check stands before "&& valid" on purpose: turned round, the first failure would
    // short-circuit the rest, and the user would see the errors one press at a time.
    valid = show(priceError_, create_deal::validatePrice(price_->text())) && valid;
    valid = show(descriptionError_, create_deal::validateDescription(description_->toPlainText())) && valid;
    if (role_ == TradePartyRole::seller)
        valid = show(feeError_, create_deal::validateCancellationFee(fee_->text(), create_deal::amountText(price_->text(), quantity_))) && valid;
    else
        show(feeError_, std::nullopt);
    // Set before render(), which draws the date's error label from this member.
    deadlineError_ = create_deal::deadlineError(deadline_, QDateTime::currentDateTime());
    render();
    const bool ok = valid && !deadlineError_;
    // The button ends a long form: without this the first error may lie out of sight and the
    // press seem to do nothing.
    if (!ok) {
        // Labels that have just appeared have no final position until the layout runs. Activating
        // it now gives the scroll area the right place to go to.
        if (QLayout* l = scroll_->widget()->layout()) l->activate();
        // The list decides which error counts as first, and only that one is scrolled to.
        // isVisibleTo also looks at the parents up to this screen, so an error inside a hidden
        // step is passed over.
        for (QLabel* e : {nameError_, priceError_, descriptionError_, dateError_, feeError_})
            if (e->isVisibleTo(this)) {
                // The vertical margin of 120 pixels keeps some of the field around the message in
                // view as well.
                scroll_->ensureWidgetVisible(e, 0, 120);
                break;
            }
    }
    return ok;
}

// The busy check comes first, so a second press during creation neither validates nor starts
// another deal. form() is read only after validate() has passed, with no wait in between, so what
// was checked is what is sent.
QCoro::Task<void> CreateTradeScreen::submit() {
    if (flow_->busy() || !validate()) co_return;
    auto task = flow_->submit(form());
    co_await std::move(task);
}

// Goes through render() so that the button text, the duration and any standing date error follow
// the new deadline together.
void CreateTradeScreen::setDeadline(QDateTime deadline) {
    deadline_ = deadline;
    render();
}

// Asks for the day and the time in two sheets, one after the other. The screen may be closed while
// either is open, so the guard is checked after each wait before any member is touched. Leaving
// the day sheet keeps the earlier deadline as it was.
QCoro::Task<void> CreateTradeScreen::pickDeliveryDeadline() {
    QPointer<CreateTradeScreen> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    // Without a deadline the sheets open three days ahead at the present hour: on a Monday at
    // 14:00 they propose Thursday at 14:00. With one already set, they open on that, so it can be
    // adjusted.
    const QDateTime proposed = deadline_.value_or(now.addDays(3));
    // The day first, then the time: a dismissed day picks nothing, a dismissed time counts as 23:59.
    AppSheetBuilder pickDay = [now, proposed](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 16, 24, 24);
        // A reader hears the sheet by what it asks, not by the month it opens on.
        sheet->setAccessibleName(tr2(QStringLiteral("يوم التسليم"), QStringLiteral("Delivery day")));
        auto* cal = new QCalendarWidget;
        styleCalendar(cal);
        cal->setObjectName(QStringLiteral("createTradeDatePicker"));
        // Days run from today to 365 days ahead. Only the day is limited here, so an hour of today
        // that has already passed can still be picked; the full moment is passed to
        // deadlineError() when the form is validated.
        cal->setMinimumDate(now.date());
        cal->setMaximumDate(now.addDays(365).date());
        cal->setSelectedDate(proposed.date());
        auto* ok = new QPushButton(tr2(QStringLiteral("تم"), QStringLiteral("OK")));
        ok->setObjectName(QStringLiteral("createTradeDateOk"));
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, cal] { sheet->close(cal->selectedDate()); });
        // Enter on the days chooses the day the arrows are on, as the button does.
        QObject::connect(cal, &QCalendarWidget::activated, sheet, [sheet](const QDate& d) { sheet->close(d); });
        l->addWidget(cal);
        l->addWidget(ok);
        return box;
    };
    auto dayTask = showAppBottomSheet(this, std::move(pickDay));
    const std::optional<QVariant> day = co_await std::move(dayTask);
    if (!self || !day) co_return;
    AppSheetBuilder pickTime = [proposed](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 16, 24, 24);
        sheet->setAccessibleName(tr2(QStringLiteral("وقت التسليم"), QStringLiteral("Delivery time")));
        QTimeEdit* time = createClockTimeEdit(proposed.time());
        time->setObjectName(QStringLiteral("createTradeTimePicker"));
        auto* ok = new QPushButton(tr2(QStringLiteral("تم"), QStringLiteral("OK")));
        ok->setObjectName(QStringLiteral("createTradeTimeOk"));
        QObject::connect(ok, &QPushButton::clicked, sheet, [sheet, time] { sheet->close(time->time()); });
        l->addWidget(time);
        l->addWidget(ok);
        return box;
    };
    auto timeTask = showAppBottomSheet(this, std::move(pickTime));
    const std::optional<QVariant> time = co_await std::move(timeTask);
    if (!self) co_return;
    // The sheet results are QVariants, so the types must match what was given to close(): a QDate
    // for the day and a QTime for the time. A missing time is passed on as empty and not as
    // midnight, which would be a real choice.
    setDeadline(create_deal::pickedDeadline(day->toDate(), time ? std::optional<QTime>(time->toTime()) : std::nullopt));
}

// Adds picked photos to flow_->images up to five in all. The usable files are gathered in a
// separate list first, so the shared list changes only once something is known to be worth adding.
QCoro::Task<void> CreateTradeScreen::pickProductImages() {
    QPointer<CreateTradeScreen> self(this);
    if (flow_->images.size() >= 5) {
        showSnack(tr2(QStringLiteral("الحدّ الأقصى خمس صور"), QStringLiteral("Five photos maximum")));
        co_return;
    }
    // Held in the coroutine for the whole wait, so the picker cannot be freed while its dialog is
    // open.
    std::shared_ptr<platform::FilePicker> picker = container_.read(platform::filePickerProvider);
    try {
        auto pick = picker->pickImages(this, 20);
        const QList<platform::PickedFile> files = co_await std::move(pick);
        // The screen may be gone once the dialog returns, and an empty list means nothing was
        // picked; both end quietly.
        if (!self || files.isEmpty()) co_return;
        // Counted after the wait, so it reflects the photos held now. Only the first "room" files
        // are looked at, and one skipped below still uses up its place. Example: with 3 photos
        // held and 4 files picked, room is 2; if the first has an unsupported type, only the
        // second is added.
        const int room = 5 - int(flow_->images.size());
        std::vector<DealPickedImage> kept;
        for (int i = 0; i < files.size() && i < room; ++i) {
            const platform::PickedFile& f = files[i];
            const QByteArray bytes = f.bytes.value_or(QByteArray());
            if (bytes.isEmpty()) continue;
            // Some picks come without a name; the path then serves to work out the type and the
            // stored name.
            const QString name = f.name.isEmpty() ? f.path : f.name;
            const std::optional<QString> mime = create_deal::imageMime(f.mimeType, name);
            if (!mime) continue;
            kept.push_back({bytes, *mime, create_deal::safeImageName(name)});
        }
        // Nothing usable was left, so the user is told which formats work and the photos already
        // held stay untouched.
        if (kept.empty()) {
            showSnack(tr2(QStringLiteral("اختر صورًا بصيغة JPG أو PNG أو WebP"), QStringLiteral("Pick photos in JPG, PNG or WebP format")));
            co_return;
        }
        for (DealPickedImage& k : kept) flow_->images.push_back(std::move(k));
        // The strip is rebuilt from the list first; render() then updates its visibility, the
        // counter and the add button.
        rebuildPhotos();
        render();
        // Shown when more files were picked than there was room for. It names the number really
        // added, which can be lower than the room if some were skipped.
        if (files.size() > room) {
            const QString k = QString::number(kept.size());
            showSnack(tr2(QStringLiteral("أُضيفت ") + k + QStringLiteral(" صور فقط (الحدّ الأقصى خمس)"),
                          QStringLiteral("Only ") + k + QStringLiteral(" photos were added (five maximum)")));
        }
    } catch (const std::exception& e) {
        // The error can arrive after the screen has closed, so the guard is needed here as well. A
        // message found by ServerRefusals is preferred, with a general one as the fallback.
        if (self)
            showSnack(ServerRefusals::forError(e, RuntimeLocalizations::localeCode())
                          .value_or(tr2(QStringLiteral("تعذّر اختيار الصور"), QStringLiteral("The photos could not be selected"))));
    }
}

// Opens the settings page, waits until it is left, then reloads, so that changes made there reach
// this form. The steps must stay in this order: the chosen currency can be checked only against
// the reloaded list, and the redraw and the fee preview depend on the outcome.
QCoro::Task<void> CreateTradeScreen::openDealSettings() {
    QPointer<CreateTradeScreen> self(this);
    auto open = openSettings();
    co_await std::move(open);
    if (!self) co_return;
    std::shared_ptr<DealSettingsController> settings = container_.read(dealSettingsControllerProvider.notifier);
    auto load = settings->load();
    co_await std::move(load);
    if (!self) co_return;
    // A currency picked earlier may no longer be offered. Dropping it makes currencyCode() fall
    // back to the default, where it would otherwise go on sending a code that is not in the list.
    // If the choice is still listed, it is kept.
    if (chosenCurrency_) {
        bool listed = false;
        for (const DealCurrency& c : settings->state().bundle.currencies) listed = listed || c.code == *chosenCurrency_;
        if (!listed) chosenCurrency_.reset();
    }
    render();
    // The fee preview reads the currency through its callback but is not told when it changes, so
    // it is prompted here even though the amount is the same.
    fees_->amountChanged();
}

void CreateTradeScreen::showSnack(const QString& text) { showAppSnack(this, text); }

// Returns the chosen way of inviting, or nothing if the sheet was dismissed, which the caller can
// tell apart from an explicit "Later". No member is used after the wait, so no guard for the
// screen is needed.
QCoro::Task<std::optional<InviteAction>> CreateTradeScreen::chooseInvite(QString shareLink) {
    const bool hasLink = !shareLink.isEmpty();
    AppSheetBuilder build = [hasLink](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("createTradeInviteChoice"));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 16, 24, 24);
        l->addWidget(tradeLabel(tr2(QStringLiteral("ادعُ الطرف الآخر"), QStringLiteral("Invite the other party")), true));
        l->addWidget(tradeLabel(tr2(QStringLiteral("اختر طريقة الدعوة. يكفي واحدة منهما — ويمكنك دائمًا الدعوة لاحقًا من صفحة الصفقة."),
                                     QStringLiteral("Choose how to invite them. One way is enough — and you can always invite later from the deal page."))));
        // This helper captures by reference and is used only while the sheet is being built. The
        // click handler inside it outlives that, so it copies the sheet pointer and the value.
        const auto add = [&](const QString& text, const char* key, int value, bool flat) {
            auto* b = new QPushButton(text);
            b->setObjectName(QLatin1String(key));
            b->setFlat(flat);
            QObject::connect(b, &QPushButton::clicked, sheet, [sheet, value] { sheet->close(value); });
            l->addWidget(b);
        };
        // With an empty link there is nothing to share, so this button is left out and the other
        // two remain.
        if (hasLink) add(tr2(QStringLiteral("مشاركة بالرابط"), QStringLiteral("Share a link")), "createTradeInviteLink", int(InviteAction::link), false);
        add(tr2(QStringLiteral("دعوة برقم الهاتف أو رقم الحساب"), QStringLiteral("Invite by phone number or account number")), "createTradeInvitePhone",
            int(InviteAction::phone), false);
        add(tr2(QStringLiteral("لاحقًا"), QStringLiteral("Later")), "createTradeInviteLater", int(InviteAction::later), true);
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build), QColor(0xFF141821));
    const std::optional<QVariant> value = co_await std::move(task);
    if (!value) co_return std::nullopt;
    // Reverses the int conversion made for the buttons, since the sheet's result travels as a
    // QVariant.
    co_return InviteAction(value->toInt());
}

// Shows the link with buttons to copy and share it, and finishes when the sheet closes. Copying
// and sharing leave the sheet open, so the user can do both; the result is ignored, so Done and a
// dismissal mean the same.
QCoro::Task<void> CreateTradeScreen::showInviteLink(QString shareLink) {
    QPointer<CreateTradeScreen> self(this);
    std::shared_ptr<platform::ShareService> share = container_.read(platform::shareServiceProvider);
    std::shared_ptr<platform::ClipboardService> clipboard = container_.read(platform::clipboardServiceProvider);
    const QString link = shareLink;
    // The services are captured as shared pointers and copied again into the button handlers, so
    // they live as long as the buttons that use them.
    AppSheetBuilder build = [link, share, clipboard](ModalOverlay* sheet) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("createTradeInviteLinkSheet"));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 16, 24, 24);
        l->addWidget(tradeLabel(tr2(QStringLiteral("شارك رابط الدعوة"), QStringLiteral("Share the invitation link")), true));
        l->addWidget(tradeLabel(tr2(QStringLiteral("أرسل هذا الرابط للطرف الآخر ليفتح الصفقة وينضمّ إليها."),
                                     QStringLiteral("Send this link to the other party so they can open the deal and join it."))));
        QLabel* linkLabel = tradeLabel(link);
        // Lets the link be selected by hand, as another way to take it besides the copy button.
        linkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        linkLabel->setStyleSheet(QStringLiteral("border: 1px solid #8C95A7; padding: 6px;"));
        l->addWidget(linkLabel);
        auto* row = new QHBoxLayout;
        auto* copy = new QPushButton(tr2(QStringLiteral("نسخ الرابط"), QStringLiteral("Copy link")));
        copy->setObjectName(QStringLiteral("createTradeCopyLink"));
        QPointer<QWidget> boxGuard(box);
        // The box is the connection's context, so the handler goes away with it. The message is
        // shown over the box, through a guarded pointer in case it has been destroyed by then.
        QObject::connect(copy, &QPushButton::clicked, box, [clipboard, link, boxGuard] {
            clipboard->setText(link);
            if (boxGuard) showAppSnack(boxGuard, tr2(QStringLiteral("تمّ نسخ الرابط"), QStringLiteral("Link copied")));
        });
        auto* shareButton = new QPushButton(tr2(QStringLiteral("مشاركة"), QStringLiteral("Share")));
        QObject::connect(shareButton, &QPushButton::clicked, box, [share, link, box] {
            share->shareText(box, tr2(QStringLiteral("ادخل على صفقتنا في CorvelPay: "), QStringLiteral("Join our deal on Corvel Pay: ")) + link);
        });
        row->addWidget(copy);
        row->addWidget(shareButton);
        l->addLayout(row);
        auto* done = new QPushButton(tr2(QStringLiteral("تمّ"), QStringLiteral("Done")));
        done->setFlat(true);
        QObject::connect(done, &QPushButton::clicked, sheet, [sheet] { sheet->close(true); });
        l->addWidget(done);
        return box;
    };
    auto task = showAppBottomSheet(this, std::move(build), QColor(0xFF141821));
    co_await std::move(task);
}

// Passes on the sheet's yes-or-no answer unchanged; the sheet gets the container because it reads
// its own services from there.
QCoro::Task<bool> CreateTradeScreen::invitePhone(QString tradeId) {
    auto task = showDealInviteSheet(this, container_, tradeId);
    co_return co_await std::move(task);
}

// The detail page takes the place of the form, so going back does not return to a form that has
// already been sent. The trade travels in a std::any, so the receiver must ask for exactly the
// type Trade to get it out.
void CreateTradeScreen::openDeal(QString tradeId, Trade provisional) {
    deal_nav::replaceNamed(deal_nav::routerOf(container_), QStringLiteral("trade-detail"), {{QStringLiteral("tradeId"), tradeId}}, {},
                           std::any(provisional));
}

// Opens the settings without waiting and passes the route to return to, whereas openSettings()
// waits for the page. Without a router nothing happens.
void CreateTradeScreen::openSettingsForCreate() {
    if (AppRouter* r = deal_nav::routerOf(container_))
        r->pushNamed(QStringLiteral("deal-settings"), {}, {{QStringLiteral("returnTo"), QStringLiteral("/trades/create")}});
}

// Finishes only when the settings page is left; openDealSettings() relies on this to reload after
// the changes and not before them.
QCoro::Task<void> CreateTradeScreen::openSettings() {
    auto task = deal_nav::pushNamedAndWait(deal_nav::routerOf(container_), QStringLiteral("deal-settings"));
    co_await std::move(task);
}

// The screen is created without a parent, so the caller must place it in a widget tree or delete
// it.
QWidget* buildCreateTradeScreen(di::ProviderContainer& container, CreateTradeArgs args) {
    return new CreateTradeScreen(container, std::move(args));
}
