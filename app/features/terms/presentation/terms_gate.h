#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <optional>

#include "app/features/terms/data/terms_repository.h"

class AppText;
class GoldCtaButton;
class QCheckBox;
class QTextEdit;
namespace di {
class ProviderContainer;
}

// The acceptance page of one document; a new version of the same document keeps the tick.
class TermsScreen : public QWidget {
    Q_OBJECT
public:
    TermsScreen(QString doc, AccountTermsDto terms, QWidget* parent = nullptr);

    const QString& doc() const { return doc_; }
    const AccountTermsDto& terms() const { return terms_; }
    void setTerms(AccountTermsDto terms);
    void accept();
    bool isBusy() const { return busy_; }

private:
    static QCoro::Task<> acceptTask(QPointer<TermsScreen> self, di::ProviderContainer* container, QString version,
                                    QString doc);
    void finishAccept(const std::optional<QString>& failure);
    void retranslate();
    void refresh();

    QString doc_;
    AccountTermsDto terms_;
    bool busy_ = false;
    std::optional<QString> error_;
    AppText* title_;
    AppText* intro_;
    QTextEdit* body_;
    QCheckBox* tick_;
    AppText* errorLine_;
    GoldCtaButton* acceptButton_;
};

// Shows the acceptance page in place of everything below it while a document is pending;
// while the check loads, after a failure or when nothing is pending, shows its child.
class TermsGate : public QStackedWidget {
    Q_OBJECT
public:
    explicit TermsGate(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }
    TermsScreen* termsScreen() const { return screen_; }

private:
    void apply(const std::optional<PendingTerms>& pending);

    QWidget* child_;
    QPointer<TermsScreen> screen_;
};
