#include "gui/kit/controls.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kit {

QColor colourFromBgr(int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int32_t bgrFromColour(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QFont windowFont(const QString& family, double points, bool bold, bool underline)
{
    QString fallback = QStringLiteral("Liberation Sans");
    if (family == QLatin1String("Times New Roman"))
        fallback = QStringLiteral("Liberation Serif");
    QFont font;
    font.setFamilies({family, fallback});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QLabel* placeLabel(QWidget* parent, const QString& name, const QString& text, const TwipsRect& at, const QFont& font,
                   int32_t colour, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    styleLabel(label, font, colour, alignment);
    setTwipsGeometry(label, at);
    return label;
}

void styleLabel(QLabel* label, const QFont& font, int32_t colour, Qt::Alignment alignment)
{
    label->setFont(font);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    setForeColour(label, colour);
}

double fitWindowToRoom(QWidget* fenster, const QSize& platz)
{
    const QSize groesse = fenster->size();
    if (groesse.isEmpty() || platz.isEmpty()
        || (groesse.width() <= platz.width() && groesse.height() <= platz.height()))
        return 1.0;
    const double f = std::min(double(platz.width()) / groesse.width(), double(platz.height()) / groesse.height());
    const auto mal = [f](int n) { return int(std::floor(n * f)); };
    const auto schrift = [f](QFont font) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * f);
        else if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * f))));
        return font;
    };
    // The controls first, each with the font it shows now (its own or the window's): set on the
    // control, it no longer follows the window's font, which shrinks last.
    for (QObject* kind : fenster->children()) {
        auto* w = qobject_cast<QWidget*>(kind);
        if (!w || w->isWindow())
            continue;
        const QRect r = w->geometry();
        w->setFont(schrift(w->font()));
        w->setGeometry(QRect(mal(r.x()), mal(r.y()), mal(r.width()), mal(r.height())));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->pixmap().isNull())
                label->setScaledContents(true);
            // A smaller font does not always take fewer pixels: a text keeps the height it needs.
            else if (label->wordWrap() && label->heightForWidth(label->width()) > label->height())
                label->resize(label->width(), label->heightForWidth(label->width()));
        }
    }
    fenster->setFont(schrift(fenster->font()));
    const QSize neu(std::min(platz.width(), mal(groesse.width())), std::min(platz.height(), mal(groesse.height())));
    if (fenster->minimumSize() == fenster->maximumSize()) {
        fenster->setFixedSize(neu);
    } else {
        fenster->setMinimumSize(fenster->minimumSize().boundedTo(neu));
        fenster->resize(neu);
    }
    return f;
}

QSize roomForWindow(const QWidget* owner, bool mitRahmen)
{
    const QWidget* fenster = owner ? owner->window() : nullptr;
    const QScreen* schirm = fenster && fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return QSize();
    return mitRahmen ? roomOnScreen(*schirm) : schirm->availableGeometry().size();
}

QLabel* placePicture(QWidget* parent, const QString& name, const QString& file, const TwipsRect& at)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    setTwipsGeometry(picture, at);
    const QIcon icon(QStringLiteral(":/pictures/") + file);
    picture->setPixmap(icon.pixmap(picture->size()));
    picture->setAlignment(Qt::AlignCenter);
    picture->setAttribute(Qt::WA_TranslucentBackground);
    return picture;
}

QPushButton* placeButton(QWidget* parent, const QString& name, const QString& text, const TwipsRect& at)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    setTwipsGeometry(button, at);
    return button;
}

QComboBox* placeCombo(QWidget* parent, const QString& name, const TwipsRect& at)
{
    installWheelGuard();
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    setTwipsGeometry(combo, at);
    return combo;
}

namespace {

// A list box or a number box, or nullptr.
QWidget* valueBox(QObject* object)
{
    if (qobject_cast<QComboBox*>(object) || qobject_cast<QAbstractSpinBox*>(object))
        return static_cast<QWidget*>(object);
    return nullptr;
}

// The list box or number box an event goes to: the box itself, or the box whose edit field it is.
QWidget* boxOf(QObject* object)
{
    if (QWidget* box = valueBox(object))
        return box;
    return object && qobject_cast<QLineEdit*>(object) ? valueBox(object->parent()) : nullptr;
}

// Whether the user put the focus there: a click, Tab or Backtab, or a shortcut. The focus a
// window gives its first control when it opens or comes back (after a message box) is none.
bool givenByTheUser(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
           || reason == Qt::ShortcutFocusReason;
}

// The wheel goes on from `from` to its parents, as the application passes on a wheel that a
// widget does not take, until one takes it or the window is reached.
void handWheelOn(QWidget* from, const QWheelEvent& wheel)
{
    QPointF at = wheel.position();
    for (QWidget* w = from->parentWidget(); w && !from->isWindow() && !from->testAttribute(Qt::WA_NoMousePropagation);
         from = w, w = w->parentWidget()) {
        at += from->pos();
        QWheelEvent copy(at, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                         wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
        copy.setTimestamp(wheel.timestamp());
        if (QCoreApplication::sendEvent(w, &copy) && copy.isAccepted())
            return;
    }
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // Boxes made elsewhere (Qt's own dialogs) take the focus from a click or Tab, never
            // from the wheel.
            if (QWidget* box = valueBox(watched); box && box->focusPolicy() == Qt::WheelFocus)
                box->setFocusPolicy(Qt::StrongFocus);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click into a box that holds the focus already hands it to the user as well.
            if (QWidget* box = boxOf(watched))
                chosen_ = box;
            break;
        case QEvent::FocusIn:
            if (QWidget* box = boxOf(watched)) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (givenByTheUser(reason))
                    chosen_ = box;
                // The box's own list closing gives the focus back as it was.
                else if (reason != Qt::PopupFocusReason && chosen_ == box)
                    chosen_ = nullptr;
            }
            break;
        case QEvent::Wheel:
            if (QWidget* box = valueBox(watched); box && !takesTheWheel(box)) {
                // The box does not see the wheel; its parents do (the page scrolls). The wheel is
                // dealt with here: the application passes it on no further.
                handWheelOn(box, *static_cast<QWheelEvent*>(event));
                event->accept();
                return true;
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A box takes the wheel while it holds the focus that the user put there.
    bool takesTheWheel(QWidget* box) const
    {
        const QWidget* focus = QApplication::focusWidget();
        return chosen_ == box && (box->hasFocus() || (focus && box->isAncestorOf(focus)));
    }

    // The box the user last put the focus in (by a click, Tab or shortcut).
    QPointer<QWidget> chosen_;
};

} // namespace

void PageScrollArea::wheelEvent(QWheelEvent* event)
{
    const QScrollBar* senkrecht = verticalScrollBar();
    QScrollBar* waagrecht = horizontalScrollBar();
    const QPoint winkel = event->angleDelta();
    if (senkrecht->minimum() == senkrecht->maximum() && waagrecht->minimum() < waagrecht->maximum()
        && std::abs(winkel.y()) > std::abs(winkel.x())) {
        // The sideways scroll bar takes a turn up or down as one to the left or right.
        QCoreApplication::sendEvent(waagrecht, event);
        return;
    }
    QScrollArea::wheelEvent(event);
}

void installWheelGuard()
{
    static QPointer<WheelGuard> guard;
    if (guard || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Owned by the application: it ends with it.
    guard = new WheelGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(guard);
}

namespace {
void setColour(QWidget* control, std::initializer_list<QPalette::ColorRole> roles, int32_t bgr)
{
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : roles)
        palette.setColor(role, colourFromBgr(bgr));
    control->setPalette(palette);
}
} // namespace

void setForeColour(QWidget* control, int32_t bgr)
{
    setColour(control, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, bgr);
}

int32_t foreColour(const QWidget* control)
{
    return bgrFromColour(control->palette().color(QPalette::WindowText));
}

void setBackColour(QWidget* control, int32_t bgr)
{
    setColour(control, {QPalette::Window, QPalette::Base, QPalette::Button}, bgr);
    control->setAutoFillBackground(true);
}

int32_t backColour(const QWidget* control)
{
    return bgrFromColour(control->palette().color(QPalette::Window));
}

LinkLabel::LinkLabel(QWidget* parent, const QString& name, const QString& text, const TwipsRect& at, const QFont& font,
                     std::function<void()> click, bool lightsUp)
    : QLabel(text, parent), click_(std::move(click)), lightsUp_(lightsUp)
{
    setObjectName(name);
    styleLabel(this, font, kLinkFarbe);
    setTwipsGeometry(this, at);
    setMouseTracking(true);
}

void LinkLabel::lightUp()
{
    if (!lightsUp_)
        return;
    setForeColour(this, kLinkFarbeMarkiert);
    setCursor(Qt::WhatsThisCursor);
}

void LinkLabel::dim()
{
    setForeColour(this, kLinkFarbe);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    lightUp();
    QLabel::enterEvent(event);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    // The move ends here: the window under the link would turn it blue again.
    lightUp();
    event->accept();
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && click_)
        click_();
}

} // namespace kit
