#include "masters/settlement/rev_sett.h"

#include "common/text_helpers.h"
#include "masters/settlement/holidays.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_rev_sett.h"

using namespace settlement;

rev_sett::rev_sett(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::rev_sett>()) {
    ui_->setupUi(this);
    ui::typeCapitals(ui_->txtType);
    ui::enableEnterMovesNext(this);
    connect(ui_->cmdSave, &QPushButton::clicked, this, &rev_sett::Save);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::close);
    onFocusOut(ui_->txtType, [this] { ShowType(); });
    onFocusOut(ui_->txtExpiryDate, [this] { common::CheckDateBox(ui_->txtExpiryDate); });
    showList();
}

rev_sett::~rev_sett() = default;

rev_sett* rev_sett::open(QWidget* parent) {
    static QPointer<rev_sett> instance;
    return openModeless(instance, parent);
}

void rev_sett::showList() {
    guarded(this, [this] {
        QList<QStringList> rows;
        for (const RevSettRow& r : ListRevSett()) rows.append({r.type, dmy(r.expiry), r.nseSettNo});
        fillGrid(ui_->Grid1, rows, 15);
    });
}

void rev_sett::ShowType() {
    guarded(this, [this] {
        const auto row = FindRevSettByType(ui_->txtType->text());
        ui_->txtExpiryDate->setText(row ? dmy(row->expiry) : QString());
        ui_->txtSettno->setText(row ? row->nseSettNo : QString());
    });
}

void rev_sett::Save() {
    if (!requireFilled(this, {{ui_->txtType, " Please Enter Sett Type "},
                              {ui_->txtExpiryDate, " Please Enter Expiry Date "},
                              {ui_->txtSettno, " Please Enter Exchange3 Settno "}}))
        return;
    const QDate expiry = dateOf(ui_->txtExpiryDate->text());
    if (!expiry.isValid()) {
        ui::message(this, QString(), QStringLiteral("Invalid Date"), ui::Icon::None);
        ui_->txtExpiryDate->setFocus();
        return;
    }
    guarded(this, [this, expiry] {
        const bool added = SaveRevSett({ui_->txtType->text(), expiry, ui_->txtSettno->text()});
        if (added)
            ui::message(this, QStringLiteral("Message"), QStringLiteral("Settlement Type Added Successfully!"));
        else
            ui::message(this, QString(), QStringLiteral(" Updated Successfully "), ui::Icon::None);
        for (QLineEdit* e : {ui_->txtType, ui_->txtExpiryDate, ui_->txtSettno}) e->clear();
        if (added) showList();
    });
}
