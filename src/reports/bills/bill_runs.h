#pragma once
// The runs of the bill windows on one prepared bill: the export to the program folder, the
// per-client mail run and the per-client dated folders. Every run reads the bill lines once and
// takes its clients (and days) from them.

#include "common/output/report_output.h"
#include "common/output/client_runs.h"

namespace bills {

// The bill text export settings: 60 lines a page at 15 characters per inch.
common::PreparedReport withTextPages(common::PreparedReport p);

// The installations whose Dos Print always applies the print tags (company names "JORVIN*").
bool dosPrintAppliesPrintTags();

// Removes <branch name><window name>.TXT of the program folder, read-only or not, when a site
// script left it; the windows never write it.
void removeWindowFile(const QString& windowName);

// "report.txt" or "report.pdf" (or <base>.txt / .pdf) in the program folder. Returns the path.
QString exportBill(const common::PreparedReport& bill, common::FileKind kind, const QString& baseName = {});

// The texts of a mail run: the file of a client is <filePrefix><client>; the subject (and body)
// is made per client.
struct BillMail {
    QString filePrefix;                                  // "DailyBill_"
    std::function<QString(const QString&)> subject;      // per client code
    std::function<QString(const QString&)> body;         // empty function: no body (Outlook form)
    common::FileKind kind = common::FileKind::Text;
};

// Mails each client of the bill its own rows.
common::MailRunResult mailBills(const common::PreparedReport& bill, const BillMail& mail, common::RunProgress* progress);

// One PDF per client and bill date under the export root. Returns the paths written.
QStringList exportBillsToDatedFolders(const common::PreparedReport& bill, const QString& exportRoot,
                                      bool clientwiseFolder, common::RunProgress* progress);

}  // namespace bills
