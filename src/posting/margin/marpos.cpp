#include "posting/margin/marpos.h"

#include "common/lookups.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "posting/margin/day_postings.h"
#include "posting/margin/margin_windows.h"
#include "ui_marpos.h"

using namespace posting::margin;

marpos::marpos(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::marpos>()) {
    ui_->setupUi(this);
    kit::fillCodes(ui_->Combo1, {QStringLiteral("MG13"), QStringLiteral("Additional")});
    ui_->Combo1->setCurrentIndex(0);
    kit::guarded(this, [this] {
        ui_->Text3->setText(
            db::scalar(common::session().Con1, QStringLiteral("SELECT CODLYMARGINCONTROL FROM %1 LIMIT 1").arg(common::session().table(QStringLiteral("PARA"))))
                .toString());
    });
    ui_->Check2->setChecked(true);
    ui_->Text1->setToday();
    ui_->Text2->setToday();
    capitalsTyped(ui_->Text3);
    for (QLineEdit* box : {static_cast<QLineEdit*>(ui_->Text1), static_cast<QLineEdit*>(ui_->Text2), ui_->Text3}) kit::selectAllOnFocus(box);
    kit::onFocusOut(ui_->Text3, [this] {
        kit::guarded(this, [this] {
            if (!ui_->Text3->text().trimmed().isEmpty() && !common::PartyExists(ui_->Text3->text().trimmed()))
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->Text3);
        });
    });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { kit::runAction(this, [this] { MG13_Post(); }); });
    connect(ui_->Command2, &QPushButton::clicked, this, &QWidget::close);
    postingKeys(this, QStringLiteral("Option"), ui_->Command1, ui_->Command2);
}

marpos::~marpos() = default;

marpos* marpos::open(QWidget* parent) { return kit::open<marpos>(parent, kit::modeless); }

void marpos::MG13_Post() {
    Mg13Request r;
    r.current = ui_->Text1->date();
    r.reverseOf = ui_->Text2->date();
    r.control = ui_->Text3->text();
    r.includeMtm = ui_->Check2->isChecked();
    r.deleteOnly = ui_->Check1->isChecked();
    r.currentBox = ui_->Text1;
    r.reverseBox = ui_->Text2;
    r.controlBox = ui_->Text3;
    QStringList left;
    QString note;
    if (postMg13Margin(sessionRun(), r, &left, &note) == RunEnd::Deleted) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Margin Posting Cancelled!"));
        return;
    }
    QString text = QStringLiteral("Posting successfully completed");
    if (!note.isEmpty()) text += QStringLiteral(": ") + note + QLatin1Char('.');
    if (!left.isEmpty())
        text += QStringLiteral("\nLeft as already posted for %1: %2.")
                    .arg(r.current.toString(QStringLiteral("dd-MM-yyyy")), left.join(QStringLiteral(", ")));
    ui::message(this, QString(), text);
}
