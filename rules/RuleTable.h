#pragma once
// A per-state, per-exercise acceptance table: the shape shared by the checks of the four
// funding-source parts. The first row whose state and exercise range match decides; a state
// that the table does not name accepts every value.

#include "rules/CodeRules.h"

#include <QString>

namespace zalp::rules {

// What the checks read of the entity: fixed for the life of the validation service.
struct RuleContext {
    QString uf;    // two upper-case letters
    QString mexer; // the exercise, four digits as text
    bool utilizaPlanoPadrao = false;
    bool camaraIsenta = false; // the one chamber exempted from the MG rules (exercises up to 2017)
};

enum class EmptyTest { None, Empty, Blank };

enum class Accept {
    AnyText,      // every value, no conversion
    Nothing,      // every value refused
    List,         // the value as an integer is in the list
    ExactText,    // the value equals one of the texts of the list ("1|2|9")
    Len3ElseAny,  // three characters: the list; any other length: any text
    Len3ElseNone, // three characters: the list; any other length: refused
    ListOrCamara, // the list; any value for the exempted chamber
    ListOrPlano,  // any text with the standard chart of accounts; otherwise the list
    MaxLen4,      // any text of at most four characters (the empty text included)
};

struct RuleRow {
    const char* uf;
    int from; // first exercise (0: no lower bound)
    int to;   // last exercise (9999: no upper bound)
    EmptyTest emptyTest;
    bool emptyAnswer;
    Accept accept;
    const char* list;
    bool trimmed; // the list converts the trimmed value
};

bool Decide(const RuleRow* rows, int count, const RuleContext& ctx, const QString& x);

template <int N> bool Decide(const RuleRow (&rows)[N], const RuleContext& ctx, const QString& x) {
    return Decide(rows, N, ctx, x);
}

} // namespace zalp::rules
