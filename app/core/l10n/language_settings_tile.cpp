/*
 * Builds the language card and keeps it in step with activeLocaleProvider. A click on a choice
 * goes through choose to the locale controller; the new code then comes back through the provider
 * binding to rebuild, which sets the title and tells each choice whether it is selected. The
 * checked state of a choice therefore follows the active language, not the click. Each choice
 * paints itself, with its border and fill driven by a short fade.
 */
#include "app/core/l10n/language_settings_tile.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/l10n/app_localizations.h"
#include "app/core/l10n/locale_controller.h"
#include "app/core/widgets/user_content.h"

// The accent is the palette's highlight (the theme's gold); surface and border are the
// palette's base and mid colours.
class LanguageChoice : public QAbstractButton {
public:
    LanguageChoice(const QString& code, QWidget* parent) : QAbstractButton(parent), code_(code) {
        setObjectName(QStringLiteral("language_choice_") + code);
        setText(AppLanguage::nativeName(code));
        setAccessibleName(text());
        // Each language's own name, in that language on either page.
        markTextLanguage(this, code);
        // Set on the button itself, so it no longer inherits the page's direction: the Arabic
        // choice keeps its tick on the right even when the page runs left to right.
        setLayoutDirection(code == QLatin1String(AppLanguage::kEnglish) ? Qt::LeftToRight : Qt::RightToLeft);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = font();
        f.setPixelSize(14);
        f.setWeight(QFont::ExtraBold);
        setFont(f);
        fade_.setDuration(200);
        connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            mix_ = v.toReal();
            update();
        });
    }

    const QString& code() const { return code_; }

    void setSelected(bool selected) {
        // Nothing to do only when the state matches and the fade has also arrived: a checked
        // choice with mix_ at 0.6 still goes on to 1.
        if (isChecked() == selected && fade_.state() == QAbstractAnimation::Stopped && mix_ == (selected ? 1 : 0)) return;
        setChecked(selected);
        setCursor(selected ? Qt::ArrowCursor : Qt::PointingHandCursor);
        fade_.stop();
        // Starting from the present mix_ avoids a jump when the language changes mid-fade: a
        // choice deselected at 0.4 fades from 0.4 to 0, not from 1.
        fade_.setStartValue(mix_);
        fade_.setEndValue(selected ? 1.0 : 0.0);
        fade_.start();
    }
    // Shows the final look at once (first build, tests).
    void finishAnimation() {
        // Stopping leaves mix_ wherever the fade had reached, so the end value is written by hand
        // from the checked state.
        fade_.stop();
        mix_ = isChecked() ? 1.0 : 0.0;
        update();
    }

    // Leaves the tick out, so the hint is the same selected or not and the row does not shift. The
    // tick and its gap take 22 px of the 48 spare ones, which leaves 26.
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        return QSize(fm.horizontalAdvance(text()) + 48, fm.height() + 24);
    }

protected:
    // A tap never unchecks: the selected choice stays selected and does nothing.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const QColor gold = pal.color(QPalette::Highlight);
        QColor tint = gold;
        tint.setAlphaF(0.14f);
        // Gives a at mix_ 0 and b at mix_ 1, alpha included: from an opaque base to the 0.14 tint,
        // halfway is 0.57.
        auto blend = [this](const QColor& a, const QColor& b) {
            return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * float(mix_),
                                    a.greenF() + (b.greenF() - a.greenF()) * float(mix_),
                                    a.blueF() + (b.blueF() - a.blueF()) * float(mix_),
                                    a.alphaF() + (b.alphaF() - a.alphaF()) * float(mix_));
        };
        // The inset is half the 1.5 px pen, which is centred on the outline; without it the outer
        // half of the stroke would be cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(QPen(blend(pal.color(QPalette::Mid), gold), 1.5));
        p.setBrush(blend(pal.color(QPalette::Base), tint));
        p.drawRoundedRect(box, 12, 12);

        const QFontMetrics fm(font());
        // Tick and name are centred as one group. With a width of 200 and a name of 60, a selected
        // choice has contentW 82 and x 59: left to right the tick starts at 59 and the name at 81;
        // right to left the name starts at 59 and the tick at 125.
        const int checkW = isChecked() ? 16 + 6 : 0;
        const int contentW = fm.horizontalAdvance(text()) + checkW;
        int x = (width() - contentW) / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QRect checkRect, textRect;
        if (rtl) {
            // The check mark comes before the name in reading order: on the right.
            checkRect = QRect(x + contentW - 16, (height() - 16) / 2, 16, 16);
            textRect = QRect(x, 0, contentW - checkW, height());
        } else {
            checkRect = QRect(x, (height() - 16) / 2, 16, 16);
            textRect = QRect(x + checkW, 0, contentW - checkW, height());
        }
        if (isChecked()) {
            // Within the 16 px box the points are (3, 7), (7, 12) and (13, 4), because QRect's
            // right and bottom are left + 15 and top + 15.
            QPainterPath tick;
            tick.moveTo(checkRect.left() + 3, checkRect.center().y());
            tick.lineTo(checkRect.left() + 7, checkRect.bottom() - 3);
            tick.lineTo(checkRect.right() - 2, checkRect.top() + 4);
            p.setPen(QPen(gold, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        // Text colour and tick switch at once with the checked state; only the border and fill
        // follow mix_.
        p.setPen(isChecked() ? gold : pal.color(QPalette::ButtonText));
        p.drawText(textRect, Qt::AlignCenter, text());
    }

private:
    QString code_;
    QVariantAnimation fade_;
    // Progress of the selected look, from 0 (plain) to 1 (selected). The fade and finishAnimation
    // write it, paintEvent reads it.
    qreal mix_ = 0;
};

namespace {
// A translate mark: a Latin and an Arabic letter, 18 px, in the accent colour.
QPixmap translateMark(const QWidget* w) {
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 36 x 36 pixels and the coordinates below still run to 18.
    const qreal dpr = w->devicePixelRatioF();
    QPixmap pm(QSize(18, 18) * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new QPixmap starts with undefined content, so it is cleared before the letters are drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(w->palette().color(QPalette::Highlight));
    QFont f = w->font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    // The two 11 px boxes overlap by 4 px, from 7 to 11 on both axes, to fit in the 18 px square.
    p.drawText(QRect(0, 0, 11, 11), Qt::AlignCenter, QStringLiteral("A"));
    p.drawText(QRect(7, 7, 11, 11), Qt::AlignCenter, QStringLiteral("ع"));
    return pm;
}
}  // namespace

LanguageSettingsTile::LanguageSettingsTile(di::ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("languageSettingsTile"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout();
    heading->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(translateMark(this));
    icon->setFixedSize(18, 18);
    title_ = new QLabel(this);
    // At 96 dpi the size set below comes to 10.875 points.
    QFont tf = title_->font();
    // 14.5 px; pixel sizes are whole numbers, so it is given in points.
    tf.setPointSizeF(14.5 * 72.0 / logicalDpiY());
    tf.setBold(true);
    title_->setFont(tf);
    heading->addWidget(icon);
    heading->addWidget(title_, 1);
    column->addLayout(heading);

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    for (const QString& code : AppLanguage::codes()) {
        auto* choice = new LanguageChoice(code, this);
        // The code is captured by copy, since the loop's reference is gone by the time a click
        // arrives.
        connect(choice, &QAbstractButton::clicked, this, [this, code] { choose(code); });
        row->addWidget(choice, 1);
        choices_.append(choice);
    }
    column->addLayout(row);

    // Bound only after title_ and choices_ are filled, because the binding calls rebuild at once
    // and rebuild uses both.
    di::bindTo<QString>(bindings_, container_, activeLocaleProvider, [this](const QString& code) { rebuild(code); });
    // That first rebuild started a fade on the selected choice; ending it here lets the card open
    // in its final look.
    for (LanguageChoice* c : choices_) c->finishAnimation();
}

// The title is picked from activeCode itself, so it does not depend on when the runtime texts
// switch.
void LanguageSettingsTile::rebuild(const QString& activeCode) {
    title_->setText(activeCode == QLatin1String(AppLanguage::kEnglish) ? QStringLiteral("App language")
                                                                       : QStringLiteral("لغة التطبيق"));
    for (LanguageChoice* c : choices_) c->setSelected(c->code() == activeCode);
}

// For another language nothing is redrawn here: the controller's new state reaches rebuild through
// the binding.
void LanguageSettingsTile::choose(const QString& code) {
    // The language in use chosen again stays chosen (the press alone would uncheck it).
    if (code == container_.read(activeLocaleProvider)) return rebuild(code);
    // setLanguage catches its own failures; the task finishes on its own.
    container_.read(localeControllerProvider.notifier)->setLanguage(code);
}
