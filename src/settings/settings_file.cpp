#include "settings/settings_file.h"

#include "platform/cp1252.h"
#include "platform/little_endian.h"
#include "platform/message_service.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "records/text_helpers.h"
#include "settings/setting_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include <cstdio>
#include <sys/stat.h>

namespace settings {

namespace {

constexpr qsizetype kListTextBytes = 50;   // each qualifier mark of ZusatzzeichenListe
constexpr qsizetype kFixedTextBytes = 255; // each fixed text of the record
constexpr int kQualifierTexts = 15;        // 5 x (min, max) and 5 marks, then 2 reserve texts

// Removes leading and trailing blanks (character 32 only, tabs and the like stay).
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// The text as exactly n bytes of Windows-1252: cut, or filled up with blanks.
QByteArray fixedBytes(const QString& text, qsizetype n)
{
    QByteArray bytes = platform::toCp1252(text);
    if (bytes.size() > n)
        bytes.truncate(n);
    else if (bytes.size() < n)
        bytes.append(n - bytes.size(), ' ');
    return bytes;
}

// The text of a fixed text field's bytes: the blanks (and zero bytes) at either end go.
QString fixedFieldFromBytes(const QByteArray& bytes)
{
    QString raw = platform::fromCp1252(bytes);
    return records::TextBereinigen(raw);
}

// Makes sure the qualifier mark lists can be indexed 1 ... 5.
void padList(QStringList& list)
{
    while (list.size() < 6)
        list.append(QString());
}

// Every field after the version, in file order. The same walk writes, reads and
// collects the variable texts, so the three can never disagree about the layout.
template <class IO>
void transferFields(IO& io, Einstellungen& e)
{
    io.i16(e.SchriftGrAnzeige);
    io.i16(e.FensterTeilung);
    io.i16(e.StatusleisteAnzeige);
    io.i16(e.ImportDatenformat);
    io.i16(e.ProbenBezeichnungArt);
    io.i16(e.UmwandelnGrobSchluff);
    for (int i = 1; i <= 5; ++i)
        io.listText(e.ZusatzzeichenListe[i]);
    for (int16_t& flag : e.BeschreibungsSchluessel)
        io.i16(flag);
    io.i16(e.UmwandelnSand);
    io.i16(e.UmwandelnSandHK);
    io.i16(e.UmwandelnKies);
    io.i16(e.UmwandelnKiesHK);
    io.i16(e.KonvertierungBeruecksichtigen);
    io.i16(e.VorbReserve1);
    io.i16(e.VorbReserve2);
    io.i16(e.VorbReserve3);
    io.i16(e.VorbReserve4);
    io.i16(e.SemikolonEndeHauptkomponenten);
    io.i16(e.BerechnungSchluff);
    for (int i = 1; i <= 5; ++i) {
        io.var(e.ZusatzzeichenMin[i]);
        io.var(e.ZusatzzeichenMax[i]);
    }
    for (int i = 1; i <= 5; ++i)
        io.var(e.ZusatzzeichenKuerzel[i]);

    io.i16(e.SchriftGrLegende);
    io.i16(e.SchriftGrBlattListe);
    io.i16(e.SchriftGrBlattKopf);
    io.i16(e.SchriftGrDiagramm);
    io.i16(e.Ansicht);
    io.i16(e.SymbolGroesse);
    io.i16(e.ZeigeDiagUeberschrift);
    io.i16(e.ZeigeBlattUeberschrift);
    io.i16(e.ZeigeSaeulen);
    io.i16(e.SchriftGrDiagUeberschrift);
    io.i16(e.SchriftGrBlattUeberschrift);
    io.i16(e.SchriftGrDiagKopf);
    io.i16(e.UeberschreitungRegel);
    io.i16(e.SysCalcReserve1);
    io.i16(e.SysCalcReserve2);
    io.i16(e.SysCalcReserve3);
    io.i16(e.SysCalcReserve4);
    io.i16(e.SysCalcReserve5);
    io.i16(e.SysCalcKf);
    io.i16(e.SysCalcP);
    io.i16(e.SysCalcNp);
    io.i16(e.SysCalcDp);
    io.i16(e.SysCalcE);
    io.i16(e.SysCalcFrost);
    io.i16(e.SysCalcC);
    io.i16(e.SysCalcKfMaxMin);
    io.i16(e.SysCalcUMaxMin);
    io.i16(e.SysCalcDx);
    io.i16(e.SysCalcDk);
    io.i16(e.SysCalcDg);
    io.i16(e.SysCalcStat);
    io.i16(e.SysCalcPetro14688);
    io.i16(e.SysCalcPetro18196);
    io.i16(e.SysCalc18130);
    io.i16(e.SysCalcReserve6);
    io.i16(e.SysCalcReserve7);
    io.i16(e.SysCalcReserve8);
    io.i16(e.SysCalcReserve9);
    io.i16(e.SysCalcReserve10);
    io.i16(e.SysCalcReserve11);
    io.i16(e.SysCalcReserve12);
    io.i16(e.SysCalcReserve13);
    io.i16(e.SysCalcReserve14);
    io.i16(e.SysCalcReserve15);
    io.i16(e.SysCalcReserve16);
    io.i16(e.SysCalcReserve17);
    io.i16(e.SysCalcReserve18);
    io.i16(e.SysCalcReserve19);
    io.i16(e.SysCalcReserve20);
    io.var(e.ReserveText1);
    io.var(e.ReserveText2);

    io.i16(e.ZeigeGitter);
    io.i16(e.StatistikRechts);
    io.i16(e.ZeigeBenennung);
    io.i16(e.FraktionierungNorm);
    io.i16(e.ZeigeFraktionierung);
    io.i16(e.ZeigeKornverteilungskurve);
    io.i16(e.ZeigeKornsummenkurve);
    io.i16(e.ZeigeRueckstandskurve);
    io.i16(e.ZeigeBieske);
    io.i16(e.ZeigeEinzelpunkte);
    io.i16(e.ZeigeSchnittpunktlinien);
    io.i16(e.OrdinateLinksFarbig);
    io.i16(e.OrdinateRechtsFarbig);
    io.i16(e.DiagReserve1);
    io.i16(e.AbszSkala);
    io.i16(e.OrdinateSkala);
    io.i16(e.ZeigeTickmarken);
    io.i16(e.ZeigeSekAbszisse);
    io.i16(e.ZeigeOrdinate2);
    io.i16(e.ZeigeSchrankenwert);
    io.i16(e.ZeigeHuellkurveOben);
    io.i16(e.ZeigeHuellkurveUnten);
    io.i16(e.ZeigeStuetzstellen);
    io.i16(e.ZeigeLegende);
    io.i16(e.ZeigeLegendeUeberschrift);
    io.i16(e.LegendeSpalten);
    io.i16(e.LegendeZeilen);
    io.i16(e.ZeigeFirmenname);
    io.i16(e.ZeigeFirmenadresse);
    io.i16(e.ZeigeProbenehmer);
    io.i16(e.ZeigeArtProbe);
    io.i16(e.ZeigeDatumAusf);
    io.i16(e.ZeigeDatumProbe);
    io.i16(e.Absz1Einheit);
    io.i16(e.Absz2Einheit);
    io.i16(e.BeyerInterpoliert);
    io.i16(e.StrichstaerkeKurven);
    io.i16(e.ZeigeKeineBerechnungDiag);
    io.i16(e.ZeigeKeineBerechnungBlatt);

    io.i32(e.FarbeSaeule135);
    io.i32(e.FarbeSaeule246);
    io.i32(e.FarbeKornsumme);
    io.i32(e.FarbeHuellkurven);
    io.i32(e.FarbeBieske);
    io.i32(e.FarbeSchnittpunkte);
    io.i32(e.FarbeRueckstand);
    io.i32(e.FarbeKornverteilung);
    io.i32(e.FarbeKeineBerechnungDiag);
    io.i32(e.FarbeKeineBerechnungBlatt);

    io.f32(e.DiagAnfangLinks);
    io.f32(e.DiagAnfangOben);
    io.f32(e.DiagHoehe);
    io.f32(e.DiagBreite);
    io.f32(e.BlattAnfangLinks);
    io.f32(e.BlattAnfangOben);
    io.f32(e.ReserveFaktor1);
    io.f32(e.ReserveFaktor2);
    io.f32(e.SkalaMax);
    io.f32(e.SkalaMin);
    io.f32(e.AbbruchProzent);
    io.f32(e.SchrankenwertProzent);
    io.date(e.KopfDatumAusf);
    io.date(e.KopfDatumProbe);
    io.f32(e.GwTemperatur);
    io.f32(e.PorositaetKf);
    io.f32(e.BlattBreite);
    io.f32(e.BlattHoehe);

    io.fixedText(e.Standarddateityp);
    io.fixedText(e.KopfUeberschrift);
    io.fixedText(e.LegendeUeberschrift);
    io.fixedText(e.KopfFirmenname);
    io.fixedText(e.KopfAdresse1);
    io.fixedText(e.KopfAdresse2);
    io.fixedText(e.KopfProbenehmer);
    io.fixedText(e.KopfArtProbe);
    io.fixedText(e.BenennungNorm);
    io.fixedText(e.GlimmergehaltWahl);
    io.fixedText(e.DurchlaessigkeitsGliederung);
    io.fixedText(e.KfVerfahren);
    io.fixedText(e.KfEinheit);
    io.fixedText(e.NutzporositaetVerfahren);
    io.fixedText(e.GesamtporositaetVerfahren);
    io.fixedText(e.DurchflussporositaetVerfahren);
    io.fixedText(e.FrostVerfahren);

    io.i16(e.AnwendungsgrenzenIgnorieren);
}

// Gathers the variable texts in file order, for the room check before writing.
struct VariableTextCollector {
    std::vector<QByteArray> texts;
    void i16(int16_t&) { }
    void i32(int32_t&) { }
    void f32(float&) { }
    void date(double&) { }
    void listText(QString&) { }
    void fixedText(QString&) { }
    void var(QString& text) { texts.push_back(platform::toCp1252(text)); }
};

// Cuts the variable texts until they fit into the room the record leaves them. The
// reserve texts (read by nothing) give way first, then the longest qualifier text loses
// its last character, again and again, so every text keeps as much as it can.
void fitVariableTexts(std::vector<QByteArray>& texts)
{
    qsizetype total = 0;
    for (const QByteArray& t : texts)
        total += t.size();
    for (qsizetype i = static_cast<qsizetype>(texts.size()) - 1; i >= kQualifierTexts && total > kVariableTextRoom;
         --i) {
        const qsizetype cut = std::min(texts[i].size(), total - kVariableTextRoom);
        texts[i].chop(cut);
        total -= cut;
    }
    while (total > kVariableTextRoom) {
        qsizetype longest = 0;
        for (qsizetype i = 1; i < kQualifierTexts && i < static_cast<qsizetype>(texts.size()); ++i) {
            if (texts[i].size() >= texts[longest].size())
                longest = i;
        }
        texts[longest].chop(1);
        --total;
    }
}

struct RecordWriter {
    QByteArray out;
    std::vector<QByteArray> variableTexts; // already cut to fit, in file order
    std::size_t nextVariable = 0;

    void i16(int16_t& v) { platform::appendLittleEndian(out, v); }
    void i32(int32_t& v) { platform::appendLittleEndian(out, v); }
    void f32(float& v) { platform::appendLittleEndian(out, std::bit_cast<quint32>(v)); }
    // A date is kept as its day number in a 32-bit float.
    void date(double& dayNumber)
    {
        float v = static_cast<float>(dayNumber);
        f32(v);
    }
    void listText(QString& text) { out.append(fixedBytes(text, kListTextBytes)); }
    void fixedText(QString& text) { out.append(fixedBytes(text, kFixedTextBytes)); }
    void var(QString&)
    {
        const QByteArray& bytes = variableTexts.at(nextVariable++);
        int16_t length = static_cast<int16_t>(bytes.size());
        i16(length);
        out.append(bytes);
    }
};

// Reads fields from a bounded buffer. The first field that does not fit marks the
// record as damaged; from then on nothing more is read or assigned.
struct RecordReader {
    const char* data;
    qsizetype size;
    qsizetype pos;
    bool ok = true;

    bool take(qsizetype n)
    {
        if (!ok || n < 0 || n > size - pos) {
            ok = false;
            return false;
        }
        return true;
    }
    void i16(int16_t& v)
    {
        if (!take(2))
            return;
        v = platform::readLittleEndian<qint16>(data + pos);
        pos += 2;
    }
    void i32(int32_t& v)
    {
        if (!take(4))
            return;
        v = platform::readLittleEndian<qint32>(data + pos);
        pos += 4;
    }
    bool readFloat(float& v)
    {
        if (!take(4))
            return false;
        v = std::bit_cast<float>(platform::readLittleEndian<quint32>(data + pos));
        pos += 4;
        return true;
    }
    // A value that is not a finite number leaves the setting as it was.
    void f32(float& v)
    {
        float read = 0.0f;
        if (readFloat(read) && std::isfinite(read))
            v = read;
    }
    // A day number that is no date leaves the setting as it was.
    void date(double& dayNumber)
    {
        float read = 0.0f;
        if (readFloat(read) && dateFromDayNumber(read).isValid())
            dayNumber = static_cast<double>(read);
    }
    void listText(QString& text)
    {
        if (!take(kListTextBytes))
            return;
        text = trimBlanks(platform::fromCp1252(data + pos, kListTextBytes));
        pos += kListTextBytes;
    }
    void fixedText(QString& text)
    {
        if (!take(kFixedTextBytes))
            return;
        text = fixedFieldFromBytes(QByteArray::fromRawData(data + pos, kFixedTextBytes));
        pos += kFixedTextBytes;
    }
    void var(QString& text)
    {
        int16_t length = 0;
        i16(length);
        if (!take(length))
            return;
        text = platform::fromCp1252(data + pos, length);
        pos += length;
    }
};

} // namespace

QString fixedTextAsRead(const QString& text)
{
    return fixedFieldFromBytes(fixedBytes(text, kFixedTextBytes));
}

QString settingsFilePath()
{
    return platform::programFile(QStringLiteral("SILTAVO.GSP"));
}

qsizetype qualifierTextBytes(const Einstellungen& settings)
{
    Einstellungen e = settings;
    padList(e.ZusatzzeichenListe);
    VariableTextCollector collector;
    transferFields(collector, e);
    qsizetype total = 0;
    for (qsizetype i = 0; i < kQualifierTexts && i < static_cast<qsizetype>(collector.texts.size()); ++i)
        total += collector.texts[static_cast<std::size_t>(i)].size();
    return total;
}

QByteArray encodeSettingsRecord(const Einstellungen& settings)
{
    Einstellungen e = settings;
    padList(e.ZusatzzeichenListe);
    e.ImportDatenformat = 1;

    VariableTextCollector collector;
    transferFields(collector, e);
    fitVariableTexts(collector.texts);

    RecordWriter writer;
    writer.out.reserve(kSettingsRecordSize);
    writer.variableTexts = std::move(collector.texts);
    int16_t version = kSettingsVersion;
    writer.i16(version);
    transferFields(writer, e);
    // The rest of the record carries no meaning.
    writer.out.append(kSettingsRecordSize - writer.out.size(), '\0');
    return writer.out;
}

DecodeResult decodeSettingsRecord(const QByteArray& data, Einstellungen& e)
{
    // Only the first record counts; a longer file has nothing more for us.
    RecordReader reader{data.constData(), std::min(data.size(), kSettingsRecordSize), 0};
    int16_t version = 0;
    reader.i16(version);
    if (!reader.ok)
        return DecodeResult::Damaged;
    if (version != kSettingsVersion)
        return DecodeResult::WrongVersion;

    Einstellungen read = e;
    padList(read.ZusatzzeichenListe);
    transferFields(reader, read);
    if (!reader.ok)
        return DecodeResult::Damaged;

    // One field holds the rule and its copy for the status bar.
    read.UeberschreitungRegelAnzeige = read.UeberschreitungRegel;
    read.ImportDatenformat = 1;
    e = std::move(read);
    return DecodeResult::Ok;
}

namespace {

// Whether a name is taken by anything but a symbolic link (dangling or not): a link under a name
// of the program's own is replaced, never followed.
bool nameTaken(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISLNK(info.st_mode);
}

} // namespace

QString damagedSettingsCopyPath()
{
    // A name that holds a file (an earlier copy) is passed over; one that holds a link is taken,
    // and the copy replaces the link: it never lands where the link leads.
    QString first = settingsFilePath() + QStringLiteral(".defekt");
    if (!nameTaken(first))
        return first;
    for (int n = 2;; ++n) {
        QString next = first + QString::number(n);
        if (!nameTaken(next))
            return next;
    }
}

void EinstellungenLaden()
{
    const QString path = settingsFilePath();
    QByteArray data;
    bool oversized = false;
    QString unreadable; // why a regular file under the name cannot be read
    {
        // Only a regular file under its own name is read: a named pipe would block the start, and
        // a link under the name is no settings file of ours (the next save replaces it). What is
        // read is bounded before it is read: a file far larger than the record cannot be ours.
        platform::RegularFileReader file;
        if (!file.open(path, platform::LinkedFile::Refuse)) {
            struct stat info { };
            if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
                return;
            unreadable = file.errorString();
        } else {
            oversized = file.size() > kMostSettingsFileBytes;
            if (!oversized) {
                data.resize(file.size());
                if (!file.readAt(0, data.data(), data.size()))
                    unreadable = file.errorString();
            }
        }
    } // closed before it may be deleted or set aside

    const auto say = [](const QString& text) {
        platform::messageService().show(text, records::zustand().ProgrammTitel, platform::MessageIcon::Exclamation,
                                        platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
    };
    const QString shownPath = QDir::toNativeSeparators(path);
    if (!unreadable.isEmpty()) {
        // A settings file that cannot be read (no right to read it, a fault of the disk) may hold
        // the user's settings: it is set aside by its name, so that the next save does not
        // replace it, and the defaults are used.
        const QString copy = damagedSettingsCopyPath();
        QString text = QStringLiteral("Die Einstellungsdatei \"") + shownPath
                       + QStringLiteral("\" kann nicht gelesen werden: ") + unreadable
                       + QStringLiteral(" Es gelten die Standardeinstellungen.");
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(copy).constData()) == 0)
            text += QChar('\r') + QStringLiteral("Die Datei wurde als \"") + QDir::toNativeSeparators(copy)
                    + QStringLiteral("\" aufbewahrt.");
        else
            text += QChar('\r') + QStringLiteral("Sie konnte nicht beiseitegelegt werden.");
        say(text);
        return;
    }
    const DecodeResult result = oversized ? DecodeResult::Damaged : decodeSettingsRecord(data, einstellungen());
    if (result == DecodeResult::Ok) {
        // Every value passes the dialogs' checks; one that fails takes its default, and the user
        // learns once that the file did not hold what was saved.
        QStringList names;
        const int replaced = EinstellungenPruefen(einstellungen(), &names);
        if (replaced == 1)
            say(QStringLiteral("Die Einstellungsdatei \"") + shownPath
                + QStringLiteral("\" enthielt einen ungültigen Wert für die Einstellung %1. Er wurde durch "
                                 "seinen Standardwert ersetzt.")
                      .arg(names.value(0)));
        else if (replaced > 1)
            say(QStringLiteral("Die Einstellungsdatei \"") + shownPath
                + QStringLiteral("\" enthielt %1 ungültige Werte. Sie wurden durch ihre Standardwerte ersetzt:")
                      .arg(replaced)
                + QChar('\r') + names.join(QStringLiteral(", ")));
        return;
    }

    // A file that cannot be read whole, or whose first bytes are not our version, is kept beside
    // under a name the message gives, before the defaults are used. A file of another version
    // goes (the next save writes ours); a damaged one is replaced by the next save.
    const QString copy = damagedSettingsCopyPath();
    QString text = QStringLiteral("Die Einstellungsdatei \"") + shownPath
                   + (result == DecodeResult::WrongVersion
                          ? QStringLiteral("\" hat ein unbekanntes Format und kann nicht gelesen werden. ")
                          : QStringLiteral("\" ist beschädigt und kann nicht gelesen werden. "))
                   + QStringLiteral("Es gelten die Standardeinstellungen.");
    // An oversized file is set aside by its name alone (its bytes are never read or copied); a
    // small one is copied, so that the settings name stays as it was until the next save.
    const bool kept = oversized
                          ? ::rename(QFile::encodeName(path).constData(), QFile::encodeName(copy).constData()) == 0
                          : platform::writeWholeFile(copy, data, nullptr, platform::LinkedTarget::Replace);
    if (kept)
        text += QChar('\r') + QStringLiteral("Die Datei wurde als \"") + QDir::toNativeSeparators(copy)
                + QStringLiteral("\" aufbewahrt.");
    else
        text += QChar('\r') + QStringLiteral("Eine Kopie der Datei konnte nicht angelegt werden.");
    if (result == DecodeResult::WrongVersion && kept)
        QFile::remove(path);
    say(text);
}

bool EinstellungenSpeichern(QString* fehler)
{
    const QByteArray record = encodeSettingsRecord(einstellungen());
    platform::SafeFileWriter file(settingsFilePath(), platform::LinkedTarget::Replace);
    if (file.open() && file.write(record) && file.commit())
        return true;
    // The old file is untouched; the user learns once that the settings were not stored.
    const QString text = QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.") + QChar('\r')
                         + platform::writeFailureMessage(file);
    if (fehler)
        *fehler = text;
    else
        platform::messageService().show(text, records::zustand().ProgrammTitel, platform::MessageIcon::Exclamation,
                                        platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
    return false;
}

} // namespace settings
