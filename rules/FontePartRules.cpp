/*
 * Holds, per state and range of years, which values two parts of a funding source may take, and
 * answers for one value by handing the matching table to Decide. The rules are data: each row
 * gives the state, its first and last year, how an empty value is tested, the kind of acceptance
 * and the text that kind works on. Within each state the year ranges follow one another from 0 to
 * 9999 without gap or overlap, and edits must keep it so. Macros hold the code runs that many rows
 * of the second table share.
 */
#include "rules/FontePartRules.h"

namespace zalp::rules {

namespace {

using A = Accept;
using E = EmptyTest;

// clang-format off
const RuleRow kIduso[] = {
    {"PA", 0, 9999, E::Empty, false, A::List, "0-5", false},
    {"MG", 0, 2022, E::Empty, true, A::ListOrCamara, "0-4", false},
    {"MG", 2023, 9999, E::Empty, false, A::List, "1, 2", false},
    {"MS", 0, 2013, E::Blank, true, A::List, "1, 2", true},
    {"MS", 2014, 2021, E::Blank, true, A::List, "0-5", true},
    {"MS", 2022, 2022, E::Blank, false, A::List, "0-5", true},
    {"MS", 2023, 9999, E::Blank, false, A::List, "1, 2", true},
    {"MA", 0, 2019, E::Empty, false, A::AnyText, "", false},
    {"MA", 2020, 2021, E::Empty, false, A::List, "0", false},
    {"MA", 2022, 9999, E::Empty, false, A::List, "1, 2, 9", false},
    {"MT", 0, 2014, E::Empty, false, A::List, "0-6, 9", false},
    {"MT", 2015, 2015, E::Empty, false, A::List, "0-5", false},
    {"MT", 2016, 2021, E::Empty, false, A::List, "0-6, 9", false},
    {"MT", 2022, 9999, E::Empty, false, A::List, "1-9", false},
    {"GO", 0, 9999, E::Empty, false, A::List, "0-5", false},
    {"RN", 0, 2018, E::None, false, A::AnyText, "", false},
    {"RN", 2019, 2020, E::None, false, A::List, "1, 2", false},
    {"RN", 2021, 2021, E::None, false, A::AnyText, "", false},
    {"RN", 2022, 9999, E::Empty, false, A::List, "1, 2, 9", false},
    {"CE", 0, 2018, E::None, false, A::AnyText, "", false},
    {"CE", 2019, 9999, E::Empty, false, A::List, "1, 2", false},
    {"PI", 0, 2018, E::None, false, A::Nothing, "", false},
    {"PI", 2019, 2021, E::None, false, A::List, "1, 2", false},
    {"PI", 2022, 9999, E::Empty, false, A::List, "1, 2, 9", false},
    {"BA", 0, 2022, E::None, false, A::AnyText, "", false},
    {"BA", 2023, 9999, E::Empty, false, A::List, "1, 2, 9", false},
    {"TO", 0, 2021, E::None, false, A::AnyText, "", false},
    {"TO", 2022, 9999, E::None, false, A::List, "1, 2, 9", false},
    {"RR", 0, 2018, E::None, false, A::AnyText, "", false},
    {"RR", 2019, 2021, E::Empty, false, A::List, "1, 2", false},
    {"RR", 2022, 9999, E::Empty, false, A::List, "1, 2, 9", false},
    {"PB", 0, 2021, E::None, false, A::AnyText, "", false},
    {"PB", 2022, 9999, E::None, false, A::List, "1, 2, 9", false},
    {"RO", 0, 2021, E::None, false, A::AnyText, "", false},
    {"RO", 2022, 2023, E::Empty, false, A::List, "0-6", false},
    {"RO", 2024, 9999, E::None, false, A::MaxLen4, "", false},
    {"AM", 0, 2024, E::None, false, A::AnyText, "", false},
    {"AM", 2025, 9999, E::None, false, A::List, "1, 2, 9", false},
};

// Opening codes of the 2022 rows. It stops at 576 because the states part ways right after it: CE
// and TO continue with 599-603, while PB, PI, RR, RN and MA continue with 599-604. The trailing
// comma and blank are needed, since the compiler joins adjacent literals without a separator;
// without them "569-576" and "599-603" would run together into one unreadable entry.
#define N22A "500, 501, 540-544, 550-553, 569-576, "
// Opening codes of rows for 2023 and 2024, reaching up to 669 because the rows that use it agree
// that far. Compared with the 2022 opening it also takes 502. What differs by state begins at 700:
// for 2023, PB adds 700-719, so 720 is outside its list, and for 2024 it adds 700-721, which lets
// 720 in. A change here affects every row that names the macro, so a code for one state belongs in
// that state's row.
#define N23 "500-502, 540-544, 550-553, 569-576, 599-605, 621, 622, 631-636, 659-662, 665, 669, "
// Opening codes of rows from 2025 on; it adds 503, 545 and 546 to the previous set and is
// otherwise equal to it. Two rows are written out because they fit neither macro: MG in 2024
// already takes 503 but stops at 544, and BA in 2025 takes 545 but neither 503 nor 546. Replacing
// their text with a macro would change what those states accept.
#define N25 "500-503, 540-546, 550-553, 569-576, 599-605, 621, 622, 631-636, 659-662, 665, 669, "
// Closing codes, with no trailing comma because nothing follows them in a list. Rows whose ending
// differs spell it out: CE leaves out 898 in 2023 and 2024, MG takes a shorter set, and several
// later rows reach 863, among them PB, PI, RN and MA from 2026 and MS from 2025. BA from 2026
// still uses the macro, so adding 863 here would widen BA and also the earlier years of the other
// states.
#define TAIL "860-862, 869, 880, 898, 899"

// To add a year, end the state's last row at the year before and give the new row 9999. PB shows
// the pattern: 2025 stands alone and 2026 runs to 9999. The text must suit the kind of acceptance:
// lists use commas and ranges, while the ExactText rows separate their alternatives with a bar, as
// in "1|2|9". AnyText and Nothing rows carry an empty text. They keep the range complete for years
// without a list, such as CE before 2022 and from 2025.
const RuleRow kGrupo[] = {
    {"CE", 0, 2021, E::None, false, A::Nothing, "", false},
    {"CE", 2022, 2022, E::Blank, false, A::List, N22A "599-603, 621, 622, 631-636, 659-661, 665, 669, 700-710, 749-759, 761, 799-802, " TAIL, false},
    {"CE", 2023, 2023, E::Blank, false, A::List, N23 "700-710, 712-719, 749-761, 799-803, 860-862, 869, 880, 899", false},
    {"CE", 2024, 2024, E::Blank, false, A::List, N23 "700-703, 705-710, 712-721, 749-761, 799-803, 860-862, 869, 880, 899", false},
    {"CE", 2025, 9999, E::None, false, A::Nothing, "", false},
    {"ES", 0, 9999, E::Blank, false, A::List, "1, 2", false},
    {"PB", 0, 2017, E::None, false, A::AnyText, "", false},
    {"PB", 2018, 2021, E::None, false, A::ExactText, "1|2", false},
    {"PB", 2022, 2022, E::None, false, A::List, N22A "599-604, 621, 622, 631-636, 659-661, 665, 669, 700-719, 749-761, 799-803, " TAIL, false},
    {"PB", 2023, 2023, E::None, false, A::List, N23 "700-719, 749-761, 799-803, " TAIL, false},
    {"PB", 2024, 2024, E::None, false, A::List, N23 "700-721, 749-761, 799-803, " TAIL, false},
    {"PB", 2025, 2025, E::None, false, A::List, N25 "700-722, 747-762, 799-803, " TAIL, false},
    {"PB", 2026, 9999, E::None, false, A::List, N25 "700-722, 747-762, 799-803, 860-863, 869, 880, 898, 899", false},
    {"PI", 0, 2013, E::None, false, A::AnyText, "", false},
    {"PI", 2014, 2017, E::Blank, false, A::List, "1-11, 901-911", false},
    {"PI", 2018, 2018, E::Blank, false, A::List, "1, 110, 112-120, 130, 140, 190, 210, 220, 221, 230, 240, 290, 311, 312, 390, 410, 420, 910, 920, 930, 940, 950, 960, 970, 980, 990", false},
    {"PI", 2019, 2019, E::Blank, false, A::List, "1, 90, 110, 112-114, 120-125, 130, 140, 190, 212-215, 220, 221, 230, 240, 290, 311, 312, 390, 410, 420, 430, 510, 520, 530, 610, 620, 630, 910, 920, 930, 940, 950, 970, 980, 990", false},
    {"PI", 2020, 2020, E::Blank, false, A::List, "1, 90, 112-117, 120-125, 130, 140, 190, 212-215, 220, 221, 230, 240, 290, 311, 312, 390, 410, 420, 430, 510, 520, 530, 550, 610, 620, 630, 910, 920, 930, 940, 950, 961, 962, 971, 972, 979, 980, 990", false},
    {"PI", 2021, 2021, E::Blank, false, A::List, "1, 90, 112-125, 129, 130, 140, 190, 212-215, 220, 221, 230, 240, 290, 311, 312, 390, 410, 420, 430, 510, 520, 530, 550, 610, 620, 630, 910, 920, 930, 940, 950, 961, 962, 971, 972, 979, 980, 990", false},
    {"PI", 2022, 2022, E::Blank, false, A::List, N22A "599-604, 621, 622, 631-636, 659-661, 665, 669, 700-719, 749-759, 761, 799-802, " TAIL, false},
    {"PI", 2023, 2023, E::Blank, false, A::List, N23 "700-719, 749-761, 799-803, " TAIL, false},
    {"PI", 2024, 2024, E::Blank, false, A::List, N23 "700-721, 749-761, 799-803, " TAIL, false},
    {"PI", 2025, 2025, E::Blank, false, A::List, N25 "700-721, 747-762, 799-804, " TAIL, false},
    {"PI", 2026, 9999, E::Blank, false, A::List, N25 "700-721, 747-762, 799-804, 860-863, 869, 880, 898, 899", false},
    {"BA", 0, 2022, E::None, false, A::Nothing, "", false},
    {"BA", 2023, 2023, E::Blank, false, A::List, N23 "700-719, 749-761, 799-803, " TAIL, false},
    {"BA", 2024, 2024, E::Blank, false, A::List, N23 "700-721, 749-761, 799-803, " TAIL, false},
    {"BA", 2025, 2025, E::Blank, false, A::List, "500-502, 540-545, 550-553, 569-576, 599-605, 621, 622, 631-636, 659-662, 665, 669, 700-721, 747-761, 799-804, " TAIL, false},
    {"BA", 2026, 9999, E::Blank, false, A::List, N25 "700-722, 747-761, 799-804, " TAIL, false},
    {"TO", 0, 2021, E::None, false, A::AnyText, "", false},
    {"TO", 2022, 2022, E::Blank, false, A::List, N22A "599-603, 621, 622, 631-636, 659-661, 665, 669, 700-710, 749-761, 799-803, " TAIL, false},
    {"TO", 2023, 2024, E::Blank, false, A::List, N23 "700-721, 749-761, 799-803, " TAIL, false},
    {"TO", 2025, 9999, E::Blank, false, A::List, N25 "700-722, 747-762, 799-804, " TAIL, false},
    {"RR", 0, 2013, E::None, false, A::AnyText, "", false},
    {"RR", 2014, 2016, E::Blank, false, A::ListOrPlano, "1-11, 901-911", false},
    {"RR", 2017, 2017, E::Blank, false, A::ListOrPlano, "1-17, 901-915, 917", false},
    {"RR", 2018, 2018, E::Blank, false, A::ListOrPlano, "1, 111-121, 130, 140, 190, 211-221, 230, 240, 290, 311, 312, 390, 410, 420, 450, 910, 920, 930, 940, 950, 970, 980, 990", false},
    {"RR", 2019, 2020, E::Blank, false, A::ListOrPlano, "1, 90, 111-115, 118-125, 130, 140, 150-152, 190, 211-215, 220, 230, 240, 250, 290, 311, 312, 390, 410, 420, 430, 510, 520, 530, 540, 550, 610, 620, 630, 910, 920, 930, 940, 950, 971, 972, 979, 980, 990", false},
    {"RR", 2021, 2021, E::Blank, false, A::ListOrPlano, "1, 90, 111-125, 129, 130, 140, 150-152, 190, 211-215, 220, 230, 240, 250, 290, 311, 312, 390, 410, 420, 430, 510, 520, 530, 540, 550, 610, 620, 630, 910, 920, 930, 940, 950, 961, 962, 971, 972, 979, 980, 990", false},
    {"RR", 2022, 2022, E::Blank, false, A::ListOrPlano, N22A "599-604, 621, 622, 631-636, 659-661, 665, 669, 700-710, 715-718, 749-761, 799-803, " TAIL, false},
    {"RR", 2023, 2024, E::Blank, false, A::ListOrPlano, N23 "700-721, 749-761, 799-803, " TAIL, false},
    {"RR", 2025, 9999, E::Blank, false, A::ListOrPlano, N25 "700-722, 747-762, 799-804, " TAIL, false},
    {"RO", 0, 2015, E::None, false, A::AnyText, "", false},
    {"RO", 2016, 2021, E::Blank, true, A::List, "1-3, 6, 9", false},
    {"RO", 2022, 9999, E::Blank, true, A::List, "1, 2, 9", false},
    {"RN", 0, 2020, E::Blank, true, A::AnyText, "", false},
    {"RN", 2021, 2021, E::Blank, true, A::Len3ElseAny, "1, 90, 111-115, 118-125, 130, 140, 150-152, 190, 211-215, 220, 230, 240, 250, 290, 311, 312, 390, 410, 420, 430, 510, 520, 530, 540, 550, 560, 610, 620, 630, 910, 920, 930, 940, 950, 961, 962, 971, 972, 979, 980, 990", false},
    {"RN", 2022, 2022, E::Blank, true, A::Len3ElseNone, N22A "599-604, 621, 622, 631-636, 659-661, 665, 669, 700-711, 715-718, 749-761, 799-803, " TAIL, false},
    {"RN", 2023, 2023, E::Blank, true, A::Len3ElseNone, N23 "700-719, 749-761, 799-803, " TAIL, false},
    {"RN", 2024, 2024, E::Blank, true, A::Len3ElseNone, N23 "700-721, 749-761, 799-803, " TAIL, false},
    {"RN", 2025, 2025, E::Blank, true, A::Len3ElseAny, N25 "700-721, 747-761, 799-804, " TAIL, false},
    {"RN", 2026, 9999, E::Blank, true, A::Len3ElseNone, N25 "700-721, 747-761, 799-804, 860-863, 869, 880, 898, 899", false},
    {"MA", 0, 2019, E::Blank, false, A::List, "0-6", false},
    {"MA", 2020, 2021, E::Blank, false, A::List, "1, 2", false},
    {"MA", 2022, 2022, E::Blank, false, A::List, N22A "599-604, 621, 622, 631-636, 659-661, 665, 669, 700-710, 715-719, 749-761, 799-803, " TAIL, false},
    {"MA", 2023, 2023, E::Blank, false, A::List, N23 "700-719, 749-761, 799-803, " TAIL, false},
    {"MA", 2024, 2024, E::Blank, false, A::List, N23 "700-721, 749-761, 799-803, " TAIL, false},
    {"MA", 2025, 2025, E::Blank, false, A::List, N25 "700-722, 747-763, 799-804, " TAIL, false},
    {"MA", 2026, 9999, E::Blank, false, A::List, N25 "700-722, 747-763, 799-804, 860-863, 869, 880, 898, 899", false},
    {"PA", 0, 9999, E::Blank, false, A::List, "1-3, 6, 9", false},
    {"SP", 0, 2017, E::Blank, false, A::List, "1-7, 91-97", false},
    {"SP", 2018, 2020, E::Blank, false, A::List, "1-8, 91-98", false},
    {"SP", 2021, 9999, E::Blank, false, A::List, "1-8, 19, 91-98", false},
    {"MS", 0, 2013, E::Blank, false, A::List, "0-5, 10, 12-31, 50, 51, 70, 71, 80-82, 88-94", true},
    {"MS", 2014, 2022, E::Blank, false, A::List, "1, 2", true},
    {"MS", 2023, 2023, E::Blank, false, A::List, N23 "700-719, 749-756, 758-761, 799-803, " TAIL, true},
    {"MS", 2024, 2024, E::Blank, false, A::List, N23 "700-721, 749-761, 799-803, " TAIL, true},
    {"MS", 2025, 9999, E::Blank, false, A::List, N25 "700-722, 747-763, 799-804, 860-863, 869, 880, 898, 899", true},
    {"MG", 0, 2022, E::Blank, true, A::ListOrCamara, "0, 10-14, 20-25, 30-32, 40", false},
    {"MG", 2023, 2023, E::Blank, false, A::List, N23 "700-712, 714-719, 749-756, 758, 759, 761, 799-802, 862, 869, 898, 899", false},
    {"MG", 2024, 2024, E::Blank, false, A::List, "500-503, 540-544, 550-553, 569-576, 599-605, 621, 622, 631-636, 659-662, 665, 669, 700-712, 714-721, 749-756, 758, 759, 761, 799-802, 862, 869, 898, 899", false},
    {"MG", 2025, 9999, E::Blank, false, A::List, N25 "700-712, 714-721, 747-759, 761, 799-802, 804, 862, 869, 880, 898, 899", false},
    {"GO", 0, 9999, E::Blank, true, A::List, "1, 2", false},
    {"MT", 0, 2017, E::Blank, true, A::List, "1, 3, 9", false},
    {"MT", 2018, 2021, E::Blank, true, A::List, "1, 3", false},
    {"MT", 2022, 9999, E::Blank, true, A::List, "1, 2, 9", false},
    {"RS", 0, 2022, E::Blank, true, A::AnyText, "", false},
    {"RS", 2023, 9999, E::Blank, true, A::ExactText, "1|2|9", false},
    {"AM", 0, 2024, E::None, false, A::AnyText, "", false},
    {"AM", 2025, 9999, E::Blank, false, A::List, N25 "700-721, 747-761, 799-804, " TAIL, false},
};
// clang-format on

} // namespace

// Uses the first table, whose lists are short and change with the year: for MA any text passes the
// acceptance kind up to 2019, the list is just 0 for 2020 and 2021, and it becomes 1, 2 and 9 from
// 2022. ES, SP and RS have rows only in the other table, so the outcome for them here rests on how
// Decide treats a state without rows.
bool ValidaIdusoFR(const RuleContext& ctx, const QString& x) {
    return Decide(kIduso, ctx, x);
}

// Uses the second table, where the same state can change from a short list to three-digit codes:
// MA accepts 1 and 2 in 2021, but in 2022 its list starts at 500 and neither value is in it. A
// value must therefore be checked with the context of its own exercise. Every state of the first
// table also has rows here.
bool ValidaGrupoFR(const RuleContext& ctx, const QString& x) {
    return Decide(kGrupo, ctx, x);
}

} // namespace zalp::rules
