/*
 * Cuts a statement into the text around its :NAME parameters, so that a caller can join the pieces
 * with placeholders and find each value by position. The scan copies quoted text whole, turns a
 * comment into a space and accepts names only outside both. Definitions pass through uncut, and an
 * EXECUTE BLOCK is cut only in its header. Two separate tests classify a statement by its opening
 * words.
 */
#include "platform/data/SqlText.h"

#include <QRegularExpression>

namespace zalp::detail {
namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// Index just past the keyword AS that opens an EXECUTE BLOCK body, or -1.
int blockBodyStart(const QString& sql) {
    const QString s = sql.trimmed();
    if (!s.startsWith(QLatin1String("EXECUTE"), Qt::CaseInsensitive))
        return -1;
    static const QString execBlock = QStringLiteral("EXECUTE BLOCK");
    // Folding white space lets "execute", a line break and "block" match as well.
    QString simplified = s.left(40).simplified();
    if (!simplified.startsWith(execBlock, Qt::CaseInsensitive))
        return -1;
    return 0; // the scan below looks for AS at depth zero
}

} // namespace

QStringList ParsedSql::distinctNames() const {
    QStringList out;
    // parseSql has already put the names in upper case, so :id and :ID count as one.
    for (const auto& n : names)
        if (!out.contains(n))
            out.append(n);
    return out;
}

ParsedSql parseSql(const QString& sql) {
    ParsedSql out;
    // Definitions take no parameters: the :names in a procedure or trigger body are its own.
    static const QStringList ddl = {QStringLiteral("CREATE"), QStringLiteral("ALTER"),
                                    QStringLiteral("RECREATE"), QStringLiteral("DROP")};
    const QString head = sql.trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
    if (ddl.contains(head, Qt::CaseInsensitive)) {
        out.pieces.append(sql);
        return out;
    }
    QString cur;
    const int n = sql.size();
    // Only the sign matters here: the result says whether this is an EXECUTE BLOCK, not where its
    // body starts.
    const bool block = blockBodyStart(sql) >= 0;
    bool inBody = false;
    int depth = 0;
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Doubled quotes stay inside the text, so 'it''s :X' is one literal and yields no
        // parameter.
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            cur += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            int j = sql.indexOf('\n', i);
            if (j < 0)
                j = n;
            cur += ' ';
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            cur += ' ';
            i = j;
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        // The AS in "CAST(:X AS INTEGER)" is at depth 1 and is ignored, and the neighbour checks
        // skip the AS inside a word such as BASE. Once set, inBody holds to the end, so later
        // colons are plain text.
        if (block && !inBody && depth == 0 && (c == 'A' || c == 'a') && i + 1 < n &&
            (sql[i + 1] == 'S' || sql[i + 1] == 's') && (i == 0 || !isNameChar(sql[i - 1])) &&
            (i + 2 >= n || !isNameChar(sql[i + 2])))
            inBody = true;
        if (c == ':' && !inBody) {
            // Both colons are consumed together; otherwise the second one could start a parameter.
            if (i + 1 < n && sql[i + 1] == ':') {
                cur += QLatin1String("::");
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // A colon with no name after it, or one directly after a name character as in A:B, is
            // copied as plain text.
            if (j > i + 1 && (i == 0 || !isNameChar(sql[i - 1]))) {
                out.pieces.append(cur);
                cur.clear();
                out.names.append(sql.mid(i + 1, j - i - 1).toUpper());
                i = j;
                continue;
            }
        }
        cur += c;
        ++i;
    }
    // Added even when empty, to keep pieces one longer than names: "X = :a" gives the pieces "X =
    // " and "" and the name A.
    out.pieces.append(cur);
    return out;
}

bool countsRows(const QString& sql) {
    const QString s = sql.trimmed().left(20).toUpper();
    return s.startsWith(QLatin1String("INSERT")) || s.startsWith(QLatin1String("UPDATE")) ||
           s.startsWith(QLatin1String("DELETE")) || s.startsWith(QLatin1String("MERGE"));
}

bool returnsRows(const QString& sql) {
    const QString s = sql.trimmed().left(200).simplified().toUpper();
    if (s.startsWith(QLatin1String("SELECT")) || s.startsWith(QLatin1String("WITH")) ||
        s.startsWith(QLatin1String("(")))
        return true;
    // RETURNS may come after a long parameter list, so the whole text is searched, not just the
    // first 200 characters.
    if (s.startsWith(QLatin1String("EXECUTE BLOCK")))
        return sql.toUpper().contains(QLatin1String("RETURNS"));
    return false;
}

} // namespace zalp::detail
