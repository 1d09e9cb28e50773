/*
 * Lays out HTML, on screen or as in-memory PDF bytes, with resource lookups answered by an invalid
 * QVariant.
 */
#include "app/core/documents/safe_document.h"

#include <QBuffer>
#include <QPdfWriter>

QVariant SafeTextDocument::loadResource(int, const QUrl&) { return {}; }

SafeDocumentView::SafeDocumentView(const QString& html, QWidget* parent) : QTextBrowser(parent) {
    // Set before setHtml, so the HTML is parsed into the document that refuses resources.
    setDocument(new SafeTextDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    if (!html.isEmpty()) setHtml(html);
}

QVariant SafeDocumentView::loadResource(int, const QUrl&) { return {}; }

QByteArray safeDocumentPdf(const QString& html, const QString& title) {
    SafeTextDocument doc;
    doc.setHtml(html);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before its buffer's bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        doc.print(&writer);
    }
    return pdf;
}
