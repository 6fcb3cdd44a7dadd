#include "calc/remarks.h"

namespace calc {

namespace {

bool isPadding(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0);
}

// Cuts a text to at most `length` characters without splitting a surrogate pair.
QString cutTo(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    int end = length;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

} // namespace

QString prependRemark(const QString& remark, const QString& earlier)
{
    qsizetype end = earlier.size();
    while (end > 0 && isPadding(earlier.at(end - 1)))
        --end;

    if (end == 0)
        return cutTo(remark, kRemarksLength);
    // Nothing to add: no separator in front of the earlier remarks.
    if (remark.isEmpty())
        return cutTo(earlier.left(end), kRemarksLength);
    return cutTo(remark + QStringLiteral(", ") + earlier.left(end), kRemarksLength);
}

} // namespace calc
