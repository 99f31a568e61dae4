/*
 * Lists the rows it is given and reports back whether the operator chose to go on.
 */
#include "masters/brokerage/brokcheck.h"

#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "ui_brokcheck.h"

brokcheck::brokcheck(const QList<QStringList>& rows, QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::brokcheck>()) {
    ui_->setupUi(this);
    kit::GridSpec spec;
    spec.headers = {QStringLiteral("Code"), QStringLiteral("Reason")};
    spec.widthsTwips = {0, 3000};
    spec.readOnly = true;
    kit::fillGrid(ui_->grdCheck, rows, spec);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    connect(ui_->cmdContinue, &QPushButton::clicked, this, [this] {
        // Must be set before the window closes, because show() reads it when finished is emitted.
        ContFlag = true;
        kit::closeWindow(this);
    });
    kit::escapeClicks(this, ui_->cmdExit);
}

brokcheck::~brokcheck() = default;

bool brokcheck::show(QWidget* parent, const QList<QStringList>& rows) {
    bool cont = false;
    kit::openNew<brokcheck>(
        parent,
        [&] {
            auto* w = new brokcheck(rows);
            // Writing to the local cont by reference works because the window is modal and the
            // call returns only after it has closed. Closing by Exit or Escape leaves it false.
            connect(w, &QDialog::finished, w, [w, &cont] { cont = w->ContFlag; });
            return w;
        },
        kit::modal);
    return cont;
}
