#pragma once
// The step records of "Start Updation": step number, dictionary test and statement(s), held as one
// table in run order and read by the runner (installer.cpp).

#include <QString>
#include <vector>

#include "schema/installer/installer.h"

namespace schema {

// One record of the table. Kinds (the test each one makes before its statement):
//   T table (columns)          create the table when missing
//   A table column type [DEFAULT x]   add the column when missing
//   M table column type        the column holds at least that type (added when missing)
//   N table column             allow nulls when the column is NOT NULL
//   D table column             drop the column when present
//   C table select             create the table as an empty copy when missing
//   K table select             create the table as a copy with rows when missing
//   I index table columns      create the index when missing
//   Q select                   the records marked grouped run when the select returns no row
//   X name [args]              a test (or, grouped, an action) written in C++
//   S sql                      a statement with no test (data fixes that select only the rows
//                              that still need them)
//   F name                     a database function, replaced when missing or different
// A record marked grouped (written "+K") runs only when the last test record found its object
// missing (or when that test itself failed).
struct StepRecord {
    Phase phase = Phase::Install;
    int number = 0;  // 0: no number set
    bool grouped = false;
    char kind = 'S';
    QString name;    // table, index or function
    QString column;  // column, or the table of an index
    QString text;    // type, column list, select, statement or arguments
    QString defaultSql;
};

// Every record of the three runs, in run order.
const std::vector<StepRecord>& stepTable();

// The database functions of the schema (fpround and the FIFO matching), by name: the body that
// goes between the $$ marks and the header before it.
struct FunctionText {
    QString name;
    QString header;  // "CREATE OR REPLACE FUNCTION {o}.name(args) RETURNS ... LANGUAGE plpgsql"
    QString body;
};
const std::vector<FunctionText>& functionTexts();

}  // namespace schema
