#pragma once

// Documents whose HTML comes from a server (printable contracts, proof files) are laid out
// only through these: they load no resource at all, so an <img>, a style sheet or anything
// else the text names (file://, qrc:, data:, a web address) never pulls a local file or
// a download into what is shown, printed or shared.

#include <QByteArray>
#include <QString>
#include <QTextBrowser>
#include <QTextDocument>

class SafeTextDocument : public QTextDocument {
public:
    explicit SafeTextDocument(QObject* parent = nullptr) : QTextDocument(parent) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// A read-only view of such a document: links are not followed, nothing is loaded.
class SafeDocumentView : public QTextBrowser {
public:
    explicit SafeDocumentView(const QString& html = {}, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

// The document laid out as a PDF (A4), titled `title`.
QByteArray safeDocumentPdf(const QString& html, const QString& title);
