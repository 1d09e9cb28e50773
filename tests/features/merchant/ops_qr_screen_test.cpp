/*
 * Checks the merchant's payment code cards, the sheet that raises a per-sale code and the cancel
 * flow, from the text put in to the pixels painted. Codes are drawn or grabbed as images and read
 * back with opsDecodeQr, so a match covers what a customer's camera would see and not only what
 * was stored. The qr_page helpers are checked with plain tables; the list is fed through its
 * codes() model and answers a press with cancelRequested; the sheet and the whole screen run on a
 * repository put into the provider container. Language and layout direction belong to the whole
 * process, so a test that changes them sets Arabic, and right-to-left where it was touched, again
 * at its end.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_text.h"
#include "app/core/widgets/qr_code_view.h"
#include "app/features/merchant/ops/data/merchant_qr_repository.h"
#include "app/features/merchant/ops/presentation/merchant_qr_screen.h"
#include "app/features/merchant/ops/presentation/ops_ui.h"
#include "tests/features/merchant/ops_qr_decode.h"
#include "tests/features/trades/trades_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

namespace {

// The other fields keep their defaults. No payload stands for a sale that came without its
// content, and an empty id for one that cannot be named to the server; lists of several sales pass
// their own ids so rows can be told apart.
MerchantDynamicCode qrTestSale(const char* status, std::optional<QString> payload, QString id = QStringLiteral("r1")) {
    MerchantDynamicCode c;
    c.requestId = std::move(id);
    c.status = QString::fromLatin1(status);
    c.payload = std::move(payload);
    return c;
}

}  // namespace

// Covers plain ASCII, Arabic with a dash that needs multi-byte UTF-8, and a 322-character link
// that forces a much larger matrix than the short text does.
TEST(OpsQrTest, DrawnCodesReadBackAsTheirPayload) {
    for (const QString& payload : {QStringLiteral("corvelpay://pay/dyn/r1"), QStringLiteral("متجر التجربة — 125.50"),
                                   QStringLiteral("https://pay.invalid/q?") + QString(300, QLatin1Char('x'))}) {
        const QImage image = qrCodeImage(payload, 400);
        ASSERT_FALSE(image.isNull());
        // Comparing with a one-entry list also proves that exactly one code is found in the image.
        EXPECT_EQ(opsDecodeQr(image), QStringList{payload});
    }
    // Level L, smallest version: a short text fits the 21-module version 1.
    EXPECT_EQ(encodeQrMatrix(QStringLiteral("corvelpay"))->size, 21);
    // Empty text has no code at any level: no matrix, a null image, and a view whose hasCode() is
    // false, so callers can test for it and not paint a blank square.
    EXPECT_FALSE(encodeQrMatrix(QString()));
    EXPECT_TRUE(qrCodeImage(QString(), 200).isNull());
    QrCodeView view(168);
    view.setPayload(QString());
    EXPECT_FALSE(view.hasCode());
}

// Typed text is read as an amount with at most two decimals and turned into hundredths: "1,250.5"
// drops the comma and pads the decimal, 1250 * 100 + 50 = 125050.
TEST(OpsQrTest, TypedAmountsBecomeMinorUnits) {
    const struct {
        const char* text;
        // No value means the text was refused, which differs from 0: "0" and "0.00" are readable
        // amounts, while an empty field is not.
        std::optional<qint64> minor;
    } cases[] = {
        {"1,250.5", 125050}, {" 12 ", 1200}, {"0.07", 7}, {"0", 0}, {"0.00", 0}, {"1,000", 100000},
        {"12.", std::nullopt}, {".5", std::nullopt}, {"1.234", std::nullopt}, {"-5", std::nullopt}, {"1 2", std::nullopt},
        {"", std::nullopt}, {"٥", std::nullopt}, {"92233720368547758.08", std::nullopt}, {"92233720368547758.07", 9223372036854775807LL},
    };
    // The last two rows sit on either side of the qint64 limit: 92233720368547758.07 is exactly
    // 9223372036854775807 hundredths, and one hundredth more must be refused, not wrapped.
    // fromUtf8 is needed because one row holds an Arabic-Indic digit, which is refused too.
    for (const auto& k : cases) EXPECT_EQ(qr_page::toMinor(QString::fromUtf8(k.text)), k.minor) << k.text;
}

TEST(OpsQrTest, CardsShowWhatEachCodeAllows) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    MerchantStaticCode bare;
    EXPECT_EQ(qr_page::staticTitle(bare), QStringLiteral("Payment code"));
    // With no payer side set there is no fee line at all, not a line with a default in it.
    EXPECT_FALSE(qr_page::feeLine(bare));
    // The title takes displayAlias first, then shopName, then the general words. Filling the
    // fields from the weakest up shows each one taking over from the last.
    bare.shopName = QStringLiteral("Shop");
    EXPECT_EQ(qr_page::staticTitle(bare), QStringLiteral("Shop"));
    bare.displayAlias = QStringLiteral("Till");
    bare.feePayerSide = FeePayerSide::both;
    EXPECT_EQ(qr_page::staticTitle(bare), QStringLiteral("Till"));
    EXPECT_EQ(qr_page::feeLine(bare), QStringLiteral("Fee paid by: We split it"));

    const struct {
        MerchantDynamicCode code;
        // In these rows the QR needs ACTIVE and a payload, cancelling needs ACTIVE and a request
        // id but no payload, and the paying note belongs to SCANNED. A paid sale hides its QR even
        // though its payload is still there.
        bool qr, cancel, note;
        const char* label;
    } cases[] = {
        {qrTestSale("ACTIVE", QStringLiteral("P")), true, true, false, "Waiting for payment"},
        {qrTestSale("ACTIVE", std::nullopt), false, true, false, "Waiting for payment"},
        {qrTestSale("ACTIVE", QStringLiteral("P"), QString()), true, false, false, "Waiting for payment"},
        {qrTestSale("SCANNED", QStringLiteral("P")), false, false, true, "Being paid now"},
        {qrTestSale("PAID", QStringLiteral("P")), false, false, false, "Paid"},
        {qrTestSale("EXPIRED", std::nullopt), false, false, false, "Expired"},
        {qrTestSale("ON_HOLD", std::nullopt), false, false, false, "ON_HOLD"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(qr_page::showsQr(k.code), k.qr) << k.label;
        EXPECT_EQ(qr_page::canCancel(k.code), k.cancel) << k.label;
        EXPECT_EQ(qr_page::showsPayingNote(k.code), k.note) << k.label;
        // A status with no label of its own is shown as the server wrote it, as ON_HOLD is.
        EXPECT_EQ(qr_page::statusLabel(k.code.status), QString::fromLatin1(k.label));
    }
    // Without an operationRef the title is a dash and the status line is the label alone; once
    // set, the reference becomes the title and also follows the label.
    MerchantDynamicCode sale = qrTestSale("PAID", std::nullopt);
    EXPECT_EQ(qr_page::dynamicTitle(sale), QStringLiteral("—"));
    EXPECT_EQ(qr_page::statusLine(sale), QStringLiteral("Paid"));
    sale.operationRef = QStringLiteral("OP-1");
    EXPECT_EQ(qr_page::dynamicTitle(sale), QStringLiteral("OP-1"));
    EXPECT_EQ(qr_page::statusLine(sale), QStringLiteral("Paid · OP-1"));
    EXPECT_EQ(qr_page::statusColor(sale), ops_look::positive());
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

// Only r1 needs encoding, because a SCANNED sale shows no QR; that is why the expected count is 1
// for two rows.
TEST(OpsQrTest, ThePerSaleListEncodesEachCodeOnceAndCancelsFromItsButton) {
    DynamicCodesView view;
    view.resize(420, 900);
    std::vector<MerchantDynamicCode> codes{qrTestSale("ACTIVE", QStringLiteral("P1"), QStringLiteral("r1")),
                                           qrTestSale("SCANNED", QStringLiteral("P2"), QStringLiteral("r2"))};
    view.codes()->setCodes(codes);
    view.show();
    // Lets the pending show and layout events run, so the rows have their places before the first
    // paint.
    QCoreApplication::processEvents();
    view.grab();
    // The same sales are handed in again, as a reload would do. The code encoded for the first
    // paint must be kept, or the second grab would raise the count to 2.
    view.codes()->setCodes(codes);
    view.grab();
    EXPECT_EQ(view.codes()->encodedCount(), 1);
    EXPECT_FALSE(view.cancelPoint(1));
    const std::optional<QPoint> at = view.cancelPoint(0);
    ASSERT_TRUE(at);
    std::vector<QString> asked;
    QObject::connect(&view, &DynamicCodesView::cancelRequested, &view, [&](const MerchantDynamicCode& c) { asked.push_back(c.requestId); });
    // The press goes to the viewport because that is the widget an item view takes mouse events
    // from, and cancelPoint is used as a position in it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, *at);
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("r1")});
    // The painted code is the payload.
    const QRect qr = view.cards()->qrRect(view.visualRect(view.codes()->index(0)), 0);
    // Only the rectangle given by qrRect is grabbed, so the check also fails if the code is
    // painted somewhere else on the card.
    EXPECT_EQ(opsDecodeQr(view.viewport()->grab(qr).toImage()), QStringList{QStringLiteral("P1")});
}

// Three sheets are opened one after another on the same container and backend; each new reply set
// for the path takes over from the one before.
TEST(OpsQrTest, RaisingAPerSaleCodeShowsItsQrAgainstTheBackend) {
    auto backend = test_support::startFakeBackend();
    std::shared_ptr<MerchantQrRepository> repo = std::make_shared<HttpMerchantQrRepository>(sharedClientFor(backend->baseUrl()));
    di::ProviderContainer c({merchantQrRepositoryProvider.overrideWithValue(repo)});
    backend->on("POST", "/api/v1/merchant/qr/dynamic",
                FakeReply::json(201, R"({"success":true,"data":{"requestId":"r7","payload":"corvelpay://pay/dyn/r7","operationRef":"OP-7"}})"));
    // Declared ahead of the sheets, whose callbacks write to it by reference, so it outlives them.
    // It must still be false after the first sheet, since the second one waits for it to turn
    // true.
    bool closed = false;
    std::unique_ptr<QWidget> sheet(makeCreateDynamicCodeSheet(c, [&] { closed = true; }));
    sheet->resize(420, 700);
    sheet->show();
    auto* amount = sheet->findChild<QLineEdit*>(QStringLiteral("dynAmount"));
    auto* submit = sheet->findChild<QPushButton*>(QStringLiteral("submitDynQr"));
    ASSERT_TRUE(amount && submit);
    // Three decimals cannot be turned into hundredths, so the press must end in the sheet itself
    // with no request logged.
    amount->setText(QStringLiteral("1.234"));
    submit->click();
    EXPECT_EQ(backend->log().size(), 0);  // refused before sending
    amount->setText(QStringLiteral("1,250.5"));
    submit->click();
    submit->click();  // busy: one press, one request
    // The reply arrives only while the event loop runs, so the QR is waited for; its view does not
    // exist until then.
    ASSERT_TRUE(test_support::spinUntil([&] { return sheet->findChild<QrCodeView*>(QStringLiteral("newDynQrImage")) != nullptr; }));
    EXPECT_EQ(backend->count("POST", "/api/v1/merchant/qr/dynamic"), 1);
    // The bytes are compared whole: the amount is a number and not text, the key order counts, and
    // a sale without a description sends no such key.
    EXPECT_EQ(backend->log().back().body, QByteArray(R"({"amountMinor":125050,"currency":"EGP","ttlSeconds":900})"));
    auto* qr = sheet->findChild<QrCodeView*>(QStringLiteral("newDynQrImage"));
    EXPECT_EQ(opsDecodeQr(qr->grab().toImage()), QStringList{QStringLiteral("corvelpay://pay/dyn/r7")});
    EXPECT_TRUE(sheet->findChild<QPushButton*>(QStringLiteral("copyOpRef")));
    EXPECT_FALSE(closed);

    // An unreadable 2xx still raised the code: the sheet closes, no failure is shown.
    backend->on("POST", "/api/v1/merchant/qr/dynamic", FakeReply::json(201, R"({"success":true,"data":[]})"));
    std::unique_ptr<QWidget> second(makeCreateDynamicCodeSheet(c, [&] { closed = true; }));
    second->show();
    second->findChild<QLineEdit*>(QStringLiteral("dynAmount"))->setText(QStringLiteral("5"));
    second->findChild<QPushButton*>(QStringLiteral("submitDynQr"))->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return closed; }));
    // The label exists even when nothing went wrong, so its visibility is what tells whether a
    // failure is shown.
    EXPECT_FALSE(second->findChild<AppText*>(QStringLiteral("dynQrError"))->isVisible());

    // A code that came without its content draws no QR and says so.
    backend->on("POST", "/api/v1/merchant/qr/dynamic", FakeReply::json(201, R"({"success":true,"data":{"requestId":"r8"}})"));
    std::unique_ptr<QWidget> third(makeCreateDynamicCodeSheet(c, {}));
    third->show();
    third->findChild<QLineEdit*>(QStringLiteral("dynAmount"))->setText(QStringLiteral("5"));
    third->findChild<QPushButton*>(QStringLiteral("submitDynQr"))->click();
    ASSERT_TRUE(test_support::spinUntil([&] { return third->findChild<QWidget*>(QStringLiteral("newDynQrMissing")) != nullptr; }));
    EXPECT_FALSE(third->findChild<QrCodeView*>(QStringLiteral("newDynQrImage")));
}

namespace {

// Where a picture has pixels near `colour`: the cancel button's danger red, the status line's orange.
QRect opsQrAreaOf(const QImage& image, QColor colour) {
    // Starts as a null rectangle, which uniting ignores: the first matching pixel sets it, and
    // with no match it stays empty, which is what the callers assert against.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 39, which lets in the softened edges of text; a red
            // of 200 takes 161 to 239.
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 && qAbs(c.blue() - colour.blue()) < 40)
                area |= QRect(x, y, 1, 1);
        }
    // This is the bounding box of all matches, so one pixel of a similar colour elsewhere
    // stretches it. A picture under test should show the colour in one place only.
    return area;
}

}  // namespace

TEST(OpsQrTest, ThePerSaleCancelButtonIsPressedWhereItIsDrawnInBothDirections) {
    struct Case {
        const char* language;
        Qt::LayoutDirection direction;
    };
    // Language and direction are set before the view is built, so its first layout and paint
    // already follow the case.
    for (const Case k : {Case{"ar", Qt::RightToLeft}, Case{"en", Qt::LeftToRight}}) {
        RuntimeLocalizations::use(QString::fromLatin1(k.language));
        QApplication::setLayoutDirection(k.direction);
        QWidget page;
        auto* view = new DynamicCodesView(&page);
        // More codes than fit, so the list scrolls.
        view->setGeometry(0, 0, 420, 500);
        // Only r1 is active. The paid rows add height but no cancel button, so the red and orange
        // found below belong to the first card.
        std::vector<MerchantDynamicCode> codes{qrTestSale("ACTIVE", QStringLiteral("P1"), QStringLiteral("r1"))};
        for (int i = 2; i <= 6; ++i) codes.push_back(qrTestSale("PAID", std::nullopt, QStringLiteral("r%1").arg(i)));
        view->codes()->setCodes(codes);
        page.resize(420, 500);
        page.show();
        QCoreApplication::processEvents();
        const QImage shot = view->viewport()->grab().toImage();
        const QRect drawn = opsQrAreaOf(shot, ops_look::danger());
        const QRect status = opsQrAreaOf(shot, ops_look::warning());
        ASSERT_FALSE(drawn.isEmpty()) << k.language;
        ASSERT_FALSE(status.isEmpty()) << k.language;
        // The button and the status line both start at the reading side of the card.
        const int width = view->viewport()->width();
        // The width is that of the viewport, which a scroll bar can make narrower than the view's
        // 420 pixels. The button must lie wholly in the reading half, and the status text must
        // come within 40 pixels of that edge.
        if (k.direction == Qt::RightToLeft) {
            EXPECT_GT(drawn.left(), width / 2) << k.language;
            EXPECT_GT(status.right(), width - 40) << k.language;
        } else {
            EXPECT_LT(drawn.right(), width / 2) << k.language;
            EXPECT_LT(status.left(), 40) << k.language;
        }
        const std::optional<QPoint> at = view->cancelPoint(0);
        ASSERT_TRUE(at) << k.language;
        EXPECT_TRUE(drawn.contains(*at)) << k.language << " drawn " << drawn.x() << "," << drawn.width() << " pressed at " << at->x();
        std::vector<QString> asked;
        QObject::connect(view, &DynamicCodesView::cancelRequested, view, [&](const MerchantDynamicCode& c) { asked.push_back(c.requestId); });
        // Presses the middle of the painted pixels and not cancelPoint, so the area that reacts is
        // checked against the drawing itself.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, drawn.center());
        EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("r1")}) << k.language;
        // Beside the button, on the card's other side, nothing is asked.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(view->viewport()->width() - drawn.center().x(), drawn.center().y()));
        // The second press is mirrored: a button centred at 60 in a viewport 420 wide is tried at
        // 360. If the reacting area stayed on the wrong side for one direction, the count would
        // become 2.
        EXPECT_EQ(asked.size(), 1u) << k.language;
    }
    QApplication::setLayoutDirection(Qt::RightToLeft);
    RuntimeLocalizations::use(QStringLiteral("ar"));
}

TEST(OpsQrTest, ALongPerSaleListEncodesTheShownCodesFirstAndEachOnlyOnce) {
    DynamicCodesView view;
    view.resize(420, 600);
    std::vector<MerchantDynamicCode> codes;
    // Eight different payloads, all active, so each row has a code of its own to encode.
    for (int i = 0; i < 8; ++i) codes.push_back(qrTestSale("ACTIVE", QStringLiteral("P%1").arg(i), QStringLiteral("r%1").arg(i)));
    view.show();
    view.codes()->setCodes(codes);
    QCoreApplication::processEvents();
    view.viewport()->grab();
    // Codes are encoded as rows get painted and not when the list is set, so the first grab must
    // have made at least one but not all eight.
    const int first = view.codes()->encodedCount();
    EXPECT_GE(first, 1);
    EXPECT_LT(first, 8);
    // Each row has to be scrolled into view and painted, since painting is what gets its code
    // made.
    for (int row = 0; row < 8; ++row) {
        view.scrollTo(view.codes()->index(row));
        view.viewport()->grab();
    }
    view.scrollToTop();
    view.viewport()->grab();
    // The top rows have been painted again after the rest. A total of 8 means none was dropped and
    // encoded a second time.
    EXPECT_EQ(view.codes()->encodedCount(), 8);
    // The last card's code is the one drawn there.
    view.scrollToBottom();
    QCoreApplication::processEvents();
    const QRect qr = view.cards()->qrRect(view.visualRect(view.codes()->index(7)), 7);
    EXPECT_EQ(opsDecodeQr(view.viewport()->grab(qr).toImage()), QStringList{QStringLiteral("P7")});
}

// Cards are painted and cannot take focus themselves, so the view offers child widgets named after
// the request id, which keyboard and screen reader can reach.
TEST(OpsQrTest, APerSaleCodeAndItsCancelAreReachedByTheKeyboard) {
    DynamicCodesView view;
    view.resize(420, 900);
    view.codes()->setCodes({qrTestSale("ACTIVE", QStringLiteral("P1"), QStringLiteral("r1")), qrTestSale("PAID", std::nullopt, QStringLiteral("r2"))});
    view.show();
    ASSERT_TRUE(test_support::spinUntil([&] { return view.findChild<QPushButton*>(QStringLiteral("cancelDyn_r1")) != nullptr; }));
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("cancelDyn_r2"))) << "a paid code cannot be cancelled";
    QWidget* code = view.findChild<QWidget*>(QStringLiteral("dynQr_r1"));
    ASSERT_TRUE(code);
    EXPECT_FALSE(qobject_cast<QPushButton*>(code)) << "the code is read, not pressed";
    EXPECT_FALSE(code->accessibleName().isEmpty());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("dynQr_r2")));
    std::vector<QString> asked;
    QObject::connect(&view, &DynamicCodesView::cancelRequested, &view, [&](const MerchantDynamicCode& c) { asked.push_back(c.requestId); });
    QPushButton* cancel = view.findChild<QPushButton*>(QStringLiteral("cancelDyn_r1"));
    cancel->setFocus();
    // Space is the key that presses a focused push button; it must end in the same signal as a
    // mouse press.
    QTest::keyClick(cancel, Qt::Key_Space);
    EXPECT_EQ(asked, std::vector<QString>{QStringLiteral("r1")});
}

TEST(OpsQrTest, APerSaleCodeIsCancelledFromTheKeyboardOnlyAfterItsConfirmation) {
    RuntimeLocalizations::use(QStringLiteral("en"));
    // Kept under its own type as well as in the container, so the test reads the very object that
    // the screen changes.
    auto repo = std::make_shared<SampleMerchantQrRepository>();
    di::ProviderContainer c({merchantQrRepositoryProvider.overrideWithValue(std::shared_ptr<MerchantQrRepository>(repo))});
    QWidget window;
    window.resize(420, 900);
    auto* fab = new QPushButton(&window);
    auto* screen = new MerchantQrScreen(c, fab, &window);
    screen->resize(420, 900);
    window.show();
    screen->setTab(1);
    QPushButton* cancel = nullptr;
    // The sample data decides which sales can be cancelled, so any visible cancel button will do;
    // with several, the last one found is used.
    ASSERT_TRUE(test_support::spinUntil([&] {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->objectName().startsWith(QStringLiteral("cancelDyn_")) && b->isVisible()) cancel = b;
        return cancel != nullptr;
    }));
    // The name is copied out because the button may be gone once the list reloads. Cutting the
    // prefix leaves the request id: "cancelDyn_r1" gives "r1".
    const QString key = cancel->objectName();
    const QString id = key.mid(QStringLiteral("cancelDyn_").size());
    const auto statusOf = [&] {
        // Asks the repository and not the screen, so the answer does not depend on what has been
        // redrawn. An id that is not in the list gives an empty string.
        auto t = repo->fetchDynamic();
        for (const MerchantDynamicCode& d : test_support::runTask(std::move(t)))
            if (d.requestId == id) return d.status;
        return QString();
    };
    const QString before = statusOf();
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Space);
    QAbstractButton* yes = nullptr;
    ASSERT_TRUE(test_support::spinUntil([&] {
        yes = window.findChild<QAbstractButton*>(QStringLiteral("confirmCancelDyn"));
        return yes && yes->isVisible();
    }));
    EXPECT_EQ(statusOf(), before) << "nothing is cancelled before the answer";
    yes->setFocus();
    QTest::keyClick(yes, Qt::Key_Space);
    ASSERT_TRUE(test_support::spinUntil([&] { return statusOf() != before; }));
    // Looked up by name on every turn, since a reload may build new widgets; both a missing and a
    // hidden button count as gone.
    EXPECT_TRUE(test_support::spinUntil([&] {
        for (QPushButton* b : window.findChildren<QPushButton*>(key))
            if (b->isVisible()) return false;
        return true;
    })) << "the cancelled code offers no cancel once the list reloads";
    RuntimeLocalizations::use(QStringLiteral("ar"));
}
