#include "petrography/genesis.h"

#include "petrography/keys.h"

#include <array>

namespace petrography {

namespace {

// Genesis codes in removal order: descending by their lower-case form, the upper-case
// spelling first where two differ only in case. A code therefore always comes before
// every shorter code that begins it ("prs5" before "prs", "prs" before "pr"), so that
// an annotation is removed whole and never leaves the tail of a longer code behind.
constexpr std::array<const char*, 358> kGeneseCodes = {
    "zy",  "zu",   "zt",   "Z",    "z",    "yz",   "yy",  "yw",   "ysl",  "ysd",  "ysa",  "ys",   "yp",   "ym",
    "ykd", "yd",   "yb",   "ya",   "y",    "xp",   "xb",  "wv",   "wl",   "wa",   "vz",   "vw",   "vux",  "vus",
    "vu",  "vst",  "vsl",  "vs",   "vlu",  "vls",  "vf",  "vb",   "us",   "up",   "unz",  "una",  "un",   "ul",
    "Ukk", "ufw",  "Ubrk", "ua",   "u",    "tug",  "tu",  "top",  "tol",  "to",   "tn",   "tme",  "ti",   "th",
    "Tg",  "tg",   "teu",  "tel",  "te",   "Tbrk", "tap", "ta",   "t",    "sz",   "sys",  "Sw",   "sw",   "sug",
    "sub", "stw",  "st",   "sstr", "spv",  "sp",   "smk", "smi",  "Slwa", "slt",  "slrv", "sl",   "sim",  "shp",
    "shl", "sh",   "Sg",   "sg",   "sfv",  "Sf",   "sf",  "se",   "sdr",  "Sd",   "Sbrk", "Sawa", "sa",   "S",
    "s",   "rs",   "rn",   "rik",  "ri",   "rg",   "rez", "res",  "reg",  "rd",   "Ra",   "r",    "q",    "pw",
    "ps",  "prs5", "prs4", "prs3", "prs2", "prs1", "prs", "prg5", "prg4", "prg3", "prg2", "prg1", "prg",  "pr",
    "pn",  "pm",   "plu",  "pl",   "pi",   "peg",  "pe",  "par",  "pal",  "pag",  "p",    "ox",   "os",   "om",
    "og",  "of",   "obz",  "oba",  "ob",   "nwn",  "nw",  "nst",  "ns",   "nif",  "nf",   "neb",  "ne",   "nb",
    "n",   "Mw",   "mtg",  "mt",   "ms",   "Mo",   "mo",  "mn",   "Miwa", "mi",   "Mg",   "Mf",   "met",  "mes",
    "mcs", "mb",   "mag",  "m",    "lun",  "lu",   "Lsa", "ls",   "Lou",  "Loss", "Los",  "Lol",  "lok",  "Lo",
    "liq", "li",   "lhz",  "Lho",  "Lhf",  "lha",  "lgz", "lgd",  "Lg",   "lg",   "Lf",   "Lap",  "lag",  "La",
    "la",  "l",    "kyf",  "ky",   "Kw",   "Ks",   "ks",  "kry",  "Kq",   "kom",  "kao",  "kam",  "Ka",   "k",
    "int", "ing",  "ik",   "ig",   "idm",  "hym",  "hyg", "hy",   "Hu",   "Hq",   "hp",   "ho",   "Hnb",  "Hn",
    "Hm",  "hin5", "hin4", "hin3", "hin2", "hin1", "hin", "Hh",   "hgr",  "hgd",  "hg",   "hfl",  "Hbg",  "H",
    "h",   "gz",   "gu",   "gstu", "gst",  "gs",   "gra", "Gr",   "gr",   "Go",   "gml",  "gma",  "gm",   "gl",
    "gg",  "gf",   "gb",   "G",    "g",    "Fy",   "fw",  "fui",  "fs",   "fra",  "fol",  "fm",   "fl",   "fh",
    "fg",  "fe",   "fb",   "fa",   "f",    "exo",  "ex",  "ev",   "et",   "es",   "er",   "ep",   "Eoe",  "Eo",
    "end", "em",   "el",   "ei",   "egp",  "eg",   "e",   "Dwe",  "Dwa",  "Dw",   "dw",   "dv",   "dsm",  "Ds",
    "dr",  "dp",   "dol",  "di",   "dg",   "df",   "des", "del",  "de",   "d",    "ct",   "cs",   "cr",   "con",
    "cg",  "C",    "c",    "Bv",   "Bt",   "bt",   "Bs",  "br",   "bo",   "bl",   "bis",  "bih",  "big",  "Bhs",
    "Bh",  "bc",   "bas",  "bae",  "B",    "b",    "aum", "aug",  "au",   "Asc",  "as",   "ar",   "Ap",   "aof",
    "an",  "alg",  "Al",   "al",   "Ah",   "agg",  "ag",  "afw",  "afg",  "af",   "Ae",   "ae",   "adsf", "ads",
    "adr", "adk",  "adb",  "ad",   "abr",  "ab",   "A",   "a",
};

const QString kRemarkGenese = QStringLiteral("Information zur Genese entfernt");

} // namespace

const QStringList& GeneseCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        list.reserve(int(kGeneseCodes.size()));
        for (const char* code : kGeneseCodes)
            list.append(QString::fromLatin1(code));
        return list;
    }();
    return codes;
}

void GeneseEntfernen(QString& text, QString& remarks)
{
    const QString original = text;

    // The stones symbol of the 63 to 100 mm class goes as well; the component
    // recognition has no use for it.
    text = replaceEvery(text, QStringLiteral("fX"), QString());
    text = replaceEvery(text, QStringLiteral("fx"), QString());

    // Every annotation begins with "G:", and removing one can only join pieces that held a "G:"
    // already; once no "G:" is left, no later code can match.
    static const QStringList annotationen = [] {
        QStringList list;
        for (const QString& code : GeneseCodes())
            list.append(QStringLiteral("G:") + code);
        return list;
    }();
    const QString kennung = QStringLiteral("G:");
    for (const QString& annotation : annotationen) {
        if (!text.contains(kennung))
            break;
        text = replaceEvery(text, annotation, QString());
    }

    if (text != original)
        remarks = kRemarkGenese;
}

} // namespace petrography
