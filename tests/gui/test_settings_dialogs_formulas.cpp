// The formula pictures of the parameter-methods dialog: how a formula is set, and every picture
// drawn into its place.
#include "settings_dialog_fixture.h"

#include "gui/settings/formula_pictures.h"

#include <QImage>
#include <QPainter>

using namespace settings::dialogs;

namespace {

// Gives the first run whose text matches exactly, or nullptr, so callers test the result before
// using it. The pointer points into the passed layout, which has to outlive it.
const FormulaText* findText(const FormulaLayout& f, const QString& text)
{
    for (const FormulaText& t : f.texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

// Measures a run with its own size and slant on the base font that the layouts here are built
// with; any other font would give widths that do not match the positions.
double advance(const FormulaText& t)
{
    QFont font = formulaFont();
    font.setPointSizeF(t.size);
    font.setItalic(t.italic);
    return QFontMetricsF(font).horizontalAdvance(t.text);
}

TEST(FormulaLayout, ScriptsSitAboveAndBelowTheBaselineAfterTheirBase)
{
    const FormulaLayout f = layoutFormula("d_{10}^{2} + x", formulaFont());
    const FormulaText* d = findText(f, "d");
    const FormulaText* sub = findText(f, "10");
    const FormulaText* sup = findText(f, "2");
    const FormulaText* x = findText(f, "x");
    // Stops the test before a missing run is dereferenced below.
    ASSERT_TRUE(d && sub && sup && x);
    EXPECT_TRUE(d->italic);
    EXPECT_FALSE(sub->italic);
    EXPECT_EQ(d->at.y(), 0.0);
    EXPECT_GT(sub->at.y(), 0.0); // below the baseline
    EXPECT_LT(sup->at.y(), 0.0); // above it
    EXPECT_LT(sub->size, d->size);
    EXPECT_EQ(sub->size, sup->size);
    // Both scripts start right after their base, one above the other, and what follows comes
    // after the wider of them.
    EXPECT_GE(sub->at.x(), d->at.x() + advance(*d) - 0.01);
    EXPECT_EQ(sub->at.x(), sup->at.x());
    // The subscript is enough for this check: "10" is wider than "2" at the same size, so it
    // decides where the next run may start.
    EXPECT_GE(x->at.x(), sub->at.x() + advance(*sub));
    EXPECT_TRUE(f.lines.isEmpty());
}

TEST(FormulaLayout, AFractionStacksItsPartsAroundABarAsWideAsTheWiderPart)
{
    const FormulaLayout f = layoutFormula("k = \\frac{a}{1 + b}", formulaFont());
    ASSERT_EQ(f.lines.size(), 1);
    const QLineF bar = f.lines.first();
    EXPECT_EQ(bar.y1(), bar.y2());
    // y grows downwards from the baseline at 0, so a negative y lies above it.
    EXPECT_LT(bar.y1(), 0.0); // on the axis above the baseline
    const FormulaText* a = findText(f, "a");
    const FormulaText* one = findText(f, "1");
    const FormulaText* b = findText(f, "b");
    ASSERT_TRUE(a && one && b);
    EXPECT_LT(a->at.y(), bar.y1());   // numerator above the bar
    EXPECT_GT(one->at.y(), bar.y1()); // denominator below it
    // Runs of one denominator share a baseline, even though "1" is upright and "b" italic.
    EXPECT_EQ(one->at.y(), b->at.y());
    // The bar covers the denominator; the numerator stands in its middle.
    EXPECT_LE(bar.x1(), one->at.x());
    EXPECT_GE(bar.x2(), b->at.x() + advance(*b));
    const double middle = (bar.x1() + bar.x2()) / 2.0;
    EXPECT_NEAR(a->at.x() + advance(*a) / 2.0, middle, 1.0);
    // The bounds have to take in the height of the letters, not just their baselines, because a
    // formula is fitted into its place by them.
    EXPECT_LE(f.bounds.top(), a->at.y() - 5.0);
    EXPECT_GE(f.bounds.bottom(), one->at.y());
}

TEST(FormulaLayout, ARootDrawsItsSignAndABarOverItsArgument)
{
    const FormulaLayout f = layoutFormula("\\sqrt{U}", formulaFont());
    // The order of the lines matters here: index 0 is the stroke down, index 1 the rise, and the
    // last one the bar over the argument.
    ASSERT_EQ(f.lines.size(), 3);
    const FormulaText* u = findText(f, "U");
    ASSERT_TRUE(u);
    const QLineF over = f.lines.last();
    EXPECT_EQ(over.y1(), over.y2());
    EXPECT_LE(over.x1(), u->at.x());
    EXPECT_GE(over.x2(), u->at.x() + advance(*u));
    EXPECT_LT(over.y1(), u->at.y() - 10.0); // above the letter
    // The sign comes down to the baseline region and rises to the bar.
    EXPECT_GT(f.lines[0].y2(), f.lines[0].y1());
    // The rise ends exactly where the bar begins, so the sign has no gap at its corner.
    EXPECT_EQ(f.lines[1].p2(), over.p1());
}

TEST(FormulaLayout, SingleLettersAreItalicWordsAndNumbersUpright)
{
    const FormulaLayout f = layoutFormula("n_{e} = 0,05 · lg k_{f}", formulaFont());
    QStringList italic, upright;
    // Sorts the runs by slant and keeps their layout order. The two exact lists also pin how the
    // text is split: "0,05" and "lg" stay whole, and blanks leave no run of their own.
    for (const FormulaText& t : f.texts)
        (t.italic ? italic : upright) << t.text;
    EXPECT_EQ(italic, QStringList({"n", "e", "k", "f"}));
    EXPECT_EQ(upright, QStringList({"=", "0,05", "·", "lg"}));
}

TEST(FormulaPictures, EveryPictureOfTheDialogIsDrawnIntoItsPlaceAndNoTwoAlike)
{
    const QStringList expected{
        "formel_beyer",      "formel_hazen",      "formel_zieschang",      "formel_bialas",    "formel_casati",
        "formel_kaubisch",   "formel_seiler",     "formel_seelheim",       "formel_slichter",  "formel_wittmann",
        "formel_poro_balke", "formel_poro_beims", "formel_poro_vuko",      "formel_poro_helm", "formel_e_hennig",
        "formel_e_helmbold", "formel_e_seiler",   "formel_e_beySchweiger", "formel_e_marotz",  "formel_poro_balke_dw"};
    EXPECT_EQ(formulaPictureNames(), expected);
    EXPECT_TRUE(formulaSource("formel_e_golf").isEmpty()); // a text, not a picture

    // Every picture at the size of its place (3246 x 647 twips; Beims 3910 x 647).
    const QSize place(kit::twipsToPixels(3246), kit::twipsToPixels(647));
    // Two columns of ten pictures with gaps of 10 pixels: three gaps across make the 30, and one
    // gap per row plus a last one make the height.
    QImage sheet(place.width() * 2 + 30, (place.height() + 10) * 10 + 10, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QList<QImage> pictures;
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].toStdString());
        const FormulaLayout f = layoutFormula(formulaSource(expected[i]), formulaFont());
        // A failed assertion leaves the whole test, so the sheet at the end is not written then.
        ASSERT_FALSE(f.texts.isEmpty());
        ASSERT_FALSE(f.bounds.isEmpty());
        QImage image(place, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read and the image is copied.
            QPainter painter(&image);
            drawFormula(painter, f, QRectF(QPointF(0, 0), QSizeF(place)));
        }
        // Ink, and none on the outermost pixels: the formula fits its place.
        int ink = 0;
        bool edge = false;
        // Only pixels with a grey value below 160 count, so the pale fringe of smoothed strokes is
        // neither ink nor a touched edge.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 160) {
                    ++ink;
                    edge = edge || x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                }
        EXPECT_GT(ink, 40);
        EXPECT_FALSE(edge);
        // Comparing with the pictures drawn so far covers each pair once. A formula entered twice
        // under two names would fail here.
        for (const QImage& other : pictures)
            EXPECT_NE(image, other);
        pictures << image;
        QPainter painter(&sheet);
        // i / 10 is the column and i % 10 the row: picture 13 goes to column 1, row 3.
        painter.drawImage(10 + (i / 10) * (place.width() + 10), 10 + (i % 10) * (place.height() + 10), image);
        painter.setPen(Qt::lightGray);
        // The frame starts one pixel outside the picture. drawRect with a thin pen reaches one
        // pixel beyond the given size, so with place + 1 the right and lower lines also fall just
        // outside.
        painter.drawRect(QRect(QPoint(9 + (i / 10) * (place.width() + 10), 9 + (i % 10) * (place.height() + 10)),
                               place + QSize(1, 1)));
    }
    EXPECT_TRUE(sheet.save(dialogtest::testOutputFolder() + "/settings_formula_pictures.png"));
}

TEST(FormulaPictures, AnEmptyFormulaDrawsNothing)
{
    QImage image(50, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    // QImage shares its pixels until one copy is changed. Painting on the image detaches it, so
    // this copy stays white.
    QImage before = image;
    {
        QPainter painter(&image);
        // Two ways to have nothing to draw: a name that is not among the pictures, and a real
        // formula with an empty rectangle as its place. Neither may change a pixel.
        drawFormula(painter, layoutFormula(formulaSource("formel_unbekannt"), formulaFont()), QRectF(0, 0, 50, 20));
        drawFormula(painter, layoutFormula("x", formulaFont()), QRectF());
    }
    EXPECT_EQ(image, before);
}

} // namespace
