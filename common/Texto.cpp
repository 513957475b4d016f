/*
 * Converts and cleans text, handing back a new string and leaving the caller's as it was, except
 * that AcrescentaDigitos appends to the string it is given. Digit extraction rests on
 * SomenteNumeros and integer reading on StrToInt, so a change to either reaches the routines built
 * on them. Text that is not an integer raises EConvertError in StrToInt, which
 * PreencheZerosEsquerda passes on and EhInteiro turns into false.
 */
#include "common/Texto.h"

#include "common/Erros.h"

#include <QDir>
#include <limits>

namespace zalp {

QString SomenteNumeros(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}
QString ApenasNumeros(const QString& texto) {
    return SomenteNumeros(texto);
}
QString ExtraiNumeros(const QString& texto) {
    return SomenteNumeros(texto);
}
void AcrescentaDigitos(const QString& texto, QString& resultado) {
    resultado += SomenteNumeros(texto);
}

QString RetiraPontos(const QString& texto) {
    QString r = texto;
    return r.remove(u'.');
}

QString RetiraEspacos(const QString& texto) {
    QString r = texto;
    return r.remove(u' ');
}

QString RetiraAspas(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c == u'"' || c == u'\'')
            c = u' ';
    return r;
}

// Looks each sign up in `de` and takes the one at the same position in `para`, so the two tables
// must be edited together. The last 21 signs, comma and hyphen among them, turn into blanks:
// "1,50-A" gives "1 50 A".
QString RetiraAcentos(const QString& texto) {
    // Signs and their replacements, position by position; the first occurrence decides.
    static const QString de = QStringLiteral(
        "*?!@\u2021&âêîôûãõáéíóúàèìòùçÀÂÊÔÛÃÕÁÉÍÓÚÈÌÒÙÇÜº°ªäëïöüÄËÏÖ#´`¨^~\"><§¢¬£³²¹'\f,\u2013-");
    static const QString para =
        QStringLiteral("    cEaeiouaoaeiouaeioucAAEOUAOAEIOUEIOUCUooaaeiouAEIO") +
        QString(21, u' ');
    Q_ASSERT(de.size() == para.size());
    QString r = texto;
    for (QChar& c : r) {
        const qsizetype i = de.indexOf(c);
        // Q_ASSERT disappears in release builds, so the upper bound still guards the read if the
        // tables ever differ in length.
        if (i >= 0 && i < para.size())
            c = para.at(i);
    }
    return r;
}

QString MaiusculasASCII(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString TrocaEspacoPorSublinhado(const QString& texto) {
    QString r = texto;
    return r.replace(u' ', u'_');
}

QString TrocaVirgulaPorPonto(const QString& texto) {
    QString r = texto;
    return r.replace(u',', u'.');
}

namespace {
// Trims blanks and control characters on both ends, as the platform's Trim does.
QString trimControle(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a).unicode() <= 32)
        ++a;
    while (b > a && s.at(b - 1).unicode() <= 32)
        --b;
    return s.mid(a, b - a);
}
} // namespace

QString TrocaQuebraLinha(const QString& texto, const QString& separador) {
    QString r;
    for (QChar c : texto) {
        // The trim also reaches a separator added by an earlier break: with " " the text "a\r\nb"
        // gives "a b", while with ";" the two breaks give "a;;b".
        if (c == u'\r' || c == u'\n')
            r = trimControle(r) + separador;
        else
            r += c;
    }
    return r;
}

QString LimpaValorNumerico(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    QString r;
    bool temSeparador = false;
    // Read from the right, so the first separator met is the last one in the text and the earlier
    // ones drop out: "-1.234,56" gives "1234,56" here, and the minus sign is put back after the
    // loop.
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            r.prepend(c);
        else if ((c == u',' || c == u'.') && !temSeparador) {
            temSeparador = true;
            r.prepend(c);
        }
    }
    if (t.startsWith(u'-'))
        r.prepend(u'-');
    return r;
}

bool ApenasEspacos(const QString& texto) {
    for (QChar c : texto)
        if (c != u' ')
            return false;
    return true;
}

int StrToInt(const QString& texto) {
    const QString t = texto.trimmed();
    bool ok = false;
    // Read as 64 bits first, so that a value outside int, such as 2147483648, fails the range test
    // instead of being cut by the cast. The exception carries the untrimmed text.
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok || t.isEmpty() || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        throw EConvertError(texto);
    return int(v);
}

bool EhInteiro(const QString& texto) {
    try {
        StrToInt(texto);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

QString DireitaTexto(const QString& texto, int n) {
    if (n <= 0)
        return {};
    return texto.right(n);
}

QString PreencheDireita(const QString& texto, QChar preenchimento, int largura) {
    if (texto.size() >= largura)
        return texto;
    return texto + QString(largura - texto.size(), preenchimento);
}

QString PreencheEspacosEsquerda(const QString& texto, int largura) {
    if (texto.size() >= largura)
        return texto;
    return QString(largura - texto.size(), u' ') + texto;
}

QString PreencheZerosEsquerda(const QString& texto, int n) {
    const int v = StrToInt(texto);
    // Widened before qAbs because the lowest int has no positive counterpart in 32 bits. The sign
    // is not counted in n: "-5" with n = 3 gives "-005".
    QString digitos = QString::number(qAbs(qlonglong(v)));
    if (digitos.size() < n)
        digitos.prepend(QString(n - digitos.size(), u'0'));
    return v < 0 ? u'-' + digitos : digitos;
}

QString ZerosAEsquerda(const QString& texto, int n) {
    if (n <= 0)
        return {};
    // Keeps the left end of a longer text: "12345" with n = 3 gives "123", where
    // ZerosEsquerdaDigitos gives "345". The cut also keeps the fill count from going negative.
    const QString t = texto.left(n);
    return QString(n - t.size(), u'0') + t;
}

QString CompletaComZeros(int n, const QString& texto) {
    return ZerosAEsquerda(texto, n);
}

QString ZerosEsquerdaDigitos(const QString& texto, int n) {
    if (n <= 0)
        return {};
    QString d = SomenteNumeros(texto);
    if (d.size() < n)
        d.prepend(QString(n - d.size(), u'0'));
    return d.right(n);
}

QString RetiraZerosEsquerda(const QString& texto) {
    if (texto.isEmpty() || SomenteNumeros(texto).size() != texto.size())
        return texto;
    qsizetype i = 0;
    while (i < texto.size() - 1 && texto.at(i) == u'0')
        ++i;
    return texto.mid(i);
}

QString LimpaCaminhoArquivo(const QString& caminho) {
    static const QString proibidos = QStringLiteral("<>:\"|?*");
    const QChar sep = QDir::separator();
    QString r;
    r.reserve(caminho.size());
    for (qsizetype i = 0; i < caminho.size(); ++i) {
        QChar c = caminho.at(i);
        // A drive letter ("C:") keeps its colon.
        const bool letraUnidade = c == u':' && i == 1 && caminho.at(0).isLetter();
        if (c == u'\\' || c == u'/') {
            if (!r.endsWith(sep))
                r += sep;
            continue;
        }
        // Tested before the general control range, which holds these three codes as well and would
        // turn them into "_".
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            c = u' ';
        } else if (c.unicode() < 32 || (proibidos.contains(c) && !letraUnidade)) {
            c = u'_';
        }
        if (c == u' ' && r.endsWith(u' '))
            continue;
        r += c;
    }
    // An odd run of dots leaves one behind: "a...b" gives "a.b".
    while (r.contains(QStringLiteral("..")))
        r.remove(QStringLiteral(".."));
    // Removing ".." may have joined separators or blanks again.
    const QString duplo = QString(2, sep);
    while (r.contains(duplo))
        r.replace(duplo, QString(sep));
    while (r.contains(QStringLiteral("  ")))
        r.replace(QStringLiteral("  "), QStringLiteral(" "));
    r = r.trimmed();
    // A relative name stays relative: removing ".." must not turn "..\x" into "\x".
    const QString original = caminho.trimmed();
    // With "/" as the separator, "../x" has become "/x" by now and ends as "x".
    if (!original.startsWith(u'\\') && !original.startsWith(u'/'))
        while (r.startsWith(sep))
            r.remove(0, 1);
    // Trimmed again because a blank may have stood behind the stripped separator, as in "../ x".
    return r.trimmed();
}

} // namespace zalp
