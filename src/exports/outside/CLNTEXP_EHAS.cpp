/*
 * Exports the client profiles for a range of account opening dates to a file. The constructor
 * fills both dates with today and connects the button to Export, which checks the dates and the
 * path and then leaves the writing to writeClientProfileFile. The success message follows only
 * when the whole action went through.
 */
#include "exports/outside/CLNTEXP_EHAS.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "exports/outside/export_path.h"
#include "exports/outside/id_files.h"
#include "exports/outside/outside_window.h"
#include "ui_CLNTEXP_EHAS.h"

CLNTEXP_EHAS::CLNTEXP_EHAS(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::CLNTEXP_EHAS>()) {
    ui_->setupUi(this);
    kit::selectAllOnFocus(ui_->Text1);
    kit::selectAllOnFocus(ui_->Text3);
    outside::wireExportWindow(this, ui_->Command1, ui_->Command2, Qt::Key_F12, QStringLiteral("&Options"));
    connect(ui_->Command1, &QPushButton::clicked, this, &CLNTEXP_EHAS::Export);
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        ui_->Text3->setToday();
    });
}

CLNTEXP_EHAS::~CLNTEXP_EHAS() = default;

CLNTEXP_EHAS* CLNTEXP_EHAS::open(QWidget* parent) { return kit::open<CLNTEXP_EHAS>(parent, kit::modal); }

void CLNTEXP_EHAS::Export() {
    const common::Session& s = common::session();
    if (kit::runAction(this, [&] {
            // Only the first date is required. An empty Text3 passes the loop below as well, and
            // its date goes to the writer as the box gives it.
            if (ui_->Text1->text().isEmpty())
                throw common::Refusal(QStringLiteral("Validate"), QStringLiteral("A/c Open Date is Missing!"), ui::Icon::Information,
                                      ui_->Text1);
            // The dates are read here, so a text that is no date is refused before anything is written.
            for (kit::DateBox* box : {ui_->Text1, ui_->Text3})
                if (!box->text().isEmpty() && !box->date().isValid())
                    throw common::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, box);
            // Comes before the writer, so a refused path ends the run with nothing written.
            outside::checkExportPath(ui_->Text2->text(), ui_->Text2);
            outside::writeClientProfileFile(s.Con1, s.user, ui_->Text1->date(), ui_->Text3->date(), ui_->Text2->text());
        }))
        outside::exported(this, QStringLiteral("Client Profile Exported Successfully"));
}
