/*
 * Turns the step texts built into the program into the list of records that stepTable hands out.
 * parse reads a text line by line, takes the leading words off with takeWord and lets the kind
 * letter decide how the rest is divided. The records keep the order of their lines, and a
 * malformed line throws std::logic_error instead of being passed over.
 */
#include "schema/installer/steps.h"

#include <QStringList>
#include <stdexcept>

namespace schema {

namespace {

// The step table, one record a line: "<step number> <kind> <arguments>" (steps.h lists the kinds);
// "@install", "@procedures" and "@dbupdation" start each run's records; "#" starts a comment.
const char kInstall[] =
#include "schema/installer/steps_install.inc"
    ;
const char kUpgrade[] =
#include "schema/installer/steps_upgrade.inc"
    ;
const char kDbUpdation[] =
#include "schema/installer/steps_dbupdation.inc"
    ;

// Splits off the first word of text (up to a blank) and returns it.
QString takeWord(QString& text) {
    text = text.trimmed();
    // Only a space ends a word; a tab between two words would leave them joined.
    const int blank = text.indexOf(QLatin1Char(' '));
    QString word = blank < 0 ? text : text.left(blank);
    text = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
    return word;
}

// Appends to out, so the order of the calls is the run order. Each text starts in the install
// phase until an "@" line changes it.
void parse(const char* source, std::vector<StepRecord>& out) {
    Phase phase = Phase::Install;
    const QStringList lines = QString::fromUtf8(source).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('@'))) {
            if (line == QLatin1String("@install")) phase = Phase::Install;
            else if (line == QLatin1String("@procedures")) phase = Phase::Procedures;
            else if (line == QLatin1String("@dbupdation")) phase = Phase::DbUpdation;
            else throw std::logic_error("unknown run in the step table: " + line.toStdString());
            continue;
        }
        StepRecord r;
        r.phase = phase;
        bool ok = false;
        // The number 0 is valid and means none set; a word that is no integer is refused below.
        r.number = takeWord(line).toInt(&ok);
        QString kind = takeWord(line);
        if (!ok || kind.isEmpty()) throw std::logic_error("bad step record: " + raw.toStdString());
        if (kind.startsWith(QLatin1Char('+'))) {
            r.grouped = true;
            kind = kind.mid(1);
        }
        r.kind = kind.at(0).toLatin1();
        switch (r.kind) {
        case 'T':
        case 'C':
        case 'K':
            r.name = takeWord(line);
            r.text = line;
            break;
        case 'A':
        case 'M': {
            r.name = takeWord(line);
            r.column = takeWord(line);
            // From "numeric(5) DEFAULT 0" the type is "numeric(5)" and the default "0"; the 9
            // added below is the length of " DEFAULT " with its blanks. The search is
            // case-sensitive.
            const int d = line.indexOf(QLatin1String(" DEFAULT "));
            r.text = d < 0 ? line : line.left(d);
            if (d >= 0) r.defaultSql = line.mid(d + 9).trimmed();
            break;
        }
        case 'N':
        case 'D':
            r.name = takeWord(line);
            r.column = takeWord(line);
            break;
        case 'I':
            r.name = takeWord(line);
            r.column = takeWord(line);
            r.text = line;
            break;
        case 'X':
        case 'F':
            r.name = takeWord(line);
            r.text = line;
            break;
        case 'S':
        case 'Q':
            r.text = line;
            break;
        default:
            throw std::logic_error("unknown step kind: " + raw.toStdString());
        }
        out.push_back(r);
    }
}

}  // namespace

const std::vector<StepRecord>& stepTable() {
    // Parsed once, on the first call. If parse throws, the table stays unset and the next call
    // tries again.
    static const std::vector<StepRecord> table = [] {
        std::vector<StepRecord> t;
        parse(kInstall, t);
        parse(kUpgrade, t);
        parse(kDbUpdation, t);
        return t;
    }();
    return table;
}

}  // namespace schema
