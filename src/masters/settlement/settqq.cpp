#include "masters/settlement/settqq.h"

#include <QAction>
#include <QMenuBar>
#include <QRegularExpression>

#include "common/db_helpers.h"
#include "common/session.h"
#include "common/text_helpers.h"
#include "masters/settlement/FrmSETP.h"
#include "masters/settlement/FrmSettleMentPrint.h"
#include "masters/settlement/settlement_number.h"
#include "masters/settlement/settq.h"
#include "masters/settlement/settype.h"
#include "masters/settlement/window_helpers.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_settqq.h"

using namespace settlement;

settqq::settqq(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::settqq>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("settqq"));

    auto* menu = new QMenuBar(this);
    layout()->setMenuBar(menu);
    QMenu* options = menu->addMenu(QStringLiteral("&Options"));
    options->addAction(QStringLiteral("Save"), QKeySequence(Qt::Key_F9), this, [this] { Save(); });
    options->addAction(QStringLiteral("Refresh"), QKeySequence(Qt::Key_F2), this, [this] { Refresh(); });
    options->addAction(QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_D), this, [this] { Delete(); });
    options->addAction(QStringLiteral("Exit"), this, [this] { close(); });
    menu->addAction(QStringLiteral("Settlement Import"), this, [this] {
        FrmSETP w(this);
        w.exec();
    });
    menu->addAction(QStringLiteral("Printing"), this, [this] { openModeless(printing_, this); });
    menu->addAction(QStringLiteral("Settlement Type Entry/Edit"), this, [this] { openModeless(types_, this); });

    connect(ui_->cmdSave, &QPushButton::clicked, this, &settqq::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &settqq::Refresh);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &settqq::Delete);
    connect(ui_->cmdQuery, &QPushButton::clicked, this, &settqq::Query);
    connect(ui_->cmdExit, &QPushButton::clicked, this, &QDialog::close);

    for (QLineEdit* e : findChildren<QLineEdit*>()) ui::typeCapitals(e);
    ui::enableEnterMovesNext(this);

    connect(ui_->cboStation, &QComboBox::currentIndexChanged, this, [this] { guarded(this, [this] { fillTypes(); }); });
    connect(ui_->cboSettType, &QComboBox::activated, this, [this] {
        ui_->txtSettNo->clear();
        guarded(this, [this] { DateGap(); });
    });
    onFocusOut(ui_->txtPeriodFrom, [this] {
        common::CheckDateBox(ui_->txtPeriodFrom);
        if (dateOf(ui_->txtPeriodFrom->text()).isValid()) guarded(this, [this] { DateGap(); });
    });
    for (QLineEdit* box : {ui_->txtPeriodTo, ui_->txtPayinDate, ui_->txtPayoutDate, ui_->txtDelvInDate, ui_->txtDelvOutDate})
        onFocusOut(box, [box] { common::CheckDateBox(box); });
    for (QLineEdit* box : {ui_->txtSettNo, ui_->txtExchSettNo, ui_->txtPeriodFrom, ui_->txtPeriodTo, ui_->txtPayinDate,
                           ui_->txtPayoutDate, ui_->txtDelvInDate, ui_->txtDelvOutDate})
        onFocusIn(box, [box] { common::SelectAllText(box); });

    // "Sett No." holds digits only: a text that is not a number keeps the focus there.
    onFocusOut(ui_->txtSettNo, [this] {
        static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
        if (!digits.match(ui_->txtSettNo->text()).hasMatch()) {
            ui_->txtSettNo->setFocus();
            return;
        }
        guarded(this, [this] { ShowSettlement(); });
    });
    onFocusIn(ui_->txtPayinDate, [this] {
        orderCheck(dateOf(ui_->txtPeriodFrom->text()), dateOf(ui_->txtPeriodTo->text()), ui_->txtPeriodTo,
                   QStringLiteral("Invalid Date "));
    });
    onFocusIn(ui_->txtDelvInDate, [this] {
        orderCheck(dateOf(ui_->txtPayinDate->text()), dateOf(ui_->txtPayoutDate->text()), ui_->txtPayoutDate,
                   QStringLiteral("Invalid Date "));
    });
    onFocusIn(ui_->cmdSave, [this] {
        orderCheck(dateOf(ui_->txtDelvInDate->text()), dateOf(ui_->txtDelvOutDate->text()), ui_->txtDelvOutDate,
                   QStringLiteral("Invalid Date"));
    });

    guarded(this, [this] {
        ui_->cboStation->blockSignals(true);
        for (const Station& s : SlbStations()) ui_->cboStation->addItem(s.name, s.code);
        ui_->cboStation->setCurrentIndex(-1);
        ui_->cboStation->blockSignals(false);
        const QString today = common::GetServerDateText();
        for (QLineEdit* box : {ui_->txtPeriodFrom, ui_->txtPeriodTo, ui_->txtPayinDate, ui_->txtPayoutDate,
                               ui_->txtDelvInDate, ui_->txtDelvOutDate})
            box->setText(today);
    });
}

settqq::~settqq() = default;

settqq* settqq::open(QWidget* parent) {
    static QPointer<settqq> instance;
    return openModeless(instance, parent);
}

void settqq::orderCheck(const QDate& earlier, const QDate& later, QLineEdit* focus, const QString& text) {
    if (earlier.isValid() && later.isValid() && later < earlier) {
        ui::message(this, QStringLiteral("Validate"), text, ui::Icon::Warning);
        focus->setFocus();
    }
}

void settqq::fillTypes() {
    ui_->cboSettType->clear();
    const QString code = ui_->cboStation->currentData().toString();
    if (code.isEmpty()) return;
    ui_->cboSettType->addItems(TypeDescriptions(code));
    ui_->cboSettType->setCurrentIndex(-1);
}

QString settqq::settNo() const {
    const QString station = ui_->cboStation->currentData().toString();
    const QString description = ui_->cboSettType->currentText();
    if (station.isEmpty() || description.isEmpty()) return {};
    return ComposeSettNo(station, TypeLetter(station, description), ui_->txtSettNo->text());
}

void settqq::DateGap() {
    const QString station = StationCode(ui_->cboStation->currentText());
    if (station.isEmpty()) return;
    const ProposedDates p = ProposeDates(station, ui_->cboSettType->currentText(), dateOf(ui_->txtPeriodFrom->text()));
    ui_->txtPeriodTo->setText(ui_->txtPeriodFrom->text());
    if (!p.payin) return;
    for (QLineEdit* box : {ui_->txtPayinDate, ui_->txtPayoutDate, ui_->txtDelvInDate, ui_->txtDelvOutDate})
        box->setText(dmy(*p.payin));
}

void settqq::ShowSettlement() {
    if (ui_->txtSettNo->text().isEmpty()) return;
    const QString no = settNo();
    const auto found = no.isEmpty() ? std::nullopt : FindSettlement(no);
    if (!found) {
        ui_->txtExchSettNo->clear();
        return;
    }
    const std::pair<QLineEdit*, QDate> dates[] = {
        {ui_->txtPeriodFrom, found->periodFrom}, {ui_->txtPeriodTo, found->periodTo},
        {ui_->txtPayinDate, found->payinDate},   {ui_->txtPayoutDate, found->payoutDate},
        {ui_->txtDelvInDate, found->delvInDate}, {ui_->txtDelvOutDate, found->delvOutDate}};
    for (const auto& [box, d] : dates)
        if (d.isValid()) box->setText(dmy(d));
    if (!found->nseSettNo.isEmpty()) ui_->txtExchSettNo->setText(found->nseSettNo);
}

QLineEdit* settqq::dateBox(DateField f) const {
    switch (f) {
    case DateField::PeriodFrom: return ui_->txtPeriodFrom;
    case DateField::PeriodTo: return ui_->txtPeriodTo;
    case DateField::Payin: return ui_->txtPayinDate;
    case DateField::Payout: return ui_->txtPayoutDate;
    case DateField::DelvIn: return ui_->txtDelvInDate;
    case DateField::DelvOut: return ui_->txtDelvOutDate;
    }
    return ui_->txtPeriodTo;
}

Settlement settqq::fromFields() const {
    return {settNo(),
            dateOf(ui_->txtPeriodFrom->text()),
            dateOf(ui_->txtPeriodTo->text()),
            dateOf(ui_->txtPayinDate->text()),
            dateOf(ui_->txtPayoutDate->text()),
            dateOf(ui_->txtDelvInDate->text()),
            dateOf(ui_->txtDelvOutDate->text()),
            ui_->txtExchSettNo->text()};
}

void settqq::Save() {
    guarded(this, [this] {
        // A date box whose text is no date would store an empty date without a word.
        for (DateField f : {DateField::PeriodFrom, DateField::PeriodTo, DateField::Payin, DateField::Payout,
                            DateField::DelvIn, DateField::DelvOut}) {
            QLineEdit* box = dateBox(f);
            if (!box->text().trimmed().isEmpty() && !dateOf(box->text()).isValid()) {
                ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Warning);
                box->setFocus();
                return;
            }
        }
        const Settlement s = fromFields();
        if (const auto problem = CheckSaveDateOrder(s)) {
            ui::message(this, QStringLiteral("Validate"), problem->message, ui::Icon::Warning);
            dateBox(problem->focus)->setFocus();
            return;
        }
        if (ui_->cboStation->currentText().isEmpty() || ui_->cboSettType->currentText().isEmpty() ||
            ui_->txtSettNo->text().isEmpty()) {
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Mandatory Fields is/are Missing!"));
            if (ui_->cboStation->currentText().isEmpty())
                ui_->cboStation->setFocus();
            else if (ui_->cboSettType->currentText().isEmpty())
                ui_->cboSettType->setFocus();
            else
                ui_->txtSettNo->setFocus();
            return;
        }
        const SaveResult r = SaveSettlement(s);
        ui::message(this, QStringLiteral("Message"),
                    r == SaveResult::Updated ? QStringLiteral("Settlement No. Updated") : QStringLiteral("Settlement No Inserted "));
        Refresh();
    });
}

void settqq::Delete() {
    guarded(this, [this] {
        if (ui_->cboStation->currentText().isEmpty() || ui_->cboSettType->currentText().isEmpty() ||
            ui_->txtSettNo->text().isEmpty())
            return;
        if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are you sure settno deleted"))) return;
        const QString no = settNo();
        if (!TradeTableUsing(no).isEmpty()) {
            ui::message(this, QStringLiteral("Message"),
                        QStringLiteral("Transaction Against The Settelment No. Exist, So It Can't Be Deleted"));
            return;
        }
        const int n = DeleteSettlement(no);
        if (n == 0) {
            ui::message(this, QStringLiteral("Message"), QStringLiteral("Settlement No. %1 Not Found").arg(no));
            return;
        }
        ui::message(this, QStringLiteral("Message"),
                    n == 1 ? QStringLiteral("One Settelment No. Deleted")
                           : QStringLiteral("%1 Rows of Settelment No. %2 Deleted").arg(n).arg(no));
        Refresh();
    });
}

void settqq::Refresh() {
    ui_->txtSettNo->clear();
    ui_->txtExchSettNo->clear();
}

void settqq::Query() {
    if (ui_->cboStation->currentText().isEmpty() || ui_->cboSettType->currentText().isEmpty()) return;
    if (!query_) query_ = new settq(this);
    query_->exec();
    guarded(this, [this] { ShowSettlement(); });
}

void settqq::chooseStationName(const QString& name) {
    const int i = ui_->cboStation->findText(name);
    if (i >= 0) ui_->cboStation->setCurrentIndex(i);
}

void settqq::chooseTypeDescription(const QString& description) {
    const int i = ui_->cboSettType->findText(description);
    if (i >= 0) ui_->cboSettType->setCurrentIndex(i);
}

void settqq::setSettNumber(const QString& number) { ui_->txtSettNo->setText(number); }
