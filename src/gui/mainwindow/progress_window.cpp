#include "gui/mainwindow/progress_window.h"

#include "calc/driver.h"
#include "platform/clock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace mainwindow {

namespace {

QColor fromBgr(int32_t colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Design values of the controls (twips).
constexpr float kLabelLeft = 120, kLabelTop = 120, kLabelWidth = 4692, kLabelHeight = 492;
constexpr float kRahmenTop = 480, kRahmenHeight = 330;
constexpr float kFuellungWidth = 3915;
constexpr float kAbbrechenLeft = 1800, kAbbrechenTop = 960, kAbbrechenWidth = 1332, kAbbrechenHeight = 375;
constexpr int32_t kLabelGrau = 0x00404040;
constexpr int32_t kFuellungBack = 0x0000C000;
constexpr int32_t kFuellungFill = 0x00FF8080;

QRect twipsRect(float left, float top, float width, float height)
{
    return kit::twipsRectToPixels(kit::TwipsRect{left, top, width, height});
}

QList<QPointer<QWidget>>& heldBackCloses()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// While the program is busy, user input reaches only the progress window, and no other window
// can be closed.
class BusyInputFilter : public QObject {
public:
    explicit BusyInputFilter(QWidget* own) : own_(own) { }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Close: {
            auto* widget = qobject_cast<QWidget*>(receiver);
            if (widget && widget->isWindow() && !isOwn(widget)) {
                // Held back, not forgotten: the window closes once the run has ended.
                heldBackCloses().append(widget);
                event->ignore();
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            // Window-system windows pass their input on to their widgets, which are filtered.
            if (qobject_cast<QWindow*>(receiver))
                return false;
            return !isOwn(receiver);
        default: return false;
        }
    }

private:
    bool isOwn(QObject* receiver) const
    {
        auto* widget = qobject_cast<QWidget*>(receiver);
        return widget && own_ && widget->window() == own_;
    }

    QPointer<QWidget> own_;
};

} // namespace

bool takeHeldBackClose(QWidget* window)
{
    QList<QPointer<QWidget>>& list = heldBackCloses();
    bool found = false;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list[i].isNull() || list[i] == window) {
            found = found || list[i] == window;
            list.removeAt(i);
        }
    }
    return found && window;
}

Verlauf::Verlauf(QWidget* owner)
    : QWidget(owner, (owner ? Qt::Dialog : Qt::Tool) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Verlauf"));
    setFixedSize(kit::twipsToPixels(kVerlaufBreite), kit::twipsToPixels(kVerlaufHoehe));
    setCaption(QStringLiteral(" "));

    Label1 = new QLabel(QStringLiteral("Verlauf"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setAutoFillBackground(false);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, fromBgr(kLabelGrau));
    Label1->setPalette(palette);

    rahmen = new kit::RectangleShape(kit::RectangleShape::Style::Frame, this);
    rahmen->setObjectName(QStringLiteral("rahmen"));
    rahmen->setTwips(kRahmenLeft, kRahmenTop, kRahmenWidth, kRahmenHeight);
    rahmen->hide();

    fuellung = new kit::RectangleShape(kit::RectangleShape::Style::Filled, this);
    fuellung->setObjectName(QStringLiteral("fuellung"));
    fuellung->backColour = kFuellungBack;
    fuellung->fillColour = kFuellungFill;
    fuellung->setTwips(kRahmenLeft, kRahmenTop, kFuellungWidth, kRahmenHeight);
    fuellung->hide();
    rahmen->raise(); // the frame is drawn over the bar

    Abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    Abbrechen->setGeometry(twipsRect(kAbbrechenLeft, kAbbrechenTop, kAbbrechenWidth, kAbbrechenHeight));
    Abbrechen->hide();
    // The running calculation sees the request before its next record; the window stays.
    connect(Abbrechen, &QPushButton::clicked, this, [] { calc::BerechnungAbbrechen(); });
}

void Verlauf::setCaption(const QString& caption)
{
    caption_ = caption;
    QString shown = caption;
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    setWindowTitle(shown);
}

void Verlauf::closeEvent(QCloseEvent* event)
{
    // While a run is busy only the cancel button acts.
    if (calc::isBusy())
        event->ignore();
    else
        event->accept();
}

ProgressWindowService::ProgressWindowService(QWidget* owner) : owner_(owner)
{
}

ProgressWindowService::~ProgressWindowService()
{
    // This class's own unload: a derived class is gone by now.
    ProgressWindowService::unload();
}

Verlauf& ProgressWindowService::loaded()
{
    load();
    return *window_;
}

void ProgressWindowService::load()
{
    if (window_)
        return;
    window_ = new Verlauf(owner_.data());
    placed_ = false;
}

void ProgressWindowService::show()
{
    Verlauf& w = loaded();
    if (!placed_) {
        // Centred on the owner, or on the screen without one.
        QRect reference;
        if (owner_ && owner_->isVisible())
            reference = owner_->frameGeometry();
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            reference = screen->availableGeometry();
        if (reference.isValid())
            w.move(reference.center() - QPoint(w.width() / 2, w.height() / 2));
        placed_ = true;
    }
    if (!w.isVisible()) {
        // Over a modal window (the Access picker, whose OK runs the import) the progress window
        // takes the input itself; else its Abbrechen could not be clicked.
        QWidget* modal = QApplication::activeModalWidget();
        w.setWindowModality(modal && modal != &w ? Qt::ApplicationModal : Qt::NonModal);
        // A window that comes up paints its first picture at once.
        w.setUpdatesEnabled(true);
        w.show();
    }
}

void ProgressWindowService::unload()
{
    delete window_.data();
    window_.clear();
}

void ProgressWindowService::setCaption(const QString& caption)
{
    loaded().setCaption(caption);
}

void ProgressWindowService::setLabel(const QString& text)
{
    // A carriage return in the text starts a new line (the label would show it as a blank).
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    loaded().Label1->setText(lines);
}

void ProgressWindowService::setCounted(bool counted)
{
    Verlauf& w = loaded();
    w.rahmen->setVisible(counted);
    w.fuellung->setVisible(counted);
}

void ProgressWindowService::setDone(double done, double total)
{
    Verlauf& w = loaded();
    const double width = total > 0.0 ? static_cast<double>(w.rahmen->widthTwips()) / total * done : 0.0;
    w.fuellung->setWidthTwips(static_cast<float>(width));
    w.fuellung->setLeftTwips(w.rahmen->leftTwips());
}

void ProgressWindowService::setCancellable(bool cancellable)
{
    loaded().Abbrechen->setVisible(cancellable);
}

void ProgressWindowService::processEvents()
{
    // Events go through at most once in the interval, so that a run may ask for it as often as
    // it likes; the first request always passes, and so does the first one after a slow step.
    const qint64 now = platform::clock().steadyMs();
    if (pumped_ && now - lastPumpMs_ < calc::kProgressIntervalMs)
        return;
    pumped_ = true;
    lastPumpMs_ = now;
    if (!calc::isBusy()) {
        QCoreApplication::processEvents();
        return;
    }
    BusyInputFilter filter(window_.data());
    qApp->installEventFilter(&filter);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&filter);
}

} // namespace mainwindow
