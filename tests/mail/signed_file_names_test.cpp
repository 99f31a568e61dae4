/*
 * Checks which file names count as a finished document of a given segment, type and day, and how
 * the client code is read out of a name. The functions work on strings alone, so these are plain
 * tests without the database fixture. All names are judged against one day, written 03062026
 * between underscores and 03-06-2026 in brackets.
 */
#include <gtest/gtest.h>

#include "mail/signed_file_names.h"

namespace {

using namespace mailing;

// Day and month have one digit each, so a name that leaves out the leading zero, such as 3062026,
// can be told from the right one.
const QDate kDay{2026, 6, 3};

TEST(SignedFileNames, EachSegmentAndKindAcceptsItsOwnBeginning) {
    struct Case {
        const char* segment;
        const char* fileType;
        const char* name;
        bool passes;
    };
    // In FO and BSEFO a contract note and a bill share one beginning, made from the segment. In
    // the cash segments a CN_ name passes under other types too, and the letter before the
    // settlement number decides: N passes for CASH-NSE and fails for CASH-BSE, where R passes. The
    // beginning must match in letter case (FINLGR fails), the ending need not (.PDF passes). An
    // empty client code fails, as in FOCN__03062026.html.
    const Case cases[] = {
        {"FO", "CONTRACT_NOTE", "FOCN_A001_03062026.html", true},
        {"FO", "BILL_FILE", "FOCN_A001_03062026.html", true},
        {"FO", "CONTRACT_NOTE", "CN_A001_03062026_FO_2026101.html", false},
        {"FO", "CONTRACT_NOTE", "FOCN_A001_3062026.html", false},
        {"BSEFO", "CONTRACT_NOTE", "BSEFOCN_A001_03062026.html", true},
        {"BSEFO", "CONTRACT_NOTE", "FOCN_A001_03062026.html", false},
        // The BSE's SLB memo is a document of the BSE's segment, the NSE's one of the F&O segment.
        {"BSEFO", "CONTRACT_NOTE", "BSLBFOCN_A001_03062026.html", true},
        {"BSEFO", "BILL_FILE", "BSLBFOCN_A001_03062026.html", true},
        {"FO", "CONTRACT_NOTE", "BSLBFOCN_A001_03062026.html", false},
        {"BSEFO", "CONTRACT_NOTE", "BSLBFOCN_A001_3062026.html", false},
        {"BSEFO", "FIN_LEDGER", "BSLBFOCN_A001_03062026.html", false},
        {"BSEFO", "CONTRACT_NOTE", "BSLBFOCN_A001_03062026.html.0badf00d.tmp", false},
        {"CASH-NSE", "FIN_LEDGER", "CN_A001_03062026_N2026101.html", true},
        {"CASH-BSE", "CONTRACT_NOTE", "CN_A001_03062026_N2026101.html", false},
        {"CASH-BSE", "MARGIN_FILE", "CN_A001_03062026_R2026101.html", true},
        {"BSEFO", "FIN_LEDGER", "FinLgr_A001_03062026.txt", true},
        {"BSEFO", "FIN_LEDGER", "FINLGR_A001_03062026.txt", false},
        {"FO", "MARGIN_FILE", "MGN_A001_03062026.txt", true},
        {"FO", "Settlement_letter", "A001_setl_unsetl(03-06-2026).pdf", true},
        {"FO", "Settlement_letter", "A001_setl_unsetl(03062026).pdf", false},
        {"BSEFO", "Financial_cum_SecRegister", "A001_Statement(03-06-2026).pdf", true},
        {"FO", "CONTRACT_NOTE", "FOCN.html", false},
        {"FO", "CONTRACT_NOTE", "FOCN__03062026.html", false},
        {"FO", "Settlement_letter", "setl_unsetl(03-06-2026).pdf", false},
        // Only a whole document: never a note still being written, or left half-written by a killed run.
        {"FO", "CONTRACT_NOTE", "FOCN_A001_03062026.html.0badf00d.tmp", false},
        {"BSEFO", "CONTRACT_NOTE", "BSEFOCN_A001_03062026.html.0badf00d.tmp", false},
        {"FO", "CONTRACT_NOTE", "FOCN_A001_03062026.html.part", false},
        {"FO", "CONTRACT_NOTE", "FOCN_A001_03062026_old.html", false},
        {"CASH-NSE", "FIN_LEDGER", "CN_A001_03062026_N2026101.html.0badf00d.tmp", false},
        {"FO", "Settlement_letter", "A001_setl_unsetl(03-06-2026).pdf.0badf00d.tmp", false},
        {"FO", "Financial_cum_SecRegister", "A001_Statement(03-06-2026).PDF", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namePasses(c.name, c.segment, c.fileType, kDay), c.passes) << c.segment << " " << c.fileType << " " << c.name;
}

TEST(SignedFileNames, CodeAndHints) {
    // In a contract note the code is the second part between underscores, in a statement the
    // first. A name without an underscore gives an empty code.
    EXPECT_EQ(clientCodeOf("FOCN_A001_03062026.html", "CONTRACT_NOTE"), "A001");
    EXPECT_EQ(clientCodeOf("A001_Statement(03-06-2026).pdf", "Financial_cum_SecRegister"), "A001");
    EXPECT_EQ(clientCodeOf("nounderscore.pdf", "Settlement_letter"), "");
    EXPECT_EQ(fileNameHint("Settlement_letter"), "CODE_sett_unsett(DD-MM-YYYY).pdf");
    EXPECT_EQ(fileNameHint("CONTRACT_NOTE"), "CN_CODE_DDMMYYYY_SEGMENT_SETTNO.html");
    EXPECT_EQ(fileTypes().first(), "CONTRACT_NOTE");
    // The same six types that the table above uses; a new type needs cases there as well.
    EXPECT_EQ(fileTypes().size(), 6);
}

}  // namespace
