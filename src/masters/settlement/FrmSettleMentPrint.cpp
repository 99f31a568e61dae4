#include "masters/settlement/FrmSettleMentPrint.h"

#include <optional>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/report_view.h"
#include "masters/settlement/settlement_schedule.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "ui_FrmSettleMentPrint.h"

using namespace settlement;

FrmSettleMentPrint::FrmSettleMentPrint(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmSettleMentPrint>()) {
    ui_->setupUi(this);
    QMenu* option = kit::addMenu(this, QStringLiteral("mnuOption"), QStringLiteral("Option"));
    kit::addItem(this, option, QStringLiteral("mnuView"), QStringLiteral("View"), QKeySequence(Qt::Key_F11), [this] { View(); });
    kit::addItem(this, option, QStringLiteral("mnuDosPrint"), QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12),
                 [this] { DosPrint(); });
    kit::addItem(this, option, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F7),
                 [this] { Export(); });
    kit::addItem(this, option, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdView, &QPushButton::clicked, this, [this] { View(); });
    connect(ui_->cmdDosPrint, &QPushButton::clicked, this, [this] { DosPrint(); });
    connect(ui_->cmdExport, &QPushButton::clicked, this, [this] { Export(); });
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
    connect(ui_->cboExchange, &QComboBox::activated, this, [this] { kit::guarded(this, [this] { fillTypes(); }); });
    kit::onFocusOut(ui_->cboExchange, [this] { kit::guarded(this, [this] { fillTypes(); }); });
    kit::checkDateOnLeave(ui_->txtDateFrom);
    kit::checkDateOnLeave(ui_->txtDateTo);

    kit::guarded(this, [this] {
        const auto& s = common::session();
        db::Query q(s.Con1, QStringLiteral("SELECT DISTINCT STN_NAME FROM %1 WHERE STN_CODE = 'S'").arg(s.table("STNMAST")));
        while (q.next()) ui_->cboExchange->addItem(q.text(0));
        if (ui_->cboExchange->count() > 0) {
            ui_->cboExchange->setCurrentIndex(0);
            fillTypes();
        }
        db::Query para(s.Con1, QStringLiteral("SELECT FINYRFROM, FINYRTO FROM %1 LIMIT 1").arg(s.table("PARA")));
        if (para.next()) {
            ui_->txtDateFrom->setText(common::dateText(para.date(0)));
            ui_->txtDateTo->setText(common::dateText(para.date(1)));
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

common::ReportRequest FrmSettleMentPrint::request() {
    auto refuse = [](const char* text) {
        return kit::Refusal(QStringLiteral("Validate"), QString::fromLatin1(text), ui::Icon::Warning);
    };
    if (ui_->cboExchange->currentText().isEmpty()) throw refuse("Please Specify The Exchange");
    if (ui_->cboSettType->currentText().isEmpty()) throw refuse("Please Specify The Settlement Type");
    if (!common::dateOf(ui_->txtDateFrom->text()).isValid() || !common::dateOf(ui_->txtDateTo->text()).isValid())
        throw refuse("Please Valid Date Period");
    return SchedulePrintRequest({ui_->cboExchange->currentText(), StationCode(ui_->cboExchange->currentText()),
                                 ui_->cboSettType->currentText(), ui_->txtDateFrom->text(), ui_->txtDateTo->text()});
}

void FrmSettleMentPrint::view(const common::ReportRequest& r) {
    if (showViewer) kit::ShowReport(r, QStringLiteral("Settlement Schedule Print"), true, this);
}

// No hourglass while the operator reads the report in the viewer.
bool FrmSettleMentPrint::View() {
    return kit::guarded(this, [this] { view(request()); });
}

// The text is written after the viewer has been closed.
bool FrmSettleMentPrint::textOut(bool print) {
    std::optional<common::ReportRequest> r;
    if (!kit::guarded(this, [&] {
            r = request();
            view(*r);
        }))
        return false;
    return kit::runAction(this, [&] {
        if (print)
            common::DosPrint(*r, 60, 12, false);
        else
            common::ExportReport(*r, common::ExportFormat::PaginatedText, 60, 12, false);
    });
}

bool FrmSettleMentPrint::DosPrint() { return textOut(true); }

bool FrmSettleMentPrint::Export() {
    if (!textOut(false)) return false;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Report Exported Successfully!"));
    return true;
}
