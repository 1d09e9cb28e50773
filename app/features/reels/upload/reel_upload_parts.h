/*
 * Supplies the upload page with ready-styled widgets, so its other files set up behaviour rather
 * than looks. Each helper returns a widget already parented to what the caller passes in, so Qt's
 * parent tree frees it and the caller keeps a plain pointer. The object names given to chips,
 * buttons and sliders are also how they can be found from outside. Everything sits in an unnamed
 * namespace in a header, so each source file that includes it gets its own copy, and none of it
 * may hold state meant to be shared between them.
 */
#pragma once

// The small pieces the upload screen's files share: its colours, labels, chips, buttons
// and sliders.

#include "app/features/reels/browse/account/own_clips_source.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/flow_layout.h"
#include "app/features/reels/presentation/sheets/reel_interests_sheet.h"
#include "app/core/network/image_cache.h"
#include "app/features/reels/upload/link_product_sheet.h"
#include "app/features/reels/upload/reel_sound_widgets.h"
#include "app/platform/camera_capture.h"
#include "app/platform/dialog_await.h"
#include "app/platform/file_picker.h"
#include "app/platform/image_encoder.h"
#include "app/platform/platform_error.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/reading_side_text.h"

namespace {

// The style strings further down spell this gold out again as #D9B45A, and the slider as 0xD9B45A.
// A change of colour has to be made in all of them, or labels and buttons drift apart.
constexpr const char* kUploadPrimary = "#D9B45A";
constexpr const char* kUploadGreen = "#3FB67A";
constexpr const char* kUploadError = "#F2716B";

// Both texts are read as UTF-8 because the Arabic literals are stored that way; reading them as
// Latin-1 would garble them.
inline QString upTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

inline QLabel* upLabel(const QString& text, int size, bool bold, const char* color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    // Size 13 with bold gives "color:#FFFFFF;font-size:13px;font-weight:700;". A later
    // setStyleSheet() on the label replaces this whole string, not just the part it names.
    l->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;%3").arg(QString::fromLatin1(color)).arg(size).arg(bold ? "font-weight:700;" : ""));
    return l;
}

inline QToolButton* upChip(const QString& id, const QString& text, QWidget* parent) {
    auto* chip = new QToolButton(parent);
    chip->setObjectName(id);
    // Qt takes a single "&" in a button's text as a shortcut mark and hides it. Doubled, "Food &
    // Drink" is drawn as written, but text() then returns the doubled form, so don't compare it
    // with the source text.
    chip->setText(QString(text).replace(u'&', QStringLiteral("&&")));
    chip->setCheckable(true);
    chip->setStyleSheet(QStringLiteral("QToolButton{color:white;border:1px solid #4A4550;border-radius:14px;padding:6px 10px;background:transparent;}"
                                       "QToolButton:checked{background:#D9B45A;color:#15131A;border-color:#D9B45A;}"
                                       "QToolButton:disabled{color:#77727C;}"));
    return chip;
}

// A two-segment switch: the two sides together at the reading start, 8 px apart, as the
// chips below them stand.
inline void upSegments(QHBoxLayout* row, QToolButton* first, QToolButton* second) {
    row->setSpacing(8);
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
}

inline QPushButton* upButton(const QString& id, const QString& text, bool filled, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id);
    b->setMinimumHeight(44);
    // "text-align" keeps the icon beside the text in right-to-left (see live_ui::filledButton).
    b->setStyleSheet(filled ? QStringLiteral("QPushButton{text-align:center;background:#D9B45A;color:#15131A;border:none;border-radius:12px;font-weight:700;padding:0 16px;}"
                                             "QPushButton:disabled{background:#4A4550;color:#9A95A0;}")
                            : QStringLiteral("QPushButton{text-align:center;background:transparent;color:#D9B45A;border:1px solid #D9B45A;border-radius:12px;padding:0 16px;}"
                                             "QPushButton:disabled{color:#77727C;border-color:#4A4550;}"));
    return b;
}

// A slider drawn as the editor's others are: a grey groove, gold from the reading start up to
// a round gold handle. The handle is drawn where the style puts it, so the mouse takes it there.
class UploadSlider final : public QSlider {
public:
    // The handle is 18 px across plus its 2 px outline, so 28 px leaves room for it without
    // clipping.
    explicit UploadSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) { setMinimumHeight(28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionSlider option;
        // Copies range, value and layout direction into the option. Without it the style would
        // place the handle for an empty slider.
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const qreal y = height() / 2.0;
        const qreal x = handle.center().x();
        p.setBrush(QColor(0x4A, 0x45, 0x50));
        // With a height of 28, y is 14 and the groove runs from 12 to 16, inset 2 px at both ends.
        p.drawRoundedRect(QRectF(2, y - 2, width() - 4, 4), 2, 2);
        p.setBrush(QColor(isEnabled() ? 0xD9B45A : 0x6B5A30));
        // In a slider 200 wide with the handle at x = 80, the gold runs from 2 to 80
        // left-to-right, and from 80 to 198 right-to-left, where the reading start is the right
        // edge.
        p.drawRoundedRect(isRightToLeft() ? QRectF(x, y - 2, width() - 2 - x, 4) : QRectF(2, y - 2, x - 2, 4), 2, 2);
        // The white ring is the one sign of keyboard focus, since this paintEvent draws no focus
        // frame of the style's.
        p.setPen(QPen(hasFocus() ? QColor(Qt::white) : QColor(0x1B, 0x12, 0x06), 2));
        p.drawEllipse(QPointF(x, y), 9, 9);
    }
};

inline QSlider* upSlider(const QString& id, QWidget* parent) {
    auto* s = new UploadSlider(parent);
    s->setObjectName(id);
    return s;
}

// A wrapping row of chips from the reading start, 8 px apart, emptied for a rebuild.
inline QLayout* upChipGrid(QWidget* host) {
    // The layout is made on the first call and kept after that, because a widget that already has
    // a layout refuses a second one.
    QLayout* grid = host->layout();
    if (!grid) grid = new FlowLayout(host, 8);
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once because deleteLater() waits for the event loop, and the old chip
            // would show among the new ones until then. The wait matters when a rebuild starts in
            // a chip's own click handler: deleting it there would destroy the sender in
            // mid-signal.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the item over to the caller; deleting it frees the layout's entry and not
        // the widget.
        delete item;
    }
    return grid;
}

// The index follows the order of the sound tiles on the page: 0 original, 1 nasheed, and 2 or
// anything else the user's own voice.
inline QString upSoundModeLabel(int i) {
    switch (i) {
    case 0: return upTr("الصوت الأصلي", "Original sound");
    case 1: return upTr("نشيد", "Nasheed");
    default: return upTr("صوتي", "My voice");
    }
}

template <class T>
inline void upSetSilently(T* w, int value) {
    // Puts a value from the form into a control without running its valueChanged handlers, which
    // would write to the form again and could loop. The earlier blocked state is put back rather
    // than plain false, so a call inside another blocked stretch doesn't switch signals on too
    // soon.
    const bool blocked = w->blockSignals(true);
    w->setValue(value);
    w->blockSignals(blocked);
}

}  // namespace
