#include "gui/mainwindow/picture_widget.h"

#include "sheet/pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace mainwindow {

int mausKnoepfe(Qt::MouseButtons knoepfe)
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

int umschaltStatus(Qt::KeyboardModifiers tasten)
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

PictureWidget::PictureWidget(QWidget* parent)
    : QWidget(parent)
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
    painter.drawImage(0, 0, bild);
    // Beyond the image (before the first layout) the desk's grey.
    if (bild.width() < width())
        painter.fillRect(bild.width(), 0, width() - bild.width(), height(), QColor(128, 128, 128));
    if (bild.height() < height())
        painter.fillRect(0, bild.height(), width(), height() - bild.height(), QColor(128, 128, 128));
}

void PictureWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    bildGroesseAbgleichen();
    emit resized();
}

void PictureWidget::bildGroesseAbgleichen()
{
    sheet::Grafik().setPixelGroesse(size(), logicalDpiX());
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF t = inTwips(event->position());
    emit mausGedrueckt(mausKnoepfe(event->button()), umschaltStatus(event->modifiers()), float(t.x()), float(t.y()));
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF t = inTwips(event->position());
    emit mausBewegt(mausKnoepfe(event->buttons()), umschaltStatus(event->modifiers()), float(t.x()), float(t.y()));
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF t = inTwips(event->position());
    emit mausLosgelassen(mausKnoepfe(event->button()), umschaltStatus(event->modifiers()), float(t.x()),
                         float(t.y()));
}

} // namespace mainwindow
