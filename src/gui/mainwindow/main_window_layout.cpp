// HauptfensterAnordnen: the layout of the main window for both splits, and the splitter drag.
// Everything is computed in twips on the controls' twip rectangles; W and H are the window's
// outer size (the client area plus the frame allowance of kRahmenBreite / kRahmenHoehe), so
// the bands measured from the bottom and the right keep their distance from the client edge.
#include "gui/mainwindow/controls.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/picture_widget.h"
#include "gui/mainwindow/status_bar.h"
#include "settings/settings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace mainwindow {

namespace {

constexpr double kMarkiert = -9999.0;   // TeilerPosition while a drag of that split runs
constexpr int32_t kTeilerGrau = 0x00808080;

double twLeft(const QWidget* w) { return twipsGeometry(w).left; }
double twTop(const QWidget* w) { return twipsGeometry(w).top; }
double twWidth(const QWidget* w) { return twipsGeometry(w).width; }
double twHeight(const QWidget* w) { return twipsGeometry(w).height; }

// Minimum outer sizes per split (twips).
constexpr double kMinBreite1 = 7500, kMinHoehe1 = 5500;
constexpr double kMinBreite2 = 11000, kMinHoehe2 = 6000;

} // namespace

void HMaske::HauptfensterAnordnen()
{
    // A size clamp raises the resize handling inside this call; that nested pass lays out with
    // the clamped size and never clamps again, so a window the window system keeps smaller
    // cannot start an endless chain.
    ++layoutDepth_;
    const int16_t teilung = settings::einstellungen().FensterTeilung;
    if (teilung == 1)
        layoutSplit1();
    else if (teilung == 2)
        layoutSplit2();
    --layoutDepth_;
    redraw();
}

void HMaske::redraw()
{
    if (auto* bild = qobject_cast<PictureWidget*>(Grafik))
        bild->bildGroesseAbgleichen();
    if (services_.MauspunkteLoeschen)
        services_.MauspunkteLoeschen();
    if (services_.BlattZeichnen)
        services_.BlattZeichnen(2);
}

void HMaske::clampSize(double minBreite, double minHoehe)
{
    // Only the outermost pass clamps: the nested pass that the new size raises lays out with it.
    if (layoutDepth_ != 1)
        return;
    // On a screen with less room the minimum is the room there is: the window never grows
    // beyond its screen.
    const QSizeF groesste = groessteFenstergroesse();
    minBreite = std::min(minBreite, groesste.width());
    minHoehe = std::min(minHoehe, groesste.height());
    if (fensterBreite() < minBreite)
        setFenstergroesse(minBreite, fensterHoehe());
    if (fensterHoehe() < minHoehe)
        setFenstergroesse(fensterBreite(), minHoehe);
}

void HMaske::layoutSplit1()
{
    clampSize(kMinBreite1, kMinHoehe1);
    if (TeilerPosition[0] == 0.0)
        TeilerPosition[0] = twLeft(FensterTeilerV);
    const double W = fensterBreite();
    const double H = fensterHoehe();
    setTwipsGeometry(FensterTeilerV, TeilerPosition[0], 0, twWidth(FensterTeilerV), H);

    const double P = twLeft(FensterTeilerV);
    const double S = twWidth(FensterTeilerV);
    setTwipsGeometry(Adodc1, 120, H - 1750, P - S / 2 - 120, twHeight(Adodc1));
    setTwipsGeometry(dbgTabelle, 120, 600, P - S / 2 - 120, twTop(Adodc1) - 600);
    // The edit box reaches to the table's right edge where that lies right of its Left.
    setTwipsWidth(EditBox, P - S / 2 - twLeft(EditBox));
    setTwipsGeometry(Grafik, P + 1.5 * S, 600, W - (P + 1.5 * S) - 250, H - 2000);

    layoutStatusRow();
    layoutZoomImagesAndRecordLabel(twTop(EditBox), true);
}

void HMaske::layoutSplit2()
{
    clampSize(kMinBreite2, kMinHoehe2);
    if (TeilerPosition[1] == 0.0)
        TeilerPosition[1] = twTop(FensterTeilerH);
    const double W = fensterBreite();
    const double H = fensterHoehe();
    setTwipsGeometry(FensterTeilerH, 0, TeilerPosition[1], W, twHeight(FensterTeilerH));

    const double Q = twTop(FensterTeilerH);
    const double T = twHeight(FensterTeilerH);
    // The data control's bottom lies 130 + T/2 above the splitter frame.
    setTwipsGeometry(dbgTabelle, 120, 600, W - 370, Q - 730 - twHeight(Adodc1) - T / 2);
    setTwipsGeometry(Adodc1, 120, twTop(dbgTabelle) + twHeight(dbgTabelle), W - 370, 312);
    setTwipsGeometry(Grafik, 120, Q + T + 200, W - 370, H - (Q + T + 200) - 1400);

    layoutStatusRow();
    layoutZoomImagesAndRecordLabel(Q + T / 2, false);
}

void HMaske::layoutStatusRow()
{
    // Left and width of each control of the row, left to right; labels stand 20 twips lower
    // than the fields. Heights stay as loaded.
    struct Place {
        double left;
        double width;
        bool label;
    };
    static const Place places[] = {
        {120, 800, true},    // status_label_1
        {880, 2000, false},  // status_info_1
        {3010, 1000, true},  // status_label_2
        {4060, 900, false},  // status_info_2
        {5020, 1100, true},  // status_label_3
        {6120, 250, false},  // status_info_3a
        {6490, 250, false},  // status_info_3b
        {6860, 250, false},  // status_info_3c
        {7230, 250, false},  // status_info_3d
        {7600, 250, false},  // status_info_3e
        {7970, 1700, false}, // status_info_4
        {9750, 1400, true},  // status_label_5
        {11150, 2000, false},// status_info_5
        {13230, 500, false}, // status_info_6
    };
    const double W = fensterBreite();
    const double H = fensterHoehe();
    Statuslinie->colour = 0x00808080;
    Statuslinie->setLine(0, H - 1300, W, H - 1300);
    for (qsizetype i = 0; i < statusControls.size() && i < qsizetype(std::size(places)); ++i) {
        QWidget* control = statusControls[i];
        const Place& p = places[i];
        setTwipsGeometry(control, p.left, p.label ? H - 1180 : H - 1200, p.width, twHeight(control));
    }
}

void HMaske::layoutZoomImagesAndRecordLabel(double imagesTop, bool split1)
{
    const double d = twLeft(ZoomMinus) - twLeft(ZoomPlus);
    moveTwips(ZoomPlus, twLeft(Grafik), imagesTop);
    moveTwips(ZoomMinus, twLeft(ZoomPlus) + d, imagesTop);
    moveTwips(ZoomMinusTotal, twLeft(ZoomMinus) + d, imagesTop);
    const double N = twLeft(ZoomMinusTotal) + twWidth(ZoomMinusTotal) + 100;
    // The edit hint stands right behind the edit box, whose width follows the table in split 1.
    moveTwips(AnzeigeFeldname, twLeft(EditBox) + twWidth(EditBox) + 60, twTop(AnzeigeFeldname));
    if (split1) {
        // The label shares the row of the edit box and its hint: it starts behind the hint and
        // ends with the picture, so that a record text, centred in it, never runs over the box or
        // the hint. Where the window leaves no room behind the hint, the label is not shown.
        // The label needs room for "Datensatz n: …" at least; where the window leaves less room
        // behind the hint, it reaches left over the hint's end, on the window's background.
        const double rechts = twLeft(Grafik) + twWidth(Grafik);
        double labelLeft = twLeft(AnzeigeFeldname) + twWidth(AnzeigeFeldname) + 120;
        const double mindestens = pixelsToTwips(AnzeigeDatensatzNamePetro->fontMetrics().horizontalAdvance(
                                      QStringLiteral("Datensatz 00000: \u2026")));
        const bool ueberHinweis = rechts - labelLeft < mindestens;
        if (ueberHinweis)
            labelLeft = std::max(twLeft(AnzeigeFeldname), rechts - mindestens);
        const double labelWidth = rechts - labelLeft;
        if (labelWidth > 0)
            setTwipsGeometry(AnzeigeDatensatzNamePetro, labelLeft, twTop(EditBox) + 60, labelWidth,
                             twHeight(AnzeigeDatensatzNamePetro));
        AnzeigeDatensatzNamePetro->setAutoFillBackground(ueberHinweis);
        if (ueberHinweis)
            AnzeigeDatensatzNamePetro->raise();
        AnzeigeDatensatzNamePetro->setVisible(labelWidth > 0);
        return;
    }
    // A negative width (a narrow picture) leaves the label where it was.
    setTwipsGeometry(AnzeigeDatensatzNamePetro, N, twTop(ZoomPlus), twLeft(Grafik) + twWidth(Grafik) - N,
                     twHeight(AnzeigeDatensatzNamePetro));
    AnzeigeDatensatzNamePetro->setAutoFillBackground(false);
    AnzeigeDatensatzNamePetro->show();
}

// ---- Splitter drag -------------------------------------------------------------------------

namespace {

bool inBandV(const QWidget* frame, double x)
{
    return x >= twLeft(frame) && x <= twLeft(frame) + twWidth(frame);
}

// The band lies directly above the horizontal frame's own rectangle.
bool inBandH(const QWidget* frame, double y)
{
    return y >= twTop(frame) - twHeight(frame) && y <= twTop(frame);
}

// A drag position limited to a fifth ... four fifths of the window's outer size, first the
// lower limit, then the upper; 32-bit floats.
float betweenFifths(double size, double value)
{
    const float fifth = static_cast<float>(size) / 5.0f;
    const float fourFifths = fifth * 4.0f;
    float v = static_cast<float>(value);
    if (v < fifth)
        v = fifth;
    if (v > fourFifths)
        v = fourFifths;
    return v;
}

} // namespace

void HMaske::FormMouseDown(int button, double x, double y)
{
    const int16_t teilung = settings::einstellungen().FensterTeilung;
    if (teilung == 1 && inBandV(FensterTeilerV, x)) {
        teilerFarbeV_ = backColour(FensterTeilerV);
        FensterTeilerV->show();
        FensterTeilerV->raise();
        setBackColour(FensterTeilerV, kTeilerGrau);
        TeilerPosition[0] = kMarkiert;
    } else if (teilung == 2 && inBandH(FensterTeilerH, y)) {
        teilerFarbeH_ = backColour(FensterTeilerH);
        FensterTeilerH->show();
        FensterTeilerH->raise();
        setBackColour(FensterTeilerH, kTeilerGrau);
        TeilerPosition[1] = kMarkiert;
    }
}

void HMaske::FormMouseMove(int buttons, double x, double y)
{
    // The bare surface turns the status bar's link labels blue again, also during a drag.
    if (statusLinks)
        statusLinks->resetColours();
    const int16_t teilung = settings::einstellungen().FensterTeilung;
    if (teilung == 1) {
        if (TeilerPosition[0] != kMarkiert) {
            setMauszeiger(inBandV(FensterTeilerV, x) ? 9 : 0);
            FensterTeilerV->hide();
            return;
        }
        if (buttons != 1)
            return;
        setMauszeiger(9);
        FensterTeilerV->show();
        const float fx = betweenFifths(fensterBreite(), x);
        moveTwips(FensterTeilerV, fx - twWidth(FensterTeilerV) / 2, twTop(FensterTeilerV));
    } else if (teilung == 2) {
        if (TeilerPosition[1] != kMarkiert) {
            setMauszeiger(inBandH(FensterTeilerH, y) ? 7 : 0);
            FensterTeilerH->hide();
            return;
        }
        if (buttons != 1)
            return;
        setMauszeiger(7);
        FensterTeilerH->show();
        const float fy = betweenFifths(fensterHoehe(), y);
        moveTwips(FensterTeilerH, twLeft(FensterTeilerH), fy - twHeight(FensterTeilerH) / 2);
    }
}

void HMaske::FormMouseUp(int button, double x, double y)
{
    const int16_t teilung = settings::einstellungen().FensterTeilung;
    if (teilung == 1 && TeilerPosition[0] == kMarkiert) {
        TeilerPosition[0] = twLeft(FensterTeilerV);
        FensterTeilerV->hide();
        setBackColour(FensterTeilerV, teilerFarbeV_);
        HauptfensterAnordnen();
    } else if (teilung == 2 && TeilerPosition[1] == kMarkiert) {
        TeilerPosition[1] = twTop(FensterTeilerH);
        FensterTeilerH->hide();
        setBackColour(FensterTeilerH, teilerFarbeH_);
        HauptfensterAnordnen();
    }
}

} // namespace mainwindow
