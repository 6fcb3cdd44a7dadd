#pragma once
// The two pictures the sheet is drawn into besides the printer: the screen picture `Grafik`
// that the main window shows, and the clipboard picture `GrafikC`. Each keeps its image between
// drawings (a window repaints it without a redraw). Sizes are pixels at a resolution in dots
// per inch; the drawing works in twips, 1440 / dpi twips per pixel (15 at 96 dpi).
#include <QImage>
#include <QSize>

#include <functional>

namespace sheet {

class Bildflaeche {
public:
    Bildflaeche(QSize pixel, double dpi);

    // A new size in pixels at the resolution dpi; a changed size gives a new white image.
    void setPixelGroesse(QSize pixel, double dpi);
    // A new size in twips at the present resolution (rounded to whole pixels).
    void setTwipsGroesse(double breite, double hoehe);

    QSize pixelGroesse() const { return bild_.size(); }
    double dpi() const { return dpi_; }
    double twipsProPixel() const { return 1440.0 / dpi_; }
    double breiteTwips() const { return bild_.width() * twipsProPixel(); }
    double hoeheTwips() const { return bild_.height() * twipsProPixel(); }

    // The image as last drawn.
    const QImage& bild() const { return bild_; }
    QImage& bild() { return bild_; }

    // Called after every drawing into the picture, so that a window showing it repaints.
    std::function<void()> neuGezeichnet;
    void meldeNeuGezeichnet() const
    {
        if (neuGezeichnet)
            neuGezeichnet();
    }

private:
    QImage bild_;
    double dpi_;
};

// The screen picture of the main window (drawing target 2). It starts at 1 x 1 pixels at 96 dpi;
// the window sets its size.
Bildflaeche& Grafik();

// The clipboard picture (drawing target 3): 17000 x 15000 twips at 96 dpi unless set otherwise.
Bildflaeche& GrafikC();

} // namespace sheet
