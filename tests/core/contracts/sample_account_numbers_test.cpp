// The account numbers the program's own samples and scenes carry obey the rule every account
// number field applies, so one copied from a sample page into a field is never refused for its
// form. The deal numbers ("KX-20260702-5203") are another kind of number and are left out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/core/contracts/public_account_id.h"

namespace {

// The source tree: the one ctest names, else the one this file lies in (three folders up),
// else the folder above the build folder.
QString sampleNumbersSourceRoot() {
    QDir here = QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir();
    for (int i = 0; i < 3; ++i) here.cdUp();
    const QStringList candidates = {qEnvironmentVariable("TEST_SOURCE_DIR"), here.absolutePath(),
                                    QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    for (const QString& root : candidates)
        if (!root.isEmpty() && QFileInfo::exists(root + QStringLiteral("/app/core/contracts/public_account_id.h"))) return root;
    return QString();
}

}  // namespace

TEST(SampleAccountNumbers, EverySampleNumberPassesTheAccountNumberCheck) {
    // Typed on purpose into a scene to show how a wrong number is refused.
    const QStringList typedWrong = {QStringLiteral("KX-7Q4M0B")};
    const QString app = sampleNumbersSourceRoot() + QStringLiteral("/app");
    ASSERT_TRUE(QFileInfo(app + QStringLiteral("/core/contracts/public_account_id.h")).exists()) << app.toStdString();
    // A whole quoted text that starts like an account number: "KX-" and letters or digits.
    static const QRegularExpression quoted(QStringLiteral("\"(KX-[0-9A-Za-z]+)\""));
    int seen = 0;
    QDirIterator it(app, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = quoted.globalMatch(text); m.hasNext();) {
            const QString number = m.next().captured(1);
            if (typedWrong.contains(number)) continue;
            ++seen;
            EXPECT_EQ(PublicAccountId::normalizeValid(number), number) << number.toStdString() << " in " << path.toStdString();
        }
    }
    // The samples name a dozen people and stores; finding none would mean the search is broken.
    EXPECT_GE(seen, 10);
}
