#include "songtext/SongHeader.h"

namespace tavrel::songtext {

QStringList capoItems()
{
    QStringList items;
    for (int i = 0; i <= 10; ++i)
        items.append(QStringLiteral("Capo %1").arg(i));
    return items;
}

int FindComboItem(const QString &text, const QStringList &items)
{
    const qsizetype i = items.indexOf(text);
    return static_cast<int>(i < 0 ? items.size() : i);
}

}  // namespace tavrel::songtext
