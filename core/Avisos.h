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
// Yes/No; true for Yes.
bool Pergunta(const QString& titulo, const QString& texto, bool respostaPadrao = false);

} // namespace zalp::core
