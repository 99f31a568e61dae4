#pragma once
// The small parameter windows without their windows: posting switches, margin switches,
// contract-note details, trade-import settings, mandatory client fields and branch export.
// Each save writes only the values that differ from what was loaded; it is refused (kit::Refusal)
// when none differs and when no row took it.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "common/window/action.h"
#include "params/exchange_rows.h"

namespace params {

// Values shown by a window, in the order of its column list.
using Values = QStringList;

// A refusal of a save: the message and the control that takes the focus.
struct Problem {
    QString control;
    QString text;
};

// The refusal of a save in which no value differs from what was loaded.
kit::Refusal nothingChanged();

// Sets the changed columns of one row (`write`), after comparing loaded and shown values;
// throws kit::Refusal when nothing changed or the row to change is missing.
void saveChanged(const QStringList& columns, const Values& loaded, const Values& now,
                  const std::function<int(const ColumnValues&)>& write, const QString& rowName);

// Posting switches: BROKONINTEXAS, NSETAXONINTEXAS, STAMPONINTEXAS, FOSTAMPINTAXMST.
const QStringList& postingColumns();
std::optional<Values> LoadPostingSwitches(const QString& exchange);  // nulls read "Y", "Y", "Y", "N"
void SavePostingSwitches(const QString& exchange, const Values& loaded, const Values& now);

// Margin switches: ILQ_SCRIP, EXCL_ELM (nulls read "N").
void AddMarginColumns();
const QStringList& marginColumns();
std::optional<Values> LoadMarginSwitches(const QString& exchange);
void SaveMarginSwitches(const QString& exchange, const Values& loaded, const Values& now);

// Contract-note details: ten columns of PARA, then four of PARAMETERS, common to all exchanges.
void AddContractNoteColumns();
const QStringList& contractNoteParaColumns();
const QStringList& contractNoteParametersColumns();
Values LoadContractNoteDetails();  // 14 texts, nulls empty
void SaveContractNoteDetails(const Values& loaded, const Values& now);

// Trade-import settings: FOCMID, NSETRDID (PARA row), FOPROCODE, FOBROKONIMP (PARAMETERS row).
std::optional<Values> LoadTradeImportSettings(const QString& exchange);  // null FOBROKONIMP reads "N"
std::optional<Problem> CheckTradeImportSettings(const Values& now);     // "Invalid Code"
void SaveTradeImportSettings(const QString& exchange, const Values& loaded, const Values& now);

// Mandatory client fields: the ten flags of PARTYMANDATORY with a tick box, "Y" or "N".
const QStringList& mandatoryColumns();
Values LoadMandatoryFields();  // a null ticks every box but PAN_DUP; throws when there is no row
void SaveMandatoryFields(const Values& loaded, const Values& now);

// Branch export: BRANCHDBS, BGLOBALFOLDER, BDATAFOLDER of PARA.
Values LoadBranchExport();
std::optional<Problem> CheckBranchExport(const Values& now);
void SaveBranchExport(const Values& loaded, const Values& now);  // stored trimmed

}  // namespace params
