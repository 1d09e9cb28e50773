/*
 * Builds the ledger's bottom sheets for a new page, a new line and free text, along with a timed
 * action bar and a yes/no dialog. A build function lays the controls out and closes the
 * ModalOverlay it was given with a value; its show function opens that overlay and awaits the
 * value, so a dismissal arrives as no value. Saving runs in coroutines that watch the sheet and
 * its button through QPointer, and a failed save leaves the sheet open for another try. Choices
 * that several handlers change or read sit behind shared pointers. The LedgerWidgetUi methods at
 * the end wrap these functions for a caller whose context widget may have gone.
 */
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/server_refusals.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/flow_layout.h"
#include "app/core/theme/app_theme.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/icon_label_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/ledger/domain/ledger_calc.h"
#include "app/features/ledger/presentation/widgets/ledger_widgets.h"
#include "app/core/widgets/app_symbols.h"

namespace {
// HexArgb keeps the alpha channel, which the plain name() would drop, so translucent theme colours
// survive in a style sheet.
QString ledgerSheetCss(const QColor& c) { return c.name(QColor::HexArgb); }

QString ledgerFieldCss() {
    // The text and hint colours are the field's palette (setFieldInk).
    return QStringLiteral("QLineEdit,QPlainTextEdit{background:%1;border:1px solid %2;border-radius:12px;padding:8px;}")
        .arg(ledgerSheetCss(ChatAppColors::surfaceMuted()), ledgerSheetCss(ChatAppColors::border()));
}

ModalOverlay* ledgerOpenSheet(QWidget* context, const std::function<QWidget*(ModalOverlay*)>& build) {
    return openAppBottomSheet(context, build, ChatAppColors::background(), std::nullopt);
}
}  // namespace

// None means there is nothing to tell the user, because the prompt was cancelled. Otherwise the
// server's own refusal in the current language wins over the general sentence.
std::optional<QString> ledgerErrorText(std::exception_ptr error) {
    if (ledgerPromptCancelled(error)) return std::nullopt;
    if (const auto t = ServerRefusals::forError(error, RuntimeLocalizations::localeCode())) return *t;
    return tr2(QStringLiteral(u"تعذّر ذلك الآن. حاول مرّة أخرى."), QStringLiteral("That did not work. Try again."));
}

// Unlike ledgerErrorText this makes no exception for a cancelled prompt, so it always returns a
// sentence to show.
QString ledgerLoadFailedText(std::exception_ptr error) {
    if (const auto t = ServerRefusals::forError(error, RuntimeLocalizations::localeCode())) return *t;
    return tr2(QStringLiteral(u"تعذّر تحميل الحسابات"), QStringLiteral("Could not load the accounts"));
}

void showLedgerError(QWidget* context, std::exception_ptr error) {
    if (const auto t = ledgerErrorText(error)) showAppSnack(context, *t);
}

// --- new page ---

namespace {
// The arguments are taken by value because the coroutine goes on after the click handler that
// started it has returned. The overlay and the button are QPointers since either can be destroyed
// during the await.
QCoro::Task<void> ledgerCreatePage(QPointer<ModalOverlay> overlay, QPointer<LedgerButton> button, QString conversationId,
                                   QString currency, QString title, std::shared_ptr<ChatLedgerRepository> repo) {
    // A title of spaces alone ends here, before the button turns busy, so there is no busy state
    // to undo.
    if (title.trimmed().isEmpty()) co_return;
    if (button) button->setBusy(true);
    std::exception_ptr failed;
    try {
        auto t = repo->createPage(conversationId, currency, title);
        co_await std::move(t);
    } catch (...) {
        // The error is kept rather than shown at once, because the check below must first find out
        // whether the sheet is still there to show it on.
        failed = std::current_exception();
    }
    // Closing the sheet does not stop the request here; it only means that the outcome, success or
    // error, is no longer reported.
    if (!overlay || overlay->isFinished()) co_return;
    if (!failed) {
        // This true is what showNewLedgerPageSheet reads back as "a page was created".
        overlay->close(true);
        co_return;
    }
    // The button is freed only on failure, so the user can try again with the title and currency
    // still in place.
    if (button) button->setBusy(false);
    showLedgerError(overlay, failed);
}
}  // namespace

QWidget* buildNewLedgerPageSheet(ModalOverlay* overlay, QString conversationId, std::shared_ptr<ChatLedgerRepository> repo) {
    const bool en = RuntimeLocalizations::isEnglish();
    auto* title = new QLineEdit;
    title->setObjectName(QStringLiteral("ledgerNewPageTitle"));
    title->setPlaceholderText(tr2(QStringLiteral(u"مثل: حساب قطعة الأرض"), QStringLiteral("Like: The land plot")));
    title->setMaxLength(80);
    title->setStyleSheet(ledgerFieldCss());
    setFieldInk(title, ChatAppColors::textPrimary(), ChatAppColors::textSecondary());
    auto* chips = new QWidget;
    // Seven currency names do not fit one row of a sheet in Arabic: they wrap.
    auto* chipRow = new FlowLayout(chips, 6);
    chipRow->setContentsMargins(0, 0, 0, 0);
    // Shared by the chips, which write it, and the create action, which reads it. EGP is the
    // choice until a chip is clicked.
    auto currency = std::make_shared<QString>(QStringLiteral("EGP"));
    std::vector<QPushButton*> buttons;
    for (const char* code : {"EGP", "USD", "EUR", "GBP", "SAR", "AED", "QAR"}) {
        auto* b = new QPushButton(ledgerCurrencyName(QString::fromLatin1(code), en));
        b->setObjectName(QStringLiteral("ledgerCurrency-") + QString::fromLatin1(code));
        b->setCheckable(true);
        buttons.push_back(b);
        chipRow->addWidget(b);
    }
    // The order must match the loop above, since button i is paired with codes[i]. A currency
    // added to one list has to go into the other at the same place.
    const QStringList codes{QStringLiteral("EGP"), QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("GBP"),
                            QStringLiteral("SAR"), QStringLiteral("AED"), QStringLiteral("QAR")};
    // Repaints the whole row from *currency. The buttons are checkable without an exclusive group,
    // so a click toggles only the clicked one: clicking the chosen chip again would uncheck it,
    // and the previous choice would stay checked. Setting every button here corrects both.
    auto paint = [buttons, currency, codes] {
        for (size_t i = 0; i < buttons.size(); ++i) {
            const bool on = codes[int(i)] == *currency;
            buttons[i]->setChecked(on);
            // The chosen chip gets a faint gold fill: alpha 46 of 255 is about 18 percent, written
            // as #2eaf8b3a.
            buttons[i]->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:14px;padding:4px 10px;color:%2;"
                                                     "background:%3;font-weight:%4;}")
                                          .arg(ledgerSheetCss(ChatAppColors::border()), ledgerSheetCss(ChatAppColors::textPrimary()),
                                               on ? QColor(0xAF, 0x8B, 0x3A, 46).name(QColor::HexArgb) : QStringLiteral("transparent"),
                                               on ? QStringLiteral("700") : QStringLiteral("400")));
        }
    };
    for (size_t i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons[i], &QPushButton::clicked, buttons[i], [currency, codes, i, paint] {
            *currency = codes[int(i)];
            // Must follow the assignment, because paint reads *currency. Clicking the third chip
            // stores EUR, and then only that chip is drawn as chosen.
            paint();
        });
    paint();
    auto* create = new LedgerButton(tr2(QStringLiteral(u"أنشئ الصفحة"), QStringLiteral("Create the page")));
    create->setObjectName(QStringLiteral("ledgerCreatePageButton"));
    QPointer<ModalOverlay> ov(overlay);
    QPointer<LedgerButton> btn(create);
    // Gives the button an action only while the title has something besides spaces. The action
    // reads the title and the currency when pressed, so changing the currency needs no refresh.
    auto refresh = [title, create, ov, btn, conversationId, repo, currency] {
        if (title->text().trimmed().isEmpty()) {
            create->setAction(nullptr);
        } else {
            create->setAction([title, ov, btn, conversationId, repo, currency] {
                ledgerCreatePage(ov, btn, conversationId, *currency, title->text(), repo);
            });
        }
    };
    QObject::connect(title, &QLineEdit::textChanged, create, refresh);
    // textChanged has not fired for the empty field yet, so the button's first state is set by
    // hand.
    refresh();
    // Focus waits for the next turn of the event loop, since the sheet is still being built and is
    // not on screen. Passing title as the context drops the call if the field is destroyed first.
    QTimer::singleShot(0, title, [title] { title->setFocus(); });
    return ledgerSheetFrame(tr2(QStringLiteral(u"صفحة حساب جديدة"), QStringLiteral("New account page")),
                            {ledgerLabel(tr2(QStringLiteral(u"اسم الصفحة"), QStringLiteral("Page name")), 13, 600,
                                         ChatAppColors::textSecondary()),
                             title,
                             ledgerLabel(tr2(QStringLiteral(u"العملة"), QStringLiteral("Currency")), 13, 600,
                                         ChatAppColors::textSecondary()),
                             chips,
                             ledgerLabel(tr2(QStringLiteral(u"الصفحة خاصّة بك لا يراها غيرك حتى ترسلها للاعتماد."),
                                             QStringLiteral("The page is yours alone until you send it for approval.")),
                                         12.5, 400, ChatAppColors::textSecondary()),
                             create});
}

QCoro::Task<bool> showNewLedgerPageSheet(QWidget* context, QString conversationId,
                                         std::shared_ptr<ChatLedgerRepository> repo) {
    // The builder takes its own copies of the id and the repository, and hands them on to the
    // handlers inside the sheet.
    ModalOverlay* overlay = ledgerOpenSheet(
        context, [conversationId, repo](ModalOverlay* o) { return buildNewLedgerPageSheet(o, conversationId, repo); });
    // No value means the sheet was dismissed, and the caller sees that as false.
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    co_return v && v->toBool();
}

// --- add line ---

namespace {
// Follows the same course as ledgerCreatePage, but has a third outcome: save can return false
// without throwing. The shared request keeps the save callback alive until the coroutine ends.
QCoro::Task<void> ledgerSaveLine(QPointer<ModalOverlay> overlay, QPointer<LedgerButton> button,
                                 std::shared_ptr<LedgerAddLineRequest> request, QString direction, MinorUnits amount,
                                 QString note, std::optional<QString> due) {
    if (button) button->setBusy(true);
    bool saved = false;
    std::exception_ptr failed;
    try {
        auto t = request->save(direction, amount, note, due);
        saved = co_await std::move(t);
    } catch (...) {
        failed = std::current_exception();
    }
    // Checked before anything touches the sheet, as it may have been closed or deleted while the
    // save ran.
    if (!overlay || overlay->isFinished()) co_return;
    if (saved) {
        overlay->close(true);
        co_return;
    }
    // Reached on an error and on a plain false. Both free the button and keep the entered line,
    // but only an error brings a message.
    if (button) button->setBusy(false);
    if (failed) showLedgerError(overlay, failed);
}

// Inserts a calculator sign at the cursor, replacing a selection.
void ledgerPressCalcKey(QLineEdit* field, const QString& sign) {
    QString text = field->text();
    int from = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    // With "2000+350" and "350" selected, from is 5 and length is 3, so pressing × leaves "2000+×"
    // with the cursor at 6. Without a selection the length is 0 and the sign is simply inserted.
    int length = field->hasSelectedText() ? int(field->selectedText().size()) : 0;
    // A position outside the text falls back to appending, with nothing replaced.
    if (from < 0 || from > text.size()) {
        from = int(text.size());
        length = 0;
    }
    text.replace(from, length, sign);
    // setText moves the cursor to the end, so the position has to be restored after it. It also
    // fires textChanged, which recomputes the result and the net.
    field->setText(text);
    field->setCursorPosition(from + int(sign.size()));
}
}  // namespace

QWidget* buildAddLedgerLineSheet(ModalOverlay* overlay, LedgerAddLineRequest requestIn) {
    const bool en = RuntimeLocalizations::isEnglish();
    // The handlers and the save coroutine share one request. The direction and the due date get
    // their own copies below, so editing them leaves the request as it came in.
    auto request = std::make_shared<LedgerAddLineRequest>(std::move(requestIn));
    auto direction = std::make_shared<QString>(request->direction);
    auto due = std::make_shared<std::optional<QString>>(request->dueOn);

    // Segment 0 stands for owesMe and segment 1 for iOwe, and the chosen handler below relies on
    // the same order. A starting direction other than owesMe selects segment 1.
    auto* seg = new LedgerSegments(tr2(QStringLiteral(u"عليه لي"), QStringLiteral("They owe me")),
                                   tr2(QStringLiteral(u"عليّ له"), QStringLiteral("I owe them")),
                                   *direction == ledger_wire::owesMe ? 0 : 1);
    seg->setObjectName(QStringLiteral("ledgerLineDirection"));
    auto* amount = new QLineEdit;
    amount->setObjectName(QStringLiteral("ledgerLineAmount"));
    amount->setPlaceholderText(tr2(QStringLiteral(u"يمكنك الجمع: 2000+350"), QStringLiteral("You can add up: 2000+350")));
    amount->setStyleSheet(ledgerFieldCss());
    setFieldInk(amount, ChatAppColors::textPrimary(), ChatAppColors::textSecondary());
    auto* amountRow = new QWidget;
    auto* ar = new QHBoxLayout(amountRow);
    ar->setContentsMargins(0, 0, 0, 0);
    ar->addWidget(amount, 1);
    ar->addWidget(ledgerLabel(ledgerCurrencyName(request->currency, en), 14, 600, ChatAppColors::textSecondary(), false));
    QLabel* invalid = ledgerLabel(tr2(QStringLiteral(u"اكتب مبلغًا صحيحًا، مثل 5000 أو 12.50"),
                                      QStringLiteral("Enter a valid amount, like 5000 or 12.50")),
                                  12, 400, ChatAppColors::negative());
    invalid->setObjectName(QStringLiteral("ledgerLineAmountError"));
    // Stays hidden while typing and appears only when a save is refused.
    invalid->hide();

    auto* keys = new QWidget;
    keys->setObjectName(QStringLiteral("ledgerCalcKeys"));
    auto* kr = new QHBoxLayout(keys);
    kr->setContentsMargins(0, 0, 0, 0);
    kr->setSpacing(8);
    // Each sign with the word a reader says for it.
    const std::pair<QString, QString> signs[] = {{QStringLiteral("+"), tr2(QStringLiteral(u"زائد"), QStringLiteral("plus"))},
                                                 {QString(QChar(0x2212)), tr2(QStringLiteral(u"ناقص"), QStringLiteral("minus"))},
                                                 {QString(QChar(0x00D7)), tr2(QStringLiteral(u"ضرب"), QStringLiteral("times"))},
                                                 {QString(QChar(0x00F7)), tr2(QStringLiteral(u"قسمة"), QStringLiteral("divided by"))}};
    // The minus, times and divide keys put the typographic characters U+2212, U+00D7 and U+00F7
    // into the field, not the ASCII ones. evalLedgerAmount receives them as they are.
    for (const auto& [sign, word] : signs) {
        auto* k = new QPushButton(sign);
        k->setAccessibleName(word);
        k->setMinimumHeight(40);
        k->setFocusPolicy(Qt::TabFocus);  // Tab reaches the keys; a click leaves the keyboard in the field
        k->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:10px;color:%2;background:transparent;font-size:18px;}")
                             .arg(ledgerSheetCss(ChatAppColors::border()), ledgerSheetCss(ChatAppColors::textPrimary())));
        // sign is a structured binding, so it is captured through a named copy, which also
        // outlives the local signs array.
        QObject::connect(k, &QPushButton::clicked, amount, [amount, sign = sign, invalid] {
            ledgerPressCalcKey(amount, sign);
            invalid->hide();
        });
        kr->addWidget(k, 1);
    }
    QLabel* result = ledgerLabel(QString(), 16, 700, ChatAppColors::textPrimary());
    result->setObjectName(QStringLiteral("ledgerCalcResult"));
    result->hide();
    QLabel* net = ledgerLabel(QString(), 15, 700, ChatAppColors::textPrimary());
    net->setObjectName(QStringLiteral("ledgerNetAfter"));
    auto* note = new QLineEdit(request->note);
    note->setObjectName(QStringLiteral("ledgerLineNote"));
    note->setMaxLength(200);
    note->setPlaceholderText(tr2(QStringLiteral(u"مثل: دفعة أولى من ثمن الأرض"), QStringLiteral("Like: first payment for the land")));
    note->setStyleSheet(ledgerFieldCss());
    setFieldInk(note, ChatAppColors::textPrimary(), ChatAppColors::textSecondary());

    auto* dueChip = new IconLabelButton;
    dueChip->setObjectName(QStringLiteral("ledgerDueChip"));
    dueChip->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:14px;padding:4px 10px;color:%2;}")
                               .arg(ledgerSheetCss(ChatAppColors::border()), ledgerSheetCss(ChatAppColors::accentDeep())));
    symbols::setButtonIcon(dueChip, u"schedule");
    // Shows the chip only while there is a date, and is called again after each change to due.
    auto showDue = [dueChip, due, en] {
        dueChip->setVisible(due->has_value());
        if (*due)
            dueChip->setText(tr2(QStringLiteral(u"موعدها: "), QStringLiteral("Due: ")) + ledgerDueLabel(**due, en) + QStringLiteral("  ×"));
    };
    // A click on the chip removes the date, so the line is saved without one. The chip then hides,
    // and nothing else in this sheet sets a date again.
    QObject::connect(dueChip, &QPushButton::clicked, dueChip, [due, showDue] {
        due->reset();
        showDue();
    });
    showDue();

    // Recomputes the sum and the net balance from the amount and the direction. It runs once at
    // the start and again whenever either of them changes.
    auto refresh = [amount, result, net, direction, request, en] {
        const std::optional<MinorUnits> v = evalLedgerAmount(amount->text());
        // The result line is for sums that work out: "2000+350" shows its total, while a plain
        // "5000" or a half-typed sum shows none.
        result->setVisible(ledgerAmountIsSum(amount->text()) && v.has_value());
        if (v) result->setText(QStringLiteral("= ") + ledgerAmountOf(*v, request->currency, en));
        // An empty or unreadable amount counts as zero, so the net line then shows the open
        // balance unchanged.
        const MinorUnits a = v.value_or(MinorUnits(0));
        // Amounts are in minor units, and a debt to the user raises the balance. With an open
        // balance of 10000 and an amount of 2500, owesMe gives 12500 and iOwe gives 7500. The
        // explicit MinorUnits gives both branches the same type.
        const MinorUnits after = ledgerMinor(request->openBalanceMinor) + (*direction == ledger_wire::owesMe ? a : MinorUnits(-a));
        // The sentence and the colour are both derived from this one string, so they cannot
        // disagree about the sign.
        const QString balance = QString::fromStdString(after.str());
        net->setText(tr2(QStringLiteral(u"الصافي بعد هذا السطر"), QStringLiteral("Net after this line")) + QStringLiteral(": ") +
                     ledgerBalanceSentence(balance, request->currency, en));
        QPalette p = net->palette();
        p.setColor(QPalette::WindowText, ledgerBalanceColor(balance));
        net->setPalette(p);
    };
    // Any edit withdraws the refusal message, which spoke of the text as it was before.
    QObject::connect(amount, &QLineEdit::textChanged, amount, [refresh, invalid] {
        invalid->hide();
        refresh();
    });
    QObject::connect(seg, &LedgerSegments::chosen, seg, [direction, refresh](int i) {
        *direction = i == 0 ? ledger_wire::owesMe : ledger_wire::iOwe;
        refresh();
    });
    refresh();

    auto* save = new LedgerButton(request->saveLabel);
    save->setObjectName(QStringLiteral("ledgerSaveLine"));
    QPointer<ModalOverlay> ov(overlay);
    QPointer<LedgerButton> btn(save);
    // The action stays set whatever the field holds. The amount is checked on the press, when the
    // fields, direction and due date are read afresh.
    save->setAction([amount, note, invalid, direction, due, request, ov, btn] {
        const std::optional<MinorUnits> v = evalLedgerAmount(amount->text());
        // A sum that comes to zero or less is refused just like text that cannot be read, so the
        // amount passed on is always positive. Which way the debt runs is carried by the direction
        // alone.
        if (!v || *v <= 0) {
            invalid->show();
            return;
        }
        invalid->hide();
        ledgerSaveLine(ov, btn, request, *direction, *v, note->text(), *due);
    });
    QTimer::singleShot(0, amount, [amount] { amount->setFocus(); });
    return ledgerSheetFrame(tr2(QStringLiteral(u"سطر جديد"), QStringLiteral("New line")),
                            {ledgerLabel(tr2(QStringLiteral(u"من مدين لمن؟"), QStringLiteral("Who owes whom?")), 13, 600,
                                         ChatAppColors::textSecondary()),
                             seg,
                             ledgerLabel(tr2(QStringLiteral(u"المبلغ"), QStringLiteral("Amount")), 13, 600, ChatAppColors::textSecondary()),
                             amountRow, invalid, keys, result, net,
                             ledgerLabel(tr2(QStringLiteral(u"البيان (اختياريّ)"), QStringLiteral("Note (optional)")), 13, 600,
                                         ChatAppColors::textSecondary()),
                             note, dueChip, save});
}

QCoro::Task<bool> showAddLedgerLineSheet(QWidget* context, LedgerAddLineRequest request) {
    ModalOverlay* overlay =
        ledgerOpenSheet(context, [request](ModalOverlay* o) { return buildAddLedgerLineSheet(o, request); });
    // Resolves to true only after ledgerSaveLine has closed the sheet; a dismissal gives false.
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    co_return v && v->toBool();
}

// --- text ---

QWidget* buildLedgerTextSheet(ModalOverlay* overlay, QString actionLabel, QString fieldLabel, QString title,
                              std::optional<QString> note, bool required, int maxLength) {
    // The order of this list is the order on the sheet. The note comes first when there is one,
    // and without it no gap is left.
    std::vector<QWidget*> children;
    if (note) children.push_back(ledgerLabel(*note, 13, 400, ChatAppColors::textSecondary()));
    children.push_back(ledgerLabel(fieldLabel, 13, 600, ChatAppColors::textSecondary()));
    auto* field = new QPlainTextEdit;
    field->setObjectName(QStringLiteral("ledgerTextSheetField"));
    field->setAccessibleName(fieldLabel);
    field->setStyleSheet(ledgerFieldCss());
    setFieldInk(field, ChatAppColors::textPrimary(), ChatAppColors::textSecondary());
    field->setFixedHeight(96);
    children.push_back(field);
    QLabel* counter = ledgerLabel(QStringLiteral("0/%1").arg(maxLength), 11, 400, ChatAppColors::textMuted(), false);
    counter->setAlignment(Qt::AlignTrailing);
    children.push_back(counter);
    auto* button = new LedgerButton(actionLabel);
    button->setObjectName(QStringLiteral("ledgerTextSheetButton"));
    button->setDanger(true);
    children.push_back(button);
    QPointer<ModalOverlay> ov(overlay);
    // Enforces the length limit, updates the counter and decides whether the button has an action.
    // Length is counted in UTF-16 units before trimming, so trailing spaces count too.
    auto refresh = [field, button, counter, required, maxLength, ov] {
        QString t = field->toPlainText();
        if (t.size() > maxLength) {
            // Cut on a whole character: a surrogate pair is never split.
            field->setPlainText(ledgerCutUtf16(t, maxLength));
            // setPlainText puts the cursor back at the start, so it is moved to the end for typing
            // to go on.
            field->moveCursor(QTextCursor::End);
            // setPlainText has already fired textChanged and run this lambda again on the shorter
            // text. With a limit of 200, pasting 205 units cuts the text, and the inner run writes
            // the counter and sets the button.
            return;
        }
        counter->setText(QStringLiteral("%1/%2").arg(t.size()).arg(maxLength));
        // When the text is not required, an empty field can be sent too, and the sheet then closes
        // with an empty string.
        if (required && t.trimmed().isEmpty()) {
            button->setAction(nullptr);
        } else {
            button->setAction([field, ov] {
                // The text is read at the press and trimmed, so the caller gets no surrounding
                // whitespace.
                if (ov && !ov->isFinished()) ov->close(field->toPlainText().trimmed());
            });
        }
    };
    QObject::connect(field, &QPlainTextEdit::textChanged, field, refresh);
    refresh();
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return ledgerSheetFrame(title, children);
}

QCoro::Task<std::optional<QString>> showLedgerTextSheet(QWidget* context, QString actionLabel, QString fieldLabel,
                                                        QString title, std::optional<QString> note, bool required,
                                                        int maxLength) {
    ModalOverlay* overlay = ledgerOpenSheet(context, [=](ModalOverlay* o) {
        return buildLedgerTextSheet(o, actionLabel, fieldLabel, title, note, required, maxLength);
    });
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    // Keeps a dismissal (none) apart from an empty answer (an empty string), which an optional
    // text allows.
    if (!v) co_return std::nullopt;
    co_return v->toString();
}

// --- bars and dialogs ---

void showLedgerActionBar(QWidget* context, const QString& key, const QString& text, const QString& actionLabel,
                         std::function<void()> action, int ms) {
    // The bar is placed within the window, so without one there is nowhere to put it.
    if (!context || !context->window()) return;
    QWidget* window = context->window();
    // A snack still showing is hidden first, so that it does not share the screen with the new
    // bar.
    if (AppSnackHost* host = AppSnackHost::of(context))
        if (AppSnackBar* bar = host->current()) bar->hide();
    // The window is the parent, not the context, so the bar stays when the screen that asked for
    // it is closed.
    auto* bar = new QFrame(window);
    bar->setObjectName(key);
    // The key is both the object name and the style selector, which keeps the border and
    // background on the frame and off its children. It therefore has to be a valid name in a style
    // sheet selector.
    bar->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:14px;}")
                           .arg(key, ledgerSheetCss(ChatAppColors::surfaceElevated()), ledgerSheetCss(ChatAppColors::border())));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 8, 8, 8);
    row->addWidget(ledgerLabel(text, 14, 500, ChatAppColors::textPrimary()), 1);
    auto* undo = new QPushButton(actionLabel);
    undo->setObjectName(key + QStringLiteral("Action"));
    undo->setFlat(true);
    undo->setStyleSheet(QStringLiteral("QPushButton{color:%1;font-weight:700;border:none;padding:6px 10px;}")
                            .arg(QColor::fromRgba(kLedgerGold).name()));
    QPointer<QFrame> guard(bar);
    QObject::connect(undo, &QPushButton::clicked, bar, [guard, action] {
        // deleteLater, because the click comes from a button inside the bar, which must outlive
        // its own signal. The handler's captures also stay valid while the action runs.
        if (guard) guard->deleteLater();
        if (action) action();
    });
    row->addWidget(undo);
    // The bar leaves 16 pixels on each side, up to 520 wide and never under 120. A window of 400
    // gives 368, one of 1000 gives 520, and one of 100 gives 120.
    const int w = std::min(window->width() - 32, 520);
    bar->setFixedWidth(std::max(w, 120));
    bar->adjustSize();
    // Centred, 16 pixels above the bottom edge. This is worked out once, after adjustSize has
    // settled the height.
    bar->move((window->width() - bar->width()) / 2, window->height() - bar->height() - 16);
    bar->show();
    bar->raise();
    // With the bar as its context the timer is dropped if the bar goes first, for instance after a
    // click on the action.
    QTimer::singleShot(ms, bar, [guard] {
        if (guard) guard->deleteLater();
    });
}

void LedgerWidgetUi::snack(const QString& text) {
    if (context_) showAppSnack(context_, text);
}

void LedgerWidgetUi::showError(std::exception_ptr error) {
    if (context_) showLedgerError(context_, error);
}

// Has three answers: true for the same amount, false for a new one, and none when the dialog was
// dismissed or the context widget had already gone.
QCoro::Task<std::optional<bool>> LedgerWidgetUi::askSimilar(QString title, QString content) {
    if (!context_) co_return std::nullopt;
    auto* overlay = new ModalOverlay(context_, ModalOverlay::Placement::center, QColor::fromRgba(kDefaultBarrierColor));
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("ledgerSimilarDialog"));
    panel->setStyleSheet(QStringLiteral("#ledgerSimilarDialog{background:%1;border-radius:18px;}")
                             .arg(ledgerSheetCss(ChatAppColors::surfaceElevated())));
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(20, 18, 20, 14);
    col->setSpacing(10);
    col->addWidget(ledgerLabel(title, 17, 700, ChatAppColors::textPrimary()));
    if (!content.isEmpty()) col->addWidget(ledgerLabel(content, 14, 400, ChatAppColors::textSecondary()));
    auto* row = new QHBoxLayout;
    auto* no = new QPushButton(tr2(QStringLiteral(u"لا، مبلغ جديد"), QStringLiteral("No, a new amount")));
    no->setObjectName(QStringLiteral("ledgerSimilarNo"));
    auto* yes = new QPushButton(tr2(QStringLiteral(u"نعم، هي نفسها"), QStringLiteral("Yes, the same")));
    yes->setObjectName(QStringLiteral("ledgerSimilarYes"));
    QPointer<ModalOverlay> ov(overlay);
    QObject::connect(no, &QPushButton::clicked, overlay, [ov] {
        if (ov) ov->close(false);
    });
    QObject::connect(yes, &QPushButton::clicked, overlay, [ov] {
        if (ov) ov->close(true);
    });
    row->addStretch(1);
    row->addWidget(no);
    row->addWidget(yes);
    // Adding the row to the panel's layout is what gives both buttons the panel as their parent.
    col->addLayout(row);
    // The panel is complete and handed over before open, so the dialog appears with its content in
    // place.
    overlay->setPanel(panel);
    overlay->open();
    const std::optional<QVariant> v = co_await ModalOverlay::result(overlay);
    // A dismissal must not be read as "No", so it is returned as none before toBool could turn it
    // into false.
    if (!v) co_return std::nullopt;
    co_return v->toBool();
}

QCoro::Task<bool> LedgerWidgetUi::addLineSheet(LedgerAddLineRequest request) {
    // A vanished screen gives the same answer as a dismissed sheet: no line was saved.
    if (!context_) co_return false;
    auto t = showAddLedgerLineSheet(context_, std::move(request));
    co_return co_await std::move(t);
}

void LedgerWidgetUi::undoSnack(const QString& key, const QString& text, std::function<void()> undo) {
    // The bar belongs to the window the recording started in, even when its screen went.
    if (context_ && context_->window()) window_ = context_->window();
    // While the context widget lives it is the host. Afterwards the remembered window takes over,
    // and if that has gone too, no bar is shown and undo is never called.
    QWidget* host = context_ ? context_.data() : window_.data();
    if (!host) return;
    showLedgerActionBar(host, key, text, tr2(QStringLiteral(u"تراجع"), QStringLiteral("Undo")), std::move(undo));
}
