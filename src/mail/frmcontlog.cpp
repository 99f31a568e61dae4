#include "mail/frmcontlog.h"

#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/open.h"
#include "common/window/report_view.h"
#include "mail/log_window.h"
#include "mail/mail_tables.h"
#include "ui_frmcontlog.h"

using namespace mailing;

frmcontlog::frmcontlog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmcontlog>()) {
    ui_->setupUi(this);
    wireLogWindow(this, {ui_->Command1, ui_->Command2, ui_->Command3, ui_->Text1, ui_->Text2, ui_->Text3, ui_->Combo3},
                  [this] { View(); }, [this] { Print(); });
    const QList<std::pair<QRadioButton*, QString>> options{
        {ui_->Option1, "CASH-NSE"}, {ui_->Option2, "CASH-BSE"}, {ui_->Option3, "FO"}, {ui_->Option4, "BSEFO"}};
    for (const auto& [option, code] : options)
        connect(option, &QRadioButton::clicked, this, [this, code = code] { segment_ = code; });
    segment_ = QStringLiteral("FO");
    ui_->Combo3->setCurrentText(QStringLiteral("CONTRACT_NOTE"));
    kit::guarded(this, [] { ensureLogDocDate(); });
}

frmcontlog::~frmcontlog() = default;

void frmcontlog::open(QWidget* parent) { kit::open<frmcontlog>(parent, kit::modal); }

LogFilter frmcontlog::filter() const {
    return {ui_->Text1->text(), ui_->Text2->text(), ui_->Combo3->currentText(), ui_->Text3->text(), segment_, false};
}

bool frmcontlog::View() {
    return kit::guarded(this, [this] {
        if (ui_->Text1->text().trimmed().isEmpty() || ui_->Text2->text().trimmed().isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Please Specify The Date"), ui::Icon::Warning);
        const common::ReportRequest r = digitalLogRequest(filter());
        if (showViewer) kit::ShowReport(r, QStringLiteral("Digital Log Report"), true, this);
    });
}

bool frmcontlog::Print() {
    if (!View()) return false;
    return kit::runAction(this, [this] { printLog(digitalLogRequest(filter())); });
}
