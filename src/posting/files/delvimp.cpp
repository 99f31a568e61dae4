/*
 * Gathers an exchange, a report date, an expiry date and a file name, and passes them as one
 * DeliveryRequest to importDelivery. The constructor fills the defaults and connects the controls;
 * the button handler runs Proceed through kit::runAction. Proceed checks the boxes first, so a
 * refusal there comes before any database work.
 */
#include "posting/files/delvimp.h"

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/import_window.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "posting/files/commodity_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_delvimp.h"

using namespace posting;

delvimp::delvimp(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::delvimp>()) {
    ui_->setupUi(this);
    ui_->Combo1->setEditText(kNcdex);
    kit::guarded(this, [this] {
        ui_->Text1->setToday();
        ui_->Text2->setToday();
    });
    kit::enterMovesNext(this);
    // The expiry date starts as the report date.
    kit::onFocusIn(ui_->Text2, [this] {
        // This runs at every focus, so an expiry date typed earlier is replaced when the user
        // returns to the box.
        ui_->Text2->setText(ui_->Text1->text());
        ui_->Text2->selectAll();
    });
    connect(ui_->Command3, &QToolButton::clicked, this, [this] {
        const QString f = ui::openFileName(this, QString());
        // A cancelled dialog returns an empty name, and the path chosen before stays.
        if (!f.isEmpty()) ui_->Text3->setText(f);
    });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { Proceed(); }); });
    connect(ui_->Command2, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->Command2);
}

// Defined here because unique_ptr needs the complete Ui::delvimp to delete it, and the header only
// declares it.
delvimp::~delvimp() = default;

delvimp* delvimp::open(QWidget* parent) { return kit::open<delvimp>(parent, kit::modeless); }

void delvimp::Proceed() {
    const bool deleting = ui_->Check1->isChecked();
    auto required = [](QLineEdit* box, const char* text) {
        if (box->text().trimmed().isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QLatin1String(text), ui::Icon::Warning, box);
    };
    required(ui_->Text1, "Report Date Missing!");
    required(ui_->Text2, "Expiry Date Missing!");
    // A deletion reads no file, so the name may stay empty.
    if (!deleting) required(ui_->Text3, "File Name Missing!");
    DeliveryRequest r;
    r.exchange = ui_->Combo1->currentText();
    r.reportDate = common::dateOf(ui_->Text1->text());
    r.expiryDate = common::dateOf(ui_->Text2->text());
    r.file = ui_->Text3->text();
    r.deleteOnly = deleting;
    kit::ImportProgress progress(this, ui_->Text4);
    const DeliveryOutcome done = importDelivery(sessionContext(progress.callback()), r);
    if (deleting) {
        ui_->Text4->clear();
        // Unticked after a deletion, so the next Proceed imports unless the user asks for a
        // deletion again.
        ui_->Check1->setChecked(false);
    } else {
        ui_->Text4->setText(QString::number(done.rows));
    }
    ui::message(this, deleting ? QStringLiteral("Message") : QString(), done.message,
                deleting ? ui::Icon::Information : ui::Icon::None);
}
