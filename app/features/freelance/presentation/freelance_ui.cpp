/*
 * Builds the widgets that the freelance pages and sheets have in common, from styled labels and
 * fields to a body slot, a write sheet and a list of cards. In the write sheet a press travels
 * from the button's handler through `press_` to `write()`, and `busy_` is shared by all of these
 * steps so that one write runs at a time. The slot swaps a single child widget, and the list keeps
 * a table from card key to callback that is refilled together with the cards.
 */
#include "app/features/freelance/presentation/freelance_ui.h"
#include "app/core/money/display_formats.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"

namespace freelance_ui {

// The switch has no default, so a tone added later yields `std::nullopt` until it gets a case.
// Callers fall back with `value_or`, as `setTiles` does.
std::optional<QColor> toneColor(FreelanceTone tone) {
    switch (tone) {
    case FreelanceTone::success: return QColor::fromRgba(kSuccess);
    case FreelanceTone::danger: return QColor::fromRgba(kDanger);
    case FreelanceTone::warning: return QColor::fromRgba(kWarning);
    case FreelanceTone::muted: return domain_look::textMuted();
    case FreelanceTone::none: break;
    }
    return std::nullopt;
}

AppText* amountText(const QString& value, qreal size, int weight, std::optional<QColor> color) {
    AppText* t = text(moneyLeftToRight(value), size, weight, 1, color);
    // An explicit direction on the widget stops it from inheriting a right-to-left one from its
    // parent; wrapping the string alone would not settle the widget's layout.
    t->setLayoutDirection(Qt::LeftToRight);
    return t;
}

ModalOverlay* openSheet(QWidget* context, const std::function<QWidget*(ModalOverlay*)>& build) {
    return openAppBottomSheet(context, build, QColor::fromRgba(kSheet), std::nullopt);
}

QPlainTextEdit* area(QVBoxLayout* column, const QString& label, const QString& objectName, int lines) {
    column->addWidget(text(label, 13, 500, 2, domain_look::textSecondary()));
    auto* edit = new QPlainTextEdit;
    alignWithReading(edit);
    edit->setObjectName(objectName);
    edit->setAccessibleName(label);
    // By default a plain text edit takes Tab as a character, which would trap keyboard users in
    // the field.
    edit->setTabChangesFocus(true);
    // The height is fixed once from the current font: 3 lines at a spacing of 17 give 14 + 51 = 65
    // pixels, and longer text scrolls inside.
    edit->setFixedHeight(14 + lines * edit->fontMetrics().lineSpacing());
    column->addWidget(edit);
    return edit;
}

QCheckBox* toggle(QVBoxLayout* column, const QString& label, const QString& objectName, bool on, const QString& line) {
    auto* box = new QCheckBox(label);
    box->setObjectName(objectName);
    box->setChecked(on);
    column->addWidget(box);
    if (!line.isEmpty()) column->addWidget(text(line, 12, 400, 3, domain_look::textMuted()));
    return box;
}

// `column` receives the layout to fill and is written unconditionally, so it must not be null.
QScrollArea* listPage(QVBoxLayout** column) {
    QVBoxLayout* col = nullptr;
    QScrollArea* page = workspace_ui::scrollPage(&col);
    col->setContentsMargins(16, 16, 16, 96);
    col->setSpacing(8);
    *column = col;
    return page;
}

}  // namespace freelance_ui

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/page_header.h"

namespace freelance_ui {

QWidget* pageBar(di::ProviderContainer& c, QWidget* page, const QString& title, const QString& refreshName, std::function<void()> refresh) {
    PageHeader* header = workspace_ui::pageHeader(c, title, QStringLiteral("freelanceBack"));
    header->addAction(workspace_ui::refreshAction(page, refreshName, std::move(refresh)));
    return header;
}

FreelanceBodySlot::FreelanceBodySlot(QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
}

void FreelanceBodySlot::place(QWidget* next) {
    // Set for failures as well, since `showFailure` comes through here; `hasContent()` therefore
    // means that some answer was shown, not that data arrived.
    content_ = true;
    workspace_ui::replaceIn(column_, body_, next);
}

void FreelanceBodySlot::showSpinnerUnlessShown() {
    if (body_) return;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("freelanceLoading"));
    auto* col = new QVBoxLayout(holder);
    col->addStretch(1);
    col->addWidget(new AppSpinner, 0, Qt::AlignCenter);
    col->addStretch(1);
    // Bypasses `place()` so that `content_` stays false while there is only a spinner.
    workspace_ui::replaceIn(column_, body_, holder);
}

void FreelanceBodySlot::showFailure(const QString& message, std::function<void()> retry, const QString& name) {
    auto* m = new DomainMessage(message, std::move(retry), QStringLiteral("cloud_off"));
    m->setObjectName(name);
    place(m);
}

}  // namespace freelance_ui

namespace freelance_ui {

void FreelanceWriteSheet::setMainButton(GoldCtaButton* button, std::function<void()> press) {
    button_ = button;
    press_ = std::move(press);
    // Wires the handler straight away; before this call `refreshButton()` returns early because
    // there is no button.
    refreshButton();
}

void FreelanceWriteSheet::showError(const std::optional<QString>& text) {
    if (error_) setError(error_, text);
}

void FreelanceWriteSheet::refreshButton() {
    if (!button_) return;
    QPointer<FreelanceWriteSheet> self = this;
    // The handler guards itself with a `QPointer` in case it outlives the sheet, and checks
    // `busy_` again at the moment of the press, so a late press cannot start a second write.
    setBusy(button_, busy_, [self] {
        if (self && !self->busy_ && self->press_) self->press_();
    });
}

QCoro::Task<> FreelanceWriteSheet::write(std::function<QCoro::Task<>()> call, std::function<void()> done,
                                         std::function<QString(std::exception_ptr)> failureText) {
    // A second call during a write ends here without running `call` or `done`. The flag is set
    // before the first suspension, so there is no gap in which another press gets through.
    if (busy_) co_return;
    QPointer<FreelanceWriteSheet> self = this;
    busy_ = true;
    showError(std::nullopt);
    refreshButton();
    try {
        // `call` is a by-value parameter and so lives in this coroutine's frame until the task
        // ends. That matters when it is a coroutine lambda, which reads its captures from the
        // closure object. Calling it inside the `try` also catches what it throws before it first
        // suspends.
        auto t = call();
        co_await std::move(t);
    } catch (...) {
        // Whatever failed, the sheet stays open with what was typed.
        if (!self) co_return;
        // `busy_` has to be cleared before `refreshButton()`, which hands its current value to the
        // button.
        self->busy_ = false;
        self->refreshButton();
        self->showError(failureText(std::current_exception()));
        co_return;
    }
    // `done` may run after the sheet is destroyed, so it must not rely on the sheet being there.
    // `self` is tested after it because `done` itself could end the sheet. `busy_` stays true on
    // success, which keeps the button from taking another press while the sheet closes.
    if (done) done();
    if (self && self->overlay_) self->overlay_->close(QVariant(true));
}

}  // namespace freelance_ui

namespace freelance_ui {

FreelanceTileList::FreelanceTileList(QWidget* parent) : PaintedCardList(parent) {
    // The list sits in the page's scrolling column, which has its own margins.
    setFitsContent(true);
    setCardInset(0);
    // The title is the only button `setTiles` defines on a card, so the name of the pressed button
    // is not needed.
    connect(this, &PaintedCardList::buttonPressed, this, [this](const QString& card, const QString&) { open(card); });
    // One click anywhere on the card opens it, as on the other cards of the program; a press on
    // its title is a button's and comes above.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < int(cards().size())) open(cards()[size_t(index.row())].key);
    });
    connect(this, &PaintedCardList::cardActivated, this, [this](const QString& card) {
        // A double click's first click has opened the card already.
        if (QGuiApplication::mouseButtons() == Qt::NoButton) open(card);
    });
}

void FreelanceTileList::setTiles(std::vector<FreelanceTile> tiles) {
    // Dropping the old callbacks makes `open()` return false for tiles that are no longer listed.
    open_.clear();
    std::vector<PaintedCard> cards;
    for (FreelanceTile& t : tiles) {
        PaintedCard card;
        card.key = t.key;
        card.fill = domain_look::panelFill();
        card.border = domain_look::panelBorder();
        card.title = CardLine{t.title, domain_look::textMain(), 15, 700, 2};
        card.titleKey = t.key + QStringLiteral("_open");
        // One tone colours both the value and the subtitle. Without a tone they differ: main text
        // colour for the value, secondary for the subtitle.
        card.trailing = CardLine{moneyLeftToRight(t.value), t.tone.value_or(domain_look::textMain()), 14, 700, 1, true};
        if (t.subtitle) card.lines.push_back(CardLine{*t.subtitle, t.tone.value_or(domain_look::textSecondary()), 12, 400, 2});
        // Keys should be unique: `insert` replaces an earlier entry, so two tiles with the same
        // key would both be drawn and both open the later one.
        open_.insert(t.key, std::move(t.open));
        cards.push_back(std::move(card));
    }
    setCards(std::move(cards));
}

bool FreelanceTileList::open(const QString& key) {
    // `value()` returns a copy, or an empty function for an unknown key. The copy lets a callback
    // refill the tiles, and so clear `open_`, while it is still running.
    const auto run = open_.value(key);
    if (!run) return false;
    run();
    return true;
}

}  // namespace freelance_ui
