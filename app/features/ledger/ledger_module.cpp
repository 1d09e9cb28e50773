#include "app/features/ledger/ledger_module.h"

#include <QVBoxLayout>

#include "app/core/di/provider_scope.h"
#include "app/core/router/screen_registry.h"
#include "app/core/theme/app_colors.h"
#include "app/core/widgets/app_sheets.h"
#include "app/features/ledger/data/chat_ledger_repository.h"
#include "app/features/ledger/presentation/screens/ledger_page_screen.h"
#include "app/features/ledger/presentation/screens/ledger_screens.h"
#include "app/features/ledger/presentation/widgets/ledger_pockets_overlay.h"
#include "app/features/ledger/presentation/widgets/ledger_sheets.h"

namespace {

// Builds its screen once it finds its container (when the router parents it).
class LedgerScopedPage : public QWidget {
public:
    using Build = std::function<QWidget*(di::ProviderContainer&)>;
    LedgerScopedPage(QString name, Build build) : build_(std::move(build)) {
        setObjectName(std::move(name));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    bool event(QEvent* e) override {
        if (!built_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show || e->type() == QEvent::Polish)) {
            if (di::ProviderContainer* c = di::ProviderScope::of(this)) {
                built_ = true;
                layout()->addWidget(build_(*c));
            }
        }
        return QWidget::event(e);
    }

private:
    Build build_;
    bool built_ = false;
};

QWidget* ledgerSheetScene(const std::function<QWidget*()>& content) {
    return new AppSheetPanel(content(), ChatAppColors::background(), 22);
}

LedgerAddLineRequest ledgerSceneAddLine() {
    LedgerAddLineRequest r;
    r.currency = QStringLiteral("EGP");
    r.direction = QStringLiteral("OWES_ME");
    r.dueOn = QStringLiteral("2025-03-07");
    r.openBalanceMinor = QStringLiteral("-5000");
    r.note = QStringLiteral(u"صورة التحويل");
    r.saveLabel = QStringLiteral(u"سجّل في الدفتر");
    return r;
}

class LedgerModule : public FeatureModule {
public:
    QString name() const override { return QStringLiteral("ledger"); }

    void registerScreens(ScreenRegistry& screens) const override {
        screens.setScreen(QStringLiteral("ChatLedgerScreen"), [](const PageRequest& r) -> QWidget* {
            const QString id = r.arg(QStringLiteral("conversationId")).toString();
            return new LedgerScopedPage(QStringLiteral("ChatLedgerPage"),
                                        [id](di::ProviderContainer& c) { return new ChatLedgerScreen(c, id); });
        });
        screens.setScreen(QStringLiteral("ChatLedgerReviewScreen"), [](const PageRequest& r) -> QWidget* {
            const QString id = r.arg(QStringLiteral("requestId")).toString();
            return new LedgerScopedPage(QStringLiteral("ChatLedgerReviewPage"),
                                        [id](di::ProviderContainer& c) { return new ChatLedgerReviewScreen(c, id); });
        });
        screens.setScreen(QStringLiteral("ChatLedgerPageScreen"), [](const PageRequest& r) -> QWidget* {
            const QString id = r.arg(QStringLiteral("pageId")).toString();
            return new LedgerScopedPage(QStringLiteral("ChatLedgerPagePage"),
                                        [id](di::ProviderContainer& c) { return new ChatLedgerPageScreen(c, id); });
        });
        screens.setScreen(QStringLiteral("ChatExcerptPreviewScreen"), [](const PageRequest& r) -> QWidget* {
            const QString id = r.arg(QStringLiteral("conversationId")).toString();
            const QString from = r.arg(QStringLiteral("from")).toString();
            const QString to = r.arg(QStringLiteral("to")).toString();
            return new LedgerScopedPage(QStringLiteral("ChatExcerptPreviewPage"), [id, from, to](di::ProviderContainer& c) {
                return new ChatExcerptPreviewScreen(c, id, from, to);
            });
        });
    }

    void addScenes(std::vector<ScreenScene>& out) const override {
        out.push_back({QStringLiteral("ledger_overview"), 420, 760,
                       [](di::ProviderContainer& c) -> QWidget* { return new ChatLedgerScreen(c, QStringLiteral("conv-1")); }});
        out.push_back({QStringLiteral("ledger_review"), 420, 900,
                       [](di::ProviderContainer& c) -> QWidget* { return new ChatLedgerReviewScreen(c, QStringLiteral("lr-1")); }});
        out.push_back({QStringLiteral("ledger_page"), 420, 820,
                       [](di::ProviderContainer& c) -> QWidget* { return new ChatLedgerPageScreen(c, QStringLiteral("lp-1")); }});
        out.push_back({QStringLiteral("ledger_page_private"), 420, 620,
                       [](di::ProviderContainer& c) -> QWidget* { return new ChatLedgerPageScreen(c, QStringLiteral("lp-2")); }});
        out.push_back({QStringLiteral("ledger_excerpt_preview"), 420, 760, [](di::ProviderContainer& c) -> QWidget* {
                           return new ChatExcerptPreviewScreen(c, QStringLiteral("conv-2"), QStringLiteral("m-4"), QStringLiteral("m-5"));
                       }});
        out.push_back({QStringLiteral("ledger_sheet_new_page"), 420, 0, [](di::ProviderContainer& c) -> QWidget* {
                           return ledgerSheetScene(
                               [&c] { return buildNewLedgerPageSheet(nullptr, QStringLiteral("conv-1"), c.read(chatLedgerRepositoryProvider)); });
                       }});
        out.push_back({QStringLiteral("ledger_sheet_add_line"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return ledgerSheetScene([] { return buildAddLedgerLineSheet(nullptr, ledgerSceneAddLine()); });
                       }});
        out.push_back({QStringLiteral("ledger_sheet_text"), 420, 0, [](di::ProviderContainer&) -> QWidget* {
                           return ledgerSheetScene([] {
                               return buildLedgerTextSheet(nullptr, QStringLiteral("Reject with this reason"), QStringLiteral("Reason"),
                                                           QStringLiteral("Reject a line"), std::nullopt, true, 300);
                           });
                       }});
        out.push_back({QStringLiteral("ledger_pockets"), 420, 700, [](di::ProviderContainer&) -> QWidget* {
                           LedgerPocketsRequest r;
                           r.mode = LedgerPocketsMode::pockets;
                           r.isOwn = true;
                           r.suggested = LedgerPocket::mine;
                           r.text = QStringLiteral(u"عليك 500 ثمن الكابل");
                           auto state = std::make_shared<LedgerPocketsState>(r.suggested);
                           auto* overlay = new LedgerPocketsOverlay(nullptr, r, state);
                           overlay->resize(420, 700);
                           return overlay;
                       }});
        out.push_back({QStringLiteral("ledger_pockets_recorded"), 420, 700, [](di::ProviderContainer&) -> QWidget* {
                           LedgerPocketsRequest r;
                           r.mode = LedgerPocketsMode::recorded;
                           r.isImage = true;
                           auto state = std::make_shared<LedgerPocketsState>(std::nullopt);
                           auto* overlay = new LedgerPocketsOverlay(nullptr, r, state);
                           overlay->resize(420, 700);
                           return overlay;
                       }});
    }
};

}  // namespace

const FeatureModule& ledgerModule() {
    static const LedgerModule module;
    return module;
}
