#pragma once

#include <QString>
#include <exception>
#include <string>

namespace tavrel {

// The one exception type our own code throws. A command that fails ends with
// one of these; the command boundary shows its text and the program goes on.
class Error : public std::exception {
public:
    explicit Error(QString message, QString className = QStringLiteral("Exception"))
        : m_message(std::move(message)), m_className(std::move(className)),
          m_utf8(m_message.toStdString()) {}

    const QString &message() const noexcept { return m_message; }
    // The kind of failure, as the chord player reports it ("EConvertError", ...).
    const QString &className() const noexcept { return m_className; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    QString m_className;
    std::string m_utf8;
};

// A text that should have been a whole number was not.
inline Error conversionError(const QString &text) {
    return Error(QStringLiteral("'%1' is not a valid integer value").arg(text),
                 QStringLiteral("EConvertError"));
}

// A list was asked for an entry it does not have. The class tells a line
// list ("EStringListError") from a list box ("EListError").
inline Error listIndexError(int index, QString className = QStringLiteral("EStringListError")) {
    return Error(QStringLiteral("List index out of bounds (%1)").arg(index), std::move(className));
}

namespace platform {

// The text a failure shows the user, whatever was thrown: our own message,
// a standard exception's what(), or a fixed text for anything else.
// Call it from a catch block with std::current_exception().
inline QString errorText(const std::exception_ptr &failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

}  // namespace platform
}  // namespace tavrel
