/*
 * Loads one CADCLI row on first use and answers from memory afterwards. The column getters go
 * through Valor, which calls carrega; the script number has a cache of its own and helps decide
 * whether the row is picked by entity number. setDB changes the number without touching a loaded
 * row, so refreshConnection or Invalida has to follow before the values match.
 */
#include "core/CadCli.h"

#include "core/LogDB.h"
#include "core/Regras.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

namespace zalp::core {

TCadCli::TCadCli(TFDConnection& conexao, int db) : c_(conexao), db_(db), dbPadrao_(db) {}

int TCadCli::NroScript() {
    if (!c_.Connected())
        return 0;
    // The cached number belongs to one database name. A failed query is remembered as 0, so
    // EstruturaDB stays false until Invalida or a change of database.
    if (nroScript_ < 0 || bancoDoScript_ != c_.Database()) {
        try {
            nroScript_ =
                c_.ExecSQLScalar(QStringLiteral("SELECT MAX(NROSCRIPT) FROM VERSAO")).toInt();
        } catch (...) {
            nroScript_ = 0;
        }
        bancoDoScript_ = c_.Database();
    }
    return nroScript_;
}

bool TCadCli::EstruturaDB() {
    return NroScript() > 15343;
}

void TCadCli::carrega() {
    if (carregado_ || !c_.Connected())
        return;
    linha_.clear();
    TFDQuery q;
    q.setConnection(&c_);
    if (db_ >= 0 && EstruturaDB()) {
        q.setSQL(QStringLiteral("SELECT * FROM CADCLI WHERE DB = :DB"));
        q.ParamByName(QStringLiteral("DB")).setValue(db_);
    } else {
        q.setSQL(QStringLiteral("SELECT FIRST 1 * FROM CADCLI"));
    }
    q.Open();
    if (!q.IsEmpty())
        for (TField* f : q.Fields())
            linha_.insert(f->FieldName().toUpper(), f->Value());
    q.Close();
    // Set after the read, so an exception leaves the row to be tried again, while an empty result
    // counts as loaded and yields null values.
    carregado_ = true;
}

void TCadCli::Invalida() {
    carregado_ = false;
    nroScript_ = -1;
}

QVariant TCadCli::Valor(const QString& coluna) {
    carrega();
    return linha_.value(coluna.toUpper());
}

QString TCadCli::Empresa() {
    return Valor(QStringLiteral("EMPRESA")).toString().trimmed();
}
QString TCadCli::Exercicio() {
    return Valor(QStringLiteral("MEXER")).toString().trimmed().left(4);
}
QString TCadCli::Estado() {
    return Valor(QStringLiteral("EST")).toString().trimmed().toUpper();
}
QString TCadCli::CIDADE() {
    return Valor(QStringLiteral("CID")).toString().trimmed();
}
QString TCadCli::CLNT1() {
    return Valor(QStringLiteral("CLNT1")).toString().trimmed();
}
QString TCadCli::CNPJ() {
    return Valor(QStringLiteral("CGC")).toString().trimmed();
}
bool TCadCli::PCASP() {
    return Valor(QStringLiteral("PCASP")).toString().trimmed().toUpper() == QLatin1String("S");
}

bool TCadCli::Implantado() {
    // Tested first because an empty value, which is what Valor gives when nothing was loaded,
    // would count as true below.
    if (!c_.Connected())
        return false;
    const QString o = Valor(QStringLiteral("ORCAMENTO")).toString();
    return o.isEmpty() || o == QLatin1String("IMPLANTADO");
}

QString TCadCli::FiltraDB(const QString& alias, const QString& palavra) const {
    return FiltraDBTexto(alias, palavra, db_);
}

void TCadCli::setContextoDB(TFDConnection& conexao) const {
    try {
        SET_CONTEXTO(conexao, QStringLiteral("_DB"), QString::number(db_));
    } catch (...) {
    }
}

void TCadCli::refreshConnection(int db) {
    db_ = db < 0 ? dbPadrao_ : db;
    if (!c_.Connected())
        c_.Open();
    setContextoDB(c_);
    // carrega returns at once while a row is marked as loaded, so the mark must be cleared first.
    Invalida();
    carrega();
}

} // namespace zalp::core
