#include "masters/taxes/SttCalculation.h"

#include <QLocale>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/taxes/tax_masters.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_SttCalculation.h"

using namespace taxes;

SttCalculation::SttCalculation(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::SttCalculation>()) {
    ui_->setupUi(this);
    kit::enterMovesNext(this);
    ui_->txtSttPer->setText(QStringLiteral("0.0170"));
    ui_->txtNewSttDate->setText(QStringLiteral("01-06-2013"));
    for (QLineEdit* b : {ui_->txtBroker1, ui_->txtBroker2}) {
        ui::typeCapitals(b);
        kit::onFocusOut(b, [this, b] { checkBroker(b); });
    }
    connect(ui_->cmdProceed, &QPushButton::clicked, this, &SttCalculation::Proceed);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::guarded(this, [this] {
        ui_->txtTradeDate->setToday();
        kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO"));
        ui_->cboExchange->setCurrentText(common::session().exchange);
    });
}

SttCalculation::~SttCalculation() = default;

SttCalculation* SttCalculation::open(QWidget* parent) { return kit::open<SttCalculation>(parent, kit::modeless); }

void SttCalculation::checkBroker(QLineEdit* box) {
    kit::guarded(this, [box] {
        const QString code = box->text().trimmed().toUpper();
        box->setText(code);
        if (!code.isEmpty() && !common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, box);
    });
}

void SttCalculation::Proceed() {
    QDate date;
    if (!kit::runAction(this, [this, &date] {
            date = ui_->txtTradeDate->date();
            const QDate newSttDate = ui_->txtNewSttDate->date();
            if (!date.isValid())
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, ui_->txtTradeDate);
            if (!newSttDate.isValid())
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Information, ui_->txtNewSttDate);
            SttRun run;
            run.tradeDate = date;
            run.newSttDate = newSttDate;
            run.excluded1 = ui_->txtBroker1->text().trimmed();
            run.excluded2 = ui_->txtBroker2->text().trimmed();
            run.optionsRate = db::decimalFromText(common::leadingNumber(ui_->txtSttPer->text()));
            run.exchange = ui_->cboExchange->currentText();
            run.custodian = ui_->chkCustodian->isChecked();
            run.userId = common::session().LoginUserId;
            run.companyName = common::session().CompanyName;
            runSttCalculation(Schema::ofSession(), run);
        }))
        return;
    ui::message(this, QStringLiteral("Message"),
                QStringLiteral("STT Calculated Successfully for :") + QLocale::c().toString(date, QStringLiteral("dd-MMM-yyyy")));
}
