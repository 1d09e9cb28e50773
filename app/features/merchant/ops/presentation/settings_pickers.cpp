/*
 * Provides the bottom sheets that ask for a day, a vacation note, a time or a week of opening
 * hours, and the editor inside the last of them. Each request is a coroutine that opens a sheet
 * through settingsSheet(), waits for the value it closes with and turns that into an optional,
 * where nullopt means nothing was chosen. HoursEditor works on its own copy of the week and
 * rebuilds its rows after each change. It asks for times through the SettingsPickers interface, so
 * the hours sheet opens a time sheet of its own.
 */
#include "app/features/merchant/ops/presentation/settings_screen.h"

#include "app/core/widgets/user_content.h"
#include "app/core/l10n/bidi_text.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/core/di/live_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/domain_panels.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/merchant/data/merchant_store_providers.h"
#include "app/features/agents/location/agents_location_service.h"
#include "app/features/merchant/ops/presentation/ops_fields.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "app/features/workspaces/presentation/widgets/workspace_scaffold.h"
#include "app/features/workspaces/presentation/widgets/workspace_ui.h"
#include "app/core/widgets/calendar_style.h"
#include "app/core/widgets/gold_cta_button.h"

namespace {

// Opens a sheet and waits for the value it closes with.
QCoro::Task<std::optional<QVariant>> settingsSheet(QWidget* context, std::function<QWidget*(std::function<void(QVariant)>)> make) {
    // The sheet's content gets a close function, not the overlay itself. The function holds the
    // overlay weakly, so calling it after the sheet is gone does nothing.
    AppSheetBuilder builder = [make](ModalOverlay* sheet) {
        QPointer<ModalOverlay> overlay = sheet;
        return make([overlay](QVariant v) {
            if (overlay) overlay->close(v);
        });
    };
    const QColor surface = QColor::fromRgba(AppColors::palette().surface);
    auto t = showAppBottomSheet(context, builder, surface);
    // An empty optional and an optional holding an invalid QVariant are different results, and the
    // callers below must allow for both.
    std::optional<QVariant> v = co_await std::move(t);
    co_return v;
}

}  // namespace

// --- hours sheet ---

HoursEditor::HoursEditor(const OpeningHours& start, std::shared_ptr<SettingsPickers> pickers, std::function<void(OpeningHours)> save,
                         QWidget* parent)
    : QWidget(parent), pickers_(std::move(pickers)), save_(std::move(save)) {
    // A copy: every open day a new entry, so editing never touches the week it was given.
    for (std::size_t i = 0; i < 7; ++i)
        if (start[i]) h_[i] = DayHours{start[i]->open, start[i]->close};
    setObjectName(QStringLiteral("merchantHoursSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->addWidget(domain_look::text(tr2(QStringLiteral("مواعيد العمل"), QStringLiteral("Opening hours")), 17, 800, 1, domain_look::textMain()));
    rows_ = new QVBoxLayout;
    col->addLayout(rows_);
    saveButton_ = new OpsBusyButton(tr2(QStringLiteral("احفظ"), QStringLiteral("Save")));
    saveButton_->setObjectName(QStringLiteral("merchantHoursSave"));
    // Checks the week again even though render() disables the button for one that cannot be saved.
    // The editor does not close itself; the save callback does that.
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        if (save_ && opening_hours::canSave(h_)) save_(h_);
    });
    col->addWidget(saveButton_);
    // Needs rows_ and saveButton_, so both are created before this first call.
    render();
}

// Opening a day gives it the standard hours from openDay(), and closing it discards its times. A
// day switched off and on again therefore comes back with the standard hours, not the ones it had.
void HoursEditor::setOpen(int day, bool open) {
    h_[std::size_t(day)] = open ? std::optional<DayHours>(opening_hours::openDay()) : std::nullopt;
    render();
}

void HoursEditor::setTime(int day, bool opening, const QTime& time) {
    auto& d = h_[std::size_t(day)];
    // A closed day has no times to change, so a time chosen for it is dropped instead of opening
    // the day.
    if (!d) return;
    (opening ? d->open : d->close) = opening_hours::textOf(time);
    render();
}

// Asks for one end of a day's hours and stores the result. A day that is already closed opens no
// sheet.
QCoro::Task<> HoursEditor::pick(QPointer<HoursEditor> self, int day, bool opening) {
    const auto& d = self->h_[std::size_t(day)];
    if (!d) co_return;
    // An own reference keeps the pickers alive through the wait, even if the editor that shares
    // them is destroyed meanwhile.
    std::shared_ptr<SettingsPickers> pickers = self->pickers_;
    auto t = pickers->pickTime(self, opening_hours::timeOf(opening ? d->open : d->close));
    const std::optional<QTime> chosen = co_await std::move(t);
    // The editor may have gone while the time sheet was open, and dismissing that sheet yields no
    // time; in either case nothing changes. The stored day is not read through d here, because
    // setTime() looks it up afresh.
    if (chosen && self) self->setTime(day, opening, *chosen);
}

// Throws away all rows and builds the seven days again from h_, so the week is the only state and
// the widgets just mirror it. Pointers to row widgets must not be kept across a call.
void HoursEditor::render() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // takeAt() hands over the layout item but deletes neither it nor its widget, so both are
        // deleted here.
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < 7; ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("merchantHoursDay") + QString::number(i));
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 2, 0, 2);
        l->addWidget(domain_look::text(opening_hours::dayName(i), 14, 600, 1, domain_look::textMain()), 1);
        const auto& d = h_[std::size_t(i)];
        if (d) {
            for (bool opening : {true, false}) {
                auto* b = new QPushButton(opening ? d->open : d->close);
                // The suffix tells the two ends apart: day 3 gets merchantHoursTime3o for opening
                // and merchantHoursTime3c for closing.
                b->setObjectName(QStringLiteral("merchantHoursTime") + QString::number(i) + (opening ? u'o' : u'c'));
                b->setFlat(true);
                b->setCursor(Qt::PointingHandCursor);
                connect(b, &QPushButton::clicked, this, [this, i, opening] {
                    auto t = pick(this, i, opening);
                    Q_UNUSED(t);
                });
                l->addWidget(b);
                // Added after the opening button only, so the dash stands between the two times.
                if (opening) l->addWidget(domain_look::text(QStringLiteral("–"), 13, 500, 1, domain_look::textMuted()));
            }
        } else {
            l->addWidget(domain_look::text(tr2(QStringLiteral("مغلق"), QStringLiteral("Closed")), 13, 500, 1, domain_look::textMuted()));
        }
        auto* open = new QCheckBox;
        open->setObjectName(QStringLiteral("merchantHoursOpen") + QString::number(i));
        // Set before the signal is connected; otherwise filling in an open day would itself call
        // setOpen() and reset its hours.
        open->setChecked(d.has_value());
        open->setAccessibleName(tr2(QStringLiteral("مفتوح يوم "), QStringLiteral("Open on ")) + opening_hours::dayName(i));
        // Queued because setOpen() rebuilds the rows and so deletes this very checkbox, which must
        // not happen while it is still emitting toggled. With the editor as context, the queued
        // call is dropped if the editor is destroyed first.
        connect(open, &QCheckBox::toggled, this, [this, i](bool on) { QMetaObject::invokeMethod(this, [this, i, on] { setOpen(i, on); }, Qt::QueuedConnection); });
        l->addWidget(open);
        rows_->addWidget(row);
    }
    // Each change ends in render(), so the button always follows the current week.
    saveButton_->setEnabled(opening_hours::canSave(h_));
}

// --- the dialogs ---

QCoro::Task<std::optional<QDate>> DialogSettingsPickers::pickDay(QWidget* context, QDate first, QDate initial, QDate last) {
    auto t = settingsSheet(context, [first, initial, last](std::function<void(QVariant)> close) -> QWidget* {
        QVBoxLayout* col = nullptr;
        QWidget* w = ops_ui::sheetColumn(tr2(QStringLiteral("حتى أيّ يوم؟"), QStringLiteral("Until which day?")), &col);
        auto* calendar = new QCalendarWidget;
        styleCalendar(calendar);
        calendar->setObjectName(QStringLiteral("merchantAwayCalendar"));
        // The limits are set before the selection, so the initial day is placed within the range
        // that applies.
        calendar->setMinimumDate(first);
        calendar->setMaximumDate(last);
        calendar->setSelectedDate(initial);
        col->addWidget(calendar);
        auto* ok = new QPushButton(tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm")));
        ok->setObjectName(QStringLiteral("merchantAwayDayConfirm"));
        styleAsGoldButton(ok);
        ok->setMinimumHeight(40);
        QObject::connect(ok, &QPushButton::clicked, ok, [calendar, close] { close(calendar->selectedDate()); });
        col->addWidget(ok);
        return w;
    });
    const std::optional<QVariant> v = co_await std::move(t);
    // A sheet closed without a day gives either no value or one that is not a date; both count as
    // no choice.
    if (!v || !v->canConvert<QDate>()) co_return std::nullopt;
    co_return v->toDate();
}

// Keeps "no note" apart from "cancelled". Confirming an empty box returns an empty string, while
// Cancel or dismissing the sheet returns nullopt, so a caller must test the optional and not the
// text.
QCoro::Task<std::optional<QString>> DialogSettingsPickers::askAwayNote(QWidget* context, QDate until) {
    auto t = settingsSheet(context, [until](std::function<void(QVariant)> close) -> QWidget* {
        QVBoxLayout* col = nullptr;
        QWidget* w = ops_ui::sheetColumn(tr2(QStringLiteral("المعرض في إجازة حتى "), QStringLiteral("Showroom on vacation until ")) +
                                             away_period::dateText(until),
                                         &col);
        QPlainTextEdit* note = ops_ui::addTextField(col, QString(), QStringLiteral("merchantAwayNote"), 2, 140);
        note->setPlaceholderText(tr2(QStringLiteral("رسالة للزوّار (اختياري): نعود بعد العيد"), QStringLiteral("A note for visitors (optional): back after the holiday")));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
        QPushButton* confirm = buttons->addButton(tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm")), QDialogButtonBox::AcceptRole);
        confirm->setObjectName(QStringLiteral("merchantAwayConfirm"));
        // An invalid QVariant marks the cancel; an empty string could not, as it is a valid answer
        // here.
        QObject::connect(buttons, &QDialogButtonBox::rejected, buttons, [close] { close(QVariant()); });
        QObject::connect(confirm, &QPushButton::clicked, confirm, [note, close] { close(note->toPlainText()); });
        col->addWidget(buttons);
        return w;
    });
    const std::optional<QVariant> v = co_await std::move(t);
    // Tests validity, not length: a confirmed "" is a valid QVariant and passes through.
    if (!v || !v->isValid()) co_return std::nullopt;
    co_return v->toString();
}

QCoro::Task<std::optional<QTime>> DialogSettingsPickers::pickTime(QWidget* context, QTime initial) {
    auto t = settingsSheet(context, [initial](std::function<void(QVariant)> close) -> QWidget* {
        QVBoxLayout* col = nullptr;
        QWidget* w = ops_ui::sheetColumn(tr2(QStringLiteral("اختر الوقت"), QStringLiteral("Choose the time")), &col);
        auto* row = new QHBoxLayout;
        row->setDirection(QBoxLayout::LeftToRight);
        auto* hour = new QSpinBox;
        hour->setObjectName(QStringLiteral("merchantHoursHour"));
        // Together with the minute range this makes each combination a valid time: 21 and 5 become
        // 21:05, and 24:00 cannot be entered.
        hour->setRange(0, 23);
        hour->setValue(initial.hour());
        auto* minute = new QSpinBox;
        minute->setObjectName(QStringLiteral("merchantHoursMinute"));
        minute->setRange(0, 59);
        minute->setValue(initial.minute());
        for (QSpinBox* s : {hour, minute}) {
            // Keeps Western digits in both boxes when the interface is Arabic.
            s->setLocale(QLocale(QLocale::English));
            s->setMinimumHeight(40);
        }
        row->addWidget(hour, 1);
        row->addWidget(domain_look::text(QStringLiteral(":"), 16, 700, 1, domain_look::textMain()));
        row->addWidget(minute, 1);
        col->addLayout(row);
        auto* ok = new QPushButton(tr2(QStringLiteral("تأكيد"), QStringLiteral("Confirm")));
        ok->setObjectName(QStringLiteral("merchantHoursTimeConfirm"));
        styleAsGoldButton(ok);
        ok->setMinimumHeight(40);
        QObject::connect(ok, &QPushButton::clicked, ok, [hour, minute, close] { close(QTime(hour->value(), minute->value())); });
        col->addWidget(ok);
        return w;
    });
    const std::optional<QVariant> v = co_await std::move(t);
    if (!v || !v->canConvert<QTime>()) co_return std::nullopt;
    co_return v->toTime();
}

QCoro::Task<std::optional<OpeningHours>> DialogSettingsPickers::editHours(QWidget* context, OpeningHours start) {
    // Carries the edited week out of the sheet, since the sheet's own result is a QVariant that
    // only says whether Save was used. It is shared because the save callback and this coroutine
    // both hold it.
    auto week = std::make_shared<std::optional<OpeningHours>>();
    // The editor needs shared ownership of its pickers, which this object cannot give from a plain
    // this pointer, so it gets a new instance with the same c_.
    std::shared_ptr<SettingsPickers> self = std::make_shared<DialogSettingsPickers>(c_);
    auto t = settingsSheet(context, [start, week, self](std::function<void(QVariant)> close) -> QWidget* {
        return new HoursEditor(start, self, [week, close](OpeningHours h) {
            *week = h;
            // The week is stored before the sheet closes, because closing is what lets the waiting
            // coroutine go on and read it.
            close(QVariant(true));
        });
    });
    const std::optional<QVariant> v = co_await std::move(t);
    // Dismissing the sheet drops the edits, which were made on the editor's copy. Should the sheet
    // close with a value but without Save, week is still empty and the result is nullopt as well.
    if (!v) co_return std::nullopt;
    co_return std::optional<OpeningHours>(*week);
}
