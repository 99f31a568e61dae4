// The database functions of a company schema: fpround, and the FIFO matching of a client's
// positions in the work table FO_CLIENTJDP. All arithmetic is on numeric.
//
// The work table is shared by every workstation of the company, so each row carries RUN_ID, the
// session that wrote it (its default), and every function reads and changes only the rows of its
// own session. ROWID stands in for the row address by which rows are walked and split.

#include "schema/installer/steps.h"

namespace schema {

namespace {

// The columns that select one matching group, compared so that an empty option type or strike
// price (futures) still forms a group.
const char* const kGroup =
    "t.clientcode IS NOT DISTINCT FROM p_code AND t.securityname IS NOT DISTINCT FROM p_scrip "
    "AND t.optiontype IS NOT DISTINCT FROM p_optiontype AND t.strikeprice IS NOT DISTINCT FROM p_strike_price";

// Builds the body of fo_clientjdp_match, which sets the flags of one group: NULL is not yet
// matched, 'NN' is matched, 'DL' is left open. The side with the smaller total is flagged 'NN'
// whole, and the larger side is walked oldest first until it has covered that total. The row that
// crosses the total is cut in two, and the loop ends there, so a call splits at most one row. Rows
// already flagged when the call starts are not in ids and keep their flags and quantities.
QString matchBody() {
    // The new row of a split: the open part of the walked row, with a fresh serial number.
    const QString split = QStringLiteral(
        "            INSERT INTO {o}.fo_clientjdp (securityname, trade_date, clientcode, trn_slno, trn_qty, tradeprice, netprice,\n"
        "                symbol, expirydate, instrument_type, orderno, tradeno, jdflag1, orgclientid, optiontype, strikeprice,\n"
        "                exchange, trade_time, run_id)\n"
        "            SELECT securityname, trade_date, clientcode, nextval('{o}.sysdbsequence'), %1, tradeprice, tradeprice,\n"
        "                symbol, expirydate, instrument_type, orderno, tradeno, 'DL', orgclientid, optiontype, strikeprice,\n"
        "                exchange, trade_time, run_id\n"
        "            FROM {o}.fo_clientjdp WHERE rowid = r.rowid;\n");
    // Purchases of 100 and 50 against a sale of 120 give psum 150 and nsum 120. The first purchase
    // brings psum1 to 100 and is 'NN'; the second brings it to 150, so it keeps 50 - (150 - 120) =
    // 20 as 'NN' and a new row takes 30 as 'DL'. On the sale side the signs turn: sales of -40 and
    // -50 against a purchase of 60 leave -20 matched and -30 open. A group with no unflagged rows
    // has two zero sums and takes the first branch, which then updates nothing.
    return QStringLiteral(
               "\nDECLARE\n"
               "    v_run varchar := {o}.fo_clientjdp_run();\n"
               "    ids bigint[];\n"
               "    psum numeric(14,2) := 0;\n"
               "    nsum numeric(14,2) := 0;\n"
               "    psum1 numeric(14,2) := 0;\n"
               "    nsum1 numeric(14,2) := 0;\n"
               "    qty1 numeric(14,2);\n"
               "    r record;\n"
               "BEGIN\n"
               "    -- The group's unflagged rows, fixed before anything is flagged or split.\n"
               "    SELECT coalesce(array_agg(t.rowid), '{}') INTO ids FROM {o}.fo_clientjdp t\n"
               "     WHERE t.run_id = v_run AND t.jdflag1 IS NULL AND %1\n"
               "       AND (NOT p_by_date OR t.trade_date IS NOT DISTINCT FROM p_date);\n"
               "    SELECT coalesce(sum(abs(trn_qty)) FILTER (WHERE trn_qty > 0), 0),\n"
               "           coalesce(sum(abs(trn_qty)) FILTER (WHERE trn_qty < 0), 0)\n"
               "      INTO psum, nsum FROM {o}.fo_clientjdp WHERE rowid = ANY (ids);\n"
               "    IF psum = nsum THEN\n"
               "        UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN' WHERE rowid = ANY (ids) AND jdflag1 IS NULL;\n"
               "    ELSIF psum > nsum THEN\n"
               "        IF nsum = 0 THEN\n"
               "            -- Nothing sold: every purchase stays open as it is.\n"
               "            UPDATE {o}.fo_clientjdp SET jdflag1 = 'DL' WHERE rowid = ANY (ids) AND jdflag1 IS NULL AND trn_qty > 0;\n"
               "        ELSE\n"
               "        UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN' WHERE rowid = ANY (ids) AND jdflag1 IS NULL AND trn_qty < 0;\n"
               "        FOR r IN SELECT rowid, trn_qty FROM {o}.fo_clientjdp WHERE rowid = ANY (ids) AND trn_qty > 0\n"
               "                 ORDER BY trade_date, trade_time NULLS LAST, rowid LOOP\n"
               "            psum1 := psum1 + abs(r.trn_qty);\n"
               "            IF psum1 < nsum THEN\n"
               "                UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN' WHERE rowid = r.rowid;\n"
               "            ELSIF psum1 = nsum THEN\n"
               "                UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN' WHERE rowid = r.rowid;\n"
               "                EXIT;\n"
               "            ELSE\n"
               "            qty1 := r.trn_qty - (psum1 - nsum);\n"
               "            UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN', trn_qty = qty1 WHERE rowid = r.rowid;\n"
               "%2"
               "            EXIT;\n"
               "            END IF;\n"
               "        END LOOP;\n"
               "        UPDATE {o}.fo_clientjdp SET jdflag1 = 'DL' WHERE rowid = ANY (ids) AND jdflag1 IS NULL AND trn_qty > 0;\n"
               "        END IF;\n"
               "    ELSE\n"
               "        IF psum = 0 THEN\n"
               "            -- Nothing bought: every sale stays open as it is.\n"
               "            UPDATE {o}.fo_clientjdp SET jdflag1 = 'DL' WHERE rowid = ANY (ids) AND jdflag1 IS NULL AND trn_qty < 0;\n"
               "        ELSE\n"
               "        UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN' WHERE rowid = ANY (ids) AND jdflag1 IS NULL AND trn_qty > 0;\n"
               "        FOR r IN SELECT rowid, trn_qty FROM {o}.fo_clientjdp WHERE rowid = ANY (ids) AND trn_qty < 0\n"
               "                 ORDER BY trade_date, trade_time NULLS LAST, rowid LOOP\n"
               "            nsum1 := nsum1 + abs(r.trn_qty);\n"
               "            IF nsum1 < psum THEN\n"
               "                UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN' WHERE rowid = r.rowid;\n"
               "            ELSIF nsum1 = psum THEN\n"
               "                UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN' WHERE rowid = r.rowid;\n"
               "                EXIT;\n"
               "            ELSE\n"
               "            qty1 := -(abs(r.trn_qty) - (nsum1 - psum));\n"
               "            UPDATE {o}.fo_clientjdp SET jdflag1 = 'NN', trn_qty = qty1 WHERE rowid = r.rowid;\n"
               "%3"
               "            EXIT;\n"
               "            END IF;\n"
               "        END LOOP;\n"
               "        UPDATE {o}.fo_clientjdp SET jdflag1 = 'DL' WHERE rowid = ANY (ids) AND jdflag1 IS NULL AND trn_qty < 0;\n"
               "        END IF;\n"
               "    END IF;\n"
               "    DELETE FROM {o}.fo_clientjdp WHERE run_id = v_run AND trn_qty = 0;\n"
               "END\n")
        .arg(QLatin1String(kGroup), split.arg(QStringLiteral("psum1 - nsum")), split.arg(QStringLiteral("-(nsum1 - psum)")));
}

// Fills the work table with the client's trades of the period and the position brought forward,
// then flags at once every group whose quantities net to zero.
QString fillBody() {
    // The filters shared by both halves of the fill, so that the trades and the position brought
    // forward cover the same contracts. The text begins with AND and has to follow a WHERE
    // condition. An empty or NULL instrument type admits all, and any other value is compared as a
    // prefix: 'FUT' admits 'FUTIDX'. A NULL expiry date sets no limit, but the client code has to
    // be given, since a comparison with NULL selects no row.
    const QString conditions = QStringLiteral(
        "      AND s.tradestatus NOT IN ('BF', 'CF')\n"
        "      AND (coalesce(p_instrument_type, '') = '' OR left(s.instrument_type, length(p_instrument_type)) = p_instrument_type)\n"
        "      AND (p_expiry_date IS NULL OR s.expirydate = p_expiry_date)\n"
        "      AND s.clientcode = p_code\n");
    // The first SELECT takes the trades of the period, the second sums earlier trades of contracts
    // that had not expired by p_date_from into one row per contract and exchange. That row is
    // dated p_date_from and priced at the close of p_clos_date_prev, or at 0 when there is no such
    // price; the LEFT JOIN keeps the position in that case. HAVING drops positions that were
    // already closed. Both SELECTs must list their columns in the order of the INSERT. The marker
    // %1 stands twice, and the one arg call fills both places.
    return QStringLiteral(
               "\nDECLARE\n"
               "    v_run varchar := {o}.fo_clientjdp_run();\n"
               "    g record;\n"
               "BEGIN\n"
               "    -- A new report starts from an empty table for this session.\n"
               "    DELETE FROM {o}.fo_clientjdp WHERE run_id = v_run;\n"
               "    INSERT INTO {o}.fo_clientjdp (instrument_type, symbol, expirydate, securityname, optiontype, strikeprice,\n"
               "        trade_date, clientcode, trn_slno, trn_qty, tradeprice, netprice, userid, orderno, tradeno, trade_time,\n"
               "        orgclientid, jdflag1, exchange, run_id)\n"
               "    SELECT s.instrument_type, s.symbol, s.expirydate, s.securityname, s.optiontype, s.strikeprice, s.trade_date,\n"
               "        s.clientcode, s.trn_slno, sum(s.trn_qty), s.tradeprice, s.tradeprice, s.userid, s.orderno, s.tradeno,\n"
               "        s.trade_time, s.orgclientid, NULL, coalesce(s.exchange, 'NFO'), v_run\n"
               "    FROM {o}.slbtrnmast s JOIN {o}.partymst p ON p.par_code = s.clientcode\n"
               "    WHERE (p_date_from IS NULL OR p_date_to IS NULL OR s.trade_date BETWEEN p_date_from AND p_date_to)\n"
               "%1"
               "    GROUP BY s.instrument_type, s.symbol, s.expirydate, s.securityname, s.optiontype, s.strikeprice, s.trade_date,\n"
               "        s.clientcode, s.trn_slno, s.tradeprice, s.userid, s.orderno, s.tradeno, s.trade_time, s.orgclientid,\n"
               "        coalesce(s.exchange, 'NFO')\n"
               "    UNION ALL\n"
               "    SELECT s.instrument_type, s.symbol, s.expirydate, s.securityname, s.optiontype, s.strikeprice, p_date_from,\n"
               "        s.clientcode, NULL, sum(s.trn_qty), coalesce(f.closprice, 0), coalesce(f.closprice, 0), NULL, NULL, NULL,\n"
               "        NULL, NULL, NULL, coalesce(s.exchange, 'NFO'), v_run\n"
               "    FROM {o}.slbtrnmast s JOIN {o}.partymst p ON p.par_code = s.clientcode\n"
               "    LEFT JOIN {o}.fodailyprice f ON f.wdate = p_clos_date_prev AND f.contname = s.securityname\n"
               "        AND coalesce(f.strikeprice, 0) = coalesce(s.strikeprice, 0)\n"
               "        AND coalesce(f.optiontype, 'FX') = coalesce(s.optiontype, 'FX')\n"
               "        AND coalesce(f.exchange, 'NFO') = coalesce(s.exchange, 'NFO')\n"
               "    WHERE (p_date_from IS NULL OR p_date_to IS NULL OR (s.trade_date < p_date_from AND s.expirydate >= p_date_from))\n"
               "%1"
               "    GROUP BY s.instrument_type, s.symbol, s.expirydate, s.securityname, s.optiontype, s.strikeprice, s.clientcode,\n"
               "        coalesce(f.closprice, 0), coalesce(s.exchange, 'NFO')\n"
               "    HAVING sum(s.trn_qty) <> 0;\n"
               "    FOR g IN SELECT securityname, optiontype, strikeprice, clientcode FROM {o}.fo_clientjdp\n"
               "             WHERE run_id = v_run GROUP BY 1, 2, 3, 4 HAVING sum(trn_qty) = 0 LOOP\n"
               "        PERFORM {o}.setbf_flag_first_fo(g.securityname, g.optiontype, g.strikeprice, g.clientcode);\n"
               "    END LOOP;\n"
               "END\n")
        .arg(conditions);
}

// One argument list for fo_clientjdp_fill and the two reports, which hand their arguments on to it
// by position; a change of order here has to be made in both PERFORM calls too. PostgreSQL knows a
// function by its name and argument types, so CREATE OR REPLACE with other types adds a second
// function beside the old one, and with the same types but other argument names it fails.
const char* const kReportArgs =
    "(p_instrument_type varchar, p_clos_date_prev date, p_date_from date, p_date_to date, p_expiry_date date, p_code varchar)";

// Collects name, header and body of each function. PL/pgSQL looks up the functions a body calls
// when that statement runs, not when the function is created, so fo_clientjdp_fill can stand
// before setbf_flag_first_fo, which it calls. The calls go from a report to the fill, then through
// the setbf functions to fo_clientjdp_match; the flags and split rows in the work table are what
// they pass on, as all of them return void.
std::vector<FunctionText> makeFunctions() {
    std::vector<FunctionText> f;
    // Doubling the fraction turns steps of 0.05 into steps of 0.1, which round(…, 1) can do. For
    // 12.37 the fraction 0.37 becomes 0.74, then 0.7, then 0.35, giving 12.35; 12.375 gives 12.40
    // and -12.375 gives -12.40. A fraction near one carries over: 12.98 becomes 12 + 1.0 = 13.
    f.push_back({QStringLiteral("fpround"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.fpround(x numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE"),
                 QStringLiteral("\nBEGIN\n"
                                "    -- The whole part (mod keeps the sign of x) plus the fraction rounded to a multiple of\n"
                                "    -- 0.05, halves away from zero.\n"
                                "    RETURN x - mod(x, 1) + round(mod(x, 1) * 2, 1) / 2;\n"
                                "END\n")});
    // The key of a session: its process id, an "@" and the start time of the backend to the
    // microsecond. The server may give a process id out again after a session ends, and the start
    // time keeps the new session from taking over rows the old one left behind. Since the key
    // belongs to the connection, a report's rows can be found under this key only on the
    // connection that filled them.
    f.push_back({QStringLiteral("fo_clientjdp_run"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.fo_clientjdp_run() RETURNS varchar LANGUAGE sql STABLE"),
                 QStringLiteral("\nSELECT pg_backend_pid()::text || '@' || to_char(backend_start, 'YYYYMMDDHH24MISSUS')\n"
                                "FROM pg_catalog.pg_stat_activity WHERE pid = pg_backend_pid()\n")});
    // With p_by_date true the match is confined to rows of p_date, where a NULL date selects the
    // rows without one; with false p_date is not looked at. The parameters p_code, p_scrip,
    // p_optiontype and p_strike_price are named in the text of kGroup, so they cannot be renamed
    // here alone.
    f.push_back({QStringLiteral("fo_clientjdp_match"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.fo_clientjdp_match(p_code varchar, p_scrip varchar, p_optiontype varchar, "
                                "p_strike_price numeric, p_by_date boolean, p_date date) RETURNS void LANGUAGE plpgsql"),
                 matchBody()});
    // Starts by deleting the session's rows, so a second report on the same connection replaces
    // the first. It ends with the groups that net to zero already flagged 'NN', which leaves the
    // reports only groups with an open balance to match.
    f.push_back({QStringLiteral("fo_clientjdp_fill"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.fo_clientjdp_fill") + QLatin1String(kReportArgs) +
                     QStringLiteral(" RETURNS void LANGUAGE plpgsql"),
                 fillBody()});
    // Matches across dates in a single pass: a sale may close a purchase of any day in the period,
    // the oldest first. DISTINCT treats NULLs as equal, so futures without option type and strike
    // price come up as one group, in step with the IS NOT DISTINCT FROM tests of kGroup. The
    // result stays in the work table, the open quantities under 'DL'.
    f.push_back({QStringLiteral("fifo_report_fo"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.fifo_report_fo") + QLatin1String(kReportArgs) +
                     QStringLiteral(" RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("\nDECLARE\n"
                                "    g record;\n"
                                "BEGIN\n"
                                "    PERFORM {o}.fo_clientjdp_fill(p_instrument_type, p_clos_date_prev, p_date_from, p_date_to, p_expiry_date, p_code);\n"
                                "    -- Each group still unflagged is matched once over the whole period.\n"
                                "    FOR g IN SELECT DISTINCT clientcode, securityname, optiontype, strikeprice FROM {o}.fo_clientjdp\n"
                                "             WHERE run_id = {o}.fo_clientjdp_run() AND jdflag1 IS NULL LOOP\n"
                                "        PERFORM {o}.setbf_flag_fo(g.clientcode, g.securityname, g.optiontype, g.strikeprice);\n"
                                "    END LOOP;\n"
                                "END\n")});
    // The first loop pairs trades of the same day, the second pairs the remainders. If day one
    // buys 100 and sells 60, and day two sells 40, the first loop leaves 40 bought and 40 sold as
    // 'DL', and the second flags both 'NN'. The loops cannot change places: once a match over the
    // period has used up a day's trades, they are 'NN' and no longer there for pairing within the
    // day.
    f.push_back({QStringLiteral("fifo_report_fo2"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.fifo_report_fo2") + QLatin1String(kReportArgs) +
                     QStringLiteral(" RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("\nDECLARE\n"
                                "    g record;\n"
                                "BEGIN\n"
                                "    PERFORM {o}.fo_clientjdp_fill(p_instrument_type, p_clos_date_prev, p_date_from, p_date_to, p_expiry_date, p_code);\n"
                                "    -- Within each trade date first, then what the dates left open, across the period.\n"
                                "    FOR g IN SELECT DISTINCT clientcode, securityname, optiontype, strikeprice, trade_date FROM {o}.fo_clientjdp\n"
                                "             WHERE run_id = {o}.fo_clientjdp_run() AND jdflag1 IS NULL LOOP\n"
                                "        PERFORM {o}.setbf_flag_fo2(g.clientcode, g.securityname, g.optiontype, g.strikeprice, g.trade_date);\n"
                                "    END LOOP;\n"
                                "    FOR g IN SELECT DISTINCT clientcode, securityname, optiontype, strikeprice FROM {o}.fo_clientjdp\n"
                                "             WHERE run_id = {o}.fo_clientjdp_run() AND jdflag1 = 'DL' LOOP\n"
                                "        PERFORM {o}.setbf_flag_fo(g.clientcode, g.securityname, g.optiontype, g.strikeprice);\n"
                                "    END LOOP;\n"
                                "END\n")});
    // Flags the whole group 'NN' without comparing quantities, whatever flags its rows had. This
    // holds only for a group that sums to zero, which the HAVING clause in fo_clientjdp_fill makes
    // sure of before the call. The client code is the last argument here, while in the other setbf
    // functions it is the first.
    f.push_back({QStringLiteral("setbf_flag_first_fo"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.setbf_flag_first_fo(p_scrip varchar, p_optiontype varchar, "
                                "p_strike_price numeric, p_code varchar) RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("\nBEGIN\n"
                                "    UPDATE {o}.fo_clientjdp t SET jdflag1 = 'NN' WHERE t.run_id = {o}.fo_clientjdp_run() AND %1;\n"
                                "END\n")
                     .arg(QLatin1String(kGroup))});
    // The match picks up only rows whose flag is NULL, so the 'DL' rows have to be cleared first
    // or the second loop of fifo_report_fo2 would find nothing to do. Rows flagged 'NN' stay
    // matched, including the matched part of a row split earlier. In fifo_report_fo the group has
    // no 'DL' rows yet and the UPDATE touches nothing.
    f.push_back({QStringLiteral("setbf_flag_fo"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.setbf_flag_fo(p_code varchar, p_scrip varchar, p_optiontype varchar, "
                                "p_strike_price numeric) RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("\nBEGIN\n"
                                "    -- What an earlier matching left open is matched again.\n"
                                "    UPDATE {o}.fo_clientjdp t SET jdflag1 = NULL\n"
                                "     WHERE t.run_id = {o}.fo_clientjdp_run() AND t.jdflag1 = 'DL' AND %1;\n"
                                "    PERFORM {o}.fo_clientjdp_match(p_code, p_scrip, p_optiontype, p_strike_price, false, NULL);\n"
                                "END\n")
                     .arg(QLatin1String(kGroup))});
    // Clears no flags, unlike setbf_flag_fo: each date is matched by itself, and what it leaves
    // open waits as 'DL' for the pass over the period. Rows of other dates are not touched, so the
    // dates may come in any order.
    f.push_back({QStringLiteral("setbf_flag_fo2"),
                 QStringLiteral("CREATE OR REPLACE FUNCTION {o}.setbf_flag_fo2(p_code varchar, p_scrip varchar, p_optiontype varchar, "
                                "p_strike_price numeric, tradedate date) RETURNS void LANGUAGE plpgsql"),
                 QStringLiteral("\nBEGIN\n"
                                "    PERFORM {o}.fo_clientjdp_match(p_code, p_scrip, p_optiontype, p_strike_price, true, tradedate);\n"
                                "END\n")});
    return f;
}

}  // namespace

// The texts are built on the first call and kept until the program ends, so callers may hold on to
// the reference.
const std::vector<FunctionText>& functionTexts() {
    static const std::vector<FunctionText> texts = makeFunctions();
    return texts;
}

}  // namespace schema
