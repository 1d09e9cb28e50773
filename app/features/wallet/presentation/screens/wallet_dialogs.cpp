#include "app/features/wallet/presentation/screens/wallet_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/wallet/presentation/screens/wallet_screen_parts.h"

namespace {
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
    void mousePressEvent(QMouseEvent* event) override {
        if (panel() && panel()->geometry().contains(event->position().toPoint())) QWidget::mousePressEvent(event);
    }
};
}  // namespace

namespace wallet_ui {

QWidget* walletDialogPanel(const DialogSpec& spec, ModalOverlay* overlay) {
    auto* panel = new WalletDialogPanel(overlay);
    panel->setObjectName(spec.objectName);
    panel->setMinimumWidth(300);
    panel->setMaximumWidth(440);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(22, 20, 22, 16);
    col->setSpacing(10);
    AppText* title = text(spec.title, 17, 800, 2);
    title->setObjectName(spec.objectName + QStringLiteral("Title"));
    col->addWidget(title);
    for (const auto& [label, value] : spec.rows) {
        auto* row = new QHBoxLayout;
        AppText* l = text(label, 13);
        l->setFallbackColor(AppText::ColorRole::textSecondary);
        row->addWidget(l);
        auto* v = new QLabel(value);
        v->setWordWrap(true);
        v->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        row->addWidget(v, 1);
        col->addLayout(row);
    }
    if (!spec.note.isEmpty()) {
        AppText* note = text(spec.note, 13, 400, 5);
        note->setObjectName(spec.noteKey);
        note->setFallbackColor(AppText::ColorRole::textSecondary);
        col->addWidget(note);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (!spec.cancelLabel.isEmpty()) {
        auto* cancel = new QPushButton(spec.cancelLabel);
        cancel->setObjectName(spec.objectName + QStringLiteral("Cancel"));
        cancel->setFlat(true);
        QObject::connect(cancel, &QPushButton::clicked, panel, [overlay] {
            if (overlay) overlay->close(false);
        });
        buttons->addWidget(cancel);
    }
    auto* confirm = new GoldCtaButton(spec.confirmLabel, [overlay] {
        if (overlay) overlay->close(true);
    });
    confirm->setObjectName(spec.objectName + QStringLiteral("Confirm"));
    buttons->addWidget(confirm);
    col->addLayout(buttons);
    return panel;
}

ModalOverlay* openWalletDialog(QWidget* context, const DialogSpec& spec) {
    const QColor barrier = QColor::fromRgba(kDefaultBarrierColor);
    ModalOverlay* overlay = spec.barrierCloses ? new ModalOverlay(context, ModalOverlay::Placement::center, barrier)
                                               : new WalletStickyOverlay(context, ModalOverlay::Placement::center, barrier);
    overlay->setPanel(walletDialogPanel(spec, overlay));
    overlay->open();
    return overlay;
}

QCoro::Task<std::optional<bool>> showWalletDialog(QWidget* context, DialogSpec spec) {
    ModalOverlay* overlay = openWalletDialog(context, spec);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    if (!v) co_return std::nullopt;
    co_return v->toBool();
}

}  // namespace wallet_ui
