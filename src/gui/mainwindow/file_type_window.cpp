#include "gui/mainwindow/file_type_window.h"

#include "gui/kit/controls.h"
#include "gui/kit/shapes.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/progress_window.h"
#include "records/program_state.h"
#include "settings/file_types.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QLabel>

#include <memory>

namespace mainwindow {

using namespace settings::dialogs;

namespace {

// The frame's sizes are outer sizes: the client area plus border (120) and title bar (450).
constexpr SettingsDialogDesign kEntwurf{"FEinstellungenDatei",
                                        "Einstellungen Dateien",
                                        kEinstellungenDateiBreite + 120,
                                        kEinstellungenDateiHoehe + 450,
                                        /*okIsDefault=*/true,
                                        /*hasApply=*/false,
                                        /*sizable=*/false,
                                        {4560, 120, 1215, 375},
                                        {},
                                        {4560, 600, 1215, 375}};

} // namespace

FEinstellungenDatei::FEinstellungenDatei(const SettingsDialogServices& services) : SettingsDialog(kEntwurf, services)
{
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("Standarddateityp:"), {120, 360, 1695, 255});
    LDateityp = new QComboBox(this);
    LDateityp->setObjectName(QStringLiteral("LDateityp"));
    LDateityp->setEditable(false);
    LDateityp->setFocusPolicy(Qt::StrongFocus);
    kit::setTwipsGeometry(LDateityp, 1680, 320, 1212, 315);
    Label4->setBuddy(LDateityp);
    Shape1 = new kit::RectangleShape(kit::RectangleShape::Style::Frame, this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setTwips(240, 960, 3975, 615);
    Shape1->borderColour = 0x00808080;
    DateiErklaerung = label(QStringLiteral("DateiErklärung"), QStringLiteral(" "), {360, 1200, 3735, 255}, 0x00404040,
                            Qt::AlignHCenter | Qt::AlignTop);
    Line1 = new kit::LineShape(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    // The divider ends inside the window (as designed it ran down to 2880, past the bottom edge).
    Line1->setLine(4440, 120, 4440, kEinstellungenDateiHoehe - 120);
    link_hilfe_EinstDateien = hilfeLink(QStringLiteral("link_hilfe_EinstDateien"),
                                        QStringLiteral("einstellungen_formate.html"), {4560, 1560, 855, 375});
    connect(LDateityp, &QComboBox::currentIndexChanged, this, [this] { DateitypErklaerungAnzeigen(); });
}

void FEinstellungenDatei::DateitypErklaerungAnzeigen()
{
    const QString text = LDateityp->currentText();
    const QStringList& meldungen = records::zustand().Meldungen;
    // Compared exactly; the message-table entry of the type explains it.
    for (const settings::Dateityp& t : settings::kDateitypen) {
        if (text == t.text) {
            if (t.meldung < meldungen.size())
                DateiErklaerung->setText(meldungen[t.meldung]);
            return;
        }
    }
}

void FEinstellungenDatei::showSettings()
{
    // The list is filled without a selection; then the stored type is selected, which shows its
    // explanation. A type that is no entry selects nothing and leaves the explanation as it was.
    {
        const QSignalBlocker quiet(LDateityp);
        LDateityp->clear();
        for (const settings::Dateityp& t : settings::kDateitypen)
            LDateityp->addItem(t.text.toString());
        LDateityp->setCurrentIndex(-1);
    }
    LDateityp->setCurrentIndex(LDateityp->findText(settings::einstellungen().Standarddateityp, Qt::MatchExactly));
}

void FEinstellungenDatei::storeSettings()
{
    // A type is stored only as an entry: with none selected (a stored type that is no entry) OK
    // is refused, rather than storing the empty text the next start would replace.
    storeList(LDateityp, &settings::Einstellungen::Standarddateityp);
}

void EinstellungenDateiZeigen(const SettingsDialogServices& services)
{
    QWidget* owner = dialogOwner(services);
    FEinstellungenDatei* window = owner ? owner->findChild<FEinstellungenDatei*>(QStringLiteral("FEinstellungenDatei"),
                                                                                 Qt::FindDirectChildrenOnly)
                                        : nullptr;
    std::unique_ptr<FEinstellungenDatei> own;
    if (!window) {
        SettingsDialogServices s = services;
        s.owner = owner;
        window = new FEinstellungenDatei(s);
        if (!owner)
            own.reset(window);
    }
    // OK and "Abbrechen" hide the window; it stays loaded for the next opening. Nothing is laid
    // out afterwards.
    window->runModal();
}

} // namespace mainwindow
