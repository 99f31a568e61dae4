/*
 * Drives the balance export window: choosing a date fills in a default path, and Export checks
 * that path before the balances are written. Nothing is kept outside the widgets, so each run uses
 * the date and path they show at that moment.
 */
#include "exports/outside/FinExport.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/open.h"
#include "exports/outside/export_path.h"
#include "exports/outside/financial_files.h"
#include "exports/outside/outside_window.h"
#include "ui_FinExport.h"

FinExport::FinExport(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FinExport>()) {
    ui_->setupUi(this);
    outside::wireExportWindow(this, ui_->Command2, ui_->Command3, Qt::Key_F9, QStringLiteral("Option"), QStringLiteral("Export"),
                                     QStringLiteral("Exit "));
    connect(ui_->Command2, &QPushButton::clicked, this, &FinExport::Export);
    // Every change of the date puts the default path of the new date back.
    connect(ui_->DTPicker1, &QDateEdit::dateChanged, this, [this](const QDate& d) { ui_->Text3->setText(outside::balanceDefaultPath(d)); });
    kit::guarded(this, [this] {
        const QDate today = kit::today();
        ui_->DTPicker1->setDate(today);
        // Set here as well, because dateChanged stays silent when the box already holds today's
        // date.
        ui_->Text3->setText(outside::balanceDefaultPath(today));
    });
}

FinExport::~FinExport() = default;

FinExport* FinExport::open(QWidget* parent) { return kit::open<FinExport>(parent, kit::mdiChild); }

void FinExport::Export() {
    const common::Session& s = common::session();
    const QString path = ui_->Text3->text();
    if (kit::runAction(this, [&] {
            // The check looks at the path without its ending; writeBalanceFile adds ".txt" itself,
            // so "/out/fin" becomes "/out/fin.txt", the name the message shows.
            outside::checkExportPath(path, ui_->Text3);
            outside::writeBalanceFile(s.Con1, s.user, ui_->DTPicker1->date(), path);
        }))
        outside::exported(this, QStringLiteral("Financial Successfully Exorted At ") + path + QStringLiteral(".txt"));
}
