#include "masters/settlement/FrmSettleMentPrint.h"

#include <QAction>
#include <QMenuBar>

#include "common/db_helpers.h"
#include "common/session.h"
#include "common/text_helpers.h"
#include "masters/settlement/settlement_schedule.h"
#include "masters/settlement/window_helpers.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_FrmSettleMentPrint.h"

using namespace settlement;

FrmSettleMentPrint::FrmSettleMentPrint(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmSettleMentPrint>()) {
    ui_->setupUi(this);
    auto* menu = new QMenuBar(this);
    layout()->setMenuBar(menu);
    QMenu* option = menu->addMenu(QStringLiteral("Option"));
    option->addAction(QStringLiteral("View"), QKeySequence(Qt::Key_F11), this, [this] { View(); });
    option->addAction(QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12), this, [this] { DosPrint(); });
    option->addAction(QStringLiteral("Export"), QKeySequence(Qt::Key_F7), this, [this] { Export(); });
    option->addAction(QStringLiteral("Exit"), this, [this] { close(); });
    connect(ui_->cmdView, &QPushButton::clicked, this, [this] { View(); });
    connect(ui_->cmdDosPrint, &QPushButton::clicked, this, [this] { DosPrint(); });
    connect(ui_->cmdExport, &QPushButton::clicked, this, [this] { Export(); });
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::close);
    ui::enableEnterMovesNext(this);
    connect(ui_->cboExchange, &QComboBox::activated, this, [this] { guarded(this, [this] { fillTypes(); }); });
    onFocusOut(ui_->cboExchange, [this] { guarded(this, [this] { fillTypes(); }); });
    for (QLineEdit* box : {ui_->txtDateFrom, ui_->txtDateTo}) onFocusOut(box, [box] { common::CheckDateBox(box); });

    guarded(this, [this] {
        const auto& s = common::session();
        db::Query q(s.Con1, QStringLiteral("SELECT DISTINCT STN_NAME FROM %1 WHERE STN_CODE = 'S'").arg(s.table("STNMAST")));
        while (q.next()) ui_->cboExchange->addItem(q.text(0));
        if (ui_->cboExchange->count() > 0) {
            ui_->cboExchange->setCurrentIndex(0);
            fillTypes();
        }
        db::Query para(s.Con1, QStringLiteral("SELECT FINYRFROM, FINYRTO FROM %1 LIMIT 1").arg(s.table("PARA")));
        if (para.next()) {
            ui_->txtDateFrom->setText(dmy(para.date(0)));
            ui_->txtDateTo->setText(dmy(para.date(1)));
        }
    });
}

FrmSettleMentPrint::~FrmSettleMentPrint() = default;

void FrmSettleMentPrint::fillTypes() {
    ui_->cboSettType->clear();
    const QString code = StationCode(ui_->cboExchange->currentText());
    ui_->cboSettType->addItems(PrintTypeEntries(code));
    ui_->cboSettType->setCurrentText(QStringLiteral("ALL"));
}

std::optional<common::ReportRequest> FrmSettleMentPrint::request() {
    auto refuse = [this](const char* text) {
        ui::message(this, QStringLiteral("Validate"), QString::fromLatin1(text), ui::Icon::Warning);
        return std::nullopt;
    };
    if (ui_->cboExchange->currentText().isEmpty()) return refuse("Please Specify The Exchange");
    if (ui_->cboSettType->currentText().isEmpty()) return refuse("Please Specify The Settlement Type");
    if (!dateOf(ui_->txtDateFrom->text()).isValid() || !dateOf(ui_->txtDateTo->text()).isValid())
        return refuse("Please Valid Date Period");
    return SchedulePrintRequest({ui_->cboExchange->currentText(), StationCode(ui_->cboExchange->currentText()),
                                 ui_->cboSettType->currentText(), ui_->txtDateFrom->text(), ui_->txtDateTo->text()});
}

bool FrmSettleMentPrint::View() {
    bool shown = false;
    guarded(this, [this, &shown] {
        const auto r = request();
        if (!r) return;
        if (showViewer) common::ShowReport(*r, QStringLiteral("Settlement Schedule Print"), true, this);
        shown = true;
    });
    return shown;
}

bool FrmSettleMentPrint::textOut(bool print) {
    bool done = false;
    guarded(this, [this, print, &done] {
        ui::WaitCursor wait;
        const auto r = request();
        if (!r) return;
        if (showViewer) common::ShowReport(*r, QStringLiteral("Settlement Schedule Print"), true, this);
        if (print)
            common::DosPrint(*r, 60, 12, false);
        else
            common::ExportReport(*r, common::ExportFormat::PaginatedText, 60, 12, false);
        done = true;
    });
    return done;
}

bool FrmSettleMentPrint::DosPrint() { return textOut(true); }

bool FrmSettleMentPrint::Export() {
    if (!textOut(false)) return false;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully!"));
    return true;
}
