/*
 * Checks the text helpers behind vault notes, the rule that decides which addresses may be
 * fetched, and the reader that turns a linked page into a title and a picture. The helpers are
 * called directly, while the reader talks to a fake HTTP server that logs its requests, so the
 * tests can see what was sent as well as what came back. That server is on loopback, which the
 * default rules refuse, so a test that wants a page read has to pass rules with allowPrivateHosts
 * set.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "app/features/vault/presentation/add/vault_note_screen.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_task.h"

using test_support::runTask;

TEST(VaultNoteText, TitlesAndFirstLinks) {
    EXPECT_EQ(vaultNoteTitleFrom(QString(60, 'a')), QString(60, 'a'));
    // One character over the limit of 60 cuts the title to 57 characters plus a single ellipsis
    // character.
    EXPECT_EQ(vaultNoteTitleFrom(QString(61, 'a')), QString(57, 'a') + QChar(0x2026));
    EXPECT_EQ(vaultNoteTitleFrom("\n\n  Meter number \nsecond"), "Meter number");
    EXPECT_EQ(vaultFirstLink("see https://a.example/x?y=1 and http://b"), "https://a.example/x?y=1");
    EXPECT_EQ(vaultFirstLink("<https://a.example/p>"), "https://a.example/p");
    EXPECT_FALSE(vaultFirstLink("HTTPS://A.EXAMPLE/"));
    EXPECT_FALSE(vaultFirstLink("ftp://x"));
}

TEST(VaultNoteText, MetaTagsBothOrdersAndEntities) {
    EXPECT_EQ(vaultMeta("<meta property=\"og:title\" content=\" A &amp; B \">", "og:title"), "A & B");
    EXPECT_EQ(vaultMeta("<META content='pic.png' name='og:image'>", "og:image"), "pic.png");
    EXPECT_FALSE(vaultMeta("<meta property=\"og:title\" content=\"\">", "og:title"));
    // The escaped ampersand is resolved before the less-than entity, so the first piece is decoded
    // twice and ends as a plain bracket. The nbsp entity is not among those replaced and stays as
    // written.
    EXPECT_EQ(vaultUnescape("&amp;lt;b&gt; &quot;q&quot; &#39;s&#39; &nbsp;"), "<b> \"q\" 's' &nbsp;");
}

TEST(VaultNoteLinks, PrivateHostsAndOtherSchemesAreRefused) {
    const VaultLinkRules rules;
    for (const char* url : {"http://127.0.0.1/", "http://localhost:8080/", "http://10.1.2.3/", "http://192.168.0.1/",
                            "http://172.20.0.1/", "http://169.254.169.254/latest", "http://[::1]/", "http://[fd00::1]/",
                            "http://0.0.0.0/", "file:///etc/passwd", "ftp://example.com/", "javascript:alert(1)"})
        EXPECT_FALSE(runTask(vaultLinkAllowed(QUrl(QString::fromLatin1(url)), rules))) << url;
    EXPECT_TRUE(runTask(vaultLinkAllowed(QUrl("https://8.8.8.8/"), rules)));
    // A page on loopback is never read without the test's allowance.
    auto backend = test_support::startFakeBackend();
    backend->on("GET", "/page", FakeReply::text(200, "<title>x</title>", "text/html"));
    EXPECT_FALSE(runTask(vaultReadLink(backend->baseUrl() + "/page")));
    // A count of zero shows that the refusal came before the request, not that a fetched answer
    // was thrown away.
    EXPECT_EQ(backend->count("GET", "/page"), 0);
}

TEST(VaultNoteLinks, ReadsTitlePictureAndChecksEveryRedirect) {
    auto backend = test_support::startFakeBackend();
    VaultLinkRules open;
    open.allowPrivateHosts = true;  // the fixture server is on loopback

    QImage img(800, 400, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // The title comes from the title element because the page has no og:title. The picture's
    // address is relative, so it has to be resolved against the page's own address.
    backend->on("GET", "/page", FakeReply::text(200,
                                                "<html><head><TITLE>Tom &amp; Jerry</TITLE>"
                                                "<meta content=\"/pic.png\" property=\"og:image\"></head></html>",
                                                "text/html"));
    backend->on("GET", "/pic.png", FakeReply::text(200, png, "image/png"));
    const auto page = runTask(vaultReadLink(backend->baseUrl() + "/page", open));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, "Tom & Jerry");
    ASSERT_TRUE(page->picture);
    // 800x400 comes back as 480x240: both sides are scaled by 0.6, which keeps the 2:1 shape.
    EXPECT_EQ(QImage::fromData(*page->picture).size(), QSize(480, 240));
    for (const FakeRequest& r : backend->log()) {
        EXPECT_FALSE(r.header("cookie"));
        EXPECT_FALSE(r.header("authorization"));
        if (r.path == "/page") { EXPECT_EQ(r.header("range"), QByteArray("bytes=0-400000")); }
        if (r.path == "/pic.png") { EXPECT_FALSE(r.header("range")); }
    }

    // A redirect to another scheme is not followed.
    backend->on("GET", "/away", FakeReply::text(302, "").withHeader("Location", "file:///etc/passwd"));
    EXPECT_FALSE(runTask(vaultReadLink(backend->baseUrl() + "/away", open)));
    // The Location is a bare path, so it is resolved against the address that sent the redirect.
    backend->on("GET", "/hop", FakeReply::text(301, "").withHeader("Location", "/page"));
    EXPECT_EQ(runTask(vaultReadLink(backend->baseUrl() + "/hop", open))->title, "Tom & Jerry");

    // A large page is read only up to its first 400,000 bytes.
    QByteArray big = "<meta property=\"og:title\" content=\"Big\">";
    // The tag stands at the front, so the title survives when the rest of the page is cut off.
    big += QByteArray(900000, 'x');
    backend->on("GET", "/big", FakeReply::text(200, big, "text/html"));
    EXPECT_EQ(runTask(vaultReadLink(backend->baseUrl() + "/big", open))->title, "Big");
    backend->on("GET", "/gone", FakeReply::text(404, "no"));
    EXPECT_FALSE(runTask(vaultReadLink(backend->baseUrl() + "/gone", open)));
}
