// Each "not available" answer of the desktop reaching a caller's own text.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QNmeaPositionInfoSource>
#include <QTest>
#include <QWidget>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/platform/contact_picker_sheet.h"
#include "app/platform/fakes/platform_fakes.h"
#include "app/platform/platform_providers.h"
#include "app/platform/qt_device_location.h"
#include "support/run_task.h"

using platform::LocationStatus;
using platform::PlatformError;
using test_support::runTask;

namespace {

// One NMEA sentence with its checksum.
QByteArray nmea(const QByteArray& body) {
    unsigned char sum = 0;
    // The NMEA checksum is the XOR of the characters between the dollar sign and the asterisk,
    // neither of them included.
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    // The checksum must be two hex digits, so a sum of 7 is written as 07.
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// The shape of every caller: the service's answer, then the caller's own text.
QString locationMessage(const platform::LocationFix& fix) {
    switch (fix.status) {
    case LocationStatus::granted: return QStringLiteral("sent");
    case LocationStatus::serviceDisabled: return QStringLiteral("Turn on location services (GPS) and try again.");
    // Both kinds of refusal lead to the same advice, so the caller does not tell them apart.
    case LocationStatus::permissionDenied:
    case LocationStatus::permissionDeniedForever:
        return QStringLiteral("Location permission is needed to share your location. Enable it in app settings.");
    case LocationStatus::unavailable: return QStringLiteral("unavailable");
    }
    return {};
}

// A wallet-lock style caller: biometrics first, the passcode when biometrics cannot run.
QCoro::Task<QString> unlockMessage(std::shared_ptr<platform::DeviceAuthenticator> auth) {
    QString code;
    // At most two attempts: first with biometrics only, then with the passcode allowed too.
    for (bool biometricOnly : {true, false}) {
        try {
            platform::DeviceAuthPrompt prompt;
            prompt.biometricOnly = biometricOnly;
            const bool ok = co_await auth->authenticate(prompt);
            // An answer ends the loop even if it is false: a refused check gives "locked" and is
            // not tried again with the passcode.
            co_return ok ? QStringLiteral("unlocked") : QStringLiteral("locked");
        } catch (const PlatformError& e) {
            code = e.code();
        }
        // Only these two codes lead to the second attempt; with another code the loop stops and
        // the code is reported below.
        if (code != QLatin1String("NotEnrolled") && code != QLatin1String("NotAvailable")) break;
    }
    // The code is that of the last attempt. If NotEnrolled is followed by NotAvailable, this text
    // is used; NotEnrolled twice falls through to the text that shows the code.
    if (code == QLatin1String("NotAvailable"))
        co_return QStringLiteral("Biometric authentication is currently unavailable — try again or use your device passcode.");
    co_return QStringLiteral("Could not unlock the wallet with biometrics (code: ") + code + QStringLiteral(") — try again.");
}

// An inspection-style caller: the camera, or the file picker when there is none.
QCoro::Task<QString> captureOrOffer(std::shared_ptr<platform::CameraCapture> camera) {
    try {
        const auto media = co_await camera->capturePhoto(nullptr, platform::PhotoOptions{92});
        co_return media ? QStringLiteral("captured") : QStringLiteral("closed");
    } catch (const PlatformError& e) {
        // Only the lack of a camera leads to the file picker; other platform errors are reported
        // as a failed capture.
        if (e.isNotAvailable()) co_return QStringLiteral("offer the file picker");
        co_return QStringLiteral("Could not open the camera or save the capture");
    }
}

TEST(NotAvailableTest, DesktopContactsReachThePickersNoContactsText) {
    for (bool english : {false, true}) {
        // Set before the sheet is created, so that its message is built in the language under
        // test.
        RuntimeLocalizations::use(english ? QStringLiteral("en") : QStringLiteral("ar"));
        di::ProviderContainer container;  // the desktop's own address book
        QWidget window;
        window.resize(420, 700);
        window.show();
        // Started but not waited for: the task ends only when the sheet is closed, which happens
        // further down.
        auto out = test_support::startTask(platform::showContactPickerSheet(&window, container));
        platform::ContactPickerSheet* sheet = nullptr;
        // The sheet appears and loads asynchronously, so the wait covers both its creation and the
        // end of the loading phase. The pointer is looked up again on each turn.
        ASSERT_TRUE(test_support::spinUntil([&] {
            sheet = window.findChild<platform::ContactPickerSheet*>(QStringLiteral("contactPickerSheet"));
            return sheet && sheet->phase() != platform::ContactPickerSheet::Phase::loading;
        }));
        EXPECT_EQ(sheet->phase(), platform::ContactPickerSheet::Phase::empty);
        auto* message = sheet->findChild<QLabel*>(QStringLiteral("contactPickerMessage"));
        EXPECT_EQ(message->text(), platform::contactPickerNoContactsText());
        EXPECT_TRUE(message->text().startsWith(english ? QStringLiteral("No contacts available") : QStringLiteral("لا توجد")));
        // Dismissing without a choice has to finish the task with no number, which the checks
        // after it confirm.
        ModalOverlay::topmostOver(&window)->dismiss();
        ASSERT_TRUE(test_support::spinUntil([&] { return out->done; }));
        EXPECT_FALSE(out->value->has_value());
    }
    // The locale is shared by the whole process, so it is set back to Arabic for the tests that
    // run later.
    RuntimeLocalizations::use(QStringLiteral("ar"));

    // The directory itself tells the caller there is no address book.
    auto directory = platform::createContactsDirectory(platform::createDesktopAddressBook());
    try {
        runTask(directory->loadDirectory());
        // Reached only if nothing was thrown; an empty directory would not be enough here.
        ADD_FAILURE() << "expected not_available";
    } catch (const PlatformError& e) {
        EXPECT_TRUE(e.isNotAvailable());
    }
}

TEST(NotAvailableTest, ContactPickerListsFiltersAndReturnsTheNormalisedNumber) {
    auto book = std::make_shared<platform::fakes::FakeAddressBook>();
    // The spaces around the first number and the mixed case of the names are deliberate: the
    // checks below depend on trimming and on sorting without regard to case.
    book->entries = {{QStringLiteral("Omar"), {QStringLiteral(" 01001234567 ")}},
                     {QStringLiteral("amal"), {QStringLiteral("01112223334")}}};
    di::ProviderContainer container({platform::addressBookProvider.overrideWithValue(book)});
    QWidget window;
    window.resize(420, 700);
    window.show();
    auto out = test_support::startTask(platform::showContactPickerSheet(&window, container));
    platform::ContactPickerSheet* sheet = nullptr;
    ASSERT_TRUE(test_support::spinUntil([&] {
        sheet = window.findChild<platform::ContactPickerSheet*>(QStringLiteral("contactPickerSheet"));
        return sheet && sheet->phase() == platform::ContactPickerSheet::Phase::list;
    }));
    EXPECT_EQ(sheet->model()->rowCount(), 2);
    // Compared by plain character codes, the capital O of "Omar" would come before "amal".
    EXPECT_EQ(sheet->model()->entry(0).label, QStringLiteral("amal"));  // by lower-cased label
    sheet->searchField()->setText(QStringLiteral("  zzz "));
    EXPECT_EQ(sheet->phase(), platform::ContactPickerSheet::Phase::noMatch);
    // Matches part of a number: 1001 occurs in 01001234567 but not in 01112223334, so one row is
    // left and row 0 is Omar.
    sheet->searchField()->setText(QStringLiteral("1001"));
    ASSERT_EQ(sheet->model()->rowCount(), 1);
    sheet->choose(0);
    ASSERT_TRUE(test_support::spinUntil([&] { return out->done; }));
    // The chosen number comes back trimmed and in international form: the leading 0 of 01001234567
    // is replaced by +20. The fallback value keeps a missing choice a plain mismatch instead of an
    // exception.
    EXPECT_EQ(out->value->value_or(QString()), QStringLiteral("+201001234567"));
    // Listing, filtering and choosing together ask for access once.
    EXPECT_EQ(book->accessRequests, 1);
}

TEST(NotAvailableTest, DirectoryRules) {
    // A simple stand-alone normaliser, so the directory rules are checked apart from real phone
    // number rules: "0100 1" becomes "01001".
    auto norm = [](const QString& s) { return s.trimmed().remove(QLatin1Char(' ')); };
    const QList<platform::DeviceContact> contacts{
        {QStringLiteral("  Sara "), {QStringLiteral("0100 1"), QStringLiteral("0100 2")}},
        {QStringLiteral("Sameh"), {QStringLiteral("01001")}},  // shares Sara's first number
        {QStringLiteral("   "), {QStringLiteral("0999")}},     // no name: not in the directory
        {QString(), {QStringLiteral(" 0888 ")}},
    };
    // Maps each normalised number to a trimmed name. For a number held by two contacts the first
    // contact wins, so 01001 stays with Sara and not Sameh.
    const auto dir = platform::ContactsDirectory::directoryOf(contacts, norm);
    EXPECT_EQ(dir.value(QStringLiteral("01001")), QStringLiteral("Sara"));
    EXPECT_EQ(dir.value(QStringLiteral("01002")), QStringLiteral("Sara"));
    EXPECT_FALSE(dir.contains(QStringLiteral("0999")));

    const auto phones = platform::ContactsDirectory::phonesOf(contacts, norm);
    // Unlike the directory, the phone list keeps shared numbers and nameless contacts: two for
    // Sara, one for Sameh and two without a name.
    ASSERT_EQ(phones.size(), 5);
    // A nameless contact is labelled by its raw number, which sorts first.
    EXPECT_EQ(phones[0].label, QStringLiteral("0888"));
    EXPECT_EQ(phones[0].raw, QStringLiteral("0888"));
    // Digits sort before letters, and "sameh" before "sara", so Sara's rows come last.
    EXPECT_EQ(phones.last().label, QStringLiteral("Sara"));

    auto book = std::make_shared<platform::fakes::FakeAddressBook>();
    book->mode = platform::fakes::FakeAddressBook::Mode::denied;
    book->entries = contacts;
    platform::ContactsDirectory refused(book, norm);
    // Refused access gives empty results and no exception, even though the book has entries; an
    // absent address book throws instead, as the desktop case above shows.
    EXPECT_TRUE(runTask(refused.loadDirectory()).isEmpty());
    EXPECT_TRUE(runTask(refused.listContactPhones()).isEmpty());
}

TEST(NotAvailableTest, DeviceCheckFallsToTheCallersUnavailableText) {
    auto desktop = std::make_shared<platform::DesktopDeviceAuthenticator>();
    EXPECT_FALSE(runTask(desktop->isSupported()));
    // Both attempts fail with NotAvailable here, so the text for that code is the one returned.
    EXPECT_EQ(runTask(unlockMessage(desktop)),
              QStringLiteral("Biometric authentication is currently unavailable — try again or use your device passcode."));

    // The passcode attempt is made after NotEnrolled, and its own answer counts.
    auto fake = std::make_shared<platform::fakes::FakeDeviceAuthenticator>();
    // One entry for each attempt, in order: the first fails with NotEnrolled and the second goes
    // through.
    fake->errorCodes = {QStringLiteral("NotEnrolled"), QString()};
    EXPECT_EQ(runTask(unlockMessage(fake)), QStringLiteral("unlocked"));
    ASSERT_EQ(fake->prompts.size(), 2);
    EXPECT_TRUE(fake->prompts[0].biometricOnly);
    EXPECT_FALSE(fake->prompts[1].biometricOnly);
}

TEST(NotAvailableTest, NoCameraOffersTheFilePicker) {
    QTemporaryDir base;
    auto camera = platform::createQtCameraCapture(
        std::make_shared<platform::PrivateFiles>(base.filePath(QStringLiteral("private"))));
    // The first expectation holds only without a camera, and a real capture would wait for a user.
    if (camera->hasCamera()) GTEST_SKIP() << "this machine has a camera";
    EXPECT_EQ(runTask(captureOrOffer(camera)), QStringLiteral("offer the file picker"));
    EXPECT_EQ(runTask(captureOrOffer(std::make_shared<platform::fakes::FakeCameraCapture>())),
              QStringLiteral("offer the file picker"));
}

TEST(NotAvailableTest, LocationStatusesReachTheCallersTexts) {
    // No location source at all.
    platform::QtDeviceLocation none([]() -> QGeoPositionInfoSource* { return nullptr; });
    // A factory that returns null is reported as location services being off, not as a missing
    // permission.
    EXPECT_EQ(locationMessage(runTask(none.currentPosition(1000))),
              QStringLiteral("Turn on location services (GPS) and try again."));

    // A real source fed one fix from a GPS log.
    auto nmeaSource = [](QByteArray log) {
        // The log is captured by value, because the factory runs after nmeaSource has returned.
        // Each call builds a new source that reads from the start.
        return [log]() -> QGeoPositionInfoSource* {
            auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
            // The buffer is a child of the source, so it lives as long as the source reads from it
            // and is deleted with it.
            auto* device = new QBuffer(source);
            device->setData(log);
            device->open(QIODevice::ReadOnly);
            source->setDevice(device);
            return source;
        };
    };
    // NMEA writes degrees and minutes together: 3003.000 is 30 degrees and 3 minutes, 30 + 3/60 =
    // 30.05, and 03114.000 is 31 + 14/60 = 31.2333. The A after the time marks the fix as valid.
    platform::QtDeviceLocation gps(nmeaSource(nmea("GPRMC,123519,A,3003.000,N,03114.000,E,000.0,000.0,230394,,,A")));
    const platform::LocationFix fix = runTask(gps.currentPosition(3000));
    ASSERT_EQ(fix.status, LocationStatus::granted);
    ASSERT_TRUE(fix.lat && fix.lng);
    EXPECT_NEAR(*fix.lat, 30.05, 1e-6);
    EXPECT_NEAR(*fix.lng, 31.2333333, 1e-6);

    // A source that never delivers ends at the time limit.
    platform::QtDeviceLocation silent(nmeaSource(QByteArray()));
    QElapsedTimer t;
    t.start();
    const platform::LocationFix late = runTask(silent.currentPosition(300));
    EXPECT_EQ(late.status, LocationStatus::unavailable);
    // A timed-out request leaves both coordinates unset, so a caller cannot take them for the
    // position 0, 0.
    EXPECT_FALSE(late.lat || late.lng);
    // The limit asked for is 300 ms; the bound is ten times that, so a slow machine does not fail
    // the test.
    EXPECT_LT(t.elapsed(), 3000);
}

}  // namespace
