#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;
namespace di {
class ProviderContainer;
}

// A document from the server (the printable contract, a proof file) is never handed to a
// browser that could run its scripts: "Open" lays it out in-app in the core's
// SafeDocumentView (no resource loaded), and "Share the file" writes it under a safe name
// to the private folder, hands that copy on, and removes it.
struct ContractDocument {
    QString sheetTitle;
    QString sheetText;
    QString openLabel;
    QString html;
    QString fileStem;  // made safe before use
    QString shareText;
};

// [A-Za-z0-9_-] only; every other character becomes "_".
QString contractSafeFileStem(const QString& text);

// The hand-off sheet; completes when it and what it opened are closed.
QCoro::Task<void> presentContractDocument(QWidget* context, di::ProviderContainer& container, ContractDocument document);
