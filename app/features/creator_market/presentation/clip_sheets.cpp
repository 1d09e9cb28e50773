/*
 * Builds the bottom sheets that confirm a purchase and collect an offer, new prices, a rating or a
 * counter price. Each function gives showAppBottomSheet a builder for the sheet's body, waits for
 * the sheet to close, and returns what was entered, or false or nothing when it was dismissed. The
 * input sheets share a result object between the send button and the waiting coroutine: the button
 * fills it, then closes with true. Nothing is sent to a server here; acting on the answer is the
 * caller's part. Typed amounts leave as minor units.
 */
#include "app/features/creator_market/presentation/clip_sheets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/core/widgets/reading_side_text.h"
#include "app/features/creator_market/domain/creator_format.h"
#include "app/features/creator_market/presentation/clip_detail_rules.h"
#include "app/features/creator_market/presentation/creator_ui.h"

namespace clip_sheets {

using namespace creator_ui;

// Gives the same widget twice, as the return value and through `content`, which must not be null.
// The widget has no parent yet; the builders hand it to the sheet by returning it.
QWidget* sheetBody(QWidget** content) {
    auto* body = new QWidget;
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(20, 20, 20, 24);
    l->setSpacing(10);
    *content = body;
    return body;
}

// The number hint steers on-screen keyboards and does not check the text, so any string can still
// be typed or pasted; readAmount decides whether it is an amount. The key becomes the object name
// by which the field can be found.
QLineEdit* amountField(const QString& label, const QString& key) {
    auto* f = new QLineEdit;
    f->setObjectName(key);
    f->setPlaceholderText(label);
    f->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    f->setMinimumHeight(40);
    return f;
}

// Starts hidden and takes no room in the layout until readAmount shows it. The price sheet holds
// two of these under the same object name, so a search by name there finds both.
QLabel* errorLine() {
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("creatorAmountError"));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #E26B6B; font-size: 12px;"));
    l->hide();
    return l;
}

// Returns the amount in minor units, or nothing after showing the error line. The visibility is
// set on success as well, so an error left from an earlier try disappears once the text can be
// read. The test is for a missing value, not for the number itself.
std::optional<qint64> readAmount(QLineEdit* field, QLabel* error) {
    const auto v = typedPoundsToMinor(field->text());
    error->setVisible(!v);
    if (!v) error->setText(unreadableAmountText());
    return v;
}

namespace {

// A several-line field with a length limit of its own, as QPlainTextEdit has none.
QPlainTextEdit* clipNoteField(const QString& hint, int lines, int maxChars, const QString& key) {
    auto* f = new QPlainTextEdit;
    alignWithReading(f);
    f->setObjectName(key);
    f->setPlaceholderText(hint);
    // Room for the given number of lines plus 16 pixels: 3 lines at a spacing of 17 make 3 * 17 +
    // 16 = 67.
    f->setFixedHeight(lines * f->fontMetrics().lineSpacing() + 16);
    // Setting the text fires textChanged again, but the second pass finds the text at the limit
    // and stops. Pasting 503 characters into a field of 500 cuts it to 500, and 500 > 500 is
    // false. The count is in UTF-16 units, so most emoji take two.
    QObject::connect(f, &QPlainTextEdit::textChanged, f, [f, maxChars] {
        if (f->toPlainText().size() > maxChars) f->setPlainText(f->toPlainText().left(maxChars));
    });
    return f;
}

// The cast is unchecked and holds because sheetBody gives its widget a QVBoxLayout; do not pass a
// widget built another way.
QVBoxLayout* clipSheetLayout(QWidget* body) { return static_cast<QVBoxLayout*>(body->layout()); }

}  // namespace

QCoro::Task<bool> confirmBuy(QWidget* context, QString kind, QString priceText, QString explanation, QString escrow) {
    auto task = showAppBottomSheet(context, [kind, priceText, explanation, escrow](ModalOverlay* sheet) {
        QWidget* body = nullptr;
        sheetBody(&body);
        auto* l = clipSheetLayout(body);
        // The kind is compared exactly: "COPY" gets the copy heading, and any other value is shown
        // as an exclusive purchase.
        l->addWidget(text(kind == QStringLiteral("COPY") ? tr2(QStringLiteral(u"شراء نسخة"), QStringLiteral("Buy a copy"))
                                                         : tr2(QStringLiteral(u"شراء حصريّ"), QStringLiteral("Buy exclusively")),
                          17, 800));
        l->addWidget(text(priceText, 26, 800, 1, kGold));
        l->addWidget(text(explanation, 13, 400, 4, kMuted));
        l->addWidget(note(escrow));
        l->addWidget(goldButton(tr2(QStringLiteral(u"ادفع من محفظتي"), QStringLiteral("Pay from my wallet")),
                                QStringLiteral("clipConfirmPay"), [sheet] { sheet->close(true); }));
        return body;
    });
    const auto r = co_await std::move(task);
    // True needs both an answer and a true one, so dismissing the sheet never counts as consent to
    // pay.
    co_return r.has_value() && r->toBool();
}

QCoro::Task<std::optional<OfferInput>> offer(QWidget* context, ClipCard card) {
    // Starts at COPY when the card has a copy price, otherwise at EXCLUSIVE. A card sold only
    // exclusively shows no choice below, so this starting value is what its offer carries. It is
    // shared because the kind buttons write it and the send button reads it.
    auto kind = std::make_shared<QString>(card.copyPriceMinor ? QStringLiteral("COPY") : QStringLiteral("EXCLUSIVE"));
    // Owned by the coroutine as well as by the button's handler, so the values can still be read
    // after the sheet's widgets are gone.
    auto result = std::make_shared<OfferInput>();
    auto task = showAppBottomSheet(context, [card, kind, result](ModalOverlay* sheet) {
        QWidget* body = nullptr;
        sheetBody(&body);
        auto* l = clipSheetLayout(body);
        l->addWidget(text(tr2(QStringLiteral(u"اعرض سعرك"), QStringLiteral("Make an offer")), 17, 800));
        // The choice appears only when both kinds are priced; with one price there is nothing to
        // choose.
        if (card.copyPriceMinor && card.exclusivePriceMinor) {
            auto* row = new QHBoxLayout;
            // A button group is exclusive by default, so checking one kind unchecks the other. The
            // body owns it, and it goes with the sheet.
            auto* group = new QButtonGroup(body);
            for (auto [value, ar, en] : {std::tuple{"COPY", u"نسخة", "Copy"}, std::tuple{"EXCLUSIVE", u"حصريّ", "Exclusive"}}) {
                auto* b = new QPushButton(tr2(QString::fromUtf16(ar), QString::fromLatin1(en)));
                b->setCheckable(true);
                b->setObjectName(QStringLiteral("clipOfferKind_") + QString::fromLatin1(value));
                b->setChecked(*kind == QLatin1String(value));
                group->addButton(b);
                const QString v = QString::fromLatin1(value);
                // `clicked` comes from a press and not from setChecked above, so setting up the
                // buttons leaves the starting kind alone.
                QObject::connect(b, &QPushButton::clicked, b, [kind, v] { *kind = v; });
                row->addWidget(b);
            }
            l->addLayout(row);
        }
        QLineEdit* amount = amountField(tr2(QStringLiteral(u"المبلغ الذي تعرضه (جنيه)"), QStringLiteral("Your offer (EGP)")),
                                        QStringLiteral("clipOfferAmount"));
        l->addWidget(amount);
        QLabel* error = errorLine();
        l->addWidget(error);
        QPlainTextEdit* noteField =
            clipNoteField(tr2(QStringLiteral(u"رسالة للمبدع (اختياريّ)"), QStringLiteral("A note to the creator (optional)")), 3, 500,
                          QStringLiteral("clipOfferNote"));
        l->addWidget(noteField);
        l->addWidget(text(tr2(QStringLiteral(u"إن قَبِل المبدع يُخصم المبلغ من محفظتك فورًا دون أن نسألك مرّة أخرى. العرض ينتهي بعد ٤٨ ساعة."),
                              QStringLiteral("If the creator accepts, the amount is taken from your wallet at once without asking again. The offer ends after 48 hours.")),
                          12.5, 400, 4, kMuted));
        l->addWidget(goldButton(tr2(QStringLiteral(u"أرسل العرض"), QStringLiteral("Send the offer")), QStringLiteral("clipOfferSend"),
                                [sheet, amount, error, noteField, kind, result] {
                                    // An unreadable amount leaves the sheet open with its error
                                    // shown and all that was typed kept.
                                    const auto v = readAmount(amount, error);
                                    if (!v) return;
                                    *result = OfferInput{*kind, *v, noteField->toPlainText()};
                                    // The result is filled before this call, because the coroutine
                                    // copies it as soon as the sheet has answered.
                                    sheet->close(true);
                                }));
        return body;
    });
    const auto r = co_await std::move(task);
    // Without an answer the result still holds its defaults, which must not pass for an offer.
    if (!r) co_return std::nullopt;
    co_return OfferInput(*result);
}

QCoro::Task<std::optional<PriceEdit>> editPrices(QWidget* context, ClipCard card) {
    auto result = std::make_shared<PriceEdit>();
    auto task = showAppBottomSheet(context, [card, result](ModalOverlay* sheet) {
        QWidget* body = nullptr;
        sheetBody(&body);
        auto* l = clipSheetLayout(body);
        l->addWidget(text(tr2(QStringLiteral(u"عدّل الأسعار"), QStringLiteral("Edit prices")), 17, 800));
        QLineEdit* copy = amountField(tr2(QStringLiteral(u"سعر النسخة (جنيه)"), QStringLiteral("Copy price (EGP)")),
                                      QStringLiteral("clipEditCopy"));
        // The exact price, piastres included, so saving unchanged changes nothing.
        copy->setText(minorToPoundsField(card.copyPriceMinor));
        QLabel* copyError = errorLine();
        QLineEdit* exclusive = amountField(tr2(QStringLiteral(u"السعر الحصريّ (جنيه)"), QStringLiteral("Exclusive price (EGP)")),
                                           QStringLiteral("clipEditExclusive"));
        exclusive->setText(minorToPoundsField(card.exclusivePriceMinor));
        QLabel* exclusiveError = errorLine();
        l->addWidget(copy);
        l->addWidget(copyError);
        l->addWidget(exclusive);
        l->addWidget(exclusiveError);
        // `final` is a keyword only in certain places in C++, so it is a legal variable name here.
        auto* final = new QCheckBox(tr2(QStringLiteral(u"السعر نهائيّ"), QStringLiteral("Final price")));
        final->setObjectName(QStringLiteral("clipEditFinal"));
        final->setChecked(card.priceFinal);
        l->addWidget(final);
        l->addWidget(text(tr2(QStringLiteral(u"لن يستطيع أحد أن يعرض عليك سعرًا آخر"), QStringLiteral("Nobody can offer you another price")),
                          12, 400, 2, kMuted));
        l->addWidget(goldButton(tr2(QStringLiteral(u"احفظ"), QStringLiteral("Save")), QStringLiteral("clipEditSave"),
                                [sheet, copy, exclusive, copyError, exclusiveError, final, result] {
                                    // Only an empty field takes that sale off; unreadable text stays for correcting.
                                    std::optional<qint64> c, e;
                                    bool ok = true;
                                    // Both errors are cleared first: a field that has since been
                                    // emptied skips readAmount, and its old error would otherwise
                                    // stay.
                                    copyError->hide();
                                    exclusiveError->hide();
                                    // The read stands to the left of `&& ok`, here and for the
                                    // exclusive price, so it runs even after a failure. With "abc"
                                    // in both fields, both errors show at once. An empty field is
                                    // not read and leaves its price without a value: an empty copy
                                    // field beside a readable exclusive price returns just the
                                    // exclusive one.
                                    if (!copy->text().trimmed().isEmpty()) ok = (c = readAmount(copy, copyError)).has_value() && ok;
                                    if (!exclusive->text().trimmed().isEmpty())
                                        ok = (e = readAmount(exclusive, exclusiveError)).has_value() && ok;
                                    if (!ok) return;
                                    *result = PriceEdit{c, e, final->isChecked()};
                                    sheet->close(true);
                                }));
        return body;
    });
    const auto r = co_await std::move(task);
    // A dismissed sheet must return nothing here, since a default PriceEdit could be taken for an
    // edit of the prices.
    if (!r) co_return std::nullopt;
    co_return PriceEdit(*result);
}

QCoro::Task<std::optional<RatingInput>> rate(QWidget* context) {
    auto result = std::make_shared<RatingInput>();
    auto task = showAppBottomSheet(context, [result](ModalOverlay* sheet) {
        QWidget* body = nullptr;
        sheetBody(&body);
        auto* l = clipSheetLayout(body);
        l->addWidget(text(tr2(QStringLiteral(u"قيّم المبدع"), QStringLiteral("Rate the creator")), 17, 800));
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        // Shared by the click handlers, so each of them can repaint the whole row and not just its
        // own star.
        auto stars = std::make_shared<QList<QPushButton*>>();
        const auto paintStars = [stars, result] {
            // Stars below the rating are filled. With a rating of 3, indexes 0, 1 and 2 get the
            // full star and 3 and 4 the outline.
            for (int i = 0; i < stars->size(); ++i) symbols::setGlyph((*stars)[i], i < result->stars ? u"star" : u"star_border", 30);
        };
        for (int n = 1; n <= 5; ++n) {
            auto* b = new QPushButton;
            b->setObjectName(QStringLiteral("clipRateStar_") + QString::number(n));
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("color: #D4B074;"));
            QObject::connect(b, &QPushButton::clicked, b, [n, result, paintStars] {
                // `n` is captured by value, so every button keeps its own number from 1 to 5. The
                // rating is stored before the repaint, which reads it.
                result->stars = n;
                paintStars();
            });
            stars->push_back(b);
            row->addWidget(b);
        }
        // Waits until all five buttons are in the list. It shows RatingInput's starting value,
        // which is also what is sent when no star is tapped.
        paintStars();
        row->addStretch(1);
        l->addLayout(row);
        auto* comment = new QLineEdit;
        comment->setObjectName(QStringLiteral("clipRateComment"));
        comment->setMaxLength(300);
        comment->setPlaceholderText(tr2(QStringLiteral(u"كلمة عن الفيديو (اختياريّ)"), QStringLiteral("A word about the video (optional)")));
        l->addWidget(comment);
        l->addWidget(goldButton(tr2(QStringLiteral(u"أرسل التقييم"), QStringLiteral("Send the rating")), QStringLiteral("clipRateSend"),
                                [sheet, comment, result] {
                                    // Copied while the field still exists; the rating is already
                                    // in the result from the star's click.
                                    result->comment = comment->text();
                                    sheet->close(true);
                                }));
        return body;
    });
    const auto r = co_await std::move(task);
    if (!r) co_return std::nullopt;
    co_return RatingInput(*result);
}

// Works like the offer sheet but has no kind to choose, as it asks just for a price and a note.
QCoro::Task<std::optional<CounterInput>> counter(QWidget* context) {
    auto result = std::make_shared<CounterInput>();
    auto task = showAppBottomSheet(context, [result](ModalOverlay* sheet) {
        QWidget* body = nullptr;
        sheetBody(&body);
        auto* l = clipSheetLayout(body);
        l->addWidget(text(tr2(QStringLiteral(u"سعرك المقابل"), QStringLiteral("Your counter price")), 17, 800));
        QLineEdit* amount = amountField(tr2(QStringLiteral(u"المبلغ الذي تعرضه (جنيه)"), QStringLiteral("Your offer (EGP)")),
                                        QStringLiteral("clipCounterAmount"));
        l->addWidget(amount);
        QLabel* error = errorLine();
        l->addWidget(error);
        auto* noteField = new QLineEdit;
        noteField->setObjectName(QStringLiteral("clipCounterNote"));
        // The line edit enforces this limit itself, so no handler is needed to cut the text as in
        // clipNoteField.
        noteField->setMaxLength(500);
        noteField->setPlaceholderText(tr2(QStringLiteral(u"كلمة للمشتري (اختياريّ)"), QStringLiteral("A note to the buyer (optional)")));
        l->addWidget(noteField);
        l->addWidget(goldButton(sendLabel(), QStringLiteral("clipCounterSend"), [sheet, amount, error, noteField, result] {
            // The note is read only after the amount is accepted. It is trimmed, so one made of
            // spaces comes back empty.
            const auto v = readAmount(amount, error);
            if (!v) return;
            *result = CounterInput{*v, noteField->text().trimmed()};
            sheet->close(true);
        }));
        return body;
    });
    const auto r = co_await std::move(task);
    if (!r) co_return std::nullopt;
    co_return CounterInput(*result);
}

}  // namespace clip_sheets
