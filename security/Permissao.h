#pragma once
// The signed-in user's rights, read from table PERMISSAO on every call (nothing is cached,
// so a change of rights holds at the next check).
//
// An option (the component name of a main-window action) is allowed when its PERMISSAO row
// holds "S", holds nothing, or does not exist; it is refused only by a stored value other than
// "S". Entities, entity groups and budget units are limited only for a user who holds grant
// rows of that kind but not all of them. The login "MASTER" (case-sensitive), logins beginning
// with "@" and the developer switch (second argument "design" together with ZALP.INI [ZALP]
// MODO_DESENVOLVEDOR=S) pass every check.
//
// The filters return SQL text that the caller appends to its own statement. They are built
// from the user's SENHA key (an integer read from the database) and from the digits of the
// typed code only, so no outside text reaches the statement; the statements the checks run
// themselves take their values as bound parameters.

#include "security/Banco.h"

#include <QString>
#include <functional>

namespace zalp::security {

// The signed-in user and the place to read the rights from; the main window fills it at
// start-up from the launcher's hand-off (tests fill it directly).
struct Sessao {
    QString login;       // TDM.getZALP_Login
    QString codigo;      // TDM.getZALP_Codigo (plain user code)
    QString pkSenha;     // TDM.getZalp_Pk_Senha: the SENHA key handed over by the launcher
    bool design = false; // second command-line argument is "design"
    bool modoDesenvolvedor = false; // ZALP.INI [ZALP] MODO_DESENVOLVEDOR = "S"
    int db = -1;                    // entity database number; negative: no entity filter
    IBanco* banco = nullptr;
    // Scrambles a user code into the stored SENHA.CODIGO form; throws when no key is
    // configured. Empty: the default scrambler (TEvCriptografa, hexadecimal form).
    std::function<QString(const QString&)> cripto;
};

void DefineSessao(const Sessao& s);
const Sessao& SessaoAtual();

// ZALP.INI [ZALP] MODO_DESENVOLVEDOR of the family configuration file is "S".
bool LeModoDesenvolvedor();
// The developer switch: "design" given and the setting on.
bool ChaveDesenvolvedor(const Sessao& s);
bool UsuarioTodosDireitos(const Sessao& s);
bool UsuarioTodosDireitos();

// The signed-in user's SENHA key whatever rights the user has: the row of the scrambled code,
// else the row of the key the launcher handed over; empty when neither exists.
QString ChaveUsuario();

// The entity filter of the session: " " [+ " " + keyword + " "] [+ alias + "."] + "DB = n ".
QString FiltraDB(const QString& alias, const QString& palavra);

class TPermissaoUsuarioUtils {
public:
    static QString getModulo() { return QStringLiteral("ORCAMENTO"); }
    static QString getModuloEnt() { return QStringLiteral("ORCA_ENT"); }
    static QString getModuloGrupoEnt() { return QStringLiteral("ORCA_GRU"); }
    static QString getModuloUni() { return QStringLiteral("ORCA_UNI"); }

    // The user's SENHA key as text; empty for an all-rights user and when no row matches.
    static QString getPK_SENHA();
    // "TABUNIDADE", "TABEMPRESA", "TABEMPGRUPO" or "" (options of this module).
    static bool PermissaoAtivada(const QString& tabela);
    static QString FiltraEntidades(const QString& alias, const QString& entidade,
                                   const QString& andWhere);
    static QString FiltraUnidades(const QString& alias, const QString& codLo,
                                  const QString& andWhere);
};

class TPermissaoUser : public TPermissaoUsuarioUtils {
public:
    static bool PodeVisualizar(const QString& actionName);
    static bool PodeIncluir(const QString& actionName);
    static bool PodeAlterar(const QString& actionName);
    static bool PodeExcluir(const QString& actionName);
    static QString Entidades(const QString& alias, const QString& entidade,
                             const QString& andWhere) {
        return FiltraEntidades(alias, entidade, andWhere);
    }
    static QString Unidades(const QString& alias, const QString& codLo, const QString& andWhere) {
        return FiltraUnidades(alias, codLo, andWhere);
    }
    // True with filtro = alias + " IN (...)" when the accounting-module unit rights
    // ("CONTAS_UNI") restrict the budget units. With alerta the user is told so.
    static bool PermissaoUnidadeOrc(const QString& alias, QString& filtro, bool alerta);
};

// The condition that limits the unit code column `campo` to the units of organ `orgao`
// within the units the user may see; "" when nothing limits.
QString FiltraUnidadesOrgao(const QString& campo, const QString& orgao, const QString& andWhere);
// Some budget unit whose code begins with the digits of `codigo` is visible to the user.
bool ExisteUnidadePermitida(const QString& codigo);

// Shows the message of PermissaoUnidadeOrc (ExibeMensagem, information); tests replace it.
void DefineAvisoUnidades(std::function<void(const QString&)> aviso);

} // namespace zalp::security
