#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include "app/core/theme/program_fonts.h"

namespace {

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

// The rule files fontconfig read into its current configuration, by name.
QSet<QString> readRuleFiles() {
    QSet<QString> out;
    FcStrList* files = FcConfigGetConfigFiles(FcConfigGetCurrent());
    while (FcChar8* file = FcStrListNext(files)) out.insert(QFileInfo(QString::fromUtf8(reinterpret_cast<const char*>(file))).fileName());
    FcStrListDone(files);
    return out;
}

}  // namespace

// The start's configuration is the one fontconfig would read, less the rule files that only map
// families (numbered 30 to 49 and 60 to 69 in an included folder), also in folders a file it
// includes names. The whole one comes back after.
TEST(ProgramFonts, TheStartLeavesOutOnlyTheFamilyRules) {
    program_fonts::addSystemFonts();  // a start an earlier test of this process made ends first
    const QByteArray before = qgetenv("FONTCONFIG_FILE");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("conf.d")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("more.d")));
    const QByteArray empty = "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    for (const char* name : {"conf.d/10-render.conf", "conf.d/30-aliases.conf", "conf.d/45-generic.conf", "conf.d/50-user.conf",
                             "conf.d/65-nonlatin.conf", "conf.d/7-single-digit.conf", "conf.d/90-synthetic.conf", "conf.d/README",
                             "more.d/20-more.conf", "more.d/60-more-generic.conf"})
        writeFile(dir.filePath(QLatin1String(name)), empty);
    writeFile(dir.filePath(QStringLiteral("extra.conf")),
              QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><include>%1/more.d</include></fontconfig>\n").arg(dir.path()).toUtf8());
    // Comments are not rules, and a file named in one is not read.
    writeFile(dir.filePath(QStringLiteral("fonts.conf")),
              QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<fontconfig>\n<!-- <include>/nowhere.conf</include> -->\n<dir>/usr/share/fonts</dir>\n"
                             "<cachedir>/var/cache/fontconfig</cachedir>\n<include ignore_missing=\"yes\">%1/conf.d</include>\n"
                             "<include>%1/extra.conf</include>\n</fontconfig>\n")
                  .arg(dir.path())
                  .toUtf8());
    qputenv("FONTCONFIG_FILE", dir.filePath(QStringLiteral("fonts.conf")).toLocal8Bit());

    const int generation = program_fonts::fontSetGeneration();
    program_fonts::startWithShippedFaces();
    const QSet<QString> read = readRuleFiles();
    if (before.isNull()) qunsetenv("FONTCONFIG_FILE");
    else qputenv("FONTCONFIG_FILE", before);
    program_fonts::addSystemFonts();
    if (program_fonts::fontSetGeneration() == generation) GTEST_SKIP() << "the shipped faces are not installed here";

    for (const char* kept : {"10-render.conf", "50-user.conf", "7-single-digit.conf", "90-synthetic.conf", "20-more.conf"})
        EXPECT_TRUE(read.contains(QLatin1String(kept))) << kept;
    for (const char* family : {"30-aliases.conf", "45-generic.conf", "65-nonlatin.conf", "60-more-generic.conf", "README"})
        EXPECT_FALSE(read.contains(QLatin1String(family))) << family;
    // After the first frame: the whole configuration of the system again.
    EXPECT_FALSE(readRuleFiles().contains(QStringLiteral("20-more.conf")));
}
