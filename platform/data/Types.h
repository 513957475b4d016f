#pragma once
// Enumerations shared by fields, data sets, queries, client data sets and providers.

namespace zalp {

enum TFieldType {
    ftUnknown,
    ftString,
    ftFixedChar,
    ftWideString,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftWord,
    ftAutoInc,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftFMTBcd,
    ftDate,
    ftTime,
    ftDateTime,
    ftTimeStamp,
    ftBlob,
    ftMemo,
    ftWideMemo,
    ftGraphic,
    ftBytes,
    ftDataSet,
};

// True for the types held as zalp::Currency.
constexpr bool isCurrencyType(TFieldType t) {
    return t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}
constexpr bool isIntegerType(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}
constexpr bool isStringType(TFieldType t) {
    return t == ftString || t == ftFixedChar || t == ftWideString || t == ftMemo || t == ftWideMemo;
}
constexpr bool isBlobType(TFieldType t) {
    return t == ftBlob || t == ftMemo || t == ftWideMemo || t == ftGraphic || t == ftBytes;
}

// dsNewValue: a provider is writing a row; fields read and set that row's values directly
// (OldValue gives the original ones).
enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

// Locate and Lookup options, combined with |.
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// How a field takes part in the statements a provider or cached update writes.
enum TProviderFlag : unsigned { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4, pfHidden = 8 };
using TProviderFlags = unsigned;

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateMode { upWhereAll, upWhereChanged, upWhereKeyOnly };

// What a reconcile or update-error handler decides for a failed row.
enum TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };

} // namespace zalp
