/*
 * Turns the server's error text into an exception with numeric Firebird codes. fromServer() cuts
 * the text into status parts, compares each part's start with a table and collects the codes in
 * the order found. The first one becomes the primary code, and a user exception also yields its
 * name and message. The plain constructor carries at most the one code it is given.
 */
#include "platform/data/DbError.h"

namespace zalp {
namespace {

// Pairs the start of a status part with its code. The table is searched from the top and the first
// match ends the search for that part.
struct Known {
    const char* prefix;
    long code;
};

// The texts Firebird 3 gives for the codes above (the start of each status part).
const Known kKnown[] = {
    {"violation of PRIMARY or UNIQUE KEY constraint", DbError::UniqueKeyViolation},
    {"violation of FOREIGN KEY constraint", DbError::ForeignKeyViolation},
    {"attempt to store duplicate value", DbError::NoDuplicates},
    {"Operation violates CHECK constraint", DbError::CheckConstraint},
    {"validation error for column", DbError::NotNullViolation},
    {"exception ", DbError::UserException},
    {"arithmetic exception, numeric overflow, or string truncation", DbError::ArithmeticOverflow},
    {"conversion error from string", DbError::ConversionError},
    {"deadlock", DbError::Deadlock},
    {"lock conflict on no wait transaction", DbError::LockConflict},
    {"update conflicts with concurrent update", DbError::UpdateConflict},
    {"Dynamic SQL Error", DbError::DsqlError},
    {"Column unknown", DbError::ColumnUnknown},
    {"Table unknown", DbError::TableUnknown},
    {"Procedure unknown", DbError::ProcedureUnknown},
    {"I/O error", DbError::IoError},
    {"Your user name and password are not defined", DbError::LoginFailed},
    {"Unable to complete network request", DbError::NetworkError},
    {"Cannot transliterate character between character sets", DbError::Transliteration},
    {"no permission for", DbError::NoPermission},
};

} // namespace

// A zero code stays out of the list, so an empty list means that no code is known.
DbError::DbError(const QString& message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode),
      gdsCode_(gdsCode) {
    if (gdsCode)
        gdsCodes_.append(gdsCode);
}

// For "exception 1 - E_X - texto" the first part gives UserException, the second the name E_X and
// the third the message "texto".
DbError DbError::fromServer(const QString& serverText, int sqlCode, const QString& context) {
    // Qt joins the status parts with " - "; a part may itself hold " - " only in rare texts.
    const QStringList parts = serverText.split(QStringLiteral(" - "));
    QList<long> codes;
    QString excName, excMessage;
    for (int i = 0; i < parts.size(); ++i) {
        const QString p = parts[i].trimmed();
        for (const auto& k : kKnown) {
            const QLatin1String prefix(k.prefix);
            if (p.startsWith(prefix, Qt::CaseInsensitive)) {
                if (k.code == UserException) {
                    // "exception 1", then the name, then the message.
                    bool numeric = false;
                    p.mid(prefix.size()).trimmed().toInt(&numeric);
                    // Only "exception" followed by a number is the server's user exception; other
                    // text that starts alike goes on to the remaining entries.
                    if (!numeric)
                        continue;
                    if (i + 1 < parts.size())
                        excName = parts[i + 1].trimmed();
                    // A part starting with "At " tells where in the PSQL code the error arose, so
                    // it is not taken as the message.
                    if (i + 2 < parts.size() && !parts[i + 2].startsWith(QLatin1String("At ")))
                        excMessage = parts[i + 2].trimmed();
                }
                // The same code may occur in several parts; it is kept once, at its first
                // position.
                if (!codes.contains(k.code))
                    codes.append(k.code);
                break;
            }
        }
    }
    QString text = serverText.trimmed();
    // The context stands in only when the server sent no text.
    if (!context.isEmpty())
        text = text.isEmpty() ? context : text;
    // With no code recognised the primary code is 0. The list is then replaced by the full one,
    // since the constructor adds only the first.
    DbError e(text, sqlCode, codes.value(0, 0));
    e.gdsCodes_ = codes;
    e.exceptionName_ = excName;
    e.exceptionMessage_ = excMessage;
    return e;
}

} // namespace zalp
