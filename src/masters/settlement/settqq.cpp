/*
 * Runs the schedule window, where station, type and number together name one settlement and six
 * boxes hold its dates. Choosing a type or leaving "Period From" proposes dates, leaving "To" can
 * move the later ones, and leaving "Sett No." loads a stored settlement over them. Save and Delete
 * do their work inside kit::runAction, and a kit::Refusal thrown there ends the action with its
 * message. The query window writes its choice into the same boxes, after which Query loads the
 * settlement itself.
 */
#include "masters/settlement/settqq.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "common/text/date_text.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/open.h"
#include "masters/settlement/FrmSETP.h"
#include "masters/settlement/FrmSettleMentPrint.h"
#include "masters/settlement/settlement_number.h"
#include "masters/settlement/settq.h"
#include "masters/settlement/settype.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_settqq.h"

using namespace settlement;

namespace {
// Setup, and the check of typed dates in Save, walk this list, so a new date field has to be added
// here as well as in dateBox().
constexpr DateField kDateFields[] = {DateField::PeriodFrom, DateField::PeriodTo, DateField::Payin,
                                     DateField::Payout,     DateField::DelvIn,   DateField::DelvOut};
}

settqq::settqq(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::settqq>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("settqq"));

    QMenu* options = kit::addMenu(this, QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
    kit::addItem(this, options, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    kit::addItem(this, options, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F2),
                 [this] { Refresh(); });
    kit::addItem(this, options, QStringLiteral("mnuDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_D),
                 [this] { Delete(); });
    kit::addItem(this, options, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    kit::addBarItem(this, QStringLiteral("mnuImport"), QStringLiteral("Settlement Import"),
                    [this] { kit::open<FrmSETP>(this, kit::modal); });
    kit::addBarItem(this, QStringLiteral("mnuPrinting"), QStringLiteral("Printing"),
                    [this] { kit::open<FrmSettleMentPrint>(this, kit::modeless); });
    kit::addBarItem(this, QStringLiteral("mnuTypes"), QStringLiteral("Settlement Type Entry/Edit"),
                    [this] { kit::open<settype>(this, kit::modeless); });

    connect(ui_->cmdSave, &QPushButton::clicked, this, &settqq::Save);
    connect(ui_->cmdRefresh, &QPushButton::clicked, this, &settqq::Refresh);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &settqq::Delete);
    connect(ui_->cmdQuery, &QPushButton::clicked, this, &settqq::Query);
    connect(ui_->cmdExit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, ui_->cmdExit);

    for (QLineEdit* e : findChildren<QLineEdit*>()) ui::typeCapitals(e);
    // "Sett No." is the number part only (the station and type give the prefix): letters are
    // refused as they are typed, so they cannot hold the focus there unseen.
    ui_->txtSettNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), ui_->txtSettNo));
    kit::enterMovesNext(this);

    // This signal also fires for changes made in code, so chooseStationName() gets its type list
    // filled without a further call.
    connect(ui_->cboStation, &QComboBox::currentIndexChanged, this, [this] { kit::guarded(this, [this] { fillTypes(); }); });
    // This signal fires only when the operator picks an item. A type set by
    // chooseTypeDescription() therefore neither clears the number nor proposes dates over those of
    // a stored settlement.
    connect(ui_->cboSettType, &QComboBox::activated, this, [this] {
        ui_->txtSettNo->clear();
        kit::guarded(this, [this] { DateGap(); });
    });
    // Leaving "Period From" proposes the dates once the box has been checked: the check is queued
    // on leaving, and a filter installed later runs first, so the proposal is hooked before it.
    kit::onFocusOut(ui_->txtPeriodFrom, [this] {
        // By the time this runs the date check may have put the focus back; then, or when the text
        // is no date, nothing is proposed.
        QTimer::singleShot(0, this, [this] {
            if (!ui_->txtPeriodFrom->hasFocus() && common::dateOf(ui_->txtPeriodFrom->text()).isValid())
                kit::guarded(this, [this] { DateGap(); });
        });
    });
    // Leaving "To" the same way: a pay-in date the save would refuse is proposed again from it.
    kit::onFocusOut(ui_->txtPeriodTo, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!ui_->txtPeriodTo->hasFocus() && common::dateOf(ui_->txtPeriodTo->text()).isValid())
                kit::guarded(this, [this] { DateGapFromTo(); });
        });
    });
    for (DateField f : kDateFields) kit::checkDateOnLeave(dateBox(f));
    for (DateField f : kDateFields) kit::selectAllOnFocus(dateBox(f));
    kit::selectAllOnFocus(ui_->txtSettNo);
    kit::selectAllOnFocus(ui_->txtExchSettNo);

    // "Sett No." holds digits only: a text that is not a number keeps the focus there.
    kit::onFocusOut(ui_->txtSettNo, [this] {
        // The validator limits typing but not setText(), so a number handed over by the query
        // window is tested only here. An empty text matches and passes on to ShowSettlement(),
        // which returns at once.
        static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
        if (!digits.match(ui_->txtSettNo->text()).hasMatch()) {
            ui_->txtSettNo->setFocus();
            return;
        }
        kit::guarded(this, [this] { ShowSettlement(); });
    });
    // Each pair of dates is compared on entering a later control: the period at pay-in, pay-in
    // with pay-out at delivery in, and the delivery pair at the Save button. F9 calls Save()
    // without entering the button, so Save() checks the order for itself.
    kit::onFocusIn(ui_->txtPayinDate,
                   [this] { orderCheck(ui_->txtPeriodFrom, ui_->txtPeriodTo, QStringLiteral("Invalid Date ")); });
    kit::onFocusIn(ui_->txtDelvInDate,
                   [this] { orderCheck(ui_->txtPayinDate, ui_->txtPayoutDate, QStringLiteral("Invalid Date ")); });
    kit::onFocusIn(ui_->cmdSave,
                   [this] { orderCheck(ui_->txtDelvInDate, ui_->txtDelvOutDate, QStringLiteral("Invalid Date")); });

    kit::guarded(this, [this] {
        // Adding to an empty combo box selects its first item. With signals on, that would fill
        // the types of a station nobody chose; the box starts without a selection instead.
        ui_->cboStation->blockSignals(true);
        for (const Station& s : SlbStations()) ui_->cboStation->addItem(s.name, s.code);
        ui_->cboStation->setCurrentIndex(-1);
        ui_->cboStation->blockSignals(false);
        const QString today = common::dateText(kit::today());
        for (DateField f : kDateFields) dateBox(f)->setText(today);
    });
}

settqq::~settqq() = default;

settqq* settqq::open(QWidget* parent) { return kit::open<settqq>(parent, kit::modeless); }

void settqq::orderCheck(QLineEdit* earlier, QLineEdit* later, const QString& text) {
    kit::guarded(this, [&] {
        const QDate from = common::dateOf(earlier->text()), to = common::dateOf(later->text());
        // Equal dates pass, and an empty or unreadable one skips the comparison. With 10-06 as the
        // earlier date, 10-06 is accepted and 09-06 is refused.
        if (from.isValid() && to.isValid() && to < from)
            throw kit::Refusal(QStringLiteral("Validate"), text, ui::Icon::Warning, later);
    });
}

void settqq::fillTypes() {
    ui_->cboSettType->clear();
    const QString code = ui_->cboStation->currentData().toString();
    if (code.isEmpty()) return;
    ui_->cboSettType->addItems(TypeDescriptions(code));
    // No type is preselected, so settNo() stays empty until one is chosen.
    ui_->cboSettType->setCurrentIndex(-1);
}

QString settqq::settNo() const {
    const QString station = ui_->cboStation->currentData().toString();
    const QString description = ui_->cboSettType->currentText();
    // Without a station or a type there is no prefix to build. An empty number is not tested here;
    // ShowSettlement(), Save() and Delete() each test for it themselves.
    if (station.isEmpty() || description.isEmpty()) return {};
    return ComposeSettNo(station, TypeLetter(station, description), ui_->txtSettNo->text());
}

void settqq::DateGap() {
    const QString station = StationCode(ui_->cboStation->currentText());
    if (station.isEmpty()) return;
    // The proposal is fetched before any box changes, so a database error leaves the dates as they
    // were.
    const ProposedDates p =
        ProposeDates(station, ui_->cboSettType->currentText(), common::dateOf(ui_->txtPeriodFrom->text()));
    // "To" starts equal to "Period From" even when the type is unknown; the four later boxes then
    // keep their dates. For a known type one day goes into all four: with "Period From" 10-06 and
    // a proposed pay-in of 12-06, "To" becomes 10-06 and the others 12-06, replacing what was
    // typed there.
    ui_->txtPeriodTo->setText(ui_->txtPeriodFrom->text());
    if (!p.payin) return;
    for (QLineEdit* box : {ui_->txtPayinDate, ui_->txtPayoutDate, ui_->txtDelvInDate, ui_->txtDelvOutDate})
        box->setText(common::dateText(*p.payin));
}

void settqq::DateGapFromTo() {
    const QString station = StationCode(ui_->cboStation->currentText());
    if (station.isEmpty()) return;
    const auto p = ProposeFromPeriodTo(station, ui_->cboSettType->currentText(), fromFields());
    // No result means there is nothing to move, and the boxes stay untouched.
    if (!p) return;
    const std::pair<QLineEdit*, QDate> dates[] = {{ui_->txtPayinDate, p->payinDate},
                                                  {ui_->txtPayoutDate, p->payoutDate},
                                                  {ui_->txtDelvInDate, p->delvInDate},
                                                  {ui_->txtDelvOutDate, p->delvOutDate}};
    // All four boxes are written, but a date the proposal keeps comes back unchanged. If "To" is
    // 14-06, pay-in 12-06, pay-out 20-06 and the new day is 16-06, pay-in becomes 16-06 and
    // pay-out stays 20-06.
    for (const auto& [box, d] : dates) box->setText(common::dateText(d));
}

void settqq::ShowSettlement() {
    if (ui_->txtSettNo->text().isEmpty()) return;
    const QString no = settNo();
    // An incomplete name is handled like a number without a row, and no lookup is made. In both
    // cases the dates stay, so a proposal made for a new settlement survives.
    const auto found = no.isEmpty() ? std::nullopt : FindSettlement(no);
    if (!found) {
        // A new number: only the exchange number a settlement shown before put in goes; one the
        // operator typed for this number stays.
        if (ui_->txtExchSettNo->text() == exchShown_) ui_->txtExchSettNo->clear();
        exchShown_.clear();
        return;
    }
    const std::pair<QLineEdit*, QDate> dates[] = {
        {ui_->txtPeriodFrom, found->periodFrom}, {ui_->txtPeriodTo, found->periodTo},
        {ui_->txtPayinDate, found->payinDate},   {ui_->txtPayoutDate, found->payoutDate},
        {ui_->txtDelvInDate, found->delvInDate}, {ui_->txtDelvOutDate, found->delvOutDate}};
    // A date that is empty in the row leaves its box as it is.
    for (const auto& [box, d] : dates)
        if (d.isValid()) box->setText(common::dateText(d));
    if (!found->nseSettNo.isEmpty()) ui_->txtExchSettNo->setText(found->nseSettNo);
    // The text is taken from the box, not from the row, because a later number without a row is
    // compared with what the box held at this point.
    exchShown_ = ui_->txtExchSettNo->text();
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
    // Every enumerator returns above; this covers a value outside the enum.
    return ui_->txtPeriodTo;
}

// Station comes before type because the type list is empty until a station is chosen. Save() shows
// the caption and focuses the box, while Delete() only uses the result to stop.
std::optional<settqq::Missing> settqq::firstMissing() const {
    if (ui_->cboStation->currentText().isEmpty()) return Missing{ui_->cboStation, QStringLiteral("Station Name")};
    if (ui_->cboSettType->currentText().isEmpty()) return Missing{ui_->cboSettType, QStringLiteral("Sett Type")};
    if (ui_->txtSettNo->text().isEmpty()) return Missing{ui_->txtSettNo, QStringLiteral("Sett No.")};
    return std::nullopt;
}

Settlement settqq::fromFields() const {
    // Text that is no date gives the same invalid date as an empty box, so the difference is lost
    // here and Save() has to look at the texts first.
    auto date = [this](DateField f) { return common::dateOf(dateBox(f)->text()); };
    return {settNo(),
            date(DateField::PeriodFrom),
            date(DateField::PeriodTo),
            date(DateField::Payin),
            date(DateField::Payout),
            date(DateField::DelvIn),
            date(DateField::DelvOut),
            ui_->txtExchSettNo->text()};
}

void settqq::Save() {
    SaveResult result{};
    const bool saved = kit::runAction(this, [this, &result] {
        // A date box whose text is no date would store an empty date without a word.
        for (DateField f : kDateFields) {
            QLineEdit* box = dateBox(f);
            if (!box->text().trimmed().isEmpty() && !common::dateOf(box->text()).isValid())
                throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Date"), ui::Icon::Warning, box);
        }
        const Settlement s = fromFields();
        // The order is checked before the mandatory fields, so a wrong date is reported even while
        // the station is still empty.
        if (const auto problem = CheckSaveDateOrder(s))
            throw kit::Refusal(QStringLiteral("Validate"), problem->message, ui::Icon::Warning, dateBox(problem->focus));
        // This has to precede the write: without a station or a type, s carries an empty
        // settlement number.
        if (const auto missing = firstMissing())
            throw kit::Refusal(QStringLiteral("Validate"),
                               QStringLiteral("Mandatory Fields is/are Missing!\n\"%1\" is empty.").arg(missing->caption),
                               ui::Icon::Information, missing->box);
        result = SaveSettlement(s);
    });
    if (!saved) return;
    ui::message(this, QStringLiteral("Message"),
                result == SaveResult::Updated ? QStringLiteral("Settlement No. Updated") : QStringLiteral("Settlement No Inserted "));
    // Only the two number boxes are emptied; station, type and dates stay for the next entry.
    Refresh();
}

void settqq::Delete() {
    // With an incomplete name nothing is asked and nothing is shown.
    if (firstMissing()) return;
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are you sure settno deleted"))) return;
    // The number is read once, so the trade check, the delete and the messages all speak of the
    // same settlement.
    const QString no = settNo();
    int n = 0;
    const bool deleted = kit::runAction(this, [&] {
        // The trade tables are searched before the delete, because a settlement that trades refer
        // to must stay.
        if (!TradeTableUsing(no).isEmpty())
            throw kit::Refusal(QStringLiteral("Message"),
                               QStringLiteral("Transaction Against The Settelment No. Exist, So It Can't Be Deleted"));
        n = DeleteSettlement(no);
        // Throwing inside the action makes zero rows count as a refusal, which skips the success
        // message and the clearing below.
        if (n == 0) throw kit::Refusal(QStringLiteral("Message"), QStringLiteral("Settlement No. %1 Not Found").arg(no));
    });
    if (!deleted) return;
    // A number can have several rows, and all of them are deleted together.
    ui::message(this, QStringLiteral("Message"),
                n == 1 ? QStringLiteral("One Settelment No. Deleted")
                       : QStringLiteral("%1 Rows of Settelment No. %2 Deleted").arg(n).arg(no));
    Refresh();
}

void settqq::Refresh() {
    ui_->txtSettNo->clear();
    ui_->txtExchSettNo->clear();
    // Reset along with the box; otherwise the same exchange number typed afterwards for a new
    // settlement would be taken for the old one and cleared.
    exchShown_.clear();
}

void settqq::Query() {
    if (ui_->cboStation->currentText().isEmpty() || ui_->cboSettType->currentText().isEmpty()) return;
    // The query window is created on first use and kept as a child of this one, so later queries
    // reuse it.
    if (!query_) query_ = new settq(this);
    if (query_->pickNow()) ui_->cboStation->setFocus();
    // Values set by the query window cause no focus-out on "Sett No.", so the settlement is loaded
    // explicitly. This also runs when the query closes without a choice.
    kit::guarded(this, [this] { ShowSettlement(); });
}

// Call this before chooseTypeDescription(), since a change of station empties the type list. A
// name that is not in the list leaves the selection alone.
void settqq::chooseStationName(const QString& name) {
    const int i = ui_->cboStation->findText(name);
    if (i >= 0) ui_->cboStation->setCurrentIndex(i);
}

void settqq::chooseTypeDescription(const QString& description) {
    const int i = ui_->cboSettType->findText(description);
    if (i >= 0) ui_->cboSettType->setCurrentIndex(i);
}

void settqq::setSettNumber(const QString& number) { ui_->txtSettNo->setText(number); }
