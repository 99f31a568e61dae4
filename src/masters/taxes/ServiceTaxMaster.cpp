#include "masters/taxes/ServiceTaxMaster.h"

#include <QComboBox>
#include <QMenu>
#include <QTableWidget>

#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/taxes/tax_masters.h"
#include "platform/ui/messages.h"
#include "ui_ServiceTaxMaster.h"

using namespace taxes;

namespace {
const QStringList kHeaders{"Date From", "Date To", "STax Flag", "STax %"};

QList<StaxRow> gridRows(const QTableWidget* g) {
    QList<StaxRow> out;
    for (int r = 0; r < g->rowCount(); ++r) {
        const StaxRow row{kit::cell(g, r, 0), kit::cell(g, r, 1), kit::cell(g, r, 2), kit::cell(g, r, 3)};
        // Rows left wholly empty are no rows.
        if (!(row.from + row.to + row.flag + row.rate).trimmed().isEmpty()) out.append(row);
    }
    return out;
}
}  // namespace

ServiceTaxMaster::ServiceTaxMaster(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ServiceTaxMaster>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), Qt::Key_F9, [this] { Save(); });
    kit::addItem(this, options, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"), Qt::Key_F2, [this] { Refresh(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    connect(ui_->cmdSave, &QPushButton::clicked, this, &ServiceTaxMaster::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &ServiceTaxMaster::Refresh);
    connect(ui_->cmdAddRow, &QPushButton::clicked, this, &ServiceTaxMaster::AddRow);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    connect(ui_->cboTaxCode, &QComboBox::activated, this, [this] { codeChosen(); });
    kit::guarded(this, [this] { ui_->cboTaxCode->addItems(staxCodeChoices(Schema::ofSession())); });
    Refresh();
}

ServiceTaxMaster::~ServiceTaxMaster() = default;

ServiceTaxMaster* ServiceTaxMaster::open(QWidget* parent) { return kit::open<ServiceTaxMaster>(parent, kit::modeless); }

void ServiceTaxMaster::showRows(const QStringList& flags, const QList<QStringList>& rows) {
    kit::GridSpec spec;
    spec.headers = kHeaders;
    spec.widthsTwips = {1400, 1400, 1000, 1000};
    spec.numericColumns = {3};
    spec.stretchLast = true;
    kit::fillGrid(ui_->Grid1, rows, spec);
    // The flag cells offer Y and N.
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
        auto* box = new QComboBox(ui_->Grid1);
        box->addItems({"", "Y", "N"});
        box->setCurrentText(r < flags.size() ? flags.at(r) : QString());
        connect(box, &QComboBox::currentTextChanged, this, [this, r](const QString& t) {
            if (!ui_->Grid1->item(r, 2)) ui_->Grid1->setItem(r, 2, new QTableWidgetItem);
            ui_->Grid1->item(r, 2)->setText(t);
        });
        ui_->Grid1->setCellWidget(r, 2, box);
    }
}

void ServiceTaxMaster::Refresh() {
    ui_->cboTaxCode->setCurrentIndex(ui_->cboTaxCode->findText(QStringLiteral("Select")));
    showRows({}, QList<QStringList>(4, QStringList{"", "", "", ""}));
}

void ServiceTaxMaster::codeChosen() {
    const QString choice = ui_->cboTaxCode->currentText();
    if (choice == QLatin1String("Select")) return;
    code_ = choice.section(QLatin1Char('-'), 0, 0);
    kit::guarded(this, [this] {
        QList<QStringList> rows;
        QStringList flags;
        for (const StaxRow& r : staxRows(Schema::ofSession(), code_)) {
            rows.append({r.from, r.to, r.flag, r.rate});
            flags << r.flag;
        }
        showRows(flags, rows);
    });
}

void ServiceTaxMaster::AddRow() {
    kit::guarded(this, [this] {
        QList<StaxRow> rows = gridRows(ui_->Grid1);
        if (!addStaxRow(rows, kit::today())) return;
        QList<QStringList> cells;
        QStringList flags;
        for (const StaxRow& r : rows) {
            cells.append({r.from, r.to, r.flag, r.rate});
            flags << r.flag;
        }
        showRows(flags, cells);
    });
}

void ServiceTaxMaster::Save() {
    if (!kit::runAction(this, [this] {
            const QString choice = ui_->cboTaxCode->currentText();
            const QString code = choice.isEmpty() || choice == QLatin1String("Select") ? QString() : code_;
            QList<StaxRow> rows;
            for (int r = 0; r < ui_->Grid1->rowCount(); ++r)
                rows.append({kit::cell(ui_->Grid1, r, 0), kit::cell(ui_->Grid1, r, 1), kit::cell(ui_->Grid1, r, 2),
                             kit::cell(ui_->Grid1, r, 3)});
            saveStaxRows(Schema::ofSession(), code, rows);
        }))
        return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Service Tax Master Saved Successfully"));
    Refresh();
}
