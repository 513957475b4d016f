/*
 * Shows the program's messages and questions, checks dates against the working year, and opens
 * help pages. Message types arrive as plain integers and pass through tipoDlg before reaching a
 * dialog. ExibeMensagem chooses between the plain and the HTML dialog, and the checks further down
 * report through it. The help folder is shared state behind a mutex.
 */
#include "common/Mensagens.h"

#include "common/Contexto.h"
#include "common/Valores.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

namespace zalp {

namespace {
// Numbers outside mtWarning to mtCustom become mtInformation, so the cast only ever sees a value
// within that range.
TMsgDlgType tipoDlg(int tipo) {
    if (tipo < mtWarning || tipo > mtCustom)
        return mtInformation;
    return TMsgDlgType(tipo);
}
} // namespace

void ExibeMensagem(const QString& texto, int tipo, TMsgDlgButtons botoes) {
    // The HTML dialog is used only with a single OK button; the same text with other buttons goes
    // to the plain dialog. The answer is dropped, so questions belong in MensagemResposta.
    if (botoes == mbOK && LooksLikeHtml(texto)) {
        TZALPMsgDlgHTMLUtil::Show(texto, tipo, botoes);
        return;
    }
    MessageDlg(texto, tipoDlg(tipo), botoes);
}

void MensagemOK(const QString& texto, int tipo) {
    MessageDlg(texto, tipoDlg(tipo), mbOK);
}

int MensagemResposta(const QString& texto, int tipo, TMsgDlgButtons botoes) {
    return MessageDlg(texto, tipoDlg(tipo), botoes);
}

QString QuebraLinha() {
    return QStringLiteral("\r");
}

int TZALPMsgDlgHTMLUtil::Show(const QString& corpoHtml, int tipo, TMsgDlgButtons botoes) {
    return ShowFormatado(corpoHtml, QString(), false, HtmlToPlainText(corpoHtml), mbNone, botoes,
                         tipo, MsgTypeTitle(tipoDlg(tipo)));
}

int TZALPMsgDlgHTMLUtil::ShowFormatado(const QString& corpoHtml, const QString& css, bool ciencia,
                                       const QString& textoCopia, TMsgDlgBtn botaoPadrao,
                                       TMsgDlgButtons botoes, int tipo, const QString& titulo) {
    return ShowHtmlMessage(corpoHtml, css, ciencia, textoCopia, botaoPadrao, botoes, tipoDlg(tipo),
                           titulo)
        .result;
}

// True means the user has been warned and the caller should not open the window again; a null form
// gives false with no message.
bool JanelaAberta(const TForm* form) {
    if (!form)
        return false;
    ExibeMensagem(QStringLiteral("Janela aberta e/ou em uso na barra de tarefas!"), mtWarning,
                  mbOK);
    return true;
}

bool JanelaAberta(const QString& nomeForm) {
    return JanelaAberta(Screen::FindForm(nomeForm));
}

// True covers two cases: the date belongs to the year, or perguntar is set and the user answered
// yes. Without perguntar, a date outside it is always refused after a warning.
bool ValidaDataExercicio(const QDate& data, bool perguntar, int exercicio) {
    if (DataNoExercicio(data, exercicio))
        return true;
    const QString msg = QStringLiteral("Data inválida para o exercício atual !");
    if (perguntar)
        return MensagemResposta(msg + QuebraLinha() + QStringLiteral("Deseja continuar?"),
                                mtConfirmation, mbYesNo) == mrYes;
    ExibeMensagem(msg, mtWarning, mbOK);
    return false;
}

bool ValidaDataExercicio(const QDate& data, bool perguntar) {
    return ValidaDataExercicio(data, perguntar, ClienteAtual().exercicio);
}

namespace {
QMutex& travaAjuda() {
    static QMutex m;
    return m;
}
// Hands out a reference to the shared string, so callers must hold travaAjuda while they use it.
QString& pastaAjuda() {
    static QString p;
    return p;
}
} // namespace

void DefinePastaAjuda(const QString& pasta) {
    QMutexLocker l(&travaAjuda());
    pastaAjuda() = pasta;
}

// Returns a copy made under the lock. Until a folder is defined, or after an empty one is, "ajuda"
// beside the program is used.
QString PastaAjuda() {
    QMutexLocker l(&travaAjuda());
    if (!pastaAjuda().isEmpty())
        return pastaAjuda();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ajuda"));
}

bool AbreAjuda(const QString& topico) {
    const QDir pasta(PastaAjuda());
    QString pagina = topico.trimmed();
    // A topic "::/guia/clientes.html" loses its first three characters here, and fileName then
    // reduces it to "clientes.html". An empty topic opens the index.
    if (pagina.startsWith(QStringLiteral("::/")))
        pagina = pagina.mid(3);
    pagina = QFileInfo(pagina).fileName(); // a topic never leaves the help folder
    const QString indice = pasta.filePath(QStringLiteral("index.html"));
    QString arquivo = pagina.isEmpty() ? indice : pasta.filePath(pagina);
    // A missing page falls back to the index only if the index exists; otherwise arquivo keeps the
    // page asked for, and the warning shows that path.
    if (!QFileInfo::exists(arquivo) && QFileInfo::exists(indice))
        arquivo = indice;
    if (!QFileInfo::exists(arquivo)) {
        ExibeMensagem(QStringLiteral("Arquivo de ajuda não encontrado!") + QuebraLinha() +
                          QDir::toNativeSeparators(arquivo),
                      mtWarning, mbOK);
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

} // namespace zalp
