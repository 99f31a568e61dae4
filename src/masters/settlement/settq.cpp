#include "masters/settlement/settq.h"

#include <QKeyEvent>

#include "masters/settlement/settlement_number.h"
#include "masters/settlement/settlement_schedule.h"
#include "masters/settlement/settqq.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/widgets.h"
#include "ui_settq.h"
#include "ui_settqq.h"

using namespace settlement;

settq::settq(settqq* schedule) : QDialog(schedule), ui_(std::make_unique<Ui::settq>()), schedule_(schedule) {
    ui_->setupUi(this);
    setModal(true);
    ui::typeCapitals(ui_->txtSettNo);
    ui::enableEnterMovesNext(this);
    ui_->Grid1->installEventFilter(this);
    connect(ui_->txtSettNo, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty()) guarded(this, [this, text] { list(text); });
    });
    connect(ui_->Grid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &settq::Refresh);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

settq::~settq() = default;

void settq::showEvent(QShowEvent* e) {
    ui_->txtSettNo->blockSignals(true);
    ui_->txtSettNo->clear();
    ui_->txtSettNo->blockSignals(false);
    guarded(this, [this] { list(QStringLiteral("S")); });
    QDialog::showEvent(e);
}

bool settq::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->Grid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ui_->Grid1->currentRow() >= 0) {
            choose(ui_->Grid1->currentRow());
            schedule_->form()->cboStation->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void settq::list(const QString& prefix) { fillGrid(ui_->Grid1, ListSettlements(prefix)); }

void settq::Refresh() {
    guarded(this, [this] { fillGrid(ui_->Grid1, ListSettlements({}, false)); });
}

void settq::choose(int row) {
    const QTableWidgetItem* item = ui_->Grid1->item(row, 0);
    if (!item || item->text().isEmpty()) return;
    const QString no = item->text();
    guarded(this, [this, no] {
        const SettNoParts parts = SplitSettNo(no);
        if (const QString name = StationName(parts.station); !name.isEmpty()) schedule_->chooseStationName(name);
        if (const QString des = TypeDescriptionOfLetter(parts.type, parts.station); !des.isEmpty())
            schedule_->chooseTypeDescription(des);
        if (FindSettlement(no)) schedule_->setSettNumber(parts.number);
    });
    accept();
}
