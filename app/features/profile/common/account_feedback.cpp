/*
 * Gives each feedback tone one colour and one icon name, and uses the pair on two surfaces: a
 * snack bar handed to the window's AppSnackHost, and a modal panel that a coroutine waits on. The
 * snack bar extends the row its base class has already laid out, so its size methods must add the
 * room the extra icon takes. Both surfaces paint their own rounded fill and a translucent border
 * in the tone's colour.
 */
#include "app/features/profile/common/account_feedback.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_palette.h"
#include "app/core/widgets/app_icon_view.h"
#include "app/core/widgets/app_link_button.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"

namespace {
constexpr QRgb kAccountFeedbackSurface = 0xFF1D1A24;
// The constructor applies the icon size and the gap to the row. The paddings enter only the size
// calculations, so they have to match the margins the row really has.
constexpr int kAccountSnackIcon = 18, kAccountSnackGap = 8, kAccountSnackPadX = 16, kAccountSnackPadY = 14;

// Looks at direct children only, so a text nested inside another child is not picked up. Returns
// null when there is none, which both callers check.
AppText* accountSnackText(const QWidget* bar) { return bar->findChild<AppText*>(QString(), Qt::FindDirectChildrenOnly); }

class AccountInfoPanel : public QWidget {
public:
    // `icon` arrives already resolved by showAccountInfoDialog, while the colour comes from the
    // tone, so a custom icon is still drawn in the tone's colour.
    AccountInfoPanel(const QString& title, const QString& message, AccountFeedbackTone tone, const QString& icon, ModalOverlay* overlay)
        : QWidget(overlay), tone_(tone) {
        setObjectName(QStringLiteral("accountInfoDialog"));
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(24, 22, 16, 12);
        col->setSpacing(0);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        titleRow->addWidget(new AppIconView(symbols::icon(icon), 22, accountToneColor(tone), this), 0, Qt::AlignTop);
        AppTextStyle ts;
        ts.size = 17;
        ts.weight = 800;
        ts.color = QColor(0xF5, 0xF1, 0xE8);
        auto* t = new AppText(title, ts, this);
        t->setObjectName(QStringLiteral("accountInfoTitle"));
        t->setMaxLines(3);
        titleRow->addWidget(t, 1);
        col->addLayout(titleRow);
        col->addSpacing(12);
        AppTextStyle ms;
        ms.size = 13;
        ms.lineHeight = 1.5;
        ms.color = QColor(0xA8, 0xB0, 0xC0);
        auto* m = new AppText(message, ms, this);
        m->setObjectName(QStringLiteral("accountInfoMessage"));
        m->setMaxLines(20);
        col->addWidget(m);
        col->addSpacing(16);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        AppTextStyle ks;
        ks.size = 14;
        ks.weight = 800;
        ks.color = QColor(0xD4, 0xB0, 0x74);
        auto* ok = new AppLinkButton(tr2(QStringLiteral("حسناً"), QStringLiteral("OK")), ks, this);
        ok->setObjectName(QStringLiteral("accountInfoOk"));
        actions->addWidget(ok);
        col->addLayout(actions);
        // The overlay is the connection's context object, so the connection ends with it and the
        // captured raw pointer is never used after the overlay is destroyed.
        QObject::connect(ok, &AppLinkButton::clicked, overlay, [overlay] { overlay->close(true); });
    }
    bool hasHeightForWidth() const override { return true; }
    // The height depends on how the title and the message wrap at `w`; the layout's total also
    // counts its margins.
    int heightForWidth(int w) const override { return layout()->totalHeightForWidth(w); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset centres the 1 px pen inside the outermost pixels; on the bare
        // rectangle the widget's edge would cut off half of the stroke.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
        p.fillPath(shape, QColor::fromRgba(kAccountFeedbackSurface));
        QPen pen(withOpacity(accountToneColor(tone_), 0.35));
        pen.setWidthF(1.0);
        p.setPen(pen);
        p.drawPath(shape);
    }

private:
    AccountFeedbackTone tone_;
};
}  // namespace

QColor accountToneColor(AccountFeedbackTone tone) {
    switch (tone) {
        case AccountFeedbackTone::success: return QColor::fromRgba(0xFF4DD2B5);
        case AccountFeedbackTone::info: return QColor::fromRgba(0xFF6FA8E0);
        case AccountFeedbackTone::warning: return QColor::fromRgba(0xFFE59B47);
        case AccountFeedbackTone::error: return QColor::fromRgba(0xFFE26B6B);
    }
    // Each enumerator returns above, so this serves only a value cast from outside the enum, and
    // gives an invalid colour.
    return {};
}

QString accountToneIcon(AccountFeedbackTone tone) {
    switch (tone) {
        case AccountFeedbackTone::success: return QStringLiteral("check_circle");
        case AccountFeedbackTone::info: return QStringLiteral("info_outline");
        case AccountFeedbackTone::warning: return QStringLiteral("error_outline");
        case AccountFeedbackTone::error: return QStringLiteral("cancel");
    }
    return {};
}

AccountSnackBar::AccountSnackBar(const QString& message, AccountFeedbackTone tone, QWidget* parent)
    : AppSnackBar(message, parent), tone_(tone) {
    setObjectName(QStringLiteral("accountSnackBar"));
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        // The icon before the message, on the reading side.
        box->setDirection(QBoxLayout::LeftToRight);
        box->setSpacing(kAccountSnackGap);
        // Qt mirrors a left-to-right box in right-to-left layouts, so index 0 is the left end in
        // English and the right end in Arabic.
        box->insertWidget(0, new AppIconView(symbols::icon(accountToneIcon(tone)), kAccountSnackIcon, accountToneColor(tone), this), 0,
                          Qt::AlignVCenter);
    }
    if (AppText* text = accountSnackText(this)) {
        // The style is copied and only its colour replaced, so the size and weight the base class
        // chose stay as they are.
        AppTextStyle s = text->style();
        s.color = QColor(0xF5, 0xF1, 0xE8);
        text->setStyle(s);
    }
    setAccessibleName(message);
    setAccessibleDescription(QStringLiteral("live"));
}

// The text gets what the paddings, icon and gap leave: at width 328 that is 328 - 32 - 18 - 8 =
// 270. A 20 px text then gives 20 + 28 = 48, and the result is never below 18 + 28 = 46.
int AccountSnackBar::heightForWidth(int width) const {
    const AppText* text = accountSnackText(this);
    const int textWidth = width - 2 * kAccountSnackPadX - kAccountSnackIcon - kAccountSnackGap;
    const int h = text ? text->heightForWidth(textWidth) : 0;
    return qMax(h, kAccountSnackIcon) + 2 * kAccountSnackPadY;
}

QSize AccountSnackBar::sizeHint() const {
    const QSize s = AppSnackBar::sizeHint();
    // The base hint knows nothing of the icon, so the width grows by 18 + 8 = 26.
    return {s.width() + kAccountSnackIcon + kAccountSnackGap, qMax(s.height(), kAccountSnackIcon + 2 * kAccountSnackPadY)};
}

void AccountSnackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(shape, QColor::fromRgba(kAccountFeedbackSurface));
    QPen pen(withOpacity(accountToneColor(tone_), 0.45));
    pen.setWidthF(1.0);
    p.setPen(pen);
    p.drawPath(shape);
}

AccountSnackBar* buildAccountSnack(const QString& message, AccountFeedbackTone tone) { return new AccountSnackBar(message, tone); }

void showAccountSnack(QWidget* context, const QString& message, AccountFeedbackTone tone) {
    // Without a host the bar is not even built, so the message is dropped and no parentless widget
    // is left behind.
    if (AppSnackHost* host = AppSnackHost::of(context)) host->show(buildAccountSnack(message, tone), AccountSnackBar::kShowMs);
}

// The strings are taken by value so that the coroutine owns them. A null context completes at
// once, with nothing shown.
QCoro::Task<> showAccountInfoDialog(QWidget* context, QString title, QString message, AccountFeedbackTone tone, std::optional<QString> icon) {
    if (!context) co_return;
    // The alpha 0x8A is 138 of 255, a black barrier of about 54%.
    auto* overlay = new ModalOverlay(context, ModalOverlay::Placement::center, QColor::fromRgba(0x8A000000));
    overlay->setPanel(new AccountInfoPanel(title, message, tone, icon.value_or(accountToneIcon(tone)), overlay));
    overlay->open();
    // The result is discarded, so a caller can't tell the OK button from another way of closing.
    co_await ModalOverlay::result(overlay);
}
