#pragma once
// Number, date and program-information routines shared by the registers and reports.

#include "platform/data/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zalp {

// The value rounded to that many decimals, half away from zero (0.125 -> 0.13, -2.5 -> -3).
// Decimals above four leave the value as it is; negative decimals round to tens, hundreds...
Currency ArredondaValor(int decimais, Currency valor);

// True when the trimmed date text is empty, "/  /" or one of the zero dates (30/12/1899 in
// its written forms).
bool DataVazia(const QString& texto);
// True when the value is not the zero date (30/12/1899) and forms a valid date.
bool DataValida(const QDateTime& valor);
bool DataValida(const QDate& valor);
// The number of the last day of the month; 0 for an invalid month.
int UltimoDiaMes(int mes, int ano);
bool AnoBissexto(int ano);
// True for a null date or a date of the given exercise (the pure half of ValidaDataExercicio).
bool DataNoExercicio(const QDate& data, int exercicio);

// A document number of up to 7 characters (digits, optionally followed by "/year"): the number
// zero-padded to five digits, "/" and the exercise's last two digits; a longer text unchanged;
// a blank text gives "". EConvertError when the number part is not an integer.
QString FormataNumeroAno(const QString& texto, int exercicio);
QString FormataNumeroAno(const QString& texto); // exercise of the current client

// The program's version, four numbers joined by points; with a text, "text (version)".
QString VersaoExecutavel(const QString& texto = QString());
// The current client's exercise as text; "0000" when no client is loaded.
QString ExercicioCliente();

class TZALPUtil {
public:
    // A new GUID in upper case, "{...}" unless the braces are to be removed.
    static QString GerarGUID(bool removerChaves = false);
};

} // namespace zalp
