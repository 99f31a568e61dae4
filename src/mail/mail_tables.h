#pragma once
// The tables of the digital mailing, made or widened when a window opens on a company that the
// installer has not brought up to date (the installer's list holds the same steps).

#include <QString>

namespace mailing {

// The statement reading the columns of the company row of PARA (its NFO row, else the first).
QString companyRowSql(const QString& columns);

// DIGITAL_LOGFILE (paths and Digital Id wide enough for what is mailed) and DIGITAL_UPLOAD; the
// installation texts of the fixed mail bodies and the test mail on PARA.
void ensureSendMailTables();
// MSGSETUP, its password columns wide enough for the sealed form.
void ensureSettingsTable();
// BOUNCE_MAIL with SEGMENT, its columns wide enough for the addresses and type texts.
void ensureBounceTable();
// DIGITAL_LOGFILE.DOC_DATE.
void ensureLogDocDate();

}  // namespace mailing
