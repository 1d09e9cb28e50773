#include "app/core/widgets/app_sheets.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"

namespace {
// As tall as its content wants, not the few lines a scroll area offers by default.
class SheetScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return widget() ? widget()->heightForWidth(width) : -1; }
};

// A sheet taller than the window has room for is cut at the window's bottom, its last fields
// and buttons out of reach: its content then scrolls inside the sheet.
class SheetFit : public QObject {
public:
    SheetFit(QWidget* panel, QWidget* content) : QObject(panel), panel_(panel), content_(content) { panel->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == panel_ && event->type() == QEvent::Resize && !wrapped_)
            QMetaObject::invokeMethod(this, [this] { fit(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void fit() {
        auto* layout = qobject_cast<QBoxLayout*>(panel_->layout());
        if (wrapped_ || !content_ || !layout || content_->parentWidget() != panel_ || panel_->height() <= 0) return;
        // What the content wants, not only its least: squeezed below that, its wrapped lines and
        // its last buttons were cut at the window's edge.
        // A sheet held at a share of the window (a list of comments) fills it and scrolls its own
        // rows: only its least counts.
        auto* overlay = qobject_cast<ModalOverlay*>(panel_->parentWidget());
        const bool share = overlay && overlay->maxHeightFraction() < 1.0;
        const int wants = content_->hasHeightForWidth() ? content_->heightForWidth(panel_->width())
                          : share                       ? 0
                                                        : content_->sizeHint().height();
        const int need = std::max(content_->minimumSizeHint().height(), wants);
        if (need <= panel_->height() + 1) return;
        wrapped_ = true;
        auto* scroll = new SheetScroll(panel_);
        scroll->setObjectName(QStringLiteral("appBottomSheetScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        const bool fills = content_->autoFillBackground();
        const bool hadFocus = content_->isAncestorOf(QApplication::focusWidget());
        QWidget* focused = QApplication::focusWidget();
        layout->removeWidget(content_);
        scroll->setWidget(content_);
        content_->setAutoFillBackground(fills);  // the scroll area paints its widget; the sheet's own colour shows
        layout->addWidget(scroll);
        scroll->show();
        if (hadFocus && focused) focused->setFocus(Qt::OtherFocusReason);
    }
    QWidget* panel_;
    QPointer<QWidget> content_;
    bool wrapped_ = false;
};
}  // namespace

AppSheetPanel::AppSheetPanel(QWidget* content, const QColor& background, qreal topRadius, QWidget* parent)
    : QWidget(parent), background_(background), radius_(topRadius) {
    setObjectName(QStringLiteral("appBottomSheet"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (content) {
        l->addWidget(content);
        new SheetFit(this, content);
    }
}

namespace {
// The scroll areas a sheet's content brings of its own (a form in a scroll area), the outermost
// ones: Qt offers a scroll area's content only up to 24 lines of its font, so an Arabic form,
// taller than its English one, was cut at the sheet's bottom edge with its main button.
std::vector<const QScrollArea*> ownScrollAreas(const QWidget* panel) {
    std::vector<const QScrollArea*> out;
    for (const QScrollArea* s : panel->findChildren<QScrollArea*>()) {
        if (!s->widget() || !s->widgetResizable() || s->isHidden() || dynamic_cast<const SheetScroll*>(s)) continue;
        bool nested = false;
        for (const QWidget* p = s->parentWidget(); p && p != panel && !nested; p = p->parentWidget()) nested = qobject_cast<const QScrollArea*>(p) != nullptr;
        if (!nested) out.push_back(s);
    }
    return out;
}

// How much taller than their offered height those scroll areas' contents are at `width`.
int scrolledRemainder(const QWidget* panel, int width) {
    int extra = 0;
    for (const QScrollArea* s : ownScrollAreas(panel)) {
        const QWidget* inner = s->widget();
        const int innerWidth = std::max(0, width - 2 * s->frameWidth());
        const int wants = inner->hasHeightForWidth() ? inner->heightForWidth(innerWidth) : inner->sizeHint().height();
        extra += std::max(0, wants - (s->sizeHint().height() - 2 * s->frameWidth()));
    }
    return extra;
}
}  // namespace

// A sheet is as tall as all it holds, a scroll area's whole content included; the overlay keeps
// it inside the window, and only then does its content scroll.
bool AppSheetPanel::hasHeightForWidth() const { return layout()->hasHeightForWidth() || !ownScrollAreas(this).empty(); }

int AppSheetPanel::heightForWidth(int width) const {
    const int own = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    return own + scrolledRemainder(this, width);
}

void AppSheetPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    QPainterPath shape;
    // Rounded at the top only: extend the rounded rect below the bottom edge.
    shape.addRoundedRect(r.adjusted(0, 0, 0, radius_), radius_, radius_);
    p.setClipRect(r);
    p.fillPath(shape, background_);
}

ModalOverlay* openAppBottomSheet(QWidget* context, const AppSheetBuilder& builder, std::optional<QColor> backgroundColor,
                                 std::optional<QColor> barrierColor) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::bottom,
                                     barrierColor.value_or(QColor::fromRgba(kDefaultBarrierColor)));
    const AppTheme theme = AppTheme::of(context);
    const QColor bg = backgroundColor.value_or(theme.bottomSheetBackground.value_or(QColor::fromRgba(theme.palette.surface)));
    QWidget* content = builder ? builder(overlay) : nullptr;
    // A share of the window the builder set (a list sheet kept below the top) stays.
    overlay->setPanel(new AppSheetPanel(content, bg, 24), overlay->maxHeightFraction());
    overlay->open();
    return overlay;
}

QCoro::Task<std::optional<QVariant>> showAppBottomSheet(QWidget* context, AppSheetBuilder builder,
                                                        std::optional<QColor> backgroundColor,
                                                        std::optional<QColor> barrierColor) {
    ModalOverlay* overlay = openAppBottomSheet(context, builder, backgroundColor, barrierColor);
    co_return co_await ModalOverlay::result(overlay);
}

namespace {
class ConfirmPanel : public QWidget {
public:
    ConfirmPanel(const AppConfirmDialogOptions& o, ModalOverlay* overlay) : QWidget(overlay) {
        setObjectName(QStringLiteral("appConfirmDialog"));
        accent_ = o.accentColor;
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(24, 22, 16, 12);
        col->setSpacing(0);

        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        if (!o.icon.isNull()) {
            const QColor ic = o.iconColor.value_or(o.accentColor);
            titleRow->addWidget(new AppIconView(o.icon, 22, ic, this), 0, Qt::AlignTop);
        }
        AppTextStyle ts;
        ts.size = 17;
        ts.weight = 800;
        auto* title = new AppText(o.title, ts, this);
        title->setObjectName(QStringLiteral("appConfirmTitle"));
        title->setMaxLines(3);
        titleRow->addWidget(title, 1);
        col->addLayout(titleRow);
        col->addSpacing(12);

        AppTextStyle ms;
        ms.size = 13;
        ms.lineHeight = o.messageHeight.value_or(1.4);
        auto* message = new AppText(o.message, ms, this);
        message->setObjectName(QStringLiteral("appConfirmMessage"));
        message->setFallbackColor(AppText::ColorRole::textSecondary);
        message->setMaxLines(20);
        col->addWidget(message);
        col->addSpacing(16);

        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addStretch(1);
        AppTextStyle cs;
        cs.size = 14;
        cs.weight = o.cancelWeight.value_or(600);
        cs.color = QColor::fromRgba(AppTheme::of(overlay).palette.textSecondary);
        auto* cancel = new AppLinkButton(o.cancelLabel, cs, this);
        cancel->setObjectName(QStringLiteral("appConfirmCancel"));
        AppTextStyle ks;
        ks.size = 14;
        ks.weight = 800;
        ks.color = o.confirmColor;
        auto* confirm = new AppLinkButton(o.confirmLabel, ks, this);
        confirm->setObjectName(o.confirmKey.isEmpty() ? QStringLiteral("appConfirmConfirm") : o.confirmKey);
        actions->addWidget(cancel);
        actions->addWidget(confirm);
        col->addLayout(actions);
        QObject::connect(cancel, &AppLinkButton::clicked, overlay, [overlay] { overlay->close(false); });
        QObject::connect(confirm, &AppLinkButton::clicked, overlay, [overlay] { overlay->close(true); });
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return layout()->totalHeightForWidth(w); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        p.fillPath(shape, QColor::fromRgba(AppTheme::of(this).palette.surfaceElevated));
        QPen pen(withOpacity(accent_, 0.35));
        pen.setWidthF(1.0);
        p.setPen(pen);
        p.drawPath(shape);
    }

private:
    QColor accent_;
};
}  // namespace

ModalOverlay* openAppConfirmDialog(QWidget* context, const AppConfirmDialogOptions& options) {
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::center, QColor::fromRgba(kDefaultBarrierColor));
    overlay->setPanel(new ConfirmPanel(options, overlay));
    overlay->open();
    return overlay;
}

QCoro::Task<bool> showAppConfirmDialog(QWidget* context, AppConfirmDialogOptions options) {
    ModalOverlay* overlay = openAppConfirmDialog(context, options);
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    co_return v && v->toBool();
}
