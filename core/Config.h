#pragma once
// The family configuration file "ZALP.INI" and the installation's folder rules.
//
// The file is found in the profile folder given with "/perfil=<folder>" on the command line,
// else in the per-user folder (APPDATA + "ZALP" + USERDOMAIN, when that folder holds the
// file), else beside the program. It is read anew at every call: the family's other
// programs change it while this one runs.
//
// Folder texts keep the form the file gives them: a folder stored by the Windows programs
// ("C:\ZALP\", "\\SRV\ZALP\") keeps its backslashes; a folder of this machine ("/srv/zalp/")
// keeps its slashes. CaminhoLocal turns either form into a path for this machine's files.

#include "platform/data/IniFile.h"

#include <QString>

namespace zalp::core {

// Profile folder from the command line ("/perfil=<folder>"); empty for none.
void DefinePastaPerfil(const QString& pasta);
QString PastaPerfil();
// Folder of the program itself; defaults to the running program's folder (tests set it).
void DefinePastaPrograma(const QString& pasta);
QString PastaPrograma();

// The folder, ending with a separator, that holds that configuration file (ZALP.INI,
// durared.ini ...). With forcaCopia, a file missing from the per-user folder is copied there
// from the program's folder first.
QString CaminhoArquivoConfiguracao(const QString& arquivo = QStringLiteral("ZALP.INI"),
                                   bool forcaCopia = false);
// The path of ZALP.INI and the file itself.
QString ArquivoZalpIni();
TIniFile ZalpIni();

// [ZALP] Ano: the exercise as text (first four characters) and as a number (0 when none).
QString ExercicioCorrenteTexto();
int ExercicioCorrente();

// A folder of the installation for a kind code (upper-cased before use), ending with a
// separator. Kinds:
//   "D"            the exercise's data folder, as this workstation reaches it
//   "B"            the same folder as a connection path ("server:path" with a server)
//   "BK"           the exercise's database folder as the database server sees it
//   "DA"[n]        data folder n years back (n defaults to 1); "DP"[n] n years ahead
//   "BA"[n], "B"n"A" connection folder n years back; "BP"[n] ahead
//   "TD" / "TB"    the reference (MORVEX) folder as file path / connection path
//   "RTM"          the report-layout folder: Diretorio_Servidor (or Caminho_Base_Dados
//                  without a server) + "RTM" + separator
// Local folders are created when missing; a failure raises std::runtime_error with
// "Não é possível criar o diretório: " + folder, except for kind "D", which is created when
// it can be and never raises. An unknown kind raises.
QString RetornaDiretorioSistema(const QString& tipo);
inline void RetornaDiretorioSistema(const QString& tipo, QString& pasta) {
    pasta = RetornaDiretorioSistema(tipo);
}
// The same folders from the given INI file, without creating anything (pure rule).
QString MontaDiretorioSistema(const TIniFile& ini, const QString& tipo);

// A stored folder or file text as a path of this machine: on this platform backslashes
// become slashes (a drive letter is kept as the first folder name).
QString CaminhoLocal(const QString& caminho);

// The entity's temporary folder: configuration folder + "TEMP\" + city + "\" + exercise +
// "\DB" + entity database number + "\" (created when missing).
QString DiretorioTempEntidade(const QString& cidade, const QString& exercicio, int db);

// durared.ini [IMPRESSAO] DESTAQUE = "TRUE": reports highlight their shapes.
bool Destaquenaimpresso1();

// Database account of the family connections: ZALP.INI [ZALP] Usuario_BD / Senha_BD, or
// the environment's ZALP_DB_USER / ZALP_DB_PASSWORD, default the server's standard account.
QString UsuarioBanco();
QString SenhaBanco();
// Client library named in [ZALP] DLL (default "FBCLIENT.DLL").
QString BibliotecaCliente();

} // namespace zalp::core
