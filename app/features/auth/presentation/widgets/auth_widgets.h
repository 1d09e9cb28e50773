#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include <functional>

#include "app/core/widgets/app_spinner.h"
#include "app/core/widgets/app_card.h"
#include "app/core/phone/country_code.h"

class AppText;
class QVBoxLayout;
class QLabel;
struct AppTextStyle;

// A one-line editor that keeps only ASCII digits (Arabic-Indic digits become ASCII), cut to
// `maxLength` when it is above 0. Always left to right.
class DigitsLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitsLineEdit(int maxLength = 0, QWidget* parent = nullptr);

private:
    void filter();
    int maxDigits_;
};

// The dark rounded look of the code and PIN inputs.
void styleAuthInput(QLineEdit* editor);

// The frame of the sign-in pages: dark page, gold halo, a scrolling column that stretches
// its children, padded 20 at the sides and bottom and `top` at the top.
class AuthPageFrame : public QWidget {
    Q_OBJECT
public:
    explicit AuthPageFrame(int top, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }
    // A widget held above the scrolling content at the top end corner.
    void setCornerWidget(QWidget* w);
    // A widget held above the scrolling content at the top start corner.
    void setStartCornerWidget(QWidget* w);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void placeCorners();
    QVBoxLayout* column_;
    QWidget* corner_ = nullptr;
    QWidget* startCorner_ = nullptr;
};

// Small bold caption above a form row; letter-spaced only in left-to-right text.
AppText* makeAuthCaption(QWidget* parent = nullptr);
// Red error line of a form (12, weight 600), hidden while empty.
AppText* makeAuthErrorLine(QWidget* parent = nullptr);
void setAuthErrorLine(AppText* line, const std::optional<QString>& text);

// The dial prefix, a thin divider and the digits-only number input inside a card.
class PhoneField : public AppCard {
    Q_OBJECT
public:
    explicit PhoneField(QWidget* parent = nullptr);
    void setCountry(CountryCode country);
    void setHint(const QString& hint);
    DigitsLineEdit* editor() const { return editor_; }

private:
    QLabel* prefix_;
    DigitsLineEdit* editor_;
};

// One pill per country (Egypt, Saudi Arabia), half of the width each.
class CountrySelector : public QWidget {
    Q_OBJECT
public:
    explicit CountrySelector(std::function<void(CountryCode)> onChanged, QWidget* parent = nullptr);
    void setSelected(CountryCode country);
    CountryCode selected() const { return selected_; }
    void retranslate();

private:
    std::function<void(CountryCode)> onChanged_;
    CountryCode selected_ = CountryCode::eg;
    QList<QAbstractButton*> pills_;
};

// Switches to the other language: "English" in Arabic, "العربية" in English.
class LanguageToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LanguageToggleButton(QWidget* parent = nullptr);
    QString targetCode() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString active_ = QStringLiteral("ar");
};

// A gold text link (13, weight 600, at most two lines); grey and inert without an action.
class AuthLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    AuthLinkButton(const QString& label, std::function<void()> action = {}, QWidget* parent = nullptr);
    void setAction(std::function<void()> action);
    // The text, laid out again for its new width.
    void setLabel(const QString& label);
    bool hasAction() const { return bool(action_); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void()> action_;
};

// Full-width, gold outline at 55 %, dark fill, gold label (15, weight 800).
class OutlinedAuthButton : public QAbstractButton {
    Q_OBJECT
public:
    OutlinedAuthButton(const QString& label, std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void()> action_;
};

// Back arrow with the tooltip "Back".
class AuthBackButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AuthBackButton(std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent*) override;
};

// A small turning gold ring.
class AuthSpinner : public AppSpinner {
    Q_OBJECT
public:
    explicit AuthSpinner(int size = 28, QWidget* parent = nullptr);
};
