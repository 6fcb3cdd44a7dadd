#pragma once
// The screen picture `Grafik` of the main window: a widget that shows the image the sheet's
// redraw draws (sheet::Grafik()) and hands its mouse events on in twips.
//
// The widget keeps the picture's size equal to its own in device pixels (its size times the
// screen's device pixel ratio, at the logical resolution times that ratio) and repaints whenever
// the redraw has drawn into the picture. It does not redraw
// the sheet itself: after a resize (signal resized) the window layer lays out and calls
// sheet::BlattZeichnen(sheet::kZielBildschirm), as after every other change.
#include <QWidget>

namespace mainwindow {

// Mouse buttons as a bit set: 1 left, 2 right, 4 middle. Shift state: 1 Shift, 2 Ctrl, 4 Alt.
int mouseButtonCode(Qt::MouseButtons knoepfe);
int shiftStateCode(Qt::KeyboardModifiers tasten);

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget* parent = nullptr);
    ~PictureWidget() override;

    // Twips per pixel of the widget's screen (15 at 96 dpi).
    double twipsProPixel() const;

    // Gives the screen picture the widget's present size. The layout calls it before a redraw,
    // because a hidden widget learns its new size before its resize event arrives.
    void matchPictureSize();

    // Device pixels per logical pixel of the widget's screen (1 at 100 %, 2 at 200 %); the
    // picture has this many pixels per pixel of the widget.
    qreal pixelVerhaeltnis() const;

signals:
    // A button went down or up (knopf: the one button, as a bit of mouseButtonCode), or the mouse
    // moved (knoepfe: every button held); x and y in twips from the picture's top-left corner.
    void mausGedrueckt(int knopf, int umschalt, float x, float y);
    void mausBewegt(int knoepfe, int umschalt, float x, float y);
    void mausLosgelassen(int knopf, int umschalt, float x, float y);
    // The picture has a new size (and a new, white image).
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF inTwips(const QPointF& pixel) const;
};

} // namespace mainwindow
