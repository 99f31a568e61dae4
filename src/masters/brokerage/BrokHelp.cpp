/*
 * Lists clients with brokerage slabs for picking, or shows the same window's report in their
 * place. Typing in txtClient refills the grid through List(), and Show() swaps grid and viewer
 * according to the option chosen. A pick by mouse or Enter goes through choose(), which keeps the
 * code in v_client and closes the window, and pick() hands that code to its caller.
 */
#include "masters/brokerage/BrokHelp.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTableWidget>

#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/brokerage/client_pick.h"
#include "masters/brokerage/slab_reports.h"
#include "platform/report/viewer.h"
#include "ui_BrokHelp.h"

using namespace brokerage;

BrokHelp::BrokHelp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::BrokHelp>()) {
    ui_->setupUi(this);
    viewer_ = new report::Viewer(this);
    viewer_->setObjectName(QStringLiteral("crvReport"));
    viewer_->hide();
    // The viewer takes row 1 across five columns. It starts hidden, and Show() makes either it or
    // the grid visible.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(viewer_, 1, 0, 1, 5);
    kit::pictureButton(ui_->cmdClientHelp, QStyle::SP_FileDialogContentsView);
    pickButton(ui_->cmdClientHelp, QStringLiteral("clienthelp"), [this](const Picked& p) { ui_->txtClient->setText(p.code); });
    // Connected to textChanged, so a code set by the client picker refills the list just as typing
    // does.
    connect(ui_->txtClient, &QLineEdit::textChanged, this, &BrokHelp::List);
    connect(ui_->cmdShow, &QPushButton::clicked, this, &BrokHelp::Show);
    connect(ui_->cmdDosPrint, &QPushButton::clicked, this, &BrokHelp::DosPrint);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    // A pick is a click in the blank first column, or Enter on a row.
    connect(ui_->grdList, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0) choose(row);
    });
    ui_->grdList->installEventFilter(this);
    ui_->optView->setChecked(true);
    List();
}

BrokHelp::~BrokHelp() = default;

bool BrokHelp::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->grdList && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(ui_->grdList->currentRow());
            // Returning true ends the key press here, so neither the table nor the dialog acts on
            // the same Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

QString BrokHelp::pick(QWidget* parent) {
    QString picked;
    kit::openNew<BrokHelp>(
        parent,
        [&picked] {
            auto* w = new BrokHelp;
            // The lambda writes to a local variable of pick(), so the window must finish before
            // pick() returns; this is why it is opened modal.
            connect(w, &QDialog::finished, w, [w, &picked] { picked = w->v_client; });
            return w;
        },
        kit::modal);
    return picked;
}

void BrokHelp::List() {
    kit::guarded(this, [this] {
        kit::GridSpec spec;
        spec.headers = kBrokListHeaders;
        spec.widthsTwips = {200, 0, 1500, 1500};
        spec.readOnly = true;
        spec.selectRows = true;
        kit::fillGrid(ui_->grdList, brokListRows(ui_->txtClient->text()), spec);
    });
}

void BrokHelp::Show() {
    if (!ui_->optReport->isChecked()) {
        // The viewer is hidden before the grid comes back, and the list is read again for the
        // current search text.
        viewer_->hide();
        ui_->grdList->show();
        List();
        return;
    }
    kit::runAction(this, [this] {
        // The report is kept in a member because DosPrint() prints it later without building it
        // again. The print button is enabled last, once everything before it has worked.
        built_ = brokListReport();
        const common::PreparedReport p = common::PrepareReport(built_);
        ui_->grdList->hide();
        viewer_->show();
        viewer_->setReportSource(p.def, p.data);
        viewer_->viewReport();
        ui_->cmdDosPrint->setEnabled(true);
    });
}

void BrokHelp::DosPrint() {
    kit::runAction(this, [this] { common::DosPrint(built_, 60, 12, false); });
}

void BrokHelp::choose(int row) {
    const QString client = kit::cell(ui_->grdList, row, 1);
    // Enter without a current row gives -1, and a row may have no client code; neither closes the
    // window.
    if (row < 0 || client.isEmpty()) return;
    // Stored before closing, because the finished handler in pick() copies it from here.
    v_client = client;
    kit::closeWindow(this);
}
