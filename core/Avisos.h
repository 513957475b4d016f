#pragma once
// How the core talks to the user: message boxes and yes/no questions. The program installs
// the dialog service of the interface layer here; tests install recorders. Without one, a
// Qt message box is shown on a real display, and on the offscreen platform the text goes to
// the log and questions take their default answer (so nothing ever blocks unattended).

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
