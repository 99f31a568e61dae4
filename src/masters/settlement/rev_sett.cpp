/*
 * Runs the dialog that maintains reverse settlement numbers. Leaving the type box fills the other
 * two boxes from the table, and Save checks the three boxes and passes them to SaveRevSett, which
 * decides between insert, update and refusal. The grid is filled when the window is built and
 * again after an insert.
 */
#include "masters/settlement/rev_sett.h"

#include <utility>

#include "common/text/date_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/settlement/holidays.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_rev_sett.h"

using namespace settlement;

// setupUi has to come first because every later step uses the widgets it creates, including
// showList, which fills the grid.
rev_sett::rev_sett(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::rev_sett>()) {
    ui_->setupUi(this);
    ui::typeCapitals(ui_->txtType);
    kit::enterMovesNext(this);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &rev_sett::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::keyClicks(this, QKeySequence(Qt::Key_F9), ui_->cmdSave);
    kit::escapeClicks(this, ui_->cmdExit);
    kit::onFocusOut(ui_->txtType, [this] { ShowType(); });
    kit::checkDateOnLeave(ui_->txtExpiryDate);
    showList();
}

rev_sett::~rev_sett() = default;

rev_sett* rev_sett::open(QWidget* parent) { return kit::open<rev_sett>(parent, kit::modeless); }

void rev_sett::showList() {
    // ListRevSett lets db::DbError through, so the read and the filling run together under
    // kit::guarded.
    kit::guarded(this, [this] {
        QList<QStringList> rows;
        for (const RevSettRow& r : ListRevSett()) rows.append({r.type, common::dateText(r.expiry), r.nseSettNo});
        kit::GridSpec spec;
        spec.minRows = 15;
        kit::fillGrid(ui_->Grid1, rows, spec);
    });
}

void rev_sett::ShowType() {
    kit::guarded(this, [this] {
        const auto row = FindRevSettByType(ui_->txtType->text());
        // A type without a row empties both boxes, so the values of the type looked up before do
        // not stay. Whatever was typed in them earlier is replaced in either case.
        ui_->txtExpiryDate->setText(row ? common::dateText(row->expiry) : QString());
        ui_->txtSettno->setText(row ? row->nseSettNo : QString());
    });
}

void rev_sett::Save() {
    bool added = false;
    // When the action does not go through, the method returns with the boxes as they are, so the
    // entry can be corrected and saved again.
    if (!kit::runAction(this, [this, &added] {
            // The first empty box is refused with its message (the program's title, no icon).
            for (const auto& [box, message] : {std::pair{ui_->txtType, " Please Enter Sett Type "},
                                               std::pair{ui_->txtExpiryDate, " Please Enter Expiry Date "},
                                               std::pair{ui_->txtSettno, " Please Enter Exchange3 Settno "}})
                if (box->text().isEmpty()) throw kit::Refusal(QString(), QString::fromLatin1(message), ui::Icon::None, box);
            // F9 in "Expiry Date" saves before the box is left: its digits are rewritten here.
            QString typed = ui_->txtExpiryDate->text();
            if (common::NormalizeDateText(typed)) ui_->txtExpiryDate->setText(typed);
            // The date is read back from the box, so what is saved is what the box shows.
            const QDate expiry = common::dateOf(ui_->txtExpiryDate->text());
            if (!expiry.isValid())
                throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, ui_->txtExpiryDate);
            // SaveRevSett trims and checks the number and may refuse it. added becomes true only
            // for a new row; a corrected number counts as an update.
            added = SaveRevSett({ui_->txtType->text(), expiry, ui_->txtSettno->text()});
        }))
        return;
    if (added)
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Settlement Type Added Successfully!"));
    else
        ui::message(this, QString(), QStringLiteral(" Updated Successfully "), ui::Icon::None);
    for (QLineEdit* e : {ui_->txtType, ui_->txtExpiryDate, ui_->txtSettno}) e->clear();
    // The next row is typed from its first box, wherever F9 was pressed.
    ui_->txtType->setFocus();
    if (added) showList();
}
