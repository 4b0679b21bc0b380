#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavrel::app {

// The interface styles: a style is a Qt style sheet file whose first line
// names it in a comment, "/* Style: Name */". "Windows" is built in: the
// Fusion look with no sheet. Registration and selection are kept apart from
// QApplication so that they can be tested without touching the running look.
class StyleManager {
public:
    static const QString kBuiltIn;  // "Windows"

    StyleManager();

    // True when the file can be read and holds a style: the naming comment on
    // its first line and a sheet whose comments, strings and braces all close.
    static bool isValidStyle(const QString &fileName, QString *styleName = nullptr);
    // Registers the file's style; a name already registered is an error
    // ("Style '%s' already registered"), as is a file that is not a style.
    void loadFromFile(const QString &fileName);
    // The same from a single read of the file, for a folder of candidates:
    // false, with nothing registered, when the file is not a style.
    bool loadIfStyle(const QString &fileName);
    // Makes a registered style current; an unknown name is an error
    // ("Style '%s' not found") and leaves the current style as it was.
    void setStyle(const QString &name);

    // Registered names: the built-in one first, then in the order registered.
    QStringList styleNames() const { return m_order; }
    bool isRegistered(const QString &name) const;
    QString activeStyle() const { return m_active; }
    // The sheet of a registered style ("" for the built-in one).
    QString sheetOf(const QString &name) const;

    // Applies the current style to the application: Fusion plus its sheet.
    void applyToApplication() const;

private:
    QStringList m_order;
    QMap<QString, QString> m_sheets;  // keyed by the name as registered
    QString m_active;
};

}  // namespace tavrel::app
