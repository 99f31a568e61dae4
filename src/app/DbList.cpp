#include "app/DbList.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

#include "app/FrmAboutNew.h"
#include "app/Main.h"
#include "app/connect_attempts.h"
#include "app/login.h"
#include "app/program_end.h"
#include "app/session_schema.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/grid.h"
#include "common/window/open.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "ui_DbList.h"

namespace {

// Column 1 is where a choice is made: it carries the marker and its heading.
constexpr int kChoiceColumn = 1;
const char* const kChoiceTip = "Click here, or press Enter here, to log in to this company and year";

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
    rows_.clear();
    kit::guarded(this, [this] { rows_ = app::readDbList(files::programFile(QStringLiteral("dblist.dbl"))); });
    QList<QStringList> cells;
    for (const app::DbListRow& r : rows_) cells.append({QString(), QString(), r.company, r.dataSource, r.owner});
    // With no line the grid still holds its one empty row.
    if (cells.isEmpty()) cells.append(QStringList());
    kit::GridSpec spec;
    spec.headers = {QString(), QStringLiteral("Go"), QStringLiteral("Company Name"), QStringLiteral("Database"), QString()};
    spec.widthsTwips = {0, 400, 3700, 1000};
    spec.readOnly = true;
    kit::fillGrid(g, cells, spec);
    g->setColumnHidden(0, true);
    g->horizontalHeaderItem(kChoiceColumn)->setToolTip(QString::fromUtf8(kChoiceTip));
    const QIcon marker = style()->standardIcon(QStyle::SP_ArrowRight);
    for (int n = 0; n < int(rows_.size()); ++n) {
        QTableWidgetItem* item = g->item(n, kChoiceColumn);
        item->setIcon(marker);
        item->setToolTip(QString::fromUtf8(kChoiceTip));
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
    if (ui_->Grid1->currentColumn() != kChoiceColumn) return;
    LoginCode(attempt_);
}

void DbList::LoginCode(int attempt) {
    attempt_ = attempt;
    const int row = ui_->Grid1->currentRow();
    const app::DbListRow chosen = (row >= 0 && row < int(rows_.size())) ? rows_[row] : app::DbListRow{};
    bool connected = false;
    const bool ran = kit::runAction(this, [&] {
        if (!app::isPlainOwner(app::sessionOwner(chosen.owner)))
            throw kit::Refusal(QStringLiteral("Validate"),
                               QStringLiteral("The schema owner \"%1\" in dblist.dbl is not a plain name.").arg(chosen.owner));
        connected = app::connectWithCredentialSets(chosen, attempt_);
        if (connected) startSession();
    });
    if (!ran) return;
    if (!connected) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Unable to Connect!"), ui::Icon::Information);
        app::endProgram();
        return;
    }
    common::session().log = true;
    close();
    Main* m = main_;
    kit::openNew<login>(m, [m] { return new login(m); }, kit::modeless);
}

void DbList::startSession() {
    app::runConnectSchemaSteps();
    main_->TradeTimer()->start();
    const app::CompanyRow company = app::readCompanyRow();
    if (!company.found) return;
    if (FrmAboutNew* splash = main_->splash()) splash->showCompany(company.company, company.address());
    main_->setPanel(1, company.yearPanel());
    main_->setPanel(2, QStringLiteral("DB Name : ") + common::session().COMDB);
    app::applyCompanyRow(company);
    main_->fillExchanges(company.bsefo == QLatin1String("Y"));
    status();
}

void DbList::status() {
    Main* m = Main::instance();
    const QString text = app::lastBillDeletionText();
    if (!m) return;
    m->setPanel(4, text);
    m->centrePanel(4);
}
