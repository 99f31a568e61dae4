#pragma once
// "Branch UserId List": the terminal user ids of the branch-id map of one record type, searched
// by the start of the id, sorted by a click on a heading. A list only: it hands nothing back.

#include <QDialog>
#include <memory>

namespace Ui {
class useridhelp;
}

class useridhelp : public QDialog {
    Q_OBJECT
public:
    useridhelp(QWidget* parent, const QString& recordType);
    ~useridhelp() override;
    // Modal, with the record type chosen in the branch-id window ("" the branch ids).
    static void open(QWidget* parent, const QString& recordType);

    QString v_type;  // in
    void ShowList();

private:
    std::unique_ptr<Ui::useridhelp> ui_;
};
