#include "masters/taxes/TaxMaster.h"

#include <QComboBox>
#include <QMenu>

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/number_box.h"
#include "common/window/codes.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/taxes/TaxDetail.h"
#include "masters/taxes/tax_masters.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_TaxMaster.h"

using namespace taxes;

namespace {
const QStringList kTaxTypes{"TAX1", "TAX2", "TAX3", "ADDMARGIN", "STAMPDUTY", "TOTMINBROK"};
[[noreturn]] void refuse(const QString& text, QWidget* focus = nullptr) {
    throw kit::Refusal(QStringLiteral("Validate"), text, ui::Icon::Information, focus);
}
}  // namespace

TaxMaster::TaxMaster(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TaxMaster>()) {
    ui_->setupUi(this);
    ui_->cboExchange->addItems(kTaxExchanges);
    ui_->cboTaxType->addItems(kTaxTypes);
    ui_->cboRoundOff->addItems({"Y", "N"});
    ui_->cboRoundOff->setEnabled(false);
    // TAXPER, FUTPER and OPTPER numeric(14,9); MAX_TAX and MIN_TAX numeric(14,2).
    kit::numberBox(ui_->txtTaxPer, QStringLiteral("Tax %"), 14, 9);
    kit::numberBox(ui_->txtFutPer, QStringLiteral("Future %"), 14, 9);
    kit::numberBox(ui_->txtOptPer, QStringLiteral("Option %"), 14, 9);
    kit::numberBox(ui_->txtMax, QStringLiteral("Maximum"), 14, 2);
    kit::numberBox(ui_->txtMin, QStringLiteral("Minmum"), 14, 2);
    ui_->txtNarration->setReadOnly(true);
    ui_->txtDescription->setReadOnly(true);
    ui_->txtNewFrom->setEnabled(false);
    ui_->txtNewTo->setEnabled(false);
    ui_->txtNewFrom->clear();
    ui_->txtNewTo->clear();
    ui::typeCapitals(ui_->txtCode);
    kit::enterMovesNext(this);
    kit::selectAllOnFocus(ui_->txtNewFrom);

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuClientHelp"), QStringLiteral("Client Help"), Qt::Key_F3, [this] { pickCode(); });
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), Qt::Key_F9, [this] { Save(); });
    kit::addItem(this, options, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"), Qt::Key_F2, [this] { Refresh(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::addBarItem(this, QStringLiteral("mnuTaxDetail"), QStringLiteral("&Tax Detail"), [this] { TaxDetail::open(this); });

    connect(ui_->cmdSave, &QPushButton::clicked, this, &TaxMaster::Save);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &TaxMaster::Delete);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &TaxMaster::Refresh);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);
    connect(ui_->cmdF3, &QToolButton::clicked, this, &TaxMaster::pickCode);
    connect(ui_->cmdNew, &QToolButton::clicked, this, &TaxMaster::newPeriod);
    connect(ui_->cboTaxType, &QComboBox::activated, this, [this] { taxTypeChosen(); });
    for (QRadioButton* o : {ui_->optCommon, ui_->optClient, ui_->optBranch, ui_->optState})
        connect(o, &QRadioButton::clicked, this, [this] { codeKindChosen(); });
    connect(ui_->cboDateRange, &QComboBox::activated, this, [this] { loadPeriod(); });
    kit::onFocusIn(ui_->cboDateRange, [this] { fillDateRange(); });
    kit::onFocusOut(ui_->txtCode, [this] { checkCode(); });

    kit::guarded(this, [this] { ensureTaxTables(Schema::ofSession()); });
    ui_->cboExchange->setCurrentText(QStringLiteral("FO"));
    ui_->cboTaxType->setCurrentText(QStringLiteral("TAX1"));
    ui_->optClient->setChecked(true);
    ui_->optStrikePremium->setChecked(true);
    taxTypeChosen();
    codeKindChosen();
}

TaxMaster::~TaxMaster() = default;

TaxMaster* TaxMaster::open(QWidget* parent) { return kit::open<TaxMaster>(parent, kit::modeless); }

void TaxMaster::taxTypeChosen() {
    const QString type = ui_->cboTaxType->currentText();
    if (type == QLatin1String("TAX1") || type == QLatin1String("TAX2"))
        ui_->txtDescription->setText(QStringLiteral("This tax will be Calculated on Turnover And Charged on Bill"));
    if (type == QLatin1String("ADDMARGIN")) {
        ui_->txtDescription->setText(QStringLiteral("This tax % will be Added in Margin During Margin Posting"));
        ui_->lblHint->setText(QStringLiteral(" **10 Means 10% OF Margin(MG13) "));
    }
    showDetail();
    const bool stamp = type == QLatin1String("STAMPDUTY");
    ui_->lblMin->setVisible(stamp);
    ui_->txtMin->setVisible(stamp);
    ui_->fraSeparate->setVisible(type == QLatin1String("TAX3"));
}

void TaxMaster::showDetail() {
    kit::guarded(this, [this] {
        if (const auto d = findTaxDetail(Schema::ofSession(), ui_->cboExchange->currentText(), ui_->cboTaxType->currentText())) {
            ui_->txtNarration->setText(d->narration);
            ui_->cboRoundOff->setCurrentText(d->roundOff);
        }
    });
}

QString TaxMaster::pickerName() const {
    if (ui_->optBranch->isChecked()) return QStringLiteral("branchhelp");
    if (ui_->optState->isChecked()) return QStringLiteral("StateHelp");
    return QStringLiteral("clienthelp");
}

void TaxMaster::codeKindChosen() {
    const bool stampDuty = ui_->cboTaxType->currentText() == QLatin1String("STAMPDUTY");
    if ((ui_->optBranch->isChecked() || ui_->optState->isChecked()) && !stampDuty) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Branch & State are in use only for Stampduty"));
        ui_->optClient->setChecked(true);
    }
    if (ui_->optCommon->isChecked()) {
        ui_->txtCode->setText(kCommonCode);
        ui_->txtCode->setEnabled(false);
        ui_->cmdF3->setEnabled(false);
        codeType_ = QStringLiteral("CLIENT");
        fillDateRange();
        return;
    }
    ui_->txtCode->setEnabled(true);
    if (ui_->optClient->isChecked()) {
        ui_->txtCode->clear();
        codeType_ = QStringLiteral("CLIENT");
        ui_->lblCode->setText(QStringLiteral("Client Code"));
    } else if (ui_->optBranch->isChecked()) {
        codeType_ = QStringLiteral("BRANCH");
        ui_->lblCode->setText(QStringLiteral("Branch Code"));
    } else {
        codeType_ = QStringLiteral("STATE");
        ui_->lblCode->setText(QStringLiteral("STATE Code"));
    }
    // A picker of a subsystem not built yet leaves the button disabled.
    ui_->cmdF3->setEnabled(kit::hasOpener(pickerName()));
}

void TaxMaster::fillDateRange() {
    kit::guarded(this, [this] {
        ui_->cboDateRange->clear();
        const QList<Period> periods = ratePeriods(Schema::ofSession(), ui_->cboExchange->currentText(),
                                                  ui_->cboTaxType->currentText(), ui_->txtCode->text().trimmed());
        for (const Period& p : periods) ui_->cboDateRange->addItem(p.text());
        if (periods.isEmpty()) ui_->cboDateRange->addItem(kFirstPeriod.text());
        ui_->cboDateRange->setCurrentIndex(ui_->cboDateRange->count() - 1);
    });
    loadPeriod();
}

void TaxMaster::loadPeriod() {
    kit::guarded(this, [this] {
        const auto period = Period::fromText(ui_->cboDateRange->currentText());
        const auto r = period ? findRate(Schema::ofSession(), ui_->cboExchange->currentText(), ui_->cboTaxType->currentText(),
                                         ui_->txtCode->text().trimmed(), *period)
                              : std::nullopt;
        const TaxRate shown = r.value_or(TaxRate{});
        kit::showNumber(ui_->txtTaxPer, shown.taxPer);
        kit::showNumber(ui_->txtFutPer, shown.futPer);
        kit::showNumber(ui_->txtOptPer, shown.optPer);
        kit::showNumber(ui_->txtMax, shown.maxTax);
        kit::showNumber(ui_->txtMin, shown.minTax);
        if (r) {
            ui_->txtNarration->setText(r->narration);
            ui_->cboRoundOff->setCurrentText(r->roundOff);
        }
        (shown.spFlag == QLatin1String("S")   ? ui_->optStrike
         : shown.spFlag == QLatin1String("P") ? ui_->optPremium
                                              : ui_->optStrikePremium)
            ->setChecked(true);
        ui_->chkStamp->setChecked(shown.sepTax3.mid(0, 1) == QLatin1String("1"));
        ui_->chkTrnx->setChecked(shown.sepTax3.mid(1, 1) == QLatin1String("1"));
        ui_->chkTax1->setChecked(shown.sepTax3.mid(2, 1) == QLatin1String("1"));
    });
}

void TaxMaster::newPeriod() {
    kit::runAction(this, [this] {
        const auto period = Period::fromText(ui_->cboDateRange->currentText());
        const QDate latest = latestPeriodEnd(Schema::ofSession(), ui_->cboExchange->currentText(),
                                             ui_->cboTaxType->currentText(), ui_->txtCode->text().trimmed());
        if (latest.isValid() && (!period || period->to != latest))
            throw kit::Refusal(QStringLiteral("Error"), QStringLiteral("Latest Date Range Must Be Selected"));
        ui_->txtNewFrom->setEnabled(true);
        ui_->txtNewTo->setDate(QDate(2050, 12, 31));
        ui_->txtNewFrom->setDate(period ? period->from.addDays(1) : QDate());
        ui_->txtNewFrom->setFocus();
    });
}

void TaxMaster::pickCode() {
    if (ui_->optCommon->isChecked() || !kit::hasOpener(pickerName())) return;
    // Each picker hands back its code under its own field name.
    const QString field = ui_->optBranch->isChecked() ? QStringLiteral("branch")
                          : ui_->optState->isChecked() ? QStringLiteral("V_StateCode")
                                                       : QStringLiteral("Client");
    const QVariant code = kit::openByName(pickerName(), this);
    if (code.isValid()) ui_->txtCode->setText(kit::pickedField(code, field));
    ui_->txtCode->setFocus();
}

void TaxMaster::checkCode() {
    kit::guarded(this, [this] {
        const QString code = ui_->txtCode->text().trimmed();
        if (code.isEmpty() || !ui_->txtCode->isEnabled()) return;
        if (ui_->optClient->isChecked() && !common::PartyExists(code)) refuse(QStringLiteral("Invalid Client Code"), ui_->txtCode);
        if (ui_->optBranch->isChecked() && !common::BranchExists(code)) refuse(QStringLiteral("Invalid Branch Code"), ui_->txtCode);
        if (ui_->optState->isChecked() && !stateCodeExists(Schema::ofSession(), code))
            refuse(QStringLiteral("Invalid State Code"), ui_->txtCode);
    });
}

bool TaxMaster::Validate() {
    return kit::guarded(this, [this] {
        const Schema s = Schema::ofSession();
        const QString exchange = ui_->cboExchange->currentText().trimmed();
        const QString type = ui_->cboTaxType->currentText();
        const auto d = findTaxDetail(s, exchange, type);
        if (!d) refuse(QStringLiteral("First Enter Tax Detail for : %1(%2)").arg(type, exchange));
        ui_->txtNarration->setText(d->narration);
        ui_->cboRoundOff->setCurrentText(d->roundOff);
        if (exchange.isEmpty()) refuse(QStringLiteral("Exchange is Missing!"));
        if (ui_->cboDateRange->currentText().trimmed().isEmpty()) refuse(QStringLiteral("Date Range is Missing!"));
        QWidget* codeFocus = ui_->txtCode->isEnabled() ? ui_->txtCode : nullptr;
        const QString code = ui_->txtCode->text().trimmed();
        if (code.isEmpty()) refuse(QStringLiteral("Client Code is Missing!"), codeFocus);
        if (ui_->optClient->isChecked() && code != kCommonCode && !common::PartyExists(code))
            refuse(QStringLiteral("Invalid Client Code !"), codeFocus);
        if (ui_->optBranch->isChecked() && !common::BranchExists(code)) refuse(QStringLiteral("Invalid Branch Code"), codeFocus);
        if (ui_->optState->isChecked() && !stateCodeExists(s, code)) refuse(QStringLiteral("Invalid State Code"), codeFocus);
        if (ui_->txtTaxPer->text().trimmed().isEmpty()) refuse(QStringLiteral("Tax % is Missing!"));
    });
}

void TaxMaster::Save() {
    if (!Validate()) return;
    RateSave outcome = RateSave::Added;
    if (!kit::runAction(this, [this, &outcome] {
            const auto period = Period::fromText(ui_->cboDateRange->currentText());
            if (!period) refuse(QStringLiteral("Date Range is Missing!"));
            TaxRate r;
            r.exchange = ui_->cboExchange->currentText().trimmed();
            r.taxType = ui_->cboTaxType->currentText();
            r.code = ui_->txtCode->text().trimmed();
            r.codeType = codeType_;
            r.period = *period;
            r.taxPer = kit::numberValue(ui_->txtTaxPer);
            r.futPer = kit::numberValue(ui_->txtFutPer);
            r.optPer = kit::numberValue(ui_->txtOptPer);
            r.maxTax = kit::numberValue(ui_->txtMax);
            r.minTax = kit::numberValue(ui_->txtMin);
            r.spFlag = ui_->optPremium->isChecked() ? QStringLiteral("P") : ui_->optStrike->isChecked() ? QStringLiteral("S")
                                                                                                         : QStringLiteral("SP");
            r.sepTax3 = QString(ui_->chkStamp->isChecked() ? '1' : '0') + (ui_->chkTrnx->isChecked() ? '1' : '0') +
                        (ui_->chkTax1->isChecked() ? '1' : '0');
            r.narration = ui_->txtNarration->text();
            r.roundOff = ui_->cboRoundOff->currentText();
            const bool newMode = !ui_->txtNewFrom->text().trimmed().isEmpty() || !ui_->txtNewTo->text().trimmed().isEmpty();
            std::optional<QDate> newFrom;
            if (newMode) {
                newFrom = ui_->txtNewFrom->date();
                if (!newFrom->isValid()) refuse(QStringLiteral("Invalid Date Entered!"), ui_->txtNewFrom);
            }
            outcome = saveRate(Schema::ofSession(), r, newFrom);
        }))
        return;
    ui::message(this, QStringLiteral("Confirm"),
                outcome == RateSave::Updated ? QStringLiteral("Service Tax Successfully Updated")
                                             : QStringLiteral("Tax Details Successfully Added"));
    Refresh();
}

void TaxMaster::Delete() {
    const auto period = Period::fromText(ui_->cboDateRange->currentText());
    if (!period) return;
    if (!ui::askYesNo(this, QStringLiteral("Confirm"),
                      QStringLiteral("Delete the %1 rate of %2 for %3?").arg(ui_->cboTaxType->currentText(), period->text(),
                                                                             ui_->txtCode->text().trimmed())))
        return;
    int removed = 0;
    if (!kit::runAction(this, [this, &period, &removed] {
            removed = deleteRate(Schema::ofSession(), ui_->cboExchange->currentText(), ui_->cboTaxType->currentText(),
                                 ui_->txtCode->text().trimmed(), *period);
        }))
        return;
    Refresh();
    ui::message(this, QStringLiteral("Message"),
                removed > 0 ? QStringLiteral("Details Successfully Deleted") : QStringLiteral("No Rate of this Period, Nothing Deleted!"));
}

void TaxMaster::Refresh() {
    // Back to the window as it opens (exchange and tax type stay): a "Common" left chosen would keep
    // its disabled code box empty, and a first-day box left enabled would start a new period.
    ui_->cboDateRange->clear();
    ui_->txtNewFrom->clear();
    ui_->txtNewTo->clear();
    ui_->txtNewFrom->setEnabled(false);
    for (QLineEdit* e : {ui_->txtTaxPer, ui_->txtCode, ui_->txtNarration, ui_->txtFutPer, ui_->txtOptPer, ui_->txtMax, ui_->txtMin})
        e->clear();
    ui_->cboRoundOff->setCurrentText(QStringLiteral("N"));
    ui_->optStrikePremium->setChecked(true);
    for (QCheckBox* c : {ui_->chkStamp, ui_->chkTrnx, ui_->chkTax1}) c->setChecked(false);
    ui_->optClient->setChecked(true);
    codeKindChosen();
    // The next rate starts at its code (the focus may have been in a box now disabled).
    ui_->txtCode->setFocus();
}
