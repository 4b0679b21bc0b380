#include "app/mainwindow/SongHeaderFields.h"

#include "app/mainwindow/FlagScope.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace tavrel::app {

SongHeaderFields::SongHeaderFields(songtext::SongModel &song, const SongTabWidgets &songTab, QObject *parent)
    : QObject(parent), m_song(song), m_songTab(songTab) {
    // Every change counts, the program's own too (the transposer's key):
    // the model is what Save, Process and the library read.
    for (QLineEdit *field : {m_songTab.titleEdit, m_songTab.authorEdit, m_songTab.copyrightEdit,
                             m_songTab.ccliEdit, m_songTab.keyEdit, m_songTab.bpmEdit})
        connect(field, &QLineEdit::textChanged, this, &SongHeaderFields::fieldsChanged);
    connect(m_songTab.capoBox, &QComboBox::currentIndexChanged, this, &SongHeaderFields::fieldsChanged);
    connect(&m_song, &songtext::SongModel::headerChanged, this,
            [this](const songtext::SongHeader &header) { showHeader(header, false); });
    connect(&m_song, &songtext::SongModel::headerLoaded, this,
            [this](const songtext::SongHeader &header) { showHeader(header, true); });
    connect(&m_song, &songtext::SongModel::databaseLabelChanged, m_songTab.databaseLabel, &QLabel::setText);
    fieldsChanged();
}

songtext::SongHeader SongHeaderFields::fromFields() const {
    songtext::SongHeader h;
    h.title = m_songTab.titleEdit->text();
    h.author = m_songTab.authorEdit->text();
    h.copyright = m_songTab.copyrightEdit->text();
    h.ccli = m_songTab.ccliEdit->text();
    h.key = m_songTab.keyEdit->text();
    h.tempo = m_songTab.bpmEdit->text();
    // The list's items are the frets in order.
    const int index = m_songTab.capoBox->currentIndex();
    h.capo = index >= 0 ? songtext::Capo(index) : std::nullopt;
    return h;
}

void SongHeaderFields::fieldsChanged() {
    if (!m_showing)
        m_song.setHeader(fromFields());
}

void SongHeaderFields::showHeader(const songtext::SongHeader &header, bool loaded) {
    // Filled one by one, the fields would hand a half-filled header back.
    const FlagScope showing(m_showing, true);
    // Setting a field's text moves its caret and ends its own undo history:
    // a field the user is in keeps both unless the song is another.
    const auto put = [loaded](QLineEdit *field, const QString &text) {
        if (loaded || field->text() != text)
            field->setText(text);
    };
    put(m_songTab.titleEdit, header.title);
    put(m_songTab.authorEdit, header.author);
    put(m_songTab.copyrightEdit, header.copyright);
    put(m_songTab.ccliEdit, header.ccli);
    put(m_songTab.keyEdit, header.key);
    put(m_songTab.bpmEdit, header.tempo);
    const int index = header.capo && *header.capo >= 0 && *header.capo < m_songTab.capoBox->count() ? *header.capo : -1;
    m_songTab.capoBox->setCurrentIndex(index);
}

}  // namespace tavrel::app
