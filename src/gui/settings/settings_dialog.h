#pragma once
// The frame that every settings dialog follows (the calculation switches, the parameter methods,
// the diagram, the data sheet, the header data, and the two petrography dialogs).
//
// A dialog edits program-wide settings (settings::einstellungen()). Its opener builds it (the
// controls take their design values and the dialog's load rule runs), fills its lists, copies the
// settings into its controls and shows it modally. The buttons work the same in every dialog:
//   - OK ("OKButton"): copies the controls into the settings, runs the dialog's follow-ups
//     (status fields), writes the settings file (settings::EinstellungenSpeichern, which reports
//     its own failure once), closes the dialog, and - once the dialog is gone - has the main window
//     laid out and redrawn (HauptfensterAnordnen).
//   - "Übernehmen" ("ÜButton", only where the dialog has one): the same copy, follow-ups and file
//     write; the dialog stays open, nothing is laid out or redrawn.
//   - "Abbrechen" ("CancelButton"), Esc and the close box: close without storing anything. What an
//     earlier "Übernehmen" stored stays stored and saved.
// No dialog recomputes records.
//
// How a dialog uses the frame:
//
//   class FEinstellungenX : public SettingsDialog {
//   public:
//       explicit FEinstellungenX(const SettingsDialogServices& services)
//           : SettingsDialog(kEntwurf, services)       // name, caption, size, buttons
//       {
//           E_Flag = checkBox("E_Flag", "Caption", {120, 120, 3000, 300});
//           E_Zahl = textBox("E_Zahl", {120, 480, 900, 315});
//           E_Liste = listBox("E_Liste", {120, 840, 2400, 315});
//           skala = optionGroup();
//           optionButton(skala, 1, "E_AbszLoga", "logarithmisch", {..});
//           optionButton(skala, 2, "E_AbszLinear", "linear", {..});
//           std::tie(E_Farbe, AwFarbe) = colourSwatch("E__FarbeX", "AwFarbeX", {..}, {..});
//           hilfeLink("link_hilfe_X", "einstellungen_x.html", {..});
//           ... the dialog's load rule, where it has one ...
//       }
//   protected:
//       void showSettings() override            // opener: clear and fill the lists, then copy
//       {                                       // every setting into its control
//           showFlag(E_Flag, einstellungen().ZeigeX);
//           showNumber(E_Zahl, einstellungen().DiagBreite);
//           fillList(E_Liste, {"a", "b"}, einstellungen().BenennungNorm);
//           showOption(skala, einstellungen().AbszSkala);
//           showColour(E_Farbe, einstellungen().FarbeBieske);
//       }
//       void storeSettings() override           // OK and apply: controls into settings, in the
//       {                                       // dialog's order
//           storeFlag(E_Flag, einstellungen().ZeigeX);
//           storeNumber(E_Zahl, einstellungen().DiagBreite);   // a text that is no number
//           storeList(E_Liste, &Einstellungen::BenennungNorm); // or no entry is refused
//           storeOption(skala, einstellungen().AbszSkala);
//           storeColour(E_Farbe, einstellungen().FarbeBieske);
//       }
//       void afterStore() override              // optional: follow-ups before the file write,
//       { statusKfAnzeigen(); }                 // e.g. the status fields
//   };
//
//   void EinstellungenXZeigen(const SettingsDialogServices& services)
//   {
//       openSettingsDialog<FEinstellungenX>(services);
//   }
//
// The program opens the dialogs from programmDienste() (gui/mainwindow/program_services.cpp) with
// services whose status hooks are the status bar's operations; tests hand in services whose
// modalShow drives the dialog.
//
// Controls stand at their twip rectangles (gui/kit/twips.h) and carry their control names as
// object names. Colours are 0x00BBGGRR.
#include "gui/kit/controls.h"
#include "gui/kit/modal_show.h"
#include "gui/kit/twips.h"
#include "settings/setting_rules.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace settings::dialogs {

// What a settings dialog needs from outside; every part can be replaced (tests do).
struct SettingsDialogServices {
    // The window the dialog opens over and is modal to. Empty: the active modal dialog, else the
    // active window, else the main window.
    QWidget* owner = nullptr;
    // Shows the dialog modally and returns when it is hidden. Empty: QDialog::exec.
    kit::ModalShow modalShow;
    // Lays out the main window and redraws its sheet. Empty: mainWindowService().
    std::function<void()> HauptfensterAnordnen;
    // Status fields of the main window's status bar: 1 to 3 (description key), 4 (rule above
    // 100 %), 5 and 6 (kf method and unit). Empty: there is no status bar to refresh.
    std::function<void()> StatusSchluesselAnzeigen;
    std::function<void()> StatusReduktionAnzeigen;
    std::function<void()> StatusKfAnzeigen;
};

// The design of one dialog's frame.
struct SettingsDialogDesign {
    const char* name;    // window name, e.g. "FEinstellungenBerechnung"
    const char* caption; // UTF-8
    double width;        // outer size in twips, as the window system counts it
    double height;
    bool okIsDefault;     // Enter presses OK
    bool hasApply;        // the dialog has "Übernehmen"
    bool sizable;         // sizable border with minimise and maximise buttons
    kit::TwipsRect ok;    // places of the three buttons
    kit::TwipsRect apply; // unused without "Übernehmen"
    kit::TwipsRect cancel;
};

// Text colours of the link labels: blue, and light blue under the mouse.
using kit::kLinkFarbe;
using kit::kLinkFarbeMarkiert;
// Mouse pointer of a link label under the mouse: the arrow with a question mark.
inline constexpr Qt::CursorShape kLinkZeiger = Qt::WhatsThisCursor;

// Colours the dialogs use for notes and highlights.
inline constexpr int32_t kRot = 0x000000FF;
inline constexpr int32_t kGelb = 0x0000FFFF;
inline constexpr int32_t kSchwarz = 0x00000000;

// The system colour of window backgrounds (the background of text boxes).
int32_t windowBackground();

// ---- Conversions between a setting and its control -----------------------------------------
// Flag (-1 on, 0 off) and check box: the box shows state = -flag (-1 ticked, 0 clear; another
// value leaves the box as it is); OK stores flag = -state (ticked -1, clear 0).
void showFlag(QCheckBox* box, int16_t flag);
void storeFlag(const QCheckBox* box, int16_t& flag);

// Number and text box (or a list of numbers): shown in the user's number format without a
// leading blank ("12,5"); stored from the text read in that format. A text that does not
// convert - empty, letters, or a number beyond the range of the setting's type - leaves the
// setting unchanged. A 16-bit number is rounded half to even and, where a range is given, kept
// only inside it; a float, where a rule is given (settings/setting_rules.h), only inside the
// rule. The result says whether the setting was written. Every refused entry is reported
// (eingabeAbgelehnt): OK and apply then show the stored values again and one message that
// names each refused entry and why it was not taken.
// A refused entry of the store running: the field and the line of the message.
struct Ablehnung {
    const QWidget* feld;
    QString zeile;
};

void showNumber(QLineEdit* box, float value);
void showNumber(QLineEdit* box, int16_t value);
void showNumber(QComboBox* list, float value);
void showNumber(QComboBox* list, int16_t value);
bool storeNumber(const QLineEdit* box, float& value);
bool storeNumber(const QLineEdit* box, float& value, const Zahlenregel& regel);
bool storeNumber(const QLineEdit* box, int16_t& value, int16_t min = INT16_MIN, int16_t max = INT16_MAX);
bool storeNumber(const QComboBox* list, float& value);
bool storeNumber(const QComboBox* list, float& value, const Zahlenregel& regel);
bool storeNumber(const QComboBox* list, int16_t& value, int16_t min = INT16_MIN, int16_t max = INT16_MAX);
// The number of a text as the stores above read it; false, with `value` untouched, when the
// text does not convert. The text showNumber shows for `value` gives `value` itself, to the last
// bit.
bool numberFromText(const QString& text, float& value);
bool numberFromText(const QString& text, int16_t& value, int16_t min = INT16_MIN, int16_t max = INT16_MAX);
// Reports a typed entry that a store did not take, with the reason ("zulässig sind ..."), to the
// OK or apply running; outside a store it does nothing.
// Each refused entry is named by its field's label and followed by its reason:
//   Breite Datenblatt (cm): „0“ – zulässig sind Werte über 0 bis 1000 cm
// The entry is refused whole: nothing is stored or written, the dialog stays open, and the first
// refused field takes the focus with its text selected.
void eingabeAbgelehnt(const QWidget* feld, const QString& eingabe, const QString& grund);
// The same with the name and the entry as the message shows them (a pair of fields refused
// together); `feld` takes the focus.
void eingabeAbgelehnt(const QWidget* feld, const QString& name, const QString& eingabe, const QString& grund);
// Why a typed text is no number ("keine Zahl", with the decimal sign where that is the fault).
QString grundKeineZahl(const QString& text);
// The name of a field in a refusal: its "feldname" (setFeldname), else the text of the label
// whose buddy it is, else its own caption, without the closing colon.
QString feldname(const QWidget* feld);
void setFeldname(QWidget* feld, const QString& name);

// Text chosen from a list (combo box): the list is cleared and filled in its fixed order, then
// the edit field shows the stored text, also a text that is no entry. OK stores the edit field's
// text, as the settings file gives it back (settings::fixedTextAsRead: without the blanks at
// either end), into the setting `feld` when the setting's rule takes it (settings::textGilt: an
// entry of its list, or any text the rule of typed texts takes where the list only offers
// texts); another text is refused with its reason and nothing is stored. Returns whether the
// setting was written.
void fillList(QComboBox* list, const QStringList& entries, const QString& text);
bool storeList(const QComboBox* list, QString Einstellungen::*feld);

// Typed text and text box: stored as typed when the rule of typed texts takes it (no control
// character and none the settings file cannot keep, settings::getipptGilt), else refused with its
// reason. Returns whether the setting was written.
bool storeText(const QLineEdit* box, QString& text);
// The same for a setting of the settings file's fixed text fields (headings, names): stored as
// the file gives it back (settings::fixedTextAsRead), so that what the sheet shows now is what
// the next start reads.
bool storeFixedText(const QLineEdit* box, QString& text);

// Code 1..n and option buttons: the buttons of a group carry their codes as ids. The option of the
// stored code is selected (another code selects nothing); OK stores the selected option's code,
// and a group with no option selected leaves the setting unchanged.
void showOption(QButtonGroup* group, int16_t code);
void storeOption(const QButtonGroup* group, int16_t& code);

// Colour and swatch (a locked text box): back and text colour show the colour; OK stores the
// swatch's text colour.
void showColour(QLineEdit* swatch, int32_t colour);
void storeColour(const QLineEdit* swatch, int32_t& colour);

// ---- The frame -------------------------------------------------------------------------------
class SettingsDialog : public QDialog {
public:
    SettingsDialog(const SettingsDialogDesign& design, SettingsDialogServices services);
    ~SettingsDialog() override;

    // Opening steps 2 to 4: fills the controls from the settings and shows the dialog modally.
    // True when it was closed with OK.
    bool runModal();

    QPushButton* OKButton;
    QPushButton* UeButton = nullptr; // "ÜButton"; only where the dialog has "Übernehmen"
    QPushButton* CancelButton;

    // The labels that light up under the mouse (help link, links to other dialogs).
    const QList<QLabel*>& hoverLabels() const { return hoverLabels_; }

    const SettingsDialogServices& services() const { return services_; }

protected:
    // Fills the lists and copies every setting into its control (opening steps 2 and 3).
    virtual void showSettings() = 0;
    // Copies every control into its setting, in the dialog's order (OK and apply, step 1).
    virtual void storeSettings() = 0;
    // Follow-ups of OK and apply before the settings file is written (status fields).
    virtual void afterStore() { }
    // Checks the whole entry before OK or apply stores anything. False: nothing is stored or
    // written and the dialog stays open (the dialog shows the user why).
    virtual bool entryAccepted() { return true; }

    // The status hooks of the services; each does nothing when it is empty.
    void statusSchluesselAnzeigen() const;
    void statusReduktionAnzeigen() const;
    void statusKfAnzeigen() const;

    // ---- Controls at their twip rectangles, named -------------------------------------------
    QLabel* label(const QString& name, const QString& text, const kit::TwipsRect& at, int32_t colour = 0x00000000,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    QCheckBox* checkBox(const QString& name, const QString& caption, const kit::TwipsRect& at);
    QLineEdit* textBox(const QString& name, const kit::TwipsRect& at,
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // An editable list: typing adds no entry, and nothing is completed from the entries.
    QComboBox* listBox(const QString& name, const kit::TwipsRect& at);
    QPushButton* button(const QString& name, const QString& caption, const kit::TwipsRect& at);
    // A frame with its caption; it lies behind the controls placed over it.
    QGroupBox* frame(const QString& name, const QString& caption, const kit::TwipsRect& at);
    // A white box behind pictures and hint texts.
    QWidget* whiteBox(const QString& name, const kit::TwipsRect& at);
    // A thin sunken separator line: vertical when the rectangle is taller than wide.
    QFrame* line(const QString& name, const kit::TwipsRect& at);
    // An option group; its buttons carry their codes.
    QButtonGroup* optionGroup();
    QRadioButton* optionButton(QButtonGroup* group, int code, const QString& name, const QString& caption,
                               const kit::TwipsRect& at);
    // A colour swatch with its button "Farbe": the button hands the swatch's back colour to the
    // program's colour chooser (sheet::FarbeWaehlen) and shows the colour it returns in the
    // swatch. Nothing is stored before OK.
    std::pair<QLineEdit*, QPushButton*> colourSwatch(const QString& swatchName, const QString& buttonName,
                                                     const kit::TwipsRect& swatchAt, const kit::TwipsRect& buttonAt);

    // ---- Links -------------------------------------------------------------------------------
    // "Hilfe öffnen": opens the help page (program folder, "Hilfe/files/", page); lights up.
    QLabel* hilfeLink(const QString& name, const QString& page, const kit::TwipsRect& at);
    // "Literaturquellen": opens "literatur.html"; does not light up.
    QLabel* literaturLink(const QString& name, const kit::TwipsRect& at);
    // A link that runs `click`: blue and underlined, no tooltip, the default pointer until the
    // mouse first moves over it; lights up.
    QLabel* hoverLink(const QString& name, const QString& caption, const kit::TwipsRect& at,
                      std::function<void()> click);

    // The fonts of the dialogs ("MS Sans Serif" 7.8 pt).
    static QFont dialogFont(bool bold = false, bool underline = false);

    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // OK and apply: check, store, follow-ups, write the settings file; false when refused.
    bool store();
    // Puts the frame's buttons behind the dialog's own controls in the Tab order and gives the
    // first control the focus.
    void orderFocusChain();
    // Widens and heightens the client area where a control would reach into its edge.
    void fitClientToControls();
    // A dialog larger than the room on its screen scrolls its controls; its buttons stay in view.
    void fitToScreen();
    // The message that names every refused entry; the first refused field takes the focus.
    void eingabenAbgelehnt(const QList<Ablehnung>& abgelehnt);

    SettingsDialogServices services_;
    QList<QLabel*> hoverLabels_; // link labels that light up (kit::LinkLabel)
    QWidget* seite_ = nullptr;   // the scrolled page of the controls, where there is one
    QScrollArea* scrollArea_ = nullptr;
    bool okIsDefault_ = false;
};

// Lays out and redraws the main window through the services (their hook, else the main window
// that core code reaches).
void hauptfensterAnordnen(const SettingsDialogServices& services);

// The owner a dialog opens over (see SettingsDialogServices::owner).
QWidget* dialogOwner(const SettingsDialogServices& services);

// The opener of every settings dialog: builds the dialog over its owner, fills and shows it
// modally, unloads it once it is hidden, and after an OK has the main window laid out and redrawn.
template <class Dialog>
void openSettingsDialog(const SettingsDialogServices& services)
{
    bool ok = false;
    {
        SettingsDialogServices own = services;
        own.owner = dialogOwner(services);
        auto dialog = std::make_unique<Dialog>(own);
        ok = dialog->runModal();
    }
    if (ok)
        hauptfensterAnordnen(services);
}

} // namespace settings::dialogs
