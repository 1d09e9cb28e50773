#pragma once

// The pieces every market screen shares: texts, notes, messages, the error snack, the text
// sheet, the handling of a failed payment, links that open outside, the preview player.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/money/money_write.h"

class AppText;
class QLabel;
class ImageCache;
class QAbstractButton;
class QLayout;
class QVBoxLayout;
namespace di {
class ProviderContainer;
}
namespace platform {
class NetworkVideoPlayer;
}

namespace creator_ui {

inline const QColor kGold(0xD4, 0xB0, 0x74);
inline const QColor kWarn(0xE5, 0x9B, 0x47);
inline const QColor kMuted(0x9A, 0xA0, 0xAE);

QString genericFailure();
QString loadFailure();
QString boughtText();
QString sendLabel();

// Text in the market's type: `color` none keeps the look's text colour.
AppText* text(const QString& value, qreal size, int weight = 400, int maxLines = 1, std::optional<QColor> color = std::nullopt);
// A line that may hold the rating star: rich text with the star from the icon set.
QLabel* signText(const QString& value, qreal size, const QColor& color, Qt::Alignment alignment = Qt::AlignLeading);
// The rounded note panel (radius 14, small grey text).
QWidget* note(const QString& value);
QAbstractButton* goldButton(const QString& label, const QString& key, std::function<void()> action);
QAbstractButton* outlinedButton(const QString& label, const QString& key, std::function<void()> action, QStringView icon = {});
QAbstractButton* textButton(const QString& label, const QString& key, std::function<void()> action, QStringView icon = {});
// The centred message of an empty or failed list; the action's label defaults to "Retry".
QWidget* message(const QString& value, QStringView icon = {}, std::function<void()> action = {}, const QString& actionLabel = {},
                 const QString& key = {});
// A circular picture from an https address, else a person icon.
QWidget* avatar(di::ProviderContainer& c, const std::optional<QString>& url, int px);
void clear(QLayout* layout);
// Makes what `layout` holds anew by `build` (filter chips, a form's choices) with the keyboard
// kept on the control of the same name: the old controls are hidden first, so the keyboard is
// let go quietly, the new ones shown at once to take it back and scrolled into sight.
void remakeKeepingKeyboard(QLayout* layout, const std::function<void()>& build);
// Pages behind a row of checkable buttons, the first shown.
struct TabPage {
    QString label;
    QString key;
    QWidget* page;
};
QWidget* tabbedPages(const std::vector<TabPage>& pages);
// Loads a picture through the shared cache and hands it on while `owner` lives.
void loadPicture(QPointer<QObject> owner, std::shared_ptr<ImageCache> images, QString url, std::function<void(QImage)> done);

// The server's text for the failure in the current language, else `fallback`, as a snack.
void showCreatorError(QWidget* context, std::exception_ptr error, const QString& fallback);
// The one-field text sheet: the trimmed text once "Send" finds at least `minLength`
// characters; nothing when dismissed.
QCoro::Task<std::optional<QString>> askText(QWidget* context, QString hint, int minLength, QString title);

// The shortfall of a refused payment in minor units, at least one pound; none when the
// failure is not a short balance. `requiredMinor` stands in for a missing "requiredMinor".
std::optional<qint64> payShortfall(std::exception_ptr error, const QString& requiredMinor);
// Speaks a failed payment: a short balance offers a card top-up of the shortfall, a closed
// PIN prompt says nothing, a lost answer says so, anything else the server's text.
QCoro::Task<void> handlePayError(QPointer<QWidget> context, di::ProviderContainer* c, std::exception_ptr error, QString requiredMinor);

// Opens an address outside the application, only over https.
QCoro::Task<bool> openOutside(di::ProviderContainer* c, QString url);
// Asks for the clean file's link and opens it.
QCoro::Task<void> downloadClean(QPointer<QWidget> context, di::ProviderContainer* c, QString listingId);
// Hands a text to the desktop's sharing.
QCoro::Task<void> shareText(QPointer<QWidget> context, di::ProviderContainer* c, QString text);

// Pages of the market, pushed on the router.
void openClip(di::ProviderContainer& c, const QString& listingId);
void openCreatorPage(di::ProviderContainer& c, const QString& publicId);
void openRequest(di::ProviderContainer& c, const QString& requestId);
void openOffers(di::ProviderContainer& c);
void openListingFlow(di::ProviderContainer& c);

}  // namespace creator_ui

// A listing's watermarked preview: https only, looping; a spinner while it prepares and a
// video-off icon once it failed.
class ClipPreviewPlayer : public QWidget {
    Q_OBJECT
public:
    ClipPreviewPlayer(di::ProviderContainer& c, const QString& previewUrl, int height, QWidget* parent = nullptr);
    ~ClipPreviewPlayer() override;
    bool failed() const { return failed_; }
    bool playing() const { return playing_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::unique_ptr<platform::NetworkVideoPlayer> player_;
    QImage frame_;
    bool failed_ = false;
    bool playing_ = false;
};

// The new-payment question of this feature's money steps: the step and its amount, never an id.
QString creatorNewPaymentWords(const MoneyIntent& intent, const QDateTime& at);
