/*
 * Implements sharing on the desktop without a system share sheet: text goes to the clipboard, and
 * files are copied into a folder the user picks. Both paths confirm with a short message when
 * there is a widget to show it on. Files pass through the name rules of PrivateFiles and are
 * created exclusively.
 */
#include "app/platform/share_service.h"
#include "app/platform/platform_failure.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <memory>

#include "app/core/l10n/runtime_localizations.h"
#include "app/core/widgets/app_snack.h"
#include "app/platform/clipboard_service.h"
#include "app/platform/exclusive_file.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_error.h"
#include "app/platform/platform_providers.h"
#include "app/platform/private_files.h"

namespace platform {

QString sharedTextCopiedMessage() { return tr2(QStringLiteral("نُسخ إلى الحافظة"), QStringLiteral("Copied to the clipboard")); }

// One file gets a sentence without a number; other counts put the number in the text.
QString sharedFilesSavedMessage(int count) {
    if (count == 1) return tr2(QStringLiteral("حُفظ الملفّ في المجلّد"), QStringLiteral("File saved to the folder"));
    return tr2(QStringLiteral("حُفظت الملفّات في المجلّد (%1)").arg(count),
               QStringLiteral("%1 files saved to the folder").arg(count));
}

namespace {

class DesktopShareService : public ShareService {
public:
    DesktopShareService(std::shared_ptr<ClipboardService> clipboard, std::shared_ptr<FilePicker> picker)
        : clipboard_(std::move(clipboard)), picker_(std::move(picker)) {}

    // Finishes without suspending, and without a `context` the text is still copied but no message
    // appears.
    QCoro::Task<ShareOutcome> shareText(QWidget* context, QString text, QString) override {
        clipboard_->setText(text);
        if (context) showAppSnack(context, sharedTextCopiedMessage());
        co_return ShareOutcome::shared;
    }

    QCoro::Task<ShareOutcome> shareFiles(QWidget* context, QList<SharedFile> files, QString) override {
        if (files.isEmpty()) throw PlatformError(QString::fromLatin1(codes::kFailed), QStringLiteral("no files to share"));
        // The widget may be closed while the folder dialog is open, so it is tracked and tested
        // again before the message.
        QPointer<QWidget> ctx(context);
        // Keeps the picker alive across the wait, independent of this object.
        auto picker = picker_;
        const std::optional<QString> folder =
            co_await picker->pickFolder(context, tr2(QStringLiteral("اختر مجلّدًا للحفظ"), QStringLiteral("Choose a folder to save to")));
        if (!folder) co_return ShareOutcome::dismissed;
        int saved = 0;
        for (const SharedFile& f : files) {
            QFile in(f.path);
            // One unreadable file ends the whole share with an exception; copies made before it
            // stay in the folder.
            if (!in.open(QIODevice::ReadOnly))
                throwServiceFailure(QStringLiteral("cannot read %1").arg(f.path));
            const QByteArray bytes = in.readAll();
            // The given name comes first, then the name in the path, and "file" if neither is
            // usable. A given "../a.txt" is saved as ".._a.txt", inside the chosen folder.
            const QString name = PrivateFiles::safeNameOr(f.name.isEmpty() ? QFileInfo(f.path).fileName() : f.name,
                                                          QStringLiteral("file"));
            // Readable by the user's other programs, never executable.
            writeExclusiveFile(*folder, name, bytes, 0644);
            ++saved;
        }
        // Reached only when each file was written, so the count equals the length of the list.
        if (ctx) showAppSnack(ctx, sharedFilesSavedMessage(saved));
        co_return ShareOutcome::shared;
    }

private:
    std::shared_ptr<ClipboardService> clipboard_;
    std::shared_ptr<FilePicker> picker_;
};

}  // namespace

std::shared_ptr<ShareService> createDesktopShareService(std::shared_ptr<ClipboardService> clipboard,
                                                        std::shared_ptr<FilePicker> picker) {
    // Callers see only the interface, as the class is local to this source file.
    return std::make_shared<DesktopShareService>(std::move(clipboard), std::move(picker));
}

}  // namespace platform
