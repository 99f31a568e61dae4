/*
 * Runs the login window, from its preparation in Form_Load to the logged-in session. The automatic
 * login of Form_Activate and the button both end in Command2_Click, so both pass the same checks
 * in logIn. A wrong id or password leaves logIn as a kit::Refusal, while a user held by another
 * workstation comes back as false and ends the program.
 */
#include "app/login.h"

#include <QAction>
#include <QStyle>
#include <QTimer>

#include "app/Main.h"
#include "app/login_logic.h"
#include "app/program_end.h"
#include "app/session_schema.h"
#include "app/version.h"
#include "common/session.h"
#include "common/window/action.h"
#include "common/window/keys.h"
#include "platform/files/text_files.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "security/rights/menu_rights.h"
#include "ui_login.h"

namespace {

// Text put in by the program stays as it is: only typed letters become capitals.
void putText(QLineEdit* box, const QString& text) {
    // QLineEdit runs its validator over setText as well, so it is taken off while the text goes
    // in. A mixed-case password from db.ini thus reaches the check unchanged.
    const QValidator* capitals = box->validator();
    box->setValidator(nullptr);
    box->setText(text);
    box->setValidator(capitals);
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
    for (QLineEdit* box : {ui_->Text1, ui_->Text2}) {
        ui::typeCapitals(box);
        kit::selectAllOnFocus(box);
    }
    kit::enterMovesNext(this);
    connect(ui_->Command2, &QPushButton::clicked, this, &login::Command2_Click);
    connect(ui_->Command1, &QPushButton::clicked, this, [] { app::endProgram(); });
    Form_Load();
}

login::~login() = default;

void login::Form_Load() {
    kit::guarded(this, [this] {
        app::runLoginSchemaSteps();
        setWindowTitle(QStringLiteral("Velmora_SLB Ver ") + app::kVersion);
        main_->setWindowTitle(app::mainCaption(app::readSoftType()));
        app::widenMachineIpColumn();
        common::session().FoNewSecurity = app::readFoNewSecurity();
    });
}

void login::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The show event arrives before the window is visible; the zero timer puts the automatic login
    // off until the event loop runs again, so its messages do not hold up the showing.
    QTimer::singleShot(0, this, &login::Form_Activate);
}

void login::Form_Activate() {
    const app::AutoLogin a = app::readAutoLogin(files::programFile(QStringLiteral("db.ini")));
    if (a.userId.isEmpty()) return;
    putText(ui_->Text1, a.userId);
    if (!a.failure.isEmpty()) {
        ui::message(this, QStringLiteral("Validate"), QStringLiteral("Automatic login from db.ini failed: ") + a.failure,
                    ui::Icon::Information);
        ui_->Text2->setFocus();
        return;
    }
    // The sealed password did not open, though without an error: the id stays in its box and the
    // password has to be typed.
    if (!a.password) return;
    putText(ui_->Text2, *a.password);
    Command2_Click();
}

void login::Command2_Click() {
    bool heldElsewhere = false;
    // The lambda hands logIn's answer out by reference, and it counts only when the action ran
    // through; after a failure the flag says nothing.
    if (!kit::runAction(this, [this, &heldElsewhere] { heldElsewhere = !logIn(); })) return;
    if (heldElsewhere) {
        ui::message(this, QStringLiteral("Message"), QStringLiteral("Multiple Login Not Allowed for this user!"),
                    ui::Icon::Information);
        app::endProgram();
    }
}

bool login::logIn() {
    common::Session& s = common::session();
    const QString typedId = ui_->Text1->text();
    const std::optional<app::UserRow> row = app::findUser(typedId, ui_->Text2->text());
    if (!row) {
        // Selected, so the id typed next replaces the refused one.
        kit::focusControl(this, QStringLiteral("Text1"));
        throw kit::Refusal(QStringLiteral("Validate"), QStringLiteral("Invalid User Id or Password!"),
                           ui::Icon::Information, ui_->Text1);
    }
    const app::Workstation ws = app::thisWorkstation();
    // Stands before the steps that change the session, the rights or the tables, so a refused
    // login leaves them as they were.
    if (app::multipleLoginRefused(*row, ws)) return false;
    s.IsAdminUser = row->recordId1 == QLatin1String("00");
    main_->setPanel(3, QStringLiteral("User ID : ") + row->userId.toUpper());
    // Must precede writeSessionRow and recordWorkstation, which take the user from LoginUserId.
    app::setUserSessionValues(*row);
    s.SoftType = app::readSoftType();
    security::applyLoginRights(main_, s.SoftType);
    // Comes after the rights, so that a user whose rights lock the item can still leave the
    // program.
    if (QAction* exit = main_->item(QStringLiteral("Exit"))) exit->setEnabled(true);
    s.LoginTypedId = typedId;
    app::writeSessionRow(QStringLiteral("LOGIN"), ws.ip, ws.hostName);
    // With WA_DeleteOnClose, close() deletes the window through deleteLater, so this object and
    // main_ stay usable for the steps below.
    close();
    // ToolBar_Setting chooses its rights table by this flag, so it is read first.
    s.FoNewSecurity = app::readFoNewSecurity();
    app::ToolBar_Setting(main_);
    app::recordWorkstation(ws);
    s.MachineIp = ws.ip;
    s.MachineName = ws.hostName;
    return true;
}
