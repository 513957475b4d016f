/*
 * Saves the pending changes of a data set inside a transaction, and holds smaller helpers that
 * copy and sort data sets and record movements in the LOG table or a text file. The public
 * overloads for TFDQuery and TClientDataSet are thin wrappers over the templates gravaComTransacao
 * and aplica, which share one path: post the open edit, start a transaction if none is open,
 * apply, then commit or call desfaz. InsereRegistrosEmLote instead builds its own INSERT and ends
 * only a transaction it started itself.
 */
#include "common/Gravacao.h"

#include "common/Conexao.h"
#include "common/Contexto.h"
#include "common/Erros.h"
#include "common/Mensagens.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace zalp {

namespace {

// The casts go first because DbError and ERotinaErro carry their text as a QString; what() is the
// fallback for other exceptions and is read as UTF-8.
QString textoErro(const std::exception& e) {
    if (auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    if (auto* r = dynamic_cast<const ERotinaErro*>(&e))
        return r->mensagem();
    return QString::fromUtf8(e.what());
}

// Runs inside catch blocks that still have to rethrow or report the first error, so a failing
// rollback is swallowed here; letting it out would replace that error.
void desfaz(TFDConnection& c) {
    try {
        if (c.InTransaction())
            c.Rollback();
    } catch (...) {
    }
}

void postaPendente(TDataSet& ds) {
    if (ds.State() == dsEdit || ds.State() == dsInsert)
        ds.Post();
}

// A closed data set counts as success, with no transaction touched. A transaction the caller
// already had open is joined, and the commit or rollback here ends it as well.
template <class DS> bool gravaComTransacao(TFDConnection& conexao, DS& ds) {
    if (!ds.Active())
        return true;
    try {
        postaPendente(ds);
        if (!conexao.InTransaction())
            conexao.StartTransaction();
        const int erros = ds.ApplyUpdates(0);
        if (erros > 0) {
            desfaz(conexao);
            return false;
        }
        conexao.Commit();
        return true;
    } catch (const std::exception& e) {
        desfaz(conexao);
        ExibeMensagem(QStringLiteral("O seguinte erro ocorreu:") + QuebraLinha() + textoErro(e),
                      mtError, mbOK);
        // The caller still receives the exception after the user has seen the message, so showing
        // it again there would report the same error twice.
        throw;
    }
}

// Differs from gravaComTransacao in three ways: it does not test Active, it shows no message
// before rethrowing, and it skips ApplyUpdates when the change count is zero. The commit runs even
// then, which also closes a transaction the caller had open.
template <class DS> bool aplica(TFDConnection& conexao, DS& ds, int maxErros) {
    try {
        postaPendente(ds);
        if (!conexao.InTransaction())
            conexao.StartTransaction();
        if (ds.ChangeCount() > 0 && ds.ApplyUpdates(maxErros) > 0) {
            desfaz(conexao);
            return false;
        }
        conexao.Commit();
        return true;
    } catch (...) {
        desfaz(conexao);
        throw;
    }
}

} // namespace

bool GravaComTransacao(TFDConnection& conexao, TFDQuery& ds) {
    return gravaComTransacao(conexao, ds);
}

bool AplicaAlteracoesPendentes(TFDConnection& conexao, TFDQuery& ds) {
    // Stops at the first refused row: the apply then undoes its own writes and leaves every
    // change in the log. Letting it go on would take the rows it wrote out of the log, and the
    // rollback that follows would lose them.
    return aplica(conexao, ds, 0);
}

bool AplicaAtualizacoes(TFDConnection& conexao, TFDQuery& ds) {
    return aplica(conexao, ds, 0);
}

bool GravaComTransacao(TFDConnection& conexao, TClientDataSet& ds) {
    return gravaComTransacao(conexao, ds);
}
bool AplicaAlteracoesPendentes(TFDConnection& conexao, TClientDataSet& ds) {
    return aplica(conexao, ds, 0); // see the query's form above
}
bool AplicaAtualizacoes(TFDConnection& conexao, TClientDataSet& ds) {
    return aplica(conexao, ds, 0);
}

int InsereRegistrosEmLote(TFDConnection& conexao, TDataSet& ds, int linhas, const QString& tabela) {
    // Decides who ends the transaction. With one already open, this method neither commits nor
    // rolls back, so after -1 the caller must roll back itself to drop the rows inserted before
    // the failure.
    const bool propria = !conexao.InTransaction();
    try {
        // Table and field names cannot be bound as parameters and go into the SQL text as they
        // are, so each is checked before the statement is built.
        if (!IdentificadorValido(tabela))
            throw ERotinaErro(QStringLiteral("Nome de tabela inválido: ") + tabela);
        QList<TField*> campos;
        for (TField* f : ds.Fields()) {
            // Only fields of kind fkData take part; calculated and lookup fields have no column of
            // their own to insert into.
            if (f->FieldKind() != fkData)
                continue;
            if (!IdentificadorValido(f->FieldName()))
                throw ERotinaErro(QStringLiteral("Nome de campo inválido: ") + f->FieldName());
            switch (f->DataType()) {
            case ftUnknown:
            case ftDataSet:
                throw ERotinaErro(QStringLiteral("Tipo de parametro não encontrado"));
            default:
                campos << f;
            }
        }
        // Leaves before the transaction starts, so there is nothing to commit or undo; no fields
        // or no rows asked for counts as success.
        if (campos.isEmpty() || linhas <= 0)
            return 0;
        QStringList nomes, parametros;
        for (TField* f : campos) {
            nomes << f->FieldName();
            parametros << u':' + f->FieldName();
        }
        TFDQuery q;
        q.setConnection(&conexao);
        q.setSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(tabela, nomes.join(QStringLiteral(", ")),
                          parametros.join(QStringLiteral(", "))));
        if (propria)
            conexao.StartTransaction();
        ds.DisableControls();
        const TDataSet::TBookmark marca = ds.GetBookmark();
        // Puts the cursor back and enables the controls again on both success and failure. On an
        // exception it runs during unwinding, before the handler below shows its message, and its
        // own errors are caught because one escaping a destructor would end the program.
        struct Restaura {
            TDataSet& ds;
            TDataSet::TBookmark marca;
            ~Restaura() {
                try {
                    if (ds.BookmarkValid(marca))
                        ds.GotoBookmark(marca);
                } catch (...) {
                }
                ds.EnableControls();
            }
        } restaura{ds, marca};
        ds.First();
        // Stops at whichever comes first, the limit or the end of the data: with linhas 10 and 3
        // rows in the data set, 3 rows are inserted and the result is still 0.
        for (int n = 0; n < linhas && !ds.Eof(); ++n, ds.Next()) {
            for (TField* f : campos)
                q.ParamByName(f->FieldName()).setValue(f->IsNull() ? QVariant() : f->Value());
            q.ExecSQL();
        }
        if (propria)
            conexao.Commit();
        return 0;
    } catch (const std::exception& e) {
        if (propria)
            desfaz(conexao);
        ExibeMensagem(QStringLiteral("Erro ao tentar salvar o registro!!!") + QuebraLinha() +
                          textoErro(e),
                      mtError, mbOK);
        // The exception ends here, so the return value is the only sign of failure the caller
        // gets.
        return -1;
    }
}

// Field names match without regard to case, and an entry such as " nome " in the list becomes
// "NOME". The target must be ready for Append, since only the source is opened here. The source is
// left at its end.
void CopiaRegistros(TDataSet& origem, TDataSet& destino, const QStringList& campos) {
    if (!origem.Active())
        origem.Open();
    QStringList filtro;
    for (const QString& c : campos)
        filtro << c.trimmed().toUpper();
    origem.First();
    while (!origem.Eof()) {
        destino.Append();
        for (TField* f : origem.Fields()) {
            if (!filtro.isEmpty() && !filtro.contains(f->FieldName().toUpper()))
                continue;
            TField* alvo = destino.FindField(f->FieldName());
            // A null source value is skipped, so the target field keeps whatever Append gave it.
            if (!alvo || f->IsNull())
                continue;
            alvo->setValue(f->Value());
        }
        destino.Post();
        origem.Next();
    }
}

// The current index decides the direction. For "NOME; DATA" the first call sets "NOME;DATA", the
// second finds that value and sets "NOME:D;DATA:D", and the third no longer matches and goes back
// to ascending.
void OrdenaDataSetPorCampo(TDataSet& ds, const QString& campos) {
    QStringList partes = campos.split(u';', Qt::SkipEmptyParts);
    for (QString& p : partes)
        p = p.trimmed();
    const QString asc = partes.join(u';');
    QStringList desc;
    for (const QString& p : partes)
        desc << p + QStringLiteral(":D");
    const QString descendente = desc.join(u';');
    ds.setIndexFieldNames(ds.IndexFieldNames().compare(asc, Qt::CaseInsensitive) == 0 ? descendente
                                                                                      : asc);
}

// The direction is read from the index name: "NOME; DATA" gives "NOME_DATA_index_asc", and only
// when that index is current does the call switch to "NOME_DATA_index_desc". The index itself is
// built from campos unchanged.
void OrdenaDataSetPorCampo(TClientDataSet& ds, const QString& campos) {
    const QString base = QString(campos).remove(u' ').replace(u';', u'_');
    const QString asc = base + QStringLiteral("_index_asc");
    const QString desc = base + QStringLiteral("_index_desc");
    if (ds.IndexName().compare(asc, Qt::CaseInsensitive) == 0) {
        ds.AddIndex(desc, campos, QString(), true);
        ds.setIndexName(desc);
    } else {
        ds.AddIndex(asc, campos);
        ds.setIndexName(asc);
    }
}

QString TextoAcaoMovimento(const QString& acao) {
    const QString a = acao.trimmed().toUpper();
    if (a == u"I")
        return QStringLiteral("INCLUIU ");
    if (a == u"A")
        return QStringLiteral("ALTEROU ");
    if (a == u"E")
        return QStringLiteral("EXCLUIU ");
    return {};
}

namespace {
const QString& sqlLog() {
    static const QString s =
        QStringLiteral("INSERT INTO LOG (USUARIO, DATA, HORA, ACAO, TIPO, CODIGO) "
                       "VALUES (:USUARIO, CURRENT_DATE, CURRENT_TIME, :ACAO, :TIPO, :CODIGO)");
    return s;
}
} // namespace

void GravaLogMovimento(TFDConnection& conexao, const QString& acao, const QString& tipo,
                       const QString& codigo) {
    conexao.ExecSQL(sqlLog(), {{QStringLiteral("USUARIO"), ClienteAtual().usuario},
                               {QStringLiteral("ACAO"), TextoAcaoMovimento(acao)},
                               {QStringLiteral("TIPO"), tipo},
                               {QStringLiteral("CODIGO"), codigo}});
}

// Takes over the caller's query: its SQL and parameters are replaced. The SQL is set before the
// values because ParamByName needs the parameters that come from it.
void GravaLogMovimento(TFDQuery& insercao, const QString& acao, const QString& tipo,
                       const QString& codigo) {
    insercao.Close();
    insercao.setSQL(sqlLog());
    insercao.ParamByName(QStringLiteral("USUARIO")).setValue(ClienteAtual().usuario);
    insercao.ParamByName(QStringLiteral("ACAO")).setValue(TextoAcaoMovimento(acao));
    insercao.ParamByName(QStringLiteral("TIPO")).setValue(tipo);
    insercao.ParamByName(QStringLiteral("CODIGO")).setValue(codigo);
    insercao.ExecSQL();
}

QString ArquivoMovimentoTexto() {
    const ContextoCliente c = ClienteAtual();
    if (c.pastaDados.isEmpty())
        return {};
    return QDir(c.pastaDados).filePath(QStringLiteral("MOVIMENTO.TXT"));
}

bool GravaMovimentoTexto(const QString& acao, const QString& a, const QString& b) {
    const QString caminho = ArquivoMovimentoTexto();
    if (caminho.isEmpty())
        return false;
    // Opening for append can create the file but not its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return false;
    // One reading of the clock serves both columns, so a line written around midnight cannot pair
    // the time of one day with the date of the next.
    const QDateTime agora = QDateTime::currentDateTime();
    // The trailing space of the action word is cut for the text file, so "A" gives "ALTEROU". An
    // unknown code is written as it came, where the LOG table would get an empty text.
    QString palavra = TextoAcaoMovimento(acao).trimmed();
    if (palavra.isEmpty())
        palavra = acao.trimmed();
    QTextStream out(&f);
    out << ClienteAtual().usuario << ';' << palavra << ';' << a << ';' << b << ';'
        << agora.toString(QStringLiteral("HH:mm:ss")) << ';'
        << agora.toString(QStringLiteral("dd/MM/yyyy")) << '\n';
    return out.status() == QTextStream::Ok;
}

} // namespace zalp
