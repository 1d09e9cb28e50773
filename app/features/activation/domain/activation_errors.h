#pragma once

// One short client code per failure, printed as "<Type>(<code>)".

#include <QString>

#include <stdexcept>

class ActivationCodedError : public std::runtime_error {
public:
    ActivationCodedError(const char* type, QString code)
        : std::runtime_error((QString::fromLatin1(type) + QLatin1Char('(') + code + QLatin1Char(')')).toStdString()), code_(std::move(code)) {}
    const QString& code() const { return code_; }

private:
    QString code_;
};

#define ACTIVATION_CODED_ERROR(Name) \
    class Name : public ActivationCodedError { \
    public: \
        explicit Name(QString code) : ActivationCodedError(#Name, std::move(code)) {} \
    };

ACTIVATION_CODED_ERROR(ActivationException)
ACTIVATION_CODED_ERROR(FreePlanEligibilityException)
ACTIVATION_CODED_ERROR(FreePlanLineException)

#undef ACTIVATION_CODED_ERROR
