// The drawing surface's rules that every drawing relies on, seen through the recording surface:
// colours, current position, text placement, and refused operations that change nothing.
#include "platform/recording_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using platform::DrawingError;
using platform::Primitive;
using platform::RecordingSurface;

// Three kinds of primitive go through one surface, so the test can tell what a call leaves behind
// for the next one from what applies to that call alone.
TEST(DrawingSurface, LinesTakeTheForeColourUnlessGivenOneAndMoveThePosition)
{
    RecordingSurface s;
    s.setForeColor(0x0000FF);
    s.setDrawWidth(3);
    s.line(10, 20, 30, 40);
    // A fifth argument colours this line only. The box below is drawn without one and comes out in
    // 0x0000FF again.
    s.line(1, 2, 3, 4, 0x808080);
    s.filledBox(0, 0, 100, 50, 0xFFFFFF);
    s.box(5, 6, 7, 8);

    // Asserted rather than expected, because the checks below index the list and would run past
    // its end if a primitive were missing.
    ASSERT_EQ(s.primitives.size(), 4);
    const Primitive& a = s.primitives[0];
    EXPECT_EQ(a.art, Primitive::Art::Line);
    EXPECT_EQ(a.farbe, 0x0000FF);
    EXPECT_EQ(a.breite, 3);
    EXPECT_DOUBLE_EQ(a.x1, 10);
    EXPECT_DOUBLE_EQ(a.y2, 40);
    EXPECT_EQ(s.primitives[1].farbe, 0x808080);
    EXPECT_EQ(s.primitives[2].art, Primitive::Art::FilledBox);
    EXPECT_EQ(s.primitives[3].art, Primitive::Art::Box);
    EXPECT_EQ(s.primitives[3].farbe, 0x0000FF);
    // The explicit colour left the fore colour alone; the position is the last end point.
    EXPECT_EQ(s.foreColor(), 0x0000FF);
    // The last call was the box from (5, 6) to (7, 8), so a box moves the position to its second
    // corner just as a line does.
    EXPECT_DOUBLE_EQ(s.currentX(), 7);
    EXPECT_DOUBLE_EQ(s.currentY(), 8);
}

TEST(DrawingSurface, PrintPlacesTheTopLeftCornerAndMovesToTheNextLine)
{
    RecordingSurface s;
    // The recording surface measures text by fixed factors instead of a real font: width is
    // characters × 10 × font size, height is 23 × font size. At size 8 the five characters of
    // "0,001" are 400 wide and 184 high.
    s.setTextMetrics(10, 23);
    s.setFontSize(8);
    s.setFontBold(true);
    EXPECT_DOUBLE_EQ(s.textWidth("0,001"), 5 * 10 * 8);
    EXPECT_DOUBLE_EQ(s.textHeight("0,001"), 23 * 8);

    // The position set here becomes the top left corner of the text. "Phi" then spans 500 to 740
    // across and 700 to 884 down.
    s.setCurrentX(500);
    s.setCurrentY(700);
    s.print("Phi");
    const Primitive* p = s.findText("Phi");
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->x1, 500);
    EXPECT_DOUBLE_EQ(p->y1, 700);
    EXPECT_DOUBLE_EQ(p->x2, 500 + 3 * 80);
    EXPECT_DOUBLE_EQ(p->y2, 700 + 184);
    EXPECT_TRUE(p->fett);
    EXPECT_DOUBLE_EQ(p->schriftgroesse, 8);
    // x goes back to 0, not to the 500 where the text began, so a caller printing an indented
    // column must set x again for each line.
    EXPECT_DOUBLE_EQ(s.currentX(), 0);
    EXPECT_DOUBLE_EQ(s.currentY(), 700 + 184);
}

TEST(DrawingSurface, AZeroFontSizeGivesAnInvisibleTextOfNoSize)
{
    RecordingSurface s;
    // Zero is an accepted size, unlike the negative and NaN sizes refused in the next test;
    // printing with it does not throw and leaves no text behind.
    s.setFontSize(0);
    EXPECT_DOUBLE_EQ(s.textWidth("Datenblatt"), 0);
    EXPECT_DOUBLE_EQ(s.textHeight("Datenblatt"), 0);
    s.print("Datenblatt");
    EXPECT_TRUE(s.texts().isEmpty());
}

TEST(DrawingSurface, RefusedOperationsThrowAndChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(RecordingSurface&)> op;
    };
    // Each case breaks one argument rule: coordinates must be finite, radius and font size not
    // negative, line width above 0, colours within 0 to 0xFFFFFF.
    const Case cases[] = {
        {"line to NaN", [&](RecordingSurface& s) { s.line(0, 0, nan, 10); }},
        {"box from infinity", [&](RecordingSurface& s) { s.box(-inf, 0, 10, 10); }},
        {"filled box to NaN", [&](RecordingSurface& s) { s.filledBox(0, 0, 10, nan); }},
        {"circle with NaN radius", [&](RecordingSurface& s) { s.circle(1, 1, nan); }},
        {"circle with negative radius", [&](RecordingSurface& s) { s.circle(1, 1, -2); }},
        {"current x NaN", [&](RecordingSurface& s) { s.setCurrentX(nan); }},
        {"current y infinite", [&](RecordingSurface& s) { s.setCurrentY(inf); }},
        {"line width 0", [](RecordingSurface& s) { s.setDrawWidth(0); }},
        {"fill style 5", [](RecordingSurface& s) { s.setFillStyle(5); }},
        {"negative font size", [](RecordingSurface& s) { s.setFontSize(-1); }},
        {"NaN font size", [&](RecordingSurface& s) { s.setFontSize(nan); }},
        {"colour above white", [](RecordingSurface& s) { s.setForeColor(0x1000000); }},
        {"negative line colour", [](RecordingSurface& s) { s.line(0, 0, 1, 1, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh surface per case keeps one operation from hiding the effect of another. Colour
        // and position are moved off their defaults first, so a refusal that reset them would
        // show; width, fill style and font size are compared with their initial values.
        RecordingSurface s;
        s.setForeColor(0x00FF00);
        s.setCurrentX(11);
        s.setCurrentY(12);
        EXPECT_THROW(c.op(s), DrawingError);
        EXPECT_TRUE(s.primitives.isEmpty());
        EXPECT_EQ(s.foreColor(), 0x00FF00);
        EXPECT_EQ(s.drawWidth(), 1);
        EXPECT_EQ(s.fillStyle(), platform::kFuellungTransparent);
        EXPECT_DOUBLE_EQ(s.fontSize(), 7.8);
        EXPECT_DOUBLE_EQ(s.currentX(), 11);
        EXPECT_DOUBLE_EQ(s.currentY(), 12);
    }
}

TEST(DrawingSurface, ATargetThatRefusesAPrimitiveKeepsThePosition)
{
    RecordingSurface s;
    // The predicate sees each primitive and refuses it by returning true, here for texts only.
    s.verweigern = [](const Primitive& p) { return p.art == Primitive::Art::Text; };
    s.setCurrentX(100);
    s.setCurrentY(200);
    // A successful print would have moved the position to x = 0 on the next line, so the unchanged
    // (100, 200) shows that the move comes after the target has accepted the primitive.
    EXPECT_THROW(s.print("x"), DrawingError);
    EXPECT_DOUBLE_EQ(s.currentX(), 100);
    EXPECT_DOUBLE_EQ(s.currentY(), 200);
    s.line(0, 0, 5, 5);
    // Only the line counts: the refused text was not recorded, and the surface stays usable after
    // the exception.
    EXPECT_EQ(s.primitives.size(), 1);
}

TEST(DrawingSurface, ClearRecordsAndReturnsToTheOrigin)
{
    RecordingSurface s;
    s.setCurrentX(40);
    s.setCurrentY(50);
    // Clearing does not empty the recorded list; it is appended as a primitive of its own, as is
    // the end of the document, so their order can be checked.
    s.clear();
    s.endDocument();
    ASSERT_EQ(s.primitives.size(), 2);
    EXPECT_EQ(s.primitives[0].art, Primitive::Art::Clear);
    EXPECT_EQ(s.primitives[1].art, Primitive::Art::EndDocument);
    EXPECT_DOUBLE_EQ(s.currentX(), 0);
    EXPECT_DOUBLE_EQ(s.currentY(), 0);
}
