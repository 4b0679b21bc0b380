#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "songtext/SongModel.h"

#include <QObject>

namespace tavrel::app {

// Keeps the Editor tab's header fields, capo list and database label in
// step with the song model: what the user or the program puts into a field
// goes into the model, and what the model is given shows in the fields. The
// one place that writes either way.
class SongHeaderFields : public QObject {
    Q_OBJECT
public:
    SongHeaderFields(songtext::SongModel &song, const SongTabWidgets &songTab, QObject *parent = nullptr);

private:
    // The header as the fields show it.
    songtext::SongHeader fromFields() const;
    void fieldsChanged();
    // Fields whose text differs, or every field for a loaded song.
    void showHeader(const songtext::SongHeader &header, bool loaded);

    songtext::SongModel &m_song;
    const SongTabWidgets &m_songTab;
    bool m_showing = false;  // the fields are being filled from the model
};

}  // namespace tavrel::app
