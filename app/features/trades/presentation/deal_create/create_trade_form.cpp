/*
 * Builds the widgets of the deal creation form and redraws its two lists of varying length.
 * buildForm() lays out the steps from top to bottom and connects their signals; the handlers store
 * the choice in a member and mostly call render() to bring the form in line. The instalments live
 * in rows_ and the photos in flow_->images, and rebuildRows() and rebuildPhotos() make fresh
 * widgets from them. Both need the containers made by buildForm(), so it has to run first.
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
#include "app/features/trades/presentation/deal_create/create_trade_parts.h"

// Adds the cards to the given layout in the order the user sees them. Labels created with an empty
// text are kept in members and get no wording here. The handlers use fees_ and flow_ when they
// fire, not while the form is being built.
void CreateTradeScreen::buildForm(QVBoxLayout* layout) {
    // 1. Role.
    auto* roleCard = createStep(layout, tradeLabel(tr2(QStringLiteral("من أنت في هذه الصفقة؟"), QStringLiteral("Who are you in this deal?"))), false);
    auto* roleRow = new QHBoxLayout;
    roleRow->setObjectName(QStringLiteral("createTradeRoleSelector"));
    sellerButton_ = createSegment(tr2(QStringLiteral("أنا البائع"), QStringLiteral("I am the seller")), "createTradeRoleSeller");
    buyerButton_ = createSegment(tr2(QStringLiteral("أنا المشتري"), QStringLiteral("I am the buyer")), "createTradeRoleBuyer");
    roleRow->addWidget(sellerButton_);
    roleRow->addWidget(buyerButton_);
    createStepRow(roleCard, roleRow);
    blurb_ = tradeLabel(QString());
    blurb_->setObjectName(QStringLiteral("createTradeRoleBlurb"));
    roleCard->layout()->addWidget(blurb_);
    connect(sellerButton_, &QPushButton::clicked, this, [this] { role_ = TradePartyRole::seller; render(); });
    connect(buyerButton_, &QPushButton::clicked, this, [this] { role_ = TradePartyRole::buyer; render(); });

    // 2. Type.
    auto* typeCard = createStep(layout, tradeLabel(tr2(QStringLiteral("نوع الصفقة"), QStringLiteral("Deal type"))), false);
    auto* typeRow = new QHBoxLayout;
    productButton_ = createSegment(tr2(QStringLiteral("منتج فعلي"), QStringLiteral("Physical product")), "createTradeTypeProduct");
    serviceButton_ = createSegment(tr2(QStringLiteral("خدمة"), QStringLiteral("Service")), "createTradeTypeService");
    typeRow->addWidget(productButton_);
    typeRow->addWidget(serviceButton_);
    createStepRow(typeCard, typeRow);
    connect(productButton_, &QPushButton::clicked, this, [this] { type_ = TradeType::directSale; rebuildRows(); render(); });
    connect(serviceButton_, &QPushButton::clicked, this, [this] {
        type_ = TradeType::service;
        // Shipping is dropped when the deal becomes a service, so a method chosen for a product
        // does not stay selected; other methods are kept. The product button does not bring
        // shipping back, so it has to be chosen again.
        if (method_ == TradeDeliveryMethod::shipping) method_.reset();
        render();
    });

    // 3. Name.
    nameTitle_ = tradeLabel(QString());
    auto* nameCard = createStep(layout, nameTitle_, false);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("createTradeTitle"));
    // QLineEdit enforces this limit itself. QPlainTextEdit has no such setting, which is why the
    // description and the terms further down cut their text in a handler.
    name_->setMaxLength(80);
    nameExample_ = tradeLabel(QString(), false, "#8C95A7");
    nameError_ = tradeLabel(QString(), false, "#E26B6B");
    nameError_->setObjectName(QStringLiteral("createTradeTitleError"));
    connect(name_, &QLineEdit::textChanged, this, &CreateTradeScreen::clearFixedErrors);
    // The element type is spelled out because the list mixes QLineEdit and QLabel pointers, from
    // which the compiler cannot deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{name_, nameExample_, nameError_}) nameCard->layout()->addWidget(w);

    // 4. Price.
    priceTitle_ = tradeLabel(QString());
    auto* priceCard = createStep(layout, priceTitle_, false);
    auto* priceRow = new QHBoxLayout;
    price_ = new QLineEdit;
    price_->setObjectName(QStringLiteral("createTradeAmount"));
    price_->setPlaceholderText(QStringLiteral("0.00"));
    // Set on the field itself, so it does not inherit a right-to-left direction from the form
    // around it.
    price_->setLayoutDirection(Qt::LeftToRight);
    // textEdited reports the user's typing only, so the setText() below does not call this handler
    // again. It does raise textChanged, through which the fee preview and render() get the
    // filtered text. The text is rewritten only when something was removed, because setText()
    // moves the cursor to the end.
    connect(price_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = create_deal::keepMoneyCharacters(t);
        if (kept != t) price_->setText(kept);
    });
    connect(price_, &QLineEdit::textChanged, this, [this] {
        fees_->amountChanged();
        render();
    });
    // The field stands on the stepper's line, under the step's title; the quantity's own
    // label sits above its stepper only.
    priceRow->addWidget(price_, 1, Qt::AlignBottom);
    auto* qty = new QWidget;
    qty->setObjectName(QStringLiteral("createTradeQuantity"));
    auto* qtyLayout = new QVBoxLayout(qty);
    qtyLayout->setContentsMargins(0, 0, 0, 0);
    qtyLayout->addWidget(tradeLabel(tr2(QStringLiteral("الكمّية"), QStringLiteral("Quantity")), false, "#A8B0C0"));
    auto* stepper = new QHBoxLayout;
    minus_ = new QPushButton(QStringLiteral("−"));
    minus_->setObjectName(QStringLiteral("createTradeQuantityMinus"));
    quantityValue_ = new QLabel;
    plus_ = new QPushButton(QStringLiteral("+"));
    plus_->setObjectName(QStringLiteral("createTradeQuantityPlus"));
    for (QPushButton* b : {minus_, plus_}) b->setFixedWidth(40);
    minus_->setAccessibleName(tr2(QStringLiteral("إنقاص الكمّية"), QStringLiteral("Decrease the quantity")));
    plus_->setAccessibleName(tr2(QStringLiteral("زيادة الكمّية"), QStringLiteral("Increase the quantity")));
    quantityValue_->setMinimumWidth(28);
    quantityValue_->setAlignment(Qt::AlignCenter);
    stepper->addWidget(minus_);
    stepper->addWidget(quantityValue_);
    stepper->addWidget(plus_);
    qtyLayout->addLayout(stepper);
    connect(minus_, &QPushButton::clicked, this, [this] {
        // The quantity stays between 1 and 99: a press on minus at 1 and a press on plus at 99
        // change nothing. A quantity change takes the same path to the fee preview as a price
        // edit, including its pause.
        if (quantity_ > 1) --quantity_;
        render();
        fees_->amountChanged();
    });
    connect(plus_, &QPushButton::clicked, this, [this] {
        if (quantity_ < 99) ++quantity_;
        render();
        fees_->amountChanged();
    });
    priceRow->addWidget(qty);
    currency_ = new QComboBox;
    currency_->setObjectName(QStringLiteral("createTradeCurrency"));
    // activated fires only when the user picks an entry, not when code fills the list or sets the
    // index, so chosenCurrency_ records a real choice. The value comes from the item's data and
    // not from the text on display.
    connect(currency_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        chosenCurrency_ = currency_->itemData(i).toString();
        // The old preview belongs to the previous currency. amountChanged() alone would leave it
        // in place for a valid price until the new reply came, so it is removed first.
        fees_->clear();
        fees_->amountChanged();
        render();
    });
    priceRow->addWidget(currency_);
    createStepRow(priceCard, priceRow);
    priceError_ = tradeLabel(QString(), false, "#E26B6B");
    priceError_->setObjectName(QStringLiteral("createTradeAmountError"));
    total_ = tradeLabel(QString(), true, "#D4B074");
    total_->setObjectName(QStringLiteral("createTradeTotal"));
    feeHint_ = tradeLabel(QString(), false, "#A8B0C0");
    feeHint_->setObjectName(QStringLiteral("createTradeFeesPreviewHint"));
    for (QWidget* w : std::initializer_list<QWidget*>{priceError_, total_, feeHint_}) priceCard->layout()->addWidget(w);

    // 5. Description.
    descriptionTitle_ = tradeLabel(QString());
    auto* descCard = createStep(layout, descriptionTitle_, true);
    description_ = new QPlainTextEdit;
    description_->setObjectName(QStringLiteral("createTradeDescription"));
    alignWithReading(description_);
    description_->setMaximumHeight(100);
    connect(description_, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText() emits textChanged again, but the second pass finds exactly 500 characters
        // and stops. A paste that brings the text to 530 is thus cut once, losing the last 30.
        if (description_->toPlainText().size() > 500) description_->setPlainText(description_->toPlainText().left(500));
    });
    descriptionExample_ = tradeLabel(QString(), false, "#8C95A7");
    descriptionError_ = tradeLabel(QString(), false, "#E26B6B");
    descriptionError_->setObjectName(QStringLiteral("createTradeDescriptionError"));
    // Connected after the handler that cuts the text. Qt calls slots in the order of connection,
    // so by the time this one runs for an edit, the text is already within its limit.
    connect(description_, &QPlainTextEdit::textChanged, this, &CreateTradeScreen::clearFixedErrors);
    for (QWidget* w : std::initializer_list<QWidget*>{description_, descriptionExample_, descriptionError_}) descCard->layout()->addWidget(w);

    // 6. Photos.
    photosTitle_ = tradeLabel(QString());
    photosSubtitle_ = tradeLabel(QString());
    auto* photoCard = createStep(layout, photosTitle_, true, photosSubtitle_);
    photoStrip_ = new QWidget;
    // The layout installs itself on the widget, which then owns it, so no pointer is kept.
    // rebuildPhotos() fetches it through layout() and casts it to QHBoxLayout; a different type
    // here would make that cast wrong without a compile error.
    new QHBoxLayout(photoStrip_);
    photoStrip_->layout()->setContentsMargins(0, 0, 0, 0);
    addPhoto_ = new QPushButton;
    addPhoto_->setObjectName(QStringLiteral("createTradeAddPhoto"));
    connect(addPhoto_, &QPushButton::clicked, this, [this] { pickProductImages(); });
    photoCard->layout()->addWidget(photoStrip_);
    photoCard->layout()->addWidget(addPhoto_);

    // 7. Payment schedule (sellers).
    scheduleStep_ = createStep(layout, tradeLabel(tr2(QStringLiteral("جدولة الدفع"), QStringLiteral("Payment schedule"))), false);
    auto* scheduleRow = new QHBoxLayout;
    singleButton_ = createSegment(tr2(QStringLiteral("دفعة واحدة"), QStringLiteral("One instalment")), "createTradeSingle");
    splitButton_ = createSegment(tr2(QStringLiteral("دفعات"), QStringLiteral("Instalments")), "createTradeInstalments");
    scheduleRow->addWidget(singleButton_);
    scheduleRow->addWidget(splitButton_);
    createStepRow(scheduleStep_, scheduleRow);
    rowsBox_ = new QWidget;
    // rebuildRows() relies on this being a QVBoxLayout and clears it completely on each run, so
    // anything else placed in rowsBox_ would be lost. That is why the sum line goes into the card
    // and not into this box.
    new QVBoxLayout(rowsBox_);
    rowsBox_->layout()->setContentsMargins(0, 0, 0, 0);
    scheduleStep_->layout()->addWidget(rowsBox_);
    sumHint_ = tradeLabel(QString());
    sumHint_->setObjectName(QStringLiteral("createTradeInstallmentsSum"));
    scheduleStep_->layout()->addWidget(sumHint_);
    // rows_ is left untouched, so instalments already typed come back when the user switches to
    // instalments again.
    connect(singleButton_, &QPushButton::clicked, this, [this] { instalments_ = false; render(); });
    connect(splitButton_, &QPushButton::clicked, this, [this] {
        instalments_ = true;
        // The first switch starts with two blank rows. Later switches find rows_ filled and reuse
        // the widgets that are already there.
        if (rows_.empty()) {
            rows_.resize(2);
            rebuildRows();
        }
        render();
    });

    // 8. Delivery method.
    methodSubtitle_ = tradeLabel(QString());
    auto* methodCard = createStep(layout, tradeLabel(tr2(QStringLiteral("طريقة التسليم"), QStringLiteral("Delivery method"))), false, methodSubtitle_);
    methodBox_ = new QWidget;
    // One way of delivery of these: a reader hears radio buttons, even before one is chosen.
    methodBox_->setProperty("oneChoice", true);
    new QVBoxLayout(methodBox_);
    methodBox_->layout()->setContentsMargins(0, 0, 0, 0);
    methodCard->layout()->addWidget(methodBox_);

    // 9. Delivery date.
    dateSubtitle_ = tradeLabel(QString());
    auto* dateCard = createStep(layout, tradeLabel(tr2(QStringLiteral("موعد التسليم"), QStringLiteral("Delivery date"))), false, dateSubtitle_);
    date_ = new IconLabelButton;
    date_->setObjectName(QStringLiteral("createTradeDeliveryDate"));
    date_->setIcon(symbols::icon(u"event", QColor::fromRgba(AppColors::palette().accentSoft)));
    date_->setIconSize(QSize(18, 18));
    connect(date_, &QPushButton::clicked, this, [this] { pickDeliveryDeadline(); });
    dateError_ = tradeLabel(QString(), false, "#E26B6B");
    dateError_->setObjectName(QStringLiteral("createTradeDeliveryDateError"));
    duration_ = tradeLabel(QString(), true, "#D4B074");
    for (QWidget* w : std::initializer_list<QWidget*>{date_, dateError_, duration_}) dateCard->layout()->addWidget(w);

    // 10. Additional terms.
    termsSubtitle_ = tradeLabel(QString());
    auto* termsCard = createStep(layout, tradeLabel(tr2(QStringLiteral("شروط إضافية"), QStringLiteral("Additional terms"))), true, termsSubtitle_);
    terms_ = new QPlainTextEdit;
    terms_->setObjectName(QStringLiteral("createTradeAdditionalTerms"));
    alignWithReading(terms_);
    terms_->setAccessibleName(tr2(QStringLiteral("شروط إضافية"), QStringLiteral("Additional terms")));
    terms_->setMaximumHeight(80);
    // The same cut as for the description, at 1000 characters; the nested textChanged ends after
    // one extra pass.
    connect(terms_, &QPlainTextEdit::textChanged, this, [this] {
        if (terms_->toPlainText().size() > 1000) terms_->setPlainText(terms_->toPlainText().left(1000));
    });
    termsCard->layout()->addWidget(terms_);
    termsCard->layout()->addWidget(tradeLabel(tr2(QStringLiteral("مثال: الضمان سنة، التركيب على البائع، الاسترجاع خلال ٣ أيام"),
                                                   QStringLiteral("Example: one-year warranty, installation by the seller, returns within 3 days")),
                                               false, "#8C95A7"));

    // 11. Cancellation fee (sellers).
    feeStep_ = createStep(layout,
                          tradeLabel(tr2(QStringLiteral("رسوم الإلغاء ومصاريف الشحن"), QStringLiteral("Cancellation fees and shipping costs"))), true,
                          tradeLabel(tr2(QStringLiteral("مبلغ يُخصم من المشتري ويُصرف لك — أنت البائع — إن ألغى بعد الدفع وقبل التسليم، مقابل مصاريف الشحن وما تكبّدته. سيُعرض على المشتري بوضوح قبل قبول الصفقة، ومرة أخرى قبل أن يلغيها."),
                                          QStringLiteral("An amount deducted from the buyer and paid to you — the seller — if they cancel after paying and before delivery, to cover shipping and what you have spent. It is shown clearly to the buyer before they accept the deal, and again before they cancel it."))));
    fee_ = new QLineEdit;
    fee_->setObjectName(QStringLiteral("createTradeCancellationFee"));
    fee_->setLayoutDirection(Qt::LeftToRight);
    // Filters like the price field, but does not touch the fee preview, which follows the price,
    // the quantity and the currency.
    connect(fee_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = create_deal::keepMoneyCharacters(t);
        if (kept != t) fee_->setText(kept);
    });
    feeError_ = tradeLabel(QString(), false, "#E26B6B");
    feeError_->setObjectName(QStringLiteral("createTradeCancellationFeeError"));
    connect(fee_, &QLineEdit::textChanged, this, &CreateTradeScreen::clearFixedErrors);
    feeStep_->layout()->addWidget(fee_);
    feeStep_->layout()->addWidget(tradeLabel(tr2(QStringLiteral("اتركها فارغة إن لم تكن هناك رسوم"), QStringLiteral("Leave it empty if there are no fees")), false, "#8C95A7"));
    feeStep_->layout()->addWidget(feeError_);

    // 12. Create.
    create_ = new IconLabelButton;
    create_->setObjectName(QStringLiteral("createTradeSubmit"));
    create_->setIcon(symbols::icon(u"handshake", QColor::fromRgba(AppColors::palette().accentSoft)));
    create_->setIconSize(QSize(20, 20));
    create_->setMinimumHeight(44);
    connect(create_, &QPushButton::clicked, this, [this] { submit(); });
    layout->addWidget(create_);
    layout->addStretch();
}

// Throws away all widgets in rowsBox_ and builds them again from rows_: the note, one line per
// instalment and the add button. Typed text survives because the field handlers copy it into rows_
// as it changes. Call it after the number of rows changes, not while a field is being typed in,
// since that field would be replaced and lose the focus.
void CreateTradeScreen::rebuildRows() {
    auto* l = static_cast<QVBoxLayout*>(rowsBox_->layout());
    while (QLayoutItem* item = l->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Taking an item out of the layout leaves its widget a visible child of rowsBox_, and
            // deleteLater() acts only when control is back in the event loop. Hiding it at once
            // keeps old and new rows from showing on top of each other.
            w->hide();
            w->deleteLater();
        }
        // takeAt() passes ownership of the item to the caller, and deleting the item does not
        // delete the widget it wraps.
        delete item;
    }
    QLabel* note = tradeLabel(tr2(QStringLiteral("جدول الدفعات اتفاقٌ يظهر في شروط الصفقة. المبلغ يُحجز كاملًا مرة واحدة في الضمان لحماية الطرفين."),
                                                           QStringLiteral("The instalment schedule is an agreement shown in the deal terms. The full amount is held in escrow once, to protect both parties.")),
                               false, "#A8B0C0");
    l->addWidget(note);
    note->show();
    for (int i = 0; i < int(rows_.size()); ++i) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        // The text is given in the constructor, before the signals are connected, so filling the
        // field does not run its handler.
        auto* label = new QLineEdit(rows_[i].label);
        // Names and tooltips count from 1 while rows_ counts from 0: the field for rows_[0] ends
        // in _1.
        label->setObjectName(QStringLiteral("createTradeInstallmentLabel_") + QString::number(i + 1));
        label->setToolTip(tr2(QStringLiteral("الدفعة ") + QString::number(i + 1) + QStringLiteral(" (وصف)"),
                              QStringLiteral("Instalment ") + QString::number(i + 1) + QStringLiteral(" (description)")));
        label->setPlaceholderText(i == 0 ? tr2(QStringLiteral("مثال: عند الاتفاق"), QStringLiteral("Example: on agreement"))
                                         : tr2(QStringLiteral("مثال: عند الاستلام"), QStringLiteral("Example: on receipt")));
        auto* amount = new QLineEdit(rows_[i].amount);
        amount->setObjectName(QStringLiteral("createTradeInstallmentAmount_") + QString::number(i + 1));
        amount->setPlaceholderText(tr2(QStringLiteral("المبلغ"), QStringLiteral("Amount")));
        connect(label, &QLineEdit::textChanged, this, [this, i](const QString& t) {
            // i is fixed when the row is built, while rows_ can shrink before the widgets are
            // rebuilt. With three rows and one just deleted, the old third field still holds i = 2
            // and rows_ has size 2, so the check keeps it from writing past the end.
            if (i < int(rows_.size())) rows_[i].label = t;
        });
        connect(amount, &QLineEdit::textEdited, this, [this, i, amount](const QString& t) {
            const QString kept = create_deal::keepMoneyCharacters(t);
            if (kept != t) amount->setText(kept);
            // Stores the filtered text and not t, so rows_ matches what the field shows after the
            // correction. render() is enough here, as the number of rows has not changed.
            if (i < int(rows_.size())) rows_[i].amount = kept;
            render();
        });
        h->addWidget(label, 3);
        h->addWidget(amount, 2);
        // A single remaining row gets no delete button, so the list is not emptied from here.
        if (rows_.size() >= 2) {
            auto* del = new QPushButton;
            symbols::setGlyph(del, u"close", 18);
            del->setToolTip(tr2(QStringLiteral("حذف"), QStringLiteral("Delete")));
            connect(del, &QPushButton::clicked, this, [this, i] {
                if (i < int(rows_.size())) rows_.erase(rows_.begin() + i);
                // The rebuild removes the very button whose click is being handled, so it waits
                // until the event loop runs again. With this as the context object, Qt drops the
                // call if the screen is destroyed first.
                QTimer::singleShot(0, this, [this] {
                    rebuildRows();
                    render();
                });
            });
            h->addWidget(del);
        }
        l->addWidget(row);
        row->show();
    }
    // The add button is drawn only below twelve rows: with eleven it is there, and after the
    // twelfth is added the rebuild leaves it out until a row is deleted.
    if (rows_.size() < 12) {
        auto* add = new QPushButton(QStringLiteral("+ ") + tr2(QStringLiteral("أضف دفعة"), QStringLiteral("Add an instalment")));
        add->setObjectName(QStringLiteral("createTradeAddInstallment"));
        add->setFlat(true);
        connect(add, &QPushButton::clicked, this, [this] {
            rows_.push_back({});
            // Put off for the same reason as after a deletion, since the add button itself is
            // among the widgets replaced.
            QTimer::singleShot(0, this, [this] {
                rebuildRows();
                render();
            });
        });
        l->addWidget(add);
        add->show();
    }
}

// Redraws the thumbnails from flow_->images, the same list that is uploaded once the deal exists,
// so removing a thumbnail also removes the photo from the upload. Call it after any change to that
// list, because the click handlers carry positions in it.
void CreateTradeScreen::rebuildPhotos() {
    QLayout* l = photoStrip_->layout();
    while (QLayoutItem* item = l->takeAt(0)) {
        // The stretch added at the end is also an item of this layout but has no widget, so only
        // its item is deleted.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < int(flow_->images.size()); ++i) {
        auto* thumb = new QPushButton;
        thumb->setObjectName(QStringLiteral("createTradePhoto_") + QString::number(i));
        QPixmap pm;
        pm.loadFromData(flow_->images[i].bytes);
        // Bytes that cannot be decoded as a picture leave the pixmap null. The button then has no
        // icon but keeps its cross and the file name as tooltip, so the entry can still be
        // recognised and removed.
        if (!pm.isNull()) {
            // Expanding makes the shorter side 96 and lets the longer one exceed it: a 400 by 200
            // photo becomes 192 by 96, with its proportions kept.
            thumb->setIcon(QIcon(pm.scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
            thumb->setIconSize(QSize(88, 88));
        }
        thumb->setFixedSize(96, 96);
        thumb->setText(QStringLiteral("×"));
        thumb->setToolTip(flow_->images[i].fileName);
        connect(thumb, &QPushButton::clicked, this, [this, i] {
            // The check covers a second click that arrives before the deferred rebuild, when the
            // position may already lie past the end of the shortened list.
            if (i < int(flow_->images.size())) flow_->images.erase(flow_->images.begin() + i);
            QTimer::singleShot(0, this, [this] {
                rebuildPhotos();
                render();
            });
        });
        l->addWidget(thumb);
        thumb->show();
    }
    // Added on every run because the loop above removed the previous one; it takes the free width
    // so the thumbnails stay together at the start of the strip. addStretch() belongs to the box
    // layouts and not to QLayout, hence the cast.
    static_cast<QHBoxLayout*>(l)->addStretch();
}
