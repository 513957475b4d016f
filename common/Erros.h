#pragma once
// Errors raised by the shared routines. EConvertError is the conversion failure of a text
// that is not a number (the callers let it reach the user as "não é um número válido").

#include <QString>
#include <stdexcept>

namespace zalp {

class EConvertError : public std::invalid_argument {
public:
    explicit EConvertError(const QString& texto)
        : std::invalid_argument(
              QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString()) {}
};

// A failure of a shared routine with a message meant for the user (Portuguese).
class ERotinaErro : public std::runtime_error {
public:
    explicit ERotinaErro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

} // namespace zalp
