#pragma once

#include <QString>

namespace platform {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

class QtClipboardService : public ClipboardService {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

}  // namespace platform
