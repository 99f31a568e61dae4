/*
 * Exports the clients' deposit balances as on a date to a text file. The constructor proposes the
 * dates and a file name; Export checks them, gathers the window's choices into one request and
 * passes it to writeDepositFile, which reports its progress back through a callback. A refusal at
 * any step skips the success message.
 */
#include "exports/outside/DepositExp.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "exports/outside/deposit_file.h"
#include "exports/outside/export_path.h"
#include "exports/outside/outside_window.h"
#include "platform/ui/widgets.h"
#include "ui_DepositExp.h"

DepositExp::DepositExp(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::DepositExp>()) {
    ui_->setupUi(this);
    kit::selectAllOnFocus(ui_->Text1);
    kit::selectAllOnFocus(ui_->Text2);
    ui::typeCapitals(ui_->Text2);
    // The menu's Export answers F7, the button's caption names F9: both export.
    outside::wireExportWindow(this, ui_->Command2, ui_->Command3, Qt::Key_F9, QStringLiteral("&Options"), QStringLiteral("Export"),
                                     QStringLiteral("Exit"), Qt::Key_F7);
    connect(ui_->Command2, &QPushButton::clicked, this, &DepositExp::Export);
    kit::guarded(this, [this] {
        const QDate today = kit::today();
        // When today is 1 March 2024, the second date becomes 29 February and the file name is
        // made from Fin_Exp01032024.
        ui_->Text1->setDate(today);
        ui_->Text2->setDate(today.addDays(-1));
        ui_->Text3->setText(outside::defaultFile(QStringLiteral("Fin_Exp") + today.toString(QStringLiteral("ddMMyyyy"))));
    });
}

DepositExp::~DepositExp() = default;

DepositExp* DepositExp::open(QWidget* parent) { return kit::open<DepositExp>(parent, kit::mdiChild); }

void DepositExp::Export() {
    const common::Session& s = common::session();
    // Read once, so the check, the writer and the closing message all use the same path.
    const QString path = ui_->Text3->text();
    if (kit::runAction(this, [&] {
            outside::checkExportPath(path, ui_->Text3);
            const QDate asOn = ui_->Text1->date(), previous = ui_->Text2->date();
            // A date that is no date ends the run before any file is made.
            if (!asOn.isValid()) throw common::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->Text1);
            // The previous date may be left empty; only a text that is no date is refused.
            if (!ui_->Text2->text().isEmpty() && !previous.isValid())
                throw common::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->Text2);
            // The values go in by position. Three of them are plain flags, so a changed order
            // would still compile and quietly swap their meaning.
            const outside::DepositRequest r{asOn,
                                            previous,
                                            ui_->Option2->isChecked(),
                                            ui_->Check1->isChecked(),
                                            ui_->Check2->isChecked(),
                                            outside::depositExclusionRule(s.CompanyName)};
            outside::writeDepositFile(s.Con1, s.user, r, path, [this](qint64 n) {
                // The count is painted at once, as the writer is still running when it reports.
                ui_->status->setText(QString::number(n));
                ui_->status->repaint();
            });
        }))
        outside::exported(this, QStringLiteral("Financial Successfully Exorted At ") + path + QStringLiteral(".txt"));
}
