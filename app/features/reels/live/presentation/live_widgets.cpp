#include "app/features/reels/live/presentation/live_widgets.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/modal_overlay.h"

namespace live_ui {

QLabel* label(const QString& text, int px, bool bold, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(px);
    f.setWeight(bold ? QFont::ExtraBold : QFont::Normal);
    l->setFont(f);
    return l;
}

QLabel* mutedLabel(const QString& text, int px, QWidget* parent) {
    auto* l = label(text, px, false, parent);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

QWidget* spinner(QWidget* parent) { return new AppSpinner(parent); }

QAbstractButton* segment(QStringView icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    symbols::setButtonIcon(b, icon);
    return b;
}

QPushButton* filledButton(QWidget* parent, const char* colour, const char* text) {
    auto* b = new QPushButton(parent);
    // "text-align" keeps the icon beside the text in right-to-left; without it the style sheet
    // puts them at the two ends.
    b->setStyleSheet(QStringLiteral("QPushButton{text-align:center;background:%1;color:%2;font-weight:700;border-radius:10px;padding:10px;}"
                                    "QPushButton:disabled{background:#4A4550;color:#8A8590;}")
                         .arg(fillUnder(QColor(QLatin1String(colour)), QColor(QLatin1String(text))).name(), QLatin1String(text)));
    return b;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Dark);
    return line;
}

void clearLayout(QBoxLayout* layout, int keep) {
    while (layout->count() > keep) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QCoro::Task<bool> confirm(QPointer<QWidget> context, AppConfirmDialogOptions options, QString confirmKey) {
    if (!context) co_return false;
    ModalOverlay* overlay = openAppConfirmDialog(context, options);
    if (auto* yes = overlay ? overlay->findChild<AppLinkButton*>(QStringLiteral("appConfirmConfirm")) : nullptr)
        yes->setObjectName(confirmKey);
    const std::optional<QVariant> answer = co_await ModalOverlay::result(overlay);
    co_return answer && answer->toBool();
}

}  // namespace live_ui
