#pragma once

// What the cash point's tests share: a container over the fake backend or the sample
// point, the language switch and widget finders.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/json/json_value.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/network/dio_client.h"
#include "app/core/network/network_providers.h"
#include "app/core/storage/memory_protected_store.h"
#include "app/features/cashpoint/data/ccash_providers.h"
#include "app/features/cashpoint/data/ccash_samples.h"
#include "app/features/workspaces/data/workspace_repository.h"
#include "app/core/widgets/modal_overlay.h"

namespace cashpoint_test {

inline json::Object cashpointObject(const char* text) { return json::parse(QByteArray(text)).value.toObject(); }
inline json::Value cashpointValue(const char* text) { return json::parse(QByteArray(text)).value; }

struct CashpointLanguage {
    explicit CashpointLanguage(const char* code) : before(RuntimeLocalizations::localeCode()) {
        RuntimeLocalizations::use(QString::fromLatin1(code));
    }
    ~CashpointLanguage() { RuntimeLocalizations::use(before); }
    QString before;
};

inline std::shared_ptr<HttpClient> cashpointClient(const QString& baseUrl) {
    HttpOptions o;
    o.baseUrl = baseUrl;
    return buildPlainClient(o);
}

// Repositories over the given client (the fake backend) or over one sample point.
inline std::unique_ptr<di::ProviderContainer> cashpointContainer(std::shared_ptr<HttpClient> client) {
    return std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
        protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
        dioProvider.overrideWithValue(client),
    });
}

inline std::unique_ptr<di::ProviderContainer> cashpointSampleContainer(std::shared_ptr<ccash::CcashSampleBackend> sample) {
    return std::make_unique<di::ProviderContainer>(std::vector<di::Override>{
        protectedStoreProvider.overrideWithValue(std::make_shared<MemoryProtectedStore>()),
        ccash::ccashRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashRepository>(sample)),
        ccash::ccashBookRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashBookRepository>(sample)),
        ccash::ccashDebtsRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashDebtsRepository>(sample)),
        ccash::ccashPointRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashPointRepository>(sample)),
        ccash::ccashOpsRepositoryProvider.overrideWithValue(std::shared_ptr<ccash::CcashOpsRepository>(sample)),
    });
}

// The named widget that is not hidden (a replaced one lingers hidden until it is deleted);
// sheets sit on overlays over the window, so every window is searched.
template <class W = QWidget>
W* cashpointFind(QWidget* root, const QString& name) {
    std::vector<QWidget*> roots{root};
    for (QWidget* top : QApplication::topLevelWidgets()) roots.push_back(top);
    for (QWidget* r : roots)
        for (W* w : r->findChildren<W*>(name))
            if (!w->isHidden() && w->isVisibleTo(r)) return w;
    return nullptr;
}

inline ModalOverlay* cashpointOverlay(QWidget* root) { return ModalOverlay::topmostOver(root); }

}  // namespace cashpoint_test
