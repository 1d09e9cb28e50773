#pragma once

#include <QString>

namespace platform {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
    // A secret (a code to pass on): marked so clipboard managers and history keep no copy.
    virtual void setSensitiveText(const QString& text) { setText(text); }
};

class QtClipboardService : public ClipboardService {
public:
    void setText(const QString& text) override;
    QString text() const override;
    void setSensitiveText(const QString& text) override;
};

}  // namespace platform
