/*
 * Queries go through Abre, which logs the statement, reads the user key, module and entity filter
 * out of its text, and lets the first matching branch compute the answer from the vectors. Writes
 * go through Executa, which only logs them. Tests fill the public vectors and sizes directly, and
 * can inspect executadas to see which statements ran and in what order.
 */
#pragma once
// A table double of the year's database for the permission checks: it holds SENHA and
// PERMISSAO rows and the sizes of the registers, and answers the statements the checks run
// (recognised by their text), so a test states users, rows and options as a table.

#include "security/Banco.h"

#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace zalp::testing {

// The four rights are variants so that a row can hold a null as well as a value; they are handed
// back unchanged.
struct LinhaPermissao {
    int fkSenha;
    QString modulo;
    QString opcao;
    QVariant cad, inc, alt, exc;
    int db = 1;
};

class BancoTabela : public security::IBanco {
public:
    struct Senha {
        int pk;
        QString codigo;
        int db = 1;
    };
    std::vector<Senha> senhas;
    std::vector<LinhaPermissao> permissoes;
    int empresas = 0, unidades = 0, grupos = 0;
    QStringList executadas;

    QList<security::Linha> Abre(const QString& sql, const QVariantMap& p) override {
        executadas.append(sql);
        // The key is taken from the literal in the statement, not from the parameters. Without a
        // match the empty string converts to 0.
        const int fk = captura(sql, R"(FK_SENHA\s*=\s*(-?\d+))").toInt();
        // Accepts capital letters and underscores only; another module name gives an empty string
        // and so matches no ordinary row.
        const QString modulo = captura(sql, R"(MODULO\s*=\s*'([A-Z_]+)')");
        // The trailing space keeps "DB = 10" from matching. Only entity 1 is recognised as a
        // filter; without that text, rows of all entities are considered.
        const bool filtraDb = sql.contains(QRegularExpression(R"(\bDB = 1 )"));
        auto dbOk = [&](int db) { return !filtraDb || db == 1; };
        if (sql.contains("COUNT(EMPRESA) FROM TABEMPRESA"))
            return um(empresas);
        if (sql.contains("COUNT(PK_TABUNIDADE) FROM TABUNIDADE"))
            return um(unidades);
        if (sql.contains("COUNT(GRUPO) FROM TABEMPGRUPO"))
            return um(grupos);
        // Counts the module's rows for all users, whereas the next branch also requires the user's
        // key.
        if (sql.contains("COUNT(*) FROM PERMISSAO P WHERE MODULO")) {
            int n = 0;
            for (const auto& r : permissoes)
                n += r.modulo == modulo && dbOk(r.db);
            return um(n);
        }
        if (sql.contains("COUNT(P.PK_PERMISSAO)")) {
            int n = 0;
            for (const auto& r : permissoes)
                n += r.modulo == modulo && r.fkSenha == fk && dbOk(r.db);
            return um(n);
        }
        if (sql.contains("P.OPCAO LIKE :CODIGO")) {
            // Drops the last character, the wildcard of the LIKE pattern, so "AB%" becomes the
            // prefix "AB". This branch does not apply the entity filter.
            const QString prefixo = p.value("CODIGO").toString().chopped(1);
            QList<security::Linha> l;
            for (const auto& r : permissoes)
                if (r.modulo == modulo && r.fkSenha == fk && r.opcao.startsWith(prefixo))
                    l.append({{"OPCAO", r.opcao}});
            return l;
        }
        if (sql.contains("FROM SENHA S")) {
            for (const auto& s : senhas)
                if (dbOk(s.db) && (p.contains("CODIGO") ? s.codigo == p.value("CODIGO").toString()
                                                        : s.pk == p.value("PK").toInt()))
                    return {{{"PK_SENHA", s.pk}}};
            return {};
        }
        if (sql.contains("P.OPCAO, P.INC") || sql.contains("SELECT CODIGO, INC, ALT, EXC")) {
            // Imitates the database: a stored option with trailing spaces matches only if the
            // statement itself trims it. The value returned keeps its spaces either way.
            const bool trim = sql.contains("TRIM(P.OPCAO)");
            for (const auto& r : permissoes) {
                const QString op = trim ? r.opcao.trimmed() : r.opcao;
                if (r.modulo == modulo && r.fkSenha == fk && op == p.value("OPCAO").toString() &&
                    dbOk(r.db))
                    return {{{"OPCAO", r.opcao},
                             {"CAD", r.cad},
                             {"INC", r.inc},
                             {"ALT", r.alt},
                             {"EXC", r.exc}}};
            }
            return {};
        }
        // An unrecognised statement looks like a query without rows, so rewording a statement in
        // the checks means adapting the texts above, or tests will see missing users and rights
        // instead of an error.
        return {};
    }
    // Changes no rows and reports 0 affected, so a later query still sees the data the test set
    // up.
    int Executa(const QString& sql, const QVariantMap&) override {
        executadas.append(sql);
        return 0;
    }

private:
    // Shapes a count as the single row with a COUNT column that the real query would return.
    static QList<security::Linha> um(qint64 n) { return {{{"COUNT", n}}}; }
    // Returns the first group of the pattern, or an empty string if nothing matched.
    static QString captura(const QString& s, const char* re) {
        auto m = QRegularExpression(QString::fromLatin1(re)).match(s);
        return m.hasMatch() ? m.captured(1) : QString();
    }
};

} // namespace zalp::testing
