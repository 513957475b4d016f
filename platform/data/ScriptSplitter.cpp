/*
 * Walks the script once, gathering text in cur until the current terminator appears, then emits
 * the trimmed statement. Quoted text is copied whole and comments are dropped, so a terminator
 * inside either does not end a statement. SET TERM changes the terminator and is looked for only
 * while cur is blank.
 */
#include "platform/data/ScriptSplitter.h"

#include <QRegularExpression>

namespace zalp::schema {
namespace {

bool isIsqlCommand(const QString& stmt, bool keepCommit) {
    const QString s = stmt.simplified().toUpper();
    if (s.startsWith(QLatin1String("SET SQL DIALECT")) ||
        s.startsWith(QLatin1String("SET NAMES")) || s.startsWith(QLatin1String("SET AUTODDL")) ||
        s.startsWith(QLatin1String("SET ECHO")) || s.startsWith(QLatin1String("SET AUTOCOMMIT")) ||
        s.startsWith(QLatin1String("SET BAIL")))
        return true;
    // The match is exact, so COMMIT RETAIN is still passed on as a statement.
    return !keepCommit && (s == QLatin1String("COMMIT") || s == QLatin1String("COMMIT WORK"));
}

} // namespace

QStringList splitScript(const QString& script, bool keepCommit) {
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = script.size();
    int i = 0;
    auto flush = [&] {
        const QString s = cur.trimmed();
        if (!s.isEmpty() && !isIsqlCommand(s, keepCommit))
            out << s;
        cur.clear();
    };
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    while (i < n) {
        // SET TERM at the start of a statement.
        if (cur.trimmed().isEmpty()) {
            // This test repeats at each position until a statement begins; the 64-character window
            // keeps it cheap.
            const auto m = setTerm.match(script.mid(i, 64));
            if (m.hasMatch()) {
                const QString newTerm = m.captured(1);
                int j = i + int(m.capturedLength(0));
                // The new terminator is followed by the current one: "SET TERM ^ ;".
                QString rest = script.mid(j);
                int k = 0;
                while (k < rest.size() && rest[k].isSpace())
                    ++k;
                QString t = newTerm;
                // "SET TERM ^;" captures "^;" and the old ";" is chopped off; "SET TERM ^ ;"
                // captures "^" and the old one is stepped over. The size test keeps the terminator
                // from becoming empty, which would match everywhere without advancing.
                if (t.endsWith(term) && t.size() > term.size())
                    t.chop(term.size());
                else if (rest.mid(k, term.size()) == term)
                    j += k + term.size();
                term = t;
                cur.clear();
                i = j;
                continue;
            }
        }
        const QChar c = script[i];
        // A doubled quote is an escape and does not close the text. An unclosed quote takes the
        // rest of the script.
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            cur += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            int j = script.indexOf('\n', i);
            // Stops on the line break, not after it, so the words on both sides stay apart.
            i = j < 0 ? n : j;
            continue;
        }
        if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            int j = script.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            cur += ' ';
            continue;
        }
        if (script.mid(i, term.size()) == term) {
            flush();
            i += term.size();
            continue;
        }
        cur += c;
        ++i;
    }
    // The last statement may lack a terminator.
    flush();
    return out;
}

} // namespace zalp::schema
