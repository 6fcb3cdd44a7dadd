#pragma once
// Crafted copies of the Access fixture nwind.mdb for the tests of hostile query texts. No library
// writes Access files, so a copy is patched in place: a text of a query's definition in
// MSysQueries (Jet 3 keeps it as plain single-byte text) is overwritten by one of the same
// length, padded with blanks. The tests read the definitions back to show the patch took.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace access_crafting {

inline QString nwindFile()
{
    return QStringLiteral(SILTAVO_ACCESS_FIXTURES "/nwind.mdb");
}

// One patch: every occurrence of `from` becomes `to`, padded with blanks to the same length.
struct TextPatch {
    QByteArray from;
    QByteArray to;
};

// Writes a copy of nwind.mdb to `target` with the patches made. Empty when all went well, else
// what failed (a replacement longer than its original, an original not found, a write failure).
inline QString writeCraftedCopy(const QString& target, const std::vector<TextPatch>& patches)
{
    QFile source(nwindFile());
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("fixture not readable");
    QByteArray bytes = source.readAll();
    for (const TextPatch& p : patches) {
        if (p.to.size() > p.from.size())
            return QStringLiteral("replacement too long: ") + QString::fromLatin1(p.to);
        const QByteArray padded = p.to + QByteArray(p.from.size() - p.to.size(), ' ');
        qsizetype at = bytes.indexOf(p.from);
        if (at < 0)
            return QStringLiteral("not found: ") + QString::fromLatin1(p.from);
        for (; at >= 0; at = bytes.indexOf(p.from, at + padded.size()))
            bytes.replace(at, padded.size(), padded);
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
        return QStringLiteral("cannot write ") + target;
    return QString();
}

// The sum column of "Order Subtotals", read by "Sales Totals by Amount" and other queries.
inline const QByteArray kOrderSubtotalExpression = "Sum(CCur([UnitPrice]*[Quantity]*(1-[Discount])/100)*100)";

// The ATTACH attack: the sum column of "Order Subtotals" ends its statement and attaches a new
// SQLite database at `databasePath` (at most 17 characters, to fit the original's length).
inline TextPatch attachPatch(const QByteArray& databasePath)
{
    return {kOrderSubtotalExpression, "0;ATTACH '" + databasePath + "' AS p;CREATE TABLE p.t(a);--"};
}

// The three joins of "Product Sales for 1995" (Categories, Products, Order Details, Orders) made
// conditions that always hold: a four-way cross join of some 1.1 billion rows.
inline std::vector<TextPatch> crossJoinPatches()
{
    return {{"Categories.CategoryID = Products.CategoryID", "1=1"},
            {"Orders.OrderID = [Order Details].OrderID", "1=1"},
            {"Products.ProductID = [Order Details].ProductID", "1=1"}};
}

// A folder of its own under /tmp with a short name (the ATTACH text has little room), removed
// with what it holds when the object goes.
class ShortTempFolder {
public:
    ShortTempFolder()
    {
        std::string pattern = "/tmp/slvXXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = QString::fromStdString(pattern);
    }
    ~ShortTempFolder()
    {
        if (!path_.isEmpty())
            QDir(path_).removeRecursively();
    }
    ShortTempFolder(const ShortTempFolder&) = delete;
    ShortTempFolder& operator=(const ShortTempFolder&) = delete;
    const QString& path() const { return path_; }
    bool valid() const { return !path_.isEmpty(); }

private:
    QString path_;
};

} // namespace access_crafting
