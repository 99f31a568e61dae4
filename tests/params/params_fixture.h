#pragma once
// A company with the further exchanges switched on, a few account codes, and the administrator
// logged in on the toolbar's NFO.

#include <QString>
#include <QVariantList>

#include "support/db_fixture.h"

namespace paramstest {

class ParamsSuite : public testsupport::DbSuite {
protected:
    void SetUp() override;
    void TearDown() override;

    static QString t(const QString& table);
    static void sql(const QString& statement, const QVariantList& args = {});
    // The first value of the query as the windows show it ("" for null, dates dd-MM-yyyy).
    static QString value(const QString& query, const QVariantList& args = {});
    // A column of an exchange's row in PARA/PARA_FIXES or PARAMETERS/PARAMETERS_FIXES.
    static QString paraValue(const QString& exchange, const QString& column);
    static QString parametersValue(const QString& exchange, const QString& column);
};

}  // namespace paramstest
