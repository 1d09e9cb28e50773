#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppRouter;
class QHBoxLayout;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}

// The router of the container, or null (scenes and tests run without one).
AppRouter* ledgerRouter(di::ProviderContainer& container);
// Pushes a location; `onReturn` runs once when that page has left the stack, while
// `guard` lives.
void ledgerPushThen(di::ProviderContainer& container, const QString& location, QObject* guard,
                    std::function<void()> onReturn);
void ledgerPop(di::ProviderContainer& container);

// The top bar of a ledger screen: back, title, optional subtitle, trailing controls.
class LedgerAppBar : public QWidget {
    Q_OBJECT
public:
    LedgerAppBar(di::ProviderContainer& container, const QString& title, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);  // hidden when empty
    QString title() const { return title_->text(); }
    QString subtitle() const { return subtitle_->isVisible() || !subtitle_->text().isEmpty() ? subtitle_->text() : QString(); }
    QHBoxLayout* trailing() const { return trailing_; }

private:
    QLabel* title_;
    QLabel* subtitle_;
    QHBoxLayout* trailing_;
};

// A page of a ledger screen: chat-palette background, app bar, body.
QWidget* ledgerScreenPage(QWidget* screen, LedgerAppBar* bar, QWidget* body, QWidget* bottom = nullptr);

// A scrolling column; `content` receives the rows.
QWidget* ledgerScrollColumn(QVBoxLayout** content);
void ledgerClearLayout(QVBoxLayout* layout);
// A centred text (or progress) body.
// `icon` names an icon of the set shown above the text.
QWidget* ledgerCentred(const QString& text, QStringView icon = {});
