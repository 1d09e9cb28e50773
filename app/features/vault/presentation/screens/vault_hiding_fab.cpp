/*
 * Slides and fades a button as a list scrolls. `follow()` turns scroll bar signals into notes,
 * `vaultFabShownAfter()` decides from each note and the present flag, and `setShown()` animates
 * `progress_`, which `place()` turns into position and opacity.
 */
#include "app/features/vault/presentation/screens/vault_hiding_fab.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QScrollBar>
#include <QVariantAnimation>

bool vaultFabShownAfter(const VaultScrollNote& note, bool shown) {
    if (note.depth != 0) return shown;
    // The user's direction is tested before the position: a step of +12 that lands on the very end
    // (`extentAfter` 0) still hides the button.
    if (note.userDelta && *note.userDelta > 0) return false;
    if (note.userDelta && *note.userDelta < 0) return true;
    if (note.extentAfter <= 0) return true;
    if (note.offset <= 0) return true;
    return shown;
}

VaultHidingFab::VaultHidingFab(QAbstractButton* button, QWidget* parent) : QWidget(parent), button_(button) {
    setObjectName(QStringLiteral("vaultHidingFab"));
    button_->setParent(this);
    fade_ = new QGraphicsOpacityEffect(button_);
    fade_->setOpacity(1.0);
    button_->setGraphicsEffect(fade_);
    anim_ = new QVariantAnimation(this);
    anim_->setDuration(200);
    connect(anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { place(v.toDouble()); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    place(0);
}

QSize VaultHidingFab::sizeHint() const { return button_->sizeHint().expandedTo(button_->minimumSize()); }

void VaultHidingFab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(progress_);
}

void VaultHidingFab::place(double progress) {
    progress_ = progress;
    // Before the first layout the widget has no size, so the hint stands in. At progress 0.5 and
    // height 50 the button sits 50 px down at half opacity.
    const QSize s = size().isEmpty() ? sizeHint() : size();
    button_->setGeometry(0, int(2 * s.height() * progress), s.width(), s.height());
    fade_->setOpacity(1.0 - progress);
}

void VaultHidingFab::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    button_->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    anim_->stop();
    // Starts from where the button is now, so turning back halfway does not make it jump.
    anim_->setStartValue(progress_);
    anim_->setEndValue(shown ? 0.0 : 1.0);
    anim_->start();
}

void VaultHidingFab::follow(QAbstractScrollArea* list) {
    QScrollBar* bar = list->verticalScrollBar();
    lastValue_ = bar->value();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        VaultScrollNote note;
        note.userDelta = value - lastValue_;
        if (*note.userDelta == 0) note.userDelta.reset();
        note.extentAfter = bar->maximum() - value;
        note.offset = value;
        lastValue_ = value;
        setShown(vaultFabShownAfter(note, shown_));
    });
    // No user delta here: when the list shrinks until nothing is left to scroll, the button comes
    // back without a scroll.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
        VaultScrollNote note;
        note.extentAfter = max - bar->value();
        note.offset = bar->value();
        setShown(vaultFabShownAfter(note, shown_));
    });
}

QWidget* vaultHidingFab(QAbstractButton* button, bool shown) {
    auto* fab = new VaultHidingFab(button);
    if (!shown) fab->setShown(false);
    return fab;
}
