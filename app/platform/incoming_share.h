#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/di/provider_container.h"
#include "app/core/di/state_notifier.h"
#include "engine/encodable_value.h"

namespace platform {
class PrivateFiles;
}

struct IncomingShareFile {
    QString path;
    QString filename = QStringLiteral("shared-file");
    QString mimeType = QStringLiteral("application/octet-stream");
    bool operator==(const IncomingShareFile&) const = default;
    // Throws IncomingShareFormatError for a missing or blank path.
    static IncomingShareFile fromPlatform(const engine::EncodableValue& value);
};

struct IncomingSharePayload {
    std::optional<QString> text;
    std::vector<IncomingShareFile> files;
    bool hasText() const { return text && !text->trimmed().isEmpty(); }
    bool isEmpty() const { return !hasText() && files.empty(); }
    bool operator==(const IncomingSharePayload&) const = default;
    // Throws IncomingShareFormatError when the value is not a map.
    static IncomingSharePayload fromPlatform(const engine::EncodableValue& value);
};

class IncomingShareFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kIncomingShareChannel = "com.corvelpay.app/incoming_share";

// The one pending share (text and files) a conversation may send. Files are deleted only
// when they lie inside the application's private folder; a path that merely names a file
// elsewhere is never touched.
class IncomingShareController : public di::StateNotifier<std::optional<IncomingSharePayload>> {
public:
    explicit IncomingShareController(std::shared_ptr<platform::PrivateFiles> files)
        : StateNotifier(std::nullopt), files_(std::move(files)) {}

    void offerText(const QString& text);
    void offerFiles(std::vector<IncomingShareFile> files);
    void consume();
    void consumeText();
    void consumeFile(const IncomingShareFile& file);
    // A payload from the platform (the "sharedContent" call or the pending share's reply).
    void setPlatformPayload(const engine::EncodableValue& value);
    // Asks the platform for a share waiting since start-up; a missing handler is ignored.
    QCoro::Task<> loadPending();

private:
    void deleteQuietly(const QString& path) const;
    std::shared_ptr<platform::PrivateFiles> files_;
};

std::shared_ptr<IncomingShareController> buildIncomingShareController(di::Ref& ref);
extern const di::StateNotifierProvider<IncomingShareController> incomingShareProvider;
