#pragma once

// What the arbitrator screens share: texts and buttons in the workspace look, a scrolling page
// body that shows loading, a message or a column of content, the case summary, and the one
// runner of a write (`runArbitratorWrite`).

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

#include "app/features/arbitration/domain/arbitration_records.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QScrollArea;
class QVBoxLayout;
class GoldCtaButton;
namespace di {
class ProviderContainer;
}

namespace arbitration {

enum class ArbTone { main, muted, gold };

QLabel* arbText(const QString& value, bool bold = false, ArbTone tone = ArbTone::main, const QString& key = {});
QPushButton* arbOutlinedButton(const QString& key, const QString& label, const QString& icon = {});
GoldCtaButton* arbFilledButton(const QString& key, const QString& label);
// The refresh action of a page's bar.
QToolButton* arbRefreshButton(QWidget* page, std::function<void()> refresh);

// The page body: a centred spinner, one line of text, or the content `fill` adds; the lead
// widgets given at construction stay above whatever is shown.
class ArbPageBody : public QWidget {
    Q_OBJECT
public:
    explicit ArbPageBody(QWidget* parent = nullptr);
    QVBoxLayout* lead() const { return lead_; }
    // Below whatever is shown; kept across every show.
    QVBoxLayout* tail() const { return tail_; }
    void showLoading();
    void showLine(const QString& text, const QString& key = QStringLiteral("arbMessage"));
    // The error presentation: the arbitrator text of the failure, else the generic text.
    void showError(std::exception_ptr error);
    void showContent(const std::function<void(QVBoxLayout*)>& fill);
    QScrollArea* scrollArea() const { return scroll_; }

private:
    void clear();
    QScrollArea* scroll_;
    QVBoxLayout* lead_;
    QVBoxLayout* column_;
    QVBoxLayout* tail_;
};

// The case's description, amount, category and opening date.
QWidget* buildCaseSummary(const ArbitrationCase& c);
// The panel title of a case: its category, else "Case file".
QString caseTitle(const ArbitrationCase& c);

// Runs one write of an arbitrator screen: the message bar is taken from `context` before
// anything is awaited; on success `after` runs (the invalidations) and `success` shows; any
// failure shows its text and nothing is invalidated. True on success.
QCoro::Task<bool> runArbitratorWrite(QWidget* context, std::function<QCoro::Task<void>()> write, QString success,
                                     std::function<void()> after);

// A labelled free-text input: one line, or a box growing between the given numbers of lines.
// The edit itself carries `key`.
class ArbTextInput : public QWidget {
    Q_OBJECT
public:
    ArbTextInput(const QString& key, const QString& label, int minLines, int maxLines, QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);
    // At most this many characters can be typed (0: no limit).
    void setMaxLength(int characters);

Q_SIGNALS:
    void changed();

private:
    void fit();
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* box_ = nullptr;
    int minLines_;
    int maxLines_;
    int maxLength_ = 0;
};

}  // namespace arbitration
