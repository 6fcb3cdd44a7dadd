#include "gui/mainwindow/picture_widget.h"

#include "sheet/pictures.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace mainwindow {

int mouseButtonCode(Qt::MouseButtons knoepfe)
{
    int bits = 0;
    if (knoepfe & Qt::LeftButton)
        bits |= 1;
    if (knoepfe & Qt::RightButton)
        bits |= 2;
    if (knoepfe & Qt::MiddleButton)
        bits |= 4;
    return bits;
}

int shiftStateCode(Qt::KeyboardModifiers tasten)
{
    int bits = 0;
    if (tasten & Qt::ShiftModifier)
        bits |= 1;
    if (tasten & Qt::ControlModifier)
        bits |= 2;
    if (tasten & Qt::AltModifier)
        bits |= 4;
    return bits;
}

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Grafik"));
    // Moves without a button reach the program as well (they set the start of a pan).
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    sheet::Grafik().neuGezeichnet = [this] { update(); };
}

PictureWidget::~PictureWidget()
{
    sheet::Grafik().neuGezeichnet = nullptr;
}

double PictureWidget::twipsProPixel() const
{
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

QPointF PictureWidget::inTwips(const QPointF& pixel) const
{
    return pixel * twipsProPixel();
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& bild = sheet::Grafik().bild();
    // The picture has the screen's device pixels: shown one to one, at the widget's size.
    const qreal verhaeltnis = pixelVerhaeltnis();
    const QSizeF logisch = QSizeF(bild.size()) / verhaeltnis;
    painter.drawImage(QRectF(QPointF(0, 0), logisch), bild);
    // Beyond the image (before the first layout) the desk's grey.
    if (logisch.width() < width())
        painter.fillRect(QRectF(logisch.width(), 0, width() - logisch.width(), height()), QColor(128, 128, 128));
    if (logisch.height() < height())
        painter.fillRect(QRectF(0, logisch.height(), width(), height() - logisch.height()), QColor(128, 128, 128));
}

void PictureWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    matchPictureSize();
    emit resized();
}

qreal PictureWidget::pixelVerhaeltnis() const
{
    const qreal r = devicePixelRatioF();
    return r > 0.0 ? r : 1.0;
}

void PictureWidget::matchPictureSize()
{
    // At a screen scale above 100 % one logical pixel is several device pixels: the picture is
    // drawn in device pixels at a resolution raised by the same ratio, so that the sheet keeps its
    // size in twips and its lines and texts are as sharp as the rest of the window.
    const qreal r = pixelVerhaeltnis();
    const QSize geraetePixel(int(std::lround(width() * r)), int(std::lround(height() * r)));
    sheet::Grafik().setPixelGroesse(geraetePixel, logicalDpiX() * r);
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF t = inTwips(event->position());
    emit mausGedrueckt(mouseButtonCode(event->button()), shiftStateCode(event->modifiers()), float(t.x()),
                       float(t.y()));
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF t = inTwips(event->position());
    emit mausBewegt(mouseButtonCode(event->buttons()), shiftStateCode(event->modifiers()), float(t.x()), float(t.y()));
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF t = inTwips(event->position());
    emit mausLosgelassen(mouseButtonCode(event->button()), shiftStateCode(event->modifiers()), float(t.x()),
                         float(t.y()));
}

} // namespace mainwindow
