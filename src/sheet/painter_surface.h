#pragma once
// The drawing surface on a real device through QPainter: an image (the screen and clipboard
// pictures) or a printer page. Twips become device pixels by the device's resolution; fonts are
// "Arial" (Liberation Sans, which has Arial's metrics) sized in points with setPointSizeF, so
// that text widths on screen, paper and clipboard agree with the sheet's layout.
#include "platform/drawing_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QPrinter;

namespace sheet {

class PainterSurface : public platform::DrawingSurface {
public:
    // Draws into the image; its resolution (dots per metre) gives the twips per pixel.
    explicit PainterSurface(QImage& bild);
    // How a print job is ended and sent: given the painter that drew it, which it is done with.
    using Senden = std::function<void(const std::shared_ptr<QPainter>&)>;
    // Draws on the printer's page: the print job starts here and ends with endDocument() (or
    // when the surface is destroyed), through `senden` when given, else here. Twips count from
    // the printable area's top-left corner.
    explicit PainterSurface(QPrinter& drucker, Senden senden = {});
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // False when the device refused to start painting (a printer that cannot open its job).
    bool aktiv() const { return painter_->isActive(); }

    double scaleWidth() const override { return breite_; }
    double scaleHeight() const override { return hoehe_; }

    // The font the surface draws in, for checking that "Arial" resolves as intended.
    QFont schrift() const;

protected:
    void doClear() override;
    void doLine(double x1, double y1, double x2, double y2, platform::Farbe farbe) override;
    void doBox(double x1, double y1, double x2, double y2, platform::Farbe farbe, bool gefuellt) override;
    void doCircle(double x, double y, double radius) override;
    void doPrint(const QString& text, double x, double y) override;
    void doEndDocument() override;
    double measureWidth(const QString& text) const override;
    double measureHeight(const QString& text) const override;

private:
    void beginnen(QPaintDevice* geraet, double dpiX, double dpiY, double breitePixel, double hoehePixel);
    double px(double twips) const { return twips * proTwipX_; }
    double py(double twips) const { return twips * proTwipY_; }
    QPen stift(platform::Farbe farbe) const;
    // The font and its metrics for the current size and bold state, made when they change. On
    // a screen-resolution device the font is made `textFaktor_` times larger and its text drawn
    // scaled down by that factor: glyph advances are then rounded to a fraction of a pixel, so a
    // text is as wide as Arial's widths say (within 0.5 %), on the screen as on paper.
    const QFontMetricsF& metriken() const;
    // Ends the print job: hands the painter to `senden_`, or ends it here.
    void auftragAbschliessen();

    // Shared with the thread that sends a print job, which may end it after this surface is gone;
    // once handed over, the surface draws with a new painter that is not active.
    std::shared_ptr<QPainter> painter_ = std::make_shared<QPainter>();
    QPaintDevice* geraet_ = nullptr;
    bool drucker_ = false;
    Senden senden_;
    double proTwipX_ = 1.0 / 15.0; // device pixels per twip
    double proTwipY_ = 1.0 / 15.0;
    double pixelProStrich_ = 1.0; // device pixels per unit of line width (a 96-dpi pixel)
    double textFaktor_ = 1.0;
    double breite_ = 0.0; // twips
    double hoehe_ = 0.0;
    mutable QFont schrift_;
    mutable std::optional<QFontMetricsF> metriken_;
    mutable double metrikGroesse_ = -1.0;
    mutable bool metrikFett_ = false;
};

// The font of every text of the sheet.
QFont sheetSchrift(double punkte, bool fett);

// Qt colour of a 0x00BBGGRR value.
QColor qtFarbe(platform::Farbe farbe);

} // namespace sheet
