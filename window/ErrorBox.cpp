#include "ErrorBox.h"

#include "wrapper/DeviceWrapper.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr qsizetype kQuotedCharacters = 100;
constexpr qsizetype kMessageCharacters = 1000;

// A text's length in characters, a character outside the Basic Multilingual Plane counting once.
qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text.at(i).isLowSurrogate())
            ++count;
    return count;
}

// The first `count` characters of `text`, which has more.
QString leadingCharacters(const QString& text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype seen = 0; seen < count; ++seen)
        end += text.at(end).isHighSurrogate() ? 2 : 1;
    return text.left(end);
}

QString conversionMessage(const std::string& quoted)
{
    const QString text = QString::fromStdString(quoted);
    const qsizetype length = characterCount(text);
    if (length <= kQuotedCharacters)
        return QStringLiteral("'%1' is not a valid integer value").arg(text);
    // One arg() call: a quoted "%2" stays as it is.
    return QStringLiteral("'%1%2' (%3 characters) is not a valid integer value")
        .arg(leadingCharacters(text, kQuotedCharacters), QChar(0x2026), QString::number(length));
}

// The bytes as UTF-8 when they are that, else in the local 8-bit code page when it reads them
// back to the same bytes, else as Latin-1, which reads any bytes.
QString decoded(const QByteArray& bytes)
{
    const QString utf8 = QString::fromUtf8(bytes);
    if (utf8.toUtf8() == bytes)
        return utf8;
    const QString local = QString::fromLocal8Bit(bytes);
    if (local.toLocal8Bit() == bytes)
        return local;
    return QString::fromLatin1(bytes);
}

QString exceptionMessage(const char* what)
{
    if (what == nullptr)
        return unknownErrorMessage();
    const QString text = decoded(QByteArray(what));
    const qsizetype length = characterCount(text);
    if (length <= kMessageCharacters)
        return text;
    return QStringLiteral("%1%2 (%3 characters)")
        .arg(leadingCharacters(text, kMessageCharacters), QChar(0x2026), QString::number(length));
}

} // namespace

void showErrorBox(QWidget* parent, const QString& message)
{
    const QString title = QGuiApplication::applicationDisplayName();
    const QString text = message + QLatin1Char('.');
#ifdef Q_OS_WIN
    // On the Windows desktop the box is the system's own, as Windows programs show their errors:
    // its sound, its look, Ctrl+C copies its text. Modal for the window it belongs to.
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        const HWND owner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
        MessageBoxW(owner, reinterpret_cast<const wchar_t*>(text.utf16()),
                    reinterpret_cast<const wchar_t*>(title.utf16()), MB_OK | MB_ICONERROR);
        return;
    }
#endif
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

QString errorMessage(const std::exception_ptr& error) noexcept
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ConversionError& conversion) {
        try {
            return conversionMessage(conversion.text());
        } catch (...) {
        }
    } catch (const std::exception& exception) {
        try {
            return exceptionMessage(exception.what());
        } catch (...) {
        }
    } catch (...) {
    }
    // No message, or none could be made (memory ran out).
    return unknownErrorMessage();
}

QString unknownErrorMessage()
{
    return QStringLiteral("The operation stopped with an error that gives no message");
}
