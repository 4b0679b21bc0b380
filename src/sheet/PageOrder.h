#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::sheet {

// What Process reads from the settings dialog while the program runs: the
// order of the page's elements, whether the song's chords are listed sorted,
// and whether a modified Preview document is offered for saving first. The
// dialog's controls bind to this model; Process reads it at every build.
class PageOrder {
public:
    // The eleven element names, in the order a list lacking one gets it appended.
    static const QStringList &defaultOrder();

    // Section "Order" in file order (the key names are not looked at), each
    // line giving the text after its first "="; then the missing defaults.
    // When any was missing the section is rewritten at once. Also loads the
    // two check boxes ([Chords] Sorted, [Send] Save: ticked for "1").
    void load(settings::SettingsStore &ini);
    // The section "Order" as the file holds it now, without the defaults.
    static QStringList stored(const settings::SettingsStore &ini);

    // Appends every default that no entry equals (letter case ignored).
    // Returns true when something was appended.
    bool addToOrderList();

    // Erases the section "Order" and writes "1".."n" in list order.
    void writeInsertOrder(settings::SettingsStore &ini) const;

    // What the user arranged last; every build follows it, so a change shows
    // on the next Process without a restart.
    QStringList order;
    bool sorted = false;         // the library lists the song's chords sorted, not as they come
    bool saveOnProcess = false;  // a modified Preview document is offered for saving before it is rebuilt
};

}  // namespace tavrel::sheet
