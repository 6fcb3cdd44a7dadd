#pragma once
// The shapes the windows draw between their controls: a straight line and a rectangle (a frame
// without fill, or a fill without border), placed in twips (twips.h). Neither takes the mouse.
#include <QWidget>

#include <cstdint>

namespace kit {

// A straight line between two points (twips), drawn in its colour.
class LineShape : public QWidget {
public:
    explicit LineShape(QWidget* parent);
    void setLine(double x1, double y1, double x2, double y2);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips
    int32_t colour = 0x00808080;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A rectangle shape: a frame without fill, or a fill without border.
class RectangleShape : public QWidget {
public:
    enum class Style { Frame, Filled };
    RectangleShape(Style style, QWidget* parent);

    // Position and size as the program sees them (twips, 32-bit floats).
    float leftTwips() const { return left_; }
    float widthTwips() const { return width_; }
    void setTwips(float left, float top, float width, float height);
    void setLeftTwips(float left);
    void setWidthTwips(float width);

    // Colours in 0x00BBGGRR.
    int32_t backColour = 0x00FFFFFF;
    int32_t fillColour = 0x00000000;
    // The outline of a frame shape: colour and width in pixels.
    int32_t borderColour = 0x00000000;
    int borderWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    Style style_;
    float left_ = 0.0f, top_ = 0.0f, width_ = 0.0f, height_ = 0.0f;
};

} // namespace kit
