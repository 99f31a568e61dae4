#pragma once
// "Branch Id Maintenance" (menu "UserId Maintenance"): the rows of the terminal and client-id map
// of one record type and exchange, added, changed and deleted one at a time.

#include <QWidget>
#include <memory>
#include <optional>

#include "trades/utilities/branch_ids.h"

namespace Ui {
class cruser;
}

class cruser : public QWidget {
    Q_OBJECT
public:
    explicit cruser(QWidget* parent = nullptr);
    ~cruser() override;

    static cruser* open(QWidget* parent);

    void Add();
    void Change();
    void Delete();
    // The branch user-id list of the chosen record type, modally.
    void List();
    // The record type the list was last shown with ("" for terminal rows).
    const QString& v_type() const { return v_type_; }

private:
    QString recordType() const;  // of the option chosen; empty when none is
    bool optionChosen() const;
    trades::utilities::BranchRow typed() const;
    void showRows();
    void rowPicked(int row);
    void clearBoxes();

    std::unique_ptr<Ui::cruser> ui_;
    QList<trades::utilities::BranchRow> rows_;
    std::optional<trades::utilities::BranchRow> picked_;  // the row the boxes show, for Change and Delete
    QString v_type_;
};
