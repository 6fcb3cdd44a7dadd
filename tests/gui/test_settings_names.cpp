// The names by which the message about replaced values of the settings file gives the settings
// (settings::einstellungsname) are the texts the settings dialogs show: the caption of each
// setting's control, and the dialog's own title.
#include "settings_dialog_fixture.h"

#include "gui/mainwindow/file_type_window.h"
#include "gui/settings/data_sheet_dialog.h"
#include "gui/settings/diagram_dialog.h"
#include "gui/settings/header_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "gui/petrography/petrography_openers.h"
#include "settings/setting_rules.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <vector>

namespace {

using namespace settings::dialogs;

// Each dialog is opened through its own opener, its captions are collected once, and a table of
// settings is then checked against them in two directions: the listed texts must be captions of
// the dialog, and they must also occur in the name settings::einstellungsname returns for that
// setting. A caption renamed in a dialog but not in the names, or the other way round, therefore
// fails. Label, button and frame texts pass through gelesen first while the table texts are
// compared as written, so the table must hold them without accelerator marks and closing colons.
class SettingNames : public dialogtest::SettingsDialogTest { };

// A caption as the user reads it: without the accelerator mark and the closing colon.
QString gelesen(QString text)
{
    // Every ampersand goes, a doubled one too, wherever it stands in the text.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    // The trim before the loop lets it see a colon that blanks follow, and the one after it drops
    // blanks that stood before the colon: " &Farbe : " becomes "Farbe :", then "Farbe ", then
    // "Farbe". A text of colons alone ends up empty, which stops the loop.
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// Every caption a dialog shows: labels, buttons (check boxes and options too), frames, and the
// names its refusals give to fields without a label of their own.
QStringList captions(const QDialog& d)
{
    // Duplicates and empty texts may stay in the list, because the test only asks whether a text
    // is contained. Visibility is not checked either, so captions of hidden controls count as
    // well.
    QStringList texts;
    for (const QLabel* l : d.findChildren<QLabel*>())
        texts << gelesen(l->text());
    for (const QAbstractButton* b : d.findChildren<QAbstractButton*>())
        texts << gelesen(b->text());
    for (const QGroupBox* g : d.findChildren<QGroupBox*>())
        texts << gelesen(g->title());
    // A widget without this property returns an invalid QVariant and is skipped. The value
    // bypasses gelesen, so a table text has to match it character for character.
    for (const QWidget* w : d.findChildren<QWidget*>())
        if (const QVariant name = w->property("feldname"); name.isValid())
            texts << name.toString();
    return texts;
}

TEST_F(SettingNames, EachNameIsMadeOfCaptionsItsDialogShows)
{
    struct Setting {
        const char* feld;
        // Passed on as the second argument of einstellungsname. It is 0 except for the
        // ZusatzzeichenMin, ZusatzzeichenMax and ZusatzzeichenKuerzel rows, where it goes with a
        // caption of its own: 1 with "sehr schwach", 3 with "mittel", 4 with "stark".
        int stufe;
        std::vector<const char*> shown; // captions of the dialog the name is made of (UTF-8)
    };
    struct Dialog {
        const char* name;
        // A plain function pointer, so openers from different namespaces fit into one table as
        // long as they share this signature.
        void (*opener)(const SettingsDialogServices&);
        std::vector<Setting> settings;
    };
    // A setting whose own caption is ambiguous lists the surrounding one too: "Farbe" recurs in
    // the diagram dialog, so FarbeSaeule135 also needs "Säule 1,3,5,...". The dots stay in the
    // table because gelesen strips only colons at the end.
    const Dialog dialogs[] = {
        {"FEinstellungenParameterberechnungen",
         EinstellungenParameterberechnungenZeigen,
         {{"GwTemperatur", 0, {"Grundwassertemperatur (GWT)"}},
          {"PorositaetKf", 0, {"Gesamtporosität für kf nach Wittmann (1980) oder Slichter (1899)"}},
          {"SchrankenwertProzent", 0, {"Schrankenwert, Korngröße für Siebdurchgang bei"}},
          {"BeyerInterpoliert", 0, {"Berechnung nach Beyer"}},
          {"KfVerfahren", 0, {"Berechnung Durchlässigkeitsbeiwert", "Verfahren"}},
          {"KfEinheit", 0, {"Berechnung Durchlässigkeitsbeiwert"}},
          {"GlimmergehaltWahl", 0, {"Glimmergehalt für Verfahren nach Zieschang"}},
          {"GesamtporositaetVerfahren", 0, {"Gesamtporosität n [-]"}},
          {"NutzporositaetVerfahren", 0, {"Entwässerbare Porosität (Effekt. Porosität) ne [-]"}},
          {"DurchflussporositaetVerfahren", 0, {"Durchflusswirksame Porosität nf [-]"}},
          {"DurchlaessigkeitsGliederung", 0, {"Gliederung der Gesteinsdurchlässigkeit"}},
          {"FrostVerfahren", 0, {"Frostempfindlichkeit nach"}}}},
        {"FEinstellungenDiagramm",
         EinstellungenDiagrammZeigen,
         {{"AbbruchProzent", 0, {"Abbruch der Summenkurve bei"}},
          {"SchriftGrLegende", 0, {"Schriftgröße Legende und Statistik"}},
          {"SchriftGrDiagramm", 0, {"Schriftgröße Diagramm"}},
          {"SchriftGrDiagUeberschrift", 0, {"Schriftgröße Überschrift"}},
          {"SchriftGrDiagKopf", 0, {"Schriftgröße Diagrammkopf"}},
          {"DiagBreite", 0, {"Breite Diagramm"}},
          {"DiagHoehe", 0, {"Höhe Diagramm"}},
          {"DiagAnfangLinks", 0, {"Anfang links"}},
          {"DiagAnfangOben", 0, {"Anfang oben"}},
          {"StrichstaerkeKurven", 0, {"Strichstärke Kurven"}},
          {"SymbolGroesse", 0, {"Größe der Einzelpunkte"}},
          {"SkalaMin/SkalaMax", 0, {"Abszisse (X-Achse)", "Minimum", "Maximum"}},
          {"AbszSkala", 0, {"Abszisse (X-Achse)", "logarithmische Skala", "lineare Skalierung"}},
          {"OrdinateSkala", 0, {"Primäre Ordinate (permanent)"}},
          {"Absz1Einheit", 0, {"Primäre Abszisse (permanent)"}},
          {"Absz2Einheit", 0, {"Sekundäre Abszisse zeichnen"}},
          {"FraktionierungNorm", 0, {"Fraktionierung im Diagrammkopf"}},
          {"BenennungNorm", 0, {"Kurzzeichen im Diagrammkopf"}},
          {"LegendeUeberschrift", 0, {"Überschrift der Legende zeichnen (nur ohne sekundäre Abszisse)"}},
          {"FarbeSaeule135", 0, {"Säule 1,3,5,...", "Farbe"}},
          {"FarbeSaeule246", 0, {"Säule 2,4,6,...", "Farbe"}},
          {"FarbeKornsumme", 0, {"Kornsummenkurve - Theoret. Mittelwert", "Farbe"}},
          {"FarbeHuellkurven", 0, {"Farbe für obere und untere Hüllkurve"}},
          {"FarbeBieske", 0, {"Kennkornlinie nach Bieske", "Farbe"}},
          {"FarbeSchnittpunkte", 0, {"Schnittpunktlinien Mittelwertkurve", "Farbe"}},
          {"FarbeRueckstand", 0, {"Theoretische Rückstandskurve", "Farbe"}},
          {"FarbeKeineBerechnungDiag", 0, {"'Keine Berechnung' anzeigen", "Farbe"}}}},
        {"FEinstellungenDatenblatt",
         EinstellungenDatenblattZeigen,
         {{"SchriftGrBlattListe", 0, {"Schriftgröße Datenblatt"}},
          {"SchriftGrBlattKopf", 0, {"Schriftgröße Kopfbereich"}},
          {"SchriftGrBlattUeberschrift", 0, {"Schriftgröße Überschrift"}},
          {"BlattBreite", 0, {"Breite Datenblatt (cm)"}},
          {"BlattHoehe", 0, {"Höhe Datenblatt (cm)"}},
          {"BlattAnfangLinks", 0, {"Anfang links (cm)"}},
          {"BlattAnfangOben", 0, {"Anfang oben (cm)"}},
          {"FarbeKeineBerechnungBlatt", 0, {"'Keine Berechnung' anzeigen", "Farbe"}}}},
        {"FEinstellungenKopfBeschriftung",
         EinstellungenKopfBeschriftungZeigen,
         {{"KopfUeberschrift", 0, {"Diagrammüberschrift"}},
          {"KopfFirmenname", 0, {"Firmenname"}},
          {"KopfAdresse1", 0, {"Firmenadresse"}},
          {"KopfAdresse2", 0, {"Firmenadresse"}},
          {"KopfProbenehmer", 0, {"Probennehmer"}},
          {"KopfArtProbe", 0, {"Art der Probennahme"}}}},
        {"FEinstellungenVorbehandlung",
         petrography::dialogs::EinstellungenVorbehandlungZeigen,
         {{"ZusatzzeichenMin", 1, {"Gewichtsanteil", "sehr schwach", "min. [%]"}},
          {"ZusatzzeichenMax", 4, {"Gewichtsanteil", "stark", "max. [%]"}},
          {"ZusatzzeichenKuerzel", 3, {"Gewichtsanteil", "mittel", "Kürzel"}}}},
        {"FEinstellungenKomponentenerkennung",
         petrography::dialogs::EinstellungenKomponentenerkennungZeigen,
         {{"UeberschreitungRegel", 0, {"Verhalten bei Überschreitung von 100 %"}}}},
        {"FEinstellungenDatei", mainwindow::EinstellungenDateiZeigen, {{"Standarddateityp", 0, {"Standarddateityp"}}}},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        // QDialog as the common base lets one callback serve all the dialogs, since it finds their
        // controls by type or object name.
        openWith<QDialog>(dialog.opener, [&](QDialog& d) {
            const QStringList shown = captions(d);
            for (const Setting& s : dialog.settings) {
                SCOPED_TRACE(s.feld);
                const QString name = settings::einstellungsname(s.feld, s.stufe);
                EXPECT_TRUE(name.startsWith(QLatin1Char('"'))) << name.toStdString();
                // The title is read from the open dialog, not from the table, so a changed window
                // title must be followed by the names. Together with the check before it this
                // fixes the outer form: an opening quote, the captions, then the quoted title at
                // the very end.
                EXPECT_TRUE(name.endsWith(QStringLiteral("\" im Dialog \"") + d.windowTitle() + QLatin1Char('"')))
                    << name.toStdString();
                // Each piece is looked up separately, so neither the order of the pieces nor the
                // words between them in the name are checked.
                for (const char* piece : s.shown) {
                    const QString text = QString::fromUtf8(piece);
                    // On the list, contains compares whole entries: "Farbe" is not satisfied by
                    // "Farbe für obere und untere Hüllkurve". On the name in the next check it is
                    // a substring search, as a name joins several captions.
                    EXPECT_TRUE(shown.contains(text)) << piece << " is no caption of the dialog";
                    EXPECT_TRUE(name.contains(text)) << name.toStdString();
                }
            }
            // The checks above are EXPECT and not ASSERT, so a failing one does not leave the
            // callback and this click is still reached. Cancel ends the dialog without storing its
            // values.
            dialogtest::click(d.findChild<QPushButton*>(QStringLiteral("CancelButton")));
        });
    }
}

} // namespace
