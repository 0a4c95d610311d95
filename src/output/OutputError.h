#pragma once
// The one error type of the spreadsheet output. The output layer handles
// no error itself: it throws this, and the screen that started the report
// decides what the user sees (most reports just end).
#include <QString>
#include <stdexcept>

namespace kavro {

class OutputError : public std::runtime_error {
public:
    explicit OutputError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

}  // namespace kavro
