/*
 * Puts the operator's query window on the screen: a table or saved query fills the text, and Run
 * hands it to a QueryRun, which works on a thread and connection of its own. The run's end comes
 * back as a queued call to showRun, which fills the grid or reports the cancel. The run held in
 * run_ marks the window as busy from Run until showRun takes it.
 */
#include "trades/utilities/querybld.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/utilities/query_builder.h"
#include "ui_querybld.h"

using namespace trades::utilities;

querybld::querybld(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::querybld>()) {
    ui_->setupUi(this);
    connect(ui_->cmdRun, &QPushButton::clicked, this, &querybld::Run);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &querybld::Cancel);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &querybld::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    kit::keyClicks(this, QKeySequence(Qt::Key_F5), ui_->cmdRun);
    ui_->Text1->setTabChangesFocus(true);
    // A table taken from the list (double click or Enter) becomes the query of all its rows.
    const auto takeTable = [this](QListWidgetItem* item) {
        if (item) ui_->Text1->setPlainText(QStringLiteral("SELECT * FROM %1").arg(item->text()));
    };
    connect(ui_->List1, &QListWidget::itemActivated, this, takeTable);
    // Only the operator's own choice emits textActivated, so refilling the list in showSaved never
    // overwrites the query text. A name with no saved text leaves the text as it is.
    connect(ui_->Combo1, &QComboBox::textActivated, this, [this](const QString& name) {
        kit::guarded(this, [&] {
            const common::Session& s = common::session();
            const QString text = savedQuery(s.Con1, s.user, name);
            if (!text.isEmpty()) ui_->Text1->setPlainText(text);
        });
    });
    kit::guarded(this, [this] {
        const common::Session& s = common::session();
        ui_->List1->addItems(queryTables(s.Con1, s.user));
        showSaved();
    });
}

querybld::~querybld() = default;

querybld* querybld::open(QWidget* parent) { return kit::open<querybld>(parent, kit::mdiChild); }

void querybld::showSaved() {
    const common::Session& s = common::session();
    // Clearing and refilling the box changes its current text, so the name is kept and put back
    // afterwards.
    const QString typed = ui_->Combo1->currentText();
    ui_->Combo1->clear();
    ui_->Combo1->addItems(savedQueries(s.Con1, s.user));
    ui_->Combo1->setCurrentText(typed);
}

void querybld::Run() {
    if (run_) return;
    kit::runAction(this, [this] {
        // A text refused by the constructor throws before run_ is set, so the buttons stay as they
        // were and Run can be used again.
        const common::Session& s = common::session();
        // The run's end is shown on the screen's thread; a window closed meanwhile gets nothing.
        run_ = std::make_unique<QueryRun>(s.Con1, s.user, ui_->Text1->toPlainText(),
                                          [this] { QMetaObject::invokeMethod(this, [this] { showRun(); }, Qt::QueuedConnection); });
        ui_->cmdRun->setEnabled(false);
        ui_->cmdCancel->setEnabled(true);
        ui_->Label1->setText(QStringLiteral("Running the query..."));
    });
}

void querybld::Cancel() {
    // Returns without waiting for the run's end; the buttons change back when showRun comes.
    if (run_) run_->cancel();
}

void querybld::showRun() {
    // Emptying run_ first lets the next Run start, whichever way this one ended.
    const std::unique_ptr<QueryRun> run = std::move(run_);
    if (!run) return;
    ui_->cmdRun->setEnabled(true);
    ui_->cmdCancel->setEnabled(false);
    ui_->Label1->clear();
    // Asked before outcome(), which would throw for a run ended by the cancel. A cancel that came
    // after the rows were ready drops them too.
    if (run->cancelled()) {
        ui_->Label1->setText(QStringLiteral("The query was cancelled."));
        return;
    }
    kit::guarded(this, [&] {
        const QueryOutcome out = run->outcome();
        kit::GridSpec spec;
        spec.headers = out.headers;
        spec.readOnly = true;
        spec.stretchLast = false;
        kit::fillGrid(ui_->grdResult, out.rows, spec);
        // A query of exactly 10000 rows reads "10000 rows."; the 10001st row sets cut.
        ui_->Label1->setText(out.cut ? QStringLiteral("The first %1 rows are shown: the query has more.").arg(kQueryRowLimit)
                                     : QStringLiteral("%1 rows.").arg(out.rows.size()));
    });
}

void querybld::Save() {
    if (kit::runAction(this, [this] {
            const common::Session& s = common::session();
            saveQuery(s.Con1, s.user, ui_->Combo1->currentText(), ui_->Text1->toPlainText());
            showSaved();
        }))
        ui::message(this, QStringLiteral("Query Builder"), QStringLiteral("Query Saved"));
}
