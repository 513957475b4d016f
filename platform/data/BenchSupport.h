#pragma once
// For the benchmarks only: the raw Qt SQL paths the data layer is measured against, kept here
// so that no other folder includes Qt SQL.

#include <QString>
#include <QVariantList>

namespace zalp {
class TFDConnection;
}

namespace zalp::bench {

// Runs the query forward-only and reads every column of every row; returns the row count.
qint64 rawIterate(TFDConnection& conn, const QString& sql);
// Prepares the positional insert once and runs it `rows` times with values from makeRow.
void rawInsertLoop(TFDConnection& conn, const QString& sql, int rows,
                   QVariantList (*makeRow)(int row));

} // namespace zalp::bench
