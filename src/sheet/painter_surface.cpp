/*
 * Draws the sheet with a QPainter on an image or a printer, turning twips into device pixels. Both
 * constructors go through beginnen(), which opens the painter and sets the scale factors; if the
 * painter does not open, the drawing calls return without effect. Text is measured and drawn with
 * the same cached font, so the two agree. A printer job ends in doEndDocument() or, failing that,
 * in the destructor, and the painter then goes to the send callback if there is one.
 */
#include "sheet/painter_surface.h"

#include <QImage>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sheet {

QFont sheetSchrift(double punkte, bool fett)
{
    QFont schrift(QStringLiteral("Arial"));
    schrift.setStyleHint(QFont::SansSerif);
    // Unhinted outlines scale in proportion with the size, so a text is as wide on the screen as
    // on paper, relative to the sheet.
    schrift.setHintingPreference(QFont::PreferNoHinting);
    schrift.setPointSizeF(punkte);
    schrift.setBold(fett);
    return schrift;
}

QColor qtFarbe(platform::Farbe farbe)
{
    // The low byte is red and the third byte blue: 0x0000FF gives red, 0xFF0000 blue.
    return QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF);
}

PainterSurface::PainterSurface(QImage& bild)
{
    beginnen(&bild, bild.logicalDpiX(), bild.logicalDpiY(), bild.width(), bild.height());
}

PainterSurface::PainterSurface(QPrinter& drucker, Senden senden) : drucker_(true), senden_(std::move(senden))
{
    // The page in device pixels; the painter's origin is its top-left corner (the paper's corner,
    // as the printers are set to print on the full page).
    beginnen(&drucker, drucker.logicalDpiX(), drucker.logicalDpiY(), drucker.width(), drucker.height());
}

void PainterSurface::beginnen(QPaintDevice* geraet, double dpiX, double dpiY, double breitePixel, double hoehePixel)
{
    // Kept even when the painter does not open, since metriken() measures against it. The device
    // is not owned and must stay alive while the surface uses it.
    geraet_ = geraet;
    if (dpiX <= 0.0 || dpiY <= 0.0 || !painter_->begin(geraet))
        return;
    // An inch has 1440 twips: at 96 dpi a twip is 1/15 pixel, so an image 960 pixels wide gives a
    // breite_ of 14400.
    proTwipX_ = dpiX / 1440.0;
    proTwipY_ = dpiY / 1440.0;
    // Line width 1 stands for 1/96 inch, which is 6.25 pixels at 600 dpi, but at least one pixel.
    pixelProStrich_ = std::max(1.0, dpiX / 96.0);
    // Below 300 dpi text is laid out at eight times its size; doPrint() and the measuring methods
    // divide the factor out again.
    textFaktor_ = dpiY < 300.0 ? 8.0 : 1.0;
    breite_ = breitePixel / proTwipX_;
    hoehe_ = hoehePixel / proTwipY_;
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

PainterSurface::~PainterSurface()
{
    if (drucker_)
        auftragAbschliessen();
    else if (painter_->isActive())
        painter_->end();
}

void PainterSurface::auftragAbschliessen()
{
    // The exchange below leaves an inactive painter, so a destructor that follows doEndDocument()
    // returns here and the job is sent once.
    if (!painter_->isActive())
        return;
    // Ending the job sends it, which may wait on the print server: the painter goes to whoever
    // sends, and this surface draws no more.
    std::shared_ptr<QPainter> painter = std::exchange(painter_, std::make_shared<QPainter>());
    if (senden_)
        senden_(painter);
    else
        painter->end();
}

QFont PainterSurface::schrift() const
{
    return sheetSchrift(fontSize(), fontBold());
}

const QFontMetricsF& PainterSurface::metriken() const
{
    // The cache is compared by the unscaled size, while schrift_ holds the enlarged font: 10
    // points become 80 with factor 8.
    if (!metriken_ || metrikGroesse_ != fontSize() || metrikFett_ != fontBold()) {
        metrikGroesse_ = fontSize();
        metrikFett_ = fontBold();
        schrift_ = sheetSchrift(metrikGroesse_ * textFaktor_, metrikFett_);
        metriken_.emplace(schrift_, geraet_);
    }
    return *metriken_;
}

QPen PainterSurface::stift(platform::Farbe farbe) const
{
    QPen pen(qtFarbe(farbe));
    const double breite = drawWidth() * pixelProStrich_;
    pen.setWidthF(breite);
    // Wide lines end round, as the curves need to join without gaps.
    pen.setCapStyle(drawWidth() > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void PainterSurface::doClear()
{
    if (!painter_->isActive())
        return;
    painter_->save();
    // Source mode replaces the pixels, alpha included; restore() keeps it from reaching later
    // drawing.
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->fillRect(QRectF(0, 0, geraet_->width(), geraet_->height()), Qt::white);
    painter_->restore();
}

void PainterSurface::doLine(double x1, double y1, double x2, double y2, platform::Farbe farbe)
{
    if (!painter_->isActive())
        return;
    const QPointF a(px(x1), py(y1));
    const QPointF b(px(x2), py(y2));
    // Grid and frame lines stay sharp; slanted lines (the curves) are smoothed.
    const bool schraeg = a.x() != b.x() && a.y() != b.y();
    painter_->setRenderHint(QPainter::Antialiasing, schraeg);
    painter_->setPen(stift(farbe));
    painter_->drawLine(a, b);
}

void PainterSurface::doBox(double x1, double y1, double x2, double y2, platform::Farbe farbe, bool gefuellt)
{
    if (!painter_->isActive())
        return;
    const QRectF rechteck = QRectF(QPointF(px(x1), py(y1)), QPointF(px(x2), py(y2))).normalized();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    if (gefuellt) {
        painter_->fillRect(rechteck, qtFarbe(farbe));
        return;
    }
    // The inside is filled first so that the outline lies on top.
    if (fillStyle() == platform::kFuellungVoll)
        painter_->fillRect(rechteck, qtFarbe(fillColor()));
    painter_->setPen(stift(farbe));
    // doCircle() may have left a brush set, and drawRect() would fill the box with it.
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(rechteck);
}

void PainterSurface::doCircle(double x, double y, double radius)
{
    if (!painter_->isActive())
        return;
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setPen(stift(foreColor()));
    if (fillStyle() == platform::kFuellungVoll)
        painter_->setBrush(qtFarbe(fillColor()));
    else
        painter_->setBrush(Qt::NoBrush);
    painter_->drawEllipse(QPointF(px(x), py(y)), px(radius), py(radius));
}

void PainterSurface::doPrint(const QString& text, double x, double y)
{
    if (!painter_->isActive())
        return;
    // This call also refreshes schrift_, so it has to come before setFont().
    const QFontMetricsF& fm = metriken();
    painter_->setFont(schrift_);
    painter_->setPen(qtFarbe(foreColor()));
    if (textFaktor_ == 1.0) {
        // The given y is the top of the text, but drawText() takes the baseline, hence the added
        // ascent.
        painter_->drawText(QPointF(px(x), py(y) + fm.ascent()), text);
        return;
    }
    painter_->save();
    painter_->translate(px(x), py(y));
    painter_->scale(1.0 / textFaktor_, 1.0 / textFaktor_);
    // The ascent belongs to the enlarged font, so it is applied inside the scaled coordinates.
    painter_->drawText(QPointF(0.0, fm.ascent()), text);
    painter_->restore();
}

void PainterSurface::doEndDocument()
{
    if (drucker_)
        auftragAbschliessen();
}

double PainterSurface::measureWidth(const QString& text) const
{
    // At 96 dpi with factor 8, an advance of 800 becomes 100 pixels and then 1500 twips.
    return metriken().horizontalAdvance(text) / textFaktor_ / proTwipX_;
}

double PainterSurface::measureHeight(const QString&) const
{
    // The height is that of one line, whatever the text holds.
    return metriken().height() / textFaktor_ / proTwipY_;
}

} // namespace sheet
