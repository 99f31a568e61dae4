/*
 * Exports the clients' net positions to a text file for the trading terminal. The window keeps a
 * position date, a closing date and a file path, and leaving the position date renews the other
 * two. Export turns the entries and tick boxes into one request, and writeFtExport does the
 * reading and writing.
 */
#include "exports/outside/FT_Export.h"

#include "common/refusal.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "exports/outside/ft_position_file.h"
#include "exports/outside/outside_window.h"
#include "ui_FT_Export.h"

FT_Export::FT_Export(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::FT_Export>()) {
    ui_->setupUi(this);
    outside::wireExportWindow(this, ui_->Command2, ui_->Command3, {});
    connect(ui_->Command2, &QPushButton::clicked, this, &FT_Export::Export);
    // Leaving "Date": the file name follows the date typed, the closing date goes back to the day
    // before the server's date.
    connect(ui_->Text4, &QLineEdit::editingFinished, this, [this] {
        kit::guarded(this, [this] {
            // Read as the date check rewrites it once the focus has moved.
        const QDate d = common::dateOf(common::rewriteDateText(ui_->Text4->text()));
            // A text that is no date leaves the file name as it was, while the closing date below
            // is reset in either case.
            if (d.isValid()) ui_->Text2->setText(outside::ftDefaultPath(d));
            // Overwrites a closing date typed earlier, so a different one has to be entered after
            // the position date.
            ui_->Text1->setDate(kit::today().addDays(-1));
        });
    });
    // Only presets the choice; it can still be changed before the export.
    if (common::session().CompanyName.startsWith(QLatin1String("QIRTO"))) ui_->Option1->setChecked(true);
    kit::guarded(this, [this] {
        const QDate today = kit::today();
        ui_->Text4->setDate(today);
        ui_->Text1->setDate(today.addDays(-1));
        ui_->Text2->setText(outside::ftDefaultPath(today));
    });
}

FT_Export::~FT_Export() = default;

FT_Export* FT_Export::open(QWidget* parent) { return kit::open<FT_Export>(parent, kit::mdiChild); }

void FT_Export::Export() {
    const common::Session& s = common::session();
    if (kit::runAction(this, [&] {
            // Throws, so the first empty box ends the action and the checks after it do not run.
            const auto refuse = [](const char* text, QWidget* box) {
                throw common::Refusal(QStringLiteral("Validate"), QLatin1String(text), ui::Icon::Information, box);
            };
            if (ui_->Text4->text().isEmpty()) refuse("Date is Missing!", ui_->Text4);
            if (ui_->Text2->text().isEmpty()) refuse("Export File Path is Missing!", ui_->Text2);
            outside::FtRequest r{ui_->Text4->date(), ui_->Text1->date(), ui_->Option2->isChecked(), outside::FtSource::Positions};
            // Positions stays the source when neither box is ticked. Check1 is tested first, so
            // with both ticked the source is Odin.
            if (ui_->Check1->isChecked()) r.source = outside::FtSource::Odin;
            else if (ui_->chkuseridwise->isChecked()) r.source = outside::FtSource::UserIds;
            // The extension is added here: D:/out/pos in the box is written as D:/out/pos.txt.
            outside::writeFtExport(s.Con1, s.user, r, ui_->Text2->text() + QStringLiteral(".txt"),
                                   [this](qint64 n) { ui_->Text3->setText(QString::number(n)); });
        }))
        outside::exported(this, QStringLiteral("Data Exported"));
}
