#include "mail/FrmBounceLog.h"

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/report_view.h"
#include "mail/bounce_check.h"
#include "mail/log_window.h"
#include "ui_FrmBounceLog.h"

using namespace mailing;

FrmBounceLog::FrmBounceLog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FrmBounceLog>()) {
    ui_->setupUi(this);
    wireLogWindow(this, {ui_->Command1, ui_->Command2, ui_->Command3, ui_->Text1, ui_->Text2, ui_->Text3, ui_->Combo3},
                  [this] { View(); }, [this] { Print(); });
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), static_cast<QLineEdit*>(ui_->Text2), ui_->Text3})
        kit::selectAllOnFocus(box);
    connect(ui_->Combo1, &QComboBox::activated, this, [this] { segment_ = bounceSegment(ui_->Combo1->currentText(), segment_); });
    ui_->Combo3->setCurrentIndex(-1);
    kit::guarded(this, [this] {
        if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(ui_->Combo1);
    });
    ui_->Combo1->setCurrentText(common::session().exchange);
}

FrmBounceLog::~FrmBounceLog() = default;

void FrmBounceLog::open(QWidget* parent) { kit::open<FrmBounceLog>(parent, kit::modal); }

LogFilter FrmBounceLog::filter() const {
    return {ui_->Text1->text(), ui_->Text2->text(), ui_->Combo3->currentText(), ui_->Text3->text(), segment_,
            ui_->Combo1->currentText() == QLatin1String("ALL")};
}

bool FrmBounceLog::View() {
    return kit::guarded(this, [this] {
        const common::ReportRequest r = bounceLogRequest(filter());
        if (showViewer) kit::ShowReport(r, QStringLiteral("Bounce Mail Log Report"), true, this);
    });
}

bool FrmBounceLog::Print() {
    if (!View()) return false;
    return kit::runAction(this, [this] { printLog(bounceLogRequest(filter())); });
}
