#include "app/DbList.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>

#include "app/FrmAboutNew.h"
#include "app/Main.h"
#include "app/login.h"
#include "app/program_end.h"
#include "app/session_schema.h"
#include "common/db_helpers.h"
#include "common/exchange_params.h"
#include "common/session.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_DbList.h"

namespace {
int twips(int t) { return t * 96 / 1440; }
}  // namespace

DbList::DbList(Main* main) : QWidget(main, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
                             ui_(std::make_unique<Ui::DbList>()), main_(main) {
    ui_->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    ui_->Grid1->installEventFilter(this);
    connect(ui_->Grid1, &QTableWidget::cellClicked, this, [this] { choose(); });
    connect(ui_->Command1, &QPushButton::clicked, this, [] { app::endProgram(); });
    load();
}

DbList::~DbList() = default;

void DbList::load() {
    QTableWidget* g = ui_->Grid1;
    g->setColumnWidth(0, 0);
    g->setColumnHidden(0, true);
    g->setColumnWidth(1, twips(400));
    g->setColumnWidth(2, twips(3700));
    g->setColumnWidth(3, twips(1000));
    g->setRowCount(1);
    try {
        rows_ = app::readDbList(files::programFile(QStringLiteral("dblist.dbl")));
    } catch (const std::exception& e) {
        ui::message(this, QString(), QString::fromStdString(e.what()), ui::Icon::None);
        return;
    }
    g->setRowCount(std::max<int>(1, int(rows_.size())));
    for (int n = 0; n < int(rows_.size()); ++n) {
        g->setItem(n, 2, new QTableWidgetItem(rows_[n].company));
        g->setItem(n, 3, new QTableWidgetItem(rows_[n].dataSource));
        g->setItem(n, 4, new QTableWidgetItem(rows_[n].owner));
    }
    attempt_ = 1;
}

bool DbList::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ui_->Grid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void DbList::choose() {
    if (ui_->Grid1->currentColumn() != 1) return;
    LoginCode(attempt_);
}

void DbList::LoginCode(int attempt) {
    attempt_ = attempt;
    const int row = ui_->Grid1->currentRow();
    const app::DbListRow chosen = (row >= 0 && row < int(rows_.size())) ? rows_[row] : app::DbListRow{};
    const QString owner = app::sessionOwner(chosen.owner);
    if (!app::isPlainOwner(owner)) {
        ui::message(this, QStringLiteral("Validate"),
                    QStringLiteral("The schema owner \"%1\" in dblist.dbl is not a plain name.").arg(chosen.owner),
                    ui::Icon::Information);
        return;
    }
    common::Session& s = common::session();
    ui::WaitCursor hourglass;
    for (;;) {
        std::vector<credentials::CredentialSet> sets;
        try {
            sets = credentials::connectionSets();
        } catch (const std::exception& e) {
            common::ShowDbError(QString::fromStdString(e.what()), this);
            return;
        }
        if (attempt_ > int(sets.size())) {
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Unable to Connect!"), ui::Icon::Information);
            app::endProgram();
            return;
        }
        try {
            app::openSessionConnection(chosen, sets[attempt_ - 1]);
        } catch (const db::DbError& e) {
            if (app::isRejectedLogin(e)) {
                ++attempt_;
                continue;
            }
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
            ui::message(this, QStringLiteral("Validate"), app::connectionFailureText(e), ui::Icon::Information);
            return;
        }
        try {
            app::runConnectSchemaSteps();
            main_->TradeTimer()->start();
            const app::CompanyRow company = app::readCompanyRow();
            if (company.found) {
                if (FrmAboutNew* splash = main_->splash()) splash->showCompany(company.company, company.address());
                main_->setPanel(1, company.yearPanel());
                main_->setPanel(2, QStringLiteral("DB Name : ") + s.COMDB);
                app::applyCompanyRow(company);
                QComboBox* combo = main_->Combo1();
                combo->clear();
                if (company.bsefo == QLatin1String("Y")) common::FillExchangeCombo(combo);
                combo->setCurrentText(QStringLiteral("SLB"));
                status();
            }
            break;
        } catch (const std::exception& e) {
            common::ShowDbError(e, this);
            return;
        }
    }
    s.log = true;
    close();
    auto* dialog = new login(main_);
    dialog->show();
}

void DbList::status() {
    Main* m = Main::instance();
    const QString text = app::lastBillDeletionText();
    if (!m) return;
    m->setPanel(4, text);
    m->centrePanel(4);
}
