/*
 * Manages one named Qt SQL connection to Firebird or SQLite, with its transactions and direct
 * statements. The settings live in the private object, and Open turns them into driver options.
 * ExecSQL and ExecSQLScalar parse the text, match parameters by upper-case name and hand over to
 * the private object's run. The inTx flag is this class's own record of a transaction: it decides
 * whether Commit and Rollback act, and what Close undoes and announces. Cached statements are
 * dropped before a transaction starts or ends and before the connection is removed.
 */
#include "platform/data/Connection.h"

#include "platform/data/ConnectionPrivate.h"

#include <QAtomicInt>
#include <QSqlRecord>

namespace zalp {
namespace {
// Qt keeps its connections in a process-wide registry by name, and adding a name again replaces
// the earlier one. The serial keeps the objects apart; relaxed ordering is enough because only
// uniqueness matters.
QAtomicInt gConnectionSerial;

// Parameter keys are stored in this form, so "User_Name" and " USER_NAME" reach the same entry.
// Direct lookups in params must use upper-case literals.
QString upper(const QString& s) {
    return s.trimmed().toUpper();
}
} // namespace

TFDConnection::TFDConnection(QObject* parent)
    : QObject(parent), d_(std::make_unique<detail::ConnectionPrivate>()) {
    d_->q = this;
    d_->connName = QStringLiteral("zalp-conn-%1").arg(gConnectionSerial.fetchAndAddRelaxed(1));
}

TFDConnection::~TFDConnection() {
    // Close emits signals, and a slot may throw. An exception leaving a destructor would end the
    // program.
    try {
        Close();
    } catch (...) {
    }
}

void TFDConnection::setDatabase(const QString& path) {
    if (Connected())
        Close();
    d_->database = path.trimmed();
}

QString TFDConnection::Database() const {
    return d_->database;
}

void TFDConnection::setParam(const QString& name, const QString& value) {
    const QString key = upper(name);
    // The database path has its own field, so setting it as a parameter also closes an open
    // connection, as setDatabase does.
    if (key == QLatin1String("DATABASE"))
        setDatabase(value);
    else
        d_->params.insert(key, value);
}

QString TFDConnection::Param(const QString& name) const {
    const QString key = upper(name);
    if (key == QLatin1String("DATABASE"))
        return d_->database;
    return d_->params.value(key);
}

bool TFDConnection::isFirebird() const {
    return d_->firebird();
}

// "host:path" needs a host of two characters or more, so "C:\dados" stays a local path.
QString TFDConnection::host() const {
    const int colon = d_->database.indexOf(':');
    if (colon >= 2) {
        // For "servidor/3051:/dados/X.FDB" the colon is at 13 and the slash at 8, which gives the
        // host "servidor". A path without a host falls back to the "Server" parameter.
        QString h = d_->database.left(colon);
        const int slash = h.indexOf('/');
        return slash >= 0 ? h.left(slash) : h;
    }
    return d_->params.value(QStringLiteral("SERVER"));
}

// A port in the path wins over the "Port" parameter, which still applies to "host:path". Zero
// stands for no port, also when the text is not a number, and Open then leaves the driver's
// default.
int TFDConnection::port() const {
    const int colon = d_->database.indexOf(':');
    if (colon >= 2) {
        const QString h = d_->database.left(colon);
        const int slash = h.indexOf('/');
        if (slash >= 0)
            return h.mid(slash + 1).toInt();
    }
    return d_->params.value(QStringLiteral("PORT")).toInt();
}

QString TFDConnection::filePath() const {
    const int colon = d_->database.indexOf(':');
    return colon >= 2 ? d_->database.mid(colon + 1) : d_->database;
}

void TFDConnection::Open() {
    if (Connected())
        return;
    const bool fb = d_->firebird();
    QSqlDatabase db = QSqlDatabase::addDatabase(fb ? "QIBASE" : "QSQLITE", d_->connName);
    if (!db.isValid())
        throw DbError(QStringLiteral("O driver de banco de dados não está disponível."));
    db.setDatabaseName(fb ? filePath() : d_->database);
    if (fb) {
        const QString h = host();
        if (!h.isEmpty())
            db.setHostName(h);
        if (port() > 0)
            db.setPort(port());
        const QString user = Param("User_Name");
        const QString pass = Param("Password");
        db.setUserName(user.isEmpty() ? QString::fromLatin1(DefaultUser) : user);
        db.setPassword(pass.isEmpty() ? QString::fromLatin1(DefaultPassword) : pass);
        QString charset = Param("CharacterSet");
        if (charset.isEmpty())
            charset = QStringLiteral("UTF8");
        QString options = QStringLiteral("ISC_DPB_LC_CTYPE=") + charset;
        if (!Param("Role").isEmpty())
            options += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + Param("Role");
        db.setConnectOptions(options);
    }
    if (!db.open()) {
        // The error is copied while the handle still exists. The handle is then cleared, because
        // Qt requires that no QSqlDatabase copy is in use when a connection is removed. Removal
        // lets a later Open start afresh.
        const DbError e = d_->error(db.lastError(), QString());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d_->connName);
        throw e;
    }
    d_->inTx = false;
    // The connection is already open here, so slots and the callback can run statements. The
    // signal goes out before the callback.
    emit afterConnect();
    if (d_->afterConnect)
        d_->afterConnect(*this);
}

void TFDConnection::Close() {
    // This tests the registration rather than Connected(), so a connection that is registered but
    // no longer open is removed too.
    if (!QSqlDatabase::contains(d_->connName))
        return;
    // Cached queries refer to the connection and must be gone before it is removed.
    d_->clearCache();
    {
        // The inner block destroys this handle before removeDatabase runs.
        QSqlDatabase db = d_->db();
        if (db.isOpen()) {
            if (d_->inTx)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(d_->connName);
    if (d_->inTx) {
        // The flag is cleared before the signal, so a listener that asks InTransaction() gets
        // false.
        d_->inTx = false;
        emit transactionEnded(false);
    }
    emit afterDisconnect();
}

bool TFDConnection::Connected() const {
    return QSqlDatabase::contains(d_->connName) && d_->db().isOpen();
}

bool TFDConnection::InTransaction() const {
    return d_->inTx;
}

void TFDConnection::StartTransaction() {
    d_->requireOpen();
    if (d_->inTx)
        throw DbError(QStringLiteral("Já existe uma transação ativa nesta conexão."));
    d_->clearCache();
    QSqlDatabase db = d_->db();
    if (!db.transaction())
        throw d_->error(db.lastError(), QString());
    d_->inTx = true;
}

void TFDConnection::Commit() {
    d_->requireOpen();
    if (!d_->inTx)
        return;
    d_->clearCache();
    QSqlDatabase db = d_->db();
    const bool ok = db.commit();
    // A failed commit leaves inTx set, so the caller can still call Rollback.
    if (!ok)
        throw d_->error(db.lastError(), QString());
    d_->inTx = false;
    emit transactionEnded(true);
}

void TFDConnection::Rollback() {
    if (!Connected() || !d_->inTx)
        return;
    d_->clearCache();
    QSqlDatabase db = d_->db();
    // Unlike in Commit, the flag is cleared before the outcome is known: even after a failed
    // rollback the object counts as outside a transaction, and listeners are told before the
    // exception is thrown.
    d_->inTx = false;
    const bool ok = db.rollback();
    emit transactionEnded(false);
    if (!ok)
        throw d_->error(db.lastError(), QString());
}

qint64 TFDConnection::ExecSQL(const QString& sql, const QVariantMap& params) {
    d_->requireOpen();
    const detail::ParsedSql parsed = detail::parseSql(sql);
    QVariantMap upperParams;
    for (auto it = params.begin(); it != params.end(); ++it)
        upperParams.insert(it.key().toUpper(), it.value());
    // All names are checked before the statement runs, so a forgotten parameter raises an error
    // instead of being written as null.
    for (const auto& n : parsed.names)
        if (!upperParams.contains(n))
            throw DbError(QStringLiteral("Parâmetro '%1' não informado.").arg(n));
    auto qp = d_->run(parsed, [&](int i) { return upperParams.value(parsed.names[i]); });
    QSqlQuery& q = *qp;
    // Qt reports -1 when the count is unknown, and qMax turns that into 0.
    const qint64 rows = detail::countsRows(sql) && !q.isSelect() ? qMax(0, q.numRowsAffected()) : 0;
    // finish releases the result but keeps the statement prepared, so a cached query can be
    // executed again.
    q.finish();
    return rows;
}

QVariant TFDConnection::ExecSQLScalar(const QString& sql, const QVariantMap& params) {
    d_->requireOpen();
    const detail::ParsedSql parsed = detail::parseSql(sql);
    QVariantMap upperParams;
    for (auto it = params.begin(); it != params.end(); ++it)
        upperParams.insert(it.key().toUpper(), it.value());
    auto qp = d_->run(parsed, [&](int i) { return upperParams.value(parsed.names[i]); });
    QSqlQuery& q = *qp;
    QVariant out;
    if (q.isSelect()) {
        if (q.next()) {
            const QSqlField f = q.record().field(0);
            out = detail::fromDriverValue(q.value(0), f, detail::fieldTypeOf(f, d_->firebird()));
        } else if (q.lastError().isValid()) {
            const DbError e = d_->error(q.lastError(), sql);
            q.finish();
            throw e;
        }
    }
    q.finish();
    return out;
}

void TFDConnection::setAfterConnect(std::function<void(TFDConnection&)> fn) {
    d_->afterConnect = std::move(fn);
}

} // namespace zalp
