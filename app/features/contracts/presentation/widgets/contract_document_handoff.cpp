/*
 * Offers a contract document in a bottom sheet and then carries out the choice made there. The
 * sheet's buttons do no work themselves: they close the overlay with a number, and
 * presentContractDocument() resumes with that number and starts either the in-app reader or the
 * share step. Each step is awaited, so one sheet is finished before the next begins. Strings and
 * documents are copied into the coroutines, while the container is a reference that must stay
 * valid until the returned task completes.
 */
#include "app/features/contracts/presentation/widgets/contract_document_handoff.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/core/di/provider_container.h"
#include "app/core/documents/safe_document.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_sheets.h"
#include "app/core/widgets/gold_cta_button.h"
#include "app/core/widgets/modal_overlay.h"
#include "app/features/contracts/presentation/widgets/contract_ui_parts.h"
#include "app/platform/platform_providers.h"

QString contractSafeFileStem(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Works on UTF-16 units, one character out for each one in: "A/12 b" becomes "A_12_b", and an
    // emoji made of two units becomes two underscores. Different texts can therefore end up with
    // the same stem, and an empty text stays empty.
    for (QChar c : text) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        out += ok ? c : QLatin1Char('_');
    }
    // Only ASCII is left by now, so 100 characters are also 100 bytes in a UTF-8 file name.
    return out.left(100);
}

namespace {

// The choice travels through the overlay as an int in a QVariant and is compared as an int
// afterwards.
enum class ContractHandoffChoice { open = 1, share = 2 };

QCoro::Task<void> contractShareDocument(QWidget* context, di::ProviderContainer& container, ContractDocument document) {
    QPointer<QWidget> guard(context);
    std::shared_ptr<platform::PrivateFiles> files = container.read(platform::privateFilesProvider);
    // The stem is used as it comes; whoever fills the document passes outside text through
    // contractSafeFileStem() first.
    const QString name = document.fileStem + QStringLiteral(".html");
    QString path;
    try {
        path = files->write(QStringLiteral("contract-doc"), name, document.html.toUtf8());
        auto share = container.read(platform::shareServiceProvider)->shareFiles(context, {{path, QStringLiteral("text/html"), name}}, document.shareText);
        co_await std::move(share);
    } catch (...) {
        // The share service speaks for itself; the copy goes either way.
    }
    // The path is still empty when write() threw, and then there is nothing to remove. Removal
    // waits for the share task, because the receiver reads from this very file.
    if (!path.isEmpty()) files->remove(path);
}

QCoro::Task<void> contractReadDocument(QWidget* context, QString title, QString html) {
    AppSheetBuilder build = [title, html](ModalOverlay*) -> QWidget* {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(20, 16, 20, 20);
        l->addWidget(contract_ui::text(title, 16, 700));
        auto* view = new SafeDocumentView(html);
        view->setObjectName(QStringLiteral("contractDocumentView"));
        view->setMinimumHeight(420);
        l->addWidget(view);
        return box;
    };
    auto sheet = showAppBottomSheet(context, std::move(build));
    co_await std::move(sheet);
}

}  // namespace

QCoro::Task<void> presentContractDocument(QWidget* context, di::ProviderContainer& container, ContractDocument document) {
    QPointer<QWidget> guard(context);
    const QString title = document.sheetTitle;
    const QString text = document.sheetText;
    const QString openLabel = document.openLabel;
    AppSheetBuilder build = [title, text, openLabel](ModalOverlay* overlay) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("contractDocumentSheet"));
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(20, 16, 20, 20);
        l->setSpacing(12);
        l->addWidget(contract_ui::text(title, 17, 700));
        l->addWidget(contract_ui::mutedText(text, 13));
        // The overlay may be gone by the time a button's callback runs, so it is held weakly and
        // tested.
        QPointer<ModalOverlay> o(overlay);
        auto* open = new GoldCtaButton(openLabel, [o] {
            if (o) o->close(int(ContractHandoffChoice::open));
        });
        open->setObjectName(QStringLiteral("contractDocumentOpen"));
        l->addWidget(open);
        QPushButton* share = contract_ui::outlinedButton(tr2(QStringLiteral("شارك الملف"), QStringLiteral("Share the file")), [o] {
            if (o) o->close(int(ContractHandoffChoice::share));
        });
        share->setObjectName(QStringLiteral("contractDocumentShare"));
        l->addWidget(share);
        return box;
    };
    auto sheet = showAppBottomSheet(context, std::move(build));
    const std::optional<QVariant> choice = co_await std::move(sheet);
    // Dismissing the sheet gives no choice and ends here. The guard covers a context widget
    // destroyed while the sheet was up, since both branches use it again.
    if (!guard || !choice) co_return;
    if (choice->toInt() == int(ContractHandoffChoice::open)) {
        auto read = contractReadDocument(context, title, document.html);
        co_await std::move(read);
    } else {
        auto share = contractShareDocument(context, container, document);
        co_await std::move(share);
    }
}
