/*
 * Gathers the export's filters into a TradeExportRequest, runs TradeExportFile and reports how
 * many lines it gave. The file name follows the trade date: a default is set on opening and again
 * when the date box is left with a valid date. Export reads the boxes when it starts, so the name
 * shown at that moment is the one used. The menu item, its F9 key and the button share that
 * method.
 */
#include "trades/import/TradeFileExport.h"

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "trades/import/trade_exports.h"
#include "ui_TradeFileExport.h"

TradeFileExport::TradeFileExport(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TradeFileExport>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuExport"), QStringLiteral("Export"), QKeySequence(Qt::Key_F9), [this] { Export(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdExport, &QPushButton::clicked, this, &TradeFileExport::Export);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->txtTradeDate);
    // The file name keeps its letters: paths are case-sensitive here.
    for (QLineEdit* box : {ui_->txtClientCode, ui_->txtOrgCode, ui_->txtUserId}) ui::typeCapitals(box);
    // The typed text is rewritten before it is parsed. A valid day replaces the file name, one
    // typed by hand included; an invalid day leaves the name alone.
    kit::onFocusOut(ui_->txtTradeDate, [this] {
        const QDate day = common::dateOf(common::rewriteDateText(ui_->txtTradeDate->text()));
        if (day.isValid()) ui_->txtFile->setText(trades::defaultTradeExportFile(day));
    });
    kit::guarded(this, [this] {
        ui_->txtTradeDate->setToday();
        // Set here because filling the date from code does not move focus out of the box, so the
        // handler above does not run.
        ui_->txtFile->setText(trades::defaultTradeExportFile(ui_->txtTradeDate->date()));
        kit::fillExchanges(ui_->cboExchange, QStringLiteral("NFO"));
        kit::showCode(ui_->cboExchange, common::session().exchange.isEmpty() ? QStringLiteral("NFO") : common::session().exchange);
    });
}

TradeFileExport::~TradeFileExport() = default;

TradeFileExport* TradeFileExport::open(QWidget* parent) { return kit::open<TradeFileExport>(parent, kit::mdiChild); }

void TradeFileExport::Export() {
    kit::runAction(this, [this] {
        // Tested ahead of check() so that a blank date gets a message of its own.
        if (ui_->txtTradeDate->text().trimmed().isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Trade Date is Missing"), ui::Icon::Information, ui_->txtTradeDate);
        if (!ui_->txtTradeDate->check()) return;
        trades::TradeExportRequest r;
        r.tradeDate = ui_->txtTradeDate->date();
        r.exchange = ui_->cboExchange->currentText();
        r.clientCodes = ui_->txtClientCode->text();
        r.orgClientId = ui_->txtOrgCode->text();
        r.userIds = ui_->txtUserId->text();
        r.fileName = ui_->txtFile->text().trimmed();
        r.orgCode = ui_->chkOrgCode->isChecked();
        const qint64 lines = trades::TradeExportFile(common::session().Con1, common::session().user, r, [this](qint64 n) {
            ui_->txtRecords->setText(QString::number(n));
        });
        // Written again from the return value, so the box ends on the final total whatever the
        // callback last showed; a run that exports nothing shows 0.
        ui_->txtRecords->setText(QString::number(lines));
        ui::message(this, QStringLiteral("Message"),
                    lines > 0 ? QStringLiteral("Trade File Exported Successfully")
                              : QStringLiteral("No trade of that date qualifies for the export; no file was written."),
                    ui::Icon::Information);
    });
}
