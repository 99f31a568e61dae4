/*
 * Shows and edits which schemes a client is on in one period, with one grid row for each entry of
 * schemes(), holding a tick and a schedule. The row number is the link between window and data:
 * SHOWDATA reads flags by it and Save sends them back in the same order. LoadPeriods lists the
 * client's periods, selects the last and calls SHOWDATA, so it follows a change of client, a save
 * and a delete. NewSlab only proposes dates; they take effect when Save passes them on.
 */
#include "masters/brokerage/Schememst.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/client_pick.h"
#include "masters/brokerage/scheme_master.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_Schememst.h"

using namespace brokerage;

namespace {
// Grid column indexes; their order must match the header labels set in the constructor.
enum Column { Code, Description, Flag, Schedule };
}

Schememst::Schememst(QWidget* parent, const QString& client) : QDialog(parent), ui_(std::make_unique<Ui::Schememst>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command5, QStyle::SP_DialogSaveButton);
    kit::pictureButton(ui_->Command4, QStyle::SP_TrashIcon);
    kit::pictureButton(ui_->Command3, QStyle::SP_DialogCloseButton);
    kit::pictureButton(ui_->Command1, QStyle::SP_FileDialogContentsView);

    QTableWidget* g = ui_->fp;
    g->setColumnCount(4);
    // Rows follow schemes() one to one. Sorting or inserting rows would break the pairing with the
    // flags that are loaded and saved by row number.
    g->setRowCount(int(schemes().size()));
    g->setHorizontalHeaderLabels({QStringLiteral("Scheme"), QStringLiteral("Descripition"), QStringLiteral("Flag"), QStringLiteral("Schedule")});
    g->verticalHeader()->hide();
    for (int r = 0; r < g->rowCount(); ++r) {
        const Scheme& s = schemes()[size_t(r)];
        for (int c : {Code, Description}) {
            auto* it = new QTableWidgetItem(c == Code ? s.code : s.description);
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            g->setItem(r, c, it);
        }
        auto* flag = new QTableWidgetItem;
        // Without the editable flag the cell can be ticked but not typed in. The check state has
        // to be set once, as an item without one shows no check box.
        flag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        flag->setCheckState(Qt::Unchecked);
        g->setItem(r, Flag, flag);
        auto* schedule = new QComboBox(g);
        schedule->addItems(scheduleTexts());
        // The table takes ownership of the combo box. Its value is not in a table item, so
        // SHOWDATA and Save fetch it through cellWidget and cast it back to QComboBox.
        g->setCellWidget(r, Schedule, schedule);
    }
    g->resizeColumnsToContents();

    ui::typeCapitals(ui_->Text1);
    kit::onKey(ui_->Text1, QKeySequence(Qt::Key_Return), [this] { focusNextChild(); });
    kit::escapeClicks(this, ui_->Command3);
    kit::onFocusOut(ui_->Text1, [this] { clientLeft(); });
    kit::onFocusIn(ui_->Combo5, [this] { LoadPeriods(); });
    connect(ui_->Combo5, &QComboBox::activated, this, &Schememst::SHOWDATA);
    kit::checkDateOnLeave(ui_->Text9);
    connect(ui_->Command5, &QPushButton::clicked, this, &Schememst::Save);
    connect(ui_->Command7, &QPushButton::clicked, this, &Schememst::NewSlab);
    connect(ui_->Command4, &QPushButton::clicked, this, &Schememst::Delete);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    // A pick fires no focus-out on the client box, so the name and the periods are brought up to
    // date here as clientLeft would do.
    pickButton(ui_->Command1, QStringLiteral("clienthelp"), [this](const Picked& p) {
        ui_->Text1->setText(p.code);
        kit::guarded(this, [&] { ui_->Text2->setText(common::GetPartyName(p.code)); });
        LoadPeriods();
    });

    // The code is set before LoadPeriods reads it. LoadPeriods also runs without a client, so that
    // the grid and the period list start out in step.
    ui_->Text1->setText(client.trimmed().toUpper());
    if (!client.trimmed().isEmpty()) kit::guarded(this, [this] { ui_->Text2->setText(common::GetPartyName(ui_->Text1->text())); });
    LoadPeriods();
}

Schememst::~Schememst() = default;

void Schememst::open(QWidget* parent, const QString& client) {
    kit::openNew<Schememst>(parent, [client] { return new Schememst(nullptr, client); }, kit::modal);
}

// Leaving an empty box changes nothing on screen. Otherwise the name is filled in for a known
// party, and the period list is read again for the text now in the box.
void Schememst::clientLeft() {
    const QString code = ui_->Text1->text().trimmed();
    if (code.isEmpty()) return;
    kit::guarded(this, [&] {
        if (!common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->Text1);
        ui_->Text2->setText(common::GetPartyName(code));
    });
    LoadPeriods();
}

void Schememst::LoadPeriods() {
    kit::guarded(this, [this] {
        // Cleared before the read, so a failed read leaves no periods of the previous client
        // behind. The last period becomes the selection; with none the index is -1.
        ui_->Combo5->clear();
        ui_->Combo5->addItems(schemePeriods(ui_->Text1->text()));
        ui_->Combo5->setCurrentIndex(ui_->Combo5->count() - 1);
    });
    SHOWDATA();
}

void Schememst::SHOWDATA() {
    kit::guarded(this, [this] {
        // The namespace must be written out: inside this class the plain name means this method,
        // which takes no arguments. The result needs an entry for every grid row, as it is indexed
        // without a check.
        const std::vector<SchemeFlag> grid = brokerage::SHOWDATA(ui_->Text1->text(), ui_->Combo5->currentText());
        for (int r = 0; r < ui_->fp->rowCount(); ++r) {
            ui_->fp->item(r, Flag)->setCheckState(grid[size_t(r)].on ? Qt::Checked : Qt::Unchecked);
            auto* schedule = static_cast<QComboBox*>(ui_->fp->cellWidget(r, Schedule));
            // A schedule text that is not in the list gives -1, which leaves the box without a
            // selection.
            schedule->setCurrentIndex(schedule->findText(grid[size_t(r)].schedule));
        }
    });
}

void Schememst::NewSlab() {
    kit::runAction(this, [this] {
        // Fetched before the boxes change, so a refusal leaves them untouched. The ticks stay as
        // shown and serve as the starting point for the new period.
        const QString from = proposeSchemePeriod(ui_->Text1->text(), ui_->Combo5->currentText());
        ui_->Text9->setEnabled(true);
        ui_->Text9->setText(from);
        ui_->Text8->setText(kOpenEnd);
    });
}

void Schememst::Save() {
    if (ui_->Text1->text().trimmed().isEmpty()) return;
    SchemeEntry e;
    e.client = ui_->Text1->text();
    e.periodText = ui_->Combo5->currentText();
    e.newFrom = ui_->Text9->text();
    e.newTo = ui_->Text8->text();
    // Entries are pushed in row order, ticked or not, so position r in e.grid stands for
    // schemes()[r].
    for (int r = 0; r < ui_->fp->rowCount(); ++r)
        e.grid.push_back({ui_->fp->item(r, Flag)->checkState() == Qt::Checked,
                          static_cast<QComboBox*>(ui_->fp->cellWidget(r, Schedule))->currentText()});
    if (!kit::runAction(this, [&] { saveSchemes(e); })) return;
    ui::message(this, QStringLiteral("Confirm"), kSchemesSaved);
    // The dates are cleared only after a successful save; left in place, the next save would ask
    // for a new period again.
    ui_->Text9->clear();
    ui_->Text8->clear();
    // The list follows the stored periods after every save.
    LoadPeriods();
}

void Schememst::Delete() {
    if (ui_->Text1->text().trimmed().isEmpty()) return;
    // Asked before the action starts, so a "No" touches nothing. The period deleted is the one
    // selected in Combo5, and the reload afterwards selects the last one that remains.
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure"))) return;
    if (!kit::runAction(this, [this] { deleteSchemePeriod(ui_->Text1->text(), ui_->Combo5->currentText()); })) return;
    ui::message(this, QStringLiteral("Confirm"), kSchemesDeleted);
    LoadPeriods();
}
