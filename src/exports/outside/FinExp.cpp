/*
 * Exports the journal entries between two dates to a chosen file and shows the count while it
 * runs. Export passes the dates and the path to writeJournalFile and ends with either a success
 * message or a count of 0.
 */
#include "exports/outside/FinExp.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/open.h"
#include "exports/outside/financial_files.h"
#include "exports/outside/outside_window.h"
#include "ui_FinExp.h"

FinExp::FinExp(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FinExp>()) {
    ui_->setupUi(this);
    outside::saveFileButton(ui_->Command3, ui_->Text2);
    outside::wireExportWindow(this, ui_->Command1, ui_->Command2, {});
    connect(ui_->Command1, &QPushButton::clicked, this, &FinExp::Export);
    kit::guarded(this, [this] {
        ui_->DTP1->setDate(kit::today());
        ui_->DTP2->setDate(kit::today());
    });
}

FinExp::~FinExp() = default;

FinExp* FinExp::open(QWidget* parent) { return kit::open<FinExp>(parent, kit::mdiChild); }

void FinExp::Export() {
    const common::Session& s = common::session();
    // The count of this run, also when it writes nothing.
    ui_->Text1->setText(QStringLiteral("0"));
    // The writer reports its count as it goes. A run that fails after reporting 250 would leave
    // 250 in the box, so the else branch sets it back to 0.
    if (kit::runAction(this, [&] {
            outside::writeJournalFile(s.Con1, s.user, ui_->DTP1->date(), ui_->DTP2->date(), ui_->Text2->text(), [this](qint64 n) {
                ui_->Text1->setText(QString::number(n));
                ui_->Text1->repaint();
            });
        }))
        outside::exported(this, QStringLiteral("Financial Exported Successfully"));
    else
        ui_->Text1->setText(QStringLiteral("0"));  // nothing was flagged
}
