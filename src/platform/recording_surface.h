#pragma once
// A drawing surface that draws nothing and records every primitive with its coordinates in
// twips and the surface state it was drawn in, for tests. Text sizes come from fixed metrics
// that a test can set, so positions that depend on a text's width or height are exact numbers.
#include "platform/drawing_surface.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>

namespace platform {

struct Primitive {
    enum class Art { Clear, Line, Box, FilledBox, Circle, Text, EndDocument };
    Art art = Art::Line;
    // Line and boxes: the two points. Circle: centre (x1, y1) and radius in x2. Text: top-left
    // corner (x1, y1) and bottom-right corner (x2, y2) from the text's width and height.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Farbe farbe = kSchwarz; // the colour drawn in (explicit colour or fore colour)
    int breite = 1;         // line width
    int fuellstil = kFuellungTransparent;
    double schriftgroesse = 0; // points
    bool fett = false;
    QString text;
};

class RecordingSurface : public DrawingSurface {
public:
    // A surface of the given size in twips.
    RecordingSurface(double breiteTwips = 16838.0, double hoeheTwips = 11906.0);

    double scaleWidth() const override { return breite_; }
    double scaleHeight() const override { return hoehe_; }

    // Text metrics: width = characters x zeichenbreite x font size, height = zeilenhoehe x font
    // size (twips per point). The defaults, 10 and 23, are about those of Arial.
    void setTextMetrics(double zeichenbreiteProPunkt, double zeilenhoeheProPunkt);

    // Text metrics of a real font instead: width and height in twips of a text at a font size
    // (points) and bold state, for tests that check a layout with the widths the painter
    // surface measures. Unset, the fixed metrics above apply.
    std::function<QSizeF(const QString& text, double punkte, bool fett)> schriftmetrik;

    // Makes the next matching operation throw a DrawingError (a target that refuses it): the
    // test gets each primitive before it is recorded and returns true to refuse it.
    std::function<bool(const Primitive&)> verweigern;

    QList<Primitive> primitives;

    // The recorded primitives of one kind, of one kind and colour, or the texts in order.
    QList<Primitive> of(Primitive::Art art) const;
    QList<Primitive> of(Primitive::Art art, Farbe farbe) const;
    QList<Primitive> texts() const { return of(Primitive::Art::Text); }
    // The first text primitive with exactly this text, or nullptr.
    const Primitive* findText(const QString& text) const;
    void reset() { primitives.clear(); }

protected:
    void doClear() override;
    void doLine(double x1, double y1, double x2, double y2, Farbe farbe) override;
    void doBox(double x1, double y1, double x2, double y2, Farbe farbe, bool gefuellt) override;
    void doCircle(double x, double y, double radius) override;
    void doPrint(const QString& text, double x, double y) override;
    void doEndDocument() override;
    double measureWidth(const QString& text) const override;
    double measureHeight(const QString& text) const override;

private:
    Primitive current(Primitive::Art art) const;
    void record(const Primitive& p);
    void recordTwoPoints(Primitive::Art art, double x1, double y1, double x2, double y2, Farbe farbe);

    double breite_;
    double hoehe_;
    double zeichenbreite_ = 10.0;
    double zeilenhoehe_ = 23.0;
};

} // namespace platform
