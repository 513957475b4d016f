// The main data module's client data sets: the shared ones from their descriptions, the XML
// file store and the report signatories.
#include "core/Auditoria.h"
#include "core/Avisos.h"
#include "core/Config.h"
#include "core/DataSets.h"
#include "core/Dm.h"
#include "core/ErroBanco.h"
#include "core/Regras.h"
#include "core/XmlStore.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/data/Win1252.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Provider.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace zalp::core {

namespace {

std::function<void()>& abreAssinaturas() {
    static std::function<void()> f;
    return f;
}

// The table's next key from its key sequence (GEN_<table>, through GEN_PK); a sequence behind the
// rows already in the table (rows loaded by scripts or by the Windows program) is first moved past
// them.
qint64 ProximaChave(TFDConnection& c, const QString& tabela) {
    // Accepts 1 to 24 characters, a capital letter first. The name is joined into the SQL below
    // because an identifier cannot be a bound parameter; one that does not match gets the
    // sequence's value without the comparison with existing rows.
    static const QRegularExpression nome(QStringLiteral("^[A-Z][A-Z0-9_]{0,23}$"));
    const QString t = tabela.trimmed().toUpper();
    const QVariantMap p{{QStringLiteral("NOME"), t}};
    qint64 id = c.ExecSQLScalar(QStringLiteral("SELECT ID FROM GEN_PK(:NOME)"), p).toLongLong();
    if (!nome.match(t).hasMatch())
        return id;
    // Identifiers from the data set descriptions only (checked above), never from input.
    const qint64 maior =
        c.ExecSQLScalar(QStringLiteral("SELECT MAX(PK_") + t + QStringLiteral(") FROM ") + t)
            .toLongLong();
    // If the sequence gave 5 and the highest key is 12, it is advanced by 12 - 5 + 1 = 8, and
    // GEN_ID returns 13, the first free key. An empty table gives 0 as its highest key, so a
    // positive number from the sequence is kept.
    if (id <= maior)
        id = c.ExecSQLScalar(QStringLiteral("SELECT GEN_ID(GEN_") + t +
                                 QStringLiteral(", CAST(:SALTO AS BIGINT)) FROM RDB$DATABASE"),
                             {{QStringLiteral("SALTO"), maior - id + 1}})
                 .toLongLong();
    return id;
}

// The provider defaults: a negative key of a new row gets the table's next key, every
// applied row goes to the audit log, and a failed row shows the advice (a failed delete is
// cancelled, any other failed change stays for correction).
void configuraProvedor(TDataSetProvider& p, const QString& tabela) {
    p.UpdateMode = upWhereKeyOnly;
    p.BeforeUpdateRecord = [tabela](TDataSetProvider&, TDataSet& origem, TClientDataSet& delta,
                                    TUpdateKind kind, bool&) {
        if (kind != ukInsert || tabela.isEmpty())
            return;
        TField* chave = delta.FindField(QStringLiteral("PK_") + tabela);
        // Null and negative keys, such as the -1 from setPKField, are provisional and get
        // replaced. A key of zero or more was chosen by the caller and is kept.
        if (!chave || (!chave->IsNull() && chave->AsLargeInt() >= 0))
            return;
        // The key must come from the database the row is written to, so the connection is taken
        // from the source query. Without one the key stays as it is.
        auto* q = qobject_cast<TFDQuery*>(&origem);
        if (!q || !q->Connection())
            return;
        chave->setValue(ProximaChave(*q->Connection(), tabela));
    };
    p.AfterUpdateRecord = [tabela](TDataSetProvider&, TDataSet&, TClientDataSet& delta,
                                   TUpdateKind kind) {
        // Passes the login, not the display name that Orcamento_LogSql uses. Rows of a data set
        // without a table name are not logged.
        if (DM && !tabela.isEmpty())
            DM->Contas_Log(DM->getZALP_Login(), tabela, delta, int(kind));
    };
    p.OnUpdateError = [](TDataSetProvider&, TClientDataSet&, const DbError& e, TUpdateKind kind,
                         TReconcileAction& resposta) {
        TrataErroBanco(e);
        resposta = kind == ukDelete ? raCancel : raSkip;
    };
}

// Tries UTF-8 first because its errors can be detected, and falls back to Windows-1252. A lone
// byte E7, which is "ç" in 1252, followed by a plain letter is invalid UTF-8 and triggers the
// fallback.
QString textoDoPacote(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing into a QString runs the decoding here; the decoder's result is lazy, and hasError()
    // means nothing before it. The stateless mode also reports a sequence cut off at the end.
    QString s = dec(bytes);
    return dec.hasError() ? win1252::decode(bytes) : s;
}

} // namespace

void DefineAbreAssinaturas(std::function<void()> fn) {
    abreAssinaturas() = std::move(fn);
}

// Builds the chain of query, provider and client data set. The query and the provider are children
// of the data set and are freed with it; the connection is only borrowed and must outlive it. An
// empty table name in the description turns off key numbering and logging in configuraProvedor.
std::unique_ptr<TDataSet> CriaClientDataSet(TFDConnection* conexao, const DescritorDataSet& d) {
    auto cds = std::make_unique<TClientDataSet>();
    auto* origem = new TFDQuery(cds.get());
    origem->setObjectName(QStringLiteral("sql") + QString::fromLatin1(d.nome));
    origem->setConnection(conexao);
    origem->UpdateTableName = QString::fromLatin1(d.tabela);
    origem->KeyFields = QString::fromLatin1(d.chave);
    auto* provedor = new TDataSetProvider(cds.get());
    provedor->setObjectName(QStringLiteral("dsp") + QString::fromLatin1(d.nome));
    provedor->setDataSet(origem);
    configuraProvedor(*provedor, QString::fromLatin1(d.tabela));
    cds->setProvider(provedor);
    cds->CommandText = QString::fromUtf8(d.sql);
    return cds;
}

bool TDM::ImportaXmlDoDisco(const QString& caminho) {
    const QString local = CaminhoLocal(caminho);
    QFile f(local);
    if (caminho.trimmed().isEmpty() || !QFileInfo(local).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // The bytes are stored undecoded, so the choice of encoding is left to textoDoPacote when the
    // document is loaded.
    const QByteArray bytes = f.readAll();
    f.close();
    {
        // The row is committed before the file is renamed. If storing throws, the file keeps its
        // name and the next call tries again.
        ScopedTransaction tx(*Conexao);
        Conexao->ExecSQL(
            QStringLiteral("UPDATE OR INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) "
                           "VALUES (:NOME, :ARQUIVO) MATCHING (NOMEARQUIVO)"),
            {{QStringLiteral("NOME"), ChaveXmlStore(caminho)}, {QStringLiteral("ARQUIVO"), bytes}});
        tx.Commit();
    }
    const QString destino = CaminhoLocal(NomeImportado(caminho));
    // QFile::rename does not overwrite, so a leftover from an earlier import has to go first. With
    // the old name gone, the file is not imported a second time.
    QFile::remove(destino);
    QFile::rename(local, destino);
    return true;
}

bool TDM::LOAD_XML_DB(TClientDataSet& cds, const QString& caminho) {
    // A file on disk takes precedence over the stored document and replaces it before the read.
    // The result is ignored because having no file to import is an ordinary case.
    ImportaXmlDoDisco(caminho);
    const QVariant v = Conexao->ExecSQLScalar(
        QStringLiteral("SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"),
        {{QStringLiteral("NOME"), ChaveXmlStore(caminho)}});
    if (v.isNull())
        return false;
    cds.setXMLData(textoDoPacote(v.toByteArray()));
    return true;
}

void TDM::SAVE_XML_DB(TClientDataSet& cds, const QString& caminho) {
    // Settles a row still being edited, so that its values are part of the packet.
    if (cds.Active())
        cds.CheckBrowseMode();
    // Works on the caller's own data set: its pending changes become base data and can no longer
    // be undone or applied from the log.
    cds.MergeChangeLog();
    const QByteArray pacote = cds.XMLData().toUtf8();
    {
        ScopedTransaction tx(*Conexao);
        Conexao->ExecSQL(QStringLiteral("UPDATE OR INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) "
                                        "VALUES (:NOME, :ARQUIVO) MATCHING (NOMEARQUIVO)"),
                         {{QStringLiteral("NOME"), ChaveXmlStore(caminho)},
                          {QStringLiteral("ARQUIVO"), pacote}});
        tx.Commit();
    }
    // A disk copy of the same name would otherwise be imported over what was just stored.
    const QString local = CaminhoLocal(caminho);
    if (!caminho.trimmed().isEmpty() && QFileInfo(local).isFile()) {
        const QString destino = CaminhoLocal(NomeImportado(caminho));
        QFile::remove(destino);
        QFile::rename(local, destino);
    }
}

void TDM::SAVE_XML_DB(TDataSet& ds, const QString& caminho) {
    // A client data set goes to the other overload as itself, so its log is merged too. Any other
    // data set is copied first and stays unchanged.
    if (auto* cds = qobject_cast<TClientDataSet*>(&ds)) {
        SAVE_XML_DB(*cds, caminho);
        return;
    }
    TClientDataSet copia;
    copia.setDataFrom(ds);
    SAVE_XML_DB(copia, caminho);
}

bool TDM::XML_DB_EXISTE(const QString& caminho) {
    // Imports first so that a document present only on disk counts as existing; this question can
    // therefore write to the store.
    ImportaXmlDoDisco(caminho);
    return Conexao
               ->ExecSQLScalar(
                   QStringLiteral("SELECT COUNT(*) FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"),
                   {{QStringLiteral("NOME"), ChaveXmlStore(caminho)}})
               .toInt() > 0;
}

void TDM::XML_DB_DELETE(const QString& caminho) {
    ScopedTransaction tx(*Conexao);
    Conexao->ExecSQL(QStringLiteral("DELETE FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"),
                     {{QStringLiteral("NOME"), ChaveXmlStore(caminho)}});
    tx.Commit();
}

TClientDataSet& TDM::CdsAssinatura() {
    if (!cdsAssinatura_) {
        cdsAssinatura_ = std::make_unique<TClientDataSet>();
        cdsAssinatura_->setObjectName(QStringLiteral("CdsAssinatura"));
    }
    // The member is declared with the base type, and the cast holds because the object is created
    // just above as a TClientDataSet. Keep the two in step.
    TClientDataSet& c = static_cast<TClientDataSet&>(*cdsAssinatura_);
    if (!c.Active()) {
        // The definitions are rebuilt whenever the data set is closed, so the old ones are cleared
        // to avoid duplicates. The count is 1 + 3 × 4 + 3 = 16 fields, with the three TIPO fields
        // last.
        c.FieldDefs().clear();
        c.AddFieldDef(QStringLiteral("COD_EMPRESA"), ftString, 6);
        for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"}) {
            const QString l = QString::fromLatin1(lado);
            c.AddFieldDef(QStringLiteral("FAZ_") + l, ftBoolean);
            c.AddFieldDef(QStringLiteral("NOME_") + l, ftString, 200);
            c.AddFieldDef(QStringLiteral("CARGO_") + l, ftString, 200);
            c.AddFieldDef(QStringLiteral("CPF_") + l, ftString, 20);
        }
        for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"})
            c.AddFieldDef(QStringLiteral("TIPO_") + QString::fromLatin1(lado), ftInteger);
        c.CreateDataSet();
    }
    return c;
}

// True means the report can go ahead, with signatures or, if the user declines, without them.
// False means an invalid entity code or that the user chose to define them now; it is returned
// even after the signature window has run, so the caller has to check again.
bool TDM::VerificaAssinatura(const QString& codEmpresa) {
    QString codigo;
    if (!NormalizaCodigoEmpresa(codEmpresa, &codigo)) {
        MostraAviso(QStringLiteral("Atenção"),
                    QStringLiteral("Código de entidade inválido: \"") + codEmpresa + "\"");
        return false;
    }
    const QString caminho = MontaDiretorioSistema(ZalpIni(), QStringLiteral("D")) +
                            QStringLiteral("ASSINATURA_RELATORIO.XML");
    TClientDataSet& c = CdsAssinatura();
    // An earlier call leaves its entity's filter switched on, and the load should start without
    // it.
    c.setFiltered(false);
    // On the first run nothing is stored yet. Closing makes CdsAssinatura() recreate the empty
    // layout in the same object, so c stays valid, and saving it gives later calls a document to
    // find.
    if (!LOAD_XML_DB(c, caminho)) {
        c.Close();
        CdsAssinatura(); // empty, with the sixteen fields
        SAVE_XML_DB(c, caminho);
    }
    // The code is digits only here.
    c.setFilter(QStringLiteral("COD_EMPRESA = '") + codigo + QLatin1Char('\''));
    c.setFiltered(true);
    if (!c.IsEmpty())
        return true;
    const bool sim = Pergunta(
        QStringLiteral("Definir Assinaturas?"),
        QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + codigo +
            QStringLiteral("\" \nDeseja definir as assinaturas agora?\n\nObs.: Caso escolha "
                           "\"NÃO\" o relatório será apresentado sem as assinaturas."),
        false);
    if (!sim)
        return true;
    // The window is registered through DefineAbreAssinaturas; until then nothing opens and the
    // result is still false.
    if (abreAssinaturas())
        abreAssinaturas()();
    return false;
}

} // namespace zalp::core
