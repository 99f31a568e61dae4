/*
 * Collects the choices of the margin import window into one MarginRequest and shows what
 * importMargins returns: the count, the codes without a client and the message. The exchange
 * choice decides both the default file name and the kind of import, and a change of date or
 * exchange rewrites the file box.
 */
#include "posting/files/MG02Imp.h"

#include <QStyle>

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "posting/files/file_windows.h"
#include "posting/files/margin_files.h"
#include "platform/ui/messages.h"
#include "ui_MG02Imp.h"

using namespace posting;

namespace {
// NSE is the answer whenever Option2 is not checked.
MarginFile kindOf(const Ui::MG02Imp& ui) { return ui.Option2->isChecked() ? MarginFile::Bse : MarginFile::Nse; }
}  // namespace

MG02Imp::MG02Imp(QWidget* parent) : kit::ImportWindow(parent), ui_(std::make_unique<Ui::MG02Imp>()) {
    ui_->setupUi(this);
    ui_->Option1->setChecked(true);
    kit::fillCodes(ui_->Combo1, {kActualBasis, QStringLiteral("Short")});
    ui_->Combo1->setCurrentIndex(1);
    ui_->Text4->setText(QStringLiteral("PSLBM"));
    ui_->Text4->setMaxLength(10);
    // Letters typed into the pro code are capitals.
    connect(ui_->Text4, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText() moves the cursor to the end, so its place is kept and put back for typing in
        // the middle of the code. It does not emit textEdited, so the handler does not call
        // itself.
        if (t != t.toUpper()) {
            const int at = ui_->Text4->cursorPosition();
            ui_->Text4->setText(t.toUpper());
            ui_->Text4->setCursorPosition(at);
        }
    });
    kit::pictureButton(ui_->Command3, QStyle::SP_DialogOpenButton);
    showMissing(ui_->grid1, {});
    Controls c;
    c.file = ui_->Text3;
    c.browse = ui_->Command3;
    c.fileFilter = QStringLiteral("Csv Files (*.csv);;All Files (*.*)");
    c.date = ui_->Text1;
    c.records = ui_->Text2;
    c.import = ui_->Command1;
    c.exit = ui_->Command2;
    bindImport(c);
    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->Text1);
    // A new date (typed, or rewritten when the box is left) names its default file.
    connect(ui_->Text1, &QLineEdit::textChanged, this, [this] { kit::guarded(this, [this] { SetImpPath(); }); });
    connect(ui_->Option1, &QRadioButton::toggled, this, [this] { kit::guarded(this, [this] { SetImpPath(); }); });
    // The margin tables are seen to first, then the first default name is filled in.
    kit::guarded(this, [this] {
        ensureMarginTables(sessionContext());
        SetImpPath();
    });
}

MG02Imp::~MG02Imp() = default;

MG02Imp* MG02Imp::open(QWidget* parent) { return kit::open<MG02Imp>(parent, kit::modeless); }

void MG02Imp::SetImpPath() {
    ui_->lblFileHelp->setText(marginFileHelp(kindOf(*ui_)));
    const QDate d = common::dateOf(ui_->Text1->text());
    // A half-typed date is not valid and leaves the file box as it is; a valid one replaces
    // whatever was typed there.
    if (d.isValid()) ui_->Text3->setText(defaultMarginFile(sessionContext(), kindOf(*ui_), d));
}

void MG02Imp::runImport(const std::function<void(qint64)>& progress) {
    if (ui_->Text1->text().trimmed().isEmpty())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Trade Date is Missing!"), ui::Icon::Information, ui_->Text1);
    if (ui_->Combo1->currentText().isEmpty())
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Import Basis Selection is Mandatory!"), ui::Icon::Information,
                           ui_->Combo1);
    run(kindOf(*ui_) == MarginFile::Nse, progress);
}

// These two fix the exchange themselves, whatever option is chosen, report no progress and skip
// the two empty-box checks of runImport.
void MG02Imp::NseMarginImp() { run(true, {}); }
void MG02Imp::BseMarginImp() { run(false, {}); }

void MG02Imp::run(bool nse, const std::function<void(qint64)>& progress) {
    MarginRequest r;
    r.kind = nse ? MarginFile::Nse : MarginFile::Bse;
    r.date = common::dateOf(ui_->Text1->text());
    r.file = ui_->Text3->text();
    r.basis = ui_->Combo1->currentText();
    r.proCode = ui_->Text4->text().trimmed();
    r.deleteOnly = ui_->Check1->isChecked();
    // The boxes travel with the request as well as their contents, so the import has them at hand
    // along with the values.
    r.fileBox = ui_->Text3;
    r.dateBox = ui_->Text1;
    const MarginOutcome done = importMargins(sessionContext(progress), r);
    // A deletion shows the rows counted, an import the lines. The list of missing codes is
    // refreshed by an import only, so after a deletion it still shows what it showed before.
    ui_->Text2->setText(QString::number(r.deleteOnly ? done.rows : done.lines));
    if (!r.deleteOnly) showMissing(ui_->grid1, done.missing);
    ui::message(this, QStringLiteral("Message"), done.message);
}
