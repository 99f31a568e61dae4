/*
 * Decides from its name alone whether a file is a client document of a given segment, kind and
 * date. namePasses takes the client code out of the name, has expectedBeginnings build the allowed
 * beginnings from that same code, and compares them with the name. A match therefore proves the
 * form of the name, not that such a client exists.
 */
#include "mail/signed_file_names.h"

#include "common/text/date_text.h"
#include "notes/html/fo_note_profiles.h"
#include "notes/html/slb_memo_layout.h"

namespace mailing {

// These texts are compared exactly in the functions below. A new kind also needs a branch in
// expectedBeginnings, or no name of that kind passes for the derivatives segments.
const QStringList& fileTypes() {
    static const QStringList types{"CONTRACT_NOTE",     "BILL_FILE", "FIN_LEDGER", "MARGIN_FILE", "Settlement_letter",
                                   "Financial_cum_SecRegister"};
    return types;
}

QString fileNameHint(const QString& fileType) {
    static const QHash<QString, QString> hints{
        {"CONTRACT_NOTE", "CN_CODE_DDMMYYYY_SEGMENT_SETTNO.html"},
        {"BILL_FILE", "BILL_CODE_DDMMYYYY_SEGMENT_SETTNO.txt"},
        {"FIN_LEDGER", "FINLGR_CODE_DDMMYYYY_SEGMENT_SETTNO.txt"},
        {"MARGIN_FILE", "MGN_CODE_DDMMYYYY_SEGMENT_SETTNO.txt"},
        {"Settlement_letter", "CODE_sett_unsett(DD-MM-YYYY).pdf"},
        {"Financial_cum_SecRegister", "CODE_Statement(DD-MM-YYYY).pdf"},
    };
    return hints.value(fileType);
}

namespace {
bool codeFirst(const QString& fileType) {
    return fileType == QLatin1String("Settlement_letter") || fileType == QLatin1String("Financial_cum_SecRegister");
}
}  // namespace

// "MGN_A123_05032024.txt" gives "A123" from the second piece, and "A123_Statement(05-03-2024).pdf"
// gives it from the first. A doubled "_" can make the piece empty, which namePasses refuses.
QString clientCodeOf(const QString& fileName, const QString& fileType) {
    const QStringList pieces = fileName.split(QLatin1Char('_'));
    // Without a "_" the name has no code piece at all, whichever piece the kind reads.
    if (pieces.size() < 2) return {};
    return codeFirst(fileType) ? pieces.at(0) : pieces.at(1);
}

QStringList expectedBeginnings(const QString& segment, const QString& fileType, const QString& code, const QString& folder,
                               const QString& dateText) {
    // The cash segments are settled before the kind is looked at, so every kind there expects a
    // CN_ name: for the BSE, code A123 and folder 05032024 it is "CN_A123_05032024_R".
    if (segment == kSegmentNse) return {"CN_" + code + "_" + folder + "_N"};
    if (segment == kSegmentBse) return {"CN_" + code + "_" + folder + "_R"};
    if (segment != kSegmentFo && segment != kSegmentBseFo) return {};
    if (fileType == QLatin1String("FIN_LEDGER")) return {"FinLgr_" + code + "_" + folder};
    if (fileType == QLatin1String("MARGIN_FILE")) return {"MGN_" + code + "_" + folder};
    if (fileType == QLatin1String("Settlement_letter")) return {code + "_setl_unsetl(" + dateText + ")"};
    if (fileType == QLatin1String("Financial_cum_SecRegister")) return {code + "_Statement(" + dateText + ")"};
    // Both kinds get the same beginnings from here on, so a derivatives note passes as a contract
    // note and as a bill.
    if (fileType != QLatin1String("CONTRACT_NOTE") && fileType != QLatin1String("BILL_FILE")) return {};
    // The derivatives note and the SLB memo of the segment's exchange; the NSE's share a prefix.
    QStringList prefixes = segment == kSegmentFo ? QStringList{notes::nseMemoProfile().filePrefix,
                                                               notes::slbMemoExchange(QStringLiteral("SLB")).filePrefix}
                                                 : QStringList{notes::bseCustodianProfile().filePrefix,
                                                               notes::slbMemoExchange(QStringLiteral("BSLB")).filePrefix};
    // Equal prefixes would only test the same beginning twice. Where the two differ, each gives
    // its own, such as "BSEFOCN_A123_05032024" and "BSLBFOCN_A123_05032024".
    prefixes.removeDuplicates();
    QStringList out;
    for (const QString& p : prefixes) out << p + code + "_" + folder;
    return out;
}

QString dateFolderName(const QDate& date) { return date.toString(QStringLiteral("ddMMyyyy")); }

namespace {
// The notes this system writes for these segments are named exactly their beginning and ".html".
bool ownNote(const QString& segment, const QString& fileType) {
    return (segment == kSegmentFo || segment == kSegmentBseFo) &&
           (fileType == QLatin1String("CONTRACT_NOTE") || fileType == QLatin1String("BILL_FILE"));
}

// A document, not a file being written (a writer's ".tmp" or a copy's ".part"): its name ends
// in the extension of a document kind.
bool documentName(const QString& fileName) {
    // Only the very end of the name counts, so "X.PDF" passes and "X.pdf.part" does not.
    for (const char* ext : {".html", ".htm", ".pdf", ".txt"})
        if (fileName.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) return true;
    return false;
}
}  // namespace

bool namePasses(const QString& fileName, const QString& segment, const QString& fileType, const QDate& date) {
    const QString code = clientCodeOf(fileName, fileType);
    // An invalid date has to stop here: its folder name would be empty, and a beginning like
    // "MGN_A123_" would then fit files of any day.
    if (code.isEmpty() || !date.isValid()) return false;
    for (const QString& p : expectedBeginnings(segment, fileType, code, dateFolderName(date), common::dateText(date))) {
        if (!fileName.startsWith(p, Qt::CaseSensitive)) continue;
        // "FOCN_A123_05032024.html" passes for FO, but "FOCN_A123_05032024_1.html" does not, as
        // nothing may stand between beginning and extension. A margin file may have more there:
        // "MGN_A123_05032024_FO.txt" passes.
        if (ownNote(segment, fileType) ? fileName == p + QLatin1String(".html") : documentName(fileName)) return true;
    }
    return false;
}

}  // namespace mailing
