#pragma once
// A database error with Firebird's codes, so callers advise by code rather than by text.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zalp {

class DbError : public std::runtime_error {
public:
    // Firebird status codes the program reacts to.
    static constexpr long UniqueKeyViolation = 335544665;  // PRIMARY or UNIQUE KEY
    static constexpr long ForeignKeyViolation = 335544466; // FOREIGN KEY
    static constexpr long NoDuplicates = 335544349;        // unique index
    static constexpr long CheckConstraint = 335544558;
    static constexpr long NotNullViolation = 335544347; // validation error for column
    static constexpr long UserException = 335544517;    // EXCEPTION raised by PSQL
    static constexpr long ArithmeticOverflow = 335544321;
    static constexpr long ConversionError = 335544334;
    static constexpr long Deadlock = 335544336;
    static constexpr long LockConflict = 335544345;
    static constexpr long UpdateConflict = 335544451;
    static constexpr long DsqlError = 335544569;
    static constexpr long ColumnUnknown = 335544578;
    static constexpr long TableUnknown = 335544580;
    static constexpr long ProcedureUnknown = 335544581;
    static constexpr long IoError = 335544344;
    static constexpr long LoginFailed = 335544472;
    static constexpr long NetworkError = 335544721;
    static constexpr long Transliteration = 335544565;
    static constexpr long NoPermission = 335544352;

    // A data-layer error of our own (not from the server): codes are zero.
    explicit DbError(const QString& message, int sqlCode = 0, long gdsCode = 0);

    // Builds the error from the server's message text and SQLCODE; the GDS codes are
    // recognised from the message's parts ("violation of FOREIGN KEY constraint ...").
    static DbError fromServer(const QString& serverText, int sqlCode, const QString& context = {});

    int sqlCode() const { return sqlCode_; }
    // The primary Firebird status code (isc code), 0 when unknown.
    long gdsCode() const { return gdsCode_; }
    // Every code recognised in the status, primary first.
    const QList<long>& gdsCodes() const { return gdsCodes_; }
    bool hasGdsCode(long code) const { return gdsCodes_.contains(code); }
    QString message() const { return message_; }
    // For a user EXCEPTION: the exception's name and its message ("E_X", "texto").
    QString exceptionName() const { return exceptionName_; }
    QString exceptionMessage() const { return exceptionMessage_; }

private:
    QString message_;
    int sqlCode_ = 0;
    long gdsCode_ = 0;
    QList<long> gdsCodes_;
    QString exceptionName_;
    QString exceptionMessage_;
};

// Errors the data layer reports of its own (bad field name, wrong state, ...).
using EDatabaseError = DbError;

} // namespace zalp
