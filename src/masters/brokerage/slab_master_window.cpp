/*
 * Runs the slab window for two form layouts, with older_ leaving out what the older one does not
 * use. wire() finds the widgets by object name, connects them and fills the lists, and it must run
 * before the other methods, which work on those widgets. family() turns the boxes into the key
 * shared by the range, rate, save and delete calls. A change to that key leads to LoadRanges,
 * which fills Combo5 and goes on to ShowRates, while picking a range runs ShowRates alone. After a
 * save or delete the window returns to an empty form in client mode.
 */
#include "masters/brokerage/slab_master_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>

#include "common/lookups.h"
#include "common/session.h"
#include "common/text/number_text.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "masters/brokerage/client_pick.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

using namespace brokerage;

namespace {
// The two lists run parallel, and chooseKind takes the code at the chosen index: "Same Day" at
// index 2 gives "SD".
const QStringList kKinds = {QStringLiteral("Normal"), QStringLiteral("Delivery"), QStringLiteral("Same Day")};
const QStringList kKindCodes = {QStringLiteral("NN"), QStringLiteral("DL"), QStringLiteral("SD")};
}  // namespace

// Only keeps the flag. Wiring is a separate step because findChild can find the widgets only once
// they have been created.
SlabMasterWindow::SlabMasterWindow(QWidget* parent, bool olderForm) : QDialog(parent), older_(olderForm) {}

void SlabMasterWindow::wire() {
    // The widget class is deduced from the member itself, so findChild matches on both type and
    // name. A name that is not on the form gives null, which is why Text10, Check1 and the two
    // captions are tested in code that serves both forms.
    const auto find = [this](auto*& member, const char* name) {
        member = findChild<std::remove_reference_t<decltype(*member)>*>(QLatin1String(name));
    };
    find(Option1, "Option1");
    find(Option3, "Option3");
    find(Text1, "Text1"), find(Text2, "Text2"), find(Text3, "Text3"), find(Text4, "Text4"), find(Text5, "Text5");
    find(Text6, "Text6"), find(Text7, "Text7"), find(Text8, "Text8"), find(Text9, "Text9"), find(Text10, "Text10");
    find(Combo1, "Combo1"), find(Combo2, "Combo2"), find(Combo3, "Combo3"), find(Combo4, "Combo4");
    find(Combo5, "Combo5"), find(Combo6, "Combo6"), find(Combo7, "Combo7");
    find(Check1, "Check1");
    find(saleCaption, "lblSale");
    find(basisMeaning, "lblBasisMeaning");

    QMenu* option = kit::addMenu(this, QStringLiteral("mnuOption"), QStringLiteral("&Option"));
    kit::addItem(this, option, QStringLiteral("mnuSave"), QStringLiteral("Save"), QKeySequence(Qt::Key_F9), [this] { Save(); });
    kit::addItem(this, option, QStringLiteral("mnuDelete"), QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_D),
                 [this] { Delete(); });
    kit::addItem(this, option, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"), QKeySequence(Qt::Key_F2),
                 [this] { Refresh(); });
    kit::addItem(this, option, QStringLiteral("mnuExit"), QStringLiteral("Exit"), {}, [this] { kit::closeWindow(this); });
    auto* exit = findChild<QPushButton*>(QStringLiteral("Command3"));
    connect(findChild<QPushButton*>(QStringLiteral("Command6")), &QPushButton::clicked, this, [this] { Save(); });
    connect(findChild<QPushButton*>(QStringLiteral("Command5")), &QPushButton::clicked, this, [this] { Delete(); });
    connect(findChild<QPushButton*>(QStringLiteral("Command4")), &QPushButton::clicked, this, [this] { Refresh(); });
    connect(exit, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    kit::escapeClicks(this, exit);
    kit::enterMovesNext(this);

    auto* newRange = findChild<QPushButton*>(QStringLiteral("Command7"));
    kit::pictureButton(newRange, QStyle::SP_FileIcon);
    connect(newRange, &QPushButton::clicked, this, [this] { NewRange(); });
    pickButton(findChild<QPushButton*>(QStringLiteral("Command1")), QStringLiteral("clienthelp"), [this](const Picked& p) {
        Text1->setText(p.code);
        // The name has a guard of its own, so the ranges are loaded even if the lookup is refused.
        kit::guarded(this, [&] { Text2->setText(common::GetPartyName(p.code)); });
        LoadRanges();
    });

    // A radio button also emits toggled when it goes off, so only the one switched on may act.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseClientId(); });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseCommon(); });
    if (!older_) Text1->setMaxLength(10);
    ui::typeCapitals(Text1);
    kit::onFocusOut(Text1, [this] { Text1_LostFocus(); });

    // "Fixed Brok" and "Fix Min(In Rs.)" take digits and points only.
    for (QLineEdit* box : {Text4, Text5})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), box));
    // The rate boxes as their FOBROKSLAB columns hold them.
    kit::numberBox(Text4, QStringLiteral("Fixed Brok"), 13, 9);
    // Thirteen digits with nine after the point leave four before it, so the largest rate is
    // 9999.999999999.
    kit::numberBox(Text7, QStringLiteral("Fixed Brok(Sale)"), 13, 9);
    kit::numberBox(Text5, QStringLiteral("Fix Min(In Rs.)"), 14, 4);
    kit::numberBox(Text6, QStringLiteral("Option Expiry"), 13, 9);
    if (Text10) kit::numberBox(Text10, QStringLiteral("Lot Min  (Future Unit)"), 10, 5);
    kit::onFocusOut(Text5, [this] {
        // The focus is given back only after the current focus change is over, hence the zero
        // timer; set at once, it could be lost to the box being entered. A minimum of 999 passes
        // and 1000 brings the user back. With Text5 as context the call is dropped if the box is
        // gone.
        if (common::leadingNumber(Text5->text()).toDouble() > 999) QTimer::singleShot(0, Text5, [this] { Text5->setFocus(); });
    });
    kit::checkDateOnLeave(Text9);
    Text9->setEnabled(false);
    Text8->setEnabled(false);

    Combo1->addItems(kKinds);
    connect(Combo1, &QComboBox::activated, this, [this] { chooseKind(); });
    connect(Combo2, &QComboBox::activated, this, [this] {
        if (Combo2->currentText() == QLatin1String("Both Side")) {
            side_ = QStringLiteral("B");
            Text7->setEnabled(true);
        }
    });
    kit::onFocusIn(Combo5, [this] { LoadRanges(); });
    connect(Combo5, &QComboBox::activated, this, [this] {
        // Choosing a stored range gives up a new one that was begun, so its days do not reach Save
        // along with the chosen range.
        cancelNewRange();
        ShowRates();
    });

    // If a read is refused here, the wiring below still goes on, with whatever the lists hold by
    // then.
    kit::guarded(this, [this] {
        if (!older_) {
            QStringList types;
            const auto& s = common::session();
            db::Query q(s.Con1, QStringLiteral("SELECT * FROM %1").arg(s.table(QStringLiteral("INSTRUMENTS"))));
            while (q.next()) types << q.text(0);
            Combo3->addItems(types << kAllType);
            db::Query symbols(s.Con1, QStringLiteral("SELECT DISTINCT SYMBOL FROM %1 WHERE SYMBOL IS NOT NULL ORDER BY 1")
                                          .arg(s.table(QStringLiteral("CONTRACTS"))));
            while (symbols.next()) Combo4->addItem(symbols.text(0));
            kit::fillExchanges(Combo7, QStringLiteral("NFO"));
            // A toolbar exchange that the list does not hold: the list opens on NFO.
            const int shown = Combo7->findText(s.exchange);
            Combo7->setCurrentIndex(shown >= 0 ? shown : Combo7->findText(QStringLiteral("NFO")));
        } else {
            Combo3->addItem(kAllType);
        }
        Combo3->setCurrentText(kAllType);
    });
    if (!older_) {
        Combo4->setCurrentText(QString());
        // The rate is a per cent of the price whatever the basis; the basis says what the minimum
        // applies to: "Value" a unit, anything else a lot.
        if (basisMeaning)
            connect(Combo6, &QComboBox::currentTextChanged, basisMeaning, [this](const QString& basis) {
                basisMeaning->setText(basisMeaningText(basis));
            });
        // Filled after the connection above, so the changes made here already set the text of
        // basisMeaning.
        Combo6->addItems({QStringLiteral("Unit"), QStringLiteral("Value")});
        Combo6->setCurrentText(QStringLiteral("Value"));
        // A proposed range belongs to the type, symbol and exchange it was worked out for, so its
        // days are dropped before the ranges of the new choice are read.
        const auto reload = [this] {
            cancelNewRange();
            LoadRanges();
        };
        connect(Combo3, &QComboBox::activated, this, reload);
        connect(Combo4, &QComboBox::activated, this, [this, reload] {
            // Noted before the reload, so that leaving the list afterwards finds the symbol
            // unchanged and does not read the ranges a second time.
            shownSymbol_ = Combo4->currentText();
            reload();
        });
        // A symbol typed, not picked, counts once the list is left.
        kit::onFocusOut(Combo4, [this, reload] {
            if (Combo4->currentText() == shownSymbol_) return;
            shownSymbol_ = Combo4->currentText();
            reload();
        });
        connect(Combo7, &QComboBox::activated, this, reload);
    }
    // Setting the index from code does not emit activated, so chooseKind is called by hand to
    // bring kind_ and the sale box in line.
    Combo1->setCurrentIndex(0);
    chooseKind();
    Combo2->addItem(QStringLiteral("Both Side"));
    Combo2->setEnabled(false);
    // Comes last because its toggle runs chooseClientId and Refresh, which need the widgets found
    // and the lists filled.
    Option1->setChecked(true);
}

// Read from the widgets on each call, so it reflects what is on show at that moment. The older
// form leaves contract, symbol and exchange at their defaults.
Family SlabMasterWindow::family() const {
    Family f;
    f.client = Text1->text().trimmed();
    f.kind = kind_;
    f.olderForm = older_;
    if (!older_) {
        f.contract = Combo3->currentText();
        f.symbol = Combo4->currentText().trimmed();
        f.exchange = Combo7->currentText();
    }
    return f;
}

void SlabMasterWindow::Text1_LostFocus() {
    // An empty box is let through, so the user can move on before entering a client.
    if (Text1->text().isEmpty()) return;
    kit::guarded(this, [this] {
        if (common::PartyExists(Text1->text())) {
            Text2->setText(common::GetPartyName(Text1->text()));
            LoadRanges();
            return;
        }
        // Thrown inside guarded, which handles the refusal; Text1 goes along as the box it
        // concerns. The ranges are not reloaded for an unknown code.
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, Text1);
    });
}

// Only the same-day kind has a sale rate. For the others Text7 is emptied as well as disabled,
// because Save reads the box whatever its state and would otherwise pass on a rate left from
// before.
void SlabMasterWindow::chooseKind() {
    const int i = Combo1->currentIndex();
    // With no current entry the index is -1, and kind_ keeps its last value.
    if (i >= 0 && i < kKindCodes.size()) kind_ = kKindCodes[i];
    Combo2->clear();
    const bool sameDay = kind_ == QLatin1String("SD");
    if (sameDay) {
        Combo2->setEnabled(true);
        Combo2->addItem(QStringLiteral("Both Side"));
        Combo2->setCurrentIndex(0);
        side_ = QStringLiteral("B");
    } else {
        Combo2->setEnabled(false);
        Text7->clear();
    }
    Text7->setEnabled(sameDay);
    if (!older_) {
        Text7->setVisible(sameDay);
        if (saleCaption) saleCaption->setVisible(sameDay);
    }
    cancelNewRange();
    LoadRanges();
}

void SlabMasterWindow::cancelNewRange() {
    Text9->clear();
    Text8->clear();
}

void SlabMasterWindow::clearRates() {
    // The null test covers a form without Text10.
    for (QLineEdit* box : {Text4, Text5, Text6, Text7, Text10})
        if (box) box->clear();
}

// Without a client there is nothing to look up, so the rates are emptied and no query runs;
// Refresh relies on this when it calls chooseKind with Text1 already blank. Otherwise the last
// range is preselected, or none when the list is empty, since the index is then -1. ShowRates is
// called directly because setting the index does not emit activated.
void SlabMasterWindow::LoadRanges() {
    Combo5->clear();
    if (Text1->text().trimmed().isEmpty()) {
        clearRates();
        return;
    }
    kit::guarded(this, [this] {
        Combo5->addItems(rangeEntries(family()));
        Combo5->setCurrentIndex(Combo5->count() - 1);
        ShowRates();
    });
}

void SlabMasterWindow::ShowRates() {
    kit::guarded(this, [this] {
        const Rates r = slabRates(family(), parseRange(Combo5->currentText()));
        // Boxes are emptied when no slab is found, so the rates of the range shown before cannot
        // be saved under this one.
        if (!r.found) {
            clearRates();
            return;
        }
        kit::showNumber(Text4, r.fixed);
        kit::showNumber(Text7, r.sale);
        kit::showNumber(Text5, r.min);
        kit::showNumber(Text6, r.optionExpiry);
        if (!older_) {
            kit::showNumber(Text10, r.lotMin);
            Combo6->setCurrentText(r.basis);
        }
    });
}

// Only fills the boxes; nothing is stored until Save. The proposal is made first, so a refusal
// leaves Text9 and Text8 as they were.
void SlabMasterWindow::NewRange() {
    kit::guarded(this, [this] {
        const QString from = proposeNewRange(family(), Combo5->currentText());
        Text9->setEnabled(true);
        Text9->setText(from);
        Text8->setText(kOpenEnd);
    });
}

void SlabMasterWindow::Save() {
    SlabEntry e;
    e.family = family();
    e.rangeText = Combo5->currentText();
    e.newFrom = Text9->text();
    e.newTo = Text8->text();
    if (!older_) e.basis = Combo6->currentText();
    e.sideCode = side_;
    SaveOutcome outcome = SaveOutcome::Added;
    // The numbers are read inside runAction so that a refusal raised while reading them is handled
    // like one from saveSlab. On failure the method returns with the entries still in the boxes,
    // ready to be corrected.
    if (!kit::runAction(this, [&] {
            e.fixed = kit::numberValue(Text4);
            e.sale = kit::numberValue(Text7);
            e.min = kit::numberValue(Text5);
            e.optionExpiry = kit::numberValue(Text6);
            if (!older_) e.lotMin = kit::numberValue(Text10);
            outcome = saveSlab(e);
        }))
        return;
    ui::message(this, QStringLiteral("Confirm"), outcomeText(outcome));
    Refresh();
    // Refresh alone leaves the radio buttons as they are. This call also takes a window in common
    // mode back to client mode and enables Text1 again.
    chooseClientId();
}

void SlabMasterWindow::Delete() {
    const QString code = Text1->text().trimmed();
    const auto back = [this] {
        // In common mode Text1 is disabled and cannot take the focus.
        if (Text1->isEnabled()) Text1->setFocus();
    };
    if (code.isEmpty()) {
        ui::message(this, QStringLiteral("Error"), QStringLiteral("Client Code is Missing"), ui::Icon::Critical);
        Text1->setFocus();
        return;
    }
    // A form without Check1 can delete only the chosen range. With the box ticked the user has to
    // agree twice, first to losing all the client's slabs and then to the general question.
    const bool all = Check1 && Check1->isChecked();
    if (all && ui::message(this, QStringLiteral("Confirm"),
                           QStringLiteral("All Slabs for the Client : ") + code + QStringLiteral(" will be Removed"),
                           ui::Icon::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return back();
    if (!ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Are You Sure"))) return back();
    if (!kit::runAction(this, [&] { deleteSlabs(family(), Combo5->currentText(), all); })) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Brokerage Details Successfully Deleted"));
    Refresh();
    chooseClientId();
}

// Text1 is emptied before chooseKind runs, so the LoadRanges inside it finds no client and only
// clears. The exchange and the basis are left as the user set them, which helps when several
// clients are entered in a row.
void SlabMasterWindow::Refresh() {
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Combo5->clear();
    Combo2->clear();
    cancelNewRange();
    clearRates();
    Combo1->setCurrentIndex(0);
    chooseKind();
    if (!older_) {
        Combo3->setCurrentText(kAllType);
        Combo4->setCurrentText(QString());
        // Kept equal to the emptied symbol list, or leaving that list would count as a change and
        // reload.
        shownSymbol_.clear();
    }
    // chooseKind sets the side for the same-day kind but does not empty it for the others, so that
    // is done here.
    side_.clear();
}

void SlabMasterWindow::chooseClientId() {
    if (!Option1->isChecked()) {
        Option1->setChecked(true);  // its toggle comes back here
        return;
    }
    Refresh();
    Text1->setEnabled(true);
}

// Refresh has to come first because it empties Text1. The common code is then put in as the
// client, and LoadRanges is called by hand, since no focus change follows in the disabled box.
void SlabMasterWindow::chooseCommon() {
    Refresh();
    Text1->setEnabled(false);
    Text1->setText(kCommonClient);
    LoadRanges();
}
