/*
 * Cuts a script into statements in one pass over its characters. Text collects in a buffer until
 * the current terminator turns up outside comments and quotes; the closing lambda then drops the
 * buffer, takes it as a terminator change or appends it to the result. Buffer, terminator and
 * result are shared between the loop and that lambda, so a SET TERM affects the text right after
 * it.
 */
#include "core/ScriptSql.h"

#include <QRegularExpression>

namespace zalp::core {
namespace {

bool comandoCliente(const QString& s) {
    static const QRegularExpression re(
        QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|AUTOCOMMIT|BAIL)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(s).hasMatch();
}

// The statement without the comments in front of it.
QString semComentariosIniciais(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^(\\s*(--[^\\n]*(\\n|$)|/\\*.*?\\*/))*\\s*"),
                                       QRegularExpression::DotMatchesEverythingOption);
    // The pattern is anchored and may match nothing, so its length is exactly the prefix to cut.
    auto m = re.match(s);
    return m.hasMatch() ? s.mid(m.capturedLength()) : s;
}

} // namespace

QStringList DivideScriptSql(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString term = QStringLiteral(";");
    QString atual;
    const int n = script.size();
    int i = 0;
    auto fecha = [&](const QString& terminadorUsado) {
        QString s = atual.trimmed();
        atual.clear();
        // Only leading comments go, so that SET is seen at the start; comments inside a statement
        // stay in it. A buffer holding only comments yields no statement.
        const QString comando = semComentariosIniciais(s).trimmed();
        if (comando.isEmpty())
            return;
        auto m = setTerm.match(comando);
        if (m.hasMatch()) {
            QString novo = m.captured(1);
            // "SET TERM ^ ;" is written with the old terminator after the new one.
            if (novo.endsWith(terminadorUsado) && novo.size() > terminadorUsado.size())
                novo.chop(terminadorUsado.size());
            term = novo;
            return;
        }
        if (comandoCliente(comando))
            return;
        out.append(comando);
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            while (i < n && script[i] != '\n')
                atual += script[i++];
            continue;
        }
        if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            int fim = script.indexOf(QLatin1String("*/"), i + 2);
            // A comment that is never closed runs to the end of the script.
            fim = fim < 0 ? n : fim + 2;
            atual += script.mid(i, fim - i);
            i = fim;
            continue;
        }
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                // A doubled quote is part of the text: in 'a'';b' the semicolon does not end the
                // statement.
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            atual += script.mid(i, j - i);
            i = j;
            continue;
        }
        if (script.mid(i, term.size()) == term) {
            const QString usado = term;
            // The position moves on by the old terminator's length before the lambda can replace
            // it.
            i += term.size();
            fecha(usado);
            continue;
        }
        atual += c;
        ++i;
    }
    // The last statement needs no terminator.
    fecha(term);
    return out;
}

} // namespace zalp::core
