#pragma once
// The message routines every form uses, all through the platform's dialog service (so tests
// answer them by script). Message types: 0 warning, 1 error, 2 information, 3 confirmation.

#include "platform/ui/Dialogs.h"

#include <QDate>
#include <QString>

namespace zalp {

class TForm;

// Shows the message and waits; with the OK button alone and a text holding mark-up ("<" with
// "</" or "/>") it uses the HTML message dialog, otherwise the standard one.
void ExibeMensagem(const QString& texto, int tipo = mtInformation, TMsgDlgButtons botoes = mbOK);
// The standard message dialog with the OK button.
void MensagemOK(const QString& texto, int tipo = mtInformation);
// The standard message dialog; the modal result (Yes 6, No 7).
int MensagemResposta(const QString& texto, int tipo = mtConfirmation,
                     TMsgDlgButtons botoes = mbYesNo);
// The line break used inside messages: a single carriage return.
QString QuebraLinha();

class TZALPMsgDlgHTMLUtil {
public:
    // The HTML body in the HTML message dialog; the modal result.
    static int Show(const QString& corpoHtml, int tipo = mtInformation,
                    TMsgDlgButtons botoes = mbOK);
    // Body with its style sheet; with `ciencia` an acknowledgement check box must be ticked;
    // `textoCopia` is what the "Copiar mensagem" link copies.
    static int ShowFormatado(const QString& corpoHtml, const QString& css, bool ciencia,
                             const QString& textoCopia, TMsgDlgBtn botaoPadrao,
                             TMsgDlgButtons botoes, int tipo, const QString& titulo);
};

// True when the form exists; then tells the user it is already open.
bool JanelaAberta(const TForm* form);
bool JanelaAberta(const QString& nomeForm);

// True for a null date or a date of the current exercise; otherwise shows "Data inválida para
// o exercício atual !" and returns false, or, when `perguntar`, asks whether to go on.
bool ValidaDataExercicio(const QDate& data, bool perguntar = false);
bool ValidaDataExercicio(const QDate& data, bool perguntar, int exercicio);

// Opens the program's HTML help at the topic ("::/PAGINA.htm" or "PAGINA.htm"; empty: the
// index). The help lives in the "ajuda" folder beside the program unless DefinePastaAjuda
// pointed elsewhere; a missing help file is told in a message box. True when opened.
bool AbreAjuda(const QString& topico = QString());
void DefinePastaAjuda(const QString& pasta);
QString PastaAjuda();

} // namespace zalp
