#include "PageBuilder.h"

#include "chords/ChordLibrary.h"
#include "platform/Error.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "sheet/ChordPairs.h"
#include "sheet/PageChords.h"
#include "sheet/RecentResults.h"
#include "songtext/ChordBrackets.h"
#include "songtext/Notation.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <optional>

namespace tavrel::sheet {

namespace notation = songtext::notation;
namespace section = settings::keys::section;
namespace allowLS = settings::keys::allowLS;
namespace tagColors = settings::keys::tagColors;
namespace format = settings::format;
using settings::Setting;

namespace {

// The page takes every text of a switch but "0" as on, the settings dialog's
// check boxes only "1"; what each has always done.
Setting<bool> onSheet(const QString &key) { return Setting<bool>(section::AllowLS, key, false, format::AllButZeroIsOn); }
const Setting<bool> kShortLabels(section::AllowLS, allowLS::HideStartOf, false, format::AllButZeroIsOn);
const Setting<bool> kChordsUsedCaptionShown(section::AllowLS, allowLS::ChordsUsedText, false, format::OneIsOn);
const Setting<bool> kTitleInCapitals(section::Title, settings::keys::title::AllCaps, false, format::OneIsOn);
const Setting<bool> kExtraChordsHidden(section::ExCrds, settings::keys::exCrds::On, false, format::AllButZeroIsOn);
const Setting<QString> kMemberNumber(section::CCLIMem, settings::keys::headerText::Text, QStringLiteral("0"),
                                     format::Text);
const Setting<QString> kUserLine(section::UserDefine, settings::keys::headerText::Text, QStringLiteral("0"),
                                 format::Text);

}  // namespace

const QString PageBuilder::kSolidLine = QStringLiteral("Solid Line");
const QString PageBuilder::kBlankLine = QStringLiteral("Blank Line");
const QString PageBuilder::kSongBody = QStringLiteral("Song Body");
const QString PageBuilder::kDiagrams = QStringLiteral("Diagrams");
const QString PageBuilder::kChordsUsedCaption = QStringLiteral("    Chords used in this song:");

namespace {

// Fixed entries of the style table the page uses by number.
constexpr int kNormalText = 0;
constexpr int kChordsUsedText = 6;
constexpr int kSolidLineText = 7;
constexpr int kNormalPara = 0;
constexpr int kSolidLinePara = 4;

QString upperAZ(QString text) {
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return text;
}

QString removeFirst(const QString &text, const QString &what) {
    return PageBuilder::replaceFirst(text, what, QString());
}

}  // namespace

PageBuilder::PageBuilder(RichDoc &doc, const settings::SettingsStore &settings)
    : m_doc(doc), m_settings(settings), m_styles(doc, settings) {}

bool PageBuilder::allowed(const QString &key) const {
    return onSheet(key).get(m_settings);
}

QString PageBuilder::replaceFirst(const QString &text, const QString &oldText, const QString &newText) {
    const qsizetype at = text.indexOf(oldText);
    if (at < 0 || oldText.isEmpty())
        return text;
    QString out = text;
    out.replace(at, oldText.size(), newText);
    return out;
}

QString PageBuilder::startLabel(const QString &text, const QString &tag, const QString &longLabel,
                               const QString &shortLabel) const {
    const bool longLabels = !kShortLabels.get(m_settings);
    return replaceFirst(text, tag, longLabels ? longLabel : shortLabel);
}

void PageBuilder::capitaliseLabels(QStringList &lines) {
    // Only section labels are touched: the label rules need "{c:chorus}" as
    // "{c:Chorus}", but lyrics are the author's words ("universe" stays),
    // also those the load wrapped as lyric-only lines.
    static const std::pair<QString, QString> words[] = {
        {QStringLiteral("intro"), QStringLiteral("Intro")},
        {QStringLiteral("outro"), QStringLiteral("Outro")},
        {QStringLiteral("verse"), QStringLiteral("Verse")},
        {QStringLiteral("chorus"), QStringLiteral("Chorus")},
        {QStringLiteral("pre-chorus"), QStringLiteral("Pre-Chorus")},
        {QStringLiteral("pre-Chorus"), QStringLiteral("Pre-Chorus")},
        {QStringLiteral("Pre-chorus"), QStringLiteral("Pre-Chorus")},
        {QStringLiteral("bridge"), QStringLiteral("Bridge")},
        {QStringLiteral("refrain"), QStringLiteral("Refrain")},
    };
    const QLatin1StringView label = notation::Label;
    for (QString &line : lines) {
        qsizetype open = line.indexOf(label);
        while (open >= 0) {
            const qsizetype from = open + label.size();
            const qsizetype close = line.indexOf(u'}', from);
            // A directive never spans lines: an unclosed one ends with the line.
            const qsizetype end = close < 0 ? line.size() : close;
            QString inner = line.mid(from, end - from);
            const QString before = inner;
            for (const auto &[f, t] : words)
                inner.replace(f, t);
            if (inner != before)
                line.replace(from, end - from, inner);
            open = close < 0 ? -1 : line.indexOf(label, close + 1);
        }
    }
}

QByteArray PageBuilder::jpegBytes(const QImage &image) {
    static RecentResults<QImage, QByteArray> recent(64);
    if (image.isNull())
        throw Error(QStringLiteral("The chord diagram could not be converted to a JPEG picture."));
    return recent.get(image, [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPEG"))
            throw Error(QStringLiteral("The chord diagram could not be converted to a JPEG picture."));
        return bytes;
    });
}

void PageBuilder::addDiagram(const QImage &image) { m_doc.addPicture(jpegBytes(image), false); }

void PageBuilder::addCurrent(const QString &text) {
    m_doc.addLine(text, m_styles.curStyleNo, m_styles.curParaNo);
}

void PageBuilder::headerElement(const QString &tag, const QString &text, bool shown) {
    m_styles.changeTags(tag);
    if (shown)
        addCurrent(text);
}

QStringList PageBuilder::build(const QStringList &songLines, const songtext::SongHeader &header,
                               const QStringList &order, int capo, chords::ChordLibrary *chordLibrary) {
    m_bodyLines = songLines;
    m_song = Song{PageChords::findExtraChords(m_bodyLines), capo, chordLibrary};
    const auto release = qScopeGuard([this] { m_song.chordLibrary = nullptr; });
    addElements(header, order);
    removeFirstParagraph();
    return m_song.extraChords;
}

void PageBuilder::removeFirstParagraph() {
    QTextDocument *qdoc = m_doc.document();
    const bool undo = qdoc->isUndoRedoEnabled();
    qdoc->setUndoRedoEnabled(false);
    const auto restore = qScopeGuard([&] { qdoc->setUndoRedoEnabled(undo); });
    m_doc.deleteParas(0, 0);
    const QTextBlock first = qdoc->begin();
    // A break before the page's first paragraph would only leave a blank page.
    if (first.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        QTextBlockFormat f = first.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        const RichDoc::ProgramEdit quiet(m_doc);
        QTextCursor(first).setBlockFormat(f);
    }
    // When a page is built over an earlier one, the title that moves up into the
    // removed paragraph's place can keep an empty line layout: its room stays
    // on the page but nothing is drawn there. Laying it out again shows it.
    qdoc->markContentsDirty(first.position(), first.length());
}

void PageBuilder::addElements(const songtext::SongHeader &header, const QStringList &order) {
    // The settings are read as they stand when the build starts.
    const platform::IniFile::Hold settingsAsTheyAre(m_settings.iniFile());
    m_styles.holdSettings();
    const auto release = qScopeGuard([this] { m_styles.releaseSettings(); });
    // A block one song left open must not colour the next song's page.
    flags = BlockFlags{};
    m_breakAfterBlock = -1;
    QTextDocument *qdoc = m_doc.document();
    // The build is never undone step by step: keeping no history while it
    // runs saves its memory and time, and leaves the history empty after it.
    const bool undo = qdoc->isUndoRedoEnabled();
    qdoc->setUndoRedoEnabled(false);
    // A document shown in an editor lays the whole flow out again after every
    // change; without a page size it does not, and the page is laid out once
    // when the size comes back.
    const QSizeF pageSize = qdoc->pageSize();
    qdoc->setPageSize(QSizeF(0, 0));
    const auto restore = qScopeGuard([&] {
        qdoc->setPageSize(pageSize);
        qdoc->setUndoRedoEnabled(undo);
    });
    // Clear keeps the page's screen margins, read just before the build.
    m_doc.clear();
    // One edit for the whole page: the document and the editor showing it
    // report and handle a change once, not once for every paragraph added.
    // The change report at its end is the build's own, not typing to restyle.
    const RichDoc::ProgramEdit quiet(m_doc);
    QTextCursor edit(qdoc);
    edit.beginEditBlock();
    const auto endEdit = qScopeGuard([&] { edit.endEditBlock(); });
    for (const QString &name : order) {
        addElement(name, header);
        placeWaitingBreak();
    }
}

void PageBuilder::addElement(const QString &name, const songtext::SongHeader &h) {
    auto shownText = [&](const QString &key, const QString &text) {
        return allowed(key) && !text.isEmpty();
    };
    if (name == QLatin1String("Title")) {
        const bool caps = kTitleInCapitals.get(m_settings);
        headerElement(section::Title, caps ? upperAZ(h.title) : h.title, true);
    } else if (name == QLatin1String("Author")) {
        headerElement(section::Author, h.author, shownText(allowLS::Author, h.author));
    } else if (name == QLatin1String("Capo")) {
        // No capo item chosen still takes its (empty) paragraph.
        headerElement(section::Capo, songtext::capoText(h.capo), allowed(allowLS::Capo) && h.capo != 0);
    } else if (name == QLatin1String("Key")) {
        const QString text = allowed(allowLS::KeyText) ? QStringLiteral("Key of: ") + h.key : h.key;
        headerElement(section::Key, text, shownText(allowLS::Key, h.key));
    } else if (name == QLatin1String("Bpm")) {
        const QString text = allowed(allowLS::BpmText) ? QStringLiteral("Bpm: ") + h.tempo : h.tempo;
        headerElement(section::Bpm, text, shownText(allowLS::Bpm, h.tempo));
    } else if (name == QLatin1String("CCLI Song#")) {
        headerElement(section::CCLISong, QStringLiteral("CCLI Song #: ") + h.ccli,
                      shownText(allowLS::CCLISong, h.ccli));
    } else if (name == QLatin1String("CCLI Member#")) {
        const QString member = kMemberNumber.get(m_settings);
        headerElement(section::CCLIMem, QStringLiteral("CCLI Member #: ") + member,
                      shownText(allowLS::CCLIMem, member));
    } else if (name == QLatin1String("User Define")) {
        const QString text = kUserLine.get(m_settings);
        headerElement(section::UserDefine, text, shownText(allowLS::UserDefine, text));
    } else if (name == QLatin1String("Copyright")) {
        headerElement(section::Copyright, h.copyright, shownText(allowLS::Copyright, h.copyright));
    } else if (name == kSolidLine) {
        m_doc.addLine(QString(), kSolidLineText, kSolidLinePara);
        m_doc.addLine(QStringLiteral(" "), kNormalText, kNormalPara);
    } else if (name == kBlankLine) {
        m_doc.addLine(QString(), kNormalText, kNormalPara);
    } else if (name == kSongBody) {
        capitaliseLabels(m_bodyLines);
        const qsizetype lines = m_bodyLines.size();
        QElapsedTimer sinceReport;
        sinceReport.start();
        for (qsizetype i = 0; i < lines; ++i) {
            addBodyLine();
            placeWaitingBreak();
            if (stillWorking && sinceReport.elapsed() >= 100) {
                stillWorking();
                sinceReport.restart();
            }
        }
    } else if (name == kDiagrams) {
        // Without a database of the song's family there are no diagrams for
        // the caption to stand over.
        chords::ChordLibrary *chordLibrary = m_song.chordLibrary;
        const bool noDatabase = chordLibrary && !chordLibrary->pageDatabase();
        if (!noDatabase && kChordsUsedCaptionShown.get(m_settings)) {
            m_doc.addLine(kChordsUsedCaption, kChordsUsedText, kNormalPara);
            markKeepWithNext();  // the caption goes where its diagrams go
        }
        m_doc.addLine(QString(), kNormalText, kNormalPara);
        if (chordLibrary)
            chordLibrary->insertPageDiagrams(settings::shared::PageChordDiagrams.get(m_settings),
                                             settings::shared::PageChordVariations.get(m_settings), m_song.extraChords,
                                             m_song.capo, [this](const QImage &image) { addDiagram(image); });
    }
}

songtext::TextWidth PageBuilder::widthFor(const TextStyle &style) {
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(style.fontName)
                            .arg(style.size)
                            .arg(int(style.bold))
                            .arg(int(style.italic));
    auto it = m_widths.constFind(key);
    if (it != m_widths.cend())
        return *it;
    QFont font(style.fontName);
    font.setPointSize(std::max(style.size, 1));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return *m_widths.insert(key, songtext::fontTextWidth(font));
}

void PageBuilder::markChordLine() {
    // Any page keeps the chord line with the lyric line that follows it.
    const QTextBlock lyric = m_doc.document()->lastBlock();
    const RichDoc::ProgramEdit quiet(m_doc);
    markChordPair(lyric.previous());
}

void PageBuilder::markTabLine() {
    // The lines of a tab block are cut together, at one column.
    const RichDoc::ProgramEdit quiet(m_doc);
    sheet::markTabLine(m_doc.document()->lastBlock());
}

void PageBuilder::markKeepWithNext() {
    // A label never ends a page: it goes where what it names goes.
    const QTextBlock last = m_doc.document()->lastBlock();
    QTextBlockFormat f = last.blockFormat();
    f.setProperty(kKeepWithNextProperty, true);
    const RichDoc::ProgramEdit quiet(m_doc);
    QTextCursor(last).setBlockFormat(f);
}

void PageBuilder::chordLine(const QString &line) {
    m_styles.changeChordLine(flags);
    const int chordStyle = m_styles.curStyleNo;
    const int chordPara = m_styles.curParaNo;
    m_styles.changeLyricLine(flags);
    // The chords are set over their syllables as the page shows both lines,
    // not as the editor does: the lyric measured in its font, the chord line
    // in the chord font. A chord name set in a wider (bold) face than the
    // lyric's would otherwise push every chord after it a little further off.
    const songtext::SplitChordLine split = songtext::splitChords(line);
    QString chords;
    songtext::placeChords(split.lyric, chords, split.chords, widthFor(m_doc.textStyle(chordStyle)),
                          widthFor(m_doc.textStyle(m_styles.curStyleNo)));
    m_doc.addLine(songtext::chordLineOver(split.lyric, chords), chordStyle, chordPara);
    addCurrent(split.lyric);
    markChordLine();
}

void PageBuilder::breakPageBeforeNext() {
    // With nothing above the directive there is no page to end.
    if (m_doc.hasNoItems())
        return;
    m_breakAfterBlock = m_doc.document()->lastBlock().blockNumber();
}

void PageBuilder::placeWaitingBreak() {
    if (m_breakAfterBlock < 0)
        return;
    // The build only appends, so the first paragraph after the directive is
    // the one that follows the last paragraph before it. A chord line comes
    // before its lyric, so a pair starts the new page whole.
    const QTextBlock target = m_doc.document()->findBlockByNumber(m_breakAfterBlock + 1);
    if (!target.isValid())
        return;
    m_breakAfterBlock = -1;
    QTextBlockFormat f = target.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    const RichDoc::ProgramEdit quiet(m_doc);
    QTextCursor(target).setBlockFormat(f);
}

void PageBuilder::addBodyLine() {
    if (m_bodyLines.isEmpty())
        return;
    const bool HideExtraChords = kExtraChordsHidden.get(m_settings);
    // A chord-only line is one line of chords however its names are
    // written: brackets typed into it make it no chord-and-lyric pair.
    QString line = songtext::ChordBrackets::bareChordLine(m_bodyLines.takeFirst());
    // A line of a tab block that is no directive: tablature, as typed.
    const bool tablature = flags.inTab && !line.contains(u'{') && !line.contains(u'[') && !line.trimmed().isEmpty();
    std::optional<songtext::SplitChordLine> labelChords;
    if (line.contains(u'[')) {
        songtext::SplitChordLine split = songtext::splitChords(line);
        if (!split.chords.isEmpty()) {
            const bool label = line.startsWith(notation::Label, Qt::CaseInsensitive) ||
                               line.startsWith(notation::Comment) ||
                               line.startsWith(QLatin1String("{ll:{c:"), Qt::CaseInsensitive);
            if (!label) {
                // A lyric-only line someone put chords in is a pair like any other.
                const bool wrapped = line.startsWith(notation::LyricLine) && line.endsWith(u'}');
                chordLine(wrapped ? line.mid(notation::LyricLine.size(), line.size() - notation::LyricLine.size() - 1)
                                  : line);
                return;
            }
            // A label with chords in it ("{c:Intro: [G] [C]}") is still a
            // label: its chords go over it, its braces nowhere.
            labelChords = std::move(split);
            line = labelChords->lyric;
        } else if (!line.startsWith(notation::LyricLine)) {
            // A "[" that is never closed holds no chord: the line is a lyric,
            // with no empty chord line over it.
            m_styles.changeLyricLine(flags);
            addCurrent(line);
            return;
        }
    }
    // A label the load wrapped as a lyric-only line ("{ll:{c:Strophe 2}}") is
    // still a label on the page.
    if (line.startsWith(QLatin1String("{ll:{c:"), Qt::CaseInsensitive) && line.endsWith(QLatin1String("}}")))
        line = line.mid(notation::LyricLine.size(), line.size() - notation::LyricLine.size() - 1);
    bool add = true;
    bool comment = false;
    bool namesNext = false;  // a label: it names what follows it
    auto has = [&line](QLatin1StringView text) { return line.contains(text); };

    if (has(notation::PageBreak) || has(QLatin1StringView("{c:line}")) || has(QLatin1StringView("{np}")) ||
        has(QLatin1StringView("{c:np}"))) {
        // The page ends here: what the song goes on with starts the next one,
        // and the section above stays whole on this one.
        breakPageBeforeNext();
        add = false;
    }

    struct Marker {
        QLatin1StringView tag;
        QLatin1StringView startOf;  // empty: the tab block
        QLatin1StringView name;     // its colour key, or the tab block's section
        const char *longLabel;
        const char *shortLabel;
        bool BlockFlags::*flag;
        bool on;
    };
    static const Marker markers[] = {
        {notation::StartOfChorus, tagColors::SOC, tagColors::Chorus, "Start of Chorus", "Chorus", &BlockFlags::inChorus, true},
        {notation::EndOfChorus, tagColors::SOC, tagColors::Chorus, "End of Chorus", "", &BlockFlags::inChorus, false},
        {notation::StartOfVerse, tagColors::SOV, tagColors::Verse, "Start of Verse", "Verse", &BlockFlags::inVerse, true},
        {notation::EndOfVerse, tagColors::SOV, tagColors::Verse, "End of Verse", "", &BlockFlags::inVerse, false},
        {notation::StartOfBridge, tagColors::SOB, tagColors::Bridge, "Start of Bridge", "Bridge", &BlockFlags::inBridge, true},
        {notation::EndOfBridge, tagColors::SOB, tagColors::Bridge, "End of Bridge", "", &BlockFlags::inBridge, false},
        {notation::StartOfTab, {}, section::Tab, "Start of Tab", "Tab", &BlockFlags::inTab, true},
        {notation::EndOfTab, {}, section::Tab, "End of Tab", "", &BlockFlags::inTab, false},
    };
    for (const Marker &m : markers) {
        if (!has(m.tag))
            continue;
        if (!m.startOf.isEmpty())
            m_styles.changeStartOf(m.startOf, m.name);
        else
            m_styles.changeTab(m.name);
        line = startLabel(line, m.tag, QLatin1String(m.longLabel), QLatin1String(m.shortLabel));
        flags.*m.flag = m.on;
        namesNext = namesNext || m.on;
    }

    static const char *const labels[] = {"Verse", "Bridge", "Intro", "Outro", "Refrain", "Chorus", "Pre-Chorus"};
    for (const char *label : labels) {
        const QString directive = QString(notation::Label) + QLatin1String(label);
        if (!line.contains(directive))
            continue;
        m_styles.changeElements(QLatin1String(label));
        line = removeFirst(replaceFirst(line, directive, QLatin1String(label)), QStringLiteral("}"));
        namesNext = true;
    }

    if (const qsizetype open = line.indexOf(notation::Label, 0, Qt::CaseInsensitive); add && open >= 0) {
        // Any other label ("{c:Coda}", "{c:Estribillo}") reads as a comment
        // label: the page shows its text, never the directive.
        const qsizetype close = line.indexOf(u'}', open);
        m_styles.changeComment();
        line.remove(open, notation::Label.size());
        if (close >= 0)
            line.remove(close - notation::Label.size(), 1);
        comment = true;
        namesNext = true;
    }
    if (has(notation::ChordLine)) {
        m_styles.changeChordLine(flags);
        line = removeFirst(removeFirst(line, notation::ChordLine), QStringLiteral("}"));
    }
    if (has(QLatin1StringView("{scv"))) {
        if (HideExtraChords)
            return;
        m_styles.changeLyricLine(flags);
        line = replaceFirst(line, notation::StartOfChordVariations, QStringLiteral("Extra Chords"));
    }
    if (has(QLatin1StringView("{ecv"))) {
        line = removeFirst(line, notation::EndOfChordVariations);
        add = false;
    }
    if (has(QLatin1StringView("cv:"))) {
        if (HideExtraChords)
            return;
        m_styles.changeLyricLine(flags);
        line = removeFirst(line, QStringLiteral("cv:"));
    }
    if (has(notation::StartOfLyricBlock)) {
        m_styles.changeLyricLine(flags);
        add = false;
    }
    if (has(notation::EndOfLyricBlock)) {
        m_styles.changeLyricLine(flags);
        add = false;
    }
    if (has(notation::Comment)) {
        m_styles.changeComment();
        line = removeFirst(removeFirst(line, notation::Comment), QStringLiteral("}"));
        comment = true;
    }
    // "{comment: Slowly}", as ChordPro files write it: the blank after the
    // colon is no part of the label.
    if (comment) {
        qsizetype lead = 0;
        while (lead < line.size() && (line[lead] == u' ' || line[lead] == u'\t'))
            ++lead;
        line.remove(0, lead);
    }
    if (has(notation::LyricLine)) {
        m_styles.changeLyricLine(flags);
        line = removeFirst(removeFirst(line, notation::LyricLine), QStringLiteral("}"));
    }
    if (add && labelChords) {
        labelWithChords(line, *labelChords);
    } else if (add) {
        addCurrent(line);
        if (tablature)
            markTabLine();
    }
    if (add && namesNext && !line.trimmed().isEmpty())
        markKeepWithNext();
}

void PageBuilder::labelWithChords(const QString &shown, const songtext::SplitChordLine &split) {
    // The chords stood in the directive's text; what the page shows starts
    // where the directive's opening ended.
    const qsizetype offset = std::max<qsizetype>(0, split.lyric.indexOf(shown));
    QList<songtext::ChordMark> marks;
    for (const songtext::ChordMark &c : split.chords)
        marks.append({c.name, int(std::clamp<qsizetype>(c.position - offset, 0, shown.size()))});
    const int labelStyle = m_styles.curStyleNo;
    const int labelPara = m_styles.curParaNo;
    m_styles.changeChordLine(flags);
    const int chordStyle = m_styles.curStyleNo;
    QString chords;
    // Chords and label are measured each in its own font, and share the
    // label's paragraph so that both start at the same indent.
    songtext::placeChords(shown, chords, marks, widthFor(m_doc.textStyle(chordStyle)),
                          widthFor(m_doc.textStyle(labelStyle)));
    m_doc.addLine(songtext::chordLineOver(shown, chords), chordStyle, labelPara);
    m_doc.addLine(shown, labelStyle, labelPara);
    markChordLine();
    m_styles.curStyleNo = labelStyle;
    m_styles.curParaNo = labelPara;
}

}  // namespace tavrel::sheet
