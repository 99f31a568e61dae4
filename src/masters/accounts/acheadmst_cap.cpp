/*
 * Adds the capital-market behaviour to the shared account head window. Two radio buttons switch
 * between choosing a group freely and filing under a fixed group, whose sub-groups fill Combo3;
 * the choice made there is copied to Text4. Refresh returns to the first mode.
 */
#include "masters/accounts/acheadmst_cap.h"

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/accounts/account_groups.h"
#include "schema/installer/ddl.h"
#include "ui_acheadmst_cap.h"

namespace {
const QString kIntroducerGroup = QStringLiteral("Current Liabilities");
}

acheadmst_cap::acheadmst_cap(QWidget* parent)
    : AccountHeadWindow(accounts::Variant::CapitalMarket, parent), ui_(std::make_unique<Ui::acheadmst_cap>()) {
    ui_->setupUi(this);
    bind();
    ui_->Combo3->hide();
    ui_->Option6->setChecked(true);
    connect(ui_->Option6, &QRadioButton::clicked, this, &acheadmst_cap::balanceSheetChosen);
    connect(ui_->Option5, &QRadioButton::clicked, this, &acheadmst_cap::introducerChosen);
    // activated fires for a pick from the list; the focus-out handler below also takes over typed
    // text.
    connect(ui_->Combo3, &QComboBox::activated, this, [this] { ui_->Text4->setText(ui_->Combo3->currentText()); });
    kit::onFocusOut(ui_->Combo3, [this] { ui_->Text4->setText(ui_->Combo3->currentText()); });
    // This variant reads and writes STAXCOMP in both tables, so the column has to exist before an
    // account is shown or saved.
    kit::guarded(this, [] {
        const common::Session& s = common::session();
        schema::Ddl ddl(s.Con1, s.user);
        for (const char* t : {"PARTYMST", "PARTYMST_LOG"})
            ddl.ensureColumn(QLatin1String(t), QStringLiteral("STAXCOMP"), QStringLiteral("varchar(1)"), QStringLiteral("'N'"));
    });
    ui_->Combo2->setCurrentText(QStringLiteral("N"));
}

acheadmst_cap::~acheadmst_cap() = default;

void acheadmst_cap::open(QWidget* parent) { kit::open<acheadmst_cap>(parent, kit::modal); }

void acheadmst_cap::remarks() {
    CLIENTCODE = ui_->Text1->text();
    kit::openByName(QStringLiteral("RmksAdd"), this, {{QStringLiteral("CLIENTCODE"), CLIENTCODE}});
}

void acheadmst_cap::balanceSheetChosen() {
    ui_->Text3->clear();
    ui_->Command1->setEnabled(true);
    ui_->Combo3->hide();
    codeLeft();
}

void acheadmst_cap::introducerChosen() {
    ui_->Combo3->show();
    ui_->Command1->setEnabled(false);
    ui_->Text3->setText(kIntroducerGroup);
    kit::guarded(this, [this] {
        ui_->Combo3->clear();
        ui_->Combo3->addItems(accounts::subGroupsOf(kIntroducerGroup));
        // Refilling the list changes the combo's text, so the sub-group already in Text4 is put
        // back.
        ui_->Combo3->setCurrentText(ui_->Text4->text());
    });
}

void acheadmst_cap::afterRef() {
    ui_->Combo2->setCurrentIndex(-1);
    ui_->Combo2->setEditText(QString());
    ui_->Combo3->clear();
    ui_->Combo3->setEditText(QString());
    ui_->Option6->setChecked(true);
    // setChecked() does not emit clicked, so the handler is called directly to reset the group
    // controls.
    balanceSheetChosen();
}
