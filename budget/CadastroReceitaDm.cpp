/*
 * Maintains the revenue code table RECTAB: opens it for the current entity, checks and composes
 * codes, saves or deletes rows and prints the list. Rows travel from a query through a provider
 * into CdsRectab, where edits stay pending until they are sent back in one transaction. CONDICAO,
 * Tpcodreceita and Codre are set when an edit starts and steer SALVAR at its end, so an edit has
 * to begin before a save. After a save the table is closed and opened again and the row found by
 * its code. State-dependent rules, logging and printing go through replaceable function members.
 */
#include "budget/CadastroReceitaDm.h"

#include "budget/CodigoReceita.h"
#include "budget/ListagemReceita.h"
#include "common/Documentos.h"
#include "common/Mensagens.h"
#include "core/CadCli.h"
#include "core/Dm.h"
#include "core/ErroBanco.h"
#include "core/Impressao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Provider.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"

namespace zalp::budget {

namespace {

// Used when the entity has no revenue mask of its own, or a blank one.
const QString kMascaraPadrao = QStringLiteral("0000\\.00\\.00\\.00;1;_");

void informa(const QString& t) {
    ExibeMensagem(t, mtInformation, mbOK);
}

// A code with no digit at all: the empty edit, its mask's separators or blanks.
bool semDigitos(const QString& codigo) {
    for (QChar c : codigo)
        if (c.isDigit())
            return false;
    return true;
}

// Sends the data set's pending changes in one transaction: committed when every change went
// through, rolled back (the database error already shown) when any was refused.
bool aplicaAlteracoes(TFDConnection& conexao, TClientDataSet& ds) {
    ScopedTransaction tx(conexao);
    int erros = 0;
    try {
        erros = ds.ApplyUpdates(-1);
    } catch (const std::exception& e) {
        core::TrataErroBanco(e);
        // An exception counts as one refused change, so it takes the same rollback as errors
        // reported by number.
        erros = 1;
    }
    if (erros > 0) {
        tx.Rollback();
        return false;
    }
    tx.Commit();
    return true;
}

} // namespace

// Builds the chain and its handlers without opening anything. The data objects have this module as
// parent, so Qt deletes them with it, and the handlers may capture the module because they belong
// to objects that do not outlive it.
TDMCadastro::TDMCadastro(QObject* owner, TFDConnection& conexao, core::TCadCli& cadcli)
    : QObject(owner), conexao_(conexao), cadcli_(cadcli) {
    setObjectName(QStringLiteral("DMCadastro"));
    SqlCdsRecTab = new TFDQuery(this);
    SqlCdsRecTab->setObjectName(QStringLiteral("SqlCdsRecTab"));
    SqlCdsRecTab->setConnection(&conexao_);
    SqlCdsRecTab->setSQL(QStringLiteral("SELECT * FROM RECTAB ORDER BY CODRE"));
    SqlCdsRecTab->UpdateTableName = QStringLiteral("RECTAB");
    SqlCdsRecTab->KeyFields = QStringLiteral("PK_RECTAB");

    DspCdsRecTab = new TDataSetProvider(this);
    DspCdsRecTab->setObjectName(QStringLiteral("DspCdsRecTab"));
    DspCdsRecTab->setDataSet(SqlCdsRecTab);
    // Abre supplies its own statement with the entity filter through the client data set; the
    // provider has to permit that, or the text set above would be the only one.
    DspCdsRecTab->AllowCommandText = true;
    // Updates find their row by key fields alone, so a change made meanwhile to another column
    // does not make the update miss. For this PK_RECTAB must carry the key flag, which
    // BeforeUpdateRecord gives it in each delta.
    DspCdsRecTab->UpdateMode = upWhereKeyOnly;
    DspCdsRecTab->OnGetTableName = [](TDataSetProvider&, TDataSet&, QString& tabela) {
        tabela = QStringLiteral("RECTAB");
    };
    DspCdsRecTab->BeforeUpdateRecord = [](TDataSetProvider&, TDataSet&, TClientDataSet& delta,
                                          TUpdateKind, bool&) {
        if (TField* f = delta.FindField(QStringLiteral("PK_RECTAB")))
            f->ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
    };
    DspCdsRecTab->AfterUpdateRecord = [this](TDataSetProvider&, TDataSet&, TClientDataSet& delta,
                                             TUpdateKind kind) {
        // Called for each record after it is written and while the transaction of aplicaAlteracoes
        // is still open. The member is tested at the time of the call, so it can be replaced or
        // emptied after construction.
        if (Log)
            Log(delta, int(kind));
    };

    CdsRectab = new TClientDataSet(this);
    CdsRectab->setObjectName(QStringLiteral("CdsRectab"));
    CdsRectab->setProvider(DspCdsRecTab);
    CdsRectab->OnNewRecord = [this](TDataSet& ds) { NovoRegistro(ds); };
    CdsRectab->BeforeOpen = [this](TDataSet&) {
        // the client row is read on demand by TCadCli
        cadcli_.Valor(QStringLiteral("MASCARA_RECEITA"));
    };
    CdsRectab->AfterOpen = [this](TDataSet& ds) { AposAbrir(ds); };
    CdsRectab->BeforePost = [this](TDataSet& ds) { AntesDeGravar(ds); };
    CdsRectab->OnReconcileError = [](TClientDataSet&, const DbError& e, TUpdateKind kind,
                                     TReconcileAction& resposta) {
        core::TrataErroBanco(e);
        // A refused deletion is undone, so the row returns to the data set. A refused insertion or
        // change stays pending, which lets the user correct it and save again.
        resposta = kind == ukDelete ? raCancel : raSkip;
    };

    // This and the functions below ask the register at each call instead of keeping an answer, so
    // a change of year or state takes effect at once.
    UsaClassificacao2018 = [this] {
        return zalp::UsaClassificacao2018(Exercicio(), cadcli_.Estado());
    };
    QtdeNiveisReceita = [this] {
        // the chart-of-accounts rules know the state's count; without them (or with an answer
        // out of range) the entity's column and then the classification's usual count stand
        if (const core::RegrasPlanoContas& regras = core::RegrasPlano(); regras.NiveisReceita)
            if (const int r = regras.NiveisReceita(); r >= 7 && r <= 11)
                return r;
        // A null or non-numeric column converts to 0 and falls through to the usual count. If the
        // rules answer 12, that is ignored and a column holding 9 decides.
        const int n = cadcli_.Valor(QStringLiteral("NIVEL_RECEITA")).toInt();
        if (n >= 7 && n <= 11)
            return n;
        return UsaClassificacao2018 && UsaClassificacao2018() ? 8 : 7;
    };
    Estado = [this](rules::EstadoPCASP e) {
        return rules::AvaliaEstadoPCASP(e, cadcli_.Estado(), cadcli_.Exercicio());
    };
    ImprimeListagem = [this](TClientDataSet& dados, const QString& titulo) {
        // The page heading comes from the register of the entity. The report object is local and
        // has to last until the printing call returns.
        CabecalhoListagem c;
        c.entidade = cadcli_.CLNT1();
        c.endereco = cadcli_.Valor(QStringLiteral("ENDERE")).toString();
        c.cnpj = cadcli_.CNPJ();
        c.exercicio = cadcli_.Exercicio();
        c.rodape = cadcli_.Valor(QStringLiteral("RODAPE")).toString();
        ListagemReceita l(dados, c);
        core::ImprimeRelatorio(*l.relatorio, {}, titulo);
    };
    Log = [](TDataSet& delta, int kind) {
        // Without the main data module there is no login to record, so nothing is logged and the
        // save goes on.
        if (core::DM)
            core::DM->Contas_Log(core::DM->getZALP_Login(), QStringLiteral("RECTAB"), delta, kind);
    };
}

TDMCadastro::~TDMCadastro() = default;

// A blank or non-numeric year becomes 0, so tests for a year after a given one then fail.
int TDMCadastro::Exercicio() const {
    return cadcli_.Exercicio().trimmed().toInt();
}

bool TDMCadastro::EstadoMGApos2020() const {
    return Eh(rules::EstadoPCASP::MG_SICOM) && Exercicio() > 2020;
}

// A missing column and a null value both give an empty text, which lets callers compare the result
// without testing for either.
QString TDMCadastro::Texto(const QString& campo) const {
    TField* f = CdsRectab->FindField(campo);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// A negative entity number means there is no entity to filter by, and the whole table is listed.
// The queries further down add their DB condition by the same test, so they search the same rows
// that are shown.
void TDMCadastro::Abre() {
    CdsRectab->Close();
    if (cadcli_.DB() >= 0) {
        CdsRectab->CommandText =
            QStringLiteral("SELECT * FROM RECTAB WHERE DB = :DB ORDER BY CODRE");
        CdsRectab->Params().ParamByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    } else {
        CdsRectab->CommandText = QStringLiteral("SELECT * FROM RECTAB ORDER BY CODRE");
    }
    CdsRectab->Open();
}

// The key is a placeholder of -1, which is one reason Reabre looks for a saved row by its code and
// not by PK_RECTAB.
void TDMCadastro::NovoRegistro(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("DB")).setValue(cadcli_.DB());
    ds.FieldByName(QStringLiteral("PK_RECTAB")).setValue(qint64(-1));
}

// Runs after each opening, so the mask and flags of CODRE are set again when Reabre or Abre
// reopens the table.
void TDMCadastro::AposAbrir(TDataSet& ds) {
    if (TField* f = ds.FindField(QStringLiteral("CODRE"))) {
        const QString m = cadcli_.Valor(QStringLiteral("MASCARA_RECEITA")).toString();
        f->EditMask = m.trimmed().isEmpty() ? kMascaraPadrao : m;
        f->ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
        f->Required = true;
    }
}

// Under the 2018 classification, splits the code into the columns N1 to N11 on each post, so they
// agree with CODRE however it was filled. Columns beyond the code's groups are emptied, which
// removes groups left from a longer code.
void TDMCadastro::AntesDeGravar(TDataSet& ds) {
    if (!UsaClassificacao2018 || !UsaClassificacao2018())
        return;
    const int niveis = QtdeNiveisReceita ? QtdeNiveisReceita() : 8;
    const QStringList colunas =
        ColunasNivelReceita(ds.FieldByName(QStringLiteral("CODRE")).AsString(), niveis);
    for (int k = 0; k < 11; ++k)
        if (TField* f = ds.FindField(QStringLiteral("N%1").arg(k + 1)))
            f->setAsString(k < colunas.size() ? colunas.at(k) : QString());
}

// Recomputes NIVEL while the user types. A non-blank _CodExtra makes it split the text of the code
// edit; otherwise the boxes are taken, padded to the 11 groups expected. If no level can be
// derived, or the row is not being edited, NIVEL keeps its value.
void TDMCadastro::Verifica_nivel(const QString& _CodExtra, const QString& EdtcodreceitaText,
                                 const QStringList& caixas) {
    const bool c2018 = UsaClassificacao2018 && UsaClassificacao2018();
    QStringList grupos;
    if (!_CodExtra.trimmed().isEmpty()) {
        grupos = GruposCodigoReceita(EdtcodreceitaText, c2018);
    } else {
        grupos = caixas;
        while (grupos.size() < 11)
            grupos << QString();
    }
    const int niveis = QtdeNiveisReceita ? QtdeNiveisReceita() : 7;
    if (const std::optional<int> n = NivelReceita(grupos, c2018, niveis))
        if (CdsRectab->State() == dsEdit || CdsRectab->State() == dsInsert)
            CdsRectab->FieldByName(QStringLiteral("NIVEL")).setValue(*n);
}

// Asks the database rather than CdsRectab, so the row being typed is not found as its own
// duplicate.
bool TDMCadastro::Existe(const QString& codigo) const {
    QString sql = QStringLiteral("SELECT CODRE FROM RECTAB WHERE CODRE = :CODRE");
    QVariantMap p = {{QStringLiteral("CODRE"), codigo}};
    if (cadcli_.DB() >= 0) {
        sql += QStringLiteral(" AND DB = :DB");
        p.insert(QStringLiteral("DB"), cadcli_.DB());
    }
    return !conexao_.ExecSQLScalar(sql, p).isNull();
}

// Looks for an analytic code whose origin is the given synthetic one; a code that names itself as
// origin does not count. The types come from the stored rows, so the parent still reads 'S'
// although the user has already set it to 'A' in the edited row.
bool TDMCadastro::TemAnaliticaFilha(const QString& codigo) const {
    QString sql = QStringLiteral(
        "SELECT FIRST 1 B.CODRE FROM RECTAB A JOIN RECTAB B ON B.DB = A.DB AND "
        "B.CODRE_ORIGEM = A.CODRE AND B.CODRE <> A.CODRE WHERE B.TIPO = 'A' AND A.TIPO = 'S' "
        "AND B.CODRE_ORIGEM = :CODRE");
    QVariantMap p = {{QStringLiteral("CODRE"), codigo}};
    if (cadcli_.DB() >= 0) {
        sql += QStringLiteral(" AND A.DB = :DB");
        p.insert(QStringLiteral("DB"), cadcli_.DB());
    }
    return !conexao_.ExecSQLScalar(sql, p).isNull();
}

// True when no record in RECDIS uses the code of the current row, that is, when the code may be
// altered.
bool TDMCadastro::ValidaAlteracaoSIAPC() {
    QString sql = QStringLiteral("SELECT FIRST 1 FICHA FROM RECDIS WHERE CODRE = :CODRE");
    QVariantMap p = {{QStringLiteral("CODRE"), Texto(QStringLiteral("CODRE"))}};
    if (cadcli_.DB() >= 0) {
        sql += QStringLiteral(" AND DB = :DB");
        p.insert(QStringLiteral("DB"), cadcli_.DB());
    }
    return conexao_.ExecSQLScalar(sql, p).isNull();
}

// Posts the row and sends it to the database. When it returns false the change is still pending in
// CdsRectab, so the user can save again or cancel.
bool TDMCadastro::Grava() {
    CdsRectab->Post();
    // Whether anything really changed is known only after the first post, hence the second edit to
    // add the mark. An alteration saved without a change leaves ALTERADO_TCE alone.
    if (Eh(rules::EstadoPCASP::RS_SIAPC) && CONDICAO == QLatin1String("Alterando") &&
        CdsRectab->ChangeCount() > 0) {
        CdsRectab->Edit();
        CdsRectab->FieldByName(QStringLiteral("ALTERADO_TCE")).setAsString(QStringLiteral("S"));
        CdsRectab->Post();
    }
    if (!aplicaAlteracoes(conexao_, *CdsRectab)) {
        informa(QStringLiteral("Erro ao tentar salvar o registro!"));
        return false;
    }
    informa(QStringLiteral("Registro salvo com sucesso!"));
    return true;
}

// Discards what is pending and reads the table again. The code is taken first because Cancel would
// restore the old one: after a rejected duplicate the typed code leads to the record that already
// has it. With an empty code, no search is made.
void TDMCadastro::Reabre() {
    _CODRE = Texto(QStringLiteral("CODRE"));
    if (CdsRectab->State() == dsEdit || CdsRectab->State() == dsInsert)
        CdsRectab->Cancel();
    CdsRectab->CancelUpdates();
    CdsRectab->Close();
    CdsRectab->Open();
    if (!_CODRE.isEmpty())
        CdsRectab->Locate(QStringLiteral("CODRE"), _CODRE);
}

// Finishes an inclusion or alteration. True means the table was reopened and the edit is over,
// even when a duplicate or an empty code discarded it; false means the edit, if there was one, is
// left as it stands.
bool TDMCadastro::SALVAR(const QStringList& caixas, const QString& codigo) {
    if (CdsRectab->State() != dsEdit && CdsRectab->State() != dsInsert) {
        informa(QStringLiteral("Nenhuma inclusão ou alteração em andamento: nada foi gravado."));
        return false;
    }
    if (Tpcodreceita == QLatin1String("O")) {
        QStringList n = caixas;
        while (n.size() < 11)
            n << QString();
        // The boxes were laid out with the register's level count (the chart rules' answer
        // when known); composing with another count would drop or add groups the user did not
        // see. A column above 11 still leaves the code as it is.
        int nivel = cadcli_.Valor(QStringLiteral("NIVEL_RECEITA")).toInt();
        if (nivel <= 11 && QtdeNiveisReceita)
            nivel = QtdeNiveisReceita();
        // No result means the boxes give no code to write, and the row keeps the one it has.
        if (const std::optional<QString> c = ComporCodigoReceita(n, nivel))
            CdsRectab->FieldByName(QStringLiteral("CODRE")).setAsString(*c);
    }
    // The code as it stands in the row (the code edit shows it).
    const QString texto =
        Tpcodreceita == QLatin1String("O") ? Texto(QStringLiteral("CODRE")) : codigo;
    const QString cod = Texto(QStringLiteral("CODRE"));
    if (CONDICAO == QLatin1String("Incluindo")) {
        // Returns without reopening, so what the user typed for the new code is not lost; an
        // alteration without digits is discarded instead.
        if (semDigitos(texto)) {
            informa(QStringLiteral("Digite o código da receita !"));
            return false;
        }
        // Marks the new code when its sixth group differs from the one it started with: RN6 "01"
        // and a box holding "02" set the mark, while RN6 "00" or an equal box do not.
        // PreparaCaixas later opens N6 by this mark.
        if (Eh(rules::EstadoPCASP::BA_SIGA) && !RN6.isEmpty() && RN6 != QLatin1String("00") &&
            RN6 != (caixas.size() > 5 ? caixas.at(5) : QString()))
            CdsRectab->FieldByName(QStringLiteral("CORRELACIONADO"))
                .setAsString(QStringLiteral("S"));
        if (Existe(cod)) {
            informa(QStringLiteral("Código da Receita já existe !"));
            Reabre();
            return true;
        }
        if (!Grava())
            return false;
        Reabre();
        return true;
    }
    if (CONDICAO == QLatin1String("Alterando")) {
        if (semDigitos(cod)) {
            informa(QStringLiteral("Digite o código da receita !"));
            Reabre();
            return true;
        }
        // The duplicate test applies only to a changed code; an unchanged one would find its own
        // stored row and block each alteration.
        if (cod != Codre) {
            if (Existe(cod)) {
                informa(QStringLiteral("Código da Receita já existe !"));
                Reabre();
                return true;
            }
        } else {
            // With the code unchanged, what remains to check is a synthetic code turned analytic.
            // OldValue holds the type before the edit, so a code that was already analytic passes
            // without a query.
            TField& tipo = CdsRectab->FieldByName(QStringLiteral("TIPO"));
            if (tipo.OldValue().toString() == QLatin1String("S") &&
                tipo.AsString() == QLatin1String("A") && TemAnaliticaFilha(cod)) {
                informa(QStringLiteral("Código de receita sintética: ") + cod +
                        QStringLiteral(", não pode ser alterada para analítica porque já existe "
                                       "receita analítica filha!"));
                Reabre();
                return true;
            }
        }
        if (!Grava())
            return false;
        Reabre();
        return true;
    }
    informa(QStringLiteral("Nenhuma inclusão ou alteração em andamento: nada foi gravado."));
    return false;
}

// False is returned for one case, the refusal of an imported code. An empty table, a "no" from the
// user and a failed deletion all return true, so the result does not tell whether a row was
// deleted.
bool TDMCadastro::EXCLUIR() {
    if (!CdsRectab->Active() || CdsRectab->IsEmpty())
        return true;
    if (Texto(QStringLiteral("IMPORTADO")) == QLatin1String("S")) {
        informa(QStringLiteral("Este código de receita foi importado pelo sistema, portanto não "
                               "é permitido efetuar a exclusão!!!"));
        return false;
    }
    if (MensagemResposta(QStringLiteral("Deseja excluir o Registro ?"), mtConfirmation, mbYesNo) !=
        mrYes)
        return true;
    // Removes the row from the client data set only; the database row goes when the changes are
    // applied.
    CdsRectab->Delete();
    if (!aplicaAlteracoes(conexao_, *CdsRectab)) {
        // the row stays in the table: bring it back in the data set too
        if (CdsRectab->ChangeCount() > 0)
            CdsRectab->CancelUpdates();
        informa(QStringLiteral("Erro ao tentar excluir o registro!"));
        return true;
    }
    informa(QStringLiteral("Registro excluído com sucesso!"));
    CdsRectab->Refresh();
    return true;
}

// The open row is cancelled first, then the changes that a failed save left pending, and last a
// transaction still open on the connection, whoever started it. With nothing in progress it does
// nothing harmful to the listed rows.
void TDMCadastro::CANCELAR() {
    if (CdsRectab->State() == dsEdit || CdsRectab->State() == dsInsert)
        CdsRectab->Cancel();
    if (CdsRectab->Active())
        CdsRectab->CancelUpdates();
    if (conexao_.InTransaction())
        conexao_.Rollback();
}

void TDMCadastro::IMPRIMIR() {
    if (!CdsRectab->Active() || CdsRectab->IsEmpty()) {
        ExibeMensagem(QStringLiteral("Não foram retornados registros para geração do Relatório!"),
                      mtWarning, mbOK);
        return;
    }
    // Hands over the data set itself, so the listing has the rows and order of the opened table.
    if (ImprimeListagem)
        ImprimeListagem(*CdsRectab, QStringLiteral("Tabela da Receita"));
}

// A control the form does not have is passed over, here and in Mostra, so the level rules can name
// all 11 boxes on any form, or run with none.
void TDMCadastro::Habilita(const QString& nome, bool v) const {
    if (QWidget* w = Controle_(nome))
        w->setEnabled(v);
}

void TDMCadastro::Mostra(const QString& nome, bool v) const {
    if (QWidget* w = Controle_(nome))
        w->setVisible(v);
}

} // namespace zalp::budget
