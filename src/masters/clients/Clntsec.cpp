/*
 * Shows one user's client field locks as a grid of ticks, saves the ticks back under that user,
 * and copies one user's locks to another user or to ALL. The constructor lays one row per entry of
 * flagColumns(), and the row number is the link between a tick and its flag, so loading and saving
 * both pass plain lists in row order. Choosing a user reloads the ticks and drops unsaved ones.
 * Loads, saves and copies run inside kit::runAction, where a refusal is thrown before or instead
 * of the next step.
 */
#include "masters/clients/Clntsec.h"

#include <QHeaderView>
#include <QTableWidget>

#include "common/session.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/clients/client_security.h"
#include "platform/ui/messages.h"
#include "ui_Clntsec.h"

using namespace clients;

Clntsec::Clntsec(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::Clntsec>()) {
    ui_->setupUi(this);
    QList<QStringList> rows;
    for (const FlagColumn& f : flagColumns()) rows << QStringList{QString(), f.caption};
    kit::GridSpec spec;
    spec.headers = {"", "Code"};
    spec.widthsTwips = {600, 3500};
    kit::fillGrid(ui_->Grid1, rows, spec);
    ui_->Grid1->setColumnCount(2);
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) {
        QTableWidgetItem* tick = ui_->Grid1->item(r, 0);
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QTableWidgetItem* caption = ui_->Grid1->item(r, 1);
        caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
    }
    // activated fires on the operator's choice and not on setCurrentIndex(), which is why the
    // opening load below calls CLNTSEC_DETAIL() itself.
    connect(ui_->Combo1, &QComboBox::activated, this, [this] { kit::runAction(this, [this] { CLNTSEC_DETAIL(); }); });
    // Changes the ticks in the grid alone; they reach the store when Command1 is clicked.
    connect(ui_->Check1, &QCheckBox::clicked, this, [this](bool on) {
        for (int r = 0; r < ui_->Grid1->rowCount(); ++r) ui_->Grid1->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(ui_->Command1, &QPushButton::clicked, this, &Clntsec::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Command3, &QPushButton::clicked, this, &Clntsec::Command3_Click);
    kit::escapeClicks(this, ui_->Command2);
    kit::runAction(this, [this] {
        ensureFlagColumns();
        const QStringList users = securityUsers();
        kit::fillCodes(ui_->Combo1, users);
        kit::fillCodes(ui_->Combo3, users);
        kit::fillCodes(ui_->Combo4, users + QStringList{QStringLiteral("ALL")});
        // A login that is not in the list gives index -1, which leaves the box without a user;
        // saving is then refused until one is chosen.
        ui_->Combo1->setCurrentIndex(ui_->Combo1->findText(common::session().LoginUserId.toUpper(), Qt::MatchFixedString));
        CLNTSEC_DETAIL();
    });
}

Clntsec::~Clntsec() = default;

void Clntsec::open(QWidget* parent) { kit::open<Clntsec>(parent, {kit::Host::Modal, true}); }

void Clntsec::CLNTSEC_DETAIL() {
    const QList<bool> ticks = gridFlags(readFlags(ui_->Combo1->currentText()), common::session().CompanyName);
    // The list must not be longer than the grid, because item() returns null past the last row.
    for (int r = 0; r < ticks.size(); ++r) ui_->Grid1->item(r, 0)->setCheckState(ticks.at(r) ? Qt::Checked : Qt::Unchecked);
}

void Clntsec::Command1_Click() {
    QList<bool> ticks;
    for (int r = 0; r < ui_->Grid1->rowCount(); ++r) ticks << (ui_->Grid1->item(r, 0)->checkState() == Qt::Checked);
    const QString user = ui_->Combo1->currentText();
    kit::runAction(this, [&] {
        // Throwing leaves the action at once, so saveFlags() never runs with an empty user.
        if (user.isEmpty()) throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Select the User ID first."));
        saveFlags(user, ticks);
    });
}

void Clntsec::Command3_Click() {
    if (!ui::askYesNo(this, ui::programTitle(), QStringLiteral("Are you sure to copy security?"))) return;
    const QString from = ui_->Combo3->currentText();
    const QString to = ui_->Combo4->currentText();
    kit::runAction(this, [&] {
        if (from.isEmpty() || to.isEmpty())
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Both userid's are Mandatory!"));
        // A false result means the source user had nothing to copy; the success message is reached
        // only after a true one.
        if (!copyFlags(from, to))
            throw kit::Refusal(QStringLiteral("Validate"),
                               QStringLiteral("User %1 has no Client Master Security to copy. Nothing was copied.").arg(from));
        ui::message(this, ui::programTitle(), QStringLiteral("Security copied successfully."), ui::Icon::None);
    });
}
