/*
 * Runs the branch data export window: it copies the ticked sections into the export schema and has
 * a dump tool write that schema to a file. Update does this for one group and waits for the dump
 * in a nested event loop; BatchUpdate repeats it over the branch list. ExportOnly and
 * FinancialAndVoucher start a dump held in background_ and do not wait for it. Each dump takes the
 * export lock before any copying, and refuseWhileDumping keeps a second one from starting while
 * one runs. The section boxes are built from a table and afterwards found by object name.
 */
#include "exports/branch/webupd.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "common/session.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "exports/branch/SelectBranches.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "ui_webupd.h"

using namespace exports::branch;

namespace {

// Compared with the text of the list entries, so a branch group of this name would be taken for
// the whole list.
const QString kAll = QStringLiteral("All");
const QString kMasterDate = QStringLiteral("Text1");
const QString kDifferenceDate = QStringLiteral("Text4");

// Where each section box sits: row (from 1) and column (0 left, 1 right) under the header strip.
// The boxes without a from-date have their captions here; the dated ones take theirs from the run.
struct Place {
    const char* box;
    int row, column;
    const char* caption;
};
// Each box that sections() names needs a row here, because request() and copyMasterDate() look the
// widgets up by name and use them without a null test.
const Place kPlaces[] = {
    {"Check1", 1, 0, nullptr},  {"Check2", 1, 1, nullptr},  {"Check3", 2, 0, nullptr},  {"Check4", 2, 1, nullptr},
    {"Check10", 3, 0, nullptr}, {"Check12", 3, 1, nullptr}, {"Check13", 4, 0, nullptr}, {"Check15", 4, 1, nullptr},
    {"Check19", 5, 0, nullptr}, {"Check27", 5, 1, nullptr}, {"Check29", 6, 0, nullptr}, {"Check31", 6, 1, nullptr},
    {"Check17", 7, 0, nullptr}, {"Check33", 7, 1, nullptr}, {"Check35", 8, 0, nullptr}, {"Check14", 8, 1, "F&&O Symbol Close Price"},
    {"Check16", 9, 0, "Security Deposit"}, {"Check20", 9, 1, "Branch Master"}, {"Check18", 10, 0, "F&&O Brokerage"},
    {"Check22", 10, 1, "Exchange Master"}, {"Check21", 11, 0, nullptr}, {"Check37", 11, 1, "Client Master"},
    {"Check38", 12, 0, "Scrip Master"}, {"Check39", 12, 1, "Parameter File"},
};

// Null means the box has no from-date; buildSections then takes the caption from the table and
// adds no date box.
const Section* sectionOf(const QString& box) {
    for (const Section& s : sections())
        if (s.box == box) return &s;
    return nullptr;
}

}  // namespace

webupd::webupd(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::webupd>()) {
    ui_->setupUi(this);
    // Has to come before the dates are filled in below, as it creates the boxes they go into.
    buildSections();
    kit::addBarItem(this, QStringLiteral("mnuPathSetting"), QStringLiteral("Path Setting"), [] {});
    kit::addBarItem(this, QStringLiteral("mnuBatchExport"), QStringLiteral("Batch Export"), [this] { BatchExport(); });
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command2);
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { Update(); });
    connect(ui_->Command3, &QPushButton::clicked, this, &webupd::BatchUpdate);
    connect(ui_->Command4, &QPushButton::clicked, this, &webupd::ExportOnly);
    connect(ui_->Command5, &QPushButton::clicked, this, &webupd::ViewLog);
    connect(ui_->Command6, &QPushButton::clicked, this, &webupd::FinancialAndVoucher);
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    // "All" alone, none chosen: the list's text stays empty until the operator chooses.
    ui_->Combo1->addItem(kAll);
    // Qt selects the first item added to an empty combo box. The selection is taken back before
    // the handler is connected, so the path is not touched.
    ui_->Combo1->setCurrentIndex(-1);
    connect(ui_->Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        // With folder D:/out and group N1 the path becomes D:/out/N1.DAT. Index -1, which clearing
        // the list gives, leaves the path alone.
        if (index >= 0) ui_->Text2->setText(QDir(folder_).filePath(ui_->Combo1->itemText(index) + QStringLiteral(".DAT")));
    });
    // open() closes the window when this is false, so both the folder and the export schema are
    // dealt with inside this one step.
    loaded_ = kit::guarded(this, [this] {
        const common::Session& s = common::session();
        const QString stored =
            db::scalar(s.Con1, QStringLiteral("SELECT BGLOBALFOLDER FROM %1 LIMIT 1").arg(db::qualified(s.user, QStringLiteral("PARA"))))
                .toString();
        // An empty setting falls back to the program folder.
        folder_ = stored.isEmpty() ? files::programFolder() : stored;
        ui_->Text2->setText(folder_);
        prepareExportSchema(s.Con1);
    });
    // The workstation's day, as the operator reads it from the desk calendar.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    for (const Section& s : sections())
        if (s.dateBox != kDifferenceDate) dateBox(s.dateBox)->setText(today);
}

// Defaulted here, where Ui::webupd is a complete type; the unique_ptr could not delete it from the
// header's forward declaration.
webupd::~webupd() = default;

webupd* webupd::open(QWidget* parent) {
    webupd* w = kit::open<webupd>(parent, kit::modeless);
    // A window that could not read its folder or make the export schema cannot run: the error
    // was shown, the window does not stay.
    if (w && !w->loaded_) {
        kit::closeWindow(w);
        return nullptr;
    }
    return w;
}

void webupd::buildSections() {
    auto* grid = static_cast<QGridLayout*>(ui_->Frame1->layout());
    for (int column = 0; column < 2; ++column) {
        // Each column of the table takes two grid columns: Check2, at row 1 and column 1, goes to
        // grid column 2 and its date box to grid column 3. Grid row 0 holds the headings.
        grid->addWidget(new QLabel(QStringLiteral("Data"), ui_->Frame1), 0, column * 2);
        grid->addWidget(new QLabel(QStringLiteral("From Date"), ui_->Frame1), 0, column * 2 + 1);
    }
    for (const Place& p : kPlaces) {
        const Section* s = sectionOf(QLatin1String(p.box));
        auto* box = new QCheckBox(s ? s->caption : QLatin1String(p.caption), ui_->Frame1);
        box->setObjectName(QLatin1String(p.box));
        box->setChecked(true);
        if (p.box == QLatin1String("Check2")) {
            // "Full" sits beside "Demat".
            auto* cell = new QHBoxLayout;
            auto* full = new QCheckBox(QStringLiteral("Full"), ui_->Frame1);
            full->setObjectName(QStringLiteral("Check5"));
            cell->addWidget(box);
            cell->addWidget(full);
            grid->addLayout(cell, p.row, p.column * 2);
        } else {
            grid->addWidget(box, p.row, p.column * 2);
        }
        if (!s) continue;
        auto* date = new QLineEdit(ui_->Frame1);
        date->setObjectName(s->dateBox);
        date->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
        grid->addWidget(date, p.row, p.column * 2 + 1);
    }
    // Tab order follows the rows: left then right.
    QWidget* previous = ui_->Text2;
    // 12 is the last row used in kPlaces; a box placed further down would be left out of this tab
    // chain. A cell with nothing in it gives a null item and is skipped.
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column < 4; ++column)
            if (QLayoutItem* item = grid->itemAtPosition(row, column)) {
                QList<QWidget*> ws;
                // A cell holds either one widget or the small layout of Check2 and its "Full" box,
                // whose widgets are taken in turn.
                if (item->widget()) ws << item->widget();
                else if (item->layout())
                    for (int i = 0; i < item->layout()->count(); ++i) ws << item->layout()->itemAt(i)->widget();
                for (QWidget* w : ws) {
                    setTabOrder(previous, w);
                    previous = w;
                }
            }
    setTabOrder(previous, ui_->Command1);

    QLineEdit* master = dateBox(kMasterDate);
    // Every change of the master date, each keystroke too, goes into the other date boxes.
    connect(master, &QLineEdit::textChanged, this, &webupd::copyMasterDate);
    kit::onFocusOut(master, [this, master] {
        // The zero timer puts the check off until the focus change is over, so hasFocus() gives
        // the settled state. With master as the context, the call is dropped if the box is
        // destroyed first.
        QTimer::singleShot(0, master, [this, master] {
            // This copies even when the date did not change, so dates typed in the other boxes are
            // overwritten whenever the master box is left with a good date.
            if (!master->hasFocus() && common::CheckDateBox(master) && !master->text().isEmpty()) copyMasterDate();
        });
    });
    for (const Section& s : sections())
        if (s.dateBox != kMasterDate && s.dateBox != kDifferenceDate) kit::checkDateOnLeave(dateBox(s.dateBox));
}

void webupd::copyMasterDate() {
    const QString text = dateBox(kMasterDate)->text();
    for (const Section& s : sections())
        if (s.dateBox != kMasterDate) dateBox(s.dateBox)->setText(text);
}

QCheckBox* webupd::check(const QString& name) const { return findChild<QCheckBox*>(name); }
QLineEdit* webupd::dateBox(const QString& name) const { return findChild<QLineEdit*>(name); }

void webupd::setBranches(const QStringList& groups) {
    // Clearing and refilling can move the current index several times, and the path follows it. It
    // ends on "All", the last entry: with groups N1 and N2 that is index 2.
    ui_->Combo1->clear();
    ui_->Combo1->addItems(groups);
    ui_->Combo1->addItem(kAll);
    ui_->Combo1->setCurrentIndex(ui_->Combo1->count() - 1);
}

Request webupd::request() const {
    Request r{ui_->Combo1->currentText(), ui_->Text2->text(), {}, check(QStringLiteral("Check5"))->isChecked(), ui_->Combo1};
    // Dates go in as the text typed; in Update, checkRequest gets them before anything is copied.
    for (const Section& s : sections())
        if (check(s.box)->isChecked()) r.ticked.insert(s.box, dateBox(s.dateBox)->text());
    return r;
}

void webupd::showStep(const QString& step) {
    ui_->Label12->setText(step);
    // Paints at once; during a long copy the new caption would otherwise wait until the event loop
    // runs again.
    ui_->Label12->repaint();
}

// Throws instead of returning a result, so it is called inside kit::runAction. dumping_ covers
// Update, whose nested event loop can still deliver events to this window; background_ covers the
// dumps that run beside it.
void webupd::refuseWhileDumping() const {
    if (dumping_ || (background_ && background_->running()))
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("A dump is still being written. Wait for it to end."));
}

bool webupd::waitForDump(DumpJob& job) {
    // A range of 0 to 0 makes Qt show a busy bar without a percentage.
    QProgressDialog progress(QStringLiteral("Writing %1").arg(QDir::toNativeSeparators(job.spec().file)), QStringLiteral("Cancel"), 0, 0, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    connect(&job, &DumpJob::finished, &loop, &QEventLoop::quit);
    // Cancel ends the tool's process; the run then ends as a failure.
    connect(&progress, &QProgressDialog::canceled, &job, &DumpJob::cancel);
    // After a failed start the loop is not entered, as there is no running dump whose end would
    // quit it.
    if (!job.start()) return false;
    progress.show();
    loop.exec();
    return job.ok();
}

bool webupd::Update() {
    bool written = false;
    kit::runAction(this, [this, &written] {
        refuseWhileDumping();
        const Checked c = checkRequest(request());
        const QSqlDatabase& con = common::session().Con1;
        // Taken after the request is checked and before anything is copied, then handed to the
        // job, so that the copy and the dump run under one lock.
        auto lock = std::make_unique<ExportLock>(con);
        const QString tool = dumpTool(con, dumpProgram);
        copyForExport(con, c, [this](const QString& step) { showStep(step); });
        DumpJob job(con, {c.file, files::programFile(c.group + QStringLiteral(".LOG")), {}, tablesLeftOut(con)}, tool, std::move(lock));
        dumping_ = true;
        const bool ok = waitForDump(job);
        dumping_ = false;
        // The job's reason has two uses: with a failed result it explains the error, with a good
        // one it is only a warning and the file counts as written.
        if (!ok)
            throw kit::Refusal(QStringLiteral("Error"),
                               QStringLiteral("The export of %1 failed: %2\nSee the log %3.")
                                   .arg(c.group, job.reason(), QDir::toNativeSeparators(job.spec().log)),
                               ui::Icon::Critical);
        if (!job.reason().isEmpty())
            ui::message(this, QStringLiteral("Message"), QStringLiteral("The export of %1 is written, but %2.").arg(c.group, job.reason()),
                        ui::Icon::Warning);
        ui_->Command4->setEnabled(true);
        ui_->Command5->setEnabled(true);
        written = true;
    });
    // Also clears the flag when the wait ended in an exception; left set, it would refuse every
    // later dump of this window.
    dumping_ = false;
    return written;
}

void webupd::BatchUpdate() {
    const QString shown = ui_->Combo1->currentText();
    if (!shown.isEmpty() && shown != kAll) {
        Update();
        return;
    }
    for (int i = 0; i < ui_->Combo1->count(); ++i) {
        const QString group = ui_->Combo1->itemText(i);
        if (group.isEmpty() || group == kAll) continue;
        // Selecting the group also sets its file path, and Update reads both from the window. A
        // list of N1, N2 and "All" gives N1.DAT and N2.DAT. The result of Update is not used, so a
        // group that fails does not stop the next one.
        ui_->Combo1->setCurrentIndex(i);
        Update();
    }
}

void webupd::dumpBesideTheWindow(const std::function<DumpSpec(const QSqlDatabase&)>& prepare) {
    kit::runAction(this, [this, &prepare] {
        if (ui_->Text2->text().trimmed().isEmpty())
            throw kit::Refusal(QStringLiteral("Error"), QStringLiteral("Export File Path Missing"));
        refuseWhileDumping();
        const QSqlDatabase& con = common::session().Con1;
        auto lock = std::make_unique<ExportLock>(con);
        const QString tool = dumpTool(con, dumpProgram);
        // Assigning destroys the previous job, which is why refuseWhileDumping comes first.
        // prepare runs under the lock and before the new job exists, so if it throws, the previous
        // job stays in place.
        background_ = std::make_unique<DumpJob>(con, prepare(con), tool, std::move(lock));
        // Nobody waits for it: the step caption and the log tell how it ended.
        connect(background_.get(), &DumpJob::finished, this,
                [this](bool ok, const QString& reason) { showStep(outcomeLine(ok, reason)); });
        if (!background_->start()) showStep(failureLine(background_->reason()));
    });
}

void webupd::ExportOnly() {
    // Copies nothing: the dump takes the export schema as earlier runs left it, less the tables
    // left out.
    dumpBesideTheWindow([this](const QSqlDatabase& con) {
        return DumpSpec{ui_->Text2->text().trimmed(), files::programFile(QStringLiteral("EXPORT.LOG")), {}, tablesLeftOut(con)};
    });
}

void webupd::ViewLog() {
    kit::openByName(QStringLiteral("OpenAndExporeFile"), this, {{QStringLiteral("path"), files::programFile(QStringLiteral("EXPORT.LOG"))}});
}

void webupd::FinancialAndVoucher() {
    dumpBesideTheWindow([this](const QSqlDatabase& con) {
        // The copy is finished before the job is made, so the dump cannot start on half-copied
        // data. With D:/out in the box, the file is D:/out/fullfin.DAT.
        copyFullFinancial(con, [this](const QString& step) { showStep(step); });
        // The box names the folder of the file here.
        return DumpSpec{QDir(ui_->Text2->text().trimmed()).filePath(QStringLiteral("fullfin.DAT")),
                        files::programFile(QStringLiteral("fin.LOG")), {QStringLiteral("FULLFIN"), QStringLiteral("FULLVOU")}, {}};
    });
}

void webupd::BatchExport() {
    kit::guarded(this, [this] {
        // When the picker gives nothing back, the branch list keeps its entries.
        if (const auto groups = SelectBranches::pick(this)) setBranches(*groups);
    });
}
