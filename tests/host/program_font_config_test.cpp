/*
 * The first test loads the program's font configuration and the system's side by side and compares
 * the font files they list. The second walks through the environment that useProgramFontConfig()
 * meets, one condition at a time, and reads FONTCONFIG_FILE after each call. Its steps build on
 * each other: the file created early on is needed by all the later ones.
 */
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "host/process_settings.h"
#include "tests/host/saved_environment.h"

namespace {

// Every font file a configuration lists.
QSet<QString> programFontConfigFiles(const std::string& configFile) {
    // A set, so a file listed twice counts once and the listing order does not matter.
    QSet<QString> out;
    // A configuration of its own, so the one the process currently uses is left alone.
    FcConfig* config = FcConfigCreate();
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) || !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return out;
    }
    // A pattern without properties matches every font; the object set limits the answer to file
    // paths.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = FcFontList(config, all, fields)) {
        for (int i = 0; i < set->nfont; ++i) {
            // The string belongs to the pattern, so it is copied into `out` before the set is
            // destroyed.
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                out.insert(QString::fromUtf8(reinterpret_cast<const char*>(file)));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(fields);
    FcPatternDestroy(all);
    FcConfigDestroy(config);
    return out;
}

}  // namespace

TEST(ProgramFontConfig, ListsTheSystemsFontsWithoutTheIconFontsWebCopies) {
    const std::string program = host::programFolder() + "/data/fonts.conf";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(program))) << program;
    if (!QFile::exists(QStringLiteral("/etc/fonts/fonts.conf"))) GTEST_SKIP() << "no system font configuration";
    const QSet<QString> system = programFontConfigFiles("/etc/fonts/fonts.conf");
    const QSet<QString> ours = programFontConfigFiles(program);
    // A configuration that fails to load gives an empty set, and two empty sets would compare
    // equal below.
    ASSERT_FALSE(ours.isEmpty());
    QSet<QString> expected;
    for (const QString& f : system)
        if (!f.endsWith(QLatin1String("/MaterialIcons-Regular.woff")) && !f.endsWith(QLatin1String("/MaterialIcons-Regular.woff2")))
            expected.insert(f);
    EXPECT_EQ(ours, expected);
    for (const QString& f : ours) {
        if (f.contains(QLatin1String("MaterialIcons"))) {
            EXPECT_TRUE(f.endsWith(QLatin1String(".ttf"))) << f.toStdString();
        }
    }
}

TEST(ProgramFontConfig, IsUsedOnlyWhenNothingElseIsChosenAndTheFileIsThere) {
    const SavedEnvironment saved{"FONTCONFIG_FILE", "FONTCONFIG_PATH"};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string root = folder.path().toStdString();

    ::unsetenv("FONTCONFIG_FILE");
    ::unsetenv("FONTCONFIG_PATH");
    host::useProgramFontConfig(root);
    EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), nullptr) << "no data/fonts.conf beside the program";

    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("data")));
    QFile conf(folder.filePath(QStringLiteral("data/fonts.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Left empty on purpose of the check: the last step still expects this file to be chosen, so
    // its presence counts and not its content.
    conf.close();
    ::setenv("FONTCONFIG_FILE", "/chosen/fonts.conf", 1);
    host::useProgramFontConfig(root);
    EXPECT_STREQ(std::getenv("FONTCONFIG_FILE"), "/chosen/fonts.conf");

    ::unsetenv("FONTCONFIG_FILE");
    ::setenv("FONTCONFIG_PATH", "/chosen", 1);
    host::useProgramFontConfig(root);
    // FONTCONFIG_PATH alone is also a choice that keeps the program's file out.
    EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), nullptr);

    ::unsetenv("FONTCONFIG_PATH");
    host::useProgramFontConfig(root);
    // Without a system configuration the result of the last call is not checked.
    if (QFile::exists(QStringLiteral("/etc/fonts/fonts.conf"))) {
        ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr);
        EXPECT_EQ(std::string(std::getenv("FONTCONFIG_FILE")), root + "/data/fonts.conf");
    }
}
