#pragma once
// The client utilities' suite: the satellites' company database with the pending clients, the
// client log and the tables the merge and the reports touch emptied for each test.

#include "satellites_fixture.h"

namespace satellitestest {

class UtilitiesSuite : public SatellitesSuite {
protected:
    void SetUp() override {
        SatellitesSuite::SetUp();
        for (const char* table : {"PARTYMST_PENDING", "PARTYMST_LOG", "BRANCHMST_SUB", "BALANCEFILE"}) sql("DELETE FROM " + t(table));
        common::session().MachineIp = "10.0.0.7";
    }

    // A row of the table from column names and values.
    static void insert(const char* table, const QVariantMap& values) {
        QStringList names, marks;
        QVariantList args;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << it.key();
            marks << "?";
            args << it.value();
        }
        sql("INSERT INTO " + t(table) + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", args);
    }
    static int count(const QString& fromWhere, const QVariantList& args = {}) {
        return db::scalar(db(), "SELECT count(*) FROM " + fromWhere, args).toInt();
    }
};

}  // namespace satellitestest
