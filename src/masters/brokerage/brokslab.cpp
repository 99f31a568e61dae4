/*
 * Builds the window on SlabMasterWindow with the flag false, adds the buttons and the menu entry
 * that lead to the copy, query and printing windows, and opens it modeless or, for one client,
 * modally.
 */
#include "masters/brokerage/brokslab.h"

#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/brokerage/BrokCopy.h"
#include "masters/brokerage/FOBrokQuery.h"
#include "masters/brokerage/FrmFoBrok.h"
#include "ui_brokslab.h"

brokslab::brokslab(QWidget* parent) : SlabMasterWindow(parent, false), ui_(std::make_unique<Ui::brokslab>()) {
    ui_->setupUi(this);
    wire();
    connect(ui_->Command9, &QPushButton::clicked, this, [this] { BrokCopy::open(this); });
    connect(ui_->Command8, &QPushButton::clicked, this, [this] { FOBrokQuery::openShown(this); });
    kit::addBarItem(this, QStringLiteral("mnuBrokPrint"), QStringLiteral("Brokerage Printing"), [this] { FrmFoBrok::open(this); });
}

// Defined here because the unique_ptr can only delete Ui::brokslab where that type is complete.
brokslab::~brokslab() = default;

brokslab* brokslab::open(QWidget* parent) { return kit::open<brokslab>(parent, kit::modeless); }

void brokslab::openForClient(QWidget* parent, const QString& code) {
    kit::openNew<brokslab>(
        parent,
        [&code] {
            auto* w = new brokslab;
            w->ui_->Text1->setText(code);
            // Setting the text moves no focus, so the handler is called by hand.
            w->Text1_LostFocus();
            return w;
        },
        kit::modal);
}
