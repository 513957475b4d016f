/*
 * Keeps one validation service per run around three connections, of which the constructor opens
 * only Conexao, and reads the entity's settings from cadcli once. Most checks pack those settings
 * into a RuleContext and pass them to free rule functions. ATUALIZA_FONTES is the writing path: it
 * runs an optional registered step, seeds the tables with the trigger audit off, and closes the
 * connections on its way out. That step and the exempted CNPJ are process-wide, so they have to be
 * defined before the calls that depend on them.
 */
#include "rules/VerificacoesCadastro.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "rules/AplicacaoRules.h"
#include "rules/FontePartRules.h"
#include "rules/FonteStnRules.h"
#include "rules/SemeiaFontes.h"
#include "rules/SemeiaFontesBanco.h"

namespace zalp::rules {

namespace {

// A function-local static is built on first use, so a registration made during another file's
// static initialisation still finds it constructed.
std::function<void(TVerificacoesCadastro&)>& atualizaFonteStn() {
    static std::function<void(TVerificacoesCadastro&)> f;
    return f;
}

QString& cnpjCamara() {
    static QString c;
    return c;
}

// Empty arguments leave the connection's own setting alone. ConexaoAnt is configured with an empty
// base, so it gets driver and credentials but still needs a database before it can be opened.
void configura(TFDConnection& c, const QString& base, const QString& usuario,
               const QString& senha) {
    if (!base.isEmpty())
        c.setDatabase(base);
    c.setParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
    if (!usuario.isEmpty())
        c.setParam(QStringLiteral("User_Name"), usuario);
    if (!senha.isEmpty())
        c.setParam(QStringLiteral("Password"), senha);
}

// Switches the database's trigger audit off for the service's connection and back on when the
// scope ends, whatever happens in between.
class LogDesligado {
public:
    explicit LogDesligado(TFDConnection& c) : c_(c) { liga(false); }
    // An exception leaving a destructor would end the program, so a failure to switch the audit
    // back on is dropped here.
    ~LogDesligado() {
        try {
            liga(true);
        } catch (...) {
        }
    }

private:
    void liga(bool on) {
        if (c_.Connected())
            c_.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', :V)"),
                       {{QStringLiteral("V"), on ? QStringLiteral("S") : QStringLiteral("N")}});
    }
    TFDConnection& c_;
};

} // namespace

void TVerificacoesCadastro::DefineAtualizaFonteStn(std::function<void(TVerificacoesCadastro&)> fn) {
    atualizaFonteStn() = std::move(fn);
}

void TVerificacoesCadastro::DefineCnpjCamaraIsenta(const QString& cnpj) {
    cnpjCamara() = cnpj;
}

TVerificacoesCadastro::TVerificacoesCadastro(QObject* owner, const QString& codEmpresa,
                                             const QString& strConn, const QString& strConnPCASP,
                                             bool utilizaPlanoPadrao, int db,
                                             const QString& usuario, const QString& senha)
    : QObject(owner), Empresa(codEmpresa), FDB(db), VUtilizaPlanoPadrao(utilizaPlanoPadrao) {
    Conexao = new TFDConnection(this);
    configura(*Conexao, strConn, usuario, senha);
    // Set before Open() below, so that the very first session also gets its entity number and
    // audit state.
    Conexao->setAfterConnect([this](TFDConnection& c) { afterconection(c); });
    ConexaoPCASP = new TFDConnection(this);
    configura(*ConexaoPCASP, strConnPCASP, usuario, senha);
    ConexaoAnt = new TFDConnection(this);
    configura(*ConexaoAnt, {}, usuario, senha);
    Conexao->Open();

    // Without an entity number the service can only work with a single client, so two filled CGC
    // values already stop the construction. count(CGC) skips rows where CGC is null.
    if (FDB < 0) {
        const QVariant n = Conexao->ExecSQLScalar(QStringLiteral("select count(CGC) from cadcli"));
        if (n.toInt() > 1)
            throw DbError(QStringLiteral("Necessário informar o DB no construtor da classe "
                                         "“TVerificacoesCadastro” do Projeto!"));
    }
    QVariantMap p;
    if (FDB >= 0)
        p.insert(QStringLiteral("DB"), FDB);
    // FDB stays negative for a single-client database, which keeps FiltroDB empty, while
    // DBEntidade takes the real number from the first cadcli row.
    DBEntidade =
        FDB >= 0 ? FDB
                 : Conexao->ExecSQLScalar(QStringLiteral("select first 1 DB from cadcli")).toInt();
    for (const QString& col :
         {QStringLiteral("MEXER"), QStringLiteral("EST"), QStringLiteral("CGC"),
          QStringLiteral("PCASP"), QStringLiteral("CORR_EXTRA")}) {
        // A column name cannot be a bound parameter, so it goes into the text; it comes from the
        // fixed list above. :DB appears only when p holds a value for it.
        const QString one = QStringLiteral("select first 1 %1 from cadcli %2")
                                .arg(col, FDB >= 0 ? QStringLiteral("WHERE DB = :DB") : QString());
        const QString v = Conexao->ExecSQLScalar(one, p).toString();
        if (col == QLatin1String("MEXER"))
            Mexer = v.trimmed();
        else if (col == QLatin1String("EST"))
            UF = v.trimmed().toUpper();
        else if (col == QLatin1String("CGC"))
            CGC = v;
        else if (col == QLatin1String("PCASP"))
            PCASP = v;
        else
            CORR_EXTRA = v;
    }
}

TVerificacoesCadastro::~TVerificacoesCadastro() {
    try {
        // Only an open session has an audit state to restore, and it must be restored before
        // FechaConexoes ends that session.
        if (Conexao && Conexao->Connected())
            Conexao->ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', 'S')"));
        FechaConexoes();
    } catch (...) {
    }
}

void TVerificacoesCadastro::afterconection(TFDConnection& c) {
    // Runs after each connect of Conexao, so the reopening in ATUALIZA_FONTES gets the same
    // session values as the first one.
    c.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', :DB)"),
              {{QStringLiteral("DB"), QString::number(FDB)}});
    c.ExecSQL(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('SESSION_LOG', 'N')"));
}

void TVerificacoesCadastro::FechaConexoes() {
    // The connections are closed but not deleted, so they can be opened again and a second call
    // does nothing.
    for (TFDConnection* c : {Conexao, ConexaoPCASP, ConexaoAnt})
        if (c && c->Connected())
            c->Close();
}

// With FDB 3, alias "A" and conjunction "and" the result reads "and A.DB = 3" with spaces around
// it; with both empty it is " DB = 3 ".
QString TVerificacoesCadastro::FiltroDB(const QString& alias, const QString& conjuncao) const {
    if (FDB < 0)
        return {};
    QString prefixo;
    if (!conjuncao.trimmed().isEmpty())
        prefixo = QLatin1Char(' ') + conjuncao.trimmed() + QLatin1Char(' ');
    if (!alias.trimmed().isEmpty())
        prefixo += alias.trimmed() + QLatin1Char('.');
    return QLatin1Char(' ') + prefixo + QStringLiteral("DB = ") + QString::number(FDB) +
           QLatin1Char(' ');
}

RuleContext TVerificacoesCadastro::Contexto() const {
    // Built from the public fields at each call, so a change to UF or Mexer reaches the next
    // check.
    return RuleContext{UF, Mexer, VUtilizaPlanoPadrao, Verifica_CamaraTarvelMG()};
}

bool TVerificacoesCadastro::Verifica_CamaraTarvelMG() const {
    // The empty test comes first so that an entity without a CGC does not match an unset
    // exemption. CGC is compared exactly as stored, punctuation included.
    if (cnpjCamara().isEmpty() || CGC != cnpjCamara())
        return false;
    return Exercicio(Mexer) <= 2017;
}

bool TVerificacoesCadastro::VALIDA_IDUSO_FR(const QString& x) const {
    return ValidaIdusoFR(Contexto(), x);
}
bool TVerificacoesCadastro::VALIDA_GRUPO_FR(const QString& x) const {
    return ValidaGrupoFR(Contexto(), x);
}
bool TVerificacoesCadastro::VALIDA_CODIGO_FR(const QString&) const {
    return true;
}
bool TVerificacoesCadastro::VALIDA_FONRO_FR(const QString&) const {
    return true;
}
bool TVerificacoesCadastro::VERIFICA_GRUPO_VINCULO(const QString& x, bool restos) const {
    return VerificaGrupoVinculo(Contexto(), x, restos);
}
bool TVerificacoesCadastro::VALIDA_VINGRUPO(const QString& vingrupo) const {
    return ValidaVinGrupo(Contexto(), vingrupo);
}
bool TVerificacoesCadastro::VALIDA_APLICACAO(const QString& vingrupo, const QString& vincodigo,
                                             bool invalidaVincodigoZero, bool restos) const {
    return ValidaAplicacao(Contexto(), vingrupo, vincodigo, invalidaVincodigoZero, restos);
}
bool TVerificacoesCadastro::VALIDA_FONTESTN(const QString& f) const {
    return ValidaFonteStn(Contexto(), f);
}
bool TVerificacoesCadastro::VALIDA_COMPL_FONTESTN(const QString& f) const {
    return ValidaComplFonteStn(Contexto(), f);
}
QString TVerificacoesCadastro::RETORNA_LISTA_FONTE_STN() const {
    return RetornaListaFonteStn(Contexto());
}

void TVerificacoesCadastro::ATUALIZA_FONTES() {
    // Declared before everything else so that it is destroyed last: the audit guard in the try
    // block needs the connection still open when it switches the audit back on.
    struct Fecha {
        TVerificacoesCadastro* s;
        ~Fecha() { s->FechaConexoes(); }
    } fecha{this};
    if (!Conexao->Connected())
        Conexao->Open();
    try {
        if (atualizaFonteStn())
            atualizaFonteStn()(*this);
        LogDesligado log(*Conexao);
        // Rows need a real entity number, hence DBEntidade and not FDB, which may be negative.
        DestinoBanco destino(*Conexao, DBEntidade, Exercicio(Mexer));
        SemeiaFontes(Contexto(), CatalogoPadrao(), destino, VErros);
    } catch (const std::exception& e) {
        // Replaces whatever VErros held. The audit guard has already been destroyed by now, while
        // the connections close only as the rethrown exception leaves the method.
        VErros = QString::fromUtf8(e.what());
        throw; // the start-up step shows it; the log and the connections are restored first
    }
}

} // namespace zalp::rules
