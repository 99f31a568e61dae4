#pragma once
// "Pledge Management": on "Allocation" the clients' holdings in the beneficiary account that the
// chosen bank accepts, allocated against their debit balances and saved as the day's pledge rows;
// on "Editing" the day's pledged value per scrip, of which a required fund stays pledged. Nothing
// opens it but its name in the opener table.

#include <QWidget>
#include <memory>

#include "holdings/depository/pledge.h"

namespace Ui {
class FrmPledgeManagement;
}
class QTableWidgetItem;

class FrmPledgeManagement : public QWidget {
    Q_OBJECT
public:
    explicit FrmPledgeManagement(QWidget* parent = nullptr);
    ~FrmPledgeManagement() override;
    static FrmPledgeManagement* open(QWidget* parent);

    // Window state.
    QString PledgeBankCode, BeneAcNo, BeneClientCode;

    void ShowAllocation();
    void AutoAllocateAllocation();
    void SaveAllocation();
    void ShowEditing();
    void AutoAllocateEditing();
    void SaveEditing();

private:
    void bankChosen();
    void beneChosen();
    void trfQtyChanged(QTableWidgetItem* item);
    QList<depository::AllocationRow> allocationRows() const;
    void fillAllocation(const QList<depository::AllocationRow>& rows);
    QList<depository::EditingRow> editingRows() const;
    void fillEditing(const QList<depository::EditingRow>& rows);

    std::unique_ptr<Ui::FrmPledgeManagement> ui_;
    bool filling_ = false;
};
