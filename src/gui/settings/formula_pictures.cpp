#include "gui/settings/formula_pictures.h"

#include "gui/kit/controls.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace settings::dialogs {

namespace {

// Proportions of the setting, as fractions of the current font size.
constexpr double kScriptSize = 0.7; // size of sub- and superscripts
constexpr double kSuperscriptRise = 0.42;
constexpr double kSubscriptDrop = 0.22;
constexpr double kFractionSize = 0.9; // numerator and denominator
constexpr double kMathAxis = 0.27;    // height of the fraction bar above the baseline
constexpr double kFractionGap = 0.16; // between the bar and numerator or denominator
constexpr double kFractionPad = 0.12; // room left and right of the bar
constexpr double kLineWidth = 0.055;  // fraction bars and root signs
constexpr double kSpace = 0.6;        // a blank of the notation, as a share of a blank of the font
// A short formula is not blown up beyond this scale of its layout: its letters stay about as
// large as those of a printed formula beside the dialog's text.
constexpr double kMaxScale = 0.55;

// A set piece with its origin on its baseline at its left end (y downwards).
struct Box {
    double width = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    QList<FormulaText> texts;
    QList<QLineF> lines;

    // Places `b` with its baseline origin at (x, y) of this box.
    void place(const Box& b, double x, double y)
    {
        for (FormulaText t : b.texts) {
            t.at += QPointF(x, y);
            texts.append(t);
        }
        for (const QLineF& l : b.lines)
            lines.append(l.translated(x, y));
        ascent = std::max(ascent, b.ascent - y);
        descent = std::max(descent, b.descent + y);
        width = std::max(width, x + b.width);
    }
};

bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isSpecial(QChar c)
{
    return c == QLatin1Char('_') || c == QLatin1Char('^') || c == QLatin1Char('\\') || c == QLatin1Char('{')
           || c == QLatin1Char('}') || c == QLatin1Char(' ');
}

class Setter {
public:
    Setter(const QString& source, const QFont& font) : s_(source), font_(font) { }

    // A row up to the closing brace of its group or the end.
    Box row(double size)
    {
        Box b;
        while (i_ < s_.size() && s_[i_] != QLatin1Char('}')) {
            const QChar c = s_[i_];
            if (c == QLatin1Char('_') || c == QLatin1Char('^')) {
                b.place(scripts(size), b.width, 0.0);
            } else if (c == QLatin1Char('\\')) {
                b.place(command(size), b.width, 0.0);
            } else if (c == QLatin1Char('{')) {
                b.place(group(size), b.width, 0.0);
            } else if (c == QLatin1Char(' ')) {
                // Blanks around operators are set narrower than in running text.
                ++i_;
                b.width += blank(size);
            } else {
                const qsizetype start = i_;
                const bool letters = isLetter(c);
                while (i_ < s_.size() && !isSpecial(s_[i_]) && isLetter(s_[i_]) == letters)
                    ++i_;
                const QString run = s_.mid(start, i_ - start);
                b.place(text(run, size, letters && run.size() == 1), b.width, 0.0);
            }
        }
        return b;
    }

private:
    // "{...}": the row inside the braces; a missing brace gives an empty group.
    Box group(double size)
    {
        if (i_ >= s_.size() || s_[i_] != QLatin1Char('{'))
            return {};
        ++i_;
        Box b = row(size);
        if (i_ < s_.size())
            ++i_; // the closing brace
        return b;
    }

    double blank(double size) const
    {
        QFont f = font_;
        f.setPointSizeF(size);
        return QFontMetricsF(f).horizontalAdvance(QLatin1Char(' ')) * kSpace;
    }

    Box text(const QString& run, double size, bool italic)
    {
        QFont f = font_;
        f.setPointSizeF(size);
        f.setItalic(italic);
        const QFontMetricsF metrics(f);
        const QRectF ink = metrics.tightBoundingRect(run);
        Box b;
        // Italic letters lean over their advance; a little room keeps them off what follows.
        b.width = metrics.horizontalAdvance(run) + (italic ? 0.06 * size : 0.0);
        b.ascent = std::max(-ink.top(), metrics.capHeight());
        b.descent = std::max(ink.bottom(), 0.0);
        b.texts.append({run, QPointF(0.0, 0.0), size, italic});
        return b;
    }

    // Sub- and superscripts of what stands before them, one above the other.
    Box scripts(double size)
    {
        Box sub, sup;
        bool hasSub = false, hasSup = false;
        while (i_ < s_.size() && (s_[i_] == QLatin1Char('_') || s_[i_] == QLatin1Char('^'))) {
            const bool below = s_[i_] == QLatin1Char('_');
            ++i_;
            (below ? sub : sup) = group(size * kScriptSize);
            (below ? hasSub : hasSup) = true;
        }
        Box b;
        if (hasSup)
            b.place(sup, 0.0, -size * kSuperscriptRise);
        if (hasSub)
            b.place(sub, 0.0, size * kSubscriptDrop);
        b.width += 0.04 * size;
        return b;
    }

    Box command(double size)
    {
        ++i_; // the backslash
        const qsizetype start = i_;
        while (i_ < s_.size() && isLetter(s_[i_]))
            ++i_;
        const QString name = s_.mid(start, i_ - start);
        if (name == QLatin1String("frac"))
            return fraction(size);
        if (name == QLatin1String("sqrt"))
            return root(size);
        return text(name, size, false);
    }

    Box fraction(double size)
    {
        const Box num = group(size * kFractionSize);
        const Box den = group(size * kFractionSize);
        const double axis = size * kMathAxis;
        const double gap = size * kFractionGap;
        const double pad = size * kFractionPad;
        const double inner = std::max(num.width, den.width);
        Box b;
        b.place(num, pad + (inner - num.width) / 2.0, -axis - gap - num.descent);
        b.place(den, pad + (inner - den.width) / 2.0, -axis + gap + den.ascent);
        b.lines.append(QLineF(pad * 0.5, -axis, pad * 1.5 + inner, -axis));
        b.width = inner + 2.0 * pad;
        return b;
    }

    Box root(double size)
    {
        const Box arg = group(size);
        const double sign = size * 0.55; // width of the sign up to the bar
        const double top = -(arg.ascent + size * 0.14);
        const double bottom = arg.descent + size * 0.04;
        Box b;
        b.place(arg, sign + size * 0.06, 0.0);
        const QPointF p1(size * 0.04, -size * 0.28);
        const QPointF p2(sign * 0.45, bottom);
        const QPointF p3(sign, top);
        const QPointF p4(sign + size * 0.12 + arg.width, top);
        b.lines << QLineF(p1, p2) << QLineF(p2, p3) << QLineF(p3, p4);
        b.ascent = std::max(b.ascent, -top);
        b.descent = std::max(b.descent, bottom);
        b.width = p4.x() + size * 0.06;
        return b;
    }

    const QString& s_;
    QFont font_;
    qsizetype i_ = 0;
};

// The formulas as this program computes them (kf in m/s, diameters in mm, T in degC, n and the
// porosities as fractions of 1, P and the sand shares s in %).
const QList<QPair<QString, QString>>& formulas()
{
    static const QList<QPair<QString, QString>> list = {
        // kf methods: Beyer, Hazen, Seelheim, Bialas and Zieschang with the temperature factor.
        {"formel_beyer", "k_{f} = C(U) · d_{10}^{2} · (0,7 + 0,03 · T)"},
        {"formel_hazen", "k_{f} = (0,0116 … 0,0139) · d_{10}^{2} · (0,7 + 0,03 · T)"},
        {"formel_zieschang", "k_{f} = C · m · d_{10}^{2} · (0,7 + 0,03 · T)"},
        {"formel_bialas", "k_{f} = 0,0036 · d_{20}^{2,3} · (0,7 + 0,03 · T)"},
        {"formel_casati", "k_{f} = \\frac{0,245}{16 s_{1} + 4 s_{2} + 2 s_{3} + s_{4} + s_{5}}"},
        {"formel_kaubisch", "k_{f} = 10^{0,0005 · P^{2} − 0,12 · P − 3,59}"},
        {"formel_seiler", "k_{f} = 10^{−4} · C_{s}(U) · d_{10/25}^{2}"},
        {"formel_seelheim", "k_{f} = 0,00357 · d_{50}^{2} · (0,7 + 0,03 · T)"},
        {"formel_slichter",
         "k_{f} = \\frac{0,0771 · d_{10}^{2}}{40821 n^{4} − 68520 n^{3} + 43810 n^{2} − 12780 n + 1462,8}"},
        {"formel_wittmann", "k_{f} = 0,0416 · \\frac{n^{3} · d_{e}^{2}}{(1 − n)^{2}}"},
        // Total porosity n.
        {"formel_poro_balke", "n = 0,21 · (1 + U^{−2/3})"},
        {"formel_poro_beims", "n = 0,18 − 0,03 · lg k_{f} · (1 + U^{−2/3})"},
        {"formel_poro_vuko", "n = 0,255 · (1 + 0,83^{U})"},
        {"formel_poro_helm", "n = 0,29 · k_{f}^{−0,03}"},
        // Drainable porosity ne.
        {"formel_e_hennig", "n_{e} = 0,05 · lg k_{f} + 0,4"},
        {"formel_e_helmbold", "n_{e} = 1,33 · k_{f}^{0,22}"},
        {"formel_e_seiler", "n_{e} = 0,625 · n^{2}"},
        {"formel_e_beySchweiger", "n_{e} = \\frac{v(k_{f})}{100} · n"},
        {"formel_e_marotz", "n_{e} = \\frac{4,5 · lg k_{f} + 25,5}{100}"},
        // Flow-effective porosity nf.
        {"formel_poro_balke_dw", "n_{f} = (1 − \\frac{\\sqrt{U}}{12}) · n"},
    };
    return list;
}

} // namespace

FormulaLayout layoutFormula(const QString& source, const QFont& font)
{
    Setter setter(source, font);
    const Box b = setter.row(font.pointSizeF());
    FormulaLayout layout;
    layout.texts = b.texts;
    layout.lines = b.lines;
    layout.bounds = QRectF(0.0, -b.ascent, b.width, b.ascent + b.descent);
    return layout;
}

void drawFormula(QPainter& painter, const FormulaLayout& formula, const QRectF& target)
{
    if (formula.bounds.isEmpty() || target.isEmpty())
        return;
    const QRectF room = target.adjusted(2.0, 2.0, -2.0, -2.0);
    const double scale =
        std::min({room.width() / formula.bounds.width(), room.height() / formula.bounds.height(), kMaxScale});
    // The layout was measured at the screen's resolution; a device of another resolution gets
    // fonts of the same width in its own pixels.
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    const double fontFactor = painter.device() ? dpi / painter.device()->logicalDpiY() : 1.0;
    const double baseSize = formula.texts.isEmpty() ? 10.0 : formula.texts.first().size;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(room.center());
    painter.scale(scale, scale);
    painter.translate(-formula.bounds.center());
    painter.setPen(QPen(Qt::black, baseSize * kLineWidth, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF& line : formula.lines)
        painter.drawLine(line);
    QFont font = formulaFont();
    for (const FormulaText& t : formula.texts) {
        font.setPointSizeF(t.size * fontFactor);
        font.setItalic(t.italic);
        painter.setFont(font);
        painter.drawText(t.at, t.text);
    }
    painter.restore();
}

QString formulaSource(const QString& pictureName)
{
    for (const auto& [name, source] : formulas()) {
        if (name == pictureName)
            return source;
    }
    return {};
}

const QStringList& formulaPictureNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const auto& entry : formulas())
            list << entry.first;
        return list;
    }();
    return names;
}

QFont formulaFont()
{
    QFont font = kit::windowFont(QStringLiteral("Times New Roman"), 20.0);
    return font;
}

FormulaPicture::FormulaPicture(const QString& name, QWidget* parent)
    : QWidget(parent), formula_(layoutFormula(formulaSource(name), formulaFont()))
{
    setObjectName(name);
    setAttribute(Qt::WA_TranslucentBackground);
}

void FormulaPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFormula(painter, formula_, QRectF(rect()));
}

} // namespace settings::dialogs
