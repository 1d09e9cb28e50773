// The on-demand libraries beside the application library: each factory the application asks
// for by name is there, and a name that is not gives a failure that says which file and what.
#include <gtest/gtest.h>

#include "app/core/loader/on_demand_library.h"

namespace {

using loader::OnDemandLibrary;

// The names are plain strings that the compiler cannot match against the libraries, so a renamed
// factory would otherwise be noticed only when a user reaches it. A factory added to the
// application needs its row here.
TEST(OnDemandLibrary, EveryFactoryTheApplicationNamesIsExported) {
    const std::pair<OnDemandLibrary, const char*> factories[] = {
        {loader::OnDemandLibrary::media, "appMediaChatAudioPlayerDevice"}, {loader::OnDemandLibrary::media, "appMediaChatAudioRecorderDevice"},
        {loader::OnDemandLibrary::media, "appMediaReelVoiceRecorder"},     {loader::OnDemandLibrary::media, "appMediaReelAudioPlayer"},
        {loader::OnDemandLibrary::media, "appMediaVideoPlayerFactory"},    {loader::OnDemandLibrary::media, "appMediaCameraCapture"},
        {loader::OnDemandLibrary::media, "appMediaHasAudioInput"},         {loader::OnDemandLibrary::media, "appMediaPlayerView"},
        {loader::OnDemandLibrary::pdf, "appPdfVaultRender"},               {loader::OnDemandLibrary::print, "appPrintSystemDialog"},
        {loader::OnDemandLibrary::print, "appPrintPage"},                  {loader::OnDemandLibrary::location, "appGeoDeviceLocation"},
        {loader::OnDemandLibrary::websocket, "appWebsocketTransport"},      {loader::OnDemandLibrary::qr, "appQrEncode"},
        {loader::OnDemandLibrary::network, "appNetworkHttpExchange"},       {loader::OnDemandLibrary::network, "appNetworkPlainTransfers"},
        {loader::OnDemandLibrary::network, "appNetworkVaultLinkWeb"},       {loader::OnDemandLibrary::network, "appNetworkConnectivity"},
    };
    for (const auto& [library, name] : factories) {
        SCOPED_TRACE(name);
        // A missing name throws, as the next test shows, so a bad row ends the loop and the rows
        // after it are not tried.
        EXPECT_NE(loader::onDemandSymbol(library, name), nullptr);
        // The lookup loads the library on demand, so it must count as loaded once a symbol has
        // come back.
        EXPECT_TRUE(loader::onDemandLibraryLoaded(library));
    }
}

TEST(OnDemandLibrary, AMissingFactoryNamesTheFileAndTheFunction) {
    try {
        // The pdf library itself is present, as the table above needs it, so this failure comes
        // from the name and not from the file.
        loader::onDemandSymbol(loader::OnDemandLibrary::pdf, "appPdfNoSuchThing");
        // Reached when the lookup returns at all, so a quiet null fails the test too.
        FAIL() << "no failure";
    } catch (const loader::OnDemandLibraryMissing& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(loader::onDemandLibraryPath(loader::OnDemandLibrary::pdf))) << e.what();
        EXPECT_TRUE(text.contains(QLatin1String("appPdfNoSuchThing"))) << e.what();
    }
    // Only the tail is compared, since the folders before it depend on where the application lies.
    EXPECT_TRUE(loader::onDemandLibraryPath(loader::OnDemandLibrary::media).endsWith(QLatin1String("/data/app_media.so")));
}

}  // namespace
