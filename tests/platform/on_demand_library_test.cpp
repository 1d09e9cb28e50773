// The on-demand libraries beside the application library: each factory the application asks
// for by name is there, and a name that is not gives a failure that says which file and what.
#include <gtest/gtest.h>

#include "app/platform/on_demand_library.h"

namespace {

using platform::OnDemandLibrary;

// The factories are looked up by text at run time, so a renamed or unexported function still
// builds and links. This table is what catches it, which means that a new factory needs a row here
// with the library that holds it.
TEST(OnDemandLibrary, EveryFactoryTheApplicationNamesIsExported) {
    const std::pair<OnDemandLibrary, const char*> factories[] = {
        {OnDemandLibrary::media, "appMediaChatAudioPlayerDevice"}, {OnDemandLibrary::media, "appMediaChatAudioRecorderDevice"},
        {OnDemandLibrary::media, "appMediaReelVoiceRecorder"},     {OnDemandLibrary::media, "appMediaReelAudioPlayer"},
        {OnDemandLibrary::media, "appMediaVideoPlayerFactory"},    {OnDemandLibrary::media, "appMediaCameraCapture"},
        {OnDemandLibrary::media, "appMediaHasAudioInput"},         {OnDemandLibrary::media, "appMediaPlayerView"},
        {OnDemandLibrary::pdf, "appPdfVaultRender"},               {OnDemandLibrary::print, "appPrintSystemDialog"},
        {OnDemandLibrary::print, "appPrintPage"},                  {OnDemandLibrary::location, "appGeoDeviceLocation"},
        {OnDemandLibrary::websocket, "appWebsocketTransport"},      {OnDemandLibrary::qr, "appQrEncode"},
        {OnDemandLibrary::network, "appNetworkHttpExchange"},       {OnDemandLibrary::network, "appNetworkPlainTransfers"},
        {OnDemandLibrary::network, "appNetworkVaultLinkWeb"},       {OnDemandLibrary::network, "appNetworkConnectivity"},
    };
    for (const auto& [library, name] : factories) {
        // Adds the factory's name to a failure, since the expectations in the loop look the same
        // for each row.
        SCOPED_TRACE(name);
        EXPECT_NE(platform::onDemandSymbol(library, name), nullptr);
        // Checked after the lookup: once a symbol has been found, its library has to count as
        // loaded.
        EXPECT_TRUE(platform::onDemandLibraryLoaded(library));
    }
}

TEST(OnDemandLibrary, AMissingFactoryNamesTheFileAndTheFunction) {
    try {
        platform::onDemandSymbol(OnDemandLibrary::pdf, "appPdfNoSuchThing");
        // Reached only when the lookup returns normally, so a null result instead of an exception
        // fails the test as well.
        FAIL() << "no failure";
    } catch (const platform::OnDemandLibraryMissing& e) {
        const QString text = QString::fromUtf8(e.what());
        // The message has to hold the library's path as well as the function's name, so that a bad
        // installation can be traced from the error alone.
        EXPECT_TRUE(text.contains(platform::onDemandLibraryPath(OnDemandLibrary::pdf))) << e.what();
        EXPECT_TRUE(text.contains(QLatin1String("appPdfNoSuchThing"))) << e.what();
    }
    // Pins the folder and file name that the installed library must have.
    EXPECT_TRUE(platform::onDemandLibraryPath(OnDemandLibrary::media).endsWith(QLatin1String("/data/app_media.so")));
}

}  // namespace
