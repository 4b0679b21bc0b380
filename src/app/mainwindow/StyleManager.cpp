#include "StyleManager.h"

#include "platform/Error.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleFactory>

namespace tavrel::app {

const QString StyleManager::kBuiltIn = QStringLiteral("Windows");

namespace {

// Comments, quoted strings and braces must all close, and braces never go
// below zero: enough to refuse a truncated or mangled sheet before Qt
// silently ignores half of it.
bool sheetIsBalanced(const QString &sheet) {
    int depth = 0;
    const qsizetype n = sheet.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sheet[i];
        if (c == u'/' && i + 1 < n && sheet[i + 1] == u'*') {
            const qsizetype end = sheet.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 1;
        } else if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < n && sheet[j] != c && sheet[j] != u'\n')
                j += sheet[j] == u'\\' ? 2 : 1;
            if (j >= n || sheet[j] != c)
                return false;
            i = j;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

bool readSheet(const QString &fileName, QString *sheet, QString *name) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // One byte past the limit is read so that a file of exactly 4 MiB is told apart from a larger
    // one.
    const QByteArray bytes = f.read(4 * 1024 * 1024 + 1);
    if (bytes.size() > 4 * 1024 * 1024)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return false;
    static const QRegularExpression head(
        QStringLiteral(R"(^\x{FEFF}?[ \t]*/\*[ \t]*Style:[ \t]*([^\r\n*]*?)[ \t]*\*/[ \t]*(\r\n|\r|\n|$))"));
    const QRegularExpressionMatch m = head.match(text);
    if (!m.hasMatch() || m.captured(1).isEmpty() || !sheetIsBalanced(text))
        return false;
    if (sheet)
        *sheet = text;
    if (name)
        *name = m.captured(1);
    return true;
}

}  // namespace

// The built-in entry's empty sheet means applying it clears any sheet set before.
StyleManager::StyleManager() : m_order{kBuiltIn}, m_active(kBuiltIn) { m_sheets.insert(kBuiltIn, QString()); }

bool StyleManager::isValidStyle(const QString &fileName, QString *styleName) {
    return readSheet(fileName, nullptr, styleName);
}

bool StyleManager::isRegistered(const QString &name) const {
    return m_order.contains(name, Qt::CaseInsensitive);
}

void StyleManager::loadFromFile(const QString &fileName) {
    if (!loadIfStyle(fileName))
        throw Error(QStringLiteral("the Style is not valid"));
}

bool StyleManager::loadIfStyle(const QString &fileName) {
    QString sheet, name;
    if (!readSheet(fileName, &sheet, &name))
        return false;
    // A name clash throws instead of returning false, so callers can tell it from a file that is
    // not a style.
    if (isRegistered(name))
        throw Error(QStringLiteral("Style '%1' already registered").arg(name));
    m_order.append(name);
    m_sheets.insert(name, sheet);
    return true;
}

void StyleManager::setStyle(const QString &name) {
    for (const QString &n : m_order)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            m_active = n;
            return;
        }
    throw Error(QStringLiteral("Style '%1' not found").arg(name));
}

QString StyleManager::sheetOf(const QString &name) const {
    for (auto it = m_sheets.cbegin(); it != m_sheets.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

void StyleManager::applyToApplication() const {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // The sheet is applied over the Fusion style, which is created only when another style is in
    // use.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app->setStyleSheet(sheetOf(m_active));
}

}  // namespace tavrel::app
