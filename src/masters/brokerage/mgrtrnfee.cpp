/*
 * Drives the dialog that shows, saves and deletes margins and fees for one key at a time. The
 * exchange, client and symbol boxes make up the key, and the key with the text of the range list
 * picks the stored values. LoadRanges reads the ranges for the key and goes on to ShowRange, which
 * fills the five rate boxes. NewSlab fills in the days of a new range, and Save passes them on
 * with the chosen range and the rates. Calls that can be refused run inside guarded or runAction,
 * and a false result stops the steps that depend on them.
 */
#include "masters/brokerage/mgrtrnfee.h"

#include <QFocusEvent>
#include <QStyle>

#include "common/lookups.h"
#include "common/window/action.h"
#include "common/window/date_box.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "masters/brokerage/brokerage_slabs.h"
#include "masters/brokerage/client_pick.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_mgrtrnfee.h"

using namespace brokerage;

namespace {
const QString kSpecific = QStringLiteral("Specific");
const QString kCommon = QStringLiteral("Common");
const QString kSymbolHelp = QStringLiteral("symbolhelp");
}  // namespace

mgrtrnfee::mgrtrnfee(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::mgrtrnfee>()) {
    ui_->setupUi(this);
    kit::pictureButton(ui_->Command1, QStyle::SP_FileDialogContentsView);
    kit::pictureButton(ui_->Command2, QStyle::SP_FileDialogDetailedView);
    kit::pictureButton(ui_->Command7, QStyle::SP_FileDialogNewFolder);
    kit::pictureButton(ui_->Command6, QStyle::SP_DialogSaveButton);
    kit::pictureButton(ui_->Command4, QStyle::SP_TrashIcon);
    kit::pictureButton(ui_->Command5, QStyle::SP_BrowserReload);
    kit::pictureButton(ui_->Command3, QStyle::SP_DialogCloseButton);
    ui_->Combo2->addItems(marginExchanges());
    ui_->Combo1->addItems({kSpecific, kCommon});
    for (QLineEdit* box : {ui_->Text1, ui_->Text3, ui_->Text5, ui_->Text7, ui_->Text8, ui_->Text9, ui_->Text11, ui_->Text12})
        ui::typeCapitals(box);
    // The five MARGINTABLE rates, numeric(14,6) each, named by their captions.
    QLineEdit* const rates[] = {ui_->Text7, ui_->Text8, ui_->Text9, ui_->Text11, ui_->Text12};
    // The array runs in the order of marginCaptions(), which must hold at least five texts. With
    // 14 digits in all and 6 after the point, the largest rate that fits is 99999999.999999.
    for (int i = 0; i < 5; ++i) kit::numberBox(rates[i], marginCaptions().at(i), 14, 6);
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command3);

    kit::onKey(ui_->Text1, QKeySequence(Qt::Key_F3), [this] { pickClient(); });
    kit::onKey(ui_->Text3, QKeySequence(Qt::Key_F3), [this] { pickSymbol(); });
    kit::onFocusOut(ui_->Text1, [this] { clientLeft(); });
    kit::checkDateOnLeave(ui_->Text5);
    // No signal of the exchange or symbol box reloads the ranges. They are read for the changed
    // key when Combo3 next takes the focus, through eventFilter.
    ui_->Combo3->installEventFilter(this);
    // Qt emits activated for a user's choice only, so code that sets one of these lists must call
    // the handler itself, as LoadRanges and Refresh do.
    connect(ui_->Combo3, &QComboBox::activated, this, &mgrtrnfee::ShowRange);
    connect(ui_->Combo1, &QComboBox::activated, this, &mgrtrnfee::clientTypeChosen);
    // One transaction fee at a time.
    connect(ui_->Text11, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Clearing the other box fires its own textChanged with an empty text, and the isEmpty
        // test ends the chain there. Typing 5 into Text11 empties Text12, whose handler then
        // leaves the 5 alone.
        if (!t.isEmpty()) ui_->Text12->clear();
    });
    connect(ui_->Text12, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty()) ui_->Text11->clear();
    });

    // A pick by button loads the ranges at once, whereas a pick by F3 leaves that to clientLeft.
    pickButton(ui_->Command1, QStringLiteral("clienthelp"), [this](const Picked& p) {
        ui_->Text1->setText(p.code);
        ui_->Text2->setText(p.name);
        LoadRanges();
    });
    ui_->Command2->setEnabled(kit::hasOpener(kSymbolHelp));
    connect(ui_->Command2, &QPushButton::clicked, this, &mgrtrnfee::pickSymbol);
    connect(ui_->Command7, &QPushButton::clicked, this, &mgrtrnfee::NewSlab);
    connect(ui_->Command6, &QPushButton::clicked, this, &mgrtrnfee::Save);
    connect(ui_->Command4, &QPushButton::clicked, this, &mgrtrnfee::Delete);
    connect(ui_->Command5, &QPushButton::clicked, this, &mgrtrnfee::Refresh);
    connect(ui_->Command3, &QPushButton::clicked, this, [this] { kit::closeWindow(this); });
    resetExchange();
}

// Defined here because unique_ptr needs the complete Ui::mgrtrnfee to delete it, and the header
// only declares that class.
mgrtrnfee::~mgrtrnfee() = default;

mgrtrnfee* mgrtrnfee::open(QWidget* parent) { return kit::open<mgrtrnfee>(parent, kit::modeless); }

// The range list is read again whenever it takes the focus, except on the return from its own
// drop-down, which would undo the choice just made.
bool mgrtrnfee::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, as only a focus event may be read as a
    // QFocusEvent.
    if (watched == ui_->Combo3 && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        LoadRanges();
    return QDialog::eventFilter(watched, event);
}

bool mgrtrnfee::common() const { return ui_->Combo1->currentText() == kCommon; }

// The client is empty for the common type, and just as empty under Specific with a blank Text1.
// The two keys would then be equal, so ShowRange and Validate turn back a Specific key that has no
// client.
MarginKey mgrtrnfee::key() const {
    return {ui_->Combo2->currentText(), common() ? QString() : ui_->Text1->text().trimmed(), ui_->Text3->text().trimmed()};
}

void mgrtrnfee::resetExchange() { ui_->Combo2->setCurrentText(QStringLiteral("NCDEX")); }

void mgrtrnfee::ref() {
    for (QLineEdit* box : {ui_->Text3, ui_->Text5, ui_->Text10, ui_->Text7, ui_->Text8, ui_->Text9, ui_->Text11, ui_->Text12})
        box->clear();
}

// Common needs no client, so its ranges are read straight away. Specific only empties the boxes,
// and the ranges wait until a client is entered or Combo3 takes the focus.
void mgrtrnfee::clientTypeChosen() {
    const bool specific = !common();
    ui_->Text1->setEnabled(specific);
    ui_->Command1->setEnabled(specific && kit::hasOpener(QStringLiteral("clienthelp")));
    if (specific) {
        ref();
        return;
    }
    ui_->Text1->clear();
    ui_->Text2->clear();
    LoadRanges();
}

// An unknown code throws inside guarded, which makes known false, so the ranges on show are not
// reloaded for it. An empty code is let through, or the user could not leave the box blank.
void mgrtrnfee::clientLeft() {
    const QString code = ui_->Text1->text().trimmed();
    if (code.isEmpty() || common()) return;
    const bool known = kit::guarded(this, [&] {
        if (!common::PartyExists(code))
            throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid Client Code!"), ui::Icon::Information, ui_->Text1);
        ui_->Text2->setText(common::GetPartyName(code));
    });
    if (known) LoadRanges();
}

// Repeats the conditions that enable Command1, because F3 does not go through that button. The
// focus returns to Text1 so that leaving it runs clientLeft, which checks the code and loads the
// ranges.
void mgrtrnfee::pickClient() {
    if (common() || !kit::hasOpener(QStringLiteral("clienthelp"))) return;
    const QVariant out = kit::openByName(QStringLiteral("clienthelp"), this);
    ui_->Text1->setText(kit::pickedField(out, QStringLiteral("Client")));
    ui_->Text2->setText(kit::pickedField(out, QStringLiteral("v_name")));
    ui_->Text1->setFocus();
}

void mgrtrnfee::pickSymbol() {
    if (!kit::hasOpener(kSymbolHelp)) return;
    const QVariant out = kit::openByName(kSymbolHelp, this);
    // Without a valid result the symbol entered so far stays.
    if (out.isValid()) ui_->Text3->setText(kit::pickedField(out, QStringLiteral("V_symbol")));
    ui_->Text3->setFocus();
}

// The ranges are read before the list is cleared, so a failed read leaves the old entries in
// place. The last entry is preselected; for an empty list count() - 1 is -1, which Qt takes as no
// selection.
void mgrtrnfee::LoadRanges() {
    const bool loaded = kit::guarded(this, [this] {
        const QStringList ranges = marginRanges(key());
        ui_->Combo3->clear();
        ui_->Combo3->addItems(ranges);
        ui_->Combo3->setCurrentIndex(ui_->Combo3->count() - 1);
    });
    if (loaded) ShowRange();
}

void mgrtrnfee::ShowRange() {
    if (!common() && ui_->Text1->text().trimmed().isEmpty()) return;
    kit::guarded(this, [this] {
        MarginValues v;
        if (!marginValues(key(), ui_->Combo3->currentText(), &v)) {
            ref();
            return;
        }
        // Text11 comes after Text12 on purpose of order: a non-empty text in either clears the
        // other through the textChanged handlers, so the one filled last stays.
        const std::pair<QLineEdit*, QString> boxes[] = {{ui_->Text7, v.regular}, {ui_->Text8, v.special}, {ui_->Text9, v.delivery},
                                                        {ui_->Text12, v.perUnit}, {ui_->Text11, v.perLakh}};
        for (const auto& [box, text] : boxes) kit::showNumber(box, text);
    });
}

void mgrtrnfee::NewSlab() {
    kit::runAction(this, [this] {
        const QString from = proposeMarginRange(key(), ui_->Combo3->currentText());
        if (from.isEmpty()) {
            // Nothing is stored yet: the first range is the one to save into.
            LoadRanges();
            return;
        }
        ui_->Text10->setText(kOpenEnd);
        ui_->Text5->setEnabled(true);
        ui_->Text5->setText(from);
    });
}

bool mgrtrnfee::Validate() {
    if (!common() && ui_->Text1->text().trimmed().isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Client Code is Missing!"), ui::Icon::Information);
        ui_->Text1->setFocus();
        return false;
    }
    if (ui_->Combo3->currentText().trimmed().isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Date Range is Missing!"), ui::Icon::Information);
        ui_->Combo3->setFocus();
        return false;
    }
    return true;
}

void mgrtrnfee::Save() {
    if (!Validate()) return;
    MarginEntry e;
    e.key = key();
    e.common = common();
    e.rangeText = ui_->Combo3->currentText();
    e.newFrom = ui_->Text5->text();
    e.newTo = ui_->Text10->text();
    if (!kit::runAction(this, [&] {
            // These go by position, in the same order as the rates array of the constructor.
            e.values = {kit::numberValue(ui_->Text7), kit::numberValue(ui_->Text8), kit::numberValue(ui_->Text9),
                        kit::numberValue(ui_->Text11), kit::numberValue(ui_->Text12)};
            saveMargin(e);
        }))
        return;
    // The client type stays as it was, so several common entries can be saved in a row. Delete
    // goes back to Specific instead.
    ref();
    resetExchange();
    ui_->Text1->clear();
    ui_->Text2->clear();
}

void mgrtrnfee::Delete() {
    if (!Validate()) return;
    if (!kit::runAction(this, [this] { deleteMargin(key(), common(), ui_->Combo3->currentText()); })) return;
    ref();
    ui_->Text1->clear();
    ui_->Text2->clear();
    ui_->Combo1->setCurrentText(kSpecific);
    clientTypeChosen();
    resetExchange();
}

// Touches no stored data. Combo3 keeps its entries until they are next read.
void mgrtrnfee::Refresh() {
    ref();
    ui_->Text1->clear();
    resetExchange();
    ui_->Combo1->setCurrentText(kSpecific);
    clientTypeChosen();
    ui_->Text2->clear();
}
