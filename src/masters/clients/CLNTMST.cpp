/*
 * Runs the client master window: it builds the fields from the bindings table, shows a client when
 * the code box is left, and saves, deletes or resets it. buildFields files the controls under
 * their names in controls_, and text() and setText() reach them by name, so the rules work on a
 * Form of names and texts. Leaving the code box leads through clntcode_LostFocus to processCode,
 * which shows a stored client or resets for a new one. takeUp() then records the state that
 * hasUnsavedChanges() compares with. applyEnabled() combines rights, locks, exchange and available
 * windows.
 */
#include "masters/clients/CLNTMST.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/lookups.h"
#include "common/session.h"
#include "common/text/date_text.h"
#include "common/text/number_text.h"
#include "common/text_helpers.h"
#include "common/window/action.h"
#include "common/window/codes.h"
#include "common/window/date_box.h"
#include "common/window/field_check.h"
#include "common/window/grid.h"
#include "common/window/keys.h"
#include "common/window/number_box.h"
#include "common/window/open.h"
#include "common/window/openers.h"
#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_CLNTMST.h"

using namespace clients;

namespace {

const QString kValidate = QStringLiteral("Validate");
const QStringList kGroupCaptions{"Registration No", "Registration Authority", "Registration Place", "Registration Date",
                                 "Contact Person", "Contact Person Designation", "Contact Person Address", "",
                                 "Director Name", "Director Address", "Director Phone No.", "PAN No", "Email ID"};
const QStringList kSegmentCaptions{"NSE",    "BSE",    "FO",     "Income Proof", "Online Trading(NSE)", "Online Trading(BSE)",
                                   "Online Trading(FO)", "BSEFO", "N.A.", "MCX", "NCDEX", "DURMEL", "NSE-SX", "MCX-SX",
                                   "USE-SX", "NSEL(SPOT)", "MCX-SX-EQ", "MCX-SX-FO"};
// Letters typed into these boxes become capitals.
const QStringList kCapitals{"Bankname1", "Bankadd11",  "bankadd12",   "BrokerName",  "CITY",       "STATE",
                            "par_add1",  "par_add2",   "par_add3",    "par_add4",    "remarkS",    "CLNTNAME",
                            "FIRSTNAME", "MIDDLENAME", "LASTNAME",    "par_add11",   "par_add21",  "par_add31",
                            "par_add41", "Country",    "StateCode",   "itaxno",      "intrOBY",    "introby2",
                            "dpcode",    "benfcode",   "MICRNO",      "Shortnm",     "BROKSLABID", "FOSLABID",
                            "folinkcode", "bselinkcode", "comlinkcode", "FODAILYMARGINCODE", "FODAILYDIFFCODE", "clntcode"};
// The look-up and helper buttons: the window each opens by name, and where each stands.
struct Lookup {
    const char* button;
    const char* window;
    int tab;
    const char* caption;
};
const Lookup kLookups[] = {
    {"Command3", "copyadd", 0, "Copy Address"},      {"Command4", "branchhelp", 0, "Branch Help"},
    {"Command5", "subbranchhelp", 0, "Sub Branch Help"}, {"Command6", "dpclienthelp", 0, "DP Help"},
    {"Command7", "subclienthelp", 0, "Sub Client Help"}, {"Command13", "clienthelp", 0, "Introducer Help"},
    {"Command14", "StateHelp", 0, "State Help"},     {"Command17", "BankMasterHelp", 1, "Bank Help"},
    {"Command15", "groupclntmsthelp", 2, "Group Client Help"}, {"Command22", "Schememst", 3, "Scheme"},
};

// The menu items and buttons that open windows which change data, and the right each needs (the
// windows check it again when they save).
const struct RelatedItem {
    const char* name;  // menu item or button
    const char* window;
    clients::RelatedChange kind;
} kRelatedItems[] = {
    {"m_brokmst", "BrokmstNew", clients::RelatedChange::Brokerage},
    {"m_brokslab", "brokslab", clients::RelatedChange::Brokerage},
    {"m_FRMCLIENTTRANS", "FRMCLIENTTRANS", clients::RelatedChange::Client},
    {"m_clntmst_man", "clntmst_man", clients::RelatedChange::Administrator},
    {"m_dbmast", "DBMASTER", clients::RelatedChange::Administrator},
    {"m_clntmst_taxes", "CLNTMST_Taxes", clients::RelatedChange::Client},
    {"m_frmacstatus", "FrmAcStatusUpdate", clients::RelatedChange::Client},
    {"adhchg", "Adhocmst", clients::RelatedChange::Brokerage},
    {"Command16", "clntmst_printtag", clients::RelatedChange::Client},
    {"Command21", "CLNTMST_CUST", clients::RelatedChange::Client},
    {"Command22", "Schememst", clients::RelatedChange::Brokerage},
};

// The drop-down cells of the station grid.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Column 1, the brokerage basis, offers C, P and N, and the other editable columns offer Y and
    // N. Columns 0 and 4 never get an editor, because applyEnabled keeps them read-only.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* box = new QComboBox(parent);
        box->addItems(index.column() == 1 ? QStringList{"C", "P", "N"} : QStringList{"Y", "N"});
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    // Writing a changed value raises the table's itemChanged, which wireRules turns into an edit
    // mark.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

// Errors of the code box show their own text under the step reached.
void stepped(const QString& stepNo, const std::function<void()>& f) {
    // stepNo refers to the member StepNo, which moves on while f runs, so the handlers read the
    // step reached at the time of the error and not the one at the start. An error in showCharges
    // is thus titled "Line No : 35".
    try {
        f();
    } catch (const common::Refusal&) {
        // A refusal already carries its own title and text for the operator, so it passes
        // unchanged and gets no step title.
        throw;
    } catch (const db::DbError& e) {
        throw kit::Refusal(QStringLiteral("Line No : ") + stepNo, e.serverText(), ui::Icon::Critical);
    } catch (const std::exception& e) {
        throw kit::Refusal(QStringLiteral("Line No : ") + stepNo, QString::fromUtf8(e.what()), ui::Icon::Critical);
    }
}

// Moves the widgets, in the order given, to the end of the window's Tab chain.
void tabLast(QWidget* window, const QList<QWidget*>& widgets) {
    // The focus chain is a ring, so the widget before the window itself is the last one in it.
    // With F last and A, B given, the chain ends F, A, B.
    QWidget* last = window->previousInFocusChain();
    for (QWidget* w : widgets) {
        // A widget that is already last stays where it is and serves as the anchor for the next
        // one; it cannot be ordered after itself.
        if (w == last) continue;
        QWidget::setTabOrder(last, w);
        last = w;
    }
}

}  // namespace

CLNTMST::CLNTMST(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::CLNTMST>()) {
    ui_->setupUi(this);
    grid1_ = ui_->Grid1;
    grid2_ = ui_->Grid2;
    // The fields come first, because the wiring below looks controls up by name and uses some of
    // them, such as EmailNo, without a null check.
    buildFields();
    // Each tab's fields scroll inside the tab, so the window fits a 1024x768 screen with its top
    // strip and tabs always in view.
    for (QWidget* page : {ui_->tab0, ui_->tab1, ui_->tab2, ui_->tab3, ui_->tab4}) kit::scrollContents(page);
    buildMenus();
    wireRules();
    wireLookups();
    // The window opens in the code box, and Tab (Enter) goes from it along the code row into the
    // tabs; the status strip above it comes after the last field.
    tabLast(this, {ui_->ACSTATUS, ui_->ACSTATUSDATE, ui_->Text1, ui_->Combo4, ui_->Command9, ui_->Command10,
                   ui_->Command11, ui_->Command12, ui_->Command16, ui_->Command18, ui_->Command21, ui_->Command8,
                   ui_->Check4, ui_->Text2});
    ui_->clntcode->setFocus();
    kit::enterMovesNext(this);
    kit::escapeClicks(this, ui_->Command8);
    // Loading comes last: it fills the grids and sets the state of the menu items and buttons that
    // the steps above created.
    load();
}

CLNTMST::~CLNTMST() = default;

CLNTMST* CLNTMST::open(QWidget* parent) { return kit::open<CLNTMST>(parent, kit::mdiChild); }

void CLNTMST::openOnClient(QWidget* parent, const QString& code) {
    kit::openNew<CLNTMST>(
        parent,
        [code] {
            auto* w = new CLNTMST;
            // setText raises no textEdited and the box is never left by hand here, so the leave
            // step is called directly. The client is therefore shown before the window is handed
            // to kit::openNew.
            w->ui_->clntcode->setText(code);
            w->clntcode_LostFocus();
            return w;
        },
        kit::modal);
}

void CLNTMST::buildFields() {
    QGridLayout* tabs[] = {ui_->tab0Fields, ui_->tab1Fields, ui_->tab2Fields, ui_->tab3Fields, ui_->tab4Fields};
    QWidget* pages[] = {ui_->tab0, ui_->tab1, ui_->tab2, ui_->tab3, ui_->tab4};
    // Counts the cells used on each tab, separately, so that place() can put the next pair behind
    // the last one of its tab.
    int cell[5] = {0, 0, 0, 0, 0};
    // Three caption/field pairs to a row.
    const auto place = [&](int tab, const QString& caption, QWidget* w) {
        // Each cell takes two grid columns. The eighth pair of a tab has n = 7, which gives row 2
        // and col 2: the caption stands in column 2 and the field in column 3.
        const int n = cell[tab]++;
        const int row = n / 3, col = (n % 3) * 2;
        if (caption.isEmpty() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w))) {
            // A control that carries its own caption (a tick box, a button) takes the caption's
            // column too, so a long one does not widen the field column.
            tabs[tab]->addWidget(w, row, col, 1, 2);
            return;
        }
        if (!caption.isEmpty()) {
            auto* label = new QLabel(caption, pages[tab]);
            label->setBuddy(w);
            tabs[tab]->addWidget(label, row, col);
        }
        tabs[tab]->addWidget(w, row, col + 1);
    };
    for (const Binding& b : bindings()) {
        // Cell bindings live in the corporate grid and are reached as "Grid2.n", so they have no
        // widget of their own, and a binding without a control name has nothing to build.
        if (b.control.isEmpty() || b.kind == Kind::Cell) continue;
        // A control that the form already holds keeps its place; it only gets the limits, number
        // rules and list items below. A missing one is created and placed by its kind.
        QWidget* w = findChild<QWidget*>(b.control);
        if (!w) {
            switch (b.kind) {
            case Kind::List:
            case Kind::EditList: {
                auto* box = new QComboBox(pages[b.tab]);
                box->setEditable(b.kind == Kind::EditList);
                w = box;
                break;
            }
            case Kind::Check: w = new QCheckBox(b.caption, pages[b.tab]); break;
            default: w = new QLineEdit(pages[b.tab]); break;
            }
            w->setObjectName(b.control);
            // A tick box shows the caption itself, so place() gets none and lets it span both
            // columns.
            place(b.tab, b.kind == Kind::Check ? QString() : b.caption, w);
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (b.limit > 0) e->setMaxLength(b.limit);
            if (b.kind == Kind::Masked) e->setToolTip(b.format);
            // A number box; the save checks it (clients::validInput).
            if (b.precision > 0)
                kit::numberBox(e, b.numberLabel, b.precision, b.scale,
                               b.write == Write::NumberOrZero ? kit::NumberRead::Leading : kit::NumberRead::Typed);
            if (b.kind == Kind::Date) {
                kit::checkDateOnLeave(e);
                kit::selectAllOnFocus(e);
            }
        }
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            box->addItems(b.items);
            if (box->isEditable() && b.limit > 0) box->lineEdit()->setMaxLength(b.limit);
        }
        // From here on the control is found by its binding name, whether the form or this loop
        // made it.
        controls_.insert(b.control, w);
    }
    // The controls of no column of their own.
    const auto addList = [&](int tab, const char* name, const char* caption) {
        auto* box = new QComboBox(pages[tab]);
        box->setObjectName(QLatin1String(name));
        box->addItems(items::yesNo());
        place(tab, QString::fromUtf8(caption), box);
        controls_.insert(box->objectName(), box);
    };
    addList(3, "FO_TAX3", "TAX3 Applied");
    addList(3, "Combo5", "Custodian Flag");
    auto* addSub = new QCheckBox(QStringLiteral("Add In Sub Client"), ui_->tab0);
    addSub->setObjectName(QStringLiteral("addsubclnt"));
    place(0, {}, addSub);
    auto* working = new QCheckBox(QStringLiteral("Working with other Broker"), ui_->tab0);
    working->setObjectName(QStringLiteral("Check3"));
    place(0, {}, working);
    // The Debit and Credit buttons share this box as parent, which makes them exclusive of each
    // other. text() and setText() treat the pair as one field named Frame2.
    auto* frame = new QGroupBox(ui_->tab0);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* sides = new QHBoxLayout(frame);
    for (const auto& [name, caption] : {std::pair{"Option1", "Debit"}, std::pair{"Option2", "Credit"}}) {
        auto* r = new QRadioButton(QLatin1String(caption), frame);
        r->setObjectName(QLatin1String(name));
        sides->addWidget(r);
    }
    place(0, {}, frame);
    auto* active = new QGroupBox(QStringLiteral("Active"), ui_->tab0);
    active->setObjectName(QStringLiteral("ActiveFrame"));
    auto* activeGrid = new QGridLayout(active);
    // The captions and segmentBoxes() run in parallel, so position i must mean the same segment in
    // both. Boxes 4 to 6 go to the third tab and their cells in the frame stay empty; box 7 still
    // stands at row 1, column 3.
    for (int i = 0; i < 18; ++i) {
        // Income proof and online trading stand on their tabs apart from the segments.
        QWidget* owner = (i >= 4 && i <= 6) ? ui_->tab2 : active;
        auto* c = new QCheckBox(kSegmentCaptions.at(i), owner);
        c->setObjectName(segmentBoxes().at(i));
        if (owner == active)
            activeGrid->addWidget(c, i / 4, i % 4);
        else
            place(2, {}, c);
        controls_.insert(c->objectName(), c);
    }
    // The frame takes a full row of its own below the cells in use, and the counter moves past it.
    // With 10 cells taken, the last row in use is 3, the frame goes to row 4, and the counter
    // becomes 15, so the next control starts row 5.
    tabs[0]->addWidget(active, cell[0] / 3 + 1, 0, 1, 6);
    cell[0] = (cell[0] / 3 + 2) * 3;
    for (const Lookup& l : kLookups) {
        auto* b = new QPushButton(QString::fromUtf8(l.caption), pages[l.tab]);
        b->setObjectName(QLatin1String(l.button));
        place(l.tab, {}, b);
    }
    auto* copyDown = new QPushButton(QStringLiteral("->"), ui_->tab0);
    copyDown->setObjectName(QStringLiteral("Command19"));
    place(0, {}, copyDown);
    // These controls come from the form or were made above outside the bindings loop; filing them
    // here lets control() find them too. The push buttons and radio buttons among them are left
    // out again by form().
    for (const char* name : {"clntcode", "CLNTNAME", "Text1", "Combo4", "Check4", "Frame2", "Option1", "Option2", "Check3",
                             "addsubclnt", "Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7",
                             "Command13", "Command14", "Command15", "Command17", "Command19", "Command22"})
        controls_.insert(QLatin1String(name), findChild<QWidget*>(QLatin1String(name)));

    // The station grid: exchange, brokerage basis, service tax, transaction tax, the hidden
    // station code, service tax on the transaction tax and on stamp duty.
    grid1_->setColumnCount(7);
    grid1_->setHorizontalHeaderLabels({"Exchange", "Brok C/P", "STAX(Y/N)", "Trxn Tax", "STN CODE", "STAX TRXNTAX", "STAX STAMP"});
    // The code stays in the grid although it is hidden, because stations() reads it back to tell
    // real rows from blank ones.
    grid1_->setColumnHidden(4, true);
    grid1_->setItemDelegate(new ChoiceDelegate(grid1_));
    grid1_->verticalHeader()->hide();
    // The corporate grid: fixed captions, the values beside them.
    kit::GridSpec corporate;
    corporate.headers = {"", ""};
    corporate.widthsTwips = {3000, 5000};
    // There is one row for each entry of kGroupCaptions, whose empty eighth entry makes a blank
    // row between the registration and the director details.
    corporate.minRows = 13;
    kit::fillGrid(grid2_, {}, corporate);
    for (int r = 0; r < 13; ++r) {
        auto* caption = new QTableWidgetItem(kGroupCaptions.at(r));
        caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
        grid2_->setItem(r, 0, caption);
        // setText() writes to the value cell without checking that it exists, so each row gets one
        // here.
        if (!grid2_->item(r, 1)) grid2_->setItem(r, 1, new QTableWidgetItem);
    }
    ui_->Combo4->addItems(items::exchanges());
    ui_->ACSTATUS->setEditable(false);
    ui_->Command8->setToolTip(QStringLiteral("Exit"));
    // The signature window is not part of this system.
    ui_->Command18->hide();
    // The text comes from the tooltip, which is why Command8 is given its tooltip before this
    // loop.
    for (QToolButton* b : {ui_->Command9, ui_->Command10, ui_->Command11, ui_->Command12, ui_->Command16, ui_->Command8})
        b->setText(b->toolTip().isEmpty() ? QStringLiteral("Exit") : b->toolTip());
}

void CLNTMST::buildMenus() {
    // Returns a click handler that holds its own copies of the name and inputs, since it runs long
    // after buildMenus has returned. The inputs are fixed at that moment, so items that need the
    // current client code build their own handler instead.
    const auto byName = [this](const QString& name, const QVariantMap& inputs = {}) {
        return [this, name, inputs] { kit::runAction(this, [&] { kit::openByName(name, this, inputs); }); };
    };
    kit::addBarItem(this, QStringLiteral("m_acfixes"), QStringLiteral("Account Fixes"), byName("acfixes"))
        ->setEnabled(kit::hasOpener("acfixes"));
    QMenu* options = kit::addMenu(this, QStringLiteral("m_option"), QStringLiteral("&Options"));
    // Here and below, an item whose window has no registered opener is disabled from the start, so
    // it never runs into a missing window.
    kit::addItem(this, options, "m_chelp", "Client Help", Qt::Key_F3, [this] { Command1_Click(); })
        ->setEnabled(kit::hasOpener("clienthelp"));
    // The save and delete items are kept in members, because applyEnabled switches them together
    // with their buttons.
    saveItem_ = kit::addItem(this, options, "m_save", "Save", Qt::Key_F9, [this] { Command9_Click(); });
    kit::addItem(this, options, "m_ref", "Refresh", Qt::Key_F2, [this] { Command10_Click(); });
    // The item goes through the button, so it obeys the same enabled state and runs the same
    // Command11_Click.
    deleteItem_ = kit::addItem(this, options, "m_del", "Delete", QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
        if (ui_->Command11->isEnabled()) ui_->Command11->click();
    });
    kit::addItem(this, options, "m_print", "Print", Qt::Key_F12, [this] { ui_->Command12->click(); })
        ->setEnabled(kit::hasOpener("clntmstprint"));
    kit::addItem(this, options, "m_exit", "Exit", {}, [this] { kit::closeWindow(this); });
    QMenu* related = kit::addMenu(this, QStringLiteral("m_relopt"), QStringLiteral("Related Options"));
    kit::addItem(this, related, "m_brokmst", "Brokerage Master(Capital)", {}, byName("BrokmstNew"))
        ->setEnabled(kit::hasOpener("BrokmstNew"));
    // The doubled ampersand shows as a single one; one alone would mark a shortcut letter.
    kit::addItem(this, related, "m_brokslab", "Brokerage Master(F&&O)", {}, [this] { m_brokslab_Click(); })
        ->setEnabled(kit::hasOpener("brokslab"));
    const struct {
        const char* item;
        const char* caption;
        const char* window;
    } windows[] = {{"m_clntexp_ehas", "Client Profile Export", "CLNTEXP_EHAS"},
                   {"m_FRMCLIENTTRANS", "Multi Database Client Entry", "FRMCLIENTTRANS"},
                   {"m_clntmst_man", "Mandatory Fields", "clntmst_man"},
                   {"m_dbmast", "Database Master", "DBMASTER"},
                   {"m_clntmst_taxes", "Tax Settings", "CLNTMST_Taxes"},
                   {"m_frmacstatus", "Pending Clients", "FrmAcStatusUpdate"},
                   {"adhchg", "Adhoc/Scheme Charge Master", "Adhocmst"}};
    // Only the existence of the window is tested here. applyEnabled later sets the items listed in
    // kRelatedItems again by right and lock as well.
    for (const auto& w : windows)
        kit::addItem(this, related, QLatin1String(w.item), QString::fromUtf8(w.caption), {}, byName(QLatin1String(w.window)))
            ->setEnabled(kit::hasOpener(QLatin1String(w.window)));
    connect(ui_->Command9, &QToolButton::clicked, this, &CLNTMST::Command9_Click);
    connect(ui_->Command10, &QToolButton::clicked, this, &CLNTMST::Command10_Click);
    connect(ui_->Command8, &QToolButton::clicked, this, [this] { kit::closeWindow(this); });
    // The F3 button takes no focus (see the form): Enter after a code goes on to the next entry
    // field, not onto the button, and F3 opens the picker from anywhere in the window.
    connect(ui_->Command1, &QToolButton::clicked, this, &CLNTMST::Command1_Click);
    ui_->Command1->setEnabled(kit::hasOpener("clienthelp"));
    connect(ui_->Command11, &QToolButton::clicked, this, &CLNTMST::Command11_Click);
    connect(ui_->Command12, &QToolButton::clicked, this, byName("clntmstprint"));
    ui_->Command12->setEnabled(kit::hasOpener("clntmstprint"));
    connect(ui_->Command16, &QToolButton::clicked, this, [this] {
        // The window needs a client to work on, so a click without a code is ignored. The code is
        // read at the click, not when the button is wired.
        if (text("clntcode").isEmpty()) return;
        kit::runAction(this, [&] { kit::openByName("clntmst_printtag", this, {{"v_clientcode", text("clntcode")}}); });
    });
    ui_->Command16->setEnabled(kit::hasOpener("clntmst_printtag"));
    connect(ui_->Command21, &QToolButton::clicked, this, [this] {
        if (text("clntcode").isEmpty()) {
            ui::message(this, QStringLiteral("Error"), QStringLiteral("Client Code is Missing"), ui::Icon::Critical);
            ui_->clntcode->setFocus();
            return;
        }
        kit::runAction(this, [&] { kit::openByName("CLNTMST_CUST", this, {{"PAR_CODE", text("clntcode")}}); });
    });
    ui_->Command21->setEnabled(kit::hasOpener("CLNTMST_CUST"));
}

void CLNTMST::wireRules() {
    for (const QString& name : kCapitals)
        if (auto* e = qobject_cast<QLineEdit*>(control(name))) ui::typeCapitals(e);
    auto* email = qobject_cast<QLineEdit*>(control("EmailNo"));
    connect(email, &QLineEdit::textEdited, this, [email](const QString& t) {
        // setText moves the cursor to the end, so its position is kept and put back; without this,
        // typing in the middle of an address would jump to the end after each letter.
        const int at = email->cursorPosition();
        email->setText(t.toLower());
        email->setCursorPosition(at);
    });
    email->setToolTip(QStringLiteral("You can enter Multiple Email IDs Separated by ';'"));
    auto* remark = qobject_cast<QLineEdit*>(control("remarkS"));
    connect(remark, &QLineEdit::textChanged, remark, [remark](const QString& t) { remark->setToolTip(t); });
    kit::selectAllOnFocus(ui_->Text2);
    // Any change the operator makes is an edit of the client shown.
    for (QWidget* w : std::as_const(controls_)) {
        if (!w || w == ui_->clntcode) continue;
        // textEdited, activated and clicked are raised by the operator's own actions and not by
        // setText or setChecked, so filling the window from a record does not mark it as edited.
        if (auto* e = qobject_cast<QLineEdit*>(w)) connect(e, &QLineEdit::textEdited, this, &CLNTMST::markEdited);
        if (auto* c = qobject_cast<QComboBox*>(w)) connect(c, &QComboBox::activated, this, &CLNTMST::markEdited);
        if (auto* c = qobject_cast<QCheckBox*>(w)) connect(c, &QCheckBox::clicked, this, &CLNTMST::markEdited);
        if (auto* r = qobject_cast<QRadioButton*>(w)) connect(r, &QRadioButton::clicked, this, &CLNTMST::markEdited);
    }
    for (QTableWidget* g : {grid1_, grid2_})
        connect(g, &QTableWidget::itemChanged, this, [this] {
            // Unlike the signals above, itemChanged is also raised when the program writes a cell,
            // so the filling_ flag has to tell the two apart.
            if (!filling_) markEdited();
        });

    // The code box.
    connect(ui_->clntcode, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) setText("CLNTNAME", {});
    });
    kit::onFocusIn(ui_->clntcode, [this] { CodeBoxEntered = true; });
    // A code typed while the box kept the focus through a save or a reset is an entry too.
    connect(ui_->clntcode, &QLineEdit::textEdited, this, [this] { CodeBoxEntered = true; });
    kit::onFocusOut(ui_->clntcode, [this] {
        // The flag is cleared once a code has been processed, so leaving the box with nothing
        // entered since then does not load the client a second time.
        if (CodeBoxEntered) clntcode_LostFocus();
    });
    // Names and addresses in capitals however they came in; a new client's name from its parts.
    for (const char* name : {"CLNTNAME", "par_add1", "par_add2", "par_add3", "par_add4"})
        kit::onFocusOut(control(QLatin1String(name)), [this, n = QLatin1String(name)] { setText(n, text(n).toUpper()); });
    for (const char* name : {"FIRSTNAME", "MIDDLENAME", "LASTNAME"})
        kit::onFocusOut(control(QLatin1String(name)), [this] {
            // Only a new client's name is put together from its parts; for a stored client the
            // name stays as it was saved, even if a part is edited.
            if (!ui_->Check4->isChecked()) return;
            const QString first = text("FIRSTNAME"), middle = text("MIDDLENAME"), last = text("LASTNAME");
            // Parts that hold nothing leave a name typed in full as it is.
            if ((first + middle + last).trimmed().isEmpty()) return;
            setText("CLNTNAME", common::JoinNameParts(first, middle, last));
        });
    kit::onFocusOut(control("itaxno"), [this] {
        const QString category = categoryOfPan(text("itaxno"));
        // A PAN that gives no category leaves the category box as it is instead of emptying it.
        if (!category.isEmpty()) setText("UCICATG", category);
    });
    // An id the participant list lacks is reported, but Exit and Refresh still leave the box.
    kit::checkOnLeave(
        control("dpcode"),
        [this] {
            const QString dp = text("dpcode");
            if (dp.isEmpty()) return true;
            // It starts as true so that a failed lookup, which guarded reports, does not hold the
            // operator in the box; only an answer of "not found" does.
            bool known = true;
            kit::guarded(this, [&] {
                known = dpExists(dp);
                if (!known) ui::message(this, QStringLiteral("Valid"), QStringLiteral("Invalid DP ID"), ui::Icon::Warning);
            });
            // The depository follows from the id's first letters: IN30 gives NSDL, 1201 gives
            // CDSL. It is set for an unknown id too, but an empty box returned earlier and leaves
            // the type alone.
            setText("dptype", dp.startsWith(QLatin1String("IN")) ? QStringLiteral("NSDL") : QStringLiteral("CDSL"));
            return known;
        },
        {ui_->Command8, ui_->Command10});
    kit::onFocusOut(control("benfcode"), [this] {
        const QString code = text("benfcode");
        if (code.isEmpty()) return;
        kit::guarded(this, [&] {
            // The refusal carries the box itself along with the text. An empty box returned above,
            // so the code is optional.
            if (!common::PartyExists(code)) throw kit::Refusal(kValidate, QStringLiteral("Invalid Client!"), ui::Icon::Information, control("benfcode"));
        });
    });
    kit::onFocusOut(control("op_bal"), [this] {
        const QString t = text("op_bal");
        if (t.isEmpty()) return;
        QString n;
        // The amount is entered without a sign because the side is kept in Frame2: 500 with
        // Credit, not -500. The sign is tested on the number as read, after the text has proved to
        // be a number.
        const char* refusal = !common::readNumber(t, &n)       ? "Invalid Value for Opening Balance!"
                              : n.startsWith(QLatin1Char('-')) ? "Enter Absolute amount, then select Credit or Debit!"
                                                               : nullptr;
        if (!refusal) return;
        ui::message(this, kValidate, QLatin1String(refusal), ui::Icon::Information);
        control("op_bal")->setFocus();
    });
    auto* intro = qobject_cast<QLineEdit*>(control("intrOBY"));
    // Emptying the code takes the introducer's name away at once; a code that was typed is looked
    // up only when the box is left.
    connect(intro, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) setText("GURANTOR", {});
    });
    kit::onFocusOut(intro, [this] { kit::guarded(this, [this] { intrOBY_LostFocus(); }); });
    connect(ui_->ACSTATUS, &QComboBox::activated, this, [this] {
        const bool disabled = ui_->ACSTATUS->currentText() == QLatin1String("Disabled");
        // The text in Text2 belongs to a disabled account, so going to another status drops it and
        // closes the box.
        if (!disabled) ui_->Text2->clear();
        ui_->Text2->setEnabled(disabled);
    });
    kit::onFocusOut(ui_->Combo4, [this] { kit::runAction(this, [this] { SHOW_FIXES(); }); });
    // The per-exchange settings follow the exchange at the moment of the pick as well as on
    // leaving the box.
    connect(ui_->Combo4, &QComboBox::activated, this, [this] { kit::runAction(this, [this] { SHOW_FIXES(); }); });
    // The registration date of the corporate grid is a date or nothing.
    connect(grid2_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_ || item->column() != 1) return;
        const QString t = item->text();
        if (t != t.toUpper()) {
            // Writing the capitals raises itemChanged again, and that second call does the date
            // check below; this one therefore ends here.
            item->setText(t.toUpper());
            return;
        }
        // Row 3 is the registration date; the other rows take any text. An empty cell ends the
        // check, which also stops the call raised by clearing an invalid date below.
        if (item->row() != 3 || t.isEmpty()) return;
        QString normal = t;
        if (common::NormalizeDateText(normal)) {
            // Writing the cell calls this handler again, so it is written only when the normal
            // form differs from what is there; a date already in normal form ends the chain.
            if (normal != t) item->setText(common::session().NormalizedDate);
            return;
        }
        ui::message(this, kValidate, QStringLiteral("Invalid Date"), ui::Icon::Information);
        item->setText({});
        grid2_->setCurrentItem(item);
    });
}

void CLNTMST::wireLookups() {
    for (const Lookup& l : kLookups) {
        QWidget* b = control(QLatin1String(l.button));
        b->setEnabled(kit::hasOpener(QLatin1String(l.window)));
    }
    // Wraps each button's work in runAction, so the handlers below can throw a refusal or a
    // database error without catching it themselves. The function is moved into the connection
    // because it has to outlive this call.
    const auto onClick = [this](const char* button, std::function<void()> f) {
        connect(qobject_cast<QAbstractButton*>(control(QLatin1String(button))), &QAbstractButton::clicked, this,
                [this, f = std::move(f)] {
                    kit::runAction(this, f);
                });
    };
    connect(ui_->Command2, &QToolButton::clicked, this, [this] {
        kit::runAction(this, [this] {
            const auto out = pick("grouphelp", {}, "GroupCd");
            if (!out) return;
            const QString group = out->value("GroupCd").toString();
            const QString main = mainGroupOf(group);
            // grouplevel1 takes the group picked, and groupcode takes the main group above it.
            // When no main group is found, groupcode keeps its value.
            if (!main.isEmpty()) setText("groupcode", main);
            setText("grouplevel1", group);
            markEdited();
        });
    });
    ui_->Command2->setEnabled(kit::hasOpener("grouphelp"));
    onClick("Command3", [this] {
        const auto out = pick("copyadd", {{"v_clientcd", QString()}}, "v_clientcd");
        if (!out) return;
        const auto address = addressOf(out->value("v_clientcd").toString());
        if (!address) return;
        // The order matches the list that addressOf returns: four address lines, then the pin
        // code.
        const QStringList boxes{"par_add1", "par_add2", "par_add3", "par_add4", "pincode"};
        for (int i = 0; i < boxes.size(); ++i) setText(boxes.at(i), address->at(i));
        markEdited();
    });
    onClick("Command4", [this] {
        const auto out = pick("branchhelp", {}, "branch");
        const QString branch = out ? out->value("branch").toString() : QString();
        if (branch.isEmpty()) return;
        setText("branchIND", branch);
        // A sub-branch belongs to its branch, so the old one is dropped with the branch change.
        setText("subbranchIND", {});
        markEdited();
        // The branch's defaults fill only a new client; a stored client keeps its own introducer,
        // dealer and tax settings when its branch changes.
        if (!ui_->Check4->isChecked()) return;
        const BranchDefaults d = branchDefaults(branch);
        setText("intrOBY", d.introducer);
        setText("introcomm", d.introPercent);
        setText("operator", d.terminal);
        setText("DEALER", d.dealer);
        // trxnTax is read on the strength of stamp alone, so branchDefaults has to set both or
        // neither.
        if (d.stamp) {
            setText("StampApply", *d.stamp);
            setText("STAMPDUTYAPPLIED", *d.stamp);
            // setGridColumn counts from 1, so 4 is the Trxn Tax column, whose index in the grid is
            // 3.
            setGridColumn(4, *d.trxnTax);
            setText("FONSETAX", *d.trxnTax);
        }
        setText("penrequired", d.penalty);
    });
    onClick("Command5", [this] {
        const auto out = pick("subbranchhelp", {{"branch", text("branchIND")}}, "SUBbranch");
        if (!out) return;
        const QString sub = out->value("SUBbranch").toString();
        setText("subbranchIND", sub);
        setText("introby2", common::GetSubBranchIntroducer(sub));
        markEdited();
    });
    onClick("Command6", [this] {
        if (const auto out = pick("dpclienthelp", {}, "V_Code")) {
            setText("dpcode", out->value("V_Code").toString());
            markEdited();
        }
    });
    onClick("Command7", [this] {
        if (const auto out = pick("subclienthelp", {{"Client", text("clntcode")}}, "V_Code")) {
            // The picker's names do not match the boxes: v_ISIN holds the participant id and goes
            // to dpcode, while V_Code is the account at that participant.
            setText("dpcode", out->value("v_ISIN").toString());
            setText("dpaccountno", out->value("V_Code").toString());
            markEdited();
        }
    });
    onClick("Command13", [this] {
        if (const auto out = pick("clienthelp", {}, "Client")) {
            setText("intrOBY", out->value("Client").toString());
            setText("GURANTOR", out->value("v_name").toString());
            markEdited();
        }
    });
    onClick("Command14", [this] {
        if (const auto out = pick("StateHelp", {}, "V_StateCode")) {
            setText("StateCode", out->value("V_StateCode").toString());
            setText("STATE", out->value("V_StateName").toString());
            markEdited();
        }
    });
    onClick("Command15", [this] {
        if (const auto out = pick("groupclntmsthelp", {}, "v_groupcd")) {
            setText("groupclient", out->value("v_groupcd").toString());
            markEdited();
        }
    });
    onClick("Command17", [this] {
        if (const auto out = pick("BankMasterHelp", {}, "V_BANKNAME")) {
            setText("Bankname1", out->value("V_BANKNAME").toString());
            markEdited();
        }
    });
    onClick("Command22", [this] { kit::openByName("Schememst", this, {{"clntcode", text("clntcode")}}); });
    onClick("Command19", [this] {
        const QStringList second{"par_add11", "par_add21", "par_add31", "par_add41"};
        // One filled line of the second address is enough to ask; with all four empty the copy
        // runs at once.
        const bool filled = std::any_of(second.begin(), second.end(), [this](const QString& n) { return !text(n).isEmpty(); });
        if (filled && !ui::askYesNo(this, QStringLiteral("Confirm"), QStringLiteral("Do You Want to OverWrite Existing Address")))
            return;
        // The target names carry an extra 1: for i = 0 the text of par_add1 goes to par_add11, for
        // i = 3 that of par_add4 goes to par_add41.
        for (int i = 0; i < second.size(); ++i) setText(second.at(i), text(QStringLiteral("par_add%1").arg(i + 1)));
        markEdited();
    });
}

void CLNTMST::load() {
    kit::runAction(this, [this] {
        ui_->SSTab1->setCurrentIndex(0);
        // loadStations also sets HasMemberStations, which the reset in Command10_Click passes on,
        // so the stations have to be loaded before it.
        stations_ = loadStations(&HasMemberStations);
        fillStationGrid();
        Command10_Click();
        const QString today = common::dateText(common::GetServerDate());
        // These presets follow the reset, which would otherwise write its own values over them.
        setText("ACSTATUS", QStringLiteral("Enabled"));
        setText("ACSTATUSDATE", today);
        setText("IntroDate", today);
        setText("STTCALCULATIONYN", QStringLiteral("Y"));
        // The rights are read once and kept in rights_; the later checks on showing, adding,
        // changing and deleting ask this copy.
        rights_ = loadClientRights();
        saveAllowed_ = rights_.saveAtLoad();
        deleteAllowed_ = rights_.deleteAtLoad();
        applyEnabled();
        ensureFoTax3();
        kit::showCode(ui_->Combo4, common::session().exchange);
        // Needed a second time, because the exchange shown just above decides whether the
        // per-exchange fields are open.
        applyEnabled();
        // The presets become the baseline, so a window just opened has no unsaved changes.
        takeUp();
    });
}

void CLNTMST::fillStationGrid() {
    // Filling the cells raises itemChanged, and the flag keeps that from counting as an edit by
    // the operator.
    filling_ = true;
    QList<QStringList> rows;
    for (const StationRow& s : stations_)
        rows << QStringList{s.exchange, s.brokerage, s.stax, s.trxnTax, s.code, s.staxTrxn, s.staxStamp};
    // Three blank rows follow the stations. They have no station code, so stations() leaves them
    // out of a save.
    for (int i = 0; i < 3; ++i) rows << QStringList(7, QString());
    kit::GridSpec spec;
    spec.widthsTwips = {1200, 1000, 1000, 1000, 0, 1300,
                        1300};
    kit::fillGrid(grid1_, rows, spec);
    grid1_->setColumnHidden(4, true);
    filling_ = false;
    // The cells were just filled from the stations, so their editable flags are worked out again
    // from the locks already in force.
    applyLocks(locks_);
}

// Columns count from 1 here, as in the lock lists and the defaults of a new client. Blank rows get
// the value as well, which does no harm, since stations() drops rows without a station code.
void CLNTMST::setGridColumn(int column, const QString& value) {
    filling_ = true;
    for (int r = 0; r < grid1_->rowCount(); ++r) {
        if (!grid1_->item(r, column - 1)) grid1_->setItem(r, column - 1, new QTableWidgetItem);
        grid1_->item(r, column - 1)->setText(value);
    }
    filling_ = false;
}

QString CLNTMST::text(const QString& name) const {
    // A name such as "Grid2.4" addresses the corporate grid by a row counted from 1: the text
    // after the sixth character is 4, which is row 3, the registration date.
    if (name.startsWith(QLatin1String("Grid2."))) return kit::cell(grid2_, name.mid(6).toInt() - 1, 1);
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The group box stands for its two radio buttons. With neither chosen the result is empty, as
    // it is for an unknown control name.
    if (name == QLatin1String("Frame2")) {
        if (ui_->tab0->findChild<QRadioButton*>("Option1")->isChecked()) return QStringLiteral("Debit");
        if (ui_->tab0->findChild<QRadioButton*>("Option2")->isChecked()) return QStringLiteral("Credit");
    }
    return {};
}

void CLNTMST::setText(const QString& name, const QString& value) {
    if (name.startsWith(QLatin1String("Grid2."))) {
        // The former state is put back rather than false, because applyForm calls this in the
        // middle of its own filling.
        const bool was = filling_;
        filling_ = true;
        grid2_->item(name.mid(6).toInt() - 1, 1)->setText(value);
        filling_ = was;
        return;
    }
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
    else if (auto* c = qobject_cast<QComboBox*>(w)) kit::showCode(c, value);
    else if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(value == QLatin1String("1"));
    else if (name == QLatin1String("Frame2")) {
        // Any value but Debit selects Credit, an empty one included, so after a write one of the
        // two is always chosen.
        findChild<QRadioButton*>("Option1")->setChecked(value == QLatin1String("Debit"));
        findChild<QRadioButton*>("Option2")->setChecked(value != QLatin1String("Debit"));
    }
}

Form CLNTMST::form() const {
    // Buttons, radio buttons and group boxes hold no value of their own and are skipped. The Cell
    // bindings and Frame2 are not read by this loop, so they are added by name afterwards.
    Form f;
    for (auto it = controls_.cbegin(); it != controls_.cend(); ++it)
        if (it.value() && !qobject_cast<QPushButton*>(it.value()) && !qobject_cast<QToolButton*>(it.value()) &&
            !qobject_cast<QRadioButton*>(it.value()) && !qobject_cast<QGroupBox*>(it.value()))
            f.insert(it.key(), text(it.key()));
    for (const char* c : {"Check3", "Check4", "addsubclnt"}) f.insert(QLatin1String(c), text(QLatin1String(c)));
    for (const QString& box : segmentBoxes()) f.insert(box, text(box));
    for (const Binding& b : bindings())
        if (b.kind == Kind::Cell) f.insert(b.control, text(b.control));
    f.insert(QStringLiteral("Frame2"), text(QStringLiteral("Frame2")));
    return f;
}

ClientRecord CLNTMST::record() const {
    return recordOf(form(), shown_, isNewClient(), common::session().LoginUserId);
}

QList<StationRow> CLNTMST::stations() const {
    QList<StationRow> rows;
    for (int r = 0; r < grid1_->rowCount(); ++r) {
        const auto c = [&](int col) { return kit::cell(grid1_, r, col); };
        // Rows without a station code are the blank ones at the end of the grid; they are not part
        // of the record.
        if (c(4).isEmpty()) continue;
        rows << StationRow{c(0), c(1), c(2), c(3), c(4), c(5), c(6)};
    }
    return rows;
}

bool CLNTMST::isNewClient() const { return ui_->Check4->isChecked(); }

// With clean set, each bound field that f does not name is emptied first, so nothing of the
// previous client remains. Without it, only the names in f change, which SHOW_FIXES uses to lay
// one exchange's settings over a client already shown.
void CLNTMST::applyForm(const Form& f, bool clean) {
    filling_ = true;
    if (clean) {
        // Lists start from their own items: a value added for one client goes with it.
        for (const Binding& b : bindings())
            if (auto* c = qobject_cast<QComboBox*>(control(b.control))) {
                c->clear();
                c->addItems(b.control == QLatin1String("ClientRenew")
                                ? renewalYears(kit::today(), renewalYearOf(common::session().FinYearTo))
                                : b.items);
                // Adding items selects the first one, so the choice is cleared; otherwise a field
                // without a stored value would show the first entry as if it had been saved.
                c->setCurrentIndex(-1);
            }
        // The code box is left out of the clearing, because the caller may be showing the very
        // client whose code stands in it; Command10_Click names it in its form to empty it.
        for (const Binding& b : bindings())
            if (!b.control.isEmpty() && b.control != QLatin1String("clntcode") && !f.contains(b.control))
                setText(b.control, b.kind == Kind::Check ? QStringLiteral("0") : QString());
        for (const QString& box : segmentBoxes())
            if (!f.contains(box)) setText(box, QStringLiteral("0"));
    }
    for (auto it = f.cbegin(); it != f.cend(); ++it) setText(it.key(), it.value());
    filling_ = false;
}

void CLNTMST::applyLocks(const Locks& locks) {
    // The locks are kept so that applyEnabled can run again at any time, for instance after a
    // change of exchange, without computing them anew.
    locks_ = locks;
    applyEnabled();
}

void CLNTMST::applyEnabled() {
    // Per-exchange settings need an exchange whose row the save can write.
    const bool exchangeListed = items::exchanges().contains(ui_->Combo4->currentText());
    // Gathers each control that a flag, a lock or the exchange can close. All of them are set
    // again on each run, open or closed, so a lock that no longer applies is lifted without being
    // tracked.
    QSet<QString> names;
    for (const auto& f : flagColumns())
        for (const QString& c : controlsOfFlag(f.column)) names.insert(c);
    for (const char* c : {"Frame2", "Command14", "FOCONTGEN", "contract"}) names.insert(QLatin1String(c));
    for (const QString& c : perExchangeControls()) names.insert(c);
    for (const QString& name : std::as_const(names)) {
        QWidget* w = name == QLatin1String("Frame2") ? findChild<QWidget*>("Frame2") : control(name);
        if (!w) continue;
        bool enabled = !locks_.disabled.contains(name) && (exchangeListed || !perExchangeControls().contains(name));
        // A look-up button also needs its window: with no opener registered it stays closed even
        // when no lock names it.
        for (const Lookup& l : kLookups)
            if (name == QLatin1String(l.button)) enabled = enabled && kit::hasOpener(QLatin1String(l.window));
        w->setEnabled(enabled);
    }
    // Rows without an exchange are never stored, so they take no entries.
    const QScopedValueRollback<bool> quiet(filling_, true);
    // Changing a cell's flags raises itemChanged too, which is why filling_ is held on for this
    // loop.
    for (int r = 0; r < grid1_->rowCount(); ++r) {
        const bool stored = !kit::cell(grid1_, r, 0).isEmpty();
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem* item = grid1_->item(r, c);
            if (!item) grid1_->setItem(r, c, item = new QTableWidgetItem);
            // Exchange (0) and station code (4) identify the row and are never edited. The lock
            // list counts columns from 1, so a lock on column 4 closes c = 3, the transaction tax.
            const bool editable = stored && c != 0 && c != 4 && !locks_.gridColumns.contains(c + 1);
            item->setFlags(editable ? (item->flags() | Qt::ItemIsEditable) : (item->flags() & ~Qt::ItemIsEditable));
        }
    }
    for (const RelatedItem& item : kRelatedItems) {
        const QString name = QLatin1String(item.name);
        const bool on = kit::hasOpener(QLatin1String(item.window)) && rights_.mayChangeRelated(item.kind) && !locks_.disabled.contains(name);
        // A name in the list is either a menu action or a button, so the action is looked for
        // first and then the widget.
        if (auto* a = findChild<QAction*>(name)) a->setEnabled(on);
        else if (QWidget* w = control(name) ? control(name) : findChild<QWidget*>(name)) w->setEnabled(on);
    }
    ui_->Command9->setEnabled(saveAllowed_);
    if (saveItem_) saveItem_->setEnabled(saveAllowed_);
    // Deleting needs the right and a stored client on display; a new client has no shownCode_, so
    // the button stays closed for it.
    ui_->Command11->setEnabled(deleteAllowed_ && !shownCode_.isEmpty());
    if (deleteItem_) deleteItem_->setEnabled(ui_->Command11->isEnabled());
    ui_->Text2->setEnabled(ui_->ACSTATUS->currentText() == QLatin1String("Disabled"));
}

// Makes the present entries the baseline for hasUnsavedChanges(). It has to run after the last
// value is filled in, or the program's own values would later differ from the baseline.
void CLNTMST::takeUp() {
    shown_ = form();
    shownStations_ = stations();
    edited_ = false;
}

bool CLNTMST::hasUnsavedChanges() const {
    // Without an entry by the operator there is nothing to compare, whatever the program has
    // filled in since.
    if (!edited_) return false;
    // The code box and the "New" tick choose the client; they are no entries of it.
    Form now = form(), was = shown_;
    for (const char* choice : {"clntcode", "Check4"}) {
        now.remove(QLatin1String(choice));
        was.remove(QLatin1String(choice));
    }
    // The contents decide, not the edit mark alone: a city changed from PUNE to DELHI and back
    // again is no change, and no question is asked.
    return now != was || stations() != shownStations_;
}

void CLNTMST::markEdited() {
    if (!filling_) edited_ = true;
}

// Brings the different answers of the pick windows to one shape. A missing opener, an invalid
// answer and an empty plain value give nullopt; a map passes as it is; a plain value is stored
// under primary, so HO with primary "branch" becomes a map with branch = HO. A map may still hold
// empty values, which the callers check where it matters.
std::optional<QVariantMap> CLNTMST::pick(const QString& name, const QVariantMap& inputs, const QString& primary) {
    if (!kit::hasOpener(name)) return std::nullopt;
    const QVariant out = kit::openByName(name, this, inputs);
    if (!out.isValid()) return std::nullopt;
    if (out.typeId() == QMetaType::QVariantMap) return out.toMap();
    if (out.toString().isEmpty()) return std::nullopt;
    return QVariantMap{{primary, out}};
}

void CLNTMST::clntcode_LostFocus() {
    // A box shown while the code is processed takes the focus away; that is no second leave.
    if (inCodeBox_) return;
    // The flag goes back to its former value on any way out, an exception included, so a failed
    // load does not block the next leave.
    const QScopedValueRollback<bool> busy(inCodeBox_, true);
    const QString code = ui_->clntcode->text();
    // The client in hand stays as it is.
    if (code == LoadedCode && (shownCode_.isEmpty() || code.isEmpty())) {
        // LoadedCode holds the code of a new client being entered and shownCode_ that of a stored
        // client on display. When the box still holds the same code, loading again would wipe the
        // entries made so far.
        CodeBoxEntered = false;
        return;
    }
    if (!shownCode_.isEmpty() && code == shownCode_) {
        CodeBoxEntered = false;
        return;
    }
    // At most one kind of client is in hand, and a stored one goes before a new one; the code is
    // needed for the question and to put the box back.
    const QString current = shownCode_.isEmpty() ? LoadedCode : shownCode_;
    if (hasUnsavedChanges() && !ui::askYesNo(this, QStringLiteral("Confirm"),
                                 QStringLiteral("The changes to client %1 are not saved. Discard them?").arg(current))) {
        // The operator keeps the entries, so the box gets the old code back. The next leave then
        // finds the code unchanged and does nothing.
        ui_->clntcode->setText(current);
        ui_->clntcode->setFocus();
        return;
    }
    const bool done = kit::guarded(this, [&] { stepped(StepNo, [&] { processCode(); }); });
    // After an error the window may be half filled, so it is reset rather than left showing a
    // mixture of two clients.
    if (!done) kit::guarded(this, [this] { Command10_Click(); });
}

void CLNTMST::processCode() {
    // Kept in a local, because the reset further down empties the box and the code is needed
    // afterwards.
    const QString code = ui_->clntcode->text();
    openNewColumns();
    QString exchange = common::session().exchange;
    common::LoadExchangeParameters(exchange);
    if (common::PartyExists(code)) {
        ClientTable = QStringLiteral("PARTYMST");
        if (!code.isEmpty() && rights_.refusesView()) {
            ui::message(this, kValidate, QStringLiteral("You are not Allowed to View Client Details"), ui::Icon::Information);
            // The code is taken out of the box, so the client in question is neither shown nor
            // left there for a save.
            ui_->clntcode->clear();
            ui_->clntcode->setFocus();
            return;
        }
        // Showing comes before the rights below, because applyEnabled at the end needs both the
        // locks of this client and the rights to a stored one.
        SHOWDATA(ClientTable);
        ui_->Check4->setChecked(false);
        saveAllowed_ = rights_.mayChange();
        deleteAllowed_ = rights_.mayDelete();
    } else {
        if (!code.isEmpty() && rights_.refusesNewClients()) {
            ui::message(this, kValidate, QStringLiteral("You are Not Allowed to Open New Clients"), ui::Icon::Information);
            ui_->clntcode->clear();
            ui_->clntcode->setFocus();
            return;
        }
        ClientTable = QStringLiteral("PARTYMST");
        // The reset comes first, since it empties the code box and the fields; the code, short
        // name and opening date are put in afterwards.
        Command10_Click();
        // Marks the code as the new client in hand, so leaving the box again with the same code
        // keeps the entries.
        LoadedCode = code;
        ui_->Check4->setChecked(true);
        setText("clntcode", code);
        setText("Shortnm", code);
        setText("IntroDate", common::dateText(common::GetServerDate()));
        saveAllowed_ = rights_.mayAdd();
        // The code, short name and date set here are presets, not entries, so they join the
        // baseline and cause no question about unsaved changes.
        takeUp();
    }
    applyEnabled();
    CodeBoxEntered = false;
    ui_->Label2->setText(statusLine(code));
}

void CLNTMST::SHOWDATA(const QString& table) {
    const QString code = ui_->clntcode->text();
    const auto row = readClientRow(table, code);
    // Without a row nothing on the window changes and shownCode_ stays as it was.
    if (!row) return;
    StepNo = QStringLiteral("1");
    // The row is kept as read, because SHOW_FIXES needs it and saveInput() passes it on for a
    // stored client.
    ClientRs = *row;
    Form f = showRow(*row);
    // These two lists belong to no binding, so the clearing in applyForm would not reach them;
    // naming them here resets them for each client.
    f.insert(QStringLiteral("FO_TAX3"), QStringLiteral("N"));
    f.insert(QStringLiteral("Combo5"), QStringLiteral("N"));
    applyForm(f, true);
    // The status as shown is noted before the operator can change it, and the save gets it beside
    // the new one.
    LoadedStatus = text("ACSTATUS");
    // From here shownCode_ names the client in hand, and LoadedCode is emptied so that it no
    // longer stands for a new one.
    LoadedCode.clear();
    shownCode_ = code;
    StepNo = QStringLiteral("34");
    // The exchange's settings go over the client's own row, so they have to follow applyForm.
    SHOW_FIXES();
    const common::Session& s = common::session();
    const bool right = openingBalanceRight(text("groupcode"));
    const auto flags = readFlags(rightsUserOf(s.LoginUserId, s.GroupSecurity));
    // The locks depend on the values shown, so they are worked out only after the record and the
    // exchange settings are in the fields.
    applyLocks(displayLocks(form(), right, flags, s.CompanyName, s.LoginRecordId != QLatin1String("00") && HasMemberStations));
    ShowChrg();
    // Last of all, once charges and serial number are filled in, so the complete display is the
    // baseline.
    takeUp();
}

void CLNTMST::SHOW_FIXES() {
    // Runs even when no row is found below, because the change of exchange alone can open or close
    // the per-exchange fields.
    applyEnabled();
    const auto row = readFixesRow(ui_->clntcode->text(), ui_->Combo4->currentText());
    // An exchange without a row for this client leaves the fields with the values they have.
    if (!row) return;
    applyForm(fixesShown(*row, ClientRs), false);
}

void CLNTMST::ShowChrg() {
    StepNo = QStringLiteral("35");
    // showCharges works on stations_ for this client, and the grid is then filled from that list.
    showCharges(stations_, ui_->clntcode->text());
    fillStationGrid();
    StepNo = QStringLiteral("36");
    ui_->Text1->setText(serialNumber(ui_->clntcode->text()));
}

void CLNTMST::intrOBY_LostFocus() {
    const QString code = text("intrOBY");
    // An empty code is skipped, as the name was already cleared when the box became empty.
    if (!code.isEmpty()) setText("GURANTOR", common::GetPartyName(code));
}

void CLNTMST::Command10_Click() {
    kit::runAction(this, [this] {
        ui_->SSTab1->setCurrentIndex(0);
        IsNewRecord = false;
        const NewClient n = newClientDefaults(loadResetSources(HasMemberStations));
        Form f = n.form;
        // applyForm leaves the code box alone unless the form names it, so the empty code is put
        // in explicitly.
        f.insert(QStringLiteral("clntcode"), QString());
        applyForm(f, true);
        // Goes after applyForm, which does not touch the station grid; the keys are column numbers
        // counted from 1.
        for (auto it = n.gridColumns.cbegin(); it != n.gridColumns.cend(); ++it) setGridColumn(it.key(), it.value());
        control("PAYOUTONDEBIT")->setVisible(n.payoutVisible);
        // Forgets the former client, so deleting is closed and a save passes no stored row.
        ClientRs.clear();
        shownCode_.clear();
        LoadedStatus.clear();
        ui_->Label2->clear();
        applyLocks(n.locks);
        // The defaults of a new client are the baseline, so a reset window can be left without a
        // question.
        takeUp();
    });
}

void CLNTMST::Command1_Click() {
    const auto out = pick("clienthelp", {}, "Client");
    // Closed without a choice: nothing changes.
    if (!out || out->value("Client").toString().isEmpty()) return;
    // Setting the text raises no textEdited, so the code is processed here at once instead of
    // waiting for the box to be left.
    ui_->clntcode->setText(out->value("Client").toString());
    clntcode_LostFocus();
}

void CLNTMST::Command9_Click() {
    // F9 does not take the focus away, so a code just typed may not have been processed yet.
    // Without this step the entries of the client on display could be saved under the new code.
    if (CodeBoxEntered) clntcode_LostFocus();
    // Read only now, because the step above can change the box: it empties it when a right is
    // missing and puts the old code back when the operator keeps the changes.
    const QString code = ui_->clntcode->text();
    if (code.isEmpty()) return;
    // Name and code are taken before the save, because the brokerage window opened further down
    // needs the name.
    const QString name = text("CLNTNAME");
    SaveOutcome out;
    const bool ran = kit::runAction(this, [&] {
        // Columns are added outside the save's transaction.
        openNewColumns();
        // saveClient asks its questions through this function, so the rules decide when to ask
        // while the window only shows the message and returns the answer.
        out = saveClient(saveInput(), [this](const QString& question) {
            return ui::message(this, QStringLiteral("Confirm"), question, ui::Icon::None, QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes;
        });
    });
    // A refusal or an error has been shown; the entries stay for correction.
    if (!ran) return;
    // Not saved, yet no error: the rules have objections, which are shown, and the entries stay as
    // they are.
    if (!out.saved) {
        showNotices(out.notices);
        return;
    }
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Client A/C Successfully Added/Updated"), ui::Icon::Information);
    if (out.foHadClient)
        ui::message(this, kValidate, QStringLiteral("Client already exist in FO Database"), ui::Icon::Information);
    // The client itself is stored at this point and only the copy failed, so this is a warning and
    // the window goes on to the next client.
    if (out.copyFailure)
        ui::message(this, QStringLiteral("Message"),
                    QStringLiteral("Client saved, but not copied to the F&O database: %1. Copy it with Multi Database Client Entry.")
                        .arg(*out.copyFailure),
                    ui::Icon::Warning);
    // The capital-market master stays open beside the brokerage structure, which waits for the operator.
    if (out.openCapitalBrokerage && kit::hasOpener("BrokmstNew"))
        kit::runAction(this, [&] { kit::openByName("BrokmstNew", this, {{"Text1", code}, {"Text2", name}}); });
    if (out.openBrokerage && kit::hasOpener("brokslab"))
        kit::runAction(this, [&] { kit::openByName("brokslab", this, {{"Text1", code}}); });
    // Cleared so that typing the code just saved counts as a new request and loads the stored
    // client.
    LoadedCode.clear();
    Command10_Click();
    // Ready for the next client: its code is typed at once, wherever F9 was pressed.
    ui_->clntcode->setFocus();
}

void CLNTMST::Command11_Click() {
    // Only the client shown is deleted.
    if (shownCode_.isEmpty() || ui_->clntcode->text() != shownCode_) return;
    const QString code = shownCode_;
    // Stays false when the question is answered with No or an error ends the action, and the
    // client then stays on display.
    bool deleted = false;
    kit::runAction(this, [&] {
        deleted = deleteClient(code, saveInput(), [this] {
            return ui::message(this, kValidate, QStringLiteral("Are You Sure To Delete Client A/c"), ui::Icon::None,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
        });
    });
    if (!deleted) return;
    ui::message(this, QStringLiteral("Message"), QStringLiteral("Client A/c Successfully Deleted"), ui::Icon::Information);
    LoadedCode.clear();
    Command10_Click();
}

ClientInput CLNTMST::saveInput() const {
    ClientInput in;
    in.form = form();
    in.shown = shown_;
    // Only a stored client has a row to compare with; for a new one the map is empty, whatever
    // ClientRs holds.
    in.shownRow = shownCode_.isEmpty() ? QVariantMap{} : ClientRs;
    in.stations = stations();
    in.table = ClientTable;
    in.loadedAcStatus = LoadedStatus;
    in.rights = rights_;
    in.locked = locks_.disabled;
    return in;
}

void CLNTMST::showNotices(const QList<Notice>& notices) {
    // Each notice is shown in turn, but only the last one decides where the operator ends up.
    for (const Notice& n : notices)
        if (!n.text.isEmpty()) ui::message(this, n.title, n.text, ui::Icon::Information);
    if (notices.isEmpty()) return;
    const Notice& last = notices.last();
    // The tab is changed before the focus is set, because a field on a hidden tab cannot take it.
    // A negative tab number leaves the present tab in front.
    if (last.tab >= 0) ui_->SSTab1->setCurrentIndex(last.tab);
    if (QWidget* w = control(last.focus)) w->setFocus();
}

void CLNTMST::m_brokslab_Click() {
    const QString code = ui_->clntcode->text();
    kit::runAction(this, [&] {
        // The slab window needs a client that is known, either waiting among the pending ones or
        // already in the master; an empty or unknown code is refused before the window opens.
        if (code.isEmpty() || !(common::IsPendingParty(code) || common::PartyExists(code)))
            throw kit::Refusal(kValidate, QStringLiteral("Client Does not Exist or released!"), ui::Icon::Information,
                               ui_->clntcode);
        kit::openByName("brokslab", this, {{"Text1", code}});
    });
}
