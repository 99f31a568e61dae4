#include "masters/taxes/DETAIL.h"

#include <QTableWidget>

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/taxes/tax_masters.h"
#include "ui_DETAIL.h"

using namespace taxes;

DETAIL::DETAIL(const QString& tradeDate, const QString& exchange, const QString& client, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::DETAIL>()), tradeDate_(tradeDate), exchange_(exchangeOrNfo(exchange)),
      client_(client.trimmed()) {
    ui_->setupUi(this);
    ui_->txtTradeDate->setText(tradeDate_);
    ui_->txtClient->setText(client_);
    ui_->txtClient->setReadOnly(true);
    connect(ui_->cmdContinue, &QPushButton::clicked, this, [this] {
        cont = true;
        emit answered(true);
        close();
    });
    // Esc stops the posting, as "&Exit" does; so does closing the window.
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] {
        cont = false;
        emit answered(false);
        close();
    });
    kit::escapeClicks(this, ui_->cmdExit);
    for (QCheckBox* c : {ui_->chkTax1, ui_->chkTax2}) connect(c, &QCheckBox::clicked, this, [this] { SHOWDATA(); });
    connect(ui_->txtTradeDate, &QLineEdit::textChanged, this, [this] { SHOWDATA(); });
    SHOWDATA();
}

DETAIL::~DETAIL() = default;

bool DETAIL::ask(QWidget* parent, const QString& tradeDate, const QString& exchange, const QString& client) {
    bool answer = false;
    kit::openNew<DETAIL>(
        parent,
        [&] {
            auto* w = new DETAIL(tradeDate, exchange, client);
            connect(w, &DETAIL::answered, w, [&answer](bool c) { answer = c; });
            return w;
        },
        kit::modal);
    return answer;
}

void DETAIL::SHOWDATA() {
    kit::guarded(this, [this] {
        // The date typed into the box when it is one, else the posting's.
        QDate date = common::dateOf(ui_->txtTradeDate->text());
        if (!date.isValid()) date = common::dateOf(tradeDate_);
        QList<QStringList> rows;
        for (const ClientTaxFlags& f : clientsWithChargesOff(Schema::ofSession(), date, exchange_, client_,
                                                             ui_->chkTax1->isChecked(), ui_->chkTax2->isChecked()))
            rows.append({f.code, f.stax, f.nseTax, f.stamp, f.stt, f.tax1, f.tax2});
        kit::GridSpec spec;
        spec.headers = {"Code", "Stax", "NseTax", "Stamp Duty", "STT", "Tax1", "Tax2"};
        spec.widthsTwips = {1200, 850, 850, 850, 850, 850, 850};
        spec.readOnly = true;
        spec.stretchLast = false;
        kit::fillGrid(ui_->Grid1, rows, spec);
        ui_->Grid1->verticalHeader()->setFixedWidth(kit::twips(200));
        ui_->Grid1->setColumnHidden(5, !ui_->chkTax1->isChecked());
        ui_->Grid1->setColumnHidden(6, !ui_->chkTax2->isChecked());
    });
}
