// HauptfensterAnordnen: the layout of the main window for both splits, and the splitter drag.
// Everything is computed in twips on the controls' twip rectangles; W and H are the surface's
// outer size (the client area plus the frame allowance of kRahmenBreite / kRahmenHoehe), so
// the bands measured from the bottom and the right keep their distance from the client edge.
// Where the view is too narrow for the toolbar or the status bar in one row, they continue in
// further rows; everything between them is placed as in a window that much lower, below the
// toolbar's rows (toolbarExtra_) and above the status bar's (statusBarExtra_). Where the screen
// cannot give the window the split's least height, the surface keeps it and the view scrolls.
#include "gui/kit/controls.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/picture_widget.h"
#include "gui/mainwindow/status_bar.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace mainwindow {

namespace {

constexpr double kMarkiert = -9999.0; // TeilerPosition while a drag of that split runs
constexpr int32_t kTeilerGrau = 0x00808080;

double twLeft(const QWidget* w)
{
    return kit::twipsGeometry(w).left;
}
double twTop(const QWidget* w)
{
    return kit::twipsGeometry(w).top;
}
double twWidth(const QWidget* w)
{
    return kit::twipsGeometry(w).width;
}
double twHeight(const QWidget* w)
{
    return kit::twipsGeometry(w).height;
}

// Minimum outer sizes per split (twips).
constexpr double kMinBreite1 = 7500, kMinHoehe1 = 5500;
constexpr double kMinBreite2 = 11000, kMinHoehe2 = 6000;

// Controls in a row that continues in further rows where the view is too narrow: each group
// keeps its design distance to the one before it, and a group that would reach beyond the view
// begins a new row at the first group's Left. Groups are numbered from 0 in their order.
struct FlussTeil {
    double left;
    double breite;
    int gruppe;
};
struct Fluss {
    std::vector<double> dx; // per group: the shift to the right
    std::vector<int> zeile; // per group: its row, 0 the first
    int zeilen = 1;
};

Fluss fliessen(const std::vector<FlussTeil>& teile, double sichtbareBreite)
{
    int gruppen = 0;
    for (const FlussTeil& t : teile)
        gruppen = std::max(gruppen, t.gruppe + 1);
    std::vector<double> links(size_t(gruppen), 0.0), rechts(size_t(gruppen), 0.0);
    std::vector<bool> belegt(size_t(gruppen), false);
    for (const FlussTeil& t : teile) {
        const size_t g = size_t(t.gruppe);
        links[g] = belegt[g] ? std::min(links[g], t.left) : t.left;
        rechts[g] = belegt[g] ? std::max(rechts[g], t.left + t.breite) : t.left + t.breite;
        belegt[g] = true;
    }
    Fluss fluss;
    fluss.dx.assign(size_t(gruppen), 0.0);
    fluss.zeile.assign(size_t(gruppen), 0);
    int zeile = 0;
    double vorigeRechts = 0.0;
    double vorigeDesign = 0.0;
    for (size_t g = 0; g < size_t(gruppen); ++g) {
        const double breite = rechts[g] - links[g];
        double left = g == 0 ? links[g] : vorigeRechts + (links[g] - vorigeDesign);
        if (g > 0 && left + breite > sichtbareBreite) {
            ++zeile;
            left = links[0];
        }
        fluss.dx[g] = left - links[g];
        fluss.zeile[g] = zeile;
        vorigeRechts = left + breite;
        vorigeDesign = rechts[g];
    }
    fluss.zeilen = zeile + 1;
    return fluss;
}

// The status row at design: Left and width of each control, left to right, and its group (a
// label with its fields); labels stand 20 twips lower than the fields.
struct StatusPlatz {
    double left;
    double width;
    bool label;
    int gruppe;
};
constexpr StatusPlatz kStatusPlaetze[] = {
    {120, 800, true, 0},     // status_label_1
    {880, 2000, false, 0},   // status_info_1
    {3010, 1000, true, 1},   // status_label_2
    {4060, 900, false, 1},   // status_info_2
    {5020, 1100, true, 2},   // status_label_3
    {6120, 250, false, 2},   // status_info_3a
    {6490, 250, false, 2},   // status_info_3b
    {6860, 250, false, 2},   // status_info_3c
    {7230, 250, false, 2},   // status_info_3d
    {7600, 250, false, 2},   // status_info_3e
    {7970, 1700, false, 3},  // status_info_4
    {9750, 1400, true, 4},   // status_label_5
    {11150, 2000, false, 4}, // status_info_5
    {13230, 500, false, 4},  // status_info_6
};

Fluss statusFluss(double sichtbareBreite)
{
    std::vector<FlussTeil> teile;
    for (const StatusPlatz& p : kStatusPlaetze)
        teile.push_back({p.left, p.width, p.gruppe});
    return fliessen(teile, sichtbareBreite);
}

// The splitter frame's Left (split 1) or Top below the toolbar's rows (split 2) no further than
// the drag may put it: its centre at most at four fifths of the room (`groesse`, twips; counted
// in 32-bit floats as the drag counts). A position before that stays as it is, also one left of
// the drag's lower limit (the design position on a large window): it leaves everything inside.
double hoechstensVierFuenftel(double groesse, double position, double halbeDicke)
{
    const float fourFifths = static_cast<float>(groesse) / 5.0f * 4.0f;
    return std::min(position, double(fourFifths) - halbeDicke);
}

// In split 2 the table and the picture each keep at least this height beside the splitter
// (twips): where a fifth of the window is less than the picture's margins, the drag's limits
// alone would give it none.
constexpr double kKleinsteHoehe2 = 300;

// The edit box at design (twips).
constexpr double kEditBoxLinks = 10360, kEditBoxOben = 105, kEditBoxBreite = 2000;
// Between the record label's band and the picture below it in split 1 (twips).
constexpr double kNamensbandAbstand = 60;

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
        bild->matchPictureSize();
    if (services_.MauspunkteLoeschen)
        services_.MauspunkteLoeschen();
    if (services_.BlattZeichnen)
        services_.BlattZeichnen(2);
}

QSizeF HMaske::viewSize() const
{
    // The view is the window's client below the menu bar. The window's own size is read: a window
    // that is not shown yet has not passed a new size on to its controls.
    const int hoehe = std::max(0, height() - menuBarHeight(width()));
    return QSizeF(kit::pixelsToTwips(width()), kit::pixelsToTwips(hoehe));
}

void HMaske::matchSurface()
{
    QEvent anfrage(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(Bildlauf, &anfrage);
}

void HMaske::clampSize(double minBreite, double minHoehe)
{
    // Only the outermost pass clamps: the nested pass that the new size raises lays out with it.
    if (layoutDepth_ != 1)
        return;
    const QSizeF groesste = largestWindowSize();
    const bool zuHoch = minHoehe > groesste.height();
    if (minBreite <= groesste.width() && !zuHoch) {
        if (fensterBreite() >= minBreite && fensterHoehe() >= minHoehe)
            return;
        if (clampLater())
            return;
        // A surface still higher than the window from an earlier layout: the window keeps its
        // own height while it grows in width.
        if (fensterBreite() < minBreite)
            setFenstergroesse(minBreite,
                              client->minimumHeight() > 0 ? viewSize().height() + kRahmenHoehe : fensterHoehe());
        if (fensterHoehe() < minHoehe)
            setFenstergroesse(fensterBreite(), minHoehe);
        return;
    }
    // On a screen with less room the window grows as far as the room goes; the surface keeps
    // the rest of the least height and scrolls (keepSurfaceMinimum). The window's own size is the
    // one that grows: the surface may still be larger from an earlier layout.
    const QSizeF ansicht = viewSize();
    const double breite = ansicht.width() + kRahmenBreite;
    const double hoehe = ansicht.height() + kRahmenHoehe;
    const double neueBreite = std::max(breite, std::min(minBreite, groesste.width()));
    const double neueHoehe = std::max(hoehe, std::min(minHoehe, groesste.height()));
    if (neueBreite == breite && neueHoehe == hoehe)
        return;
    if (clampLater())
        return;
    if (neueBreite != breite)
        breite_ = neueBreite;
    if (neueHoehe != hoehe && !zuHoch)
        hoehe_ = neueHoehe;
    const int w = std::max(0, kit::twipsToPixels(neueBreite - kRahmenBreite));
    const int h = std::max(0, kit::twipsToPixels(neueHoehe - kRahmenHoehe));
    resize(w, h + menuBarHeight(w));
}

bool HMaske::clampLater()
{
    // A size set while the window's resize is being handled does not last: the layouts of the
    // window and its scroll area that are still on their way place the surface for the size being
    // handled once this pass returns, and a window system that answers later reports a size the
    // window already has, so no resize follows. This pass lays out for the size the window has;
    // the clamp follows right after, from the size the window then really has, and lays out again
    // for the clamped size.
    if (resizeBeingHandled_ == 0)
        return false;
    if (!clampTimer_) {
        clampTimer_ = new QTimer(this);
        clampTimer_->setSingleShot(true);
        clampTimer_->setInterval(0);
        connect(clampTimer_, &QTimer::timeout, this, [this] {
            sizeFromSurface();
            HauptfensterAnordnen();
        });
    }
    if (!clampTimer_->isActive())
        clampTimer_->start();
    return true;
}

void HMaske::keepSurfaceMinimum(double minHoehe)
{
    // The part of the least height that the screen cannot give the window goes to the surface:
    // it keeps that height and the view scrolls over it, so that nothing is placed over anything.
    // The width needs no such help: toolbar and status bar continue in further rows instead.
    const QSizeF groesste = largestWindowSize();
    const QSize mindestens(0, minHoehe > groesste.height() ? kit::twipsToPixels(minHoehe - kRahmenHoehe) : 0);
    if (client->minimumSize() != mindestens) {
        client->setMinimumSize(mindestens);
        matchSurface();
    }
    sizeFromSurface();
}

double HMaske::flowToolbarAndStatusBar(double sichtbareBreite)
{
    toolbarExtra_ = arrangeToolbar(sichtbareBreite);
    statusBarExtra_ = (statusFluss(sichtbareBreite).zeilen - 1) * kStatusZeile;
    return toolbarExtra_ + statusBarExtra_;
}

void HMaske::flowBarsAndMinimumSize(double minBreite, double minHoehe)
{
    // Width first: the rows of toolbar and status bar follow from the width, the least height
    // from the rows.
    clampSize(minBreite, 0.0);
    double zusatz = flowToolbarAndStatusBar(viewSize().width());
    clampSize(minBreite, minHoehe + zusatz);
    // The clamp may have widened the view. Where the surface is higher than the view, its
    // vertical scroll bar takes its width from the rows.
    const QSizeF groesste = largestWindowSize();
    const QSizeF ansicht = viewSize();
    const double balken =
        kit::pixelsToTwips(Bildlauf->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Bildlauf));
    const auto senkrecht = [&](double z) {
        return minHoehe + z > groesste.height() && minHoehe + z - kRahmenHoehe > ansicht.height();
    };
    zusatz = flowToolbarAndStatusBar(ansicht.width());
    if (senkrecht(zusatz))
        zusatz = flowToolbarAndStatusBar(ansicht.width() - balken);
    keepSurfaceMinimum(minHoehe + zusatz);
}

double HMaske::arrangeToolbar(double sichtbareBreite)
{
    flowedWidth_ = sichtbareBreite;
    // The places at design. The edit box counts with its present width while it stays where it
    // is; the box that moves to another row starts again from its design width (split 1 then
    // widens it towards the table). Its hint counts with the width in which its text takes two
    // lines, at most its design width.
    const auto fluss = [this, sichtbareBreite](double boxBreite) {
        std::vector<FlussTeil> teile;
        for (const ToolbarItem& t : toolbar_) {
            if (t.control == EditBox)
                teile.push_back({t.left, boxBreite, t.gruppe});
            else if (t.control == AnzeigeFeldname)
                teile.push_back(
                    {kEditBoxLinks + boxBreite + 60, std::min(kFeldhinweisBreite, editHintMinimumWidth()), t.gruppe});
            else
                teile.push_back({t.left, twWidth(t.control), t.gruppe});
        }
        return fliessen(teile, sichtbareBreite);
    };
    const size_t boxGruppe = size_t(toolbar_.back().gruppe);
    Fluss f = fluss(twWidth(EditBox));
    const QPointF boxOrt(kEditBoxLinks + f.dx[boxGruppe], kEditBoxOben + f.zeile[boxGruppe] * kToolbarZeile);
    if (boxOrt != QPointF(twLeft(EditBox), twTop(EditBox))) {
        kit::setTwipsWidth(EditBox, kEditBoxBreite);
        f = fluss(kEditBoxBreite);
    }
    for (const ToolbarItem& t : toolbar_) {
        const size_t g = size_t(t.gruppe);
        const double left = t.control == AnzeigeFeldname ? kEditBoxLinks + twWidth(EditBox) + 60 : t.left;
        kit::moveTwips(t.control, left + f.dx[g], t.top + f.zeile[g] * kToolbarZeile);
    }
    return (f.zeilen - 1) * kToolbarZeile;
}

double HMaske::editHintMinimumWidth() const
{
    // The text broken at the blank that gives the narrower of its two lines.
    const QString text = AnzeigeFeldname->text();
    const QFontMetrics fm = AnzeigeFeldname->fontMetrics();
    int breite = fm.horizontalAdvance(text);
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1))
        breite = std::min(breite, std::max(fm.horizontalAdvance(text.left(i)), fm.horizontalAdvance(text.mid(i + 1))));
    return std::max(600.0, kit::pixelsToTwips(breite + 2));
}

void HMaske::placeEditHint()
{
    // The hint stands right behind the edit box, whose width follows the table in split 1. It
    // is as wide as its text needs (at least as at design) and ends before the view's right
    // edge; a text longer than the room there breaks into a second line, for which the hint is
    // high enough.
    const double left = twLeft(EditBox) + twWidth(EditBox) + 60;
    const QFontMetrics fm = AnzeigeFeldname->fontMetrics();
    const double text = kit::pixelsToTwips(fm.horizontalAdvance(AnzeigeFeldname->text()) + 2);
    double breite = std::max(kFeldhinweisBreite, text);
    if (flowedWidth_ > 0.0)
        breite = std::max(editHintMinimumWidth(), std::min(breite, flowedWidth_ - 60 - left));
    const double hoehe = std::max(twHeight(AnzeigeFeldname), kit::pixelsToTwips(2 * fm.lineSpacing()));
    kit::setTwipsGeometry(AnzeigeFeldname, left, twTop(EditBox), breite, hoehe);
}

void HMaske::layoutSplit1()
{
    flowBarsAndMinimumSize(kMinBreite1, kMinHoehe1);
    if (TeilerPosition[0] == 0.0)
        TeilerPosition[0] = twLeft(FensterTeilerV);
    const double W = fensterBreite();
    const double H = fensterHoehe();
    // A position that a wider window left beyond the drag's upper limit in this one stands at
    // that limit, so that table and picture stay side by side inside the window; the position
    // itself is kept and comes back where the window is wide enough for it again.
    const double teiler = hoechstensVierFuenftel(W, TeilerPosition[0], twWidth(FensterTeilerV) / 2);
    kit::setTwipsGeometry(FensterTeilerV, teiler, 0, twWidth(FensterTeilerV), H);

    // Table and picture begin below the toolbar's last row (R) and end above the status bar's
    // first row, which its further rows (F) lift.
    const double R = toolbarExtra_;
    const double unten = H - statusBarExtra_;
    const double oben = 600 + R;
    const double P = twLeft(FensterTeilerV);
    const double S = twWidth(FensterTeilerV);
    kit::setTwipsGeometry(Adodc1, 120, unten - 1750, P - S / 2 - 120, twHeight(Adodc1));
    kit::setTwipsGeometry(dbgTabelle, 120, oben, P - S / 2 - 120, twTop(Adodc1) - oben);
    // The edit box reaches to the table's right edge where that lies right of its Left. A box
    // that the toolbar's rows moved away from its place keeps its width: there the table's
    // edge says nothing about the room beside it.
    if (twLeft(EditBox) == kEditBoxLinks && twTop(EditBox) == kEditBoxOben)
        kit::setTwipsWidth(EditBox, P - S / 2 - twLeft(EditBox));
    // The record label stands in a band right above the picture, as in split 2: the toolbar's
    // row has no room for it beside the edit box and its hint.
    const double band = twHeight(AnzeigeDatensatzNamePetro) + kNamensbandAbstand;
    kit::setTwipsGeometry(Grafik, P + 1.5 * S, oben + band, W - (P + 1.5 * S) - 250, unten - 2000 - R - band);

    layoutStatusRow();
    layoutZoomImagesAndRecordLabel(twTop(EditBox), oben, true);
}

void HMaske::layoutSplit2()
{
    flowBarsAndMinimumSize(kMinBreite2, kMinHoehe2);
    const double W = fensterBreite();
    const double H = fensterHoehe();
    const double R = toolbarExtra_;
    const double unten = H - statusBarExtra_;
    // The position counts from below the toolbar's rows, so that it stays where it was when they
    // change.
    if (TeilerPosition[1] == 0.0) {
        TeilerPosition[1] = twTop(FensterTeilerH) - splitterOffsetH_;
        // A screen lower than the design leaves the window lower: there the splitter starts where
        // it divides table and picture as at design, so that the picture keeps its share.
        if (largestWindowSize().height() - R - statusBarExtra_ < kHMaskeHoehe)
            TeilerPosition[1] = std::round(TeilerPosition[1] * (unten - R) / kHMaskeHoehe);
    }
    // As in split 1, a position beyond the limit in this window stands at it and is kept for a
    // higher window.
    kit::setTwipsGeometry(FensterTeilerH, 0, horizontalSplitterTop(TeilerPosition[1], unten - R) + R, W,
                          twHeight(FensterTeilerH));
    splitterOffsetH_ = R;

    const double Q = twTop(FensterTeilerH);
    const double T = twHeight(FensterTeilerH);
    // The data control's bottom lies 130 + T/2 above the splitter frame.
    kit::setTwipsGeometry(dbgTabelle, 120, 600 + R, W - 370, Q - R - 730 - twHeight(Adodc1) - T / 2);
    kit::setTwipsGeometry(Adodc1, 120, twTop(dbgTabelle) + twHeight(dbgTabelle), W - 370, 312);
    kit::setTwipsGeometry(Grafik, 120, Q + T + 200, W - 370, unten - (Q + T + 200) - 1400);

    layoutStatusRow();
    layoutZoomImagesAndRecordLabel(Q + T / 2, Q + T / 2, false);
}

double HMaske::horizontalSplitterTop(double position, double raum) const
{
    // Between the toolbar's rows and the status bar's (`raum`): the drag's upper limit, then the
    // least heights. The picture spans from T + 200 below the frame to 1400 above the room's bottom;
    // the table, with its data control and half the frame below it, from 730 above the frame.
    const double T = twHeight(FensterTeilerH);
    const double p = hoechstensVierFuenftel(raum, position, T / 2);
    const double bildGrenze = raum - T - 1600 - kKleinsteHoehe2;
    const double tabellenGrenze = 730 + twHeight(Adodc1) + T / 2 + kKleinsteHoehe2;
    return std::max(std::min(p, bildGrenze), tabellenGrenze);
}

void HMaske::layoutStatusRow()
{
    // Labels first get their width and are then moved, fields the other way round; heights stay
    // as loaded. Where the view is narrower than the row, its groups continue in further rows
    // below the first, which stands as high above the bottom as their rows need.
    const double W = fensterBreite();
    const double unten = fensterHoehe() - statusBarExtra_;
    const Fluss fluss = statusFluss(flowedWidth_ > 0.0 ? flowedWidth_ : W - kRahmenBreite);
    Statuslinie->colour = 0x00808080;
    Statuslinie->setLine(0, unten - 1300, W, unten - 1300);
    for (qsizetype i = 0; i < statusControls.size() && i < qsizetype(std::size(kStatusPlaetze)); ++i) {
        QWidget* control = statusControls[i];
        const StatusPlatz& p = kStatusPlaetze[i];
        const size_t g = size_t(p.gruppe);
        kit::setTwipsGeometry(control, p.left + fluss.dx[g],
                              (p.label ? unten - 1180 : unten - 1200) + fluss.zeile[g] * kStatusZeile, p.width,
                              twHeight(control));
    }
}

void HMaske::layoutZoomImagesAndRecordLabel(double imagesTop, double labelTop, bool ueberGanzemBild)
{
    const double d = twLeft(ZoomMinus) - twLeft(ZoomPlus);
    kit::moveTwips(ZoomPlus, twLeft(Grafik), imagesTop);
    kit::moveTwips(ZoomMinus, twLeft(ZoomPlus) + d, imagesTop);
    kit::moveTwips(ZoomMinusTotal, twLeft(ZoomMinus) + d, imagesTop);
    const double N = twLeft(ZoomMinusTotal) + twWidth(ZoomMinusTotal) + 100;
    placeEditHint();
    // The label ends with the picture; in split 1 it spans the picture's whole width, in split 2
    // it begins at N. A picture narrower than the room before N has the label over its whole
    // width, never over the table beside it. It lies on the window's own background: its text is
    // drawn on nothing else.
    const double rechts = twLeft(Grafik) + twWidth(Grafik);
    const double links = !ueberGanzemBild && rechts - N > 0 ? N : twLeft(Grafik);
    kit::setTwipsGeometry(AnzeigeDatensatzNamePetro, links, labelTop, rechts - links,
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
        teilerFarbeV_ = kit::backColour(FensterTeilerV);
        FensterTeilerV->show();
        FensterTeilerV->raise();
        kit::setBackColour(FensterTeilerV, kTeilerGrau);
        TeilerPosition[0] = kMarkiert;
    } else if (teilung == 2 && inBandH(FensterTeilerH, y)) {
        teilerFarbeH_ = kit::backColour(FensterTeilerH);
        FensterTeilerH->show();
        FensterTeilerH->raise();
        kit::setBackColour(FensterTeilerH, kTeilerGrau);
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
        kit::moveTwips(FensterTeilerV, fx - twWidth(FensterTeilerV) / 2, twTop(FensterTeilerV));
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
        // Measured from below the toolbar's rows, as the layout places the frame, and no further
        // than the layout would place it.
        const double R = splitterOffsetH_;
        const double raum = fensterHoehe() - R - statusBarExtra_;
        const float fy = betweenFifths(raum, y - R);
        kit::moveTwips(FensterTeilerH, twLeft(FensterTeilerH),
                       R + horizontalSplitterTop(fy - twHeight(FensterTeilerH) / 2, raum));
    }
}

void HMaske::FormMouseUp(int button, double x, double y)
{
    const int16_t teilung = settings::einstellungen().FensterTeilung;
    if (teilung == 1 && TeilerPosition[0] == kMarkiert) {
        TeilerPosition[0] = twLeft(FensterTeilerV);
        FensterTeilerV->hide();
        kit::setBackColour(FensterTeilerV, teilerFarbeV_);
        HauptfensterAnordnen();
    } else if (teilung == 2 && TeilerPosition[1] == kMarkiert) {
        TeilerPosition[1] = twTop(FensterTeilerH) - splitterOffsetH_;
        FensterTeilerH->hide();
        kit::setBackColour(FensterTeilerH, teilerFarbeH_);
        HauptfensterAnordnen();
    }
}

} // namespace mainwindow
