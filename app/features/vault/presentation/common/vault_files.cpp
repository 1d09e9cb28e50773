/*
 * Turns a paper's title, content type and bytes into what the device needs: a file name, a small
 * JPEG, an icon, or a file opened or saved outside the app. Opening and saving build their file
 * name with the same function, then hand the bytes to a platform service and wait. Both check that
 * the widget still exists before showing a message. The icon functions first reduce a content type
 * to a kind, and one switch maps that kind to a glyph.
 */
#include "app/features/vault/presentation/common/vault_files.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>

#include <cmath>

#include "app/core/di/provider_container.h"
#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/core/widgets/app_symbols.h"
#include "app/core/theme/app_palette.h"
#include "app/features/vault/data/vault_repository.h"
#include "app/platform/platform_providers.h"

QString vaultTryAgainText() {
    return tr2(QStringLiteral(u"تعذّر ذلك، حاول مرّة أخرى"), QStringLiteral(u"Could not do that — try again"));
}

// The type must match a table entry exactly, and the first match wins; an unlisted one gets "bin".
// For such a type, the title "Bill 3/4" becomes "Bill 3 4.bin".
QString vaultFileName(const QString& title, const QString& contentType) {
    QString ext = QStringLiteral("bin");
    for (const auto& [mime, e] : vaultFileTypes()) {
        if (mime == contentType) {
            ext = e;
            break;
        }
    }
    QString clean = title;
    for (QChar& c : clean) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) c = QLatin1Char(' ');
    }
    clean = clean.trimmed();
    if (clean.isEmpty()) clean = QStringLiteral("file");
    return clean + QLatin1Char('.') + ext;
}

QString vaultBaseName(const QString& fileName) {
    QString name = fileName;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes, so "a.tar.gz" gives "a.tar". A dot in first place is kept,
    // leaving ".profile" whole instead of empty.
    if (dot > 0) name = name.left(dot);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    name = name.replace(spaces, QStringLiteral(" ")).trimmed();
    // The cut comes after white space is collapsed, so long runs of spaces do not use up the
    // limit.
    if (name.size() > 120) name = name.left(120);
    return name;
}

// Negative values are mirrored before the floor, so 2.5 gives 3 and -2.5 gives -3.
int vaultRound(double v) { return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

std::optional<QByteArray> vaultThumb(const platform::ImageEncoder& encoder, const QByteArray& bytes) {
    try {
        const QSize s = encoder.imageSize(bytes);
        // Rejecting an empty size here means the encoder is never asked for a picture without an
        // area.
        if (s.width() <= 0 || s.height() <= 0) return std::nullopt;
        const int longer = qMax(s.width(), s.height());
        // Pictures are only ever made smaller: 4000 by 3000 has scale 0.12 and becomes 480 by 360,
        // while 300 by 200 keeps its size.
        const double scale = longer > 480 ? 480.0 / longer : 1.0;
        const QByteArray jpeg =
            encoder.encodeJpeg(bytes, QSize(vaultRound(s.width() * scale), vaultRound(s.height() * scale)), 80);
        // A result above 389120 bytes is dropped rather than encoded again, so callers must cope
        // with having no thumbnail, as they do after a throw.
        if (jpeg.isEmpty() || jpeg.size() > 389120) return std::nullopt;
        return jpeg;
    } catch (...) {
        return std::nullopt;
    }
}

// The tests are case-sensitive and run in order. Office types are recognised by a word inside
// them: "application/vnd.ms-excel" is a table. Whatever matches nothing, the empty string
// included, is a document.
VaultTypeIconKind vaultTypeIconKind(const QString& t) {
    if (t.startsWith(QLatin1String("image/"))) return VaultTypeIconKind::picture;
    if (t == QLatin1String("application/pdf")) return VaultTypeIconKind::pdf;
    if (t.startsWith(QLatin1String("video/"))) return VaultTypeIconKind::film;
    if (t.startsWith(QLatin1String("audio/"))) return VaultTypeIconKind::sound;
    if (t.contains(QLatin1String("sheet")) || t.contains(QLatin1String("excel"))) return VaultTypeIconKind::table;
    if (t.contains(QLatin1String("presentation")) || t.contains(QLatin1String("powerpoint")))
        return VaultTypeIconKind::slideshow;
    return VaultTypeIconKind::document;
}

VaultTypeIconKind vaultItemIconKind(const VaultItem& item) {
    return item.isNote() ? VaultTypeIconKind::note : vaultTypeIconKind(item.contentType);
}

namespace {
QIcon vaultFilesIconOf(VaultTypeIconKind kind) {
    const QColor gold = QColor::fromRgba(BrandColors::gold);
    switch (kind) {
    case VaultTypeIconKind::picture: return symbols::icon(u"image", gold);
    case VaultTypeIconKind::pdf: return symbols::icon(u"picture_as_pdf", gold);
    case VaultTypeIconKind::film: return symbols::icon(u"movie", gold);
    case VaultTypeIconKind::sound: return symbols::icon(u"graphic_eq", gold);
    case VaultTypeIconKind::table: return symbols::icon(u"table_chart", gold);
    case VaultTypeIconKind::slideshow: return symbols::icon(u"slideshow", gold);
    case VaultTypeIconKind::note: return symbols::icon(u"sticky_note_2", gold);
    // Leaves the switch for the shared fallback below, which a kind without a case of its own
    // would also reach.
    case VaultTypeIconKind::document: break;
    }
    return symbols::icon(u"description", gold);
}
}  // namespace

QIcon vaultTypeIcon(const QString& contentType) { return vaultFilesIconOf(vaultTypeIconKind(contentType)); }
QIcon vaultItemIcon(const VaultItem& item) { return vaultFilesIconOf(vaultItemIconKind(item)); }

bool vaultLooksPdf(const QByteArray& bytes) { return bytes.size() >= 5 && bytes.startsWith("%PDF-"); }

bool vaultLooksJpeg(const QByteArray& bytes) {
    // The casts matter where char is signed: 0xFF would then read as -1 and never equal the
    // constant.
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

QCoro::Task<void> vaultOpenWithPhone(QWidget* context, di::ProviderContainer* container, QByteArray bytes,
                                     QString title, QString contentType) {
    // The page may be closed while the system opens the file, so the widget is watched weakly and
    // checked after the wait. The container is read only before it.
    QPointer<QWidget> alive(context);
    auto opener = container->read(platform::systemOpenerProvider);
    auto t = opener->openBytes(context, bytes, vaultFileName(title, contentType), contentType,
                               QStringLiteral("corvel_vault_open_"));
    const platform::OpenOutcome outcome = co_await std::move(t);
    if (!alive) co_return;
    // The desktop found no program for it: trying again changes nothing, a saved copy does.
    if (outcome == platform::OpenOutcome::failed)
        showAppSnack(alive, tr2(QStringLiteral(u"لا يوجد على هذا الجهاز برنامج يفتح هذا الملفّ. احفظ نسخة منه وافتحها بنفسك."),
                                QStringLiteral("No program on this computer opens this file. Save a copy and open it yourself.")));
    else if (outcome == platform::OpenOutcome::refused)
        showAppSnack(alive, vaultTryAgainText());
}

QCoro::Task<void> vaultSaveCopy(QWidget* context, di::ProviderContainer* container, QByteArray bytes, QString title,
                                QString contentType) {
    QPointer<QWidget> alive(context);
    auto picker = container->read(platform::filePickerProvider);
    auto t = picker->saveFile(context, vaultFileName(title, contentType), bytes, contentType);
    const std::optional<QString> path = co_await std::move(t);
    // Without a path nothing is said, so a cancelled dialog stays silent; the message also needs
    // the widget to be still there.
    if (path && alive) showAppSnack(alive, tr2(QStringLiteral(u"حُفظ الملفّ"), QStringLiteral("File saved")));
}

// The repository and id are held by value, which keeps both valid across the two waits. The
// address is requested anew on each call and used at once, and a failure in either step reaches
// the awaiting caller as an exception.
QCoro::Task<QByteArray> vaultItemBytes(std::shared_ptr<VaultRepository> repo, QString id, bool download) {
    auto u = repo->itemUrl(id, download);
    const QString url = co_await std::move(u);
    auto b = repo->fetchBytes(url);
    QByteArray bytes = co_await std::move(b);
    co_return bytes;
}
