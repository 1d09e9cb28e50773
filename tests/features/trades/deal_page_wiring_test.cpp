/*
 * Checks two links between trading code and the rest of the app. One test takes the refresh step
 * from a provider container and runs it before and after a trade centre exists, counting list
 * fetches in a substituted repository. The other drives the inspection media picker with a
 * scripted camera and file picker, whose queued answers are consumed in call order, and compares
 * the returned media and recorded requests.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/core/di/provider_container.h"
#include "app/features/trades/data/trade_media_picker.h"
#include "app/features/trades/presentation/controllers/trade_center_controller.h"
#include "app/features/trades/trades_module.h"
#include "app/features/wallet/presentation/controllers/wallet_state.h"
#include "app/platform/fakes/platform_fakes.h"
#include "tests/features/trades/trades_test_support.h"

using test_support::runTask;

namespace {

// Counts fetches and leaves the answers to the mock. The count rises before the first await, so a
// call is recorded as soon as it starts, even while its answer is pending.
class CountingTrades : public MockTradeRepository {
public:
    int lists = 0;
    QCoro::Task<TradeListResult> fetchTrades(std::optional<QString> search) override {
        ++lists;
        auto read = MockTradeRepository::fetchTrades(search);
        co_return co_await std::move(read);
    }
};

// A money change refreshes the trade centre only while it exists; it never creates one.
TEST(DealListRefresh, RefreshesAnExistingTradeCentreOnly) {
    std::vector<di::Override> overrides;
    tradesModule().addOverrides(AppConfig::developmentDefault(), overrides);
    auto trades = std::make_shared<CountingTrades>();
    // Added after the module's own overrides; the counts below mean something only if this
    // repository is the one the container hands out.
    overrides.push_back(tradeRepositoryProvider.overrideWithValue(std::shared_ptr<TradeRepository>(trades)));
    di::ProviderContainer c(overrides);
    const MoneyViewStep& step = c.read(dealListRefreshProvider);
    ASSERT_TRUE(step);
    step(c);
    EXPECT_FALSE(c.exists(tradeCenterControllerProvider.notifier));
    EXPECT_EQ(trades->lists, 0);

    std::shared_ptr<TradeCenterController> centre = c.read(tradeCenterControllerProvider.notifier);
    // Creating the controller may itself fetch the list, so the test compares against a baseline
    // instead of expecting a fixed total.
    const int before = trades->lists;
    step(c);
    ASSERT_TRUE(test_support::spinUntil([&] { return trades->lists == before + 1; }));
}

// Returns the path of a new file inside dir. The QFile closes and flushes when it goes out of
// scope, so the bytes are on disk before the path is used; dir must outlive the path.
QString wiringFile(QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Turns the outcome of a capture into a string that can be compared: the exception's code, or a
// null string when nothing was thrown. Other exception types pass through to the test.
QString codeOfCapture(ImagePickerTradeInspectionMediaPicker& picker, TradeInspectionMediaType type) {
    try {
        runTask(picker.capture(type));
    } catch (const TradeInspectionException& e) {
        return e.code();
    }
    return QString();
}

// Inspection media come from the platform camera, or from the file picker without one.
TEST(InspectionMediaFromThePlatform, CameraFirstThenThePicker) {
    QTemporaryDir dir;
    auto camera = std::make_shared<platform::fakes::FakeCameraCapture>();
    auto files = std::make_shared<platform::fakes::FakeFilePicker>();
    ImagePickerTradeInspectionMediaPicker picker(camera, files);

    // Two queued answers: the photo call takes the file, the video call takes the nullopt.
    camera->captures = {platform::CapturedMedia{wiringFile(dir, "shot.jpg", "jpeg!"), QStringLiteral("shot.jpg"),
                                                QStringLiteral("image/jpeg")},
                        std::nullopt};
    const std::optional<PickedTradeInspectionMedia> shot = runTask(picker.capture(TradeInspectionMediaType::photo));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->contentType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(shot->bytes, QByteArray("jpeg!"));
    ASSERT_EQ(camera->photoRequests.size(), 1);
    EXPECT_EQ(camera->photoRequests[0].quality, 92);
    EXPECT_FALSE(runTask(picker.capture(TradeInspectionMediaType::video)).has_value());  // closed without a video
    EXPECT_EQ(camera->videoRequests[0].maxDurationMs, 120000);

    // No camera: the picker, for videos only; a cancelled picker gives nothing.
    platform::PickedFile clip;
    // Where a backslash is an ordinary character in file names, this whole string names one file
    // inside dir, so the check below shows that the picker cuts the name at backslashes too.
    clip.path = wiringFile(dir, "C:\\Users\\x\\clip.mp4", "mp4!");
    clip.mimeType = QStringLiteral("video/mp4");
    // The first entry answers the video call, the empty one the photo call after it.
    files->picks = {{clip}, {}};
    const std::optional<PickedTradeInspectionMedia> video = runTask(picker.capture(TradeInspectionMediaType::video));
    ASSERT_TRUE(video);
    EXPECT_FALSE(video->filename.contains(QLatin1Char('\\')));
    EXPECT_EQ(files->requests[0].kind, platform::PickKind::videos);
    EXPECT_FALSE(runTask(picker.capture(TradeInspectionMediaType::photo)).has_value());

    // A camera that fails is a capture failure, not a silent fallback.
    camera->captures = {std::nullopt};
    // The queue was refilled just before, so this case differs from the exhausted camera above: an
    // answer is waiting, yet the capture fails.
    camera->fail = true;
    EXPECT_EQ(codeOfCapture(picker, TradeInspectionMediaType::photo), QStringLiteral("inspection_capture_failed"));
}

}  // namespace
