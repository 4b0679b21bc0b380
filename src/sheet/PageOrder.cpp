#include "PageOrder.h"

#include "platform/Error.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace tavrel::sheet {

namespace keys = settings::keys;

namespace {
const QString kOrder = keys::section::Order;
const settings::Setting<bool> kChordsSorted(keys::section::Chords, keys::chords::Sorted, false,
                                            settings::format::OneIsOn);
const settings::Setting<bool> kSaveOnProcess(keys::section::Send, keys::send::Save, false, settings::format::OneIsOn);

platform::IniFile &configOf(const settings::SettingsStore &ini) {
    platform::IniFile *file = ini.iniFile();
    if (!file)
        throw Error(QStringLiteral("The settings file is not open."));
    return *file;
}
}  // namespace

const QStringList &PageOrder::defaultOrder() {
    static const QStringList names{
        QStringLiteral("Title"),      QStringLiteral("Author"),       QStringLiteral("Key"),
        QStringLiteral("CCLI Member#"), QStringLiteral("CCLI Song#"), QStringLiteral("Song Body"),
        QStringLiteral("Diagrams"),   QStringLiteral("User Define"),  QStringLiteral("Copyright"),
        QStringLiteral("Bpm"),        QStringLiteral("Capo")};
    return names;
}

bool PageOrder::addToOrderList() {
    bool added = false;
    for (const QString &name : defaultOrder()) {
        if (!order.contains(name, Qt::CaseInsensitive)) {
            order.append(name);
            added = true;
        }
    }
    return added;
}

void PageOrder::writeInsertOrder(settings::SettingsStore &ini) const {
    // Erased and rewritten in one write: a failure keeps the old order whole.
    platform::IniFile &file = configOf(ini);
    // The order already stored as it would be written: nothing to write, so
    // a file that cannot be written is no obstacle and the section stays
    // where it stands.
    QStringList lines;
    for (int i = 0; i < order.size(); ++i)
        lines.append(QString::number(i + 1) + QLatin1Char('=') + order.at(i));
    if (file.sectionExists(kOrder) && file.readSectionValues(kOrder) == lines)
        return;
    platform::IniBatch batch(file);
    file.eraseSection(kOrder);
    for (int i = 0; i < order.size(); ++i)
        file.writeString(kOrder, QString::number(i + 1), order.at(i));
    batch.commit();
}

QStringList PageOrder::stored(const settings::SettingsStore &ini) {
    QStringList names;
    for (const QString &line : configOf(ini).readSectionValues(kOrder))
        names.append(line.mid(line.indexOf(u'=') + 1));
    return names;
}

void PageOrder::load(settings::SettingsStore &ini) {
    order = stored(ini);
    // The switches are read before the completed order is written back: a
    // settings file that can't be written must not leave them off for the run.
    sorted = kChordsSorted.get(ini);
    saveOnProcess = kSaveOnProcess.get(ini);
    // A file that can't be read has been reported as such when it was
    // opened; it would refuse the write, and saying so again tells nothing new.
    if (addToOrderList() && configOf(ini).readable())
        writeInsertOrder(ini);
}

}  // namespace tavrel::sheet
