/*
 * Cuts revenue codes into eleven digit groups and derives the level, the ancestors and the
 * composed text from them. The width tables drive the cutting, and the ancestor columns are built
 * on the 2018 widths.
 */
#include "budget/CodigoReceita.h"

namespace zalp::budget {

namespace {
const int k2018[11] = {1, 1, 1, 1, 2, 1, 1, 2, 2, 2, 2};
const int kAntes[11] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};

QString digitos(const QString& s) {
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

bool zero(const QString& g) {
    for (QChar c : g)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}
} // namespace

const int* DigitosPorNivel(bool classificacao2018) {
    return classificacao2018 ? k2018 : kAntes;
}

// Separators are dropped before cutting: "1112.50.0.1" under 2018 gives 1, 1, 1, 2, 50, 0, 1 and
// four empty groups.
QStringList GruposCodigoReceita(const QString& codigo, bool classificacao2018) {
    const QString d = digitos(codigo);
    const int* w = DigitosPorNivel(classificacao2018);
    QStringList out;
    int pos = 0;
    for (int i = 0; i < 11; ++i) {
        out << d.mid(pos, w[i]);
        pos += w[i];
    }
    return out;
}

std::optional<int> NivelReceita(const QStringList& g, bool classificacao2018, int niveis) {
    auto grupo = [&](int nivel) { return nivel - 1 < g.size() ? g[nivel - 1] : QString(); };
    // Blank groups are skipped at levels 8 to 11, unlike at levels 1 to 7, so a seven-group code
    // can still find its level below.
    if (niveis >= 8)
        for (int n = 11; n >= 8; --n) {
            const QString t = grupo(n).trimmed();
            if (!t.isEmpty() && t != QLatin1String("00"))
                return n;
        }
    for (int n = 7; n >= 1; --n) {
        const QString t = grupo(n);
        if (t.trimmed().isEmpty())
            return n; // a blank group counts as not zero
        QString zeroText;
        if (n >= 6)
            zeroText = classificacao2018 ? QStringLiteral("0") : QStringLiteral("00");
        else if (n == 5)
            zeroText = QStringLiteral("00");
        else
            zeroText = QStringLiteral("0");
        if (t != zeroText)
            return n;
    }
    return std::nullopt;
}

// Digits below level k become zeros: "1112.50.0.1" at k = 5 with 7 levels keeps "111250", is
// padded to 8 digits and comes out as "1112.50.0.0".
QString AncestralReceita(const QString& codigo, int k, int niveis) {
    const QStringList g = GruposCodigoReceita(codigo, true);
    QString kept;
    int total = 0;
    for (int i = 0; i < niveis && i < 11; ++i) {
        total += k2018[i];
        if (i < k)
            kept += g[i];
    }
    kept = kept.leftJustified(total, QLatin1Char('0'), true);
    QString out = kept.left(4);
    int pos = 4;
    for (int i = 4; i < niveis && i < 11; ++i) {
        out += u'.' + kept.mid(pos, k2018[i]);
        pos += k2018[i];
    }
    return out;
}

QStringList ColunasNivelReceita(const QString& codigo, int niveis) {
    QStringList out;
    for (int k = 1; k <= 11; ++k)
        out << (k <= niveis ? AncestralReceita(codigo, k, niveis) : QString());
    return out;
}

// Boxes are joined unpadded, and an empty one still leaves its dot: 1, 1, 1, 2 alone gives
// "1112...".
std::optional<QString> ComporCodigoReceita(const QStringList& c, int nivelReceita) {
    if (nivelReceita > 11)
        return std::nullopt;
    auto at = [&](int i) { return i < c.size() ? c[i] : QString(); };
    QString out = at(0) + at(1) + at(2) + at(3);
    const int ate = nivelReceita < 7 ? 7 : nivelReceita;
    for (int i = 4; i < ate; ++i)
        out += u'.' + at(i);
    return out;
}

} // namespace zalp::budget
