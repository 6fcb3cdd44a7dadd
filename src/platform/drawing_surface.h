#pragma once
// The drawing surface every picture of the program is drawn on: the screen picture, the
// printer page and the clipboard picture. Coordinates are twips from the surface's top-left
// corner (1 cm = 1440 / 2.54 twips), y growing downwards.
//
// The surface behaves like a picture box with a persistent image:
// - it keeps a fore colour, a line width, a fill style, a font size and bold state, and a
//   current position (CurrentX / CurrentY) that the drawing operations use and move;
// - a line without a colour of its own is drawn in the fore colour; the line width counts
//   pixels of a 96-dpi screen, whatever the scale of the drawing;
// - a box outline and a circle are filled with the fill colour (black) when the fill style is
//   0 (solid) and left open when it is 1 (transparent); a filled box takes its line colour;
// - after a line the current position is its end point, after a circle its centre; a printed
//   text has its top-left corner at the current position, and after it the position moves to
//   the start of the next text line (x = 0, y + text height);
// - clear() empties the surface to its background (white) and puts the position at (0, 0).
//
// An operation the surface refuses (a coordinate or size that is not a finite number, a line
// width below 1, an unknown fill style, a colour outside 0x000000 ... 0xFFFFFF) draws nothing,
// changes nothing and throws DrawingError with a text for the user. The drawing routines catch
// it for the step they are in and go on with the next one.
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace platform {

// A colour 0x00BBGGRR: red in the low byte.
using Farbe = std::int32_t;

inline constexpr Farbe kSchwarz = 0x000000;
inline constexpr Farbe kWeiss = 0xFFFFFF;

// Fill styles: 0 solid, 1 transparent.
inline constexpr int kFuellungVoll = 0;
inline constexpr int kFuellungTransparent = 1;

// An operation the drawing surface refused.
class DrawingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts of the refusals.
QString invalidArgumentText(); // "Ungültiger Prozeduraufruf oder ungültiges Argument"
QString invalidPropertyText(); // "Ungültiger Eigenschaftswert"

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Empties the surface to its background and moves the current position to (0, 0).
    void clear();

    // Line from (x1, y1) to (x2, y2) in the current line width, in `farbe` or, without one, in
    // the fore colour.
    void line(double x1, double y1, double x2, double y2, std::optional<Farbe> farbe = std::nullopt);
    // Outline of the box with the corners (x1, y1) and (x2, y2); filled with the fill colour
    // when the fill style is solid.
    void box(double x1, double y1, double x2, double y2, std::optional<Farbe> farbe = std::nullopt);
    // Box with the corners (x1, y1) and (x2, y2) filled in its line colour.
    void filledBox(double x1, double y1, double x2, double y2, std::optional<Farbe> farbe = std::nullopt);
    // Circle about (x, y) with the radius in twips, in the fore colour; filled with the fill
    // colour when the fill style is solid.
    void circle(double x, double y, double radius);
    // Prints the text with its top-left corner at the current position in the current font and
    // fore colour; then the position moves to the start of the next line.
    void print(const QString& text);

    // Width and height of the text in the current font, twips.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;

    // Size of the drawable area, twips.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;

    // Finishes the document: a printer sends the page; other surfaces ignore it.
    void endDocument();

    void setForeColor(Farbe farbe);
    Farbe foreColor() const { return foreColor_; }
    // Line width in pixels of a 96-dpi screen, 1 ... 32767.
    void setDrawWidth(int breite);
    int drawWidth() const { return drawWidth_; }
    // 0 solid, 1 transparent.
    void setFillStyle(int stil);
    int fillStyle() const { return fillStyle_; }
    // Font size in points (1 point = 20 twips). 0 is taken and gives an invisible text of no size.
    void setFontSize(double punkte);
    double fontSize() const { return fontSize_; }
    void setFontBold(bool fett);
    bool fontBold() const { return fontBold_; }
    void setCurrentX(double x);
    void setCurrentY(double y);
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }

    // The fill colour of solid boxes and circles.
    static constexpr Farbe fillColor() { return kSchwarz; }

protected:
    // The implementation's part of each operation; the arguments are checked and finite, the
    // colour is the one to draw in.
    virtual void doClear() = 0;
    virtual void doLine(double x1, double y1, double x2, double y2, Farbe farbe) = 0;
    virtual void doBox(double x1, double y1, double x2, double y2, Farbe farbe, bool gefuellt) = 0;
    virtual void doCircle(double x, double y, double radius) = 0;
    virtual void doPrint(const QString& text, double x, double y) = 0;
    virtual void doEndDocument() = 0;
    // Text size in twips at the current font size (> 0) and bold state.
    virtual double measureWidth(const QString& text) const = 0;
    virtual double measureHeight(const QString& text) const = 0;

private:
    Farbe foreColor_ = kSchwarz;
    int drawWidth_ = 1;
    int fillStyle_ = kFuellungTransparent;
    double fontSize_ = 7.8;
    bool fontBold_ = false;
    double currentX_ = 0.0;
    double currentY_ = 0.0;
};

} // namespace platform
