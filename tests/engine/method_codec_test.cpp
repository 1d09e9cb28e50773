/*
 * Pins down the binary codec and the method channel that carries its messages, by value, by exact
 * bytes and by how bad input fails. The codec tests are plain encode and decode calls, where
 * malformed bytes must throw CodecError. The channel tests join two ends through one in-process
 * messenger and have to turn the Qt event loop, since replies come later. There an unreadable
 * reply must reach the caller as an error response.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <limits>

#include "engine/method_channel.h"
#include "engine/method_codec.h"

using namespace engine;

namespace {

// Mixes a null value, an integer key, non-Latin text and a map inside a map. The byte array is
// given its length of 3 because it begins with a zero byte, which would otherwise end it at once.
EncodableValue nested() {
    EncodableMap inner{{EncodableValue("n"), EncodableValue()}, {EncodableValue(std::int32_t(7)), EncodableValue(true)}};
    return EncodableMap{
        {EncodableValue("list"), EncodableList{EncodableValue(1.5), EncodableValue("ب"), EncodableValue(false)}},
        {EncodableValue("map"), inner},
        {EncodableValue("bytes"), QByteArray("\x00\xff\x10", 3)},
    };
}

}  // namespace

TEST(MethodCodec, EveryTypeRoundTrips) {
    // Each of these letters takes two bytes in UTF-8, so the text is 600 bytes long; a size
    // written in characters would break the round trip.
    const QString longText(300, QChar(u'ع'));  // needs the 2-byte size form
    // 70000 is above 65535, the largest count two bytes can hold.
    const QByteArray bigBytes(70000, 'x');     // needs the 4-byte size form
    // The integers include the ends of their ranges, and 1 << 40 doesn't fit in 32 bits. The empty
    // text, bytes, list and map all have size zero, so only the type byte keeps them apart.
    const std::vector<EncodableValue> values = {
        EncodableValue(), EncodableValue(true), EncodableValue(false),
        EncodableValue(std::int32_t(-5)), EncodableValue(std::numeric_limits<std::int32_t>::min()),
        EncodableValue(std::int64_t(1) << 40), EncodableValue(std::numeric_limits<std::int64_t>::max()),
        EncodableValue(3.25), EncodableValue(-0.0), EncodableValue(QString()), EncodableValue("Ovalo Brendix"),
        EncodableValue(longText), EncodableValue(QByteArray()), EncodableValue(bigBytes),
        EncodableValue(EncodableList{}), EncodableValue(EncodableMap{}), nested(),
    };
    for (const auto& v : values) {
        const QByteArray bytes = codec::encodeMessage(v);
        EXPECT_EQ(codec::decodeMessage(bytes), v) << bytes.left(16).toHex().constData();
    }
}

TEST(MethodCodec, WireFormatMatchesTheStandardCodec) {
    EXPECT_EQ(codec::encodeMessage(EncodableValue()).toHex(), "00");
    // Type byte 03, then the four value bytes with the lowest first.
    EXPECT_EQ(codec::encodeMessage(EncodableValue(std::int32_t(1))).toHex(), "0301000000");
    EXPECT_EQ(codec::encodeMessage(EncodableValue("hi")).toHex(), "07026869");
    // A double is aligned to 8 bytes from the message start.
    EXPECT_EQ(codec::encodeMessage(EncodableList{EncodableValue(1.0)}).toHex(), "0c0106" "0000000000" "000000000000f03f");
    // fe announces a two-byte size: 300 is 0x012c, written as 2c 01.
    EXPECT_EQ(codec::encodeMessage(EncodableValue(QString(300, 'a'))).left(4).toHex(), "07fe2c01");
}

TEST(MethodCodec, MethodCallsAndEnvelopes) {
    const MethodCall call{QStringLiteral("startDrag"), EncodableList{EncodableValue("/tmp/a.txt")}};
    const MethodCall back = codec::decodeMethodCall(codec::encodeMethodCall(call));
    EXPECT_EQ(back.method, call.method);
    EXPECT_EQ(back.arguments, call.arguments);

    MethodResponse ok = codec::decodeEnvelope(codec::encodeSuccessEnvelope(nested()));
    EXPECT_TRUE(ok.isSuccess());
    EXPECT_EQ(ok.value, nested());

    MethodResponse err = codec::decodeEnvelope(codec::encodeErrorEnvelope("denied", "no", EncodableValue(std::int32_t(3))));
    ASSERT_TRUE(err.isError());
    EXPECT_EQ(err.errorCode, "denied");
    EXPECT_EQ(err.errorMessage, "no");
    EXPECT_EQ(err.errorDetails, EncodableValue(std::int32_t(3)));

    // A reply with no bytes at all means not implemented, so it must not be refused as malformed.
    EXPECT_TRUE(codec::decodeEnvelope(QByteArray()).isNotImplemented());
}

TEST(MethodCodec, MalformedBytesAreRefused) {
    // Sizes are claims to check against the bytes left: 07 05 promises five bytes of text and two
    // follow. The huge list must end in CodecError too, not in a failed allocation.
    const QByteArray cases[] = {
        QByteArray::fromHex("03010000"),          // int32 cut short
        QByteArray::fromHex("07056869"),          // text longer than the message
        QByteArray::fromHex("0cff00000010"),      // list claims 268 million items
        QByteArray::fromHex("63"),                // unknown type
        QByteArray::fromHex("0000"),              // trailing byte
    };
    for (const auto& c : cases) EXPECT_THROW(codec::decodeMessage(c), CodecError) << c.toHex().constData();
    QByteArray deep;
    // Each 0c01 opens a list with one item, so this is 100 nested lists around a null. The bytes
    // are well formed, and only a depth limit can refuse them.
    for (int i = 0; i < 100; ++i) deep += QByteArray::fromHex("0c01");
    deep += QByteArray::fromHex("00");
    EXPECT_THROW(codec::decodeMessage(deep), CodecError);
    // Two readable values, the integer 1 and a null, but a call must start with its method name as
    // text.
    EXPECT_THROW(codec::decodeMethodCall(codec::encodeMessage(EncodableValue(std::int32_t(1))) + QByteArray(1, 0)),
                 CodecError);
    EXPECT_THROW(codec::decodeEnvelope(QByteArray::fromHex("02")), CodecError);
}

TEST(MethodChannel, CallsReachTheHandlerAndMissingOnesAreNotImplemented) {
    BinaryMessenger messenger;
    MethodChannel host(&messenger, QStringLiteral("ovalo/desktop"));
    host.setMethodCallHandler([](const MethodCall& call, MethodResult result) {
        if (call.method == QLatin1String("echo")) result.success(call.arguments);
        else if (call.method == QLatin1String("fail")) result.error("bad", "went wrong");
        else if (call.method == QLatin1String("drop")) return;  // never answered
        else result.notImplemented();
    });
    // Same messenger and same name as `host`, so its calls reach the handler above; the channel
    // below uses a name nobody handles.
    MethodChannel app(&messenger, QStringLiteral("ovalo/desktop"));
    MethodChannel other(&messenger, QStringLiteral("com.corvelpay.app/window"));

    std::vector<MethodResponse> got;
    // Holds `got` by reference, so all five replies must be in before the test returns.
    auto keep = [&](const MethodResponse& r) { got.push_back(r); };
    app.invokeMethod("echo", nested(), keep);
    app.invokeMethod("fail", {}, keep);
    // The handler returns without using its result object, yet the caller must still get a reply,
    // or the wait for five would time out.
    app.invokeMethod("drop", {}, keep);
    app.invokeMethod("other", {}, keep);
    other.invokeMethod("appIdentity", {}, keep);
    EXPECT_TRUE(got.empty()) << "replies arrive on a later turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 5; }, 2000));
    // Indexes follow the order of the calls, so replies must arrive in that order as well.
    EXPECT_EQ(got[0].value, nested());
    EXPECT_EQ(got[1].errorCode, "bad");
    EXPECT_TRUE(got[2].isNotImplemented());
    EXPECT_TRUE(got[3].isNotImplemented());
    EXPECT_TRUE(got[4].isNotImplemented());
}

// A raw handler stands in for a host channel, to send bytes that a channel's own encoder would not
// produce.
TEST(MethodChannel, UnreadableReplyBecomesMalformedReplyError) {
    BinaryMessenger messenger;
    // 00 opens a success envelope, but 63 is the type byte refused as unknown in the malformed
    // cases. The channel has to catch that failure and still call back.
    messenger.setMessageHandler("raw", [](const QByteArray&, BinaryMessenger::Reply reply) {
        reply(QByteArray::fromHex("0063"));
    });
    MethodChannel ch(&messenger, "raw");
    std::optional<MethodResponse> got;
    ch.invokeMethod("x", {}, [&](const MethodResponse& r) { got = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 2000));
    EXPECT_EQ(got->errorCode, "malformed_reply");
}
