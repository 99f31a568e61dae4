// velmora-setup OWNER: makes a new company and year on the server of the libpq environment
// (PGHOST, PGPORT, PGDATABASE, PGUSER, PGSERVICE), runs the schema installer on it and lists it in
// dblist.dbl. Run again on an existing company it changes nothing. The role of that environment
// makes only roles, grants and schemas; the company's tables, rows and functions are made and
// changed on a connection of the company's set-up role (schema::CompanyConnection).
//
// Environment: VELMORA_COMPANY (company name), VELMORA_ADDRESS1..3, VELMORA_FINYEAR_FROM and
// VELMORA_FINYEAR_TO (dd-mm-yyyy; default the financial year of today), VELMORA_ADMIN_USER
// (default ADMIN), VELMORA_ADMIN_PASSWORD (asked for on the terminal when unset),
// VELMORA_SERVICE (the data source written to dblist.dbl; default PGSERVICE, else "velmora"),
// VELMORA_SERVICE_FILE (when set, the service entry is written there from PGHOST, PGPORT,
// PGDATABASE and PGUSER, or VELMORA_LOGIN_ROLE; never a password), VELMORA_LOGIN_ROLE (when set, a
// login role of that name without superuser is made a member of the company's owner role, and the
// service entry names it; a login whose rights reach beyond the company (schema::checkLoginReach:
// one that already serves another company, of any database of the server, one that may make roles,
// a member of another role) is refused before anything is made: one login, one company, and so
// are the names schema::checkLoginName refuses, such as the server's built-in roles; so is, on
// every run, each login of the company that such rights reach beyond it).
// CONNECT and TEMP on the database become its companies' owner roles' only, where the role of the
// environment may change them; otherwise it says so, with the statements for the database's owner.
// What it will write (dblist.dbl in the program folder, the service file) is checked before
// anything is made, and written whole under a temporary name, never through a link.
// Options: --no-list leaves dblist.dbl alone (the test template).
//
// velmora-setup --restore OWNER FILE: restores the company's backup FILE over the company
// (schema/base/restore.h), as a login of the company of the libpq environment; run by
// scripts/restore-company.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

#include <termios.h>
#include <unistd.h>

#include "platform/db/db.h"
#include "platform/files/text_files.h"
#include "schema/base/company.h"
#include "schema/base/company_list.h"
#include "schema/base/restore.h"
#include "schema/base/run_locks.h"
#include "schema/base/schema_model.h"
#include "schema/base/segment_registry.h"
#include "schema/installer/installer.h"

namespace {

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

QString env(const char* name, const QString& fallback = {}) {
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

QDate dateFromEnv(const char* name, const QDate& fallback) {
    const QString text = env(name);
    if (text.isEmpty()) return fallback;
    const QDate d = QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
    if (!d.isValid()) throw std::invalid_argument(std::string(name) + " is not a date in the form dd-mm-yyyy");
    return d;
}

// Reads a line from the terminal without echoing it.
QString readHidden(const QString& prompt) {
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) return {};
    std::fputs(prompt.toLocal8Bit().constData(), tty);
    std::fflush(tty);
    termios old {};
    const int fd = fileno(tty);
    const bool haveAttrs = tcgetattr(fd, &old) == 0;
    if (haveAttrs) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    char buf[512];
    QString line;
    if (std::fgets(buf, sizeof buf, tty)) line = QString::fromLocal8Bit(buf).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    if (haveAttrs) tcsetattr(fd, TCSAFLUSH, &old);
    std::fputs("\n", tty);
    std::fclose(tty);
    return line;
}

QString adminPassword() {
    QString pw = qEnvironmentVariable("VELMORA_ADMIN_PASSWORD");
    if (!pw.isEmpty()) return pw;
    if (!isatty(STDIN_FILENO)) throw std::invalid_argument("set VELMORA_ADMIN_PASSWORD (no terminal to ask on)");
    pw = readHidden(QStringLiteral("Administrator's password: "));
    if (pw.isEmpty()) throw std::invalid_argument("the administrator's password is empty");
    if (readHidden(QStringLiteral("Once more: ")) != pw) throw std::invalid_argument("the two passwords differ");
    return pw;
}

void checkDatabase(const QSqlDatabase& db) {
    const QString encoding = db::scalar(db, QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = current_database()")).toString();
    if (encoding != QLatin1String("UTF8"))
        throw std::invalid_argument("the database's encoding is " + encoding.toStdString() + ", not UTF8");
    const QString collation = db::scalar(db, QStringLiteral("SELECT datcollate FROM pg_database WHERE datname = current_database()")).toString();
    if (collation != QLatin1String("C") && collation != QLatin1String("POSIX"))
        err() << "warning: the database sorts by " << collation << ", not by the C collation; lists may come out in another order\n";
}

// The keys of the service entry: the server of the libpq environment, and the login when one is given.
QList<QPair<QString, QString>> serviceKeys(const QString& login) {
    QList<QPair<QString, QString>> keys;
    for (const auto& [key, var] : {std::pair{"host", "PGHOST"}, {"port", "PGPORT"}, {"dbname", "PGDATABASE"}, {"user", "PGUSER"}}) {
        const QString v = qstrcmp(key, "user") == 0 && !login.isEmpty() ? login : env(var);
        if (!v.isEmpty()) keys.append({QString::fromLatin1(key), v});
    }
    return keys;
}

// The shared registry lent to the company (schema::lendSharedRegistry) while the set-up makes its
// schema, taken back at the end, or when a step throws.
class LentRegistry {
public:
    LentRegistry(const QSqlDatabase& db, const QString& owner) : db_(db), owner_(owner), lent_(schema::lendSharedRegistry(db, owner)) {}
    ~LentRegistry() {
        try {
            takeBack();
        } catch (const std::exception&) {
            // The failure that brought the set-up here is the one it reports.
        }
    }
    void takeBack() {
        const bool lent = lent_;
        lent_ = false;
        if (lent) schema::takeBackSharedRegistry(db_, owner_);
    }

private:
    QSqlDatabase db_;
    QString owner_;
    bool lent_;
};

// One line of what the set-up changed in the schema, when it changed anything.
void report(QTextStream& out, const QString& what, const QString& owner, const QStringList& named) {
    if (named.isEmpty()) return;
    out << what.arg(owner.toLower()) << named.join(QStringLiteral(", ")) << "\n";
    out.flush();
}

// The mark of the company's schema as this program leaves it: what the set-up makes follows the
// program, the server and the database, so the mark holds them with the schema's digest.
QString schemaMark(const QSqlDatabase& admin, const QSqlDatabase& company, const QString& owner) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    QFile program(QCoreApplication::applicationFilePath());
    if (!program.open(QIODevice::ReadOnly) || !h.addData(&program))
        throw std::runtime_error("the set-up cannot read its own program " + program.fileName().toStdString());
    h.addData(db::scalar(admin, QStringLiteral("SELECT pg_catalog.current_setting('server_version_num') || ' ' || pg_catalog.current_database()"))
                  .toString()
                  .toUtf8());
    h.addData(schema::schemaDigest(schema::readSchemaModel(company, owner)));
    return QStringLiteral("Velmora schema as set up: ") + QString::fromLatin1(h.result().toHex());
}

int run(const QStringList& args) {
    if (args.value(0) == QLatin1String("--restore")) {
        if (args.size() != 3) throw std::invalid_argument("usage: velmora-setup --restore OWNER FILE");
        QTextStream out(stdout);
        return schema::restoreCommand(args[1], args[2], out, err());
    }
    QString owner;
    bool list = true;
    for (const QString& a : args) {
        if (a == QLatin1String("--no-list")) list = false;
        else if (owner.isEmpty() && !a.startsWith(QLatin1Char('-'))) owner = a;
        else throw std::invalid_argument("usage: velmora-setup [--no-list] OWNER");
    }
    if (owner.isEmpty()) throw std::invalid_argument("usage: velmora-setup [--no-list] OWNER");

    schema::CompanySetup s;
    s.owner = owner.toUpper();
    schema::checkOwnerName(s.owner);  // refuse a bad owner before anything else
    const QString login = env("VELMORA_LOGIN_ROLE").trimmed().toLower();
    if (!login.isEmpty()) schema::checkLoginName(login);
    s.companyName = env("VELMORA_COMPANY").trimmed();
    if (s.companyName.isEmpty()) throw std::invalid_argument("set VELMORA_COMPANY to the company's name");
    for (const char* var : {"VELMORA_ADDRESS1", "VELMORA_ADDRESS2", "VELMORA_ADDRESS3"}) s.address << env(var);
    while (!s.address.isEmpty() && s.address.last().isEmpty()) s.address.removeLast();
    QDate from, to;
    schema::financialYearOf(QDate::currentDate(), from, to);
    s.finYearFrom = dateFromEnv("VELMORA_FINYEAR_FROM", from);
    s.finYearTo = dateFromEnv("VELMORA_FINYEAR_TO", to);
    s.adminUser = env("VELMORA_ADMIN_USER", QStringLiteral("ADMIN")).trimmed().toUpper();
    // What the run writes at its end, checked before it makes anything.
    const QString service = env("VELMORA_SERVICE", env("PGSERVICE", QStringLiteral("velmora")));
    const QString serviceFile = env("VELMORA_SERVICE_FILE");
    const QString companyList = files::programFile(QStringLiteral("dblist.dbl"));
    if (list) {
        schema::checkServiceName(service);
        schema::checkFileToWrite(companyList, QStringLiteral("in the program folder: VELMORA_HOME, else the tool's own folder"));
        if (!serviceFile.isEmpty()) {
            schema::checkServiceEntry(service, serviceKeys(login));
            schema::checkFileToWrite(serviceFile, QStringLiteral("VELMORA_SERVICE_FILE"), true);
        }
    }

    // This connection (the operator's, a superuser's) makes the roles, the grants and the schemas,
    // and reads the catalog. The company's tables and functions are its logins' to change: every
    // statement on them runs on the company's connection of the set-up role instead.
    const QSqlDatabase db = db::openConnection(QStringLiteral("setup"), db::ConnectParams{});
    schema::catalogFirst(db);
    checkDatabase(db);
    // One set-up of a company at a time.
    const schema::SetupLock setupLock(db, s.owner);
    // No other company's set-up or restore in this database changes the catalogue meanwhile.
    const schema::CatalogueLock catalogueLock(db);
    // A set-up killed before its end left the set-up role as it was: its login, sessions and
    // whatever code planted in the company gave it go first.
    schema::barSetupRole(db, s.owner);
    // Roles and schemas of the company's names that are another's are refused before anything is made.
    schema::checkOwner(db, s.owner);
    if (!login.isEmpty()) schema::checkLoginRole(db, s.owner, login);
    const bool existed = schema::companyExists(db, s.owner);
    if (!existed) {
        s.adminPassword = adminPassword();
        schema::checkSetup(s);
    }
    // A new year starts with the registry of segment databases of the company's year before.
    const schema::CompanyRegistry yearBefore = existed ? schema::CompanyRegistry{} : schema::registryOfYearBefore(db, s, err());
    bool created = false;
    int failed = 0;
    QString name = s.companyName;
    QTextStream out(stdout);
    // The set-up gives the company's roles no settings: one planted there would change every
    // session of the company.
    const QStringList reset = schema::resetRoleSettings(db, s.owner);
    if (!reset.isEmpty()) out << "Reset on the server the " << reset.join(QStringLiteral(", ")) << "\n";
    {
        // The set-up role's login is tried before the company's schema is made: when the server
        // refuses it, the set-up stops with nothing made.
        schema::CompanyConnection company(db, s.owner, s.companyName);
        if (!company.databaseRightsLeft().isEmpty()) {
            err() << "warning: the set-up may not change the rights on this database (it is no superuser and does not own it): every role "
                     "of the server may connect to it, and a login of another company reads its table statistics and schema names. "
                     "Its owner may run: "
                  << company.databaseRightsLeft().join(QStringLiteral("; ")) << "\n";
            err().flush();
        }
        schema::checkCompanyObjects(company.db(), s.owner);
        schema::createCompanySchema(db, s.owner);
        schema::ensureOwnerRole(db, s.owner);
        // A company of an earlier edition gets its own registry of segment databases, copied from
        // the shared one, which its role may read for the installer's step only (and for the make
        // of the schema as the set-up makes it, which runs that step too).
        LentRegistry lent(db, s.owner);
        // What the set-up makes of the schema, read off a make of its own that it undoes. What the
        // company holds otherwise (a trigger or check a tampered backup brought) goes before any
        // step touches what it hangs on; what is missing is made after the installer. A schema
        // that reads as the set-up's last complete run left it is the set-up's already.
        schema::SchemaModel made;
        const bool asLeft = existed && schema::schemaMarkOf(db, s.owner) == schemaMark(db, company.db(), s.owner);
        if (existed && !asLeft) {
            made = schema::madeBySetUp(company.db(), s.owner);
            const schema::Reconciled r = schema::dropWhatTheSetUpDoesNotMake(company.db(), s.owner, made);
            report(out, QStringLiteral("Dropped from the schema %1 code that the set-up does not make: "), s.owner, r.dropped);
            report(out, QStringLiteral("Found in the schema %1 otherwise than the set-up makes them: "), s.owner, r.changed);
        }
        if (!existed) created = schema::createCompanyObjects(company.db(), s);
        if (created) {
            out << "Company " << s.companyName << " made in schema " << s.owner << "; administrator " << s.adminUser << "\n";
            out.flush();
        }
        // The schema installer completes the company. Every step asks the catalog first, so on a
        // complete company it changes nothing, and a run that an error stopped half-way is finished.
        failed = schema::runInstallerNonInteractive(company.db(), s.owner, err());
        err().flush();
        if (existed && !asLeft && failed == 0) {
            const schema::Reconciled r = schema::makeWhatIsMissing(company.db(), s.owner, made);
            report(out, QStringLiteral("Made in the schema %1 as the set-up makes them: "), s.owner, r.made + r.changed);
        }
        if (!asLeft && failed == 0) schema::markSchema(db, s.owner, schemaMark(db, company.db(), s.owner));
        lent.takeBack();
        if (failed == 0) {
            if (created) schema::carryRegistry(company.db(), s.owner, yearBefore, out);
            schema::reportUnsharedRegistry(company.db(), s.owner, out);
            out.flush();
        }
        if (!created && failed == 0)
            name = db::scalar(company.db(), QStringLiteral("SELECT COMPANY FROM %1 LIMIT 1").arg(db::qualified(s.owner, QStringLiteral("PARA")))).toString();
        company.close();
    }
    if (failed != 0) {
        err() << failed << " installer step(s) failed on " << s.owner << "\n";
        return 1;
    }
    schema::ensureOwnerRole(db, s.owner, name);
    schema::ensureQueryRole(db, s.owner);
    if (!login.isEmpty()) schema::ensureLoginRole(db, s.owner, login);
    if (list) {
        if (!serviceFile.isEmpty()) schema::writeServiceEntry(serviceFile, service, serviceKeys(login));
        if (schema::addToCompanyList(companyList, name, service, s.owner)) out << "Listed in " << companyList << "\n";
    }
    if (!created) out << "Company " << s.owner << " exists already.\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments().mid(1));
    } catch (const db::DbError& e) {
        err() << "velmora-setup: " << e.serverText() << (e.sqlState().isEmpty() ? QString() : QStringLiteral(" (") + e.sqlState() + QLatin1Char(')')) << "\n";
    } catch (const std::exception& e) {
        err() << "velmora-setup: " << e.what() << "\n";
    }
    return 2;
}
