/*
 * Runs a narration through one long chain of prefix tests and fills a NarrationClass from the
 * first branch that matches. Some branches test the first word, others the start of the whole
 * text, so the order of the tests is part of the logic. The credit or debit side comes from the
 * indicator in some branches and from the text itself in others. Small helpers fill groups of
 * fields that several branches share. A branch may set the other fields and still leave the code
 * empty.
 */
#include "holdings/depository/narration.h"

#include <initializer_list>

#include "holdings/depository/depository_files.h"

namespace depository {

namespace {

QString mid(const QString& s, qsizetype start, qsizetype n) { return midText(s, start, n); }
QString right(const QString& s, qsizetype n) { return s.size() <= n ? s : s.right(n); }
// Blanks only: the narrations are padded with blanks, and a tab is part of the text.
QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}
// Gives a position counted from 1, with 0 for text that is not found. Callers pass the result
// straight to mid() or test it against 0.
qsizetype at(const QString& s, const QString& what) { return s.indexOf(what) + 1; }

// The comparison is case sensitive and needs the exact start of the text, so a leading blank
// defeats it.
bool beginsWithAny(const QString& s, std::initializer_list<const char*> heads) {
    for (const char* h : heads)
        if (s.startsWith(QLatin1String(h))) return true;
    return false;
}

// The code of a rule that tells credits from debits; empty for any other indicator.
QString byIndicator(const QString& indicator, const char* credit, const char* debit) {
    if (indicator == QLatin1String("C")) return QLatin1String(credit);
    if (indicator == QLatin1String("D")) return QLatin1String(debit);
    return {};
}

const QString kNoClient = QStringLiteral("00000000");

// The corporate actions that read the reference at 27 and name themselves by one word.
void corporateAction(NarrationClass& r, const QString& n, const QString& indicator, const char* word) {
    // The code stays empty for an indicator other than C or D, but the remaining fields are filled
    // all the same.
    r.code = byIndicator(indicator, "082", "090");
    r.clientId = kNoClient;
    r.reference = mid(n, 27, 8);
    r.corporateAction = QLatin1String(word);
}

// The counter account and transaction reference of the off-market and on-market texts.
void tradeIds(NarrationClass& r, const QString& n) {
    // The two markers are tested independently: a text with TD: but no TX: yields a reference and
    // leaves both ids empty.
    if (n.contains(QLatin1String("TX:"))) {
        r.dpId = trimBlanks(mid(n, 27, 8));
        r.clientId = trimBlanks(mid(n, 35, 8));
    }
    if (n.contains(QLatin1String("TD:"))) r.reference = trimBlanks(mid(n, 10, 6));
}

// The exchange texts: the settlement after "SETT ", the DP id at "IN".
void exchangeIds(NarrationClass& r, const QString& n) {
    // The cut starts on the letters IN themselves, so they are part of the id: "IN300001" gives
    // all eight characters. The first IN anywhere in the text is taken. The settlement number is
    // left to the caller, because the two calling branches cut it differently.
    if (n.contains(QLatin1String("IN"))) r.dpId = mid(n, at(n, QStringLiteral("IN")), 8);
    r.clientId = kNoClient;
    r.reference = QStringLiteral("999999");
}

}  // namespace

// The first matching branch wins, so a more specific prefix has to stand before a shorter one.
// NSCCL, for instance, also starts with NSC and would be taken for an exchange text if that test
// came first.
NarrationClass ClassifyNarration(const QString& n, const QString& indicator) {
    NarrationClass r;
    const qsizetype blank = n.indexOf(QLatin1Char(' '));
    // A narration without a blank is one word as a whole. One that starts with a blank gives an
    // empty word, and no test on w matches it.
    const QString w = blank < 0 ? n : n.left(blank);
    const QString t = trimBlanks(n);
    const bool credit = indicator == QLatin1String("C");
    const bool debit = indicator == QLatin1String("D");

    if (w.startsWith(QLatin1String("OF-")) || n.startsWith(QLatin1String("AC Transfer"))) {
        r.code = byIndicator(indicator, "044", "042");
        if (n.startsWith(QLatin1String("AC Transfer"))) {
            r.dpId = trimBlanks(mid(n, 27, 8));
            r.clientId = trimBlanks(mid(n, 35, 8));
            r.reference = trimBlanks(mid(n, 17, 6));
        } else {
            // The settlement number is the last 7 characters of a 13-character field:
            // "1234567890123" gives "7890123".
            r.settlementNo = right(mid(n, 48, 13), 7);
            tradeIds(r, n);
        }
    } else if (n.startsWith(QLatin1String("A Transfer"))) {
        // The direction is read from the text here and the indicator is ignored. Whatever is not
        // "A Transfer - CR" becomes 042.
        r.code = n.startsWith(QLatin1String("A Transfer - CR")) ? QStringLiteral("044") : QStringLiteral("042");
        r.dpId = trimBlanks(mid(n, 26, 8));
        r.clientId = trimBlanks(mid(n, 34, 8));
        r.reference = trimBlanks(mid(n, 17, 8));
    } else if (w.startsWith(QLatin1String("ON-"))) {
        // The whole first word must match, so another word starting with ON- keeps an empty code
        // while its ids are still read.
        if (w == QLatin1String("ON-CR")) r.code = QStringLiteral("044");
        if (w == QLatin1String("ON-DR")) r.code = QStringLiteral("042");
        r.settlementNo = right(mid(n, 48, 13), 7);
        // The market type lies inside the field the settlement number was cut from, at its fifth
        // and sixth characters: "1234567890123" at 48 gives "56".
        r.marketType = mid(n, 52, 2);
        tradeIds(r, n);
    } else if (w.startsWith(QLatin1String("NSCCL")) || w.startsWith(QLatin1String("NSPCL"))) {
        // Unlike byIndicator, this gives the debit code for an indicator that is neither C nor D.
        r.code = credit ? QStringLiteral("044") : QStringLiteral("042");
        // A blank right after the five letters means one column layout, and a longer first word
        // means another. The second has no client id to read, hence kNoClient.
        if (n.startsWith(QLatin1String("NSCCL ")) || n.startsWith(QLatin1String("NSPCL "))) {
            r.settlementNo = mid(n, 17, 7);
            r.dpId = mid(n, 38, 8);
            r.clientId = mid(n, 46, 8);
            r.reference = mid(n, 54, 8);
        } else {
            r.settlementNo = mid(n, 41, 7);
            r.dpId = mid(n, 10, 8);
            r.clientId = kNoClient;
            r.reference = mid(n, 22, 8);
        }
    } else if (beginsWithAny(w, {"NSC", "BSE", "OTC", "ASE", "DSE", "CSE"})) {
        if (w.endsWith(QLatin1String("CR"))) r.code = QStringLiteral("062");
        else if (w.endsWith(QLatin1String("DR"))) r.code = QStringLiteral("052");
        // The offset of 6 passes over "SETT " and one further character: in "SETT N2024001" the
        // cut begins at the first 2 and gives "2024001".
        if (n.contains(QLatin1String("SETT "))) r.settlementNo = mid(n, at(n, QStringLiteral("SETT ")) + 6, 7);
        exchangeIds(r, n);
    } else if (w.startsWith(QLatin1String("SET"))) {
        if (w == QLatin1String("SETTLEMENT-CR")) r.code = QStringLiteral("076");
        if (w == QLatin1String("SETTLEMENT-DR")) r.code = QStringLiteral("071");
        const qsizetype sett = at(n, QStringLiteral("SETT "));
        // With the letter N the number follows directly. Otherwise 18 characters are taken, "SETT
        // " plus a 13-character field, and the last 7 are kept: "SETT 1234567890123" gives
        // "7890123".
        if (n.contains(QLatin1String("SETT N"))) r.settlementNo = mid(n, sett + 6, 7);
        else if (sett > 0) r.settlementNo = right(mid(n, sett, 18), 7);
        exchangeIds(r, n);
    } else if (w.startsWith(QLatin1String("INI"))) {
        r.code = byIndicator(indicator, "082", "071");
        r.clientId = kNoClient;
        r.reference = mid(n, 27, 8);
    } else if (w.startsWith(QLatin1String("INTDEP"))) {
        // These settlement values are provisional: the market letters tested below decide whether
        // they stand. The cuts use the trimmed text so that trailing padding cannot end up among
        // the last 7 characters. Since the text starts with INTDEP, n and t share the same
        // positions.
        if (credit) {
            r.code = QStringLiteral("204");
            r.settlementNo = right(mid(t, 43, 13), 7);
        } else if (debit) {
            r.code = QStringLiteral("201");
            r.settlementNo = mid(t, 45, 7);
        }
        // Position 43 holds either two market letters followed by a settlement, or a client id.
        // The letters tell which one it is.
        const QString m = mid(t, 43, 2);
        if (m == QLatin1String("NR") || m == QLatin1String("RM") || m == QLatin1String("TT")) {
            r.marketType = m == QLatin1String("NR") ? QStringLiteral("13") : m == QLatin1String("RM") ? QStringLiteral("05")
                                                                                                      : QStringLiteral("16");
            r.clientId = kNoClient;
        } else {
            // Without market letters the characters cut above belong to a client id, so the
            // settlement number is dropped again.
            r.settlementNo.clear();
            r.clientId = m.isEmpty() ? kNoClient : mid(n, 43, 8);
        }
        r.corporateAction = mid(t, 34, 8);
        r.dpId = mid(n, 34, 8);
        r.reference = trimBlanks(mid(n, 11, 16));
    } else if (beginsWithAny(n, {"Pledge Setup", "Pledge Accept", "Unpledge Accept", "Confiscate Accept"})) {
        // "Pledge Setup" gets no code, though its ids and reference are still read.
        if (beginsWithAny(n, {"Pledge Accept", "Confiscate Accept"})) r.code = QStringLiteral("093");
        else if (n.startsWith(QLatin1String("Unpledge Accept"))) r.code = QStringLiteral("091");
        // The trimmed text ends in "ID", one separator and two ids of 8, which makes 3 + 8 + 8 =
        // 19 characters. "ID:1234567887654321" gives dpId 12345678 and clientId 87654321.
        // Untrimmed padding would shift the tail.
        const QString tail = right(t, 19);
        if (tail.startsWith(QLatin1String("ID"))) {
            r.dpId = mid(tail, 4, 8);
            r.clientId = mid(tail, 12, 8);
        }
        r.reference = mid(n, at(n, QStringLiteral(":")) + 1, 8);
    } else if (beginsWithAny(n, {"Bonus", "CA-Bonus", "CA-Call", "CA-Rights"})) {
        // CA-Call and CA-Rights are filed under the word Bonus too. A text starting with plain
        // "Call" has its own branch further down.
        corporateAction(r, n, indicator, "Bonus");
    } else if (beginsWithAny(n, {"Redemption", "CA-Redemption", "CA-Capital Reduction", "CA-Others", "CA-Debts"})) {
        corporateAction(r, n, indicator, "redem");
    } else if (beginsWithAny(n, {"Conversion", "CA-Conversion"})) {
        corporateAction(r, n, indicator, "CONVER");
    } else if (beginsWithAny(n, {"Merge", "CA-Merge"})) {
        corporateAction(r, n, indicator, "Merger");
    } else if (beginsWithAny(n, {"Split", "CA-Split"})) {
        // A credit to the pledge balance is coded like a pledge and gets neither a client id nor
        // an action word. The other splits use 083 on the debit side, where corporateAction()
        // would give 090.
        if (credit && n.endsWith(QLatin1String("Pledge Balance"))) {
            r.code = QStringLiteral("093");
            r.reference = mid(n, 27, 8);
        } else if (credit || debit) {
            r.code = credit ? QStringLiteral("082") : QStringLiteral("083");
            r.clientId = kNoClient;
            r.reference = mid(n, 27, 8);
            r.corporateAction = QStringLiteral("Merger");
        }
    } else if (beginsWithAny(n, {"Rearr", "CA-Rearr", "CA-Consolidation"})) {
        corporateAction(r, n, indicator, "Rearr");
    } else if (n.startsWith(QLatin1String("OVERDUE"))) {
        r.code = byIndicator(indicator, "082", "083");
        r.clientId = kNoClient;
        r.corporateAction = QStringLiteral("Rearr");
    } else if (n.startsWith(QLatin1String("NCDEX"))) {
        // Both sides share one code, but going through byIndicator keeps it empty for an unknown
        // indicator.
        r.code = byIndicator(indicator, "099", "099");
        r.clientId = kNoClient;
    } else if (n.startsWith(QLatin1String("Call"))) {
        r.code = QStringLiteral("082");
        r.clientId = kNoClient;
        r.reference = mid(n, 27, 8);
        r.corporateAction = QStringLiteral("Call");
    } else if (trimBlanks(n.left(5)).toUpper() == QLatin1String("REMAT")) {
        static const char* const kinds[][2] = {{"REMAT-SETUP", "021"}, {"REMAT-CONFIRM", "022"}, {"REMAT-REJECT", "023"},
                                               {"REMAT-CANCEL", "024"}, {"REMAT-MODIFY", "025"}};
        // The first 14 characters, without padding and in any case, must equal a listed word, so
        // "REMAT-SETUP" has to be followed by blanks. The reference starts right behind them, at
        // 15.
        const QString head = trimBlanks(n.left(14)).toUpper();
        for (const auto& k : kinds)
            if (head == QLatin1String(k[0])) r.code = QLatin1String(k[1]);
        r.clientId = kNoClient;
        r.reference = mid(n, 15, 8);
    } else if (n.left(5).toUpper() == QLatin1String("DEMAT")) {
        static const char* const kinds[][2] = {{"Setup - Cr Pending Verification", "011"},
                                               {"Close - Db Pending Confirmation", "012"},
                                               {"Delete - Db Pending Verification", "013"},
                                               {"Verify - Cr Pending Confirmation", "014"},
                                               {"Close - Cr Confirmed Balance", "012"}};
        // Here the reference comes first, at 7 to 14, and the wording that decides the code
        // follows from 15. It is compared whole and without regard to case; wording not in the
        // list leaves the code empty.
        const QString text = trimBlanks(mid(n, 15, 50)).toUpper();
        for (const auto& k : kinds)
            if (text == QString::fromLatin1(k[0]).toUpper()) r.code = QLatin1String(k[1]);
        r.clientId = kNoClient;
        r.reference = mid(n, 7, 8);
        r.corporateAction = QStringLiteral("Demat");
    } else if (w.startsWith(QLatin1String("EP-DR")) || w.startsWith(QLatin1String("EP-CR"))) {
        r.code = QStringLiteral("175");
        r.settlementNo = mid(n, 41, 7);
        r.dpId = trimBlanks(mid(n, 23, 8));
        r.clientId = trimBlanks(mid(n, 31, 8));
        r.reference = trimBlanks(mid(n, 11, 6));
    } else if (n.startsWith(QLatin1String("CA-Commodities Revalidati"))) {
        r.code = QStringLiteral("300");
        r.clientId = kNoClient;
        r.reference = trimBlanks(mid(n, 27, 8));
    }
    // When no branch matched, every field is empty except marketType, which keeps its default
    // "00".
    return r;
}

}  // namespace depository
