#pragma once
// How the core talks to the user: message boxes and yes/no questions, through the interface
// layer's dialog service (tests install ScriptedDialogs, or a recorder here). With the plain
// Qt dialogs on the offscreen platform the text goes to the log and questions take their
// default answer, so an unattended run never blocks.

#include <QString>
#include <functional>

namespace zalp::core {

enum class TipoAviso { Aviso = 0, Erro = 1, Informacao = 2 };

using MostraAvisoFn = std::function<void(const QString& titulo, const QString& texto, TipoAviso)>;
using PerguntaFn =
    std::function<bool(const QString& titulo, const QString& texto, bool respostaPadrao)>;

void DefineMostraAviso(MostraAvisoFn fn);
void DefinePergunta(PerguntaFn fn);

void MostraAviso(const QString& titulo, const QString& texto, TipoAviso tipo = TipoAviso::Aviso);
// The family message box: icone 0 warning, 1 error, 2 and 3 information; botoes 0 "Ok",
// 1 "Ok" and "Cancelar", 2 "Sim" and "Não". The first button answers 1, the second 2.
// With segundos > 0 both buttons stay disabled that long, the first showing the seconds
// left as " (n)".
int ExibeCaixaMensagem(const QString& titulo, const QString& texto, int icone, int segundos,
                       int botoes);
// Yes/No; true for Yes.
bool Pergunta(const QString& titulo, const QString& texto, bool respostaPadrao = false);

} // namespace zalp::core
