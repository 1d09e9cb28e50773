#pragma once

// The pieces the account sheets share: a labelled one-line field and the sheet's texts.

#include <QString>
#include <QWidget>

class AppNameLineEdit;
class AppText;
class QVBoxLayout;

// A filled one-line field with its label above and an optional hint line below.
class AccountSheetField : public QWidget {
    Q_OBJECT
public:
    AccountSheetField(const QString& key, const QString& label, const QString& hint, int maxLength, bool leftToRight,
                      QWidget* parent = nullptr);
    AppNameLineEdit* editor() const { return editor_; }
    QString text() const;
    void setText(const QString& text);

private:
    AppNameLineEdit* editor_;
};

AppText* accountSheetTitle(const QString& text, QWidget* parent);
AppText* accountSheetBody(const QString& text, QWidget* parent);
inline constexpr QRgb kAccountSheetBackground = 0xFF1D1A24;
