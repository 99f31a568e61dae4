/*
 * Shows the plan-wise brokerage in a dialog: the constructor fills the choices and wires the
 * buttons, and Show() turns the choices into a PlanFilter, has planBrokerage() compute the rows
 * and puts their cells in the grid.
 */
#include "trades/brokerage/planbrk.h"

#include <QStyle>

#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "trades/brokerage/plan_brokerage.h"
#include "ui_planbrk.h"

using namespace brokerage;

namespace {
// The ten columns, read-only, the amounts to the right.
kit::GridSpec gridSpec() {
    // Widths follow planHeaders() column by column, and the numeric columns count from 0, so 3 is
    // Capital and 9 is Short. A new column needs a header, a width and a cell in PlanRow::cells().
    kit::GridSpec spec;
    spec.headers = planHeaders();
    spec.widthsTwips = {1000, 2500, 800, 1300, 1300, 1300, 1300, 1400, 1500, 1300};
    spec.readOnly = true;
    spec.numericColumns = {3, 4, 5, 6, 7, 8, 9};
    return spec;
}
}  // namespace

planbrk::planbrk(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::planbrk>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command3, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command1, QStyle::SP_DialogCloseButton);
    ui_->Text1->setDate(common::session().FinYearFrom);
    ui_->Text2->setDate(common::session().FinYearTo);
    kit::fillGrid(ui_->fp, {}, gridSpec());
    kit::guarded(this, [this] {
        common::FillBranchCombo(ui_->Combo1);
        ui_->Combo2->addItems(planCodes());
    });
    // Must follow the filling, since a combo box selects its first item when items are added to an
    // empty one. With no selection the text is empty, which the filter takes as every branch and
    // every plan.
    ui_->Combo1->setCurrentIndex(-1);
    ui_->Combo2->setCurrentIndex(-1);
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command1);
    const QString clientHelp = QStringLiteral("clienthelp");
    ui_->Command3->setEnabled(kit::hasOpener(clientHelp));
    connect(ui_->Command3, &QPushButton::clicked, this, [this, clientHelp] {
        const QVariant out = kit::openByName(clientHelp, this);
        ui_->Text3->setText(kit::pickedField(out, QStringLiteral("Client")));
        ui_->Text4->setText(kit::pickedField(out, QStringLiteral("v_name")));
    });
    connect(ui_->Command2, &QPushButton::clicked, this, &planbrk::Show);
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
}

// Defined here because the header only declares Ui::planbrk, and the unique_ptr needs the complete
// type to delete it.
planbrk::~planbrk() = default;

planbrk* planbrk::open(QWidget* parent) { return kit::open<planbrk>(parent, kit::modeless); }

bool planbrk::Show() {
    // The fields are filled by position: from, to, branch, plan, client.
    PlanFilter f{ui_->Text1->date(), ui_->Text2->date(), ui_->Combo1->currentText(), ui_->Combo2->currentText(), ui_->Text3->text()};
    return kit::runAction(this, [&] {
        QList<QStringList> rows;
        // All rows are collected before the grid is touched, so a refusal from planBrokerage()
        // leaves the earlier listing in place.
        for (const PlanRow& r : planBrokerage(f)) rows << r.cells();
        kit::fillGrid(ui_->fp, rows, gridSpec());
    });
}
