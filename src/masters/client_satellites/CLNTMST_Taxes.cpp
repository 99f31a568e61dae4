#include "masters/client_satellites/CLNTMST_Taxes.h"

#include <QMenu>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "common/db_helpers.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/client_satellites/client_lists.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/lock/admin_unlock.h"
#include "ui_CLNTMST_Taxes.h"

using namespace satellites;

namespace {

const QStringList kHeadings{"Client Code", "Client Name", "NSE Trxn Tax", "Cap Stampduty", "BSE Trxn Tax", "FO Trxn Tax", "FO Stampduty"};
// Widths of the form in characters: 10, 26, default, 10, default, default, 10.
const QList<int> kWidths{1200, 3120, 0, 1200, 0, 0, 1200};
constexpr int kFirstFlag = 2;  // grid column of the first flag
constexpr int kGridRows = 10;

}  // namespace

CLNTMST_Taxes::CLNTMST_Taxes(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::CLNTMST_Taxes>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("m_show"), QStringLiteral("Show"), Qt::Key_F8, [this] { show_(); });
    saveItem_ = kit::addItem(this, options, QStringLiteral("m_save"), QStringLiteral("Save"), Qt::Key_F9, [this] { save(); });
    kit::addItem(this, options, QStringLiteral("m_exit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
    kit::enterMovesNext(this);
    ui::typeCapitals(ui_->Text4);
    ui_->Command1->setEnabled(false);
    saveItem_->setEnabled(false);

    for (QLineEdit* box : {ui_->Text1, ui_->Text2}) {
        kit::selectAllOnFocus(box);
        kit::onFocusOut(box, [this, box] { dateLeft(box); });
    }
    connect(ui_->Text3, &QLineEdit::textChanged, this, [this] { show_(); });
    const auto locked = [this] { return !ui_->Command1->isEnabled(); };
    security::onAdminPassword(ui_->Text4, {.locked = locked}, [this](bool unlocked) {
        if (!unlocked) return;
        ui_->Command1->setEnabled(true);
        saveItem_->setEnabled(true);
    });
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { show_(); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Grid1, &QTableWidget::currentCellChanged, this, &CLNTMST_Taxes::cursorMoved);

    kit::GridSpec spec;
    spec.headers = kHeadings;
    spec.widthsTwips = kWidths;
    spec.lockedColumns = {0, 1};
    kit::fillGrid(ui_->Grid1, {}, spec);
    kit::guarded(this, [this] {
        const QString today = common::dateText(common::GetServerDate());
        ui_->Text1->setText(today);
        ui_->Text2->setText(today);
        ui_->Combo1->addItems(branchCodes());
        ui_->Combo1->setCurrentIndex(-1);
        ui_->Combo1->setEditText({});
    });
}

CLNTMST_Taxes::~CLNTMST_Taxes() = default;

void CLNTMST_Taxes::open(QWidget* parent) { kit::open<CLNTMST_Taxes>(parent); }

void CLNTMST_Taxes::dateLeft(QLineEdit* box) {
    QString text = box->text();
    if (text.isEmpty()) return;
    if (common::NormalizeDateText(text)) {
        box->setText(common::session().NormalizedDate);
        return;
    }
    ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date!"), ui::Icon::Information);
    box->setFocus();
}

void CLNTMST_Taxes::show_() {
    kit::runAction(this, [this] {
        TaxFilter f;
        f.dateFrom = ui_->Text1->text();
        f.dateTo = ui_->Text2->text();
        f.branch = ui_->Combo1->currentText();
        f.excludeBranch = ui_->Check1->isChecked();
        f.search = ui_->Text3->text();
        f.searchByCode = ui_->Option4->isChecked();
        f.orderByName = ui_->Option2->isChecked();
        listed_ = listTaxClients(f);
        QList<QStringList> rows;
        for (const TaxRow& r : std::as_const(listed_)) {
            QStringList row{r.code, r.name};
            for (const QString& flag : r.flags) row << flag;
            rows << row;
        }
        const QSignalBlocker quiet(ui_->Grid1);
        kit::GridSpec spec;
        spec.headers = kHeadings;
        spec.widthsTwips = kWidths;
        spec.lockedColumns = {0, 1};
        spec.minRows = kGridRows;
        kit::fillGrid(ui_->Grid1, rows, spec);
        // A station without a row has nowhere to keep its flag: its cell stays empty and locked.
        for (int r = 0; r < listed_.size(); ++r)
            for (int i = 0; i < 5; ++i)
                if (!listed_.at(r).stored(i)) {
                    QTableWidgetItem* item = ui_->Grid1->item(r, kFirstFlag + i);
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                }
    });
}

void CLNTMST_Taxes::save() {
    if (!ui_->Command1->isEnabled()) return;
    kit::runAction(this, [this] {
        QList<TaxRow> edited = listed_;
        for (int r = 0; r < edited.size(); ++r)
            for (int i = 0; i < 5; ++i) edited[r].flags[i] = kit::cell(ui_->Grid1, r, kFirstFlag + i);
        if (const auto fault = checkTaxRows(edited)) {
            ui::message(this, QStringLiteral("Validate"), fault->message, ui::Icon::Information);
            ui_->Grid1->setCurrentCell(fault->row, kFirstFlag + fault->flag);
            ui_->Grid1->setFocus();
            return;
        }
        saveTaxRows(listed_, edited);
        listed_ = edited;
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Data Updated Successfully"), ui::Icon::Information);
    });
}

void CLNTMST_Taxes::cursorMoved(int row, int column, int fromRow, int) {
    // The code and name cells are passed over: towards the code the cursor goes on to the first
    // flag, back towards the name to the last flag of the row above.
    if (moving_ || row < 0) return;
    const QScopedValueRollback<bool> busy(moving_, true);
    if (column == 0) {
        ui_->Grid1->setCurrentCell(row, kFirstFlag);
    } else if (column == 1 && fromRow > 0) {
        ui_->Grid1->setCurrentCell(fromRow - 1, 6);
    } else {
        return;
    }
    if (QTableWidgetItem* item = ui_->Grid1->currentItem(); item && (item->flags() & Qt::ItemIsEditable))
        ui_->Grid1->editItem(item);
}
