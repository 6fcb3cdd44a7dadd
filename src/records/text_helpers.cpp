#include "records/text_helpers.h"

#include "platform/numbers.h"

#include <cmath>
#include <string>

namespace records {

QString TextBereinigen(QString& text)
{
    bool marker = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QChar(0) || ch == QChar(' ')) {
            text[i] = QChar(' ');
            marker = true;
        }
    }
    if (marker) {
        qsizetype start = 0;
        while (start < text.size() && text.at(start) == QChar(' '))
            ++start;
        qsizetype end = text.size();
        while (end > start && text.at(end - 1) == QChar(' '))
            --end;
        text = text.mid(start, end - start);
    }
    return text;
}

namespace {

// A number at the start of the text: blanks, tabs and line feeds are ignored wherever they stand;
// an optional sign, digits with at most one '.', an optional exponent; stops at the first other
// character; 0 when no number begins the text.
double leadingNumber(const QString& text)
{
    std::string s;
    for (QChar ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\n')
            continue; // a carriage return is no blank: it ends the number like any other sign
        s.push_back(ch.unicode() < 128 ? static_cast<char>(ch.unicode()) : '\x01');
    }
    size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number.push_back(s[i++]);
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            number.push_back(s[i]);
            digits = true;
        } else if (s[i] == '.' && !point) {
            number.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        bool expDigits = false;
        for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
            exponent.push_back(s[j]);
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    return platform::parsePlainNumber(number);
}

} // namespace

float ZahlAusText(const QString& input)
{
    QString text = input;
    const qsizetype comma = text.indexOf(QChar(','));
    if (comma >= 0)
        text[comma] = QChar('.');
    const qsizetype lt = text.indexOf(QChar('<'));
    if (lt >= 0) {
        text = text.mid(lt + 1);
        const qsizetype comma2 = text.indexOf(QChar(','));
        if (comma2 >= 0)
            text[comma2] = QChar('.');
    }
    const double value = leadingNumber(text);
    if (std::fabs(value) > 3.4028234663852886e38)
        return 0.0f;
    return static_cast<float>(value);
}

} // namespace records
