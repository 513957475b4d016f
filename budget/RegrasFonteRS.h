#pragma once
// A source rule both budget records' saves check the same way.

#include <QString>

#include <utility>

namespace zalp::budget {

// RS (2023 and 2024): the source details 1001 and 1002 go only with their usage code (20 and
// 40) and the source code 0500 or 0502. Returns the refusal message, or "" when the set fits.
inline QString detalheFonteRSInvalido(const QString& fonro, const QString& foninduso,
                                      const QString& foncodigo) {
    const bool codigoOk = foncodigo == QLatin1String("0500") || foncodigo == QLatin1String("0502");
    for (const auto& [detalhe, iduso] : {std::pair{"1001", "20"}, std::pair{"1002", "40"}})
        if (fonro == QLatin1String(detalhe) && !(foninduso == QLatin1String(iduso) && codigoOk))
            return QStringLiteral("Fr. Detalhe Inválida! Para usar o detalhamento %1 é "
                                  "obrigatório usar o conjunto: \r\rIduso: %2\rCódigo: "
                                  "0500 ou 0502")
                .arg(QLatin1String(detalhe), QLatin1String(iduso));
    return {};
}

} // namespace zalp::budget
