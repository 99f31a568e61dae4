/*
 * Builds the window for deleting duplicate contracts, closing prices or expiry prices, and runs
 * the deletion. The constructor creates the widgets in code, fills in today's date and the
 * session's exchange, and leaves the kind unchosen. The run method turns the checked option into a
 * DuplicateKind, checks the date, asks for confirmation and calls deleteDuplicates. Everything
 * after the choice of kind happens inside one runAction, so a bad date is raised as a refusal
 * there.
 */
#include "trades/utilities/dup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/exchange_params.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "platform/ui/messages.h"
#include "trades/utilities/duplicates.h"

using namespace trades::utilities;

dup::dup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dup"));
    setWindowTitle(QStringLiteral("Delete Duplicate Data"));
    // Widgets are created with a parent, so Qt deletes them with the window and the members are
    // plain pointers.
    exchange_ = new QComboBox(this);
    exchange_->setObjectName(QStringLiteral("Combo1"));
    exchange_->setEditable(true);
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("Text1"));
    auto* options = new QGroupBox(this);
    auto* optionLayout = new QVBoxLayout(options);
    // Creates one radio button in the group box. Its caption comes from duplicateCaption, which
    // also words the confirmation, so button and question use the same name. Sharing the group box
    // as parent makes the three buttons exclude one another.
    auto option = [&](const char* name, DuplicateKind kind) {
        auto* r = new QRadioButton(duplicateCaption(kind), options);
        r->setObjectName(QLatin1String(name));
        optionLayout->addWidget(r);
        return r;
    };
    contracts_ = option("Option1", DuplicateKind::Contracts);
    closingPrices_ = option("Option2", DuplicateKind::ClosingPrices);
    expiryPrices_ = option("Option3", DuplicateKind::ExpiryPrices);
    run_ = new QPushButton(this);
    run_->setObjectName(QStringLiteral("Command2"));
    kit::pictureButton(run_, QStyle::SP_DialogApplyButton);
    run_->setToolTip(QStringLiteral("Delete"));
    exit_ = new QPushButton(this);
    exit_->setObjectName(QStringLiteral("Command1"));
    kit::pictureButton(exit_, QStyle::SP_DialogCloseButton);
    exit_->setToolTip(QStringLiteral("Exit"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Exchange"), exchange_);
    form->addRow(QStringLiteral("Trade Date"), date_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    // The form and button layouts were created without a parent; adding them here hands them to
    // the window's layout.
    layout->addLayout(form);
    layout->addWidget(options);
    layout->addLayout(buttons);

    connect(run_, &QPushButton::clicked, this, [this] { run(); });
    connect(exit_, &QPushButton::clicked, this, [this] { close(); });
    kit::escapeClicks(this, exit_);
    kit::enterMovesNext(this);
    kit::checkDateOnLeave(date_);
    kit::guarded(this, [this] {
        date_->setText(common::dateText(kit::today()));
        // The exchange list is filled only if a BSE F&O exchange is set up; NFO is added in either
        // case.
        if (!common::GetBseFoExchange().isEmpty()) common::FillExchangeCombo(exchange_);
        exchange_->addItem(QStringLiteral("NFO"));
        // The box is editable, so the session's exchange is shown even if the list does not
        // contain it.
        exchange_->setCurrentText(common::session().exchange);
    });
    resize(320, 240);
}

void dup::open(QWidget* parent) { kit::open<dup>(parent, kit::modeless); }

void dup::run() {
    const QRadioButton* chosen = contracts_->isChecked() ? contracts_ : closingPrices_->isChecked() ? closingPrices_ : expiryPrices_->isChecked() ? expiryPrices_ : nullptr;
    // No option is checked when the window opens, and pressing the button then does nothing,
    // without a message.
    if (!chosen) return;
    const DuplicateKind kind = chosen == contracts_ ? DuplicateKind::Contracts : chosen == closingPrices_ ? DuplicateKind::ClosingPrices : DuplicateKind::ExpiryPrices;
    kit::runAction(this, [this, kind] {
        const QDate day = common::dateOf(date_->text());
        if (!day.isValid()) throw kit::Refusal(QString(), QStringLiteral("Invalid Date"), ui::Icon::None, date_);
        // The question states the reach of each kind: contracts are described by exchange and by
        // expiry on or after the date, for example " of NFO expiring on or after" the typed date,
        // while both price kinds are described by the date alone.
        const QString scope = kind == DuplicateKind::Contracts ? QStringLiteral(" of %1 expiring on or after %2").arg(exchange_->currentText(), date_->text())
                                                               : QStringLiteral(" of %1").arg(date_->text());
        // Answering No leaves the action before any row is deleted and before the closing message.
        if (!ui::askYesNo(this, QStringLiteral("Confirm"),
                          QStringLiteral("Delete the duplicate rows of %1%2?").arg(duplicateCaption(kind), scope)))
            return;
        const common::Session& s = common::session();
        // Uses the parsed day, while the question showed the date as typed.
        deleteDuplicates(s.Con1, s.user, kind, exchange_->currentText(), day);
        ui::message(this, QString(), duplicateMessage(kind), ui::Icon::None);
    });
}
