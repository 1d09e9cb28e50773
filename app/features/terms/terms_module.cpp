/*
 * Adds one scene, a 420 by 720 page showing the terms acceptance screen filled with fixed Arabic
 * and English text, so the page can be built without fetching a document.
 */
#include "app/features/terms/terms_module.h"

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/bootstrap/scene_page.h"
#include "app/features/terms/presentation/terms_gate.h"

namespace {
class TermsModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("terms"); }
    void addScenes(std::vector<ScreenScene>& out) const override {
        ScreenScene s;
        s.name = QStringLiteral("terms_gate");
        s.width = 420;
        s.height = 720;
        // Neither lambda captures anything, so the scene can be built long after addScenes has
        // returned. The text is chosen inside the inner one, when the page content is made, not
        // when the scene is registered.
        s.build = [](di::ProviderContainer&) -> QWidget* {
            return new ScenePage({}, [](di::ProviderContainer&) {
                AccountTermsDto terms;
                terms.required = true;
                terms.version = QStringLiteral("2026-01");
                terms.body = tr2(QStringLiteral(u"1. يحفظ \u2066CorvelPay\u2069 مال الصفقة حتى يؤكّد المشتري الاستلام.\n\n"
                                                u"2. الرقم السرّي لمحفظتك لك وحدك؛ لا تشاركه مع أحد.\n\n"
                                                u"3. تُحسم النزاعات وفق القواعد المنشورة في التطبيق."),
                                 QStringLiteral("1. CorvelPay keeps the money of a deal until the buyer confirms delivery.\n\n"
                                                "2. Your wallet PIN is yours alone; never share it.\n\n"
                                                "3. Disputes are settled under the rules published in the app."));
                return new TermsScreen(QStringLiteral("TERMS"), terms);
            });
        };
        out.push_back(std::move(s));
    }
};
}  // namespace

// The module is built on the first call and lives until the program exits, so callers may keep the
// reference.
const FeatureModule& termsModule() {
    static const TermsModule module;
    return module;
}
