#pragma once

// What the marketer screens share: the workspace frame with a refresh button, the state
// slot (loading, failure, empty, content) and the colours.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace di {
class ProviderContainer;
}

namespace marketer {

inline constexpr QRgb kTeal = 0xFF4DD2B5;
inline constexpr QRgb kAmber = 0xFFE59B47;
inline constexpr QRgb kGrey = 0xFF8A8F9C;

// "ar" or "en", for the server's refusal texts.
QString refusalLanguage();
// The server's text for a failure, else the feature's load failure text.
QString failureText(std::exception_ptr error);

// A workspace page whose body is one slot that shows a state at a time.
class MarketerPage : public QWidget {
    Q_OBJECT
public:
    MarketerPage(di::ProviderContainer& c, const QString& title, const QString& currentKey, std::function<void()> refresh,
                 QWidget* parent = nullptr);
    void showLoading();
    // The centred block with the message; a "Retry" button when `retry` is set.
    void showMessage(const QString& message, const QString& icon, std::function<void()> retry, const QString& name);
    void showContent(QWidget* content);

private:
    QVBoxLayout* slot_ = nullptr;
    QWidget* body_ = nullptr;
};

}  // namespace marketer
