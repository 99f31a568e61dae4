/*
 * Lists the user ids of one record type and fills the grid again at each change of the search
 * text. The constructor makes the first fill itself, as no text has changed by then.
 */
#include "masters/accounts/useridhelp.h"

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "masters/accounts/pick_lists.h"
#include "ui_useridhelp.h"

useridhelp::useridhelp(QWidget* parent, const QString& recordType)
    : QDialog(parent), v_type(recordType), ui_(std::make_unique<Ui::useridhelp>()) {
    ui_->setupUi(this);
    setModal(true);
    connect(ui_->Text1, &QLineEdit::textChanged, this, &useridhelp::ShowList);
    kit::enterMovesNext(this);
    ShowList();
}

useridhelp::~useridhelp() = default;

void useridhelp::open(QWidget* parent, const QString& recordType) {
    useridhelp w(parent, recordType);
    w.exec();
}

void useridhelp::ShowList() {
    kit::guarded(this, [this] {
        const kit::PickList l = accounts::userIdList(v_type, ui_->Text1->text());
        // With sorting on, a row can move as soon as its cell is set, and the cells after it would
        // land in another row.
        ui_->Grid1->setSortingEnabled(false);
        kit::GridSpec spec;
        spec.headers = l.headers;
        spec.minRows = 10;
        spec.readOnly = true;
        spec.selectRows = true;
        kit::fillGrid(ui_->Grid1, l.rows, spec);
        ui_->Grid1->setSortingEnabled(true);
    });
}
