#pragma once
// CPF/CNPJ documents, application codes, revenue-code levels and the 2018 classification.

#include <QString>
#include <functional>

namespace zalp {

// The characters of a CPF or CNPJ text that count: digits only before exercise 2026; digits
// and the capital letters A to Z from 2026 (the alphanumeric CNPJ).
QString LimpaDocumento(const QString& texto, int exercicio);
QString LimpaDocumento(const QString& texto); // exercise of the current client

// The text with its mask: "CNPJ" and 14 characters "AA.AAA.AAA/AAAA-DD"; "CPF" and 11
// characters "000.000.000-00"; "CEP" and 8 characters "00000-000"; anything else unchanged.
QString FormataMascara(const QString& texto, const QString& tipo);

// True when the 11-digit text has both CPF check digits right.
bool ValidaDigitoCPF(const QString& cpf);

// The CNPJ checker: the text cleaned of blanks, ".", "/", "-" and "_" must be twelve capital
// letters or digits followed by two digits, not all zeros, with both check digits right
// (values are the character code minus 48, weights 2 to 9 from the right, modulo 11).
class TEvCheckCNPJ {
public:
    bool IsValid(const QString& texto) const { return Valido(texto); }
    static bool Valido(const QString& texto);
    // The two check digits of the first twelve characters ("" when they are not of CNPJ form).
    static QString DigitosVerificadores(const QString& base12);
};

// The CPF checker: only digits, blanks, "-", ".", "/" and "_"; 11 digits not all equal; both
// check digits right.
class TEvCheckCPF {
public:
    bool IsValid(const QString& texto) const { return Valido(texto); }
    static bool Valido(const QString& texto);
};

// The trimmed detail code of an application code read as an integer and written with at least
// three digits before exercise 2027 and four from 2027; "" for a blank text; EConvertError when
// the text is not a whole number.
QString FormataCodigoAplicacao(const QString& codigo, int exercicio);
QString FormataCodigoAplicacao(const QString& codigo);

// The level (1 to 11) of a revenue code by the deepest non-zero group of digits, with the group
// positions of the classification in use; 0 when every group is zero.
int NivelCodigoReceita(const QString& codigo, bool classificacao2018);
int NivelCodigoReceita(const QString& codigo);

// Whether the 2018 revenue and expense classification applies: false before exercise 2018 and
// for state TO in 2018, true otherwise.
bool UsaClassificacao2018(int exercicio, const QString& estado);
// Asks the chart-of-accounts rules object when it has registered itself; otherwise applies the
// rule above to the current client.
bool UsaClassificacao2018();
void DefineProvedorClassificacao2018(std::function<bool()> provedor);

} // namespace zalp
