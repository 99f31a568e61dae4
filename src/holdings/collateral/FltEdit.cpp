/*
 * Lists waiting depository credits in a grid, lets the operator correct their settlement, scrip
 * and client codes, and saves, deletes or exports them. Show fills the grid from listCredits. The
 * hidden "Row ID" column is the key by which Save, showDate and DeleteTransaction reach the stored
 * row, and they pass over a row whose key is empty. Editing a client code runs clientCellLeft, and
 * cursor moves run cellMoved. Show and clientCellLeft block the grid's signals while they write
 * cells, because those signals would start the cell handlers again.
 */
#include "holdings/collateral/FltEdit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>

#include "common/lookups.h"
#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "holdings/collateral/credits.h"
#include "platform/files/text_files.h"
#include "platform/report/report.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_FltEdit.h"

namespace {
const QString kValidate = QStringLiteral("Validate");
const QString kMessage = QStringLiteral("Message");
// Positions in kHeaders. A change of column order also touches kWidths, the locked columns, the
// steps in cellMoved, the sheet widths in Export and the columns 0 and 3 that Save reads for its
// message. "Row ID" has to stay last, since Export writes the columns before it.
constexpr int kSettColumn = 4, kScripColumn = 6, kClientColumn = 7, kNameColumn = 8, kKeyColumn = 9;
const QStringList kHeaders{"ISIN", "ISIN Name", "DP ID", "Client ID", "Sett No", "Qty", "Scripcd", "Client Cd", "Name", "Row ID"};
// Character units of the grid as twips (about 120 a character).
const QList<int> kWidths{1320, 1320, 0, 0, 0, 600, 0, 0, 1500, 0};

kit::GridSpec gridSpec() {
    kit::GridSpec s;
    s.headers = kHeaders;
    s.widthsTwips = kWidths;
    // Leaves 4, 6 and 7 editable: "Sett No", "Scripcd" and "Client Cd", the three values Save puts
    // into a CreditEdit.
    s.lockedColumns = {0, 1, 2, 3, 5, 8, 9};
    return s;
}
}  // namespace

FltEdit::FltEdit(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FltEdit>()) {
    ui_->setupUi(this);
    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuShow"), QStringLiteral("Show"), QKeySequence(Qt::Key_F8), [this] { Show(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::addBarItem(this, QStringLiteral("mnuDupCheck"), QStringLiteral("Dupicate Checking"), [] {});
    kit::addBarItem(this, QStringLiteral("mnuSubClient"), QStringLiteral("SubClient Maintenance"), [] {})->setEnabled(false);
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->Command2);
    kit::keyClicks(this, QKeySequence(Qt::Key_F7), ui_->Command3);
    // Keyboard way to the delete menu, for a current row that has a key. visualRect is in viewport
    // coordinates, so the viewport does the mapping; the menu opens at the middle of the row's
    // first cell.
    kit::onKey(this, QKeySequence(Qt::Key_F10), [this] {
        const int row = ui_->Grid1->currentRow();
        if (row >= 0 && !kit::cell(ui_->Grid1, row, kKeyColumn).isEmpty())
            popupAt(ui_->Grid1->viewport()->mapToGlobal(ui_->Grid1->visualRect(ui_->Grid1->model()->index(row, 0)).center()));
    });
    ui_->Combo1->addItems({"None", "ClientId", "Scripcd", "Partycd", "ISINCode"});
    // With the search text emptied, the next Show runs mapCredits before listing, unless a value
    // is typed again.
    connect(ui_->Combo1, &QComboBox::currentTextChanged, this, [this](const QString& kind) {
        if (kind == QLatin1String("None")) ui_->Text4->clear();
    });
    connect(ui_->Command1, &QPushButton::clicked, this, &FltEdit::Show);
    connect(ui_->Command2, &QPushButton::clicked, this, &FltEdit::Save);
    connect(ui_->Command3, &QPushButton::clicked, this, &FltEdit::Export);
    connect(ui_->Command4, &QPushButton::clicked, this, &FltEdit::UpdateSettlementNo);
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->Command6, &QPushButton::clicked, this, &FltEdit::Initialize);
    kit::escapeClicks(this, ui_->Command5);
    kit::onFocusOut(ui_->Text6, [this] {
        QString text = ui_->Text6->text();
        if (!common::NormalizeDateText(text)) {
            ui::message(this, kValidate, QStringLiteral("Invalid Date!"), ui::Icon::Information);
            ui_->Text6->setFocus();
            return;
        }
        // The normalized date goes into both fields, so the range starts as a single day. Leaving
        // Text6 again overwrites an end date typed into Text7.
        ui_->Text6->setText(text);
        ui_->Text7->setText(text);
    });
    ui_->Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->Grid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex i = ui_->Grid1->indexAt(at);
        if (!i.isValid()) return;
        // The clicked row becomes current first, because DeleteTransaction works on the grid's
        // current row and not on the mouse position.
        ui_->Grid1->setCurrentCell(i.row(), i.column());
        if (i.column() != 0 || kit::cell(ui_->Grid1, i.row(), kKeyColumn).isEmpty()) return;
        popupAt(ui_->Grid1->viewport()->mapToGlobal(at));
    });
    connect(ui_->Grid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { showDate(row); });
    connect(ui_->Grid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == kClientColumn) clientCellLeft(item->row());
    });
    kit::enterMovesDown(ui_->Grid1);
    // Every cell that becomes active opens for editing; moves skip what the operator never edits.
    ui_->Grid1->setEditTriggers(ui_->Grid1->editTriggers() | QAbstractItemView::CurrentChanged);
    connect(ui_->Grid1, &QTableWidget::currentCellChanged, this, &FltEdit::cellMoved);
    // Watches the whole application because the handler needs the widget that lost focus as well
    // as the one that gained it. A null old widget also counts as coming from outside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Entering the grid from outside (not back from its own editor) starts at row 1's "Sett No".
        if (now != ui_->Grid1 || (old && ui_->Grid1->isAncestorOf(old)) || ui_->Grid1->rowCount() == 0) return;
        ui_->Grid1->setCurrentCell(0, kSettColumn);
        if (QTableWidgetItem* item = ui_->Grid1->item(0, kSettColumn)) ui_->Grid1->editItem(item);
    });
    kit::fillGrid(ui_->Grid1, {}, [] {
        kit::GridSpec s = gridSpec();
        s.minRows = 15;
        return s;
    }());
    ui_->Grid1->setColumnHidden(kKeyColumn, true);
}

FltEdit::~FltEdit() = default;

FltEdit* FltEdit::open(QWidget* parent) { return kit::open<FltEdit>(parent, kit::modeless); }

void FltEdit::Show() {
    const QString kind = ui_->Combo1->currentText();
    if (kind != QLatin1String("None") && !kind.isEmpty() && ui_->Text4->text().isEmpty()) {
        ui::message(this, kValidate, QStringLiteral("Search Value is missing!"), ui::Icon::Information);
        ui_->Text4->setFocus();
        return;
    }
    // Still empty while dates are read and credits are mapped, then "7" for the listing, so a
    // refusal there reads "7 " and its text while an earlier one shows its text alone.
    step_.clear();
    collateral::CreditFilter f;
    f.settNo = ui_->Text3->text();
    f.credits = ui_->Option1->isChecked();
    f.searchKind = kind;
    f.searchValue = ui_->Text4->text();
    ui::WaitCursor wait;
    try {
        if (!ui_->Text1->text().isEmpty()) {
            f.from = common::dateOf(ui_->Text1->text());
            // An empty end date means one day: a start of the 5th with no end lists the 5th to the
            // 5th. Without a start date the end date is not read and both filter dates stay unset.
            f.to = ui_->Text2->text().isEmpty() ? f.from : common::dateOf(ui_->Text2->text());
            if (!f.from.isValid() || !f.to.isValid())
                throw common::Refusal(QStringLiteral("Error"), QStringLiteral("Invalid Date!"), ui::Icon::Critical);
        }
        // Runs before the listing so that the rows read below already carry the mapped codes. A
        // search by value skips it.
        if (f.searchValue.isEmpty()) collateral::mapCredits();
        step_ = QStringLiteral("7");
        const QList<QStringList> rows = collateral::listCredits(f);
        kit::GridSpec spec = gridSpec();
        spec.minRows = rows.isEmpty() ? 15 : 0;
        QList<QStringList> shown = rows;
        // A blank line closes a filled list. Its key is empty, so Save passes over it.
        if (!rows.isEmpty()) shown << QStringList(kHeaders.size(), QString());
        // Filling the cells would otherwise raise itemChanged, and clientCellLeft would look up
        // the party for the rows being filled.
        const QSignalBlocker quiet(ui_->Grid1);
        kit::fillGrid(ui_->Grid1, shown, spec);
        ui_->Grid1->setColumnHidden(kKeyColumn, true);
        ui_->Grid1->setSortingEnabled(false);
    } catch (const common::Refusal& r) {
        ui::message(this, QStringLiteral("Error"), step_.isEmpty() ? r.text() : step_ + QLatin1Char(' ') + r.text(), ui::Icon::Critical);
    } catch (const std::exception& e) {
        ui::message(this, QStringLiteral("Error"), step_ + QLatin1Char(' ') + QString::fromUtf8(e.what()), ui::Icon::Critical);
    }
}

// exec returns only once the menu is closed, so the local popup is still alive while the chosen
// action runs.
void FltEdit::popupAt(const QPoint& global) {
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("PopUp"));
    connect(popup.addAction(QStringLiteral("Delete this Transaction")), &QAction::triggered, this, &FltEdit::DeleteTransaction);
    popup.exec(global);
}

// Runs after a change in "Client Cd": puts the code in upper case, checks that the party exists
// and fills in its name. An unknown code leaves the old name standing. An empty code skips the
// check and goes straight to the name.
void FltEdit::clientCellLeft(int row) {
    QTableWidgetItem* item = ui_->Grid1->item(row, kClientColumn);
    const QString code = item->text().toUpper();
    // setText below would raise itemChanged and enter this method again for the same cell.
    const QSignalBlocker quiet(ui_->Grid1);
    if (code != item->text()) item->setText(code);
    kit::guarded(this, [&] {
        // The return to the cell waits for the event loop, when the current edit has finished and
        // the signal blocker is gone. With this as context, the call is dropped if the window is
        // destroyed first.
        if (!code.isEmpty() && !common::PartyExists(code)) {
            // The cursor stays in the cell, without a message.
            QTimer::singleShot(0, this, [this, row] {
                ui_->Grid1->setCurrentCell(row, kClientColumn);
                ui_->Grid1->editItem(ui_->Grid1->item(row, kClientColumn));
            });
            return;
        }
        if (QTableWidgetItem* name = ui_->Grid1->item(row, kNameColumn)) name->setText(common::GetPartyName(code));
    });
}

// Redirects one-column steps that land on a column the operator does not edit; moves between rows
// pass unchanged. Right from 4 lands on 5 and goes on to 6; left from 6 goes back to 4. Right from
// 7 in row 2 lands on 8 and goes to column 4 of row 3; left from 4 in row 3 goes to column 7 of
// row 2. At the first and last row there is no row to go to, so the cursor stays where it landed.
void FltEdit::cellMoved(int row, int column, int fromRow, int fromColumn) {
    if (row != fromRow || moving_) return;
    int toRow = row, toColumn = column;
    if (fromColumn == kSettColumn && column == kSettColumn + 1)
        toColumn = kScripColumn;  // over "Qty"
    else if (fromColumn == kScripColumn && column == kScripColumn - 1)
        toColumn = kSettColumn;
    else if (fromColumn == kSettColumn && column == kSettColumn - 1 && row > 0)
        toRow = row - 1, toColumn = kClientColumn;
    else if (fromColumn == kClientColumn && column == kClientColumn + 1 && row + 1 < ui_->Grid1->rowCount())
        toRow = row + 1, toColumn = kSettColumn;
    else
        return;
    // setCurrentCell raises currentCellChanged before it returns; the flag makes that nested call
    // leave at once.
    moving_ = true;
    ui_->Grid1->setCurrentCell(toRow, toColumn);
    moving_ = false;
}

void FltEdit::showDate(int row) {
    const QString key = kit::cell(ui_->Grid1, row, kKeyColumn);
    if (key.isEmpty()) return;
    kit::guarded(this, [&] { ui_->Text5->setText(common::dateText(collateral::creditDate(key))); });
}

// Sends each keyed row, edited or not. checkCredits sees the full list before saveCredits is
// called, so a refusal means that nothing has been saved.
void FltEdit::Save() {
    QList<collateral::CreditEdit> edits;
    QList<int> gridRows;
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
        const QString key = kit::cell(ui_->Grid1, r, kKeyColumn);
        if (key.isEmpty()) continue;
        edits << collateral::CreditEdit{key, kit::cell(ui_->Grid1, r, kSettColumn), kit::cell(ui_->Grid1, r, kScripColumn),
                                          kit::cell(ui_->Grid1, r, kClientColumn)};
        // Keeps the grid row of each edit, as the two counts part once a row is skipped: with keys
        // in rows 0 and 2 only, edit 1 belongs to row 2.
        gridRows << r;
    }
    std::optional<collateral::CreditRefusal> refused;
    QStringList skipped;
    if (!kit::runAction(this, [&] {
            refused = collateral::checkCredits(edits);
            if (!refused) skipped = collateral::saveCredits(edits);
        }))
        return;
    if (refused) {
        ui::message(this, kValidate, refused->text, ui::Icon::Warning);
        // The refusal's index counts edits and has to be turned into a grid row; its column is
        // used as a grid column directly.
        ui_->Grid1->setCurrentCell(gridRows.at(refused->index), refused->column);
        return;
    }
    ui::message(this, kMessage, QStringLiteral("Data Successfuly Updated"), ui::Icon::Information);
    if (!skipped.isEmpty()) {
        QStringList named;
        // saveCredits returns the row IDs it left alone. The operator cannot see those, so the
        // message names each by ISIN and "Client ID".
        for (int i = 0; i < edits.size(); ++i)
            if (skipped.contains(edits.at(i).rowId))
                named << QStringLiteral("%1 %2").arg(kit::cell(ui_->Grid1, gridRows.at(i), 0), kit::cell(ui_->Grid1, gridRows.at(i), 3));
        ui::message(this, kMessage, QStringLiteral("Transferred meanwhile, left as they are: ") + named.join(QStringLiteral(", ")),
                    ui::Icon::Information);
    }
}

void FltEdit::Export() {
    const QString path = files::programFile(QStringLiteral("flt.xls"));
    const bool written = kit::runAction(this, [&] {
        QList<QList<report::Cell>> rows;
        QList<report::Cell> heads;
        // Stops before the hidden "Row ID", which gives nine columns to match the nine widths
        // passed to writeSheet.
        for (int c = 0; c < kKeyColumn; ++c) {
            report::Cell head;
            head.value = kHeaders.at(c);
            head.bold = true;
            heads << head;
        }
        rows << heads;
        // Takes the cells as they stand in the grid, so edits not yet saved are exported too, as
        // is the blank closing line.
        for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
            QList<report::Cell> row;
            for (int c = 0; c < kKeyColumn; ++c) {
                report::Cell cell;
                cell.value = kit::cell(ui_->Grid1, r, c);
                row << cell;
            }
            rows << row;
        }
        report::writeSheet(path, rows, {12, 30, 10, 10, 13, 8, 8, 10, 30}, QStringLiteral("flt"));
    });
    if (written) ui::message(this, {}, QStringLiteral("File Successfully Exported : ") + path, ui::Icon::None);
}

void FltEdit::UpdateSettlementNo() {
    if (kit::runAction(this, [] { collateral::renumberBoSettlements({QStringLiteral("O")}); }))
        ui::message(this, kMessage, QStringLiteral("Settlement Updated Successfully"), ui::Icon::Information);
}

void FltEdit::Initialize() {
    if (ui_->Text6->text().isEmpty()) {
        ui::message(this, kValidate, QStringLiteral("Date is Mandatory!"), ui::Icon::Information);
        ui_->Text6->setFocus();
        return;
    }
    // Both fields are read again here, since Text7 may have been changed after Text6 filled it. An
    // invalid end date also puts the focus on Text6.
    const QDate from = common::dateOf(ui_->Text6->text()), to = common::dateOf(ui_->Text7->text());
    if (!from.isValid() || !to.isValid()) {
        ui::message(this, kValidate, QStringLiteral("Invalid Date!"), ui::Icon::Information);
        ui_->Text6->setFocus();
        return;
    }
    if (kit::runAction(this, [&] { collateral::deleteWaitingCredits(from, to); }))
        ui::message(this, kMessage, QStringLiteral("Transactions are Delete Successfully"), ui::Icon::Information);
}

void FltEdit::DeleteTransaction() {
    const int row = ui_->Grid1->currentRow();
    // Read before the question is asked, so the confirmed deletion applies to the row that was
    // current when the command was given.
    const QString key = row >= 0 ? kit::cell(ui_->Grid1, row, kKeyColumn) : QString();
    if (key.isEmpty()) return;
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure to Delete this Transaction"))) return;
    if (!kit::runAction(this, [&] { collateral::deleteCredit(key); })) return;
    // Reads the list again with the filter now in the fields, so the deleted row leaves the grid.
    Show();
    ui::message(this, kMessage, QStringLiteral("Transaction Deleted Successfully"), ui::Icon::Information);
}
