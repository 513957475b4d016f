/*
 * Cleans, masks and checks CPF and CNPJ numbers, pads application codes and finds the level of a
 * revenue code. Several functions come in two forms: one takes the year or classification as an
 * argument, the other fetches it and calls the first. The year comes from ClienteAtual; the
 * classification comes from a registered provider or, without one, from that client's year and
 * state. The provider is the only changeable state kept here, behind its own mutex.
 */
#include "common/Documentos.h"

#include "common/Contexto.h"
#include "common/Texto.h"

#include <mutex>

namespace zalp {

// Capitals survive from 2026 on, and small letters are dropped, not raised: "1a.B-2" gives "1B2"
// for 2026 and "12" for 2025.
QString LimpaDocumento(const QString& texto, int exercicio) {
    const bool alfanumerico = exercicio >= 2026;
    QString r;
    for (QChar c : texto) {
        if ((c >= u'0' && c <= u'9') || (alfanumerico && c >= u'A' && c <= u'Z'))
            r += c;
    }
    return r;
}

QString LimpaDocumento(const QString& texto) {
    return LimpaDocumento(texto, ClienteAtual().exercicio);
}

// Expects text already cleaned; with points still in it the length no longer matches and it comes
// back untouched.
QString FormataMascara(const QString& texto, const QString& tipo) {
    const QString k = tipo.trimmed().toUpper();
    const QString& t = texto;
    if (k == u"CNPJ" && t.size() == 14)
        return t.mid(0, 2) + u'.' + t.mid(2, 3) + u'.' + t.mid(5, 3) + u'/' + t.mid(8, 4) + u'-' +
               t.mid(12, 2);
    if (k == u"CPF" && t.size() == 11)
        return t.mid(0, 3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3) + u'-' + t.mid(9, 2);
    if (k == u"CEP" && t.size() == 8)
        return t.mid(0, 5) + u'-' + t.mid(5, 3);
    return texto;
}

namespace {

bool soDigitos(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Modulo-11 check digit over `s` with weights 2..maxPeso from the right; values are the
// character code minus 48, so digits keep their value and letters count 17 ("A") upward.
int digitoModulo11(const QString& s, int maxPeso) {
    int soma = 0, peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += (s.at(i).unicode() - 48) * peso;
        peso = peso == maxPeso ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so both become 0.
    return resto < 2 ? 0 : 11 - resto;
}

// CPF check digits use the plain descending weights 10..2 and 11..2.
int digitoCPF(const QString& s) {
    int soma = 0;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i)
        soma += (s.at(i).unicode() - 48) * (n + 1 - i);
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

// The second digit is computed over the first nine digits plus the calculated first one. For
// 123456789 the sums are 210 (remainder 1, digit 0) and 255 (remainder 2, digit 9), so 12345678909
// passes.
bool ValidaDigitoCPF(const QString& cpf) {
    if (cpf.size() != 11 || !soDigitos(cpf))
        return false;
    const int d1 = digitoCPF(cpf.left(9));
    const int d2 = digitoCPF(cpf.left(9) + QChar(u'0' + d1));
    return cpf.at(9) == QChar(u'0' + d1) && cpf.at(10) == QChar(u'0' + d2);
}

QString TEvCheckCNPJ::DigitosVerificadores(const QString& base12) {
    if (base12.size() != 12)
        return {};
    for (QChar c : base12)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return {};
    // The first digit joins the base for the second sum. "00000000000A" sums 17 * 2 = 34,
    // remainder 1, digit 0; then 17 * 3 = 51, remainder 7, digit 4: "04".
    const int d1 = digitoModulo11(base12, 9);
    const int d2 = digitoModulo11(base12 + QChar(u'0' + d1), 9);
    return QString(QChar(u'0' + d1)) + QChar(u'0' + d2);
}

bool TEvCheckCNPJ::Valido(const QString& texto) {
    QString t;
    for (QChar c : texto) {
        if (c == u' ' || c == u'.' || c == u'/' || c == u'-' || c == u'_')
            continue;
        t += c;
    }
    if (t.size() != 14 || !soDigitos(t.right(2)))
        return false;
    // Fourteen zeros would pass the arithmetic, as a sum of 0 gives 0 for both digits.
    bool tudoZero = true;
    for (QChar c : t)
        tudoZero = tudoZero && c == u'0';
    if (tudoZero)
        return false;
    const QString dv = DigitosVerificadores(t.left(12));
    return !dv.isEmpty() && dv == t.right(2);
}

bool TEvCheckCPF::Valido(const QString& texto) {
    static const QString permitidos = QStringLiteral(" -./_");
    for (QChar c : texto)
        if (!(c >= u'0' && c <= u'9') && !permitidos.contains(c))
            return false;
    const QString d = SomenteNumeros(texto);
    // Eleven equal digits satisfy both check sums, so they need their own test; the length test
    // comes first because at(0) needs a non-empty string.
    if (d.size() != 11 || d.count(d.at(0)) == 11)
        return false;
    return ValidaDigitoCPF(d);
}

QString FormataCodigoAplicacao(const QString& codigo, int exercicio) {
    const QString t = codigo.trimmed();
    if (t.isEmpty())
        return {};
    const int v = StrToInt(t);
    // The width is a minimum: "7" gives "007" for 2026 and "0007" for 2027, while "12345" stays
    // whole.
    return QStringLiteral("%1").arg(v, exercicio >= 2027 ? 4 : 3, 10, QChar(u'0'));
}

QString FormataCodigoAplicacao(const QString& codigo) {
    return FormataCodigoAplicacao(codigo, ClienteAtual().exercicio);
}

int NivelCodigoReceita(const QString& codigo, bool classificacao2018) {
    struct Grupo {
        int inicio, tamanho; // 1-based position in the code without points
    };
    // Deepest first: index 0 is level 11.
    static const Grupo de2018[] = {{15, 2}, {13, 2}, {11, 2}, {9, 2}, {8, 1}, {7, 1},
                                   {5, 2},  {4, 1},  {3, 1},  {2, 1}, {1, 1}};
    static const Grupo anterior[] = {{17, 2}, {15, 2}, {13, 2}, {11, 2}, {9, 2}, {7, 2},
                                     {5, 2},  {4, 1},  {3, 1},  {2, 1},  {1, 1}};
    const Grupo* grupos = classificacao2018 ? de2018 : anterior;
    const QString c = RetiraPontos(codigo);
    // A group past the end of a short code is empty and counts as zero. "11180111" gives level 7
    // in the 2018 layout, where position 8 stands alone, but 6 in the earlier one, where positions
    // 7 and 8 form one group.
    for (int i = 0; i < 11; ++i) {
        const QString parte = c.mid(grupos[i].inicio - 1, grupos[i].tamanho);
        for (QChar ch : parte)
            if (ch != u'0' && ch != u' ' && ch != u'_')
                return 11 - i;
    }
    return 0;
}

int NivelCodigoReceita(const QString& codigo) {
    return NivelCodigoReceita(codigo, UsaClassificacao2018());
}

bool UsaClassificacao2018(int exercicio, const QString& estado) {
    if (exercicio < 2018)
        return false;
    return !(exercicio == 2018 && estado.trimmed().toUpper() == u"TO");
}

namespace {
std::mutex& travaClassif() {
    static std::mutex m;
    return m;
}
std::function<bool()>& provedorClassif() {
    static std::function<bool()> p;
    return p;
}
} // namespace

void DefineProvedorClassificacao2018(std::function<bool()> provedor) {
    std::lock_guard lock(travaClassif());
    provedorClassif() = std::move(provedor);
}

bool UsaClassificacao2018() {
    std::function<bool()> p;
    {
        std::lock_guard lock(travaClassif());
        p = provedorClassif();
    }
    if (p)
        return p();
    const ContextoCliente c = ClienteAtual();
    return UsaClassificacao2018(c.exercicio, c.estado);
}

} // namespace zalp
