/*
 * Makes the shared data sets by name, each on first request, and keeps them until the DataSetsDM
 * is destroyed. Obtem looks the upper-cased name up among those already made; if it is not there,
 * it scans the table from DescritoresDataSets, builds the data set on the connection its row
 * names, and stores it. Query goes through Obtem and adds a check of the kind. Data sets are
 * handed out by reference, so callers share one object with its SQL, parameters and position.
 */
#include "core/DataSets.h"

#include "core/Dm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <stdexcept>

namespace zalp::core {

namespace {
using T = TipoDataSet;
using C = ConexaoDataSet;

} // namespace

// Each row gives name, kind, connection, SQL, table and key in that order. Names must differ by
// more than case, since Obtem takes the first match. The kind has to be read from the row and not
// from the name: CdsPcasp is a query, QRAUX_ANT2 a client data set. Obtem tests SQL and table by
// their first character, so an absent text is written as an empty string, not as a null pointer.
const std::vector<DescritorDataSet>& DescritoresDataSets() {
    // Built once and kept to the end of the program, so the reference returned stays valid.
    // cdsDesfor needs Codigo filled before opening, not DB. cdsdotac reads two columns of PARAMORC
    // and names no table or key, unlike Cdsparamorc and cdsparamorcVinc, which are two separate
    // data sets over the same rows. The left join in sqlCliente keeps a CADCLI row that has no
    // matching TABEMPRESA row, with null name and address fields.
    static const std::vector<DescritorDataSet> d = {
        // Scratch queries and client data sets on the current year's database.
        {"QrAtualiza", T::Query, C::Atual, "", "", ""},
        {"QRAUX", T::Query, C::Atual, "", "", ""},
        {"QryAux", T::Query, C::Atual, "", "", ""},
        {"QryAux1", T::Query, C::Atual, "", "", ""},
        {"qraux1", T::Query, C::Atual, "", "", ""},
        {"Qraux2", T::Query, C::Atual, "", "", ""},
        {"SqlAuxiliar", T::Query, C::Atual, "", "", ""},
        {"sqlAuxiliar3", T::Query, C::Atual, "", "", ""},
        {"CDSAUX", T::ClientDataSet, C::Atual, "", "", ""},
        {"CDSAUX2", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsAuxiliar", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsAuxiliar1", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsAuxiliar3", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsAuxiliar4", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsAtualiza", T::ClientDataSet, C::Atual, "", "", ""},
        // On the other year's database.
        {"QRAUX_ANT", T::Query, C::Anterior, "", "", ""},
        {"QRAUX_ANT3", T::Query, C::Anterior, "", "", ""},
        {"QRATUALIZA_ANT", T::Query, C::Anterior, "", "", ""},
        {"qrAtualAnt", T::Query, C::Anterior, "", "", ""},
        {"QRAUX_ANT2", T::ClientDataSet, C::Anterior, "", "", ""},
        {"CDSAUXANT", T::ClientDataSet, C::Anterior, "", "", ""},
        {"cds_qratualAnt", T::ClientDataSet, C::Anterior, "", "", ""},
        // On the audit court's chart bases.
        {"CdsPcasp", T::Query, C::PCASP, "", "", ""},
        {"qratualiza_econtas", T::ClientDataSet, C::Plano, "", "PLANO_TCE", ""},
        // Fixed data sets. Those over an entity's table read its rows only (the DB parameter
        // is filled before opening); new rows take their key from the table's GEN_PK sequence.
        {"qrLogo", T::Query, C::Atual, "select * from logo", "LOGO", "PK_LOGO"},
        {"cdsLogo", T::ClientDataSet, C::Atual, "select * from LOGO", "LOGO", "PK_LOGO"},
        {"CdsCliente", T::ClientDataSet, C::Atual, "select * from CADCLI", "CADCLI", "DB"},
        {"sqlCliente", T::Query, C::Atual,
         "SELECT C.*, E.NOME AS ENTIDADENOME, E.ENDERECO, E.BAIRRO FROM CADCLI C "
         "LEFT JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA AND E.DB = C.DB",
         "", ""},
        {"cdsEmpresa", T::ClientDataSet, C::Atual, "select * from TABEMPRESA", "TABEMPRESA",
         "PK_TABEMPRESA"},
        {"Cdsparamorc", T::ClientDataSet, C::Atual, "select * from PARAMORC where DB = :DB",
         "PARAMORC", "PK_PARAMORC"},
        {"cdsdotac", T::ClientDataSet, C::Atual,
         "select DOTACAO, EXECUCAO from PARAMORC where DB = :DB", "", ""},
        {"cdsparamorcVinc", T::ClientDataSet, C::Atual, "select * from PARAMORC where DB = :DB",
         "PARAMORC", "PK_PARAMORC"},
        {"CDSFUNDOS", T::ClientDataSet, C::Atual,
         "select * from CADFUNDO where DB = :DB order by FUNDO", "CADFUNDO", "PK_CADFUNDO"},
        {"cdsCadCidade", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsTipoADM", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsCatec", T::ClientDataSet, C::Atual,
         "select * from TABCATEC order by CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
         "DESDOBRO",
         "TABCATEC", "PK_TABCATEC"},
        {"CdsCatecSub", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsCatego", T::ClientDataSet, C::Atual, "select * from TABCATEGORIA order by CATEGORIA",
         "TABCATEGORIA", "PK_TABCATEGORIA"},
        {"cdsTabGrupo", T::ClientDataSet, C::Atual, "select * from TABGRUPO order by GRUPO",
         "TABGRUPO", "PK_TABGRUPO"},
        {"cdsModali", T::ClientDataSet, C::Atual, "select * from TABMODALIDADE order by MODALIDADE",
         "TABMODALIDADE", "PK_TABMODALIDADE"},
        {"cdsElemento", T::ClientDataSet, C::Atual, "select * from TABELEMENTO order by ELEMENTO",
         "TABELEMENTO", "PK_TABELEMENTO"},
        {"cdsEvGru", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsEvCod", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsVinCod", T::ClientDataSet, C::Atual,
         "select * from VINCODIGO order by VINGRUPO, VINCODIGO", "VINCODIGO", "PK_VINCODIGO"},
        {"cdsVinGru", T::ClientDataSet, C::Atual, "select * from VINGRUPO order by VINGRUPO",
         "VINGRUPO", "PK_VINGRUPO"},
        {"cdsRecTab", T::ClientDataSet, C::Atual,
         "select * from RECTAB where DB = :DB order by CODRE", "RECTAB", "PK_RECTAB"},
        {"Cdsrecorc", T::ClientDataSet, C::Atual,
         "select * from RECORC where DB = :DB order by FICHA", "RECORC", "PK_RECORC"},
        {"CdsRecOrcCons", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsDesOrc", T::ClientDataSet, C::Atual,
         "select * from DESORC where DB = :DB order by FICHA", "DESORC", "PK_DESORC"},
        {"cdsDesorcCons", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsPoder", T::ClientDataSet, C::Atual,
         "select * from TABPODER where DB = :DB order by PODER", "TABPODER", "PK_TABPODER"},
        {"CdsOrgao", T::ClientDataSet, C::Atual,
         "select * from TABORGAO where DB = :DB order by PODER, ORGAO", "TABORGAO", "PK_TABORGAO"},
        {"CdsUnidade", T::ClientDataSet, C::Atual,
         "select * from TABUNIDADE where DB = :DB order by PODER, ORGAO, UNIDADE", "TABUNIDADE",
         "PK_TABUNIDADE"},
        {"CdsFuncao", T::ClientDataSet, C::Atual,
         "select * from TABFUNCAO where DB = :DB order by FUNCAO", "TABFUNCAO", "PK_TABFUNCAO"},
        {"CdsSubFun", T::ClientDataSet, C::Atual,
         "select * from TABSUBFUNCAO where DB = :DB order by SUBFUNCAO", "TABSUBFUNCAO",
         "PK_TABSUBFUNCAO"},
        {"CdsPrograma", T::ClientDataSet, C::Atual,
         "select * from TABPROGRAMA where DB = :DB order by PROGRAMA", "TABPROGRAMA",
         "PK_TABPROGRAMA"},
        {"CdsProjAtiv", T::ClientDataSet, C::Atual,
         "select * from TABPROJATIV where DB = :DB order by PROJATIV", "TABPROJATIV",
         "PK_TABPROJATIV"},
        {"CdsAcao", T::ClientDataSet, C::Atual,
         "select * from TABACAO where DB = :DB order by PROJATIV, ACAO", "TABACAO", "PK_TABACAO"},
        {"CdsCPF", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsCPF_Adit", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsConsorcio", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsConsorcioPrest", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsConsorcioPrestD", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsConsorcioFicha", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsDesfor", T::ClientDataSet, C::Atual, "select * from DESFOR where CODIF = :Codigo",
         "DESFOR", "CODIF"},
        {"CDSCONPLA_TCE", T::ClientDataSet, C::Atual, "", "", ""},
        {"CDSCONPLA_PCASP", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsTabUnid_Ant", T::ClientDataSet, C::Anterior, "", "", ""},
        {"cdsConplaTCE_Ant", T::ClientDataSet, C::Anterior, "", "", ""},
        {"CdsClass", T::ClientDataSet, C::Atual, "", "", ""},
        {"CdsClassBalcoTCE", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsTCEMS_NOTA_EXPL", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsLookTCEMS_NOTA_EXPL", T::ClientDataSet, C::Atual, "", "", ""},
        {"DSTABWEB", T::ClientDataSet, C::Atual, "", "", ""},
        {"cdsInfoEntidadeSelec", T::ClientDataSet, C::Atual, "", "", ""},
        {"QRLOG", T::Query, C::Atual, "", "", ""},
    };
    return d;
}

// Only the reference is kept; no data set is made yet. The TDM must outlive this object, because
// its connections are read through dm_ at each creation.
DataSetsDM::DataSetsDM(TDM& dm) : dm_(dm) {}
// Defined here, where TDataSet is a complete type: the header only declares it, and the
// unique_ptrs in criados_ need the full type to delete. References given out by Obtem end with
// this object.
DataSetsDM::~DataSetsDM() = default;

// The TDM member is read when a data set is made, not when the table is built, so a connection has
// to be in place before the first request for a data set on it; Retorna_codre_correlacao calls
// AbreConexaoPCASP before asking for CdsPcasp.
TFDConnection* DataSetsDM::conexao(ConexaoDataSet c) const {
    switch (c) {
    case C::Atual:
        return dm_.Conexao;
    case C::Anterior:
        return dm_.ConexaoAnt;
    case C::PCASP:
        return dm_.ConexaoPCASP;
    case C::Plano:
        return dm_.plano;
    }
    return dm_.Conexao;
}

// Answers without making anything, so a caller can leave alone a data set that has not been used.
bool DataSetsDM::Criado(const QString& nome) const {
    return criados_.count(nome.toUpper()) > 0;
}

TDataSet& DataSetsDM::Obtem(const QString& nome) {
    const QString chave = nome.toUpper();
    // QRAUX and qraux give one key and so one object. Settings a caller left on it are still
    // there, as nothing is reset here.
    if (auto it = criados_.find(chave); it != criados_.end())
        return *it->second;
    for (const DescritorDataSet& d : DescritoresDataSets()) {
        if (QString::fromLatin1(d.nome).toUpper() != chave)
            continue;
        std::unique_ptr<TDataSet> ds;
        if (d.tipo == T::Query) {
            auto q = std::make_unique<TFDQuery>();
            q->setConnection(conexao(d.conexao));
            if (*d.sql)
                q->setSQL(QString::fromUtf8(d.sql));
            q->UpdateTableName = QString::fromLatin1(d.tabela);
            q->KeyFields = QString::fromLatin1(d.chave);
            ds = std::move(q);
        } else {
            ds = CriaClientDataSet(conexao(d.conexao), d);
        }
        ds->setObjectName(QString::fromLatin1(d.nome));
        // Without a table the property is not set here, so its absence tells a reader that the row
        // names none.
        if (*d.tabela)
            ds->setProperty("TabelaPK", QString::fromLatin1(d.tabela));
        // Taken before the move, which leaves ds null. The object stays at its address, so the
        // reference remains good while the map owns it.
        TDataSet& ref = *ds;
        // Stored last, so an exception during the setup leaves no half-made data set under the
        // name and the next request starts afresh.
        criados_.emplace(chave, std::move(ds));
        return ref;
    }
    throw std::out_of_range("no shared data set named " + nome.toStdString());
}

TFDQuery& DataSetsDM::Query(const QString& nome) {
    // Obtem comes first, so a data set of the wrong kind is made and kept even though this call
    // throws; an unknown name throws the same exception type from there.
    auto* q = qobject_cast<TFDQuery*>(&Obtem(nome));
    if (!q)
        throw std::out_of_range("not a query: " + nome.toStdString());
    return *q;
}

} // namespace zalp::core
