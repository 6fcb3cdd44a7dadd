// The residue scale on the right reads mirrored (0 or 1 at the top edge): each of its tick marks
// stands at the value its label names, on the linear and on the logarithmic ordinate.
#include "diagram/axes.h"
#include "diagram/diagram_test_support.h"

#include <gtest/gtest.h>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

class Rueckstandsskala : public DiagrammTest { };

} // namespace

TEST_F(Rueckstandsskala, EachTickStandsAtItsLabel)
{
    e().ZeigeTickmarken = -1;
    struct Case {
        int16_t ordinate;
        double laenge; // tick length, twips
        int labels;
    };
    for (const Case& c : {Case{1, 100, 11}, Case{2, 150, 4}}) {
        SCOPED_TRACE(c.ordinate);
        flaeche.reset();
        e().OrdinateSkala = c.ordinate;
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        OrdinatenZeichnen(k, g);
        const double rechts = double(g.Links) + g.Breite;
        const QList<Primitive>& ps = flaeche.primitives;
        int gefunden = 0;
        for (int i = 1; i < ps.size(); ++i) {
            const Primitive& label = ps[i];
            if (label.art != Primitive::Art::Text || label.x1 <= rechts || label.y1 < g.Oben - 200)
                continue;
            ++gefunden;
            SCOPED_TRACE(label.text.toStdString());
            // The tick drawn for this label, right before it, through the label's middle.
            const Primitive& tick = ps[i - 1];
            ASSERT_EQ(tick.art, Primitive::Art::Line);
            EXPECT_NEAR(tick.x1, rechts, 0.05);
            EXPECT_NEAR(tick.x2, rechts + c.laenge, 0.05);
            EXPECT_NEAR(tick.y1, (label.y1 + label.y2) / 2, 0.05);
            // The label names the residue read from the top edge down.
            const double wert = label.text.toDouble();
            const double y = c.ordinate == 1 ? g.Oben + wert * g.Hoehe / 100 : g.Oben + std::log10(wert) * g.Hoehe / 2;
            EXPECT_NEAR(tick.y1, y, 0.05);
        }
        EXPECT_EQ(gefunden, c.labels);
    }
}
