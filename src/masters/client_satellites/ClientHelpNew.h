#pragma once
// "Client Help" with a list of chosen clients: the accounts of the client pick list, each row with
// an "Add" button that appends its code to the Client List; "Finish" hands the list back in the
// session's chosen-client slots.

#include <QVariant>
#include <memory>

#include "common/window/pick_dialog.h"

namespace Ui {
class ClientHelpNew;
}

class ClientHelpNew : public kit::PickDialog {
    Q_OBJECT
public:
    explicit ClientHelpNew(QWidget* parent = nullptr);
    ~ClientHelpNew() override;

    // The opener of the table: true when "Finish" handed the list back.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    QString Client;  // out: Enter on a row picks its code (no caller reads it)
    QString v_name;

    void showclient() { refresh(); }
    // "Add" of the grid row: its code joins the Client List.
    void addRow(int row);
    // "Finish": the Client List into the chosen-client slots; true when handed back.
    bool finish();
    QStringList clientList() const;

protected:
    void prepare() override;
    kit::PickList list(const QString* search) override;
    void take(int row) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::ClientHelpNew> ui_;
    bool finished_ = false;
};
