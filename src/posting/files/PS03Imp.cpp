/*
 * Serves three actions from one date, exchange and file type: loading a position file, writing a
 * PS03 file from the trades, and writing the position file for the other system. The window
 * gathers the choices and shows the outcome, while the functions it calls do the file and table
 * work. A change of date or exchange renews the default name in the file box.
 */
#include "posting/files/PS03Imp.h"

#include <QStyle>

#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "posting/files/file_windows.h"
#include "posting/files/position_files.h"
#include "platform/ui/messages.h"
#include "ui_PS03Imp.h"

using namespace posting;

PS03Imp::PS03Imp(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::PS03Imp>()) {
    ui_->setupUi(this);
    ui_->Option1->setChecked(true);
    kit::pictureButton(ui_->Command1, QStyle::SP_DialogOpenButton);
    // The exchanges the import serves, the session's exchange chosen when it is one of them.
    kit::fillCodes(ui_->Combo1, positionExchanges());
    // findText() gives -1 for an exchange that is not in the list, and the box then shows no
    // choice instead of a wrong one.
    ui_->Combo1->setCurrentIndex(ui_->Combo1->findText(common::session().exchange));
    Controls c;
    c.file = ui_->Text1;
    c.browse = ui_->Command1;
    c.fileFilter = QStringLiteral("CSV Files (*.csv);;All Files (*.*)");
    c.date = ui_->Text3;
    c.records = ui_->Text2;
    c.import = ui_->Command2;
    c.exit = ui_->Command3;
    bindImport(c);
    kit::enterMovesNext(this);
    // A new date (typed, or rewritten when the box is left) names its default file.
    connect(ui_->Text3, &QLineEdit::textChanged, this, [this] { kit::guarded(this, [this] { SetImpPath(); }); });
    connect(ui_->Combo1, &QComboBox::currentIndexChanged, this, [this] { kit::guarded(this, [this] { SetImpPath(); }); });
    // Both extra buttons create a file and show the path they get back; the name in the file box
    // plays no part.
    connect(ui_->Command4, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { ps03FromTrades(); }); });
    connect(ui_->Command5, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { exportToFt(); }); });
    // Gives the window its first file name, without waiting for a change in either box.
    kit::guarded(this, [this] { SetImpPath(); });
}

PS03Imp::~PS03Imp() = default;

PS03Imp* PS03Imp::open(QWidget* parent) { return kit::open<PS03Imp>(parent, kit::modeless); }

void PS03Imp::SetImpPath() {
    const QDate d = common::dateOf(ui_->Text3->text());
    // While the date is incomplete the file box keeps its text; a valid date overwrites it, even a
    // name picked by hand.
    if (d.isValid()) ui_->Text1->setText(defaultPositionFile(sessionContext(), ui_->Combo1->currentText(), d));
}

// Follows the same option that runImport passes as `ps04`, so the two must change together.
QString PS03Imp::TargetTable() const { return positionTable(ui_->Option2->isChecked()); }

void PS03Imp::runImport(const std::function<void(qint64)>& progress) {
    PositionRequest r;
    r.date = common::dateOf(ui_->Text3->text());
    r.exchange = ui_->Combo1->currentText();
    r.file = ui_->Text1->text();
    r.ps04 = ui_->Option2->isChecked();
    r.deleteOnly = ui_->Check1->isChecked();
    r.ask = askOn(this);
    const FileOutcome done = importPositions(sessionContext(progress), r);
    // An empty message ends the run quietly, and the record count keeps its former value.
    if (done.message.isEmpty()) return;
    ui_->Text2->setText(QString::number(done.rows));
    ui::message(this, QStringLiteral("Message"), done.message);
}

void PS03Imp::ps03FromTrades() {
    const QDate d = common::dateOf(ui_->Text3->text());
    // Checked before anything is written; the refusal names the date box as the one to correct.
    if (!d.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid or Blank Date."), ui::Icon::None, ui_->Text3);
    const QString path = writePs03FromTrades(sessionContext(), d, ui_->Combo1->currentText());
    ui::message(this, QString(), QStringLiteral("PS03 File ") + path + QStringLiteral(" Created. "), ui::Icon::None);
}

void PS03Imp::exportToFt() {
    const QDate d = common::dateOf(ui_->Text3->text());
    if (!d.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid or Blank Date."), ui::Icon::None, ui_->Text3);
    const QString path = writeFtPositionFile(sessionContext(), d, ui_->Combo1->currentText(), ui_->Option2->isChecked());
    ui::message(this, QString(), QStringLiteral("File ") + path + QStringLiteral(" Created."), ui::Icon::None);
}
