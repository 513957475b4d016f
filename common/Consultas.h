#pragma once
// Look-ups of parameters, laws and plans that the registers and reports share. Each reads the
// main connection (or the one given) with its values bound, for the current entity database.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QLabel;

namespace zalp {

class TFDConnection;
class TDataSet;
class TClientDataSet;

// PARAMORC.OCA of the entity is "S".
bool UsaOCA();
bool UsaOCA(TFDConnection& conexao, int db);
// The family parameter ANEXOS / USA_FILESERVER is "S" (attachments kept on the file server).
bool UsaFileServer();
bool UsaFileServer(TFDConnection& conexao);
// Web requests are used (CONTAS / USA_SOLICWEB "S") and CONTAS / APROVA_SOLICWEB is "S".
bool AprovaSolicitacaoWeb();
bool AprovaSolicitacaoWeb(TFDConnection& conexao);
// A family parameter (CONFIG_ZALP), trimmed; "" when absent.
QString ParametroFamilia(TFDConnection& conexao, const QString& modulo, const QString& parametro);

// "Lei: " + LEI + ", Data: " + DTLEI of the entity's PARAMORC when IMPRIME_LEIDATA is "S";
// else "".
QString RetornaLeiData();
QString RetornaLeiData(TFDConnection& conexao, int db);

// The law and cycle line of the plan reports (see the routine for the exact pieces).
QString RetornaLeiCicloPPA(const QString& tipoLei, const QString& mostra);
QString RetornaLeiCicloPPA(TFDConnection& conexao, const QString& tipoLei, const QString& mostra,
                           int db);

// From PPA_CADASTRO (TIPO_LANC 'NV'): "CAMPO" the plan column "ANO1".."ANO4" in which the LDO's
// first year lies ("0000" without a plan row, "" outside the four years); "META" the same as
// "META1".."META4"; "EXERC" the LDO's first year; "LEI" the LDO's law code.
QString RetornaDadosPPALDO(const QString& pedido);
QString RetornaDadosPPALDO(TFDConnection& conexao, const QString& pedido);

// Empties the client data set (made in memory) and fills it with the programmes of PPA_PROGRAMA
// of the entity with TIPO_LANC 'NV' flagged 'S' in the module's column ("PPA" or "LDO"),
// narrowed by the extra condition (program text), ordered by CODPROG; fields CODPROG, CODLEI,
// PROGRAMA, JUSTIF, PPA, LDO, CODLEI_LDO, TIPO_LANC. An empty date gives the plan as first
// enacted; applying the alteration laws up to a date is not built yet (ERotinaErro).
TClientDataSet& RetornaProgramasPPA(const QString& data, const QString& modulo,
                                    const QString& condicaoExtra, TClientDataSet& cds);
TClientDataSet& RetornaProgramasPPA(TFDConnection& conexao, const QString& data,
                                    const QString& modulo, const QString& condicaoExtra,
                                    TClientDataSet& cds, int db);

// Empties the client data set (made in memory) and fills it with the goals of PPA_METAS of the
// entity as first enacted (TIPO_LANC 'NV'), ordered by CODPROG and CODMETA; fields CODMETA,
// CODPROG, DESCRICAO, UNIDADE, CODLEI, TIPO_LANC, CODCADUNIMEDIDA (the unit's CODIGO in
// PPA_CADUNIMEDIDA by SIGLA) and INDICER, INDICEF, ANO1..ANO4 each as _INI (the enacted value,
// 0 when null), _ALT (what alteration laws add: 0 with no law applied) and _FIM (INI + ALT).
// Only the empty date is served; a date raises ERotinaErro.
TClientDataSet& RetornaMetasPPA(const QString& data, TClientDataSet& cds);
TClientDataSet& RetornaMetasPPA(TFDConnection& conexao, const QString& data, TClientDataSet& cds,
                                int db);

// Empties the client data set (made in memory) and fills it with the plan actions of PPA_ACOES
// of the entity as first enacted (TIPO_LANC 'NV': actions included by alteration laws are left
// out) whose enacted programme in PPA_PROGRAMA holds the flag ("S" when empty, or "N") in the
// module's column ("PPA" or "LDO"), ordered by CODPROG and CODACAO; fields CODACAO, CODPROG,
// CODLEI, EMPRESA, CODLO (PODER + ORGAO + UNIDADE), PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO,
// PROJATIV, TIPO_PROJATIV (TIPO of TABPROJATIV), CODCADUNIMEDIDA, FONGRUPO, FONCODIGO, CATEGORIA,
// TIPO_LANC and ANO1..ANO4, META1..META4 each as _INI, _ALT and _FIM as for the goals.
// Only the empty date is served; a date raises ERotinaErro.
TClientDataSet& RetornaAcoesPPA(const QString& data, const QString& modulo, const QString& flag,
                                TClientDataSet& cds);
TClientDataSet& RetornaAcoesPPA(TFDConnection& conexao, const QString& data, const QString& modulo,
                                const QString& flag, TClientDataSet& cds, int db);

// The rights CAD, INC, ALT and EXC ("S"/"N", default "N") of the user (PK_SENHA) for the
// module and option; a user without rows for the module gets "S" for all.
struct Permissoes {
    QString cad = QStringLiteral("N"), inc = QStringLiteral("N"), alt = QStringLiteral("N"),
            exc = QStringLiteral("N");
};
Permissoes RetornaPermissao(TFDConnection& conexao, int usuario, const QString& modulo,
                            const QString& opcao);
void RetornaPermissao(int usuario, const QString& modulo, const QString& opcao, QString& cad,
                      QString& inc, QString& alt, QString& exc);

// The report header of an entity: name, address, CNPJ and logo from TABEMPRESA and LOGO,
// or, when the entity has none, the client's (CADCLI) with the default logo row. Labels
// given get their captions.
struct CabecalhoRelatorio {
    QString nome, endereco, cnpj;
    QImage logo;
};
CabecalhoRelatorio CarregaCabecalhoRelatorio(TFDConnection& conexao, int empresa,
                                             QLabel* nome = nullptr, QLabel* endereco = nullptr,
                                             QLabel* cnpj = nullptr);

// The data set's LOGO as a picture, or a blank white 25 x 25 picture when there is none.
QImage CarregaLogoBitmap(TDataSet& ds);
QImage CarregaLogoBitmap(const QByteArray& dados);

// The attachments manager of one table row belongs to the document-workflow subsystem; it
// registers its factory here. Until then CriaFileManager returns null and callers disable
// their attachment actions.
class IFileManager {
public:
    virtual ~IFileManager() = default;
};
using FabricaFileManager = std::function<std::shared_ptr<IFileManager>(
    const QString& tabela, const QString& colunaVinculo, const QString& pastaRaiz,
    const QStringList& chaves, bool criaCadastro)>;
void DefineFabricaFileManager(FabricaFileManager fabrica);
std::shared_ptr<IFileManager> CriaFileManager(const QString& tabela, const QString& colunaVinculo,
                                              const QString& pastaRaiz, const QStringList& chaves,
                                              bool criaCadastro);
bool FileManagerDisponivel();

} // namespace zalp
