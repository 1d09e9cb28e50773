// The on-demand libraries beside the application library: each factory the application asks
// for by name is there, and a name that is not gives a failure that says which file and what.
#include <gtest/gtest.h>

#include "app/platform/on_demand_part.h"

namespace {

using platform::OnDemandPart;

// Each row pairs a function name with the part that must export it. The names are plain strings
// that the linker does not check, so moving a factory to another part or renaming it shows up here
// and not in the build.
TEST(OnDemandPart, EveryFactoryTheApplicationNamesIsExported) {
    const std::pair<OnDemandPart, const char*> factories[] = {
        {OnDemandPart::media, "appMediaChatAudioPlayerDevice"}, {OnDemandPart::media, "appMediaChatAudioRecorderDevice"},
        {OnDemandPart::media, "appMediaReelVoiceRecorder"},     {OnDemandPart::media, "appMediaReelAudioPlayer"},
        {OnDemandPart::media, "appMediaVideoPlayerFactory"},    {OnDemandPart::media, "appMediaCameraCapture"},
        {OnDemandPart::media, "appMediaHasAudioInput"},         {OnDemandPart::media, "appMediaPlayerView"},
        {OnDemandPart::pdf, "appPdfVaultRender"},               {OnDemandPart::print, "appPrintSystemDialog"},
        {OnDemandPart::print, "appPrintPage"},                  {OnDemandPart::location, "appGeoDeviceLocation"},
    };
    for (const auto& [part, name] : factories) {
        SCOPED_TRACE(name);
        EXPECT_NE(platform::onDemandSymbol(part, name), nullptr);
        // The lookup above comes first on purpose: a part that has just supplied a symbol must be
        // reported as loaded.
        EXPECT_TRUE(platform::onDemandPartLoaded(part));
    }
}

TEST(OnDemandPart, AMissingFactoryNamesTheFileAndTheFunction) {
    try {
        // The part itself is present, as the table above finds another function in it, so this
        // covers an unknown name and not an absent library.
        platform::onDemandSymbol(OnDemandPart::pdf, "appPdfNoSuchThing");
        // FAIL also returns from the test, so the path check at the end is skipped in that case.
        FAIL() << "no failure";
    } catch (const platform::OnDemandPartMissing& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(platform::onDemandPartPath(OnDemandPart::pdf))) << e.what();
        EXPECT_TRUE(text.contains(QLatin1String("appPdfNoSuchThing"))) << e.what();
    }
    // Only the end of the path is compared, because the folder in front of it depends on where the
    // tests run.
    EXPECT_TRUE(platform::onDemandPartPath(OnDemandPart::media).endsWith(QLatin1String("/data/app_media.so")));
}

}  // namespace
