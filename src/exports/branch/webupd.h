#pragma once
// "Incremental Data Export": the branch group, the sections with their from-dates and the dumps
// of the export schema for the branch installations. Off the menus (the main window's procedure
// is bound to no item): opened through the opener table.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "exports/branch/branch_dump.h"

class QCheckBox;
class QLineEdit;

namespace Ui {
class webupd;
}

class webupd : public QDialog {
    Q_OBJECT
public:
    explicit webupd(QWidget* parent = nullptr);
    ~webupd() override;
    static webupd* open(QWidget* parent);

    // "&Update": the run for the branch group shown; true when its dump was written.
    bool Update();
    // The hidden second "&Update": the run for the group shown, or for each group of the list.
    void BatchUpdate();
    // "&Export Only": the export schema as it is, not waited for.
    void ExportOnly();
    // "&View Log": the log of "&Export Only".
    void ViewLog();
    // The hidden "&Financial && Voucher": the full ledger and vouchers, not waited for.
    void FinancialAndVoucher();
    // Menu "Batch Export": the branch picker fills the branch list.
    void BatchExport();
    // Fills the branch list with the groups and "All", shown.
    void setBranches(const QStringList& groups);

    // The dump tool to use; empty: the server's own (a stand-in for tests).
    QString dumpProgram;
    // The dump not waited for, while it runs (or last ran).
    const exports::branch::DumpJob* backgroundDump() const { return background_.get(); }

private:
    void buildSections();
    void copyMasterDate();
    exports::branch::Request request() const;
    bool waitForDump(exports::branch::DumpJob& job);
    // A dump that runs beside the window, under the export lock: `prepare` copies what it needs
    // and says what to dump.
    void dumpBesideTheWindow(const std::function<exports::branch::DumpSpec(const QSqlDatabase&)>& prepare);
    void refuseWhileDumping() const;
    void showStep(const QString& step);
    QCheckBox* check(const QString& name) const;
    QLineEdit* dateBox(const QString& name) const;

    std::unique_ptr<Ui::webupd> ui_;
    QString folder_;
    std::unique_ptr<exports::branch::DumpJob> background_;
    bool dumping_ = false;
    bool loaded_ = false;  // the folder and the export schema were read at opening
};
