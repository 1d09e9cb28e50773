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
#include <QSlider>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/router/router_provider.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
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

constexpr const char* kUploadPrimary = "#D9B45A";
constexpr const char* kUploadGreen = "#3FB67A";
constexpr const char* kUploadError = "#F2716B";

inline QString upTr(const char* ar, const char* en) { return tr2(QString::fromUtf8(ar), QString::fromUtf8(en)); }

inline QLabel* upLabel(const QString& text, int size, bool bold, const char* color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;%3").arg(QString::fromLatin1(color)).arg(size).arg(bold ? "font-weight:700;" : ""));
    return l;
}

inline QToolButton* upChip(const QString& id, const QString& text, QWidget* parent) {
    auto* chip = new QToolButton(parent);
    chip->setObjectName(id);
    chip->setText(QString(text).replace(u'&', QStringLiteral("&&")));
    chip->setCheckable(true);
    chip->setStyleSheet(QStringLiteral("QToolButton{color:white;border:1px solid #4A4550;border-radius:14px;padding:6px 10px;background:transparent;}"
                                       "QToolButton:checked{background:#D9B45A;color:#15131A;border-color:#D9B45A;}"
                                       "QToolButton:disabled{color:#77727C;}"));
    return chip;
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

inline QSlider* upSlider(const QString& id, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(id);
    // The trim range's look: a grey groove, gold up to a round gold handle.
    s->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{background:#4A4550;height:4px;border-radius:2px;}"
                                    "QSlider::sub-page:horizontal{background:#D9B45A;border-radius:2px;}"
                                    "QSlider::handle:horizontal{background:#D9B45A;border:2px solid #1B1206;width:16px;margin:-8px 0;border-radius:10px;}"
                                    "QSlider::handle:horizontal:focus{border:2px solid #FFFFFF;}"));
    return s;
}

// A wrapping row of chips: rows of `perRow`.
inline QGridLayout* upChipGrid(QWidget* host) {
    auto* grid = qobject_cast<QGridLayout*>(host->layout());
    if (!grid) {
        grid = new QGridLayout(host);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(6);
    }
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    return grid;
}

inline QString upSoundModeLabel(int i) {
    switch (i) {
    case 0: return upTr("الصوت الأصلي", "Original sound");
    case 1: return upTr("نشيد", "Nasheed");
    default: return upTr("صوتي", "My voice");
    }
}

template <class T>
inline void upSetSilently(T* w, int value) {
    const bool blocked = w->blockSignals(true);
    w->setValue(value);
    w->blockSignals(blocked);
}

}  // namespace
