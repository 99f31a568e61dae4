#include "app/login.h"

#include <QAction>
#include <QFile>
#include <QFocusEvent>
#include <QStyle>
#include <QTimer>

#include "app/Main.h"
#include "app/login_logic.h"
#include "app/program_end.h"
#include "app/session_schema.h"
#include "app/version.h"
#include "common/db_helpers.h"
#include "common/session.h"
#include "platform/crypto/crypto.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/rights/menu_rights.h"
#include "ui_login.h"

namespace {

// Each character typed becomes a capital; text put in by the program stays as it is.
void upperCaseWhileTyping(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const QString up = t.toUpper();
        if (up == t) return;
        const int pos = box->cursorPosition();
        box->setText(up);
        box->setCursorPosition(pos);
    });
}

}  // namespace

login::login(Main* main)
    : QWidget(main, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::login>()),
      main_(main) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("login"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    ui_->picIcon->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(48, 48));
    upperCaseWhileTyping(ui_->Text1);
    upperCaseWhileTyping(ui_->Text2);
    ui::enableEnterMovesNext(this);
    ui_->Text1->installEventFilter(this);
    ui_->Text2->installEventFilter(this);
    connect(ui_->Command2, &QPushButton::clicked, this, &login::Command2_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, [] { app::endProgram(); });
    Form_Load();
}

login::~login() = default;

bool login::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, e);
}

void login::Form_Load() {
    common::Session& s = common::session();
    try {
        app::runLoginSchemaSteps();
        setWindowTitle(QStringLiteral("Velmora_SLB Ver ") + app::kVersion);
        main_->setWindowTitle(app::mainCaption(app::readSoftType()));
        app::widenMachineIpColumn();
        s.FoNewSecurity = app::readFoNewSecurity();
    } catch (const std::exception& e) {
        ui::message(this, QString(), QString::fromStdString(e.what()), ui::Icon::None);
    }
}

void login::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    QTimer::singleShot(0, this, &login::Form_Activate);
}

void login::Form_Activate() {
    const QString path = files::programFile(QStringLiteral("db.ini"));
    if (!QFile::exists(path)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return;
    }
    QStringList lines;
    try {
        lines = files::readAnsiLines(path);
    } catch (const std::exception&) {
        return;
    }
    if (lines.isEmpty()) return;
    ui_->Text1->setText(lines.at(0));
    if (lines.size() < 2) {
        ui_->Text1->clear();
        return;
    }
    QString password;
    try {
        if (!crypto::openSecret(lines.at(1), password)) return;
    } catch (const std::exception& e) {
        // The key that sealed the password is missing or damaged: say why, and leave the login to
        // the operator.
        ui::message(this, QStringLiteral("Validate"),
                    QStringLiteral("Automatic login from db.ini failed: ") + QString::fromStdString(e.what()),
                    ui::Icon::Information);
        ui_->Text2->setFocus();
        return;
    }
    ui_->Text2->setText(password);
    Command2_Click();
}

void login::Command2_Click() {
    common::Session& s = common::session();
    const QString typedId = ui_->Text1->text();
    try {
        const std::optional<app::UserRow> row = app::findUser(typedId, ui_->Text2->text());
        if (!row) {
            ui::message(this, QStringLiteral("Validate"), QStringLiteral("Invalid User Id or Password!"),
                        ui::Icon::Information);
            ui_->Text1->setFocus();
            return;
        }
        const app::Workstation ws = app::thisWorkstation();
        if (app::multipleLoginRefused(*row, ws)) {
            ui::message(this, QStringLiteral("Message"), QStringLiteral("Multiple Login Not Allowed for this user!"),
                        ui::Icon::Information);
            app::endProgram();
            return;
        }
        s.IsAdminUser = row->recordId1 == QLatin1String("00");
        main_->setPanel(3, QStringLiteral("User ID : ") + row->userId.toUpper());
        app::setUserSessionValues(*row);
        s.SoftType = app::readSoftType();
        if (s.SoftType == QLatin1String("MAIN")) {
            if (s.FoNewSecurity != QLatin1String("N"))
                security::BuildMenuFileNew(main_);
            else
                security::BuildMenuFile(main_);
            security::ApplyMenuRights(main_);
        } else {
            security::HideMenusForBranch(main_, s.SoftType);
        }
        if (QAction* exit = main_->item(QStringLiteral("Exit"))) exit->setEnabled(true);
        s.LoginTypedId = typedId;
        app::writeSessionRow(QStringLiteral("LOGIN"), ws.ip, ws.hostName);
        close();
        s.FoNewSecurity = app::readFoNewSecurity();
        app::ToolBar_Setting(main_);
        app::recordWorkstation(ws);
        s.MachineIp = ws.ip;
        s.MachineName = ws.hostName;
    } catch (const std::exception& e) {
        common::ShowDbError(e, this);
    }
}
