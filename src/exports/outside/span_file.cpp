#include "exports/outside/span_file.h"

#include "common/text/number_forms.h"
#include "exports/outside/export_path.h"
#include "platform/db/db.h"
#include "platform/files/text_files.h"

namespace outside {

namespace {
QString element(const char* name, const QString& value) {
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value.toHtmlEscaped());
}
}  // namespace

QString memberTradingId(const QSqlDatabase& db, const QString& owner) {
    return db::scalar(db, QStringLiteral("SELECT NSETRDID FROM %1 LIMIT 1").arg(db::qualified(owner, "PARA"))).toString();
}

QString spanFilePath(const QString& tradingId, const QDate& date) {
    return defaultFile(tradingId + QLatin1Char('_') + date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".pos"));
}

qint64 writeSpanFile(const QSqlDatabase& db, const QString& owner, const QDate& asOn, bool shortCode, const QString& path,
                     const std::function<void(qint64)>& progress) {
    const QString firm = memberTradingId(db, owner);
    db::Query q(db);
    q.streamRows();
    q.exec(QStringLiteral("SELECT CLIENTCODE, coalesce(nullif(ORGCLIENTID, ''), CLIENTCODE), SYMBOL, EXPIRYDATE, INSTRUMENT_TYPE, "
                          "OPTIONTYPE, STRIKEPRICE, sum(TRN_QTY) FROM %1 "
                          "WHERE EXPIRYDATE >= ? AND TRADE_DATE <= ? AND coalesce(TRADESTATUS, '') NOT IN ('BF', 'CF') "
                          "GROUP BY 1, 2, 3, 4, 5, 6, 7 HAVING sum(TRN_QTY) <> 0 "
                          "ORDER BY CLIENTCODE, SYMBOL, INSTRUMENT_TYPE, EXPIRYDATE, OPTIONTYPE, STRIKEPRICE, 2")
               .arg(db::qualified(owner, "SLBTRNMAST")),
           {asOn, asOn});
    files::LineFile out(path, files::LineFile::Encoding::Ansi, files::Access::Group);
    qint64 records = 0;
    const auto head = [&] {
        for (const char* l : {"<posFile>", "<pointInTime>"}) out.line(QLatin1String(l));
        out.line(element("date", asOn.toString(QStringLiteral("yyyyMMdd"))));
        out.line(QStringLiteral("<isSetl>0</isSetl>"));
        out.line(QStringLiteral("<setlQualifier>early</setlQualifier>"));
    };
    QString client, symbol;
    bool open = false;
    while (q.next()) {
        if (!open) head();
        const bool newClient = !open || q.text(0) != client;
        if (newClient) {
            if (open)
                for (const char* l : {"</ccPort>", "</ecPort>", "</portfolio>"}) out.line(QLatin1String(l));
            client = q.text(0);
            out.line(QStringLiteral("<portfolio>"));
            out.line(element("firm", firm));
            out.line(element("acctId", shortCode ? q.text(1) : client));
            for (const char* l : {"<acctType>S</acctType>", "<isCust>1</isCust>", "<seg>N/A</seg>", "<isNew>1</isNew>",
                                  "<currency>INR</currency>", "<ledgerBal>0</ledgerBal>", "<ote>0.00</ote>",
                                  "<securities>0</securities>", "<ecPort>", "<ec>NSCCL</ec>"})
                out.line(QLatin1String(l));
        }
        if (newClient || q.text(2) != symbol) {
            if (!newClient) out.line(QStringLiteral("</ccPort>"));
            symbol = q.text(2);
            out.line(QStringLiteral("<ccPort>"));
            out.line(element("cc", symbol));
            for (const char* l : {"<r>1</r>", "<currency>INR</currency>", "<pss>0</pss>"}) out.line(QLatin1String(l));
        }
        open = true;
        // Futures (and the SLB contracts, stored as futures) are written as futures; only options
        // carry the option lines.
        const QString type = q.text(4);
        const bool future = type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("SLB"));
        out.line(QStringLiteral("<np>"));
        out.line(QStringLiteral("<exch>NSE</exch>"));
        out.line(element("pfCode", symbol));
        out.line(future ? QStringLiteral("<pfType>FUT</pfType>") : QStringLiteral("<pfType>OOP</pfType>"));
        out.line(element("pe", q.date(3).toString(QStringLiteral("yyyyMM"))));
        if (!future) {
            out.line(QStringLiteral("<undPe>000000</undPe>"));
            out.line(q.text(5).startsWith(QLatin1Char('C')) ? QStringLiteral("<o>C</o>") : QStringLiteral("<o>P</o>"));
            out.line(element("k", q.isNull(6) ? QString() : common::plainNumber(q.dec(6))));
        }
        out.line(element("net", common::plainNumber(q.dec(7))));
        out.line(QStringLiteral("</np>"));
        ++records;
        if (progress) progress(records);
    }
    if (open) {
        for (const char* l : {"</ccPort>", "</ecPort>", "</portfolio>"}) out.line(QLatin1String(l));
    } else {
        head();  // no position: still a well-formed file, the head and its end
    }
    out.line(QStringLiteral("</pointInTime>"));
    out.line(QStringLiteral("</posFile>"));
    out.commit();
    return records;
}

}  // namespace outside
