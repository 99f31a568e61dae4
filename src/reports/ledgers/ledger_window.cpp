/*
 * Small helpers for the ledger windows: company name matching, the client picker, the sort boxes
 * and the marking of grid rows. They act directly on the widgets passed in and keep no state.
 */
#include "reports/ledgers/ledger_window.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QTableWidget>

#include "common/lookups.h"
#include "common/session.h"
#include "common/window/openers.h"
#include "platform/ui/messages.h"

namespace ledgers {

// A trailing star asks for a prefix: "ABC*" fits "ABC Traders", while "ABC" fits only that exact
// name. Case counts in both.
bool companyIs(const char* pattern) {
    const QString p = QString::fromLatin1(pattern);
    const QString& name = common::session().CompanyName;
    return p.endsWith(QLatin1Char('*')) ? name.startsWith(p.chopped(1)) : name == p;
}

// An unknown typed code is cleared and ends the call. A known or empty one goes on to the picker,
// and closing that without a choice leaves both boxes as they are.
void pickLedgerClient(QWidget* window, QLineEdit* code, QLineEdit* name) {
    const QString typed = code->text().trimmed().toUpper();
    if (!typed.isEmpty()) {
        code->setText(typed);
        if (!common::PartyExists(typed)) {
            ui::message(window, QStringLiteral("Message"), QStringLiteral("Invalid Client!"), ui::Icon::Information);
            code->clear();
            code->setFocus();
            return;
        }
    }
    const QVariant picked = kit::openByName(QStringLiteral("clienthelp"), window);
    const QString client = kit::pickedField(picked, QStringLiteral("Client"));
    if (!client.isEmpty()) {
        code->setText(client);
        name->setText(kit::pickedField(picked, QStringLiteral("v_name")));
    }
    code->setFocus();
}

void orderChosen(const QComboBox* order, QComboBox* direction) {
    // Cleared first, so repeated calls don't pile up entries; for other orders the box stays empty
    // and disabled.
    direction->clear();
    const QString text = order->currentText();
    const bool amount = text == QLatin1String("Credit") || text == QLatin1String("Debit");
    direction->setEnabled(amount);
    if (amount) {
        direction->addItems({QStringLiteral("Asc"), QStringLiteral("Desc")});
        direction->setCurrentIndex(0);
    }
}

// Entry i of rows describes grid row i, so the grid must be in the same order. Cells without an
// item are skipped. The bold set here is what markHover looks for.
void markRows(QTableWidget* grid, int billColumn, const QList<RowMarks>& rows) {
    static const QColor realised(189, 231, 188);
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (rows[i].realised && grid->item(i, c)) grid->item(i, c)->setBackground(realised);
        if (rows[i].openable && grid->item(i, billColumn)) {
            QFont f = grid->item(i, billColumn)->font();
            f.setBold(true);
            grid->item(i, billColumn)->setFont(f);
        }
    }
}

}  // namespace ledgers
