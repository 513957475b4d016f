/*
 * Decides whether a value is acceptable for a state and exercise by narrowing a rule table in
 * stages. The state is looked up first, then the row covering the exercise, then the row's answer
 * for empty text, and last its acceptance mode. A missing state and a gap in a named state's years
 * both accept the value.
 */
#include "rules/RuleTable.h"

#include <cstring>

namespace zalp::rules {

namespace {

bool inList(const RuleRow& row, const QString& x) {
    const QString value = row.trimmed ? TrimControl(x) : x;
    return CodeList(row.list).contains(StrToInt(value));
}

bool exactText(const char* list, const QString& x) {
    // Whole pieces are compared, untrimmed: with "1|2|9", "2" passes and "12" does not.
    const QStringList texts = QString::fromLatin1(list).split(QLatin1Char('|'));
    return texts.contains(x);
}

} // namespace

bool Decide(const RuleRow* rows, int count, const RuleContext& ctx, const QString& x) {
    bool stateNamed = false;
    for (int i = 0; i < count; ++i)
        if (ctx.uf == QLatin1String(rows[i].uf)) {
            stateNamed = true;
            break;
        }
    if (!stateNamed)
        return true;
    const int year = Exercicio(ctx.mexer);
    const RuleRow* row = nullptr;
    for (int i = 0; i < count; ++i) {
        const RuleRow& r = rows[i];
        if (ctx.uf == QLatin1String(r.uf) && year >= r.from && year <= r.to) {
            row = &r;
            break;
        }
    }
    if (!row)
        return true;
    // The empty answer is settled before the mode, so it overrides even AnyText or Nothing. With
    // EmptyTest::None, empty text goes on to the switch and may reach StrToInt.
    if (row->emptyTest == EmptyTest::Empty && x.isEmpty())
        return row->emptyAnswer;
    if (row->emptyTest == EmptyTest::Blank && IsBlank(x))
        return row->emptyAnswer;
    switch (row->accept) {
    case Accept::AnyText:
        return true;
    case Accept::Nothing:
        return false;
    case Accept::List:
        return inList(*row, x);
    case Accept::ExactText:
        return exactText(row->list, x);
    case Accept::Len3ElseAny:
        return x.size() == 3 ? inList(*row, x) : true;
    case Accept::Len3ElseNone:
        return x.size() == 3 ? inList(*row, x) : false;
    case Accept::ListOrCamara:
        return ctx.camaraIsenta ? true : inList(*row, x);
    case Accept::ListOrPlano:
        return ctx.utilizaPlanoPadrao ? true : inList(*row, x);
    case Accept::MaxLen4:
        return x.size() <= 4;
    }
    return true;
}

} // namespace zalp::rules
