/*
 * Reacts to the mouse in the ledger grids: a click on a bill number opens the window for that
 * entry, and hovering marks the number as a link. drillDown decodes the row's hidden key into a
 * DrillEntry, whose kind selects the opener and its inputs. Openers are called by name, so the
 * bill windows need not be known here.
 */
#include "reports/ledgers/ledger_drill.h"

#include <QLineEdit>
#include <QTableWidget>

#include "common/lookups.h"
#include "common/rights_flags.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "reports/ledgers/client_ledger.h"

namespace ledgers {

namespace {

// Columns count from zero, so this is the third one; both must follow the column order of the
// ledger grids.
constexpr int kBillColumn = 2;
constexpr int kValueDateColumn = 3;

// The client ledger's checks before a voucher: false when the user may not edit vouchers.
bool voucherAllowed(QWidget* window) {
    const common::Session& s = common::session();
    // Only an open full-lock flag opens; without a row, only the administrator.
    const QString sectype = common::GetVoucherEntrySecType();
    if (sectype.isEmpty() ? s.LoginRecordId != QLatin1String("00") : !common::rightsFlagOpen(sectype, 1)) return false;
    const QString disabled =
        db::scalar(s.Con1, QStringLiteral("SELECT coalesce(VOUEDIT_DIS, 'N') FROM %1 LIMIT 1").arg(s.table("PARAMETERS"))).toString();
    if (disabled == QLatin1String("Y") && s.LoginRecordId != QLatin1String("00")) {
        ui::message(window, QStringLiteral("Error"), QStringLiteral("Voucher Editing Not Allowed"), ui::Icon::Critical);
        return false;
    }
    return true;
}

}  // namespace

void drillDown(QWidget* window, const DrillGrid& g, const QString& client, int row, int column) {
    if (column != kBillColumn || row < 0) return;
    kit::runAction(window, [&] {
        const DrillEntry e = drillEntry(kit::cell(g.grid, row, g.keyColumn));
        const QString valueDate = kit::cell(g.grid, row, kValueDateColumn);
        // These three inputs are common to the bill windows; the bill and combined bill cases add
        // the exchange and settlement.
        QVariantMap in{{QStringLiteral("v_BillNo"), e.billNo},
                       {QStringLiteral("v_billdate"), valueDate},
                       {QStringLiteral("v_client"), client}};
        switch (e.kind) {
            case DrillKind::Voucher:
                // The voucher entry window is not part of this system: the checks alone apply.
                if (g.clientLedger) voucherAllowed(window);
                return;
            case DrillKind::Bill:
            case DrillKind::CombinedBill: {
                // Filled before the window opens, and even when no opener is registered.
                if (g.exchangeBox) g.exchangeBox->setText(e.exchange);
                in.insert(QStringLiteral("exchange"), e.exchange);
                in.insert(QStringLiteral("V_SettNo"), e.settlement);
                const QString opener = e.kind == DrillKind::Bill ? QStringLiteral("clfinled_MTMEXP") : QStringLiteral("clfinled_combills");
                // An opener that isn't registered makes the click do nothing.
                if (kit::hasOpener(opener)) kit::openByName(opener, window, in);
                return;
            }
            case DrillKind::NfoBill:
                if (g.clientLedger && kit::hasOpener(QLatin1String(kNfoBillOpener)))
                    kit::openByName(QLatin1String(kNfoBillOpener), window, in);
                return;
            case DrillKind::Stt:
            case DrillKind::None:
                return;
        }
    });
}

void markHover(const DrillGrid& g, int row, int column) {
    QTableWidgetItem* item = g.grid->item(row, column);
    if (!item) return;
    g.grid->setCurrentCell(row, column);
    QFont f = item->font();
    // Bold is the mark markRows puts on bill numbers that can be opened. A cell that isn't bold
    // becomes current, but its font is left alone.
    if (!f.bold()) return;
    f.setUnderline(column == kBillColumn);
    item->setFont(f);
    g.grid->viewport()->setCursor(column == kBillColumn ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

}  // namespace ledgers
