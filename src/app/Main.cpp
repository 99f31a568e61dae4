#include "app/Main.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/DbList.h"
#include "app/FrmAboutNew.h"
#include "app/connection.h"
#include "app/login_logic.h"
#include "app/menu_actions.h"
#include "common/exchange_params.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/open.h"
#include "common/window/openers.h"

namespace {

Main* g_main = nullptr;

struct ItemDef {
    const char* name;
    const char* caption;
};
struct MenuDef {
    const char* name;
    const char* caption;
    std::vector<ItemDef> items;
    bool onBar = false;  // an item on the bar itself, with no drop-down
};

// The menus in menu-bar order. The captions, "&" marks, double blanks and spelling included, are
// the keys of the users' rights rows: change none of them.
const std::vector<MenuDef>& menuTable() {
    static const std::vector<MenuDef> menus = {
        {"menu_masters", "&Masters",
         {{"m_contspec", "Contract Specification"},
          {"m_Symbolmst", "Symbol Master"},
          {"dpm", "UserId Maintenance"},
          {"masters_sm4", "Client Master"},
          {"m_acheadmst", "Account Head Detail"},
          {"brkquery", "Brokerage Structure"},
          {"m_acfixes", "Account Fixes"},
          {"m_groupmast", "Group Master"},
          {"m_para", "Parameters"},
          {"m_taxmaster", "Tax Master"},
          {"m_staxmaster", "Service Tax Master"},
          {"m_holiday", "Holiday / Series  Master"},
          {"m_settle", "Settlement Schedule Creation"},
          {"m_revsett", "Reverse Sett. Type"}}},
        {"menu_import", "&Process",
         {{"import_sm1", "Trade Import (SLB)"},
          {"M_TRDBSE", "Trade Import (BSE-SLB)"},
          {"m_TradeEditNew", "Trade Entry/Edit(After Transfer)"},
          {"m_TradeEditbfnew", "Trade Edit (Before Transfer)"},
          {"m_trfmain", "Reverse Sauda Generate"},
          {"m_contimp", "Contract Master Import"},
          {"import_sm2", "Closing Price Import"},
          {"m_rentry", "Closing Rate Entry"},
          {"m_clentryexp", "Closing Rate Entry(On Expiry)"},
          {"bcal", "Brokerage Recalculation"},
          {"m_ps03imp", "Position File Import"},
          {"poscar", "Bill Posting(MTM+Expiry)"},
          {"m_posting_exas", "Expiry Bill Posting"},
          {"m_brokpost_cust", "Brokerage A/c Posting"},
          {"m_html_conf_memo", "HTML Confirmation Memo"}}},
        {"menu_debt", "Process (Debt)", {{"debt_trd", "Trade Imort (Debt)"}, {"m_pos", "Position Import"}}},
        {"reports_sm3", "Financial", {{"m_clfinled", "Client Financial Ledger"}, {"financial_ssm2", "Financial Ledger"}}},
        {"m_bills", "&Bills",
         {{"m_fo_bills_frm", "F&O Bills"},
          {"com_sm6", "Daily MTM Bills"},
          {"com_sm7", "Future Expiry Bills"},
          {"m_opbil", "Option Premium Bills"},
          {"m_optexp", "Option Expiry Bills"},
          {"m_combillsFO", "Combined Bills"},
          {"m_fosumm", "Bill Summary"}}},
        {"m_margin", "&Margins", {{"m_margimp", "Margin File Import(MG02)"}, {"m_margpost", "Margin Posting"}}},
        {"menu_commodity", "&Reports",
         {{"com_sm1", "Trade Confirmation"},
          {"com_sm2", "Clientwise Net Position"},
          {"m_exportfolio", "Exposure && Portfolio Report"},
          {"m_trxnreg", "Transaction Tax Register"},
          {"m_turnbrok", "Turnover/Brokerage Report"}}},
        {"menu_util", "&Utilities",
         {{"m_trxndlt", "Transaction Deletion"},
          {"m_contdlt", "Contract Deletion"},
          {"m_foadjustment", "Adjustment of Contracts"},
          {"m_fosymbolchng", "Symbol Change"},
          {"m_expupdate", "Expiry Date Change"},
          {"fosym", "F&O Symbol Close"},
          {"util_sm1", "Change Password"},
          {"m_backup", "Backup Database"},
          {"m_query", "Query Builder"},
          {"m_stupd", "Start Updation"},
          {"MnuSecuriy", "&Security"},
          {"m_frminstrument", "Instrument Master"}}},
        {"Exit", "E&xit", {}, true},
        {"menu_about", "&About", {}, true},
    };
    return menus;
}

struct ButtonDef {
    const char* caption;
    QStyle::StandardPixmap icon;
};

// Buttons 4 and 5 have no window.
const ButtonDef kButtons[app::kToolbarButtons] = {
    {"Client Master", QStyle::SP_FileDialogDetailedView},
    {"Contract Spec", QStyle::SP_FileDialogContentsView},
    {"Financial Ledger", QStyle::SP_FileDialogListView},
    {"Voucher Entry", QStyle::SP_FileIcon},
    {"DR/CR List", QStyle::SP_FileDialogInfoView},
    {"Portfolio", QStyle::SP_DirIcon},
    {"Net Position", QStyle::SP_ComputerIcon},
    {"Confirmation", QStyle::SP_DialogApplyButton},
    {"Daily MTM Bill", QStyle::SP_FileDialogStart},
    {"Query", QStyle::SP_MessageBoxQuestion},
};

}  // namespace

Main::Main(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    g_main = this;
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Velmora_SLB"));
    setCentralWidget(mdi_);
    kit::setWorkArea(mdi_);
    resize(1024, 720);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("TradeTimer"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &Main::tick);
}

Main::~Main() {
    if (g_main == this) g_main = nullptr;
    if (kit::workArea() == mdi_) kit::setWorkArea(nullptr);
}

Main* Main::instance() { return g_main; }

void Main::buildMenus() {
    for (const MenuDef& m : menuTable()) {
        if (m.onBar) {
            QAction* a = menuBar()->addAction(QString::fromUtf8(m.caption));
            a->setObjectName(QLatin1String(m.name));
            const QString name = QLatin1String(m.name);
            connect(a, &QAction::triggered, this, [this, name] { trigger(name); });
            continue;
        }
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QLatin1String(m.name));
        for (const ItemDef& i : m.items) {
            QAction* a = menu->addAction(QString::fromUtf8(i.caption));
            a->setObjectName(QLatin1String(i.name));
            const QString name = QLatin1String(i.name);
            connect(a, &QAction::triggered, this, [this, name] { trigger(name); });
        }
    }
}

void Main::buildToolbar() {
    auto* bar = addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (int n = 1; n <= app::kToolbarButtons; ++n) {
        const ButtonDef& b = kButtons[n - 1];
        QAction* a = bar->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.caption));
        const QString name = QStringLiteral("Toolbar1_%1").arg(n);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, name] { trigger(name); });
    }
    // The caption above the box, as the buttons carry theirs below the picture: the row then
    // fits a screen 1024 pixels wide, and the box never goes behind the toolbar's "»".
    auto* exchange = new QWidget(bar);
    auto* column = new QVBoxLayout(exchange);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(2);
    auto* label = new QLabel(QStringLiteral("Exchange"), exchange);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    // A pick list: a letter typed on it picks the next exchange that begins with it, and no text
    // typed into it can become an exchange that the windows are handed.
    combo_ = new QComboBox(exchange);
    combo_->setObjectName(QStringLiteral("Combo1"));
    combo_->setEditable(false);
    combo_->setMinimumWidth(80);
    column->addWidget(combo_);
    bar->addWidget(exchange);
    connect(combo_, &QComboBox::currentTextChanged, this, [](const QString& t) { common::session().exchange = t; });
}

void Main::fillExchanges(bool companyExchanges) {
    combo_->clear();
    if (companyExchanges) common::FillExchangeCombo(combo_);
    // The session opens on SLB, which a company without the list, or without its SLB row, has
    // to pick all the same.
    if (combo_->findText(QStringLiteral("SLB")) < 0) combo_->insertItem(0, QStringLiteral("SLB"));
    combo_->setCurrentIndex(combo_->findText(QStringLiteral("SLB")));
}

void Main::buildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        sb->addPermanentWidget(panels_[i], i == 3 ? 1 : 0);
    }
    panels_[0]->setText(QString(17, QLatin1Char(' ')));
}

void Main::setPanel(int n, const QString& text) {
    if (n >= 1 && n <= 4) panels_[n - 1]->setText(text);
}

QString Main::panel(int n) const { return (n >= 1 && n <= 4) ? panels_[n - 1]->text() : QString(); }

void Main::centrePanel(int n) {
    if (n >= 1 && n <= 4) panels_[n - 1]->setAlignment(Qt::AlignCenter);
}

bool Main::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(e);
}

void Main::Form_Activate() {
    common::Session& s = common::session();
    if (s.log) return;
    // Set first: the list below takes the activation away and gives it back.
    s.log = true;
    // Drawn on the work area itself, under every window that opens there: no click or activation
    // brings it over them, and closing the work area's windows at logout passes it by.
    splash_ = new FrmAboutNew(mdi_->viewport());
    splash_->setGeometry(kit::twips(1000), kit::twips(3000), kit::twips(13095), kit::twips(5000));
    splash_->lower();
    splash_->show();
    countdown_ = 10;
    showDbList();
}

void Main::showDbList() {
    kit::openNew<DbList>(this, [this] { return new DbList(this); }, kit::modeless);
}

QAction* Main::item(const QString& objectName) const { return findChild<QAction*>(objectName); }

void Main::trigger(const QString& objectName) {
    const auto& table = app::menuActions();
    auto it = table.constFind(objectName);
    if (it == table.constEnd() && objectName.startsWith(QLatin1String("Toolbar1_"))) {
        const QString item = app::toolbarMenuItem(objectName.mid(9).toInt());
        if (!item.isEmpty()) it = table.constFind(item);
    }
    if (it != table.constEnd()) kit::guarded(this, [this, it] { (*it)(*this); });
}

void Main::tick() {
    if (--countdown_ > 0) return;
    countdown_ = 10;
    // A failure is shown once: the timer waits for the next connection rather than repeat the
    // error each ten seconds while the server stays out of reach (nor tick under the open box).
    const bool running = timer_->isActive();
    timer_->stop();
    if (kit::guarded(this, [] { DbList::status(); }) && running) timer_->start();
}

void Main::logout() {
    timer_->stop();
    const bool loggedOut = kit::runAction(this, [] {
        const common::Session& s = common::session();
        try {
            app::clearWorkstation();
            app::writeSessionRow(QStringLiteral("LOGOUT"), s.MachineIp, s.MachineName);
        } catch (const db::DbError& e) {
            // A lost connection records nothing more; the session ends all the same, or the
            // operator could never log in again.
            if (!e.connectionLost()) throw;
        }
        // The session's windows go with it, before its connection: none is left open on a
        // connection that is gone or, after the next login, with another user's rights.
        kit::closeSessionWindows();
        app::closeSessionConnection();
    });
    if (loggedOut) showDbList();
}

void Main::ShowScripMaster() { kit::openByName(QStringLiteral("SCRIPMAIN"), this); }
void Main::ShowScripMerge() { kit::openByName(QStringLiteral("ScripMerge"), this); }
void Main::ShowSecurityDeposit() { kit::openByName(QStringLiteral("Secdeposentry"), this); }
void Main::ShowCreditsEdit() { kit::openByName(QStringLiteral("FltEdit"), this); }
void Main::ShowDpmTransfer() { kit::openByName(QStringLiteral("DPMTrf"), this); }
void Main::ShowClosingRateImport() { kit::openByName(QStringLiteral("SecPriceImp"), this); }
void Main::ShowSecurityRates() { kit::openByName(QStringLiteral("SecPriceEdit"), this); }
void Main::ShowStockValuation() { kit::openByName(QStringLiteral("Secvalue"), this); }

void Main::OpenAndExporeFile(const QString& path) {
    if (QFileInfo::exists(path)) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
