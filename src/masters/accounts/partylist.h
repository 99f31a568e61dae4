#pragma once
// "Client Master Printing": the account list of the client master with its brokerage slabs, in
// the viewer of the window; printed through the site's script or exported to report.txt.

#include <QDialog>
#include <memory>
#include <optional>

#include "common/output/report_output.h"

namespace Ui {
class partylist;
}

class partylist : public QDialog {
    Q_OBJECT
public:
    explicit partylist(QWidget* parent = nullptr);
    ~partylist() override;
    // Off the menus: the opener table shows it (modeless).
    static partylist* open(QWidget* parent);

    // Each returns true when it ran to its end.
    bool Show();
    bool DosPrint();
    bool Export();

private:
    // The text export of the last shown report (party_exp); throws when none was shown.
    void party_exp();
    std::unique_ptr<Ui::partylist> ui_;
    std::optional<common::PreparedReport> report_;
};
