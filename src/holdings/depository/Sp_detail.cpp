#include "holdings/depository/Sp_detail.h"

#include <QAction>
#include <QHeaderView>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_Sp_detail.h"

namespace {
constexpr int kColumns = 19;
constexpr int kFixedRows = 3;
const QString kSheetImport = QStringLiteral("MFFileImp");
const QString kCdslImport = QStringLiteral("FrmTransactionFile_CDSL");
}  // namespace

Sp_detail::Sp_detail(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::Sp_detail>()) {
    ui_->setupUi(this);
    ui::typeCapitals(ui_->Text1);
    kit::selectAllOnFocus(ui_->Text1);
    kit::enterMovesNext(this);
    kit::onFocusOut(ui_->Text1, [this] {
        common::CheckDateBox(ui_->Text1);
        kit::guarded(this, [this] { setting(); });
    });
    QAction* sheet = kit::addBarItem(this, QStringLiteral("impf"), QStringLiteral("Import File"), [this] { kit::openByName(kSheetImport, this); });
    QAction* cdsl = kit::addBarItem(this, QStringLiteral("cdslhold"), QStringLiteral("CDSL Holding File"),
                                    [this] { kit::openByName(kCdslImport, this); });
    sheet->setEnabled(kit::hasOpener(kSheetImport));
    cdsl->setEnabled(kit::hasOpener(kCdslImport));
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { Show(); }); });
    connect(ui_->Command8, &QPushButton::clicked, this, [this] { Export(); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::keyClicks(this, QKeySequence(Qt::Key_F8), ui_->Command5);
    kit::escapeClicks(this, ui_->Command4);

    ui_->Text1->setText(common::dateText(common::session().FinYearFrom));
    prepareGrid();
    kit::guarded(this, [this] {
        depository::ensureStockPositionTables();
        const QDate latest = depository::latestPositionDate();
        if (latest.isValid()) ui_->Text1->setText(common::dateText(latest));
        setting();
    });
}

Sp_detail::~Sp_detail() = default;

Sp_detail* Sp_detail::open(QWidget* parent) { return kit::open<Sp_detail>(parent, kit::modeless); }

void Sp_detail::heading(int row, int column, const QString& text) {
    QTableWidgetItem* item = ui_->Grid1->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        item->setTextAlignment(Qt::AlignCenter);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setBackground(palette().button());
        ui_->Grid1->setItem(row, column, item);
    }
    item->setText(text);
}

void Sp_detail::prepareGrid() {
    QTableWidget* g = ui_->Grid1;
    g->setColumnCount(kColumns);
    g->setRowCount(kFixedRows);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSpan(0, 1, 1, kColumns - 1);
    g->setSpan(1, 11, 1, 5);
    g->setSpan(1, 16, 1, 3);
    static const char* const kRow1[kColumns] = {"", "Name", "Free Shares", "Pledged With", "Holding", "", "", "", "", "Payout",
                                                "Holding", "Future Position", "", "", "", "Option", "Open Position", "", ""};
    static const char* const kRow2[kColumns] = {"", "", "", "MF Global", "As on Date", "", "", "", "", "Shortage",
                                                "Adjusted", "", "", "", "", "Delta", "Qty", "Rate", "Value"};
    for (int c = 0; c < kColumns; ++c) {
        heading(0, c, QString());
        heading(1, c, QLatin1String(kRow1[c]));
        heading(2, c, QLatin1String(kRow2[c]));
    }
    g->setColumnWidth(0, 10);
    g->setColumnWidth(1, 120);
    for (int c = 2; c < kColumns; ++c) g->setColumnWidth(c, c >= 16 ? 80 : 60);
}

void Sp_detail::setting() {
    const QString text = ui_->Text1->text().trimmed();
    const QDate day = common::dateOf(text);
    // The date check has spoken; the headings keep the last good day's.
    if (!text.isEmpty() && !day.isValid()) return;
    const depository::SpHeadings h = depository::spSetting(day);
    QTableWidget* g = ui_->Grid1;
    for (int i = 0; i < 4; ++i) {
        heading(2, 11 + i, h.expiries[size_t(i)]);
        g->setColumnHidden(11 + i, h.expiries[size_t(i)].isEmpty());
        if (!h.expiries[size_t(i)].isEmpty()) g->setColumnWidth(11 + i, 70);
    }
    heading(2, 5, h.olderNN);
    heading(2, 6, h.newestNN);
    heading(2, 7, h.olderNW);
    heading(2, 8, h.newestNW);
    for (auto [column, shown] : {std::pair{7, h.olderNWShown}, std::pair{8, h.newestNWShown}}) {
        g->setColumnHidden(column, !shown);
        if (shown) g->setColumnWidth(column, 70);
    }
    heading(0, 1, depository::spTitle(ui_->Text1->text(), common::session().CompanyName));
}

depository::SpHeadings Sp_detail::headings() const {
    depository::SpHeadings h;
    h.olderNN = kit::cell(ui_->Grid1, 2, 5);
    h.newestNN = kit::cell(ui_->Grid1, 2, 6);
    for (int i = 0; i < 4; ++i) h.expiries[size_t(i)] = kit::cell(ui_->Grid1, 2, 11 + i);
    return h;
}

void Sp_detail::Show() {
    const QString text = ui_->Text1->text().trimmed();
    const QDate day = common::dateOf(text);
    if (!text.isEmpty() && !day.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->Text1);
    const QList<depository::SpRow> rows = depository::spDetail(day, headings());
    QTableWidget* g = ui_->Grid1;
    g->setUpdatesEnabled(false);
    g->setRowCount(kFixedRows);
    g->setRowCount(kFixedRows + int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = depository::spCells(rows.at(r));
        for (int c = 1; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c > 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(kFixedRows + r, c, item);
        }
    }
    g->setUpdatesEnabled(true);
}

void Sp_detail::Export() {
    QString path;
    const bool written = kit::runAction(this, [&] {
        QList<QStringList> rows;
        for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < kColumns; ++c) cells << kit::cell(ui_->Grid1, r, c);
            rows << cells;
        }
        path = depository::writeSpDetailSheet(ui_->Text1->text().trimmed(), rows);
    });
    if (written) ui::message(this, QStringLiteral("Message"), QStringLiteral("File Successfully Exported : ") + path, ui::Icon::Information);
}
