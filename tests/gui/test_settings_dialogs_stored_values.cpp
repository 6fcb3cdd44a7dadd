// What OK stores in every settings dialog is what the program can use and the next start reads
// back: a text typed into a list that is no entry is refused with the frame's message or, once
// stored, passes the loader of the settings file without a word; and OK with nothing changed
// leaves the settings file byte for byte.
#include "settings_dialog_fixture.h"
#include "settings_dialog_openers.h"

#include "gui/settings/parameter_methods_dialog.h"
#include "settings/setting_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using namespace dialogtest;

const QString kRefusal = QStringLiteral("Bitte korrigieren Sie diese Eingaben; es wurde nichts gespeichert:");

class StoredValues : public SettingsDialogTest {
protected:
    // Opens a dialog through its opener and lets `run` work on it while it is shown.
    void openDialog(const SettingsDialogOpener& o, const std::function<void(QDialog&)>& run)
    {
        drive = run;
        o.opener(services());
    }

    // The messages of the loader that call a value of the file invalid.
    QStringList invalidValueMessages() const
    {
        QStringList texts;
        for (const auto& m : messages.messages)
            if (m.text.contains(QStringLiteral("ungültig")))
                texts << m.text;
        return texts;
    }

    // The factory settings in force and written as the settings file, the messages so far
    // forgotten: the file's bytes.
    QByteArray startWithFactorySettingsFile()
    {
        settings::resetEinstellungen();
        settings::ProgrammInitialisieren();
        settings::EinstellungenSpeichern();
        messages.messages.clear();
        return fileBytes(settingsFile());
    }

    // A start of the program over the settings file as it is: the defaults, then the file.
    static void startOverTheFile()
    {
        settings::resetEinstellungen();
        settings::ProgrammInitialisieren();
        settings::EinstellungenLaden();
    }
};

// The editable lists of a dialog, by their names, as the dialog shows them.
QStringList editableLists(const QDialog& d)
{
    QStringList names;
    for (const QComboBox* list : d.findChildren<QComboBox*>())
        if (list->isEditable())
            names << list->objectName();
    return names;
}

TEST_F(StoredValues, ATextThatIsNoEntryIsRefusedOrTheNextStartTakesItBackUnchanged)
{
    // Texts that are no entry of any list: a method of the user's own, a method without its year,
    // a number that is none of a list's numbers, nothing, an entry with a blank behind or before
    // it (the file keeps neither), a text with a character the file cannot keep and one with a
    // control character (pasted).
    const QStringList texts{"Meinverfahren", "Hennig",     "13",         "",
                            "<Eintrag> ",    " <Eintrag>", "\u03A9mega", QStringLiteral("ZTVE-StB\t97")};
    QStringList visited;
    for (const SettingsDialogOpener& o : settingsDialogOpeners(true)) {
        SCOPED_TRACE(o.name);
        QStringList lists;
        openDialog(o, [&](QDialog& d) {
            lists = editableLists(d);
            click(d.findChild<QPushButton*>("CancelButton"));
        });
        for (const QString& name : lists) {
            for (QString text : texts) {
                SCOPED_TRACE(name.toStdString() + " <- \"" + text.toStdString() + "\"");
                const QByteArray fileBefore = startWithFactorySettingsFile();
                const settings::Einstellungen before = settings::einstellungen();
                bool refused = false;
                openDialog(o, [&](QDialog& d) {
                    auto* list = d.findChild<QComboBox*>(name);
                    ASSERT_NE(list, nullptr);
                    text.replace(QStringLiteral("<Eintrag>"), list->itemText(0));
                    list->setEditText(text);
                    click(d.findChild<QPushButton*>("OKButton"));
                    refused = d.isVisible();
                    if (refused) {
                        // The frame's message names the list and the text; nothing is stored.
                        ASSERT_EQ(messages.messages.size(), 1);
                        const QString message = messages.messages[0].text;
                        EXPECT_TRUE(message.startsWith(kRefusal)) << message.toStdString();
                        EXPECT_TRUE(message.contains(settings::dialogs::feldname(list) + QStringLiteral(": \u201E")
                                                     + text.trimmed() + QStringLiteral("\u201C")))
                            << message.toStdString();
                        EXPECT_EQ(settings::einstellungen(), before);
                        click(d.findChild<QPushButton*>("CancelButton"));
                    }
                });
                if (refused) {
                    EXPECT_EQ(fileBytes(settingsFile()), fileBefore) << "nothing is written";
                    continue;
                }
                // Stored: the next start reads the file without replacing a value, and the
                // dialog shows the text again.
                EXPECT_TRUE(messages.messages.isEmpty());
                const settings::Einstellungen stored = settings::einstellungen();
                EXPECT_TRUE(settings::ungueltigeEinstellungen(stored).isEmpty());
                QString shown;
                openDialog(o, [&](QDialog& d) {
                    shown = d.findChild<QComboBox*>(name)->currentText();
                    click(d.findChild<QPushButton*>("CancelButton"));
                });
                startOverTheFile();
                EXPECT_EQ(invalidValueMessages(), QStringList());
                EXPECT_EQ(settings::einstellungen(), stored);
                openDialog(o, [&](QDialog& d) {
                    EXPECT_EQ(d.findChild<QComboBox*>(name)->currentText(), shown);
                    click(d.findChild<QPushButton*>("CancelButton"));
                });
            }
            visited << name;
        }
    }
    // The lists of methods, classes and schemes were among them.
    for (const char* name : {"Verfahren", "Glimmergehalt", "abs_poro", "effekt_poro", "durchfl_poro", "para_durchl",
                             "Frost_Auswahl", "E_BenennungL", "E_FraktionierungL"})
        EXPECT_TRUE(visited.contains(QString::fromLatin1(name))) << name;
}

TEST_F(StoredValues, AListOfMethodsClassesOrSchemesTakesOnlyItsEntriesAndNamesTheRefusedOne)
{
    using Dialog = settings::dialogs::FEinstellungenParameterberechnungen;
    using E = settings::Einstellungen;
    struct Case {
        const char* list;
        const char* text;
        const char* name; // the name the refusal gives; nullptr: stored
        QString E::*setting;
        const char* stored; // with name nullptr: the setting afterwards
    };
    const Case cases[] = {
        {"Verfahren", "Meinverfahren", "Verfahren", &E::KfVerfahren, nullptr},
        {"Verfahren", "beyer (1964)", "Verfahren", &E::KfVerfahren, nullptr},
        {"Verfahren", "Wittmann (1980)", nullptr, &E::KfVerfahren, "Wittmann (1980)"},
        {"Glimmergehalt", "glimmrig", "Glimmergehalt für Verfahren nach Zieschang", &E::GlimmergehaltWahl, nullptr},
        // An entry of another list.
        {"abs_poro", "Helmbold (1988)", "Gesamtporosität n [-]", &E::GesamtporositaetVerfahren, nullptr},
        {"effekt_poro", "Hennig", "Entwässerbare Porosität (Effekt. Porosität) ne [-]", &E::NutzporositaetVerfahren,
         nullptr},
        {"effekt_poro", "Golf (1966)", nullptr, &E::NutzporositaetVerfahren, "Golf (1966)"},
        {"durchfl_poro", "Istomina (1957)", "Durchflusswirksame Porosität nf [-]", &E::DurchflussporositaetVerfahren,
         nullptr},
        {"para_durchl", "DIN 18130-2", "Gliederung der Gesteinsdurchlässigkeit", &E::DurchlaessigkeitsGliederung,
         nullptr},
        // The scheme's key, as the list shows the default, and its entry, stored as the key.
        {"para_durchl", "DIN 18130", nullptr, &E::DurchlaessigkeitsGliederung, "DIN 18130"},
        {"para_durchl", "DIN 18130-1 (1998)", nullptr, &E::DurchlaessigkeitsGliederung, "DIN 18130"},
        // Another frost scheme turns the frost class off; a control character is refused, and
        // the blanks the settings file does not keep go.
        {"Frost_Auswahl", "Meinverfahren", nullptr, &E::FrostVerfahren, "Meinverfahren"},
        {"Frost_Auswahl", "ZTVE-StB 97 ", nullptr, &E::FrostVerfahren, "ZTVE-StB 97"},
        {"Frost_Auswahl", "ZTVE\tStB 97", "Frostempfindlichkeit nach", &E::FrostVerfahren, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " <- \"" + c.text + "\"");
        settings::resetEinstellungen();
        settings::ProgrammInitialisieren();
        QFile::remove(settingsFile());
        const QString before = settings::einstellungen().*c.setting;
        messages.messages.clear();
        openWith<Dialog>(settings::dialogs::EinstellungenParameterberechnungenZeigen, [&](Dialog& d) {
            d.findChild<QComboBox*>(QString::fromLatin1(c.list))->setEditText(QString::fromUtf8(c.text));
            click(d.UeButton);
            if (c.name) {
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_EQ(messages.messages[0].text,
                          kRefusal + QChar(u'\r') + QString::fromUtf8(c.name) + QStringLiteral(": \u201E")
                              + QString::fromUtf8(c.text).trimmed() + QStringLiteral("\u201C \u2013 ")
                              + settings::textGrund(c.setting, QString::fromUtf8(c.text)));
            } else {
                EXPECT_TRUE(messages.messages.isEmpty());
            }
            click(d.CancelButton);
        });
        EXPECT_EQ(settings::einstellungen().*c.setting, c.name ? before : QString::fromUtf8(c.stored));
        EXPECT_EQ(QFile::exists(settingsFile()), c.name == nullptr);
    }
}

// The headings and names typed into the header and diagram dialogs are stored as the settings
// file gives them back: without the blanks at either end, so that a second OK after the next
// start writes the file as it was; a character the file cannot keep (it would come back as "?")
// is refused by name, as is a control character.
TEST_F(StoredValues, ATypedHeadingIsStoredAsTheNextStartReadsIt)
{
    using E = settings::Einstellungen;
    struct Box {
        const char* dialog;
        const char* box;
        QString E::*setting;
    };
    const Box boxes[] = {
        {"FEinstellungenKopfBeschriftung", "E_\u00DCberschrift", &E::KopfUeberschrift},
        {"FEinstellungenKopfBeschriftung", "E_ArtProbe", &E::KopfArtProbe},
        {"FEinstellungenKopfBeschriftung", "E_Firmenname", &E::KopfFirmenname},
        {"FEinstellungenKopfBeschriftung", "E_Firmenadesse1", &E::KopfAdresse1},
        {"FEinstellungenKopfBeschriftung", "E_Firmenadesse2", &E::KopfAdresse2},
        {"FEinstellungenKopfBeschriftung", "E_Probenehmer", &E::KopfProbenehmer},
        {"FEinstellungenDiagramm", "E_Legende\u00DCS", &E::LegendeUeberschrift},
    };
    struct Case {
        QString typed;
        QString stored; // null: refused
        QString reason;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const Case cases[] = {
        {QStringLiteral("   Brunnen \u00C4\u20AC   "), QStringLiteral("Brunnen \u00C4\u20AC"), {}},
        {QStringLiteral("\u03A9mega Titel"),
         {},
         QStringLiteral("das Zeichen \u201E\u03A9\u201C kann in den Einstellungen nicht gespeichert werden")},
        {QStringLiteral("Titel ") + emoji,
         {},
         QStringLiteral("das Zeichen \u201E") + emoji
             + QStringLiteral("\u201C kann in den Einstellungen nicht gespeichert werden")},
        {QStringLiteral("Titel\tzwei"), {}, QStringLiteral("Steuerzeichen sind nicht zulässig")},
    };
    const auto opener = [](const char* name) {
        for (const SettingsDialogOpener& o : settingsDialogOpeners(false))
            if (std::string(o.name) == name)
                return o;
        ADD_FAILURE() << name;
        return settingsDialogOpeners(false).front();
    };
    for (const Box& b : boxes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(b.box) + " <- \"" + c.typed.toStdString() + "\"");
            const QByteArray fileBefore = startWithFactorySettingsFile();
            const settings::Einstellungen before = settings::einstellungen();
            openDialog(opener(b.dialog), [&](QDialog& d) {
                auto* box = d.findChild<QLineEdit*>(QString::fromUtf8(b.box));
                ASSERT_NE(box, nullptr);
                // The legend heading is drawn only without the secondary abscissa, and with its
                // switch ticked.
                for (const auto& [name, ticked] :
                     {std::pair{"E_SekAbszZ", false}, std::pair{"E_Legende\u00DCSZ", true}})
                    if (auto* z = d.findChild<QCheckBox*>(QString::fromUtf8(name)); z && z->isChecked() != ticked)
                        click(z);
                ASSERT_TRUE(box->isEnabled());
                box->setText(c.typed);
                click(d.findChild<QPushButton*>("OKButton"));
                if (c.stored.isNull()) {
                    EXPECT_TRUE(d.isVisible());
                    ASSERT_EQ(messages.messages.size(), 1);
                    EXPECT_EQ(messages.messages[0].text, kRefusal + QChar(u'\r') + settings::dialogs::feldname(box)
                                                             + QStringLiteral(": \u201E") + c.typed.trimmed()
                                                             + QStringLiteral("\u201C \u2013 ") + c.reason);
                    click(d.findChild<QPushButton*>("CancelButton"));
                }
            });
            if (c.stored.isNull()) {
                EXPECT_EQ(settings::einstellungen(), before);
                EXPECT_EQ(fileBytes(settingsFile()), fileBefore);
                continue;
            }
            EXPECT_TRUE(messages.messages.isEmpty());
            EXPECT_EQ(settings::einstellungen().*b.setting, c.stored);
            const QByteArray written = fileBytes(settingsFile());
            // The next start reads what the program showed, and OK with nothing changed then
            // leaves the file byte for byte.
            startOverTheFile();
            EXPECT_EQ(settings::einstellungen().*b.setting, c.stored);
            openDialog(opener(b.dialog), [&](QDialog& d) { click(d.findChild<QPushButton*>("OKButton")); });
            EXPECT_EQ(fileBytes(settingsFile()), written);
        }
    }
}

TEST_F(StoredValues, OkWithNothingChangedLeavesTheSettingsFileByteForByte)
{
    struct FileCase {
        const char* name;
        std::function<void(settings::Einstellungen&)> set;
    };
    const FileCase files[] = {
        // The file of a first start: key 1 with the factory's flag -1.
        {"fresh", [](settings::Einstellungen&) {}},
        // Numbers with more digits than a box shows (seven), dates with a time of day, the
        // permeability scheme's key and key 1 with the flag +1 the dialog writes, as a file of
        // another installation may hold them.
        {"another installation",
         [](settings::Einstellungen& e) {
             const float up = std::numeric_limits<float>::infinity();
             e.GwTemperatur = std::nextafter(12.5f, up);
             e.PorositaetKf = std::nextafter(33.0f, up);
             e.SchrankenwertProzent = std::nextafter(43.0f, up);
             e.AbbruchProzent = std::nextafter(99.5f, up);
             e.DiagBreite = std::nextafter(18.25f, up);
             e.DiagAnfangLinks = std::nextafter(1.2f, up);
             e.BlattHoehe = std::nextafter(27.7f, up);
             e.SkalaMin = std::nextafter(0.002f, up);
             e.SkalaMax = std::nextafter(63.0f, up);
             e.KopfDatumAusf = 45000.75;
             e.KopfDatumProbe = 44990.5;
             e.DurchlaessigkeitsGliederung = "DIN 18130";
             e.BeschreibungsSchluessel = {1, 0, 0, 0, 0, 0};
         }},
    };
    for (const FileCase& f : files) {
        for (const SettingsDialogOpener& o : settingsDialogOpeners(true)) {
            SCOPED_TRACE(std::string(f.name) + ", " + o.name);
            settings::resetEinstellungen();
            settings::ProgrammInitialisieren();
            f.set(settings::einstellungen());
            settings::EinstellungenSpeichern();
            const QByteArray written = fileBytes(settingsFile());
            ASSERT_FALSE(written.isEmpty());
            startOverTheFile();
            messages.messages.clear();
            openDialog(o, [&](QDialog& d) { click(d.findChild<QPushButton*>("OKButton")); });
            EXPECT_EQ(messages.messages.size(), 0);
            const QByteArray after = fileBytes(settingsFile());
            ASSERT_EQ(after.size(), written.size());
            qsizetype first = 0;
            while (first < after.size() && after[first] == written[first])
                ++first;
            EXPECT_EQ(first, written.size()) << "the first byte that changed";
        }
    }
}

} // namespace
