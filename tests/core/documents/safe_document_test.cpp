#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include "app/core/documents/safe_document.h"

namespace {

// A server document naming a picture on this computer: the proof file must not carry it.
class SafeDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QImage noise(300, 300, QImage::Format_RGB32);
        auto* rng = QRandomGenerator::global();
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, rng->generate());
        picture = QUrl::fromLocalFile(dir.filePath("id-card.png"));
        ASSERT_TRUE(noise.save(picture.toLocalFile()));
        html = QStringLiteral("<h1>Proof 42</h1><p>29001011234567</p><img src=\"%1\" width=300 height=300>").arg(picture.toString());
    }
    QTemporaryDir dir;
    QUrl picture;
    QString html;
};

TEST_F(SafeDocumentTest, NoResourceIsLoaded) {
    QTextDocument plain;  // what the proof page used: it reads the file
    plain.setHtml(html);
    ASSERT_FALSE(plain.resource(QTextDocument::ImageResource, picture).isNull());

    SafeTextDocument safe;
    safe.setHtml(html);
    EXPECT_TRUE(safe.resource(QTextDocument::ImageResource, picture).isNull());
    SafeDocumentView view(html);
    EXPECT_TRUE(view.document()->resource(QTextDocument::ImageResource, picture).isNull());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Proof 42")));
}

TEST_F(SafeDocumentTest, ThePdfCarriesTheTextButNotThePicture) {
    const QByteArray withPicture = safeDocumentPdf(html, QStringLiteral("P-42"));
    const QByteArray without = safeDocumentPdf(QStringLiteral("<h1>Proof 42</h1><p>29001011234567</p>"), QStringLiteral("P-42"));
    ASSERT_TRUE(withPicture.startsWith("%PDF"));
    // 300x300 noise would add far more than this to the file.
    EXPECT_LT(withPicture.size(), without.size() + 20000);
}

}  // namespace
