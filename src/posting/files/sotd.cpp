/*
 * Connects the window's controls to the import, the tally and its Excel export. The import goes
 * through bindImport to runImport, while Show and Export run from their own buttons inside
 * kit::runAction. The tally passes from Show to Export only as the text of Grid2, with its date in
 * shown_, so an export repeats what the operator sees and does not query again.
 */
#include "posting/files/sotd.h"

#include <QStyle>
#include <QToolButton>

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "posting/files/MG02Imp.h"
#include "posting/files/file_windows.h"
#include "posting/files/sotd_files.h"
#include "platform/ui/messages.h"
#include "ui_sotd.h"

using namespace posting;

namespace {
// The main window's way of opening a file with the program its type belongs to.
const QString kOpenFile = QStringLiteral("OpenAndExporeFile");

// Columns 6 to 9 are the four quantities of tallyHeadings, counted from 0. A change in the heading
// order has to be made here and in exportTally as well.
kit::GridSpec tallySpec() {
    kit::GridSpec spec;
    spec.headers = tallyHeadings();
    spec.readOnly = true;
    spec.numericColumns = {6, 7, 8, 9};
    spec.stretchLast = false;
    return spec;
}
}  // namespace

sotd::sotd(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::sotd>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command3, QStyle::SP_DialogOpenButton);
    // The picture that exports the tally.
    picture_ = new QToolButton(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setToolTip(QStringLiteral("Export to Excel"));
    kit::pictureButton(picture_, QStyle::SP_DialogSaveButton);
    ui_->buttons3->addWidget(picture_);
    kit::fillGrid(ui_->Grid2, {}, tallySpec());
    showMissing(ui_->grid1, {});
    Controls c;
    c.file = ui_->Text2;
    c.browse = ui_->Command3;
    c.fileFilter = QStringLiteral("Comma Files (*.csv);;Text files (*.txt);;All files (*.*)");
    c.date = ui_->Text1;
    c.records = ui_->Text3;
    c.import = ui_->Command1;
    c.exit = ui_->Command2;
    bindImport(c);
    kit::enterMovesNext(this);
    kit::addBarItem(this, QStringLiteral("M_MG02"), QStringLiteral("MG02 IMPORT"), [this] { MG02Imp::open(this); });
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { Show(); }); });
    connect(picture_, &QToolButton::clicked, this, [this] { kit::runAction(this, [this] { Export(); }); });
}

// Defaulted here because the header only forward-declares Ui::sotd, and unique_ptr needs the
// complete type to delete it.
sotd::~sotd() = default;

sotd* sotd::open(QWidget* parent) { return kit::open<sotd>(parent, kit::modeless); }

void sotd::runImport(const std::function<void(qint64)>& progress) {
    const SotdOutcome done =
        importSotd(sessionContext(progress), SotdRequest{common::dateOf(ui_->Text1->text()), ui_->Text2->text(), askOn(this)});
    // An empty message means the operator answered No, so the count and the list of the previous
    // run stay on screen.
    if (done.message.isEmpty()) return;
    ui_->Text3->setText(QString::number(done.lines));
    showMissing(ui_->grid1, done.missing);
    ui::message(this, QStringLiteral("Message"), done.message);
}

void sotd::Show() {
    const QDate d = common::dateOf(ui_->Text1->text());
    const QList<QStringList> rows = tallyRows(sessionContext(), d);
    kit::fillGrid(ui_->Grid2, rows, tallySpec());
    ui_->Grid2->resizeColumnsToContents();
    // Set last: when tallyRows refuses the date, the grid and shown_ both keep the earlier tally
    // and still belong together.
    shown_ = d;
}

// The date box may have been changed since Show, which is why shown_ names the file when it is
// valid. An empty grid still gives a sheet with its heading row.
void sotd::Export() {
    QList<QStringList> rows;
    for (int r = 0; r < ui_->Grid2->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ui_->Grid2->columnCount(); ++c) cells << kit::cell(ui_->Grid2, r, c);
        rows << cells;
    }
    // Named by the date of the tally shown; before any Show, by the date in the box.
    const QString path = exportTally(shown_.isValid() ? shown_ : common::dateOf(ui_->Text1->text()), rows);
    ui::message(this, QStringLiteral("Message"), QStringLiteral("File Export to ") + path);
    kit::openByName(kOpenFile, this, {{QStringLiteral("path"), path}});
}
