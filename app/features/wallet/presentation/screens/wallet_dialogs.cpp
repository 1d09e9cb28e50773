/*
 * Builds the wallet's modal dialogs from a plain description of title, rows, note and button
 * labels. The description becomes a panel, the panel is set on a centred overlay, and the buttons
 * close that overlay with true or false. The awaited form turns this result into an optional
 * answer, where no value means the dialog was closed without a button. Two small classes supply
 * the panel's rounded background and an overlay that ignores presses outside the panel.
 */
#include "app/features/wallet/presentation/screens/wallet_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/bidi_text.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace {
// Paints its own rounded background. The colour is read from the theme at each paint, so a changed
// palette shows at the next repaint.
class WalletDialogPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 20, 20);
        p.fillPath(path, QColor::fromRgba(AppTheme::of(this).palette.surfaceElevated));
    }
};

// A dialog that a tap outside does not close.
class WalletStickyOverlay : public ModalOverlay {
public:
    using ModalOverlay::ModalOverlay;

protected:
    // Neither branch calls ModalOverlay's handler. A press inside the panel gets QWidget's plain
    // handling and a press outside does nothing, so the dialog stays open. The panel is a child of
    // the overlay, so its geometry and the event position share the same coordinates.
    void mousePressEvent(QMouseEvent* event) override {
        if (panel() && panel()->geometry().contains(event->position().toPoint())) QWidget::mousePressEvent(event);
    }
};
}  // namespace

namespace wallet_ui {

// The panel becomes a child of the overlay, so the pointer its buttons hold does not outlive it;
// with a null overlay the caller owns the panel. Child names derive from content.objectName:
// "demo" gives "demoTitle", "demoCancel" and "demoConfirm".
QWidget* walletDialogPanel(const DialogContent& content, ModalOverlay* overlay) {
    auto* panel = new WalletDialogPanel(overlay);
    panel->setObjectName(content.objectName);
    panel->setMinimumWidth(300);
    panel->setMaximumWidth(440);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(22, 20, 22, 16);
    col->setSpacing(10);
    AppText* title = text(content.title, 17, 800, 2);
    title->setObjectName(content.objectName + QStringLiteral("Title"));
    col->addWidget(title);
    for (const auto& [label, value] : content.rows) {
        auto* row = new QHBoxLayout;
        AppText* l = text(label, 13);
        l->setFallbackColor(AppText::ColorRole::textSecondary);
        row->addWidget(l);
        // A label aligns plain text by its own first letter: a number alone would stand at the
        // label's side instead of the row's end.
        auto* v = new QLabel(bidi::onReadingSide(value, panel->layoutDirection()));
        v->setWordWrap(true);
        v->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        row->addWidget(v, 1);
        col->addLayout(row);
    }
    if (!content.note.isEmpty()) {
        AppText* note = text(content.note, 13, 400, 5);
        note->setObjectName(content.noteKey);
        note->setFallbackColor(AppText::ColorRole::textSecondary);
        col->addWidget(note);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (!content.cancelLabel.isEmpty()) {
        auto* cancel = new QPushButton(content.cancelLabel);
        cancel->setObjectName(content.objectName + QStringLiteral("Cancel"));
        cancel->setFlat(true);
        QObject::connect(cancel, &QPushButton::clicked, panel, [overlay] {
            if (overlay) overlay->close(false);
        });
        buttons->addWidget(cancel);
    }
    // The confirm button is built without a condition, unlike cancel, so there is a way to close
    // even a dialog whose barrier does not.
    auto* confirm = new GoldCtaButton(content.confirmLabel, [overlay] {
        if (overlay) overlay->close(true);
    });
    confirm->setObjectName(content.objectName + QStringLiteral("Confirm"));
    buttons->addWidget(confirm);
    col->addLayout(buttons);
    return panel;
}

// Opens the dialog and returns at once without waiting for an answer. The panel is set before the
// overlay opens, so the overlay does not come up empty.
ModalOverlay* openWalletDialog(QWidget* context, const DialogContent& content) {
    const QColor barrier = QColor::fromRgba(kDefaultBarrierColor);
    ModalOverlay* overlay = content.barrierCloses ? new ModalOverlay(context, ModalOverlay::Placement::center, barrier)
                                               : new WalletStickyOverlay(context, ModalOverlay::Placement::center, barrier);
    overlay->setPanel(walletDialogPanel(content, overlay));
    overlay->open();
    return overlay;
}

// The content is taken by value so that it lives in the coroutine. A caller must look at the value
// inside the result: a cancel returns an optional that holds false, which is itself true in a
// plain condition.
QCoro::Task<std::optional<bool>> showWalletDialog(QWidget* context, DialogContent content) {
    ModalOverlay* overlay = openWalletDialog(context, content);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    if (!v) co_return std::nullopt;
    co_return v->toBool();
}

}  // namespace wallet_ui
