#pragma once
// The formula pictures of the parameter-methods dialog: the formulas of the kf methods and of the
// porosity methods, set and drawn by the program itself.
//
// A formula is written in a small notation: `_{...}` is a subscript and `^{...}` a superscript of
// what stands before it (both may follow one another), `\frac{...}{...}` a fraction and
// `\sqrt{...}` a square root. A single letter is a variable and set in italics; a longer word
// ("lg") and everything else stands upright.
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace settings::dialogs {

// One text of a set formula: its left end on its baseline and its size (points of the layout).
struct FormulaText {
    QString text;
    QPointF at;
    double size = 0.0;
    bool italic = false;
};

// A set formula in its own units (points of the layout, y downwards, baseline of the formula at
// y = 0): the texts, the lines (fraction bars, root signs) and the rectangle that holds them.
struct FormulaLayout {
    QList<FormulaText> texts;
    QList<QLineF> lines;
    QRectF bounds;
};

// Sets a formula in the notation above with the given font (its point size is the base size).
FormulaLayout layoutFormula(const QString& source, const QFont& font);

// Draws a set formula in black, scaled to fit into `target` and centred there.
void drawFormula(QPainter& painter, const FormulaLayout& formula, const QRectF& target);

// The formula of a picture by its control name ("formel_beyer", "formel_poro_balke", ...); empty
// for a name that is no formula picture.
QString formulaSource(const QString& pictureName);

// The control names of every formula picture: the ten kf methods, then the total, drainable and
// flow-effective porosity methods.
const QStringList& formulaPictureNames();

// The font of the formulas (a serif face, as formulas are printed).
QFont formulaFont();

// A formula picture as a control: draws its formula to fit its rectangle, on a see-through
// background.
class FormulaPicture : public QWidget {
public:
    FormulaPicture(const QString& name, QWidget* parent);
    const FormulaLayout& formula() const { return formula_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FormulaLayout formula_;
};

} // namespace settings::dialogs
