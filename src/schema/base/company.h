#pragma once
// A new company and year: the schema named by its owner, with the base tables, the sequence, the
// trade-book trigger, the seed rows and the administrator. Used by the set-up tool and the tests.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace schema {

struct CompanySetup {
    QString owner;            // schema owner, as in dblist.dbl (letters, digits, _ and $)
    QString companyName;
    QStringList address;      // up to three lines
    QDate finYearFrom;
    QDate finYearTo;
    QString adminUser = QStringLiteral("ADMIN");
    QString adminPassword;    // never stored: only its hash
};

// The Indian financial year (1 April to 31 March) that contains the day.
void financialYearOf(const QDate& day, QDate& from, QDate& to);

// Throws std::invalid_argument when the set-up cannot make a company (an owner checkOwnerName
// refuses, empty name, password or user id, a name holding a control character, a year that ends
// before it starts, more than three address lines).
void checkSetup(const CompanySetup& setup);

// Throws std::invalid_argument for an owner the set-up cannot make or keep a company of: one that
// is not a plain name of letters, digits, _ and $ (not first; the program writes it unquoted in its
// statements, where the server reads those), one ending in _SETUP, _QUERY, _LOCK or $EXP (the names
// of a company's own roles and schemas), one whose $ would give the company a role or schema named
// with $$, $DO$ or $FN$ (VEL$DO, whose export schema is VEL$DO$EXP: the marks that end the bodies
// of the set-up's statements, where those names stand), the server's own schemas
// (INFORMATION_SCHEMA, PG_..., PUBLIC), a word the server's SQL reserves (USER, SELECT, LEFT: the
// program writes the owner unquoted before its tables), and one that with the longest of those endings is longer
// than the server's names may be (maxIdentifierLength, 63 unless the server was built otherwise).
// Any other $ is an owner's own: its names cannot be another company's.
void checkOwnerName(const QString& owner, int maxIdentifierLength = 63);
// The same for the name of a login role, before anything is made: one that is not a plain name or
// is longer than the server's names, one beginning with pg_ (the server's built-in roles, such as
// pg_read_all_data and pg_monitor, whose members would all reach the company; the server makes no
// new role of such a name), a name the server reserves or reads as the session's role (PUBLIC,
// NONE, CURRENT_USER, CURRENT_ROLE, SESSION_USER), a keyword of the server's access file
// (pg_hba.conf: all, sameuser, samerole, samegroup, replication), a word the server's SQL reserves
// (user, select, table, ...), one named like a company's own role or schema (ending in _setup,
// _query, _lock or $exp), or one holding a mark that ends a statement's body.
void checkLoginName(const QString& login, int maxIdentifierLength = 63);
// The set-up's checks before it makes anything, on its superuser connection; changes nothing.
// Refuses (std::invalid_argument) what checkOwnerName refuses, with the server's length; roles of
// the company's names that are not the company's: an owner role that is a superuser, logs in, has
// rights or memberships of its own, or that is no company's (neither marked as one, companyMark,
// nor owning its schema here), a query, lock, export or set-up role that is anything but one (or is
// there without its owner role); an owner that already serves another database (one of its roles
// owns a schema there), naming that database; a company whose tables or sequence are objects of
// another kind (checkCompanyObjects, std::runtime_error: a view in the place of PARA is named as
// such, not taken for a schema without a company); and the company's schemas when they hold what
// another role made (refuseForeignObjects, company_schemas.h). A role of the company's names that
// is there without its owner role is refused naming the database where its roles hold anything.
// Each login of the company (a member of the owner role but the administrators and the set-up
// role) whose rights reach beyond the company is refused as checkLoginReach refuses it.
void checkOwner(const QSqlDatabase& admin, const QString& owner);

// True when the owner's schema already holds a company (its parameter table exists).
bool companyExists(const QSqlDatabase& db, const QString& owner);

// Creates the company in the database of the connection, all in one transaction: the two steps
// below on one connection (tests, benchmarks). Returns false, changing nothing, when the company
// exists already. Throws std::invalid_argument (checkSetup) or db::DbError.
bool createCompany(const QSqlDatabase& db, const CompanySetup& setup);
// The set-up's first step, on its own connection: the owner's empty schema, made when missing.
// A schema of that name that is there already is refused when it belongs to another role or holds
// objects of another role (for a company not made yet, any object), and loses every grant the
// set-up does not give (company_schemas.h). Reads and writes no row of a company's.
void createCompanySchema(const QSqlDatabase& admin, const QString& owner);
// The second, on a connection working as the company (CompanyConnection): the base tables, the
// sequence, the trade-book trigger, the seed rows and the administrator, in one transaction, in
// the owner's schema. Returns false, changing nothing, when the company exists already; refuses,
// changing nothing, as checkCompanyObjects does.
bool createCompanyObjects(const QSqlDatabase& db, const CompanySetup& setup);
// Refuses (std::runtime_error, naming each) a relation of the owner's schema named like one of the
// company's tables or its sequence that is of another kind: a view, a foreign table, a partition or
// a table of an inheritance tree where a table belongs. The set-up's steps test for a table by its
// name, so such an object would take the company's rows elsewhere or hide them, and a second
// company row and administrator would go in. Reads the catalog only.
void checkCompanyObjects(const QSqlDatabase& db, const QString& owner);

// The registry of segment databases that earlier editions shared (system.DBMAST, a table a
// superuser made) is copied by the installer's step that makes a company's own registry (DBMAST),
// on the company's connection. Where the company has no registry yet, lendSharedRegistry lets its
// owner role read the shared one (USAGE on the schema, SELECT on the table), for that step: a
// database made afresh, or a set-up that took the rights back, gives the role none. True when it
// did; takeBackSharedRegistry then takes back every right of the role on that schema and its tables.
// On the set-up's superuser connection; they read nothing of the company's.
bool lendSharedRegistry(const QSqlDatabase& admin, const QString& owner);
void takeBackSharedRegistry(const QSqlDatabase& admin, const QString& owner);

// The company's owner role: the owner in small letters, a role without login that owns the
// schema and every object in it. The program's login roles are its members: one per workstation
// (or per site), none of them superuser, each a member of one company's owner role only. A
// session of a member takes the role (takeOwnerRole), so what the program creates at run time
// belongs to the company and not to one workstation.
QString ownerRoleOf(const QString& owner);
// Makes the role when missing and hands it the schema and its objects (those a superuser made
// too: an earlier set-up as superuser, an installer run); objects of a role that is not the
// company's are refused, named, and every grant the set-up does not give is taken back from the
// schema, its objects and the role's default privileges (no function of the role is callable by
// PUBLIC, now or when made later: the query role calls none). Takes back what earlier versions
// gave it on the shared schema "system", and every grant on the company's large objects (those of
// the role and of its members) to a role that is not the company's. The role may not create
// schemas or extensions (CREATE on the database, which an earlier set-up gave it, is taken back):
// the company's export schema of the branch export (common::exportSchemaOf) is made here, the
// export role's (exportRoleOf), and so are the company's run locks (ensureLockRole). The
// setting-up user becomes a member. The server's set_config is callable by the owner roles of the
// database's companies only (so the query role can change no setting), and so are CONNECT and TEMP
// on the database, where the connection's role may change them (CompanyConnection::databaseRightsLeft).
// Given the company's name, it marks the role as a company's (companyMark), for the set-ups of
// every database of the server to see. Reads and writes nothing of the company's.
void ensureOwnerRole(const QSqlDatabase& db, const QString& owner, const QString& companyName = {});
// The comment that marks an owner role, roles being the server's and not one database's:
// "Velmora company: <name> (<OWNER>) in database <database>", the name and the database as
// listedName gives them (company_list.h). Only a role with CREATEROLE can comment on a role, so no
// company's login can forge or remove it.
QString companyMark(const QString& companyName, const QString& owner, const QString& database);
// The company's export role: the owner in small letters and "$exp", a role without login, member of
// nothing, whose one member is the owner role. It owns the company's export schema and the head
// offices' export schemas that a branch loads into (named so, "<head office>$exp"), and nothing
// else: a branch's load of a head office's file runs as this role, so that whatever the file holds
// reaches no table of the company. The company's logins read and fill those schemas through the
// owner role. Made, kept to that and given the schemas by ensureOwnerRole.
QString exportRoleOf(const QString& owner);
// Refuses (std::invalid_argument, with the reason) a login whose rights reach beyond the company:
// a superuser, one that may make roles (CREATEROLE: it could grant itself another company's owner
// role), one with BYPASSRLS or REPLICATION, one that already belongs to another company (its owner,
// query or set-up role) of any database of the server (the marked owner roles) or of this database,
// naming that company, and a member of any role but the company's owner role (pg_read_all_data,
// another company's owner role). Reads the server's roles and the catalog only, so it serves the
// set-up's connection and a login's own (`login` its session user). A role that does not exist passes.
void checkLoginReach(const QSqlDatabase& db, const QString& owner, const QString& login);
// Refuses (std::invalid_argument) to give `login` to the company when it is one of the company's
// own roles, a name checkLoginName refuses, a login checkLoginReach refuses, one of the server's
// built-in roles, or a role with members (each would reach the company). A login that does not
// exist yet passes when its name does.
void checkLoginRole(const QSqlDatabase& db, const QString& owner, const QString& login);
// Makes `login` a login role when missing (no superuser, no CREATEDB, no CREATEROLE, no password:
// the site gives it one) and a member of the owner role. Refuses as checkLoginRole does, and when
// the login or the owner role could still create schemas in the database (owning it, or CREATE
// given to PUBLIC or to another role of the login).
void ensureLoginRole(const QSqlDatabase& db, const QString& owner, const QString& login);
// On the session's connection: when the session's login role is a member of the owner role and
// not a superuser, SET ROLE to it. True when it did.
bool takeOwnerRole(const QSqlDatabase& db, const QString& owner);

// The company's set-up role: the owner in small letters and "_setup", a role without superuser
// whose one right is membership in the owner role. The tables and functions of a company are its
// logins' to change, so code planted there runs with the rights of whoever touches them: the
// set-up runs every statement that reads or writes the company's objects on a connection of this
// role, never of the superuser. It may log in only while that connection logs in.
QString setupRoleOf(const QString& owner);

// The settings of the company's roles (owner, query, lock, export and set-up roles, and every login
// that is a member of the owner role), for every database and for none: the set-up gives them
// none, and one planted there (a statement_timeout of 1 ms, a search_path) would change every
// session of the company. On the set-up's superuser connection; returns what it reset, each named
// with the settings it held. Nothing is sent when there is none.
QStringList resetRoleSettings(const QSqlDatabase& admin, const QString& owner);

// The set-up's mark of the company's schema as its last complete run left it: the comment of the
// set-up role, which only a role that may make roles can change (none of the company's). "" when
// there is none. On the set-up's superuser connection.
QString schemaMarkOf(const QSqlDatabase& admin, const QString& owner);
void markSchema(const QSqlDatabase& admin, const QString& owner, const QString& mark);

// The set-up role at rest: no login, no password, no session, no settings in any database, no
// members, and nothing of its own in any database (what it owns is the owner role's, when that
// exists; what was granted to it is taken back). Code planted in the company that ran on its
// connection could have changed each of these for itself, and a killed set-up leaves the role as
// it was. Run at the start of each set-up and at its end (CompanyConnection). Changes nothing when
// the role does not exist; refuses one of that name with rights or memberships of its own, which
// is not the set-up's. Throws db::DbError or std::runtime_error (that refusal, a session that does
// not end, a database the set-up cannot reach where the role owns something).
void barSetupRole(const QSqlDatabase& admin, const QString& owner);

// The set-up lock of a company, on the set-up's superuser connection, held while it lives: one
// set-up of a company at a time, in every database of the server. It waits for a set-up running.
class SetupLock {
public:
    SetupLock(const QSqlDatabase& admin, const QString& owner);
    ~SetupLock();
    SetupLock(const SetupLock&) = delete;
    SetupLock& operator=(const SetupLock&) = delete;

private:
    QSqlDatabase admin_;
    QString key_;
};

// That connection, working as the owner role, with pg_catalog first on its search path and the
// company's schema not on it. Opening it makes the owner role and the set-up role when missing
// (refusing a set-up role with rights or memberships of its own), puts the set-up role at rest and
// lets it log in, for the seconds its connection takes to log in, with a password made for this
// connection alone, which the server keeps as a SCRAM verifier, which reaches the server in the
// connection's own settings only, and whose statement the server does not log. Once the connection
// is in, the role's login is taken away. It is opened before the company's schema is made: when
// the login fails, the roles it made go again. The connection goes where `admin`'s goes (service,
// host, port, database): the server must let the role log in there with a password. Closing it
// puts the role at rest again (barSetupRole). Throws db::DbError or std::runtime_error.
class CompanyConnection {
public:
    // A company name marks an owner role that the connection makes (companyMark).
    CompanyConnection(const QSqlDatabase& admin, const QString& owner, const QString& companyName = {});
    ~CompanyConnection();
    CompanyConnection(const CompanyConnection&) = delete;
    CompanyConnection& operator=(const CompanyConnection&) = delete;
    const QSqlDatabase& db() const { return db_; }
    // CONNECT and TEMP on the database are the owner roles' of its companies only, given when the
    // set-up's role may (a superuser, or the database's owner): PUBLIC's, which every role of the
    // server has by default, are taken. Otherwise the statements for the database's owner to run,
    // which the connection did not.
    const QStringList& databaseRightsLeft() const { return databaseRightsLeft_; }
    // Closes it before its end, reporting a failure to bar the role.
    void close();

private:
    QSqlDatabase admin_;
    QString owner_;
    QSqlDatabase db_;
    bool open_ = false;
    QStringList databaseRightsLeft_;
};

// Sets the connection's search path to pg_catalog and the session's temporary schema: the
// set-up's statements name every schema of their own, and no function a schema's owner could
// plant is found by name.
void catalogFirst(const QSqlDatabase& db);

// The company's query role: the owner in small letters and "_query", a role without login that
// may read every table of the company but USERFILE. The query window runs the operator's SELECT
// with its rights through queryFunctionOf, a SECURITY DEFINER function that the query role owns:
// inside such a function the server refuses every change of role, so nothing in the text can
// take back the caller's rights.
QString queryRoleOf(const QString& owner);
// The schema-qualified name of that function (in the query role's own schema of that name); it
// takes the statement to run and returns its rows as records.
QString queryFunctionOf(const QString& owner);
// Makes the role, its schema and its function when missing, gives the role its rights (tables the
// owner role makes later included; no function of the company) and lets the owner role call the
// function and bound the temporary disk of its queries (temp_file_limit), which the query role
// itself may not set. The schema, when there, is refused or kept to the company as the company's
// own schema is (createCompanySchema).
void ensureQueryRole(const QSqlDatabase& db, const QString& owner);

}  // namespace schema
