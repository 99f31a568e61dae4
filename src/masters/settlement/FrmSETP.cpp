#include "masters/settlement/FrmSETP.h"

#include <QFileInfo>

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "masters/settlement/calendar_import.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "ui_FrmSETP.h"

using namespace settlement;

FrmSETP::FrmSETP(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::FrmSETP>()) {
    ui_->setupUi(this);
    ui_->optNse->setChecked(true);
    // "Records" is a label of its own: the whole file is checked before anything is written, so
    // there is no running count to show.
    Controls c;
    c.file = ui_->txtFileName;
    c.browse = ui_->cmdBrowse;
    c.date = ui_->txtStartDate;
    c.import = ui_->cmdImport;
    c.exit = ui_->cmdExit;
    bindImport(c);
    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->txtStartDate);
}

FrmSETP::~FrmSETP() = default;

void FrmSETP::runImport(const std::function<void(qint64)>&) {
    if (ui_->optNse->isChecked())
        NSE_Import();
    else
        BSE_SETT_IMPORT();
}

void FrmSETP::NSE_Import() { run(CalendarExchange::Nse); }
void FrmSETP::BSE_SETT_IMPORT() { run(CalendarExchange::Bse); }

void FrmSETP::run(CalendarExchange exchange) {
    const QString path = ui_->txtFileName->text();
    if (path.isEmpty())
        throw kit::Refusal(QStringLiteral("Message"), QStringLiteral("Please Specify The File Name"), ui::Icon::Warning,
                           ui_->txtFileName);
    if (!QFileInfo(path).isFile())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("File Doesn't Exist"), ui::Icon::Warning);
    ui_->lblRecords->setText(QStringLiteral("0"));
    const CalendarCheck check =
        CheckCalendarFile(files::readAnsiLines(path), exchange, common::dateOf(ui_->txtStartDate->text()));
    if (!check.error.isEmpty())
        throw kit::Refusal(QString(), check.error + QStringLiteral("\n\nNothing has been imported."), ui::Icon::None);
    ApplyCalendar(check.records);
    ui_->lblRecords->setText(QString::number(check.records.size()));
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Settlement File Imported Successfully"));
}
