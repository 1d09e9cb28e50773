#pragma once

// The account photo from the desktop's file dialog: JPEG, PNG or WebP, at most 5 MiB.

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "app/core/di/provider_container.h"
#include "app/features/profile/account/domain/picked_image.h"
#include "app/platform/file_picker.h"

class QWidget;

inline constexpr qint64 kAccountAvatarMaxBytes = 5242880;

// The picked file as an upload-ready image; throws AccountAvatarException.
account::PickedImage accountAvatarImageFrom(const platform::PickedFile& file);

class AccountAvatarPicker {
public:
    virtual ~AccountAvatarPicker() = default;
    // Nothing when the user cancels; throws AccountAvatarException.
    virtual QCoro::Task<std::optional<account::PickedImage>> pickImage(QWidget* context) = 0;
};

class FilePickerAccountAvatarPicker : public AccountAvatarPicker {
public:
    explicit FilePickerAccountAvatarPicker(std::shared_ptr<platform::FilePicker> files) : files_(std::move(files)) {}
    QCoro::Task<std::optional<account::PickedImage>> pickImage(QWidget* context) override;

private:
    std::shared_ptr<platform::FilePicker> files_;
};

std::shared_ptr<AccountAvatarPicker> buildAccountAvatarPicker(di::Ref& ref);
extern const di::Provider<std::shared_ptr<AccountAvatarPicker>> accountAvatarPickerProvider;
