// The previous exercise's revenue codes carried to the current revenue layout, and the
// entity list of the base.
#include "core/Dm.h"

#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QStringList>

namespace zalp::core {
namespace {

RegrasPlanoContas& regras() {
    static RegrasPlanoContas r;
    return r;
}

const QString& sqlCorrelacaoReceita() {
    static const QString s =
        QStringLiteral("SELECT CODRE_ATUAL, CODRE_ANT FROM CORRELACAO_RECEITA WHERE UF = :UF AND "
                       "ANO = :ANO");
    return s;
}

QString soDigitos(const QString& t) {
    QString r;
    for (QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

} // namespace

void DefineRegrasPlanoContas(RegrasPlanoContas r) {
    regras() = std::move(r);
}
const RegrasPlanoContas& RegrasPlano() {
    return regras();
}

QString PontuaCodigoReceita(const QString& codigo, int niveis) {
    QList<int> grupos{4, 2, 1, 1};
    if (niveis >= 9)
        grupos << 2;
    if (niveis >= 10)
        grupos << 2;
    if (niveis >= 11)
        grupos << 2;
    QStringList partes;
    int pos = 0;
    for (int g : grupos) {
        if (pos >= codigo.size())
            break;
        partes << codigo.mid(pos, g);
        pos += g;
    }
    return partes.join(QLatin1Char('.'));
}

QString TDM::Retorna_codre_correlacao(const QString& codreAnterior) {
    QString chave = soDigitos(codreAnterior.left(qMax(0, int(codreAnterior.size()) - 3)));
    if (EstadoMT_APLIC())
        chave = chave.left(8) + QStringLiteral("000000");
    if (chave.startsWith(QLatin1String("95")))
        return QStringLiteral("951%");

    const QString uf = regras().UFReceita ? regras().UFReceita() : cadcli_->Estado();
    const QString ano = cadcli_->Exercicio();
    AbreConexaoPCASP();
    TFDQuery& cds = Query(QStringLiteral("CdsPcasp"));
    // CdsPcasp is shared with the other readers of the chart base: it is read again when it
    // holds another query, or this one for another state key or exercise.
    const QString marca = uf + QLatin1Char('|') + ano;
    if (!cds.Active() || cds.SQL() != sqlCorrelacaoReceita() ||
        cds.property("ChaveCorrelacao").toString() != marca) {
        cds.Close();
        cds.setSQL(sqlCorrelacaoReceita());
        cds.ParamByName(QStringLiteral("UF")).setValue(uf);
        cds.ParamByName(QStringLiteral("ANO")).setValue(ano);
        cds.Open();
        cds.setProperty("ChaveCorrelacao", marca);
    }
    if (!cds.Locate(QStringLiteral("CODRE_ANT"), chave))
        return codreAnterior;
    const QString atual = cds.FieldByName(QStringLiteral("CODRE_ATUAL")).AsString().trimmed();
    if (atual.size() >= 8 && atual.at(7) == QLatin1Char('0'))
        return {};
    const int niveis = regras().NiveisReceita ? regras().NiveisReceita() : 0;
    return PontuaCodigoReceita(atual, niveis) + QLatin1Char('%');
}

QString TDM::EMPRESA_EXERC() {
    // A query of its own: the shared scratch data sets may be in a caller's hands.
    TFDQuery q;
    q.setConnection(Conexao);
    q.setSQL(QStringLiteral("SELECT DISTINCT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
    q.Open();
    QStringList codigos;
    for (q.First(); !q.Eof(); q.Next())
        codigos << q.FieldByName(QStringLiteral("EMPRESA")).AsString().trimmed();
    return codigos.join(QLatin1Char(','));
}

} // namespace zalp::core
