#pragma once
// Finding the :NAME parameters of a statement. Text inside string literals, quoted names and
// comments is left alone, "::" is not a parameter, "&" and "!" are plain characters. In an
// EXECUTE BLOCK only the header (before AS) takes parameters; the body's :names are its own.

#include <QString>
#include <QStringList>
#include <vector>

namespace zalp::detail {

struct ParsedSql {
    // The statement cut at each parameter: pieces.size() == names.size() + 1.
    QStringList pieces;
    // Parameter names in order of appearance, upper case; a name may repeat.
    QStringList names;
    // Distinct names in order of first appearance.
    QStringList distinctNames() const;
};

ParsedSql parseSql(const QString& sql);
// True for a statement that returns rows (SELECT, WITH, EXECUTE BLOCK ... RETURNS ...).
bool returnsRows(const QString& sql);
// True for INSERT, UPDATE, DELETE, MERGE: the statements whose rows affected are counted.
bool countsRows(const QString& sql);

} // namespace zalp::detail
