/*
 * Rounds money values, tests dates and builds short texts for document numbers, the program
 * version and GUIDs. The routines keep no changing state of their own; FormataNumeroAno with one
 * argument and ExercicioCliente ask ClienteAtual at each call, so their result follows the client
 * loaded at that moment.
 */
#include "common/Valores.h"

#include "common/Contexto.h"
#include "common/Texto.h"

#include <QUuid>

#ifndef ZALP_VERSAO_EXECUTAVEL
#error "ZALP_VERSAO_EXECUTAVEL must come from the build (the project version)"
#endif

namespace zalp {

Currency ArredondaValor(int decimais, Currency valor) {
    if (decimais >= Currency::Scale)
        return valor;
    std::int64_t passo = 1;
    for (int i = decimais; i < Currency::Scale; ++i)
        passo *= 10;
    const std::int64_t raw = valor.raw();
    const std::int64_t metade = passo / 2;
    std::int64_t q = (raw < 0 ? -raw : raw);
    // Works on the magnitude and puts the sign back afterwards, which makes halves move away from
    // zero on both sides. For 0.125 and two decimals passo is 100 and raw 1250; (1250 + 50) / 100
    // * 100 gives 1300, that is 0.13.
    q = (q + metade) / passo * passo;
    return Currency::fromRaw(raw < 0 ? -q : q);
}

bool DataVazia(const QString& texto) {
    const QString t = texto.trimmed();
    // "/  /" is what trimming leaves of an unfilled date mask, "  /  /    ".
    static const QStringList zeros = {QStringLiteral("/  /"),       QStringLiteral("30.12.1899"),
                                      QStringLiteral("12.30.1899"), QStringLiteral("30/12/1899"),
                                      QStringLiteral("12/30/1899"), QStringLiteral("30121899"),
                                      QStringLiteral("12301899")};
    return t.isEmpty() || zeros.contains(t);
}

bool DataValida(const QDate& valor) {
    return valor.isValid() && valor != QDate(1899, 12, 30);
}

bool DataValida(const QDateTime& valor) {
    // The check of the date part rejects the other times of 30/12/1899 too, not just midnight.
    return valor.isValid() && valor != QDateTime(QDate(1899, 12, 30), QTime(0, 0)) &&
           DataValida(valor.date());
}

int UltimoDiaMes(int mes, int ano) {
    const QDate d(ano, mes, 1);
    return d.isValid() ? d.daysInMonth() : 0;
}

bool AnoBissexto(int ano) {
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

bool DataNoExercicio(const QDate& data, int exercicio) {
    return data.isNull() || data.year() == exercicio;
}

QString FormataNumeroAno(const QString& texto, int exercicio) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    if (t.size() > 7)
        return texto;
    const qsizetype barra = t.indexOf(u'/');
    // A typed year is dropped in favour of the exercise: "12/26" with 2027 gives "00012/27". Five
    // digits is a minimum, so "123456" keeps all six.
    const int numero = StrToInt(barra >= 0 ? t.left(barra) : t);
    const QString ano = QString::number(exercicio).rightJustified(2, u'0').right(2);
    return QStringLiteral("%1/%2").arg(numero, 5, 10, QChar(u'0')).arg(ano);
}

QString FormataNumeroAno(const QString& texto) {
    return FormataNumeroAno(texto, ClienteAtual().exercicio);
}

QString VersaoExecutavel(const QString& texto) {
    const QString versao = QStringLiteral(ZALP_VERSAO_EXECUTAVEL);
    if (texto.isEmpty())
        return versao;
    return texto + QStringLiteral(" (") + versao + u')';
}

QString ExercicioCliente() {
    const ContextoCliente c = ClienteAtual();
    if (!c.existe)
        return QStringLiteral("0000");
    return QString::number(c.exercicio);
}

QString TZALPUtil::GerarGUID(bool removerChaves) {
    return QUuid::createUuid()
        .toString(removerChaves ? QUuid::WithoutBraces : QUuid::WithBraces)
        .toUpper();
}

} // namespace zalp
