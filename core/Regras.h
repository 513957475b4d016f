#pragma once
// Small rules of the application core that need no database: the entity filter text, the
// XML store's names, the temporary keys of new rows, the program caption and the client
// report columns.

#include <QString>
#include <QStringList>
#include <functional>

namespace zalp::core {

// " " [+ " " + keyword + " "] [+ alias + "."] + "DB = " + db + " "; empty when db < 0 (a
// database without the multi-entity structure).
QString FiltraDBTexto(const QString& alias, const QString& palavra, int db);

// The XML store's key for a path: the file name (after the last "\", "/" or ":"), upper-cased.
QString ChaveXmlStore(const QString& caminho);
// The name a disk file gets once imported into the store: same folder, "_IMPORTADO_" + name.
QString NomeImportado(const QString& caminho);

// An entity code for the signatories check: blank is "0", leading zeros dropped; false when
// it is not a whole number.
bool NormalizaCodigoEmpresa(const QString& codigo, QString* normalizado);

// A random key in -4294967294..-1 (-2147483647..-1 for a 32-bit key column, which could not
// hold the rest) for which emUso answers false.
qint64 ChaveTemporariaNegativa(const std::function<bool(qint64)>& emUso, bool chave32 = false);
// The key field of a new row: "PK_" + table when present, else the first "PK_*" field other
// than PK_AD_REQ and PK_ORIGEM; empty when none.
QString CampoChaveTemporaria(const QStringList& campos, const QString& tabela = {});

// "Zideduzod (a.b.c.d)".
QString VersaoPrograma();
QString TituloPrograma();

// The client report's composed columns.
QString EndCgc(const QString& endereco, const QString& cgc);
QString AnoRelatorio(const QString& mexer);

// A municipal chamber: CLNT1 upper-cased begins with "C" and its second letter is not "O".
bool EhCamara(const QString& clnt1);

// The audit-court chart account mask (BALCO) for the client's chart, state and standard-plan
// flag.
QString MascaraPlanoTCEPara(bool pcasp, const QString& estado, bool planoPadrao);

// "FireBird 3.0" and so on from the on-disk structure version; empty when unknown.
QString VersaoFirebirdPorOds(int odsMaior, int odsMenor);
// The same words from a server version text ("3.0.11" or "WI-V3.0.11.33703 ...").
QString VersaoFirebirdPorServidor(const QString& versao);

} // namespace zalp::core
