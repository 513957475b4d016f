/*
 * Accepts or refuses application groups and group/detail pairs by state and year. For a group
 * alone, VerificaGrupoVinculo sends SP to its yearly lists and other states to Decide with the
 * kGrupoVinculo rows, after two exemptions; ValidaVinGrupo adds the refusal of a blank group. For
 * a pair, ValidaAplicacao branches to the SP, ES, RN or RR function and accepts any pair
 * elsewhere. Nothing is kept between calls. Codes are read with StrToInt, which throws
 * EConvertError on text that is not an integer, so callers need to expect it.
 */
#include "rules/AplicacaoRules.h"

namespace zalp::rules {

namespace {

using A = Accept;
using E = EmptyTest;

// clang-format off
#define PI14 "0, 100, 110, 120, 130-131, 200, 210, 220, 230, 240, 250, 260, 270, 280, 300, 310, 320, 330, 340, 400, 410, 420, 500, 510, 520, 530"
// Adjacent string literals are joined into one, so an added tail must begin with its own comma, as
// in RN19 ", 961-962".
#define RN19 "1, 90, 111-117, 120-125, 130, 140, 150-152, 190, 211-215, 220, 230, 240, 250, 290, 311-312, 390, 410, 420, 430, 510, 520, 530, 540, 610, 620, 630, 910, 920, 930, 940, 950, 971-972, 979-980, 990"
// Ends in a comma, unlike RN19, so the next piece starts with a code: 56-65, then 71-80.
#define GO19 "0, 2-17, 19-21, 23-25, 27-29, 31-32, 36-37, 49-53, 56-65, "

// Groups of the application code; SP is decided by its own yearly lists below.
const RuleRow kGrupoVinculo[] = {
    {"PI", 0, 2013, E::Empty, true, A::AnyText, "", false},
    {"PI", 2014, 2015, E::Empty, true, A::List, PI14, false},
    {"PI", 2016, 2016, E::Empty, true, A::List, "0, 100, 110, 120, 130-131, 200, 210, 220, 230, 240, 260, 270, 280, 300, 310, 320, 330, 340, 400, 410, 420, 500, 510, 520, 530", false},
    {"PI", 2017, 2017, E::Empty, true, A::List, PI14, false},
    {"PI", 2018, 2018, E::Empty, true, A::List, "0, 100, 110, 115, 120, 130, 135, 140, 150, 160, 170, 200, 210, 215, 220, 230, 240, 270, 280, 300, 310, 315, 340, 345, 400, 410, 540, 550, 560", false},
    {"PI", 2019, 2021, E::Empty, true, A::List, "0, 100, 110, 115-116, 118-120, 129-130, 135, 140, 150, 160, 170, 200, 210, 215, 220, 230, 240, 270, 280, 300, 310, 315, 340, 345, 400, 540, 550, 560", false},
    {"PI", 2022, 2025, E::Empty, true, A::List, "0, 120, 150, 200, 215, 220, 230, 300, 315, 999", false},
    {"PI", 2026, 9999, E::Empty, true, A::List, "0, 120, 150, 200, 215, 220, 230-232, 300, 315, 999", false},
    {"RR", 0, 2013, E::Empty, true, A::AnyText, "", false},
    {"RR", 2014, 2021, E::Empty, true, A::List, PI14, false},
    {"RR", 2022, 9999, E::Empty, true, A::List, "100, 110, 115-120, 130-131, 135, 140, 150, 160, 170, 200, 210, 215, 220, 230, 240, 250, 260, 270, 280, 300, 310, 315, 320, 330, 340, 345, 400, 410, 420, 500, 510, 520, 530, 540, 550, 560", false},
    {"CE", 0, 9999, E::Empty, true, A::AnyText, "", false},
    {"RN", 2019, 2019, E::None, false, A::List, RN19, false},
    {"RN", 2020, 2020, E::None, false, A::List, RN19 ", 961-962", false},
    {"RN", 0, 9999, E::Empty, true, A::AnyText, "", false},
    {"ES", 0, 9999, E::Blank, false, A::List, "1, 90, 111-125, 130, 140, 150-152, 190, 211-215, 220, 230, 240, 250, 290, 311-312, 390, 410, 420, 430, 460, 510, 520, 530, 540, 550, 560, 610, 620, 630, 708-709, 711, 761, 910, 920, 930, 940, 950, 961-962, 971-972, 979, 990", false},
    {"MS", 0, 2013, E::Empty, true, A::AnyText, "", false},
    {"MS", 2014, 2018, E::Empty, false, A::List, "0, 2-17, 19-21, 23-25, 27-29, 31-32, 36-37, 49-53, 56-57, 61, 71-74, 501-505, 515", false},
    {"MS", 2019, 2019, E::Empty, false, A::List, "0, 2-17, 19-21, 23-25, 27-29, 31-32, 36-38, 49-53, 56-57, 71-72, 74-76, 501-505, 515", false},
    {"MS", 2020, 2020, E::Empty, false, A::List, "0, 2-17, 19-21, 23-25, 27-29, 31-32, 36-38, 49-53, 56-57, 71-72, 74-76, 83-87, 111, 121, 211-212, 310-312, 331-339, 501-502, 515", false},
    {"MS", 2021, 2022, E::Empty, false, A::List, "0, 2-7, 18-19, 21, 23-25, 27-29, 31-32, 36-53, 56, 71-72, 74-76, 83-87, 111, 121, 211-212, 310-312, 334-341, 501-502, 515", false},
    {"MS", 2023, 9999, E::Empty, true, A::AnyText, "", false},
    {"GO", 0, 2019, E::Empty, false, A::List, GO19 "71-80, 500-2147483647", false},
    {"GO", 2020, 2020, E::Empty, false, A::List, GO19 "71-81, 500-2147483647", false},
    {"GO", 2021, 2021, E::Empty, false, A::List, GO19 "71-84, 500-2147483647", false},
    {"GO", 2022, 2022, E::Empty, false, A::List, GO19 "71-89, 91-95, 500-2147483647", false},
    {"GO", 2023, 9999, E::Empty, false, A::List, "0, 2-17, 19-21, 23-25, 27-29, 31-34, 36-37, 49-65, 71-95, 97, 500-2147483647", false},
    {"RS", 0, 9999, E::Empty, false, A::List, "0-9", false},
    {"MG", 0, 2019, E::Empty, false, A::List, "0-3, 12-13, 16-19, 22-24, 29, 42-58, 60, 88-93", false},
    {"MG", 2020, 2020, E::Empty, false, A::List, "0-3, 5-8, 12-13, 16-19, 22-24, 29, 42-47, 53-62, 88-93", false},
    {"MG", 2021, 2021, E::Empty, false, A::List, "0-3, 5-8, 12-13, 16-19, 22-24, 29-30, 42-47, 53-68, 88-93", false},
    {"MG", 2022, 2022, E::Empty, false, A::List, "0-8, 12-13, 16-24, 29-36, 42-47, 53-93", false},
    {"MG", 2023, 9999, E::Empty, true, A::AnyText, "", false},
};

// Holds group 0, as the lists up to 2017 do; SP17B lacks it and 2017 puts it back in front. From
// 2018 on no SP list contains 0.
#define SP14 "0, 100, 110-111, 120-121, 130-131, 200, 210-211, 220-221, 230-231, 240-241, 250-253, 260-265, 300, 310-311, 320, 330, 340, 400, 410-411, 420, 430, 440, 450, 460, 470, 500, 510-511, 600, 610-612, 620"
#define SP17B "100, 110-111, 120-121, 130-131, 140-141, 200, 210-213, 220-221, 230-231, 240-241, 250-253, 260-269, 271-274, 300, 310-311, 320, 330, 340, 400, 410-411, 420, 430, 440, 450, 460, 470, 500, 510-511, 600-602, 610-618, 620-622"
// SP19A and SP19B both end in a comma, and the part of the 307 range that changes by year goes
// between them.
#define SP19A "100, 110-111, 120-121, 130-131, 140-141, 200-207, 210-213, 220-221, 230-233, 240-243, 250-253, 260-269, 271-277, 280-288, 291-305, "
#define SP19B "320, 330, 340, 350-351, 360-361, 400, 410-411, 420, 430, 440, 450, 460, 470, 500, 510-511, "
#define SP22A "100, 110-112, 120-121, 130-131, 140-141, 190, 200-207, 210-213, 220-221, 230-233, 240-243, 250-253, 260-269, 271-274, 280-288, 291-305, 307-313, 320, 330, 340, 350-351, 360-361, "
#define SP23A "100, 110-112, 120-121, 130-131, 140-141, 190, 200-207, 210-213, 220-221, 230-233, 240-243, 250-253, 260-269, 271-274, 280-288, 291-305, 307-313, 320, 330, 340, 350-351, 360-361, 370, 400, 410-411, 420, 430, 440, 450, 460, 470, 500, 510-511, 600-606, 690, 700, "
#define SP25A "100, 110-113, 120-121, 130-131, 140-141, 190, 200-207, 210-213, 220-221, 230-233, 240-243, 250-253, 260-269, 271-274, 280-288, 291-305, 307-313, 320, 330, 340, 350-351, 360-361, 370, 400, 410-411, 420, 430, 440, 450, 460, 470, 500, 510-511, 600-606, 690, 700, "

// The year tests run upward, so each return serves the years left over by those above: the test
// for 2024 covers 2023 and 2024, and the last list serves 2027 onward. Order inside a list does
// not matter, which is why 2021 can add 190 at the end.
const char* spGroups(int year) {
    if (year <= 2014) return SP14;
    if (year == 2015) return SP14 ", 140-141";
    if (year == 2016) return SP14 ", 140-141, 212-213";
    if (year == 2017) return "0, " SP17B;
    if (year == 2018) return "100, 110-111, 120-121, 130-131, 140-141, 200, 210-213, 220-221, 230-231, 240-241, 250-253, 260-269, 271-274, 300-311, 320, 330, 340, 350-351, 360-361, 400, 410-411, 420, 430, 440, 450, 460, 470, 500, 510-511, 600-602, 610-618, 620-622";
    if (year == 2019) return SP19A "307-311, " SP19B "600-602, 610-618, 620-622, 700";
    if (year == 2020) return SP19A "307-312, " SP19B "600-606, 610-618, 620-622, 700, 800, 900";
    if (year == 2021) return SP19A "307-312, " SP19B "600-606, 610-618, 620-622, 700, 800, 900, 190";
    if (year == 2022) return SP22A "400, 410-411, 420, 430, 440, 450, 460, 470, 500, 510-511, 600-606, 610-618, 620-622, 700, 800, 900";
    if (year <= 2024) return SP23A "800-801, 900-901";
    if (year == 2025) return SP25A "800-803, 900-901";
    if (year == 2026) return SP25A "800-804, 900-903";
    return "100, 110-113, 120-121, 130-131, 140-141, 190, 200, 204, 210-211, 220-221, 230-233, 240-243, 250, 253, 260-265, 280, 283, 286, 291, 294, 297, 300-305, 307-313, 320, 330, 340, 350-351, 360-361, 370, 380, 400, 410-411, 420, 430, 440, 450, 460, 470, 500, 510-511, 600-606, 690, 700, 800-804, 900-903";
}

// Groups that the 2026 list has and the 2027 list has dropped. From 2027 they pass only with
// restos set: 205 in 2027 is refused without it, while in 2026 it passes either way.
const char* kSpRestosGroups = "201-203, 205-207, 212-213, 251-252, 266-269, 271-274, 281-282, 284-285, 287-288, 292-293, 295-296, 298-299";

#define SPD19 "100, 130, 200-207, 210, 212-213, 220, 230, 232-233, 240, 242-243, 260, 264-269, 280-285, 287-288, 291-305, 307-309, 400, 500, 600"
#define SPD23 "100, 112, 130, 190, 200-207, 210, 212-213, 220, 230, 232-233, 240, 242-243, 260, 264-269, 280-288, 291-305, 307-309, 312, 370, 400, 500, "

// Groups that accept a non-zero detail.
const char* spDetailGroups(int year) {
    if (year <= 2017) return "100, 130, 200, 210, 212-213, 220, 230, 240, 260, 264-269, 300, 400, 500, 600";
    if (year == 2018) return "100, 130, 200, 210, 212-213, 220, 230, 240, 260, 264-269, 300-309, 400, 500, 600";
    if (year == 2019) return SPD19;
    if (year == 2020) return SPD19 ", 312, 800, 900";
    if (year == 2021) return SPD19 ", 312, 800, 900, 190, 286";
    if (year == 2022) return SPD19 ", 312, 800, 900, 190, 286, 112";
    // 600 is gone from here on: with detail 0001 it passes in 2022 and is refused in 2023, though
    // a zero detail still passes.
    if (year <= 2024) return SPD23 "800-801, 900-901";
    if (year == 2025) return SPD23 "800-801, 900-901, 113, 802-803";
    if (year == 2026) return SPD23 "800-801, 900-901, 113, 802-803, 804, 902-903";
    return "100, 112-113, 130, 190, 200, 204, 210, 220, 230, 232-233, 240, 242-243, 260, 280, 283, 286, 291, 294, 297, 300-305, 307-309, 312, 370, 380, 400, 500, 800-804, 900-903";
}

// Replaces the yearly detail list, rather than adding to it, when restos is set from 2027. 251 and
// 252 are accepted as groups but are not here, so they take a zero detail alone.
const char* kSpRestosDetail = "201-203, 205-207, 212-213, 281-282, 284-285, 287-288, 292-293, 295-296, 298-299";
// clang-format on

bool spGroupAccepted(int year, int group, bool restos, bool withZero) {
    // Pairs, which pass withZero as false, are held to the 2017 list for all years up to 2017 and
    // may not use group 0. A group checked alone uses its own year: 212 in 2015 fails there but
    // passes this test for a pair.
    if (!withZero && year <= 2017)
        return group != 0 && CodeList(spGroups(2017)).contains(group);
    if (CodeList(spGroups(year)).contains(group))
        return true;
    return year >= 2027 && restos && CodeList(kSpRestosGroups).contains(group);
}

// Exact text comparison: 0261 does not equal 261, though StrToInt reads both as the same group.
bool textIn(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (text == QLatin1String(v))
            return true;
    return false;
}

// Runs the tests in a fixed order: blank parts, group, zero detail, the groups with their own
// details, and last the list of groups that take a non-zero detail.
bool validaAplicacaoSP(int year, const QString& g, const QString& d, bool invalidaZero,
                       bool restos) {
    const QString tg = g.trimmed();
    const QString td = d.trimmed();
    if (tg.isEmpty() || td.isEmpty())
        return false;
    const int group = StrToInt(g);
    if (!spGroupAccepted(year, group, restos, false))
        return false;
    // Zero is recognised by its text, three or four digits; a shorter 0 goes on to the tests for
    // non-zero details.
    if (td == QLatin1String("000") || td == QLatin1String("0000")) {
        if (year >= 2026 && invalidaZero && (CodeList("800-804, 900-903").contains(group)))
            return false;
        return true;
    }
    auto detailIn = [&](std::initializer_list<int> ok) {
        const int n = StrToInt(td);
        for (int v : ok)
            if (v == n)
                return true;
        return false;
    };
    const bool g261 = textIn(g, {"261", "262", "263"});
    const bool g271 = textIn(g, {"271", "272", "273", "274"});
    const char* detailList = spDetailGroups(year);
    if (year >= 2027) {
        if (g261 && detailIn({1, 2, 3, 4}))
            return true;
        if (textIn(g, {"264", "265", "266", "267", "268", "269"})) {
            // A detail starting with 2 is read whole as a year and must lie before the exercise:
            // in 2027, 2026 passes and 2027 does not.
            if (td.startsWith(QLatin1Char('2')))
                return StrToInt(td) < year;
            // What follows the prefix 01 to 04 is put after 20 to form a year: in 2027, 0125 gives
            // 2025 and passes, 0327 gives 2027 and is refused.
            if (td.startsWith(QLatin1String("01")) || td.startsWith(QLatin1String("02")) ||
                td.startsWith(QLatin1String("03")) || td.startsWith(QLatin1String("04")))
                return StrToInt(QStringLiteral("20") + td.mid(2, 4)) < year;
            return false;
        }
        if (g271 && detailIn({1, 2, 3}))
            return true;
        return CodeList(restos ? kSpRestosDetail : detailList).contains(group);
    }
    // Groups 261-263 and 271-274 are in no detail list, so these branches are their sole way to a
    // non-zero detail. Detail 3 opens in 2023, and detail 4, for 261-263 alone, in 2025; up to
    // 2020 both sets take zero only.
    if (year >= 2025) {
        if ((g261 && detailIn({1, 2, 3, 4})) || (g271 && detailIn({1, 2, 3})))
            return true;
    } else if (year >= 2023) {
        if ((g261 || g271) && detailIn({1, 2, 3}))
            return true;
    } else if (year >= 2021) {
        if ((g261 || g271) && detailIn({1, 2}))
            return true;
    }
    return CodeList(detailList).contains(group);
}

// Ignores the year. This list is narrower than the ES row of kGrupoVinculo: 130 is in that row but
// is refused here whatever the detail.
bool validaAplicacaoES(const QString& g, const QString& d) {
    const QString tg = g.trimmed();
    const QString td = d.trimmed();
    if (tg.isEmpty() || td.isEmpty())
        return false;
    const int group = StrToInt(tg);
    if (!CodeList(
             "1, 111-115, 118, 119, 125, 151, 152, 211, 214, 215, 220, 312, 390, 510, 520, 920")
             .contains(group))
        return false;
    const int detail = StrToInt(td);
    // A zero detail ends here: it passes for 1, 111-115, 118, 119 and 211, and is refused for the
    // groups named, which need a detail.
    if (detail == 0)
        return !CodeList("125, 151, 152, 214, 215, 220, 312, 390, 510, 520, 920").contains(group);
    if (group == 151 || group == 152)
        return detail == 30 || detail == 70;
    if (group == 214 || group == 215)
        return detail == 210;
    if (group == 390)
        return detail == 10 || detail == 90;
    if (group == 920)
        return detail == 10 || detail == 20;
    return true;
}

bool validaAplicacaoRN(int year, const QString& g, const QString& d) {
    const QString tg = g.trimmed();
    const QString td = d.trimmed();
    if (tg.isEmpty() || td.isEmpty())
        return false; // no rule for empty parts: refused as in the other states
    // Only these two years limit the group; in other years any non-blank group goes through
    // unread.
    if (year == 2019 || year == 2020) {
        const char* list = year == 2020 ? RN19 ", 560, 961-962" : RN19;
        if (!CodeList(list).contains(StrToInt(tg)))
            return false;
    }
    // toInt reports bad text instead of throwing, so outside 2019 and 2020 a detail that is not a
    // number still passes.
    bool ok = false;
    const int detail = td.toInt(&ok);
    if (ok && detail == 0)
        return true;
    // Zero has already passed. 2020 allows 40 and 60; 2019 has its own four, so 116 passes in 2019
    // and is refused in 2020.
    if (year == 2020)
        return StrToInt(td) == 40 || StrToInt(td) == 60;
    if (year == 2019) {
        const int n = StrToInt(td);
        return n == 116 || n == 117 || n == 410 || n == 420;
    }
    return true;
}

bool validaAplicacaoRR(int year, const QString& g, const QString& d) {
    const QString tg = g.trimmed();
    const QString td = d.trimmed();
    if (tg.isEmpty() || td.isEmpty())
        return false;
    // Outside 2022 the group is not even converted; in 2022 it must be listed. The detail only has
    // to be non-blank.
    if (year != 2022)
        return true;
    return CodeList("100, 110, 115-120, 130-131, 135, 140, 150, 160, 170, 200, 210, 215, 220, 230, "
                    "240, 250, 260, 270, 280, 300, 310, 315, 320, 330, 340, 345, 400, 410, 420, "
                    "500, 510, 520, 530, 540, 550, 560")
        .contains(StrToInt(tg));
}

} // namespace

bool VerificaGrupoVinculo(const RuleContext& ctx, const QString& x, bool restos) {
    if (ctx.uf == QLatin1String("SP")) {
        if (x.isEmpty())
            return true;
        return spGroupAccepted(Exercicio(ctx.mexer), StrToInt(x), restos, true);
    }
    if (ctx.uf == QLatin1String("RR") && ctx.utilizaPlanoPadrao)
        return true;
    if (ctx.uf == QLatin1String("MG") && ctx.camaraIsenta && Exercicio(ctx.mexer) <= 2019)
        return true;
    return Decide(kGrupoVinculo, ctx, x);
}

bool ValidaVinGrupo(const RuleContext& ctx, const QString& vingrupo) {
    if (vingrupo.trimmed().isEmpty())
        return false;
    // restos is passed as false, so from 2027 the groups of kSpRestosGroups are refused for SP.
    return VerificaGrupoVinculo(ctx, vingrupo, false);
}

// invalidaVincodigoZero and restos affect SP alone. A state not named here accepts every pair,
// blank ones included, whereas the four named refuse a blank part.
bool ValidaAplicacao(const RuleContext& ctx, const QString& vingrupo, const QString& vincodigo,
                     bool invalidaVincodigoZero, bool restos) {
    if (ctx.uf == QLatin1String("SP"))
        return validaAplicacaoSP(Exercicio(ctx.mexer), vingrupo, vincodigo, invalidaVincodigoZero,
                                 restos);
    if (ctx.uf == QLatin1String("ES"))
        return validaAplicacaoES(vingrupo, vincodigo);
    if (ctx.uf == QLatin1String("RN"))
        return validaAplicacaoRN(Exercicio(ctx.mexer), vingrupo, vincodigo);
    if (ctx.uf == QLatin1String("RR"))
        return validaAplicacaoRR(Exercicio(ctx.mexer), vingrupo, vincodigo);
    return true;
}

} // namespace zalp::rules
