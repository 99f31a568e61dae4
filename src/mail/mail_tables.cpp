/*
 * Creates or extends the tables the digital mailing works with and supplies the query for the
 * company row. An ensure function that makes a table goes on to its columns, for the case that the
 * table already exists with fewer or narrower ones. These steps have to run before the statements
 * that use the columns. Widths given both in a create text and in a column step must be changed
 * together.
 */
#include "mail/mail_tables.h"

#include "common/session.h"
#include "schema/installer/ddl.h"

namespace mailing {

namespace {
// Built anew on each call, so it follows the connection and user of the session at that moment.
schema::Ddl ddl() { return schema::Ddl(common::session().Con1, common::session().user); }
}  // namespace

// A null EXCHANGE counts as NFO: of the rows NSE and null, the null one sorts first with 0. The
// columns text goes into the SQL as it is, so it must be a fixed list from the code.
QString companyRowSql(const QString& columns) {
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY CASE WHEN coalesce(EXCHANGE, 'NFO') = 'NFO' THEN 0 ELSE 1 END LIMIT 1")
        .arg(columns, common::session().table("PARA"));
}

void ensureSendMailTables() {
    schema::Ddl d = ddl();
    d.ensureTable(QStringLiteral("DIGITAL_LOGFILE"),
                  QStringLiteral("(CODE varchar(10), EMAILNO varchar(150), SENDID varchar(10), SENDDATE timestamp(0), "
                                 "FILENAME varchar(300), CERTFILE varchar(300), SIGN_ID varchar(300), DOC_TYPE varchar(30), "
                                 "SIGN_FILE varchar(300), STATUS varchar(100), SEGMENT varchar(10), DOC_DATE date, "
                                 "EXCHANGE varchar(6))"));
    for (const char* column : {"FILENAME", "CERTFILE", "SIGN_ID"})
        d.ensureColumnAtLeast(QStringLiteral("DIGITAL_LOGFILE"), QLatin1String(column), QStringLiteral("varchar(300)"));
    d.ensureColumnAtLeast(QStringLiteral("DIGITAL_LOGFILE"), QStringLiteral("EMAILNO"), QStringLiteral("varchar(150)"));
    d.ensureColumn(QStringLiteral("DIGITAL_LOGFILE"), QStringLiteral("DOC_DATE"), QStringLiteral("date"));
    d.ensureTable(QStringLiteral("DIGITAL_UPLOAD"),
                  QStringLiteral("(CODE varchar(10), UPLOAD_TIME timestamp(0), SOURCE_FILE varchar(300), "
                                 "DESTINATION_FILE varchar(300), USERID varchar(10), SEGMENT varchar(10), STATUS varchar(100))"));
    // PARA only gets columns here and is not created, so it must already exist.
    for (const char* column : {"DIGITAL_WEBADDRESS", "HELPDESK_EMAIL", "TESTMAIL_RECIPIENT"})
        d.ensureColumn(QStringLiteral("PARA"), QLatin1String(column), QStringLiteral("varchar(100)"));
    d.ensureColumn(QStringLiteral("PARA"), QStringLiteral("HELPDESK_PHONE"), QStringLiteral("varchar(50)"));
}

void ensureSettingsTable() {
    schema::Ddl d = ddl();
    d.ensureTable(QStringLiteral("MSGSETUP"),
                  QStringLiteral("(SMTPHOST varchar(25), SMTPUSER varchar(40), SMTPPWD varchar(200), SMTPPORT numeric(5), "
                                 "POP3HOST varchar(25), POP3USER varchar(40), POP3PWD varchar(200), POP3PORT numeric(5))"));
    for (const char* column : {"SMTPPWD", "POP3PWD"})
        d.ensureColumnAtLeast(QStringLiteral("MSGSETUP"), QLatin1String(column), QStringLiteral("varchar(200)"));
}

void ensureBounceTable() {
    schema::Ddl d = ddl();
    d.ensureTable(QStringLiteral("BOUNCE_MAIL"),
                  QStringLiteral("(CODE varchar(10), EMAILNO varchar(150), SENDDATE date, BOUNCE_MAIL varchar(150), "
                                 "BOUNCE_TYPE varchar(150), BOUNCE_SUBJECT varchar(200), SEGMENT varchar(15))"));
    d.ensureColumn(QStringLiteral("BOUNCE_MAIL"), QStringLiteral("SEGMENT"), QStringLiteral("varchar(15)"));
    // EMAILNO is as wide as in DIGITAL_LOGFILE, because bounceLogStatement pairs the two tables on
    // that address.
    for (const char* column : {"EMAILNO", "BOUNCE_MAIL", "BOUNCE_TYPE"})
        d.ensureColumnAtLeast(QStringLiteral("BOUNCE_MAIL"), QLatin1String(column), QStringLiteral("varchar(150)"));
}

// Adds the one column without creating the table, which must be there already. digitalLogStatement
// selects DOC_DATE and would fail without it.
void ensureLogDocDate() {
    schema::Ddl d = ddl();
    d.ensureColumn(QStringLiteral("DIGITAL_LOGFILE"), QStringLiteral("DOC_DATE"), QStringLiteral("date"));
}

}  // namespace mailing
