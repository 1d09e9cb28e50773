#pragma once

// The money model's pages beyond the send page and the deal release: the deal page's funding
// from the wallet and by card, its refund and its amendment approval (each on a deal of its
// own), the company's withdrawal sheet (two withdrawals of different amounts), the clip
// purchase and the eSIM number hold. The world dispatches to these: how each page is built,
// pressed by its visible controls, what its dialogs are answered with, what it shows when done,
// and the loopback server's reads and routes for it.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HttpClient;
class ModalOverlay;
class QAbstractButton;
class QWidget;
struct FakeReply;
struct FakeRequest;
namespace di {
class ProviderContainer;
struct Override;
}

namespace money_model {

enum class Page { send, deal, fund, refund, amend, settle, clip, card, esim };
inline constexpr int kPageKinds = 9;

namespace pages {

// The page's name in a printed step, and its code in the replay corpus.
std::string wordsOf(Page p);
const char* codeOf(Page p);
std::optional<Page> ofCode(const std::string& code);

// Which payment a press of the page makes: the route the server books it under (one per
// payment the user can ask for) and its amount in minor units.
QString routeOf(Page p, int amount);
qint64 minorOf(Page p, int amount);
// The question's own words for a new payment of the page's step (empty: none asked for).
QString againWordsOf(Page p);
// What the question must name besides the amount (the step as the user knows it).
QString stepWordsOf(Page p);

// A keyed money write the loopback server books: its route and key; nothing for other requests.
struct Write {
    QString route;
    QString key;
};
std::optional<Write> writeOf(const FakeRequest& r);
// The answer to a booked (or a repeated) write.
QByteArray goodReplyOf(const QString& route);

// The reads of these pages. `booked(route)` says whether the server booked that route's
// payment for the signed-in user (and notes that the running program read it).
std::optional<FakeReply> serveRead(const FakeRequest& r, bool readsFail, const std::function<bool(const QString& route)>& booked);
// The writes answered without a booking of their own: the card checkout asked for under a key
// (its address carries the key, and the payment is made, or not, once the page opens it) and
// the eSIM hold's confirmation.
std::optional<FakeReply> serveUnbooked(const FakeRequest& r);

// The container's overrides these pages need over the shared client. `opened(key)` runs when
// the page opens the card checkout of that key (the user is at the checkout).
void addOverrides(std::vector<di::Override>& overrides, const std::shared_ptr<HttpClient>& client,
                  std::function<void(const QString& key)> opened);

// Builds the page into `window` (shown, the size of a phone).
void build(Page p, di::ProviderContainer& c, QWidget* window);
// Fills in the payment `amount` asks for and returns the action that makes it, once it can be
// pressed (`pressedAmount` is set to the amount the action pays); null when there is none.
QAbstractButton* actionOf(Page p, QWidget* window, int amount, int* pressedAmount);
// The page's own dialogs on the way to the write: a choice to make (the funding source; at the
// card checkout's wait, "I've completed the payment" when `waitsForIt`, else "Close") or a
// confirmation; null for the world's own (the questions, the PIN).
QAbstractButton* choiceIn(Page p, ModalOverlay* o, bool waitsForIt);
QAbstractButton* confirmIn(Page p, ModalOverlay* o);
// Whether the page is still working (its action cannot be pressed yet for a reason of its own).
bool busy(Page p, QWidget* window);
// The page says its payment was made.
bool showsDone(Page p, QWidget* window);
// How the page's words for a lost answer begin, where it has words of its own (else empty).
QString lostWordsOf(Page p);

}  // namespace pages
}  // namespace money_model
