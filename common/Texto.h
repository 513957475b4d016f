#pragma once
// Small text routines shared by every register and report. None of them fails unless its
// comment says so (the conversions raise EConvertError).

#include <QString>
#include <QVariant>

namespace zalp {

// The characters "0" to "9" of the text, in order.
QString SomenteNumeros(const QString& texto);
QString ApenasNumeros(const QString& texto);
QString ExtraiNumeros(const QString& texto);
// Appends the digits of `texto` to `resultado`.
void AcrescentaDigitos(const QString& texto, QString& resultado);

QString RetiraPontos(const QString& texto);  // without "."
QString RetiraEspacos(const QString& texto); // without blanks
QString RetiraAspas(const QString& texto);   // double and single quotes become blanks
// Accented and special signs replaced one for one by plain letters or blanks (same length).
QString RetiraAcentos(const QString& texto);
QString MaiusculasASCII(const QString& texto); // only a-z upper-cased
QString TrocaEspacoPorSublinhado(const QString& texto);
QString TrocaVirgulaPorPonto(const QString& texto);
// Each CR or LF: the text built so far, trimmed, followed by the separator.
QString TrocaQuebraLinha(const QString& texto, const QString& separador);
// The digits, the last decimal separator and a leading minus sign; "" for a blank text.
QString LimpaValorNumerico(const QString& texto);
bool ApenasEspacos(const QString& texto);          // empty or blanks only
bool EhInteiro(const QString& texto);              // converts to a 32-bit integer
QString DireitaTexto(const QString& texto, int n); // the rightmost n characters

// Right padding: the fill character appended up to the width; a longer text is unchanged.
QString PreencheDireita(const QString& texto, QChar preenchimento, int largura);
// Left padding with blanks up to the width; a longer text is unchanged.
QString PreencheEspacosEsquerda(const QString& texto, int largura);
// The text read as an integer, left-padded with "0" to n digits. EConvertError otherwise.
QString PreencheZerosEsquerda(const QString& texto, int n);
// The first n characters of the text, left-filled with "0" to n characters.
QString ZerosAEsquerda(const QString& texto, int n);
QString CompletaComZeros(int n, const QString& texto);
// The digits of the text left-padded with "0", cut to the rightmost n characters.
QString ZerosEsquerdaDigitos(const QString& texto, int n);
// Without leading zeros when the text is made of digits only ("000" gives "0").
QString RetiraZerosEsquerda(const QString& texto);

// Cleans a file name or path: forbidden characters become "_", runs of "\" or "/" become one
// separator of this system, ".." is removed, runs of white space become one blank, trimmed.
// A relative name stays relative (no leading separator is left by the removals).
QString LimpaCaminhoArquivo(const QString& caminho);

// Strict integer conversion used by the routines above: optional blanks around, optional sign.
int StrToInt(const QString& texto); // EConvertError when not an integer

template <class T> T IIfVariant(bool condicao, const T& verdadeiro, const T& falso) {
    return condicao ? verdadeiro : falso;
}
inline QVariant IIfVariant(bool condicao, const QVariant& verdadeiro, const QVariant& falso) {
    return condicao ? verdadeiro : falso;
}

inline void NaoFazNada() {}

} // namespace zalp
