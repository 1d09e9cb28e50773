#include "app/core/theme/program_fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <atomic>

#include "app/core/theme/app_text_style.h"
#include "app/core/widgets/app_symbols.h"

namespace program_fonts {
namespace {

bool limited = false;
std::atomic<int> generation{0};

QByteArray escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// Every face is refused but those of the shipped families; the configuration's own rules
// (the icon font's web copies refused) still hold, since a refused file stays refused.
QByteArray shippedFacesOnly() {
    QStringList families = appFontFamilies();
    families << symbols::family() << QStringLiteral("Noto Color Emoji");
    QByteArray xml = "<fontconfig><selectfont><rejectfont><pattern></pattern></rejectfont><acceptfont>";
    for (const QString& f : families)
        xml += "<pattern><patelt name=\"family\"><string>" + escaped(f) + "</string></patelt></pattern>";
    xml += "</acceptfont></selectfont></fontconfig>";
    return xml;
}

// The file of a face the start read, for the icon font's file when that one is missing.
QString aShippedFace() {
    FcFontSet* faces = FcConfigGetFonts(nullptr, FcSetSystem);
    FcChar8* file = nullptr;
    if (!faces || faces->nfont == 0 || FcPatternGetString(faces->fonts[0], FC_FILE, 0, &file) != FcResultMatch) return {};
    return QString::fromLocal8Bit(reinterpret_cast<const char*>(file));
}

}  // namespace

void startWithShippedFaces() {
    if (limited) return;
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    // The configuration fontconfig would read itself (FONTCONFIG_FILE, else the system's).
    const QByteArray rules = shippedFacesOnly();
    const bool read = FcConfigParseAndLoad(config, nullptr, FcTrue) &&
                      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.constData()), FcTrue) &&
                      FcConfigBuildFonts(config);
    FcFontSet* faces = read ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    // Without a shipped face the start would draw nothing; the whole set is read as before.
    if (faces && faces->nfont > 0 && FcConfigSetCurrent(config)) limited = true;
    FcConfigDestroy(config);  // the current configuration keeps its own reference
}

void addSystemFonts() {
    if (!limited) return;
    limited = false;
    const QString shipped = aShippedFace();
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return;
    const bool current = FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    if (!current) return;
    ++generation;
    // Qt reads fontconfig's list only when its database is new or dropped; removing an
    // application font is the public way to drop it (and the font engines made so far).
    int id = QFontDatabase::addApplicationFont(symbols::fontFile());
    if (id < 0 && !shipped.isEmpty()) id = QFontDatabase::addApplicationFont(shipped);
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
}

int fontSetGeneration() { return generation.load(std::memory_order_relaxed); }

}  // namespace program_fonts
