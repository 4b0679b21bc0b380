/*
 * Converts capo positions to the texts a capo list shows and back, finding a text by its place in
 * the list of positions 0 to 10.
 */
#include "songtext/SongHeader.h"

namespace tavrel::songtext {

namespace {
constexpr int kHighestCapo = 10;
}

QStringList capoItems()
{
    QStringList items;
    for (int i = 0; i <= kHighestCapo; ++i)
        items.append(capoText(i));
    return items;
}

QString capoText(Capo capo)
{
    return capo ? QStringLiteral("Capo %1").arg(*capo) : QString();
}

Capo capoFromText(const QString &text)
{
    const qsizetype i = capoItems().indexOf(text);
    // A text missing from the list, such as "Capo 11", gives an empty Capo; "Capo 3" sits at index
    // 3 and gives 3.
    return i < 0 ? Capo() : Capo(static_cast<int>(i));
}

}  // namespace tavrel::songtext
