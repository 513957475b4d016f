/*
 * Runs SQL straight through QSqlQuery on a connection's own database handle, bypassing the data
 * set classes, to give timings to compare with. Failures are thrown as the connection's own error
 * type.
 */
#include "platform/data/BenchSupport.h"

#include "platform/data/ConnectionPrivate.h"

#include <QSqlRecord>

namespace zalp::bench {

qint64 rawIterate(TFDConnection& conn, const QString& sql) {
    QSqlQuery q(conn.d()->db());
    // Has to be set before exec to take effect.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(sql))
        throw conn.d()->error(q.lastError(), sql);
    const int n = q.record().count();
    qint64 rows = 0;
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            (void)q.value(i);
        ++rows;
    }
    return rows;
}

void rawInsertLoop(TFDConnection& conn, const QString& sql, int rows,
                   QVariantList (*makeRow)(int row)) {
    QSqlQuery q(conn.d()->db());
    if (!q.prepare(sql))
        throw conn.d()->error(q.lastError(), sql);
    for (int r = 0; r < rows; ++r) {
        const QVariantList values = makeRow(r);
        // Values are bound by position, so makeRow must return them in placeholder order.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw conn.d()->error(q.lastError(), sql);
    }
}

} // namespace zalp::bench
