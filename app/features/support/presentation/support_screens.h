#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "app/core/di/provider_scope.h"
#include "app/features/support/data/support_records.h"

class AppText;
class GoldCtaButton;
class ModalOverlay;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// Opens `content` as a full page over `context`'s window, with a back button; the overlay
// ends with the value the content closes it with.
ModalOverlay* openSupportPage(QWidget* context, QWidget* content);

// The user's complaints and the way to file one.
class ComplaintsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ComplaintsScreen(di::ProviderContainer& c, QWidget* parent = nullptr);
    QCoro::Task<> fileNew();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild(const di::AsyncValue<AccountComplaintsDto>& v);
    di::ProviderContainer* container_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    di::Bindings bindings_{this};
};

// The form of a new complaint; closes its overlay with the reference once filed.
class NewComplaintScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 2000;
    explicit NewComplaintScreen(std::shared_ptr<HttpClient> client, bool samples, QWidget* parent = nullptr);
    void chooseTopic(const QString& code);
    bool canSend() const;
    QString errorText() const;
    QPlainTextEdit* bodyField() const { return body_; }
    QCoro::Task<> send();

Q_SIGNALS:
    void filed(const QString& reference);

private:
    void refresh();
    std::shared_ptr<HttpClient> client_;
    bool samples_;
    std::optional<QString> topic_;
    bool busy_ = false;
    std::vector<QPushButton*> chips_;
    QPlainTextEdit* body_;
    AppText* error_;
    GoldCtaButton* sendButton_;
};

// The arbitration fee's note: its lowest and highest pound texts in the sentence.
QString arbitrationFeeNote(const AccountFeesDto& f);

class FeesScreen : public QWidget {
    Q_OBJECT
public:
    explicit FeesScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild(const di::AsyncValue<AccountFeesDto>& v);
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    di::Bindings bindings_{this};
};

class RegionStatusScreen : public QWidget {
    Q_OBJECT
public:
    explicit RegionStatusScreen(di::ProviderContainer& c, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild(const di::AsyncValue<std::vector<MyRegionStatus>>& v);
    di::ProviderContainer* container_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    di::Bindings bindings_{this};
};
