/*
 * Turns the changed rows of a data set into INSERT, UPDATE and DELETE statements and runs them on
 * a connection. configure has to come first, because it sets the connection, data set, table, keys
 * and mode that the rest reads. apply walks the change log inside a transaction and passes a
 * RowChange per record to write, while writeNow hands write a single row directly. write signals
 * failure by throwing DbError, which apply retries, counts or turns into a full rollback, guided
 * by the hooks. Rows applied inside a transaction the caller owns stay marked until that
 * transaction ends.
 */
#include "platform/data/UpdateWriter.h"

#include "platform/data/Abort.h"
#include "platform/data/Connection.h"
#include "platform/data/ConnectionPrivate.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/RecordStore.h"
#include "platform/data/ValueCompare.h"

#include <QRegularExpression>
#include <algorithm>

namespace zalp::detail {

// Takes the name after the first FROM that is followed by one: "SELECT * FROM Clientes c" gives
// Clientes. A quoted name keeps its quotes so it can be put back into SQL unchanged. Without a
// match the result is empty, which write refuses with a DbError.
QString UpdateWriter::tableFromSql(const QString& sql) {
    static const QRegularExpression re(QStringLiteral(R"(\bFROM\s+("[^"]+"|[A-Za-z_$][\w$]*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

void UpdateWriter::configure(TFDConnection* conn, TDataSet& ds, const QString& selectSql,
                             const QString& tableName, const QString& keyFields, TUpdateMode mode) {
    conn_ = conn;
    ds_ = &ds;
    table_ = tableName.isEmpty() ? tableFromSql(selectSql) : tableName;
    keys_ = keyFields.split(';', Qt::SkipEmptyParts);
    // "ID; ANO" splits into "ID" and " ANO"; untrimmed, the second would not match its field name
    // in isKey.
    for (auto& k : keys_)
        k = k.trimmed();
    mode_ = mode;
}

// Either source is enough: the field's own pfInKey flag or the key list given to configure,
// compared without case.
bool UpdateWriter::isKey(const TField& f) const {
    if (f.ProviderFlags & pfInKey)
        return true;
    for (const auto& k : keys_)
        if (k.compare(f.FieldName(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A field is written when it is a data field of the update table with pfInUpdate.
bool UpdateWriter::inWrite(const TField& f) const {
    // pfInUpdate is not tested here but in write, since a field that may not be updated can still
    // serve in the WHERE.
    if (f.FieldKind() != fkData || f.slot() < 0)
        return false;
    // An Origin such as CLIENTES.NOME is cut at the first dot and its table compared with table_,
    // which leaves out fields joined in from other tables. A field with no Origin is taken as
    // belonging to the table.
    if (!f.Origin.isEmpty() &&
        f.Origin.section('.', 0, 0).compare(QString(table_).remove('"'), Qt::CaseInsensitive) != 0)
        return false;
    return true;
}

void UpdateWriter::write(const RowChange& ch) {
    if (table_.isEmpty())
        throw DbError(QStringLiteral("Não foi possível determinar a tabela a atualizar."));
    QString sql;
    std::vector<QVariant> params; // in the order of the :P<n> names
    QStringList cols, holders, sets, where;
    const auto& values = *ch.values;
    int n = 0;
    // Adds a value and returns its placeholder, so each call must match one place in the SQL, in
    // text order. Changing NAME to 'B' where ID is 7 gives "SET NAME = :P0 WHERE ID = :P1" with
    // params {'B', 7}.
    auto param = [&](const QVariant& v) {
        const QString name = QStringLiteral("P%1").arg(n++);
        params.push_back(v);
        return QLatin1Char(':') + name;
    };
    auto whereFor = [&](const TField& f, const QVariant& old) {
        // In SQL "= NULL" matches no row, so a null old value needs IS NULL and takes no
        // parameter.
        if (old.isNull())
            where << f.FieldName() + QStringLiteral(" IS NULL");
        else
            where << f.FieldName() + QStringLiteral(" = ") + param(old);
    };
    const auto& fields = ds_->Fields();
    if (ch.kind == ukInsert) {
        for (TField* f : fields) {
            if (!inWrite(*f) || !(f->ProviderFlags & pfInUpdate))
                continue;
            const QVariant& v = values[size_t(f->slot())];
            // A null column is left out of the INSERT, so a default defined in the database still
            // applies.
            if (v.isNull())
                continue;
            cols << f->FieldName();
            holders << param(v);
        }
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table_, cols.join(QStringLiteral(", ")), holders.join(QStringLiteral(", ")));
    } else {
        // Without separate old values the current ones locate the row.
        const auto& old = ch.old ? *ch.old : values;
        if (ch.kind == ukModify) {
            for (TField* f : fields) {
                if (!inWrite(*f) || !(f->ProviderFlags & pfInUpdate))
                    continue;
                const size_t s = size_t(f->slot());
                // sameValue is case-sensitive here, so changing "ana" to "Ana" still counts as a
                // change and is written.
                if (old[s].isNull() == values[s].isNull() && sameValue(old[s], values[s]))
                    continue;
                sets << f->FieldName() + QStringLiteral(" = ") + param(values[s]);
            }
            // Nothing differs, so no statement is run and the row counts as written; an UPDATE
            // with an empty SET would not be valid SQL.
            if (sets.isEmpty())
                return;
        }
        bool anyKey = false;
        for (TField* f : fields) {
            if (!inWrite(*f))
                continue;
            const size_t s = size_t(f->slot());
            const bool key = isKey(*f);
            anyKey = anyKey || key;
            // Keys go into the WHERE in each mode. upWhereAll adds the old value of the pfInWhere
            // fields that are not blobs, and upWhereChanged adds just those whose value changed,
            // so an edit by another user to one of these fields makes the statement match no row.
            bool use = key;
            if (mode_ == upWhereAll)
                use = key || (f->ProviderFlags & pfInWhere && !isBlobType(f->DataType()));
            else if (mode_ == upWhereChanged)
                use = key ||
                      (f->ProviderFlags & pfInWhere && !isBlobType(f->DataType()) &&
                       ch.kind == ukModify &&
                       !(old[s].isNull() == values[s].isNull() && sameValue(old[s], values[s])));
            if (use)
                whereFor(*f, old[s]);
        }
        // In this mode the keys are the sole source of conditions, so with none the WHERE would be
        // empty.
        if (!anyKey && mode_ == upWhereKeyOnly)
            throw DbError(QStringLiteral("A tabela %1 não tem campos-chave definidos para a "
                                         "atualização.")
                              .arg(table_));
        if (ch.kind == ukModify)
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(table_, sets.join(QStringLiteral(", ")),
                           where.join(QStringLiteral(" AND ")));
        else
            sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                      .arg(table_, where.join(QStringLiteral(" AND ")));
    }
    // Statements repeat row after row: parsed once, prepared once per transaction.
    auto it = parsed_.find(sql);
    if (it == parsed_.end())
        it = parsed_.insert(sql, parseSql(sql));
    const ParsedSql& parsed = it.value();
    auto q = conn_->d()->run(parsed, [&](int i) { return params[size_t(i)]; });
    // An INSERT that did not throw counts as one row. For the other kinds a negative count is
    // treated as zero, and so as a row not found.
    const qint64 rows = ch.kind == ukInsert ? 1 : qMax(0, q->numRowsAffected());
    q->finish();
    if (ch.kind != ukInsert && rows == 0)
        throw DbError(QStringLiteral("O registro não foi encontrado ou foi alterado por outro "
                                     "usuário (tabela %1).")
                          .arg(table_));
}

// Here rec still holds the values from before the change and the new ones come in separately, so
// call it before copying them into the record. apply works the other way round: rec->values are
// the new ones and rec->original the old.
void UpdateWriter::writeNow(Record* rec, TUpdateKind kind, const std::vector<QVariant>& values) {
    RowChange ch;
    ch.kind = kind;
    ch.values = &values;
    ch.old = rec ? &rec->values : nullptr;
    write(ch);
}

void UpdateWriter::savepoint(const QString& name) {
    conn_->ExecSQL(QStringLiteral("SAVEPOINT ") + name);
}
void UpdateWriter::rollbackTo(const QString& name) {
    conn_->ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
}
void UpdateWriter::release(const QString& name) {
    // ONLY limits Firebird's release to the named savepoint, leaving later ones alone.
    conn_->ExecSQL(conn_->isFirebird() ? QStringLiteral("RELEASE SAVEPOINT %1 ONLY").arg(name)
                                       : QStringLiteral("RELEASE SAVEPOINT %1").arg(name));
}

int UpdateWriter::apply(int maxErrors) {
    // Decides how the call ends: a transaction started here is committed or rolled back here,
    // while one already open is left to its owner.
    const bool ownTx = !conn_->InTransaction();
    if (ownTx)
        conn_->StartTransaction();
    int errors = 0;
    firstError_.clear();
    std::vector<Record*> done;
    std::vector<Record*> cancelled;
    bool aborted = false;
    try {
        savepoint(QStringLiteral("ZALP_APPLY"));
        for (Record* rec : ds_->changedRecords()) {
            if (rec->applied)
                continue;
            const TUpdateKind kind = rec->status == usInserted  ? ukInsert
                                     : rec->status == usDeleted ? ukDelete
                                                                : ukModify;
            int attempts = 0;
            ds_->beginApplyRow(rec);
            for (;;) {
                // A statement fails as a whole; the row savepoint is only needed when event
                // handlers may run statements of their own around it.
                const bool rowSavepoint = bool(beforeRow) || bool(afterRow);
                if (rowSavepoint)
                    savepoint(QStringLiteral("ZALP_ROW"));
                try {
                    bool applied = false;
                    if (beforeRow)
                        beforeRow(rec, kind, applied);
                    // A beforeRow hook that sets applied has stored the row by its own means;
                    // write is skipped, but afterRow still runs and the row still joins done.
                    if (!applied) {
                        RowChange ch;
                        ch.kind = kind;
                        ch.values = &rec->values;
                        ch.old = rec->original ? rec->original.get() : &rec->values;
                        write(ch);
                    }
                    if (afterRow)
                        afterRow(rec, kind);
                    if (rowSavepoint)
                        release(QStringLiteral("ZALP_ROW"));
                    done.push_back(rec);
                    break;
                } catch (const DbError& e) {
                    if (rowSavepoint)
                        rollbackTo(QStringLiteral("ZALP_ROW"));
                    const TReconcileAction act = onError ? onError(rec, kind, e) : raSkip;
                    // The limit counts tries, not retries: nine failures lead to another attempt
                    // and the tenth is recorded as an error, so a handler that keeps answering
                    // raCorrect cannot loop forever.
                    if ((act == raCorrect || act == raRefresh) && ++attempts < 10)
                        continue; // the handler fixed the values: try the row again
                    if (errors == 0)
                        firstError_ = e.message();
                    ++errors;
                    if (act == raCancel)
                        cancelled.push_back(rec);
                    if (act == raAbort)
                        aborted = true;
                    break;
                } catch (const EAbort&) {
                    // EAbort stops the whole apply without asking onError, and firstError_ is not
                    // set by it.
                    if (rowSavepoint)
                        rollbackTo(QStringLiteral("ZALP_ROW"));
                    aborted = true;
                    ++errors;
                    break;
                }
            }
            ds_->endApplyRow();
            if (aborted || (maxErrors >= 0 && errors > maxErrors))
                break;
        }
        // With maxErrors 2 the third failure undoes everything; with 0 the first one does; a
        // negative limit lets the good rows through however many fail.
        if (aborted || (maxErrors >= 0 && errors > maxErrors)) {
            rollbackTo(QStringLiteral("ZALP_APPLY"));
            // The rollback took these rows out of the database too, so they must stay in the
            // change log.
            done.clear();
        }
        // Rolling back to a savepoint keeps it in existence, so it is released on both paths.
        release(QStringLiteral("ZALP_APPLY"));
        if (ownTx)
            conn_->Commit();
    } catch (...) {
        ds_->endApplyRow();
        if (ownTx)
            conn_->Rollback();
        throw;
    }
    // Cancelled rows go back to what they were before the change.
    for (Record* rec : cancelled)
        ds_->revertChange(rec);
    std::vector<Record*> applied;
    for (Record* rec : done)
        if (rec)
            applied.push_back(rec);
    if (ownTx) {
        // Accepted only after Commit has succeeded; if it throws, the change log is still whole.
        for (Record* rec : applied)
            ds_->acceptChange(rec);
        ds_->rebuildView(true);
        return errors;
    }
    // In the caller's transaction: the rows leave the log when it commits and come back
    // to it when it rolls back, so the log always matches the database.
    std::vector<qint64> ids;
    for (Record* rec : applied) {
        rec->applied = true;
        ids.push_back(rec->id);
    }
    if (!ids.empty()) {
        std::shared_ptr<RecordStore> store = ds_->store();
        TDataSet* ds = ds_;
        // The lambda keeps the store alive through the shared pointer and finds rows by id,
        // because a Record pointer could be stale by the time the transaction ends. With ds as
        // context, Qt drops the connection if the data set is destroyed first.
        QObject::connect(
            conn_, &TFDConnection::transactionEnded, ds,
            [store, ids, ds](bool committed) {
                // Gathered first because store->remove below changes the records being walked.
                std::vector<Record*> recs;
                for (auto& r : store->records)
                    if (r->applied && std::find(ids.begin(), ids.end(), r->id) != ids.end())
                        recs.push_back(r.get());
                for (Record* r : recs) {
                    if (!committed) {
                        r->applied = false;
                    } else if (r->status == usDeleted) {
                        store->remove(r);
                    } else {
                        r->original.reset();
                        r->status = usUnmodified;
                        r->changeSeq = 0;
                        r->applied = false;
                    }
                }
                ++store->version;
                if (ds->store() == store && ds->Active())
                    ds->rebuildView(true);
            },
            Qt::SingleShotConnection);
    }
    ds_->rebuildView(true);
    return errors;
}

} // namespace zalp::detail
