/*
 * Builds the widgets that the collection sheets have in common and gives them object names by
 * which they can be found. A sheet asks for a frame, fills the column it gets back, then installs
 * the frame in itself. The channel picker draws its credits line from a provider binding and
 * reports a tap through a callback; it doesn't send anything itself, and its owner switches it on
 * and off.
 */
#include "app/features/merchant/books/presentation/collect_widgets.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/features/merchant/books/data/merchant_collect_repository.h"
#include "app/features/merchant/books/presentation/collect_rules.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace collect_ui {

// The label serves three times: as caption, as placeholder and as the accessible name. The caption
// is named after the field with "Label" added, so "invoiceAmount" gets "invoiceAmountLabel".
QLineEdit* field(QVBoxLayout* into, const QString& objectName, const QString& label) {
    auto* caption = new QLabel(label);
    caption->setObjectName(objectName + QStringLiteral("Label"));
    into->addWidget(caption);
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    edit->setMinimumHeight(36);
    into->addWidget(edit);
    return edit;
}

// Returns the scroll area, while `column` receives the layout inside it, which the scroll area's
// content owns. Without a parent the frame belongs to the caller until it is placed, usually by
// fillSheet.
QWidget* sheetFrame(QVBoxLayout** column, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(8);
    // The content has its layout before it is handed over; a scroll area doesn't show a widget
    // whose layout is added later unless it is shown by hand.
    scroll->setWidget(content);
    *column = col;
    return scroll;
}

QWidget* sheetTitle(const QString& text) { return domain_look::text(text, 16, 800, 1, domain_look::textMain()); }

QLabel* errorLine(const QString& objectName) {
    auto* l = new QLabel;
    l->setObjectName(objectName);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #E26B6B; font-size: 12px;"));
    l->hide();
    return l;
}

// No text both clears and hides the line, so an old error leaves no gap in the column.
void setError(QLabel* line, const std::optional<QString>& text) {
    line->setText(text.value_or(QString()));
    line->setVisible(text.has_value());
}

AppText* note(const QString& text) { return domain_look::text(text, 11.5, 400, 6, domain_look::textMuted()); }

// Callers speak after a wait, when the host may have been destroyed; the guarded pointer is then
// null and the words are dropped.
void say(const QPointer<AppSnackHost>& host, const QString& text) {
    if (host) host->show(text);
}

QPushButton* textButton(const QString& label, const QString& icon, const QString& objectName, std::optional<QColor> color) {
    auto* b = new IconLabelButton(icon, label);
    b->setObjectName(objectName);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    if (color) b->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(color->name()));
    return b;
}

void fillSheet(QWidget* sheet, QWidget* frame) {
    auto* root = new QVBoxLayout(sheet);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(frame);
}

// Called again at each change of the busy state: the action is emptied when work starts and must
// be given back when it ends, or the button would stay dead.
void setSubmitting(GoldCtaButton* button, bool busy, std::function<void()> submit) {
    button->setLoading(busy);
    button->setAction(busy ? std::function<void()>() : std::move(submit));
}

ModalOverlay* confirm(QWidget* context, const QString& title, const QString& message, const QString& no, const QString& yes,
                      const QString& confirmKey, const QColor& yesColor) {
    AppConfirmDialogOptions o;
    o.title = title;
    o.message = message;
    o.cancelLabel = no;
    o.confirmLabel = yes;
    o.confirmColor = yesColor;
    ModalOverlay* dialog = openAppConfirmDialog(context, o);
    // Renames the dialog's own confirm button, so it can be found by `confirmKey` and no longer by
    // its general name. If no such button is found, the dialog is returned unchanged.
    if (auto* b = dialog->findChild<QWidget*>(QStringLiteral("appConfirmConfirm"))) b->setObjectName(confirmKey);
    return dialog;
}

}  // namespace collect_ui

CollectChannelPicker::CollectChannelPicker(di::ProviderContainer& c, const QString& keyPrefix, std::function<void(SendChannel)> chosen, QWidget* parent)
    : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    // The credits line has a layout of its own, so it can be replaced later without touching the
    // rows below it.
    creditsBox_ = new QVBoxLayout;
    creditsBox_->setContentsMargins(0, 0, 0, 0);
    col->addLayout(creditsBox_);
    col->addSpacing(8);
    for (SendChannel ch : kSendChannels) {
        auto* row = new QPushButton(books::channelTitle(ch) + u'\n' + books::channelCreditLine(ch));
        row->setObjectName(keyPrefix + sendChannelWire(ch));
        row->setIcon(symbols::icon(books::channelIcon(ch), QColor::fromRgba(domain_look::kGold)));
        row->setIconSize(QSize(20, 20));
        row->setFlat(true);
        row->setMinimumHeight(52);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 0px; }"));
        // Every row can be chosen whatever the balance: the server charges the credits.
        QObject::connect(row, &QPushButton::clicked, this, [this, chosen, ch] {
            // Each row holds its own copy of the callback and its channel. An empty callback is
            // allowed, and a tap then does nothing.
            if (!busy_ && chosen) chosen(ch);
        });
        rows_.push_back(row);
        col->addWidget(row);
    }
    di::bindTo<di::AsyncValue<MessageCredits>>(bindings_, c, messageCreditsProvider, [this](const di::AsyncValue<MessageCredits>& v) {
        QWidget* next = nullptr;
        // A balance that comes with an error counts as not known. The empty 18 px widget then
        // holds the line's place while loading or after a failure.
        if (v.hasData() && !v.hasError()) {
            next = domain_look::text(books::creditsLine(v.data()->balance), 12, 400, 1, domain_look::textMuted());
            next->setObjectName(QStringLiteral("collectCredits"));
        } else {
            next = new QWidget;
            next->setFixedHeight(18);
        }
        workspace_ui::replaceIn(creditsBox_, credits_, next);
    });
}

// Sets the flag as well as the rows, because the tap handler and the sheet's own send check read
// the flag.
void CollectChannelPicker::setBusy(bool busy) {
    busy_ = busy;
    for (QPushButton* r : rows_) r->setEnabled(!busy);
}
