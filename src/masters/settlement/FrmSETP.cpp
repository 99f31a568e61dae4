#include "masters/settlement/FrmSETP.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>

#include "common/db_helpers.h"
#include "common/text_helpers.h"
#include "masters/settlement/calendar_import.h"
#include "masters/settlement/window_helpers.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_FrmSETP.h"

using namespace settlement;

FrmSETP::FrmSETP(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmSETP>()) {
    ui_->setupUi(this);
    setModal(true);
    auto* menu = new QMenuBar(this);
    layout()->setMenuBar(menu);
    QMenu* options = menu->addMenu(QStringLiteral("&Options"));
    options->addAction(QStringLiteral("Import"), QKeySequence(Qt::Key_F9), this, [this] { Import(); });
    options->addAction(QStringLiteral("Exit"), this, [this] { reject(); });
    ui_->optNse->setChecked(true);
    ui::enableEnterMovesNext(this);
    connect(ui_->cmdImport, &QPushButton::clicked, this, &FrmSETP::Import);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->cmdBrowse, &QToolButton::clicked, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Settlement File"));
        if (!path.isEmpty()) ui_->txtFileName->setText(path);
    });
    onFocusIn(ui_->txtStartDate, [this] { common::SelectAllText(ui_->txtStartDate); });
    onFocusOut(ui_->txtStartDate, [this] { common::CheckDateBox(ui_->txtStartDate); });
    guarded(this, [this] { ui_->txtStartDate->setText(common::GetServerDateText()); });
}

FrmSETP::~FrmSETP() = default;

void FrmSETP::Import() {
    if (ui_->optNse->isChecked())
        NSE_Import();
    else
        BSE_SETT_IMPORT();
}

void FrmSETP::NSE_Import() { run(true); }
void FrmSETP::BSE_SETT_IMPORT() { run(false); }

void FrmSETP::run(bool nse) {
    const QString path = ui_->txtFileName->text();
    if (path.isEmpty()) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Please Specify The File Name"), ui::Icon::Warning);
        ui_->txtFileName->setFocus();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("File Doesn't Exist"), ui::Icon::Warning);
        return;
    }
    ui_->lblRecords->setText(QStringLiteral("0"));
    try {
        ui::WaitCursor wait;
        const CalendarCheck check = CheckCalendarFile(files::readAnsiLines(path),
                                                      nse ? CalendarExchange::Nse : CalendarExchange::Bse,
                                                      dateOf(ui_->txtStartDate->text()));
        if (!check.error.isEmpty()) {
            ui::message(this, QString(), check.error + QStringLiteral("\n\nNothing has been imported."), ui::Icon::None);
            return;
        }
        ApplyCalendar(check.records);
        ui_->lblRecords->setText(QString::number(check.records.size()));
    } catch (const std::exception& e) {
        common::ShowDbError(e, this);
        return;
    }
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Settlement File Imported Successfully"));
}
