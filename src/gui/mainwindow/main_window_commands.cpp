// The main window's load sequence, its end sequence and the commands that belong to the window
// itself: resume, view, split, status bar, factory settings, program information and notice.
#include "calc/progress_service.h"
#include "gui/mainwindow/cell_editing.h"
#include "gui/kit/controls.h"
#include "gui/mainwindow/life_cycle.h"
#include "gui/mainwindow/main_window.h"
#include "platform/message_service.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "settings/initialisation.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "worktable/kf_unit.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cerrno>
#include <optional>

namespace mainwindow {

namespace {
constexpr int32_t kRot = 0x000000FF;
}

void HMaske::Laden()
{
    records::Programmzustand& z = records::zustand();
    setWindowTitle(z.HauptfensterTitel);

    // The notice waits for the user before anything else; the window is not visible yet.
    {
        FHinweis notice(this);
        notice.OK->setVisible(true);
        modalShow_(notice);
    }

    settings::ProgrammInitialisieren();
    if (services_.TempDatenbankAnlegen)
        services_.TempDatenbankAnlegen();
    settings::EinstellungenLaden();
    AnsichtAnwenden();
    FensterTeilungAnwenden();
    MenueInfoleiste_Checked();
    // Records left in a work file by an abnormal end go to the resume file first.
    rescueLeftoverWorkFile();
    records::ArbeitsdateiOeffnen();
    if (services_.TabelleNeuLaden)
        services_.TabelleNeuLaden();

    kit::setForeColour(AnzeigeFeldname, kRot);
    AnzeigeFeldname->setText(QStringLiteral("keine Datensatz erstellt"));
    kit::setBackColour(EditBox, kit::bgrFromColour(palette().color(QPalette::Window)));
    EditBox->setEnabled(false);

    if (services_.StatusleisteAktualisieren)
        services_.StatusleisteAktualisieren();
    setWindowTitle(z.HauptfensterTitel);
}

// ---- End -----------------------------------------------------------------------------------

int16_t HMaske::ProgrammBeenden()
{
    if (beendet_)
        return 0;
    if (runEndSequence(services_) == -1)
        return -1;
    beendet_ = true;
    if (programEnd_)
        programEnd_();
    return 0;
}

void HMaske::closeEvent(QCloseEvent* event)
{
    if (beendet_) {
        event->accept();
        return;
    }
    // A long operation is running: the close is carried out when it has ended.
    if (calc::isBusy()) {
        closeHeldBack_ = true;
        event->ignore();
        return;
    }
    // A text typed into a cell goes into its record before the end asks about saving; when it is
    // refused the program does not end.
    if (!takePendingEdit()) {
        event->ignore();
        return;
    }
    if (ProgrammBeenden() == -1)
        event->ignore();
    else
        event->accept();
}

// ---- Resume --------------------------------------------------------------------------------

void HMaske::Wiederaufnahme()
{
    records::Programmzustand& z = records::zustand();
    const QString resume = records::WiederaufnahmeDateiPfad();
    if (!QFileInfo::exists(resume)) {
        platform::messageService().show(QStringLiteral("Es steht keine Wiederaufnahme-Datei zur Verfügung."),
                                        records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                        platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
        return;
    }
    // The resumed records replace the ones worked on: changed ones are offered for saving first.
    if (services_.AenderungenSpeichernFragen && services_.AenderungenSpeichernFragen() == -1)
        return;
    records::ArbeitsdateiSchliessen();
    const bool copied = records::DatensaetzeKopieren(resume, records::ArbeitsdateiPfad(), 0);
    const bool opened = records::ArbeitsdateiOeffnen();
    // A resume file that cannot be read replaces nothing: the work file and the counters are
    // as they were, and the copy has said why.
    if (!copied)
        return;
    z.DateiAnzeige = QStringLiteral("Wiederaufnahme-Datei");
    z.AktuelleDatei.clear();

    // The copy holds live records only: the work file's record count is theirs. Each is read
    // back; one that cannot be read is said once, and the note that the resume file holds rescued
    // records stays (the end asks before it replaces them), since they are not really back.
    records::RecordFile& work = records::Arbeitsdatei();
    int32_t live = 0;
    bool back = opened;
    int readError = 0;
    records::ProbenDatensatz record;
    for (int32_t n = 1; back && n <= work.count(); ++n) {
        if (!work.read(n, record)) {
            readError = errno != 0 ? errno : EIO;
            back = false;
        } else if (record.Nr >= 1 && record.Geloescht == 0)
            ++live;
    }
    if (back) {
        // The rescued records are back in the work file: the end may replace the resume file again.
        forgetRescuedRecords();
    } else {
        live = work.count();
        if (opened)
            platform::messageService().show(
                records::readFailureMessage(records::ArbeitsdateiPfad(), platform::systemErrorText(readError))
                    + QChar(u'\r') + QStringLiteral("Die Datensätze bleiben in der Wiederaufnahme-Datei erhalten:")
                    + QChar(u'\r') + resume,
                records::ProgrammTitel(), platform::MessageIcon::Exclamation, platform::MessageButtons::Ok,
                platform::MessageAnswer::Ok);
    }
    z.AnzahlDatensaetze = live;
    // With no record there is no current record.
    z.AktuellerDatensatz = live > 0 ? 1 : 0;
    {
        // The failed read has been said: the table, the record shown and its sheet, which read
        // the same records again, do not say it once more.
        platform::RecordingMessageService said;
        std::optional<platform::ScopedMessageService> onceOnly;
        if (!back)
            onceOnly.emplace(said);
        if (live > 0) {
            records::DatensatzLesen(1);
            // The resumed records are in no saved file.
            z.DatenGeaendert = -1;
        }
        if (services_.TabelleNeuLaden)
            services_.TabelleNeuLaden();
        if (services_.DatensatzAnzeigen)
            services_.DatensatzAnzeigen(0);
        FensterTitelSetzen();
        redraw();
    }
}

// ---- Small windows -------------------------------------------------------------------------

void HMaske::ProgrammInfo()
{
    Willkommen info(this, modalShow_);
    // Centred over the main window, inside the screen's available area (its constructor).
    info.showButtons();
    modalShow_(info);
}

void HMaske::Hinweise()
{
    FHinweis notice(this);
    modalShow_(notice);
}

// ---- View, split, status bar, factory settings ---------------------------------------------

void HMaske::AnsichtAnwenden()
{
    QAction* diagramm = action(QStringLiteral("Menue_Grafikausgabe"));
    QAction* datenblatt = action(QStringLiteral("Menue_Datenausgabe"));
    diagramm->setChecked(false);
    datenblatt->setChecked(false);
    const int16_t ansicht = settings::einstellungen().Ansicht;
    // The toolbar always offers the view that is not shown.
    if (ansicht == 1) {
        diagramm->setChecked(true);
        button(QStringLiteral("icon_db"))->setVisible(true);
        button(QStringLiteral("icon_dia"))->setVisible(false);
    } else if (ansicht == 2) {
        datenblatt->setChecked(true);
        button(QStringLiteral("icon_db"))->setVisible(false);
        button(QStringLiteral("icon_dia"))->setVisible(true);
    }
}

void HMaske::FensterTeilungAnwenden()
{
    QAction* vertikal = action(QStringLiteral("MenueFensterVertikal"));
    QAction* horizontal = action(QStringLiteral("MenueFensterHorizontal"));
    vertikal->setChecked(false);
    horizontal->setChecked(false);
    const int16_t teilung = settings::einstellungen().FensterTeilung;
    if (teilung == 1)
        vertikal->setChecked(true);
    else if (teilung == 2)
        horizontal->setChecked(true);
}

void HMaske::MenueInfoleiste_Checked()
{
    QAction* item = action(QStringLiteral("MenueInfoleisteAn"));
    item->setChecked(false);
    const int16_t anzeige = settings::einstellungen().StatusleisteAnzeige;
    if (anzeige != 1 && anzeige != 2)
        return;
    item->setChecked(anzeige == 1);
    for (QWidget* control : statusControls)
        control->setVisible(anzeige == 1);
}

void HMaske::FensterTitelSetzen()
{
    const records::Programmzustand& z = records::zustand();
    if (z.DateiAnzeige.isEmpty())
        setWindowTitle(z.ProgrammTitel);
    else
        setWindowTitle(z.ProgrammTitel + QStringLiteral(" - [") + z.DateiAnzeige + QStringLiteral("]"));
}

void HMaske::SanduhrAn()
{
    setMauszeiger(11);
}

void HMaske::SanduhrAus()
{
    setMauszeiger(0);
}

void HMaske::AnsichtBefehl(int16_t ansicht)
{
    settings::einstellungen().Ansicht = ansicht;
    AnsichtAnwenden();
    settings::EinstellungenSpeichern();
    HauptfensterAnordnen();
}

void HMaske::FensterTeilungBefehl(int16_t teilung)
{
    settings::einstellungen().FensterTeilung = teilung;
    FensterTeilungAnwenden();
    settings::EinstellungenSpeichern();
    HauptfensterAnordnen();
}

void HMaske::StatusleisteUmschalten()
{
    int16_t& anzeige = settings::einstellungen().StatusleisteAnzeige;
    if (anzeige == 1)
        anzeige = 2;
    else if (anzeige == 2)
        anzeige = 1;
    MenueInfoleiste_Checked();
    settings::EinstellungenSpeichern();
    HauptfensterAnordnen();
}

void HMaske::StandardWiederherstellen()
{
    // The settings file keeps the former settings until something writes it.
    const QString kfEinheitVorher = settings::einstellungen().KfEinheit;
    settings::StandardEinstellungen();
    // The stored kf values follow the unit back to the default, as after a change of the unit in
    // the parameter dialog: the same conversion of every record and reload of the table.
    worktable::KfEinheitUmrechnen(kfEinheitVorher, settings::einstellungen().KfEinheit);
    AnsichtAnwenden();
    FensterTeilungAnwenden();
    MenueInfoleiste_Checked();
    if (services_.StatusleisteAktualisieren)
        services_.StatusleisteAktualisieren();
    HauptfensterAnordnen();
}

// ---- Status fields -------------------------------------------------------------------------

namespace {

QWidget* statusControl(const QList<QWidget*>& controls, const QString& name)
{
    for (QWidget* w : controls)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

void setFieldText(QWidget* field, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
}

// A field's text and its fore colour (0x00BBGGRR).
void setFieldText(QWidget* field, const QString& text, int32_t colour)
{
    setFieldText(field, text);
    if (field)
        kit::setForeColour(field, colour);
}

} // namespace

void HMaske::setStatusInfo1(const QString& text)
{
    setFieldText(statusControl(statusControls, QStringLiteral("status_info_1")), text);
}

void HMaske::setStatusInfo2(const QString& text, int32_t colour)
{
    setFieldText(statusControl(statusControls, QStringLiteral("status_info_2")), text, colour);
}

void HMaske::setConversionMark(int index, bool on)
{
    static const char* const names[] = {"status_info_3a", "status_info_3b", "status_info_3c", "status_info_3d",
                                        "status_info_3e"};
    if (index < 0 || index >= 5)
        return;
    QWidget* mark = statusControl(statusControls, QString::fromLatin1(names[index]));
    if (!mark)
        return;
    // On: plain and black; off: struck through and grey.
    QFont font = mark->font();
    font.setStrikeOut(!on);
    mark->setFont(font);
    kit::setForeColour(mark, on ? 0x00000000 : 0x00808080);
}

void HMaske::setStatusInfo4(const QString& text)
{
    setFieldText(statusControl(statusControls, QStringLiteral("status_info_4")), text);
}

void HMaske::setStatusInfo5(const QString& text)
{
    setFieldText(statusControl(statusControls, QStringLiteral("status_info_5")), text);
}

void HMaske::setStatusInfo6(const QString& text, int32_t colour)
{
    setFieldText(statusControl(statusControls, QStringLiteral("status_info_6")), text, colour);
}

} // namespace mainwindow
