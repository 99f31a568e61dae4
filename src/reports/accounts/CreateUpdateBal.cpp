/*
 * Runs the opening-balance creation on a button click, then shows the last account the run reports
 * and a warning that lists the accounts it skipped.
 */
#include "reports/accounts/CreateUpdateBal.h"

#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "reports/accounts/account_groups_list.h"
#include "ui_CreateUpdateBal.h"

CreateUpdateBal::CreateUpdateBal(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::CreateUpdateBal>()) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui_->Command1, &QPushButton::clicked, this, &CreateUpdateBal::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
}

CreateUpdateBal::~CreateUpdateBal() = default;

CreateUpdateBal* CreateUpdateBal::open(QWidget* parent) { return kit::open<CreateUpdateBal>(parent, kit::mdiChild); }

void CreateUpdateBal::Command1_Click() {
    reports::OpeningBalanceRun run;
    // The run is filled through the reference capture. When runAction returns false, the account
    // box keeps its text and neither message appears.
    if (!kit::runAction(this, [&] { run = reports::CreateOpeningBalances(); })) return;
    ui_->Text1->setText(run.lastAccount);
    // Skipped accounts do not make the run a failure: the warning comes first and the success
    // message follows in both cases.
    if (!run.skipped.isEmpty())
        ui::message(this, QStringLiteral("Message"),
                    QStringLiteral("The \"Op.Balance\" entry of these accounts is not an opening entry and was left as it is: %1")
                        .arg(run.skipped.join(QStringLiteral(", "))),
                    ui::Icon::Warning);
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Balance Updated Successfully!"), ui::Icon::Information);
}
