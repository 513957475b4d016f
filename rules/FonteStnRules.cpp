/*
 * Checks STN funding sources and complements against lists chosen by exercise, and writes the
 * source list out for SQL. The exercise comes from ctx.mexer; sources() turns it into a code list
 * and tells whether the numbers carry a detail, and both the check and the SQL text follow that
 * answer. The layout changes in 2022: up to 2021 a full number is group, source and four-digit
 * detail, afterwards group and three-digit source. Complements have separate lists that grow with
 * the exercise.
 */
#include "rules/FonteStnRules.h"

#include <QStringList>

namespace zalp::rules {

namespace {

// clang-format off
// Up to 2021 a source number is source * 10000 + detail.
const char* k2019 =
    "10000, 900000, 1110000, 1120000, 1130000, 1140000, 1150000, 1160000, 1160040, 1160060, "
    "1170000, 1170040, 1170060, 1200000, 1210000, 1220000, 1230000, 1240000, 1250000, 1300000, "
    "1400000, 1500000, 1510000, 1520000, 1900000, 2110000, 2120000, 2130000, 2140000, 2150000, "
    "2200000, 2300000, 2400000, 2500000, 2900000, 3110000, 3120000, 3900000, "
    "4100000, 4100111, 4100121, 4100131, 4100211-4100215, 4100221, 4100222, 4100231, 4100232, "
    "4100390, 4100511, 4100611, 4100621, "
    "4200000, 4200111, 4200121, 4200131, 4200211-4200215, 4200221, 4200223, 4200231, 4200232, "
    "4200390, 4200391, 4200511, 4200611, 4200621, "
    "4300000, 4500000, 5100000, 5200000, 5300000, 5400000, 6100000, 6200000, 6300000, 9100000, "
    "9200000, 9300000, 9400000, 9500000, 9710000, 9720000, 9790000, 9800000, 9900000";
const char* k2020 =
    "10000, 900000, 1110000, 1120000, 1130000, 1140000, 1150000, 1160000, 1160040, 1160060, "
    "1170000, 1170040, 1170060, 1200000, 1210000, 1220000, 1230000, 1240000, 1250000, 1300000, "
    "1400000, 1500000, 1510000, 1520000, 1900000, 2110000, 2120000, 2130000, 2140000, 2150000, "
    "2200000, 2300000, 2400000, 2500000, 2900000, 3110000, 3120000, 3900000, 4100000, 4200000, "
    "4300000, 4500000, 5100000, 5200000, 5300000, 5400000, 6100000, 6200000, 6300000, 9100000, "
    "9200000, 9300000, 9400000, 9500000, 9710000, 9720000, 9790000, 9800000, 9900000, "
    "2142100, 2152100, 5500000, 5600000, 9610000, 9620000";
const char* k2021Extra = "1180000, 1190000, 1290000, 1290040, 1290060, 4600000";
// From 2022 on the sources have three digits and no detail, so this list starts afresh instead of
// extending k2020; the later Extra lists are added on top of it.
const char* k2022 =
    "500, 501, 540-544, 550-553, 569-576, 599-604, 621, 622, 631-636, 659-661, 665, 669, "
    "700-711, 715-718, 749-761, 799-803, 860-862, 869, 880, 898, 899";
const char* k2023Extra = "502, 605, 662, 712-714, 719";
const char* k2024Extra = "503, 720, 721";
const char* k2025Extra = "545, 546, 722, 747, 748, 804";

const char* kCompl2020 = "1111, 1121-1125, 1131, 1132, 1141, 1151, 2111, 2121-2125, 2131, 2132, 2141, 2151, 3110, 3120";
const char* kCompl2022 = "1001, 1002, 1070";
const char* kCompl2023 = "3210, 3220";
const char* kCompl2024 = "1010, 3101, 3111, 3121, 3201, 3202, 3211, 3221";
const char* kCompl2025 = "2211, 2301-2309, 3130, 3140, 5001";
const char* kCompl2026 = "1071, 1072, 3230, 3240";
// clang-format on

// The source numbers of the exercise (without the groups), and whether they carry a detail.
CodeList sources(int year, bool forValidation, bool* withDetail) {
    *withDetail = year <= 2021;
    if (year <= 2019)
        return CodeList(k2019);
    if (year == 2020)
        return CodeList(k2020);
    // 2021 extends the 2020 list. From 2022 on the steps add up: 2024 is k2022 plus the extras of
    // 2023 and 2024.
    if (year == 2021)
        return CodeList(k2020).plus(CodeList(k2021Extra));
    CodeList l(k2022);
    if (year >= 2023)
        l = l.plus(CodeList(k2023Extra));
    if (year >= 2024)
        l = l.plus(CodeList(k2024Extra));
    if (year >= 2025)
        l = l.plus(CodeList(k2025Extra));
    // 762 from 2025 and 863 from 2026 pass ValidaFonteStn but stay out of RetornaListaFonteStn,
    // which calls with forValidation false.
    if (forValidation && year >= 2025)
        l = l.plus(CodeList("762"));
    if (forValidation && year >= 2026)
        l = l.plus(CodeList("863"));
    return l;
}

// Text that leaves no digits is read as 0. That gives group 0 and matches no complement, so both
// checks refuse it in exercises that have lists.
int digitsAsNumber(const QString& f) {
    QString d = SomenteNumeros(f).trimmed();
    if (d.isEmpty())
        d = QStringLiteral("0");
    return StrToInt(d);
}

} // namespace

bool ValidaFonteStn(const RuleContext& ctx, const QString& f) {
    const int year = Exercicio(ctx.mexer);
    // Without a list for the exercise the source passes unchecked, the opposite of the complement
    // check's answer.
    if (year < 2019)
        return true;
    const long long n = digitsAsNumber(f);
    bool withDetail = false;
    const CodeList list = sources(year, true, &withDetail);
    // The divisor splits the group off the front. Up to 2021, 11110000 gives group 1 and source
    // 1110000; from 2022 on, 1500 gives group 1 and source 500. Group 9 counts just in the later
    // layout.
    const long long factor = withDetail ? 10000000LL : 1000LL;
    const long long group = n / factor;
    const long long source = n % factor;
    const bool groupOk = group == 1 || group == 2 || (!withDetail && group == 9);
    return groupOk && list.contains(source);
}

bool ValidaComplFonteStn(const RuleContext& ctx, const QString& f) {
    const int year = Exercicio(ctx.mexer);
    if (year < 2020)
        return false; // no list before 2020
    CodeList l(kCompl2020);
    // The lists add up: 1001 is refused in 2021 and accepted from 2022 on, and 2305 from 2025 on
    // through the range 2301-2309.
    if (year >= 2022)
        l = l.plus(CodeList(kCompl2022));
    if (year >= 2023)
        l = l.plus(CodeList(kCompl2023));
    if (year >= 2024)
        l = l.plus(CodeList(kCompl2024));
    if (year >= 2025)
        l = l.plus(CodeList(kCompl2025));
    if (year >= 2026)
        l = l.plus(CodeList(kCompl2026));
    return l.contains(digitsAsNumber(f));
}

QString RetornaListaFonteStn(const RuleContext& ctx) {
    const int year = Exercicio(ctx.mexer);
    // The text is empty before 2019. Standard SQL has no empty IN list, so a caller must test for
    // this.
    if (year < 2019)
        return {};
    bool withDetail = false;
    const CodeList list = sources(year, false, &withDetail);
    QStringList out;
    const QList<int> groups = withDetail ? QList<int>{1, 2} : QList<int>{1, 2, 9};
    for (int g : groups)
        for (long long v : list.values()) {
            // Zero padding keeps the widths fixed: 10000 in group 1 becomes '1.001.0000', and from
            // 2022 on 500 becomes '1.500'.
            if (withDetail)
                out << QStringLiteral("'%1.%2.%3'")
                           .arg(g)
                           .arg(v / 10000, 3, 10, QLatin1Char('0'))
                           .arg(v % 10000, 4, 10, QLatin1Char('0'));
            else
                out << QStringLiteral("'%1.%2'").arg(g).arg(v, 3, 10, QLatin1Char('0'));
        }
    return out.join(QLatin1Char(','));
}

} // namespace zalp::rules
