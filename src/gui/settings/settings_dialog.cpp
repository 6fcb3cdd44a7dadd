#include "gui/settings/settings_dialog.h"

#include "gui/kit/controls.h"
#include "gui/kit/help_links.h"
#include "gui/settings/main_window_service.h"
#include "platform/message_service.h"
#include "platform/numbers.h"
#include "records/program_state.h"
#include "settings/settings_file.h"
#include "sheet/colour_choice.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QBoxLayout>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace settings::dialogs {

using kit::TwipsRect;

namespace {

// The border and title bar of a dialog, as the window system counts them in the outer size
// (twips): the controls' rectangles are measured inside them.
constexpr double kRahmenBreite = 120.0;
constexpr double kRahmenHoehe = 450.0;

const QString kHilfeTooltip = QStringLiteral("Hilfedatei im Browser öffnen.");

// The property that names a field where no label names it.
constexpr char kFeldname[] = "feldname";

// The entries refused while OK or apply stores the controls (none outside a store).
QList<Ablehnung>* abgelehnteEingaben = nullptr;

// Why a typed text is no number. A text that would be one with the other decimal sign ("12.5"
// under a German locale) says which sign the program reads.
QString keineZahl(const QString& text)
{
    const QString dezimal = QLocale().decimalPoint();
    const QString anderes = dezimal == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    if (text.contains(anderes)) {
        QString korrigiert = text.trimmed();
        korrigiert.replace(anderes, dezimal);
        bool ok = false;
        platform::parseNumber(korrigiert, &ok);
        if (ok)
            return QStringLiteral("keine Zahl; das Dezimaltrennzeichen ist ")
                   + (dezimal == QStringLiteral(",") ? QStringLiteral("das Komma") : QStringLiteral("der Punkt"))
                   + QStringLiteral(" (\u201E") + korrigiert + QStringLiteral("\u201C)");
    }
    return QStringLiteral("keine Zahl");
}

// A whole-number range as the refusal says it.
QString ganzzahlGrund(int16_t min, int16_t max)
{
    if (min == INT16_MIN && max == INT16_MAX)
        return QStringLiteral("zulässig sind ganze Zahlen von -32768 bis 32767");
    return QStringLiteral("zulässig sind ganze Zahlen von %1 bis %2").arg(min).arg(max);
}

// Stores a float typed in `feld` when it converts and fits `regel` (where given); otherwise the
// entry is reported as refused.
bool floatMitRegel(const QWidget* feld, const QString& text, float& value, const Zahlenregel* regel)
{
    float v = value;
    if (!numberFromText(text, v)) {
        eingabeAbgelehnt(feld, text, keineZahl(text));
        return false;
    }
    if (regel && !regel->gilt(double(v))) {
        eingabeAbgelehnt(feld, text, regel->grund());
        return false;
    }
    value = v;
    return true;
}

bool int16MitBereich(const QWidget* feld, const QString& text, int16_t& value, int16_t min, int16_t max)
{
    if (numberFromText(text, value, min, max))
        return true;
    float v = 0.0f;
    eingabeAbgelehnt(feld, text, numberFromText(text, v) ? ganzzahlGrund(min, max) : keineZahl(text));
    return false;
}

// A label's text as the name of its field: without the closing colon.
QString ohneDoppelpunkt(QString text)
{
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace

QString feldname(const QWidget* feld)
{
    if (!feld)
        return QString();
    if (const QVariant name = feld->property(kFeldname); name.isValid())
        return name.toString();
    if (const QWidget* eltern = feld->parentWidget()) {
        for (const QLabel* l : eltern->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (l->buddy() == feld)
                return ohneDoppelpunkt(l->text());
        }
    }
    if (const auto* knopf = qobject_cast<const QAbstractButton*>(feld))
        return ohneDoppelpunkt(knopf->text());
    return feld->objectName();
}

void setFeldname(QWidget* feld, const QString& name)
{
    feld->setProperty(kFeldname, name);
}

void eingabeAbgelehnt(const QWidget* feld, const QString& eingabe, const QString& grund)
{
    eingabeAbgelehnt(feld, feldname(feld), QStringLiteral("\u201E") + eingabe.trimmed() + QStringLiteral("\u201C"),
                     grund);
}

void eingabeAbgelehnt(const QWidget* feld, const QString& name, const QString& eingabe, const QString& grund)
{
    if (!abgelehnteEingaben)
        return;
    abgelehnteEingaben->append({feld, name + QStringLiteral(": ") + eingabe + QStringLiteral(" \u2013 ") + grund});
}

int32_t windowBackground()
{
    return kit::bgrFromColour(QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
}

// ---- Conversions -------------------------------------------------------------------------------

void showFlag(QCheckBox* box, int16_t flag)
{
    if (flag == -1)
        box->setChecked(true);
    else if (flag == 0)
        box->setChecked(false);
}

void storeFlag(const QCheckBox* box, int16_t& flag)
{
    flag = box->isChecked() ? int16_t(-1) : int16_t(0);
}

bool numberFromText(const QString& text, float& value)
{
    // The text showNumber writes for the value has at most seven significant digits; read back,
    // it could differ from the stored value in the last bits, and OK without a change would
    // write another number.
    if (std::isfinite(value) && text == platform::formatGeneral(value))
        return true;
    bool ok = false;
    const double v = platform::parseNumber(text, &ok);
    // A number beyond the range of a single would be stored as infinity and reach the
    // calculation and the drawings: it counts as a text that does not convert.
    if (!ok || !std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
        return false;
    value = float(v);
    return true;
}

bool numberFromText(const QString& text, int16_t& value, int16_t min, int16_t max)
{
    bool ok = false;
    const double v = platform::parseNumber(text, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    const double whole = platform::roundHalfEven(v);
    if (whole < double(min) || whole > double(max))
        return false;
    value = int16_t(whole);
    return true;
}

void showNumber(QLineEdit* box, float value)
{
    box->setText(platform::formatGeneral(value));
}

void showNumber(QLineEdit* box, int16_t value)
{
    box->setText(QString::number(value));
}

void showNumber(QComboBox* list, float value)
{
    list->setEditText(platform::formatGeneral(value));
}

void showNumber(QComboBox* list, int16_t value)
{
    list->setEditText(QString::number(value));
}

bool storeNumber(const QLineEdit* box, float& value)
{
    return floatMitRegel(box, box->text(), value, nullptr);
}

bool storeNumber(const QLineEdit* box, float& value, const Zahlenregel& regel)
{
    return floatMitRegel(box, box->text(), value, &regel);
}

bool storeNumber(const QLineEdit* box, int16_t& value, int16_t min, int16_t max)
{
    return int16MitBereich(box, box->text(), value, min, max);
}

bool storeNumber(const QComboBox* list, float& value)
{
    return floatMitRegel(list, list->currentText(), value, nullptr);
}

bool storeNumber(const QComboBox* list, float& value, const Zahlenregel& regel)
{
    return floatMitRegel(list, list->currentText(), value, &regel);
}

bool storeNumber(const QComboBox* list, int16_t& value, int16_t min, int16_t max)
{
    return int16MitBereich(list, list->currentText(), value, min, max);
}

QString grundKeineZahl(const QString& text)
{
    return keineZahl(text);
}

void fillList(QComboBox* list, const QStringList& entries, const QString& text)
{
    list->clear();
    list->addItems(entries);
    // The stored text stands in the edit field as it is, also when it is no entry.
    list->setEditText(text);
}

bool storeList(const QComboBox* list, QString Einstellungen::*feld)
{
    // The rule judges the text as the next start reads it back (without the blanks at either
    // end), and that text is stored.
    const QString typed = list->currentText();
    const QString text = settings::fixedTextAsRead(typed);
    if (!settings::getipptGilt(typed) || !settings::textGilt(feld, text)) {
        eingabeAbgelehnt(list, typed, settings::textGrund(feld, typed));
        return false;
    }
    einstellungen().*feld = text;
    return true;
}

bool storeText(const QLineEdit* box, QString& text)
{
    if (!settings::getipptGilt(box->text())) {
        eingabeAbgelehnt(box, box->text(), settings::getipptGrund(box->text()));
        return false;
    }
    text = box->text();
    return true;
}

bool storeFixedText(const QLineEdit* box, QString& text)
{
    if (!storeText(box, text))
        return false;
    text = settings::fixedTextAsRead(text);
    return true;
}

void showOption(QButtonGroup* group, int16_t code)
{
    if (QAbstractButton* option = group->button(code))
        option->setChecked(true);
}

void storeOption(const QButtonGroup* group, int16_t& code)
{
    const int id = group->checkedId();
    if (id > 0)
        code = int16_t(id);
}

void showColour(QLineEdit* swatch, int32_t colour)
{
    kit::setBackColour(swatch, colour);
    kit::setForeColour(swatch, colour);
}

void storeColour(const QLineEdit* swatch, int32_t& colour)
{
    colour = kit::bgrFromColour(swatch->palette().color(QPalette::Text));
}

// ---- Frame -------------------------------------------------------------------------------------

SettingsDialog::SettingsDialog(const SettingsDialogDesign& design, SettingsDialogServices services)
    : QDialog(services.owner), services_(std::move(services))
{
    setObjectName(QString::fromLatin1(design.name));
    setWindowTitle(QString::fromUtf8(design.caption));
    setFont(dialogFont());
    setModal(true);
    setMouseTracking(true);
    // The wheel over a list box without the focus scrolls the page, never the box's value.
    kit::installWheelGuard();
    const QSize client(kit::twipsToPixels(design.width - kRahmenBreite),
                       kit::twipsToPixels(design.height - kRahmenHoehe));
    if (design.sizable) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                       | Qt::WindowCloseButtonHint);
        resize(client);
    } else {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setFixedSize(client);
    }

    OKButton = button(QStringLiteral("OKButton"), QStringLiteral("OK"), design.ok);
    OKButton->setDefault(design.okIsDefault);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        if (store())
            accept();
    });
    if (design.hasApply) {
        UeButton = button(QStringLiteral("ÜButton"), QStringLiteral("Übernehmen"), design.apply);
        connect(UeButton, &QPushButton::clicked, this, [this] { store(); });
    }
    CancelButton = button(QStringLiteral("CancelButton"), QStringLiteral("Abbrechen"), design.cancel);
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
    okIsDefault_ = design.okIsDefault;
}

SettingsDialog::~SettingsDialog() = default;

bool SettingsDialog::runModal()
{
    setResult(QDialog::Rejected);
    showSettings();
    fitClientToControls();
    fitToScreen();
    orderFocusChain();
    if (services_.modalShow)
        services_.modalShow(*this);
    else
        exec();
    return result() == QDialog::Accepted;
}

void SettingsDialog::fitClientToControls()
{
    // The designed outer sizes assume a window border narrower than the one drawn here, so a
    // control placed close to the right or bottom edge would be cut or touch the edge. The client
    // area grows to hold every control with a free margin; it never shrinks.
    const int rand = kit::twipsToPixels(120);
    int breite = width();
    int hoehe = height();
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        breite = std::max(breite, w->geometry().right() + 1 + rand);
        hoehe = std::max(hoehe, w->geometry().bottom() + 1 + rand);
    }
    if (breite == width() && hoehe == height())
        return;
    if (minimumSize() == maximumSize()) {
        setFixedSize(breite, hoehe);
    } else {
        setMinimumSize(std::max(minimumWidth(), breite), std::max(minimumHeight(), hoehe));
        resize(breite, hoehe);
    }
}

void SettingsDialog::fitToScreen()
{
    const QWidget* bezug = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* schirm = bezug && bezug->screen() ? bezug->screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    const QSize frei = kit::roomOnScreen(*schirm);
    if (width() <= frei.width() && height() <= frei.height())
        return;
    // Larger than the screen (a small screen, or a large scale): the controls go onto a page that
    // scrolls inside the dialog, and the frame's buttons stand beside it, always in view.
    const QSize voll = size();
    QList<QWidget*> knoepfe;
    for (QPushButton* b : {OKButton, UeButton, CancelButton}) {
        if (b)
            knoepfe << b;
    }
    seite_ = new QWidget;
    seite_->setObjectName(QStringLiteral("Seite"));
    seite_->setMouseTracking(true);
    // A copy of the list: every move takes a child out of it.
    const QObjectList kinder = children();
    for (QObject* child : kinder) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || knoepfe.contains(w))
            continue;
        const bool versteckt = w->isHidden();
        const QRect ort = w->geometry();
        w->setParent(seite_);
        w->setGeometry(ort);
        w->setVisible(!versteckt);
    }
    seite_->setFixedSize(voll);
    scrollArea_ = new kit::PageScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("Bildlauf"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    // Tab walks the controls on the page, not the page itself.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(seite_);
    const int rand = kit::twipsToPixels(120);
    auto* spalte = new QVBoxLayout;
    spalte->setContentsMargins(0, 0, 0, 0);
    for (QWidget* b : knoepfe) {
        b->setFixedSize(b->size());
        spalte->addWidget(b);
    }
    spalte->addStretch(1);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(rand, rand, rand, rand);
    zeile->addWidget(scrollArea_, 1);
    zeile->addLayout(spalte);
    // As large as the page with its margins and the button column needs, as far as the room
    // allows: a direction that scrolls takes the room of its scroll bar from the other, so that a
    // page only too wide scrolls sideways and shows its whole height.
    const int balken = scrollArea_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea_);
    const QSize knopfSpalte = spalte->sizeHint();
    int breite = voll.width() + 2 * rand + zeile->spacing() + knopfSpalte.width();
    int hoehe = std::max(voll.height(), knopfSpalte.height()) + 2 * rand;
    bool waagrecht = false;
    bool senkrecht = false;
    for (int runde = 0; runde < 2; ++runde) {
        if (!waagrecht && breite > frei.width()) {
            waagrecht = true;
            hoehe += balken;
        }
        if (!senkrecht && hoehe > frei.height()) {
            senkrecht = true;
            breite += balken;
        }
    }
    const QSize neu(std::min(breite, frei.width()), std::min(hoehe, frei.height()));
    if (minimumSize() == maximumSize()) {
        setFixedSize(neu);
    } else {
        setMinimumSize(std::min(minimumWidth(), neu.width()), std::min(minimumHeight(), neu.height()));
        resize(neu);
    }
}

void SettingsDialog::orderFocusChain()
{
    // The frame makes its buttons before the dialog makes its controls, and Qt's Tab order
    // follows creation: the buttons would come first and OK would take the first focus, so that
    // Enter pressed it. The controls keep the order in which the dialog lays them out (reading
    // order); the buttons follow them.
    QList<QWidget*> buttons;
    for (QPushButton* b : {OKButton, UeButton, CancelButton}) {
        if (b)
            buttons << b;
    }
    QList<QWidget*> chain;
    const QWidget* inhalt = seite_ ? seite_ : static_cast<QWidget*>(this);
    for (QObject* child : inhalt->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !buttons.contains(w) && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    }
    chain << buttons;
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    for (QWidget* w : chain) {
        if (w->isEnabled() && !w->isHidden()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

bool SettingsDialog::store()
{
    if (!entryAccepted())
        return false;
    // An entry with a refused field is refused whole: nothing is stored or written, so that
    // "Abbrechen" still leaves everything as it was, and the user corrects the field in place.
    const Einstellungen vorher = einstellungen();
    QList<Ablehnung> abgelehnt;
    abgelehnteEingaben = &abgelehnt;
    storeSettings();
    abgelehnteEingaben = nullptr;
    if (!abgelehnt.isEmpty()) {
        einstellungen() = vorher;
        eingabenAbgelehnt(abgelehnt);
        return false;
    }
    afterStore();
    // The writer reports its own failure once; the dialog adds nothing.
    settings::EinstellungenSpeichern();
    return true;
}

void SettingsDialog::eingabenAbgelehnt(const QList<Ablehnung>& abgelehnt)
{
    QStringList zeilen;
    for (const Ablehnung& a : abgelehnt) {
        if (!zeilen.contains(a.zeile))
            zeilen << a.zeile;
    }
    platform::messageService().show(QStringLiteral("Bitte korrigieren Sie diese Eingaben; es wurde nichts gespeichert:")
                                        + QChar('\r') + zeilen.join(QChar('\r')),
                                    records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
    // The first refused field that can take the focus gets it, with its text selected.
    for (const Ablehnung& a : abgelehnt) {
        auto* feld = const_cast<QWidget*>(a.feld);
        if (!feld || !feld->isEnabled() || feld->isHidden())
            continue;
        if (scrollArea_)
            scrollArea_->ensureWidgetVisible(feld);
        feld->setFocus(Qt::OtherFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(feld))
            box->selectAll();
        else if (auto* list = qobject_cast<QComboBox*>(feld); list && list->lineEdit())
            list->lineEdit()->selectAll();
        break;
    }
}

void SettingsDialog::statusSchluesselAnzeigen() const
{
    if (services_.StatusSchluesselAnzeigen)
        services_.StatusSchluesselAnzeigen();
}

void SettingsDialog::statusReduktionAnzeigen() const
{
    if (services_.StatusReduktionAnzeigen)
        services_.StatusReduktionAnzeigen();
}

void SettingsDialog::statusKfAnzeigen() const
{
    if (services_.StatusKfAnzeigen)
        services_.StatusKfAnzeigen();
}

QFont SettingsDialog::dialogFont(bool bold, bool underline)
{
    return kit::windowFont(QStringLiteral("MS Sans Serif"), 7.8, bold, underline);
}

QLabel* SettingsDialog::label(const QString& name, const QString& text, const TwipsRect& at, int32_t colour,
                              Qt::Alignment alignment)
{
    QLabel* l = kit::placeLabel(this, name, text, at, dialogFont(), colour, alignment);
    // Texts such as "(< 1%)" are plain text, never markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QCheckBox* SettingsDialog::checkBox(const QString& name, const QString& caption, const TwipsRect& at)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    kit::setTwipsGeometry(box, at);
    return box;
}

QLineEdit* SettingsDialog::textBox(const QString& name, const TwipsRect& at, Qt::Alignment alignment)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setAlignment(alignment);
    kit::setTwipsGeometry(box, at);
    return box;
}

QComboBox* SettingsDialog::listBox(const QString& name, const TwipsRect& at)
{
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setFocusPolicy(Qt::StrongFocus);
    list->setCompleter(nullptr);
    list->setMaxVisibleItems(12);
    kit::setTwipsGeometry(list, at);
    return list;
}

QPushButton* SettingsDialog::button(const QString& name, const QString& caption, const TwipsRect& at)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Enter is handled by the frame itself (keyPressEvent), not by Qt's default-button search.
    b->setAutoDefault(false);
    kit::setTwipsGeometry(b, at);
    return b;
}

QGroupBox* SettingsDialog::frame(const QString& name, const QString& caption, const TwipsRect& at)
{
    auto* box = new QGroupBox(caption, this);
    box->setObjectName(name);
    kit::setTwipsGeometry(box, at);
    box->lower();
    return box;
}

QWidget* SettingsDialog::whiteBox(const QString& name, const TwipsRect& at)
{
    auto* box = new QFrame(this);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Box);
    box->setFrameShadow(QFrame::Sunken);
    kit::setBackColour(box, 0x00FFFFFF);
    kit::setTwipsGeometry(box, at);
    box->lower();
    return box;
}

QFrame* SettingsDialog::line(const QString& name, const TwipsRect& at)
{
    auto* l = new QFrame(this);
    l->setObjectName(name);
    l->setFrameShape(at.height > at.width ? QFrame::VLine : QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    kit::setTwipsGeometry(l, at);
    l->lower();
    return l;
}

QButtonGroup* SettingsDialog::optionGroup()
{
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    return group;
}

QRadioButton* SettingsDialog::optionButton(QButtonGroup* group, int code, const QString& name, const QString& caption,
                                           const TwipsRect& at)
{
    auto* option = new QRadioButton(caption, this);
    option->setObjectName(name);
    group->addButton(option, code);
    kit::setTwipsGeometry(option, at);
    return option;
}

std::pair<QLineEdit*, QPushButton*> SettingsDialog::colourSwatch(const QString& swatchName, const QString& buttonName,
                                                                 const TwipsRect& swatchAt, const TwipsRect& buttonAt)
{
    QLineEdit* swatch = textBox(swatchName, swatchAt);
    swatch->setReadOnly(true);
    swatch->setFocusPolicy(Qt::NoFocus);
    QPushButton* choose = button(buttonName, QStringLiteral("Farbe"), buttonAt);
    connect(choose, &QPushButton::clicked, this, [swatch] {
        int32_t farbe = kit::backColour(swatch);
        sheet::FarbeWaehlen(farbe);
        showColour(swatch, farbe);
    });
    return {swatch, choose};
}

QLabel* SettingsDialog::hilfeLink(const QString& name, const QString& page, const TwipsRect& at)
{
    QLabel* link = hoverLink(name, QStringLiteral("Hilfe öffnen"), at, [page] { kit::HilfeseiteOeffnen(page); });
    link->setToolTip(kHilfeTooltip);
    link->setCursor(kLinkZeiger);
    return link;
}

QLabel* SettingsDialog::literaturLink(const QString& name, const TwipsRect& at)
{
    auto* link = new kit::LinkLabel(
        this, name, QStringLiteral("Literaturquellen"), at, dialogFont(false, true),
        [] { kit::HilfeseiteOeffnen(QStringLiteral("literatur.html")); }, false);
    link->setToolTip(kHilfeTooltip);
    link->setCursor(kLinkZeiger);
    return link;
}

QLabel* SettingsDialog::hoverLink(const QString& name, const QString& caption, const TwipsRect& at,
                                  std::function<void()> click)
{
    auto* link = new kit::LinkLabel(this, name, caption, at, dialogFont(false, true), std::move(click));
    hoverLabels_.append(link);
    return link;
}

void SettingsDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Only the bare surface of the dialog turns the links blue again; over a control the move
    // belongs to that control.
    if (childAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    for (QLabel* link : hoverLabels_)
        static_cast<kit::LinkLabel*>(link)->dim();
}

void SettingsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A button with the focus is pressed by Enter; elsewhere Enter presses OK only where OK
        // is the default button.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled())
            focused->click();
        else if (okIsDefault_ && OKButton->isEnabled() && OKButton->isVisible())
            OKButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- Opening -----------------------------------------------------------------------------------

void hauptfensterAnordnen(const SettingsDialogServices& services)
{
    if (services.HauptfensterAnordnen)
        services.HauptfensterAnordnen();
    else
        mainWindowService().HauptfensterAnordnen();
}

QWidget* dialogOwner(const SettingsDialogServices& services)
{
    if (services.owner)
        return services.owner;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return dynamic_cast<QWidget*>(&mainWindowService());
}

} // namespace settings::dialogs
