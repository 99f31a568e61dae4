#include "schema/base/restore.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/db/db.h"
#include "schema/base/company.h"
#include "schema/base/run_locks.h"
#include "schema/base/schema_model.h"
#include "schema/installer/installer.h"
#include "schema/installer/steps.h"

namespace schema {

namespace {

const QString kPlain = QStringLiteral("[a-z_][a-z0-9_$]*");

bool isPlain(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^%1$").arg(kPlain));
    return re.match(name).hasMatch();
}

// A name as pg_dump writes it (quoted when it must be), unquoted; "" when it is not a plain one.
QString unquoted(const QString& written) {
    const QString name = written.startsWith(QLatin1Char('"')) && written.endsWith(QLatin1Char('"')) && written.size() > 2
                             ? written.mid(1, written.size() - 2)
                             : written;
    return isPlain(name) ? name : QString();
}
// A written name: plain, or quoted.
const QString kWritten = QStringLiteral("(\"[^\"]+\"|[a-z_][a-z0-9_$]*)");

// pg_restore, run as a child that the server's tool cannot outlive: it gets SIGKILL when the
// restore's process ends, however it ends. Its output comes through a pipe; its errors go to the
// restore's own. A list it reads (--use-list) is a file in memory, never one in a folder.
class RestoreTool {
public:
    RestoreTool(const QString& file, const QStringList& options, const QStringList& useList = {}) {
        int listFd = -1;
        QStringList args = options;
        if (!useList.isEmpty()) {
            listFd = memfd_create("restore-list", MFD_CLOEXEC);
            if (listFd < 0) throw std::runtime_error("no memory file for pg_restore's list");
            const QByteArray text = useList.join(QLatin1Char('\n')).toUtf8() + '\n';
            for (qsizetype done = 0; done < text.size();) {
                const ssize_t n = ::write(listFd, text.constData() + done, size_t(text.size() - done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ::close(listFd);
                    throw std::runtime_error("pg_restore's list could not be written");
                }
                done += n;
            }
            args << QStringLiteral("--use-list=/dev/fd/%1").arg(listFd);
        }
        args << QStringLiteral("--") << file;
        std::vector<QByteArray> held{QByteArrayLiteral("pg_restore")};
        for (const QString& a : args) held.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& a : held) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            if (listFd >= 0) ::close(listFd);
            throw std::runtime_error("no pipe for pg_restore");
        }
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // Only calls that are safe between fork and exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            dup2(out[1], STDOUT_FILENO);
            if (listFd >= 0) fcntl(listFd, F_SETFD, 0);
            execvp("pg_restore", argv.data());
            _exit(127);
        }
        ::close(out[1]);
        if (listFd >= 0) ::close(listFd);
        if (pid_ < 0) {
            ::close(out[0]);
            throw std::runtime_error("pg_restore could not be started");
        }
        fd_ = out[0];
    }
    ~RestoreTool() {
        if (fd_ >= 0) ::close(fd_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RestoreTool(const RestoreTool&) = delete;
    RestoreTool& operator=(const RestoreTool&) = delete;

    // Up to n bytes of its output; 0 at its end.
    qsizetype read(char* into, qsizetype n) {
        for (;;) {
            const ssize_t got = ::read(fd_, into, size_t(n));
            if (got >= 0) return got;
            if (errno != EINTR) throw std::runtime_error("pg_restore's output could not be read");
        }
    }
    // Waits for its end; true when it ended well.
    bool finished() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0)
            if (errno != EINTR) return false;
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // All of its output, once it has ended well; else throws, saying why.
    QByteArray all(const QString& failed) {
        QByteArray text;
        char buf[65536];
        for (qsizetype n; (n = read(buf, sizeof buf)) > 0;) text.append(buf, n);
        if (!finished()) throw RestoreRefused(failed);
        return text;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// pg_restore's output line by line, and a COPY's rows in chunks.
class Lines {
public:
    explicit Lines(RestoreTool& tool) : tool_(tool) {}

    // The next line without its newline; false at the end.
    bool next(QByteArray& line) {
        for (;;) {
            const qsizetype nl = buf_.indexOf('\n', pos_);
            if (nl >= 0) {
                line = buf_.mid(pos_, nl - pos_);
                pos_ = nl + 1;
                return true;
            }
            if (!more()) {
                if (pos_ >= buf_.size()) return false;
                line = buf_.mid(pos_);
                pos_ = buf_.size();
                return true;
            }
        }
    }
    // Rows up to the "\." line, about kCopyChunk bytes a call, appended whole to out. Returns true
    // once the "\." line was read; throws when the output ends before it.
    enum class Rows { More, Ended, Cut };
    Rows rows(QByteArray& out) {
        for (;;) {
            qsizetype start = pos_;
            for (;;) {
                const qsizetype nl = buf_.indexOf('\n', pos_);
                if (nl < 0) break;
                if (nl - pos_ == 2 && buf_[pos_] == '\\' && buf_[pos_ + 1] == '.') {
                    out.append(buf_.constData() + start, pos_ - start);
                    pos_ = nl + 1;
                    return Rows::Ended;
                }
                pos_ = nl + 1;
                if (out.size() + (pos_ - start) >= db::kCopyChunk) {
                    out.append(buf_.constData() + start, pos_ - start);
                    return Rows::More;
                }
            }
            out.append(buf_.constData() + start, pos_ - start);
            if (!more()) return Rows::Cut;
            if (out.size() >= db::kCopyChunk) return Rows::More;
        }
    }

private:
    bool more() {
        buf_.remove(0, pos_);
        pos_ = 0;
        const qsizetype had = buf_.size();
        buf_.resize(had + (1 << 18));
        const qsizetype n = tool_.read(buf_.data() + had, 1 << 18);
        buf_.resize(had + n);
        return n > 0;
    }
    RestoreTool& tool_;
    QByteArray buf_;
    qsizetype pos_ = 0;
};

// The kinds an honest backup holds, longest first where one begins another.
const char* const kKinds[] = {"TABLE DATA", "SEQUENCE SET", "SEQUENCE OWNED BY", "FK CONSTRAINT", "CHECK CONSTRAINT", "DEFAULT ACL",
                              "SEQUENCE",   "TABLE",        "DEFAULT",           "INDEX",         "CONSTRAINT",       "TRIGGER",
                              "FUNCTION",   "PROCEDURE",    "VIEW",              "COMMENT",       "ACL"};

// The lines pg_restore writes around what it takes from a file: its comments, its settings.
bool isToolsOwnLine(const QByteArray& line, const QString& key) {
    static const QRegularExpression setting(QStringLiteral("^SET [a-z_]+ = [^;]*;$"));
    if (line.isEmpty() || line.startsWith("--")) return true;
    const QString text = QString::fromUtf8(line);
    return text == QLatin1String("\\restrict ") + key || text == QLatin1String("\\unrestrict ") + key ||
           text == QLatin1String("SELECT pg_catalog.set_config('search_path', '', false);") || setting.match(text).hasMatch();
}

// "-- Name: t; Type: TABLE; Schema: s; Owner: o" as the entry it names: "t; Type: TABLE; Schema: s".
QString entryOf(const QByteArray& line) {
    static const QRegularExpression header(QStringLiteral("^-- (?:Data for )?Name: (.*?)(?:; Owner: .*)?$"));
    const QRegularExpressionMatch m = header.match(QString::fromUtf8(line));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString randomKey() {
    QString key;
    for (int i = 0; i < 4; ++i) key += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return key;
}

// The run's role: a login of the company that owns the schema, working as its owner role.
void workAsOwnerRole(const QSqlDatabase& c, const QString& owner) {
    const QString schemaName = owner.toLower();
    const QString me = db::scalar(c, QStringLiteral("SELECT session_user::text")).toString();
    if (db::exists(c, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = session_user AND rolsuper")))
        throw RestoreRefused(me + QStringLiteral(" is a superuser: connect as a login of the company, so that none of its code runs with a superuser's rights"));
    db::Query q(c, QStringLiteral("SELECT r.rolname, CASE WHEN r.rolsuper OR NOT pg_catalog.pg_has_role(session_user, r.oid, 'MEMBER') THEN 1 ELSE 0 END "
                                  "FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_roles r ON r.oid = n.nspowner WHERE n.nspname = ?"),
                {schemaName});
    if (!q.next())
        throw RestoreRefused(QStringLiteral("the database %1 has no schema %2")
                                 .arg(db::scalar(c, QStringLiteral("SELECT pg_catalog.current_database()")).toString(), schemaName));
    const QString holder = q.text(0);
    if (q.integer(1) != 0)
        throw RestoreRefused(QStringLiteral("%1 is no login of the company that owns the schema %2 (a member of its owner role %3)").arg(me, schemaName, holder));
    // Nor a login whose rights reach beyond the company, as the set-up refuses it.
    checkLoginReach(c, owner, me);
    db::execute(c, QStringLiteral("SET LOCAL ROLE %1").arg(db::quoteIdent(holder)));
}

// The rights of the schema's objects, each keyed, as the catalog holds them ("relation para",
// "column userfile.passwrd1", "routine s.f(integer)", "type s.t"); a new object's default rights
// where it has none of its own. %1 is the schema's number; %2 and %3 narrow the columns and types.
const char* const kRights = R"(
SELECT 'relation ' || c.relname AS key, CASE WHEN c.relkind = 'S' THEN 'SEQUENCE' ELSE 'TABLE' END AS kind,
       c.oid::pg_catalog.regclass::text AS name, NULL::text AS col, c.relowner AS owner,
       coalesce(c.relacl, pg_catalog.acldefault(CASE WHEN c.relkind = 'S' THEN 's' ELSE 'r' END::"char", c.relowner))::text[] AS acl
  FROM pg_catalog.pg_class c WHERE c.relnamespace = %1 AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
UNION ALL
SELECT 'column ' || c.relname || '.' || a.attname, 'TABLE', c.oid::pg_catalog.regclass::text, pg_catalog.quote_ident(a.attname), c.relowner,
       coalesce(a.attacl::text[], '{}')
  FROM pg_catalog.pg_class c JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid
 WHERE c.relnamespace = %1 AND a.attnum > 0 AND NOT a.attisdropped AND (%2)
UNION ALL
SELECT 'routine ' || p.oid::pg_catalog.regprocedure::text, 'ROUTINE', p.oid::pg_catalog.regprocedure::text, NULL, p.proowner,
       coalesce(p.proacl, pg_catalog.acldefault('f', p.proowner))::text[]
  FROM pg_catalog.pg_proc p WHERE p.pronamespace = %1
UNION ALL
SELECT 'type ' || t.oid::pg_catalog.regtype::text, 'TYPE', t.oid::pg_catalog.regtype::text, NULL, t.typowner,
       coalesce(t.typacl, pg_catalog.acldefault('T', t.typowner))::text[]
  FROM pg_catalog.pg_type t WHERE t.typnamespace = %1 AND (%3))";

QString rightsOf(const QString& schemaOid, const QString& columns, const QString& types) {
    return QString::fromLatin1(kRights).arg(schemaOid, columns, types);
}

// Every object gets the rights it had before the restore (a new one, its own), less those the
// set-up does not give: only its owner's, its company's roles', the query role's SELECT on a table
// and PUBLIC's USAGE of a type stay.
const char* const kSettleRights = R"(DO $settle$
DECLARE
  saved jsonb := pg_catalog.current_setting('velmora.restore_rights')::jsonb;
  o oid := (SELECT n.nspowner FROM pg_catalog.pg_namespace n WHERE n.oid = %1);
  q oid := pg_catalog.to_regrole(pg_catalog.pg_get_userbyid((SELECT n.nspowner FROM pg_catalog.pg_namespace n WHERE n.oid = %1)) || '_query');
  r record;
  g record;
  want text[];
  have text[];
BEGIN
  FOR r IN SELECT * FROM (%2) x LOOP
    want := ARRAY(SELECT pg_catalog.concat_ws(' ', a.grantee, r.owner, a.privilege_type, a.is_grantable AND a.grantee = r.owner)
                    FROM pg_catalog.aclexplode((CASE WHEN saved ? r.key THEN ARRAY(SELECT pg_catalog.jsonb_array_elements_text(saved->r.key))
                                                     ELSE r.acl END)::pg_catalog.aclitem[]) a
                   WHERE a.grantee = r.owner OR CASE WHEN a.grantee = 0 THEN r.kind = 'TYPE' AND a.privilege_type = 'USAGE'
                                                     WHEN a.grantee = q THEN r.kind = 'TABLE' AND a.privilege_type = 'SELECT'
                                                     ELSE coalesce(pg_catalog.pg_has_role(a.grantee, o, 'MEMBER'), false) END
                   ORDER BY 1);
    have := ARRAY(SELECT pg_catalog.concat_ws(' ', a.grantee, a.grantor, a.privilege_type, a.is_grantable)
                    FROM pg_catalog.aclexplode(r.acl::pg_catalog.aclitem[]) a ORDER BY 1);
    CONTINUE WHEN want = have;
    FOR g IN SELECT DISTINCT a.grantee FROM pg_catalog.aclexplode(r.acl::pg_catalog.aclitem[]) a LOOP
      EXECUTE pg_catalog.format('REVOKE ALL%s ON %s %s FROM %s CASCADE', CASE WHEN r.col IS NULL THEN '' ELSE ' (' || r.col || ')' END,
                                r.kind, r.name, CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE g.grantee::pg_catalog.regrole::text END);
    END LOOP;
    FOR g IN SELECT pg_catalog.split_part(w, ' ', 1)::oid AS grantee, pg_catalog.split_part(w, ' ', 3) AS privilege,
                    pg_catalog.split_part(w, ' ', 4)::boolean AS grantable FROM pg_catalog.unnest(want) w LOOP
      EXECUTE pg_catalog.format('GRANT %s%s ON %s %s TO %s%s', g.privilege, CASE WHEN r.col IS NULL THEN '' ELSE ' (' || r.col || ')' END,
                                r.kind, r.name, CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE g.grantee::pg_catalog.regrole::text END,
                                CASE WHEN g.grantable THEN ' WITH GRANT OPTION' ELSE '' END);
    END LOOP;
  END LOOP;
END
$settle$)";

QString savedRights(const QSqlDatabase& c, const QString& schemaOid) {
    return db::scalar(c, QStringLiteral("SELECT coalesce(pg_catalog.json_object_agg(x.key, x.acl), '{}')::text FROM (%1) x")
                             .arg(rightsOf(schemaOid, QStringLiteral("a.attacl IS NOT NULL"), QStringLiteral("t.typacl IS NOT NULL"))))
        .toString();
}

void settleRights(const QSqlDatabase& c, const QString& schemaOid, const QString& saved) {
    db::execute(c, QStringLiteral("SELECT pg_catalog.set_config('velmora.restore_rights', ?, true)"), {saved});
    const QString columns = QStringLiteral("a.attacl IS NOT NULL OR pg_catalog.current_setting('velmora.restore_rights')::jsonb ? "
                                           "('column ' || c.relname || '.' || a.attname)");
    const QString types = QStringLiteral("t.typacl IS NOT NULL OR pg_catalog.current_setting('velmora.restore_rights')::jsonb ? "
                                         "('type ' || t.oid::pg_catalog.regtype::text)");
    db::execute(c, QString::fromLatin1(kSettleRights).arg(schemaOid, rightsOf(schemaOid, columns, types)));
}

// Whether one of the installer's steps drops the column of the table (an earlier edition's).
bool droppedByInstaller(const QString& table, const QString& column) {
    for (const StepRecord& r : stepTable())
        if (r.kind == 'D' && r.name.compare(table, Qt::CaseInsensitive) == 0 && r.column.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A table made plain, of the columns given: names and types only.
void makePlainTable(const QSqlDatabase& c, const QString& schemaName, const QString& table, const QList<PlainColumn>& columns) {
    QStringList defs;
    for (const PlainColumn& p : columns) defs << db::quoteIdent(p.name) + QLatin1Char(' ') + p.type;
    db::execute(c, QStringLiteral("CREATE TABLE %1 (%2)").arg(db::qualified(schemaName, table), defs.join(QStringLiteral(", "))));
}

struct SequenceValue {
    QString name;
    QString value;
    bool called = false;
};

// The file's rows and sequence values, from one run of pg_restore --data-only, read strictly:
// each COPY is the one its entry's header names, its rows go to a COPY of the restore's own into
// the table made for them, and nothing else but pg_restore's own lines stands between entries.
class DataLoader {
public:
    DataLoader(const QSqlDatabase& c, const QString& schemaName, const QString& file, const BackupContents& toc, const SchemaModel& made,
               const QHash<QString, QList<PlainColumn>>& plain, const QString& key)
        : c_(c), s_(schemaName), file_(file), toc_(toc), made_(made), plain_(plain), key_(key) {}

    QList<SequenceValue> load() {
        RestoreTool tool(file_, {QStringLiteral("--data-only"), QStringLiteral("--restrict-key=") + key_, QStringLiteral("--file=-")}, toc_.dataLines);
        Lines lines(tool);
        QByteArray line;
        while (lines.next(line)) {
            if (line.startsWith("-- ")) {
                const QString e = entryOf(line);
                if (!e.isEmpty()) entry_ = e;
                continue;
            }
            if (isToolsOwnLine(line, key_)) continue;
            const QString text = QString::fromUtf8(line);
            if (text.startsWith(QLatin1String("COPY ")) && entry_.contains(QLatin1String("; Type: TABLE DATA;"))) {
                copy(text, lines);
                continue;
            }
            if (text.startsWith(QLatin1String("SELECT pg_catalog.setval(")) && entry_.contains(QLatin1String("; Type: SEQUENCE SET;"))) {
                sequence(text);
                continue;
            }
            refuse(QStringLiteral("more than rows of the tables of the schema %1 among the rows of its tables").arg(s_), text);
        }
        if (!tool.finished()) throw RestoreRefused(file_ + QStringLiteral(" could not be read to its end"));
        for (const QString& t : toc_.rows)
            if (!copied_.contains(t))
                throw RestoreRefused(QStringLiteral("%1 holds no rows for its entry of the table \"%2\", so nothing was run").arg(file_, t));
        return values_;
    }
    const QSet<QString>& made() const { return copied_; }
    qint64 rows() const { return rows_; }
    // Whether a table the set-up makes came with other columns than it makes (an earlier edition's).
    bool earlierColumns() const { return earlier_; }

private:
    [[noreturn]] void refuse(const QString& why, const QString& line) const {
        throw RestoreRefused(QStringLiteral("%1 holds %2%3, so nothing was run: %4")
                                 .arg(file_, why, entry_.isEmpty() ? QString() : QStringLiteral(" (its entry %1)").arg(entry_), line));
    }

    // "s.t" as pg_dump writes it, its table kept; "" when it is not of the schema or not plain.
    QString ofSchema(const QString& schemaWritten, const QString& nameWritten) const {
        return unquoted(schemaWritten) == s_ ? unquoted(nameWritten) : QString();
    }

    void copy(const QString& text, Lines& lines) {
        static const QRegularExpression header(QStringLiteral("^COPY %1\\.%1(?: \\((.*)\\))? FROM stdin;$").arg(kWritten));
        const QRegularExpressionMatch m = header.match(text);
        if (!m.hasMatch()) refuse(QStringLiteral("rows that are not copied as rows are"), text);
        const QString table = ofSchema(m.captured(1), m.captured(2));
        if (table.isEmpty()) refuse(QStringLiteral("rows of a table of another schema than %1").arg(s_), text);
        if (entry_ != table + QLatin1String("; Type: TABLE DATA; Schema: ") + s_ || !toc_.rows.contains(table))
            refuse(QStringLiteral("rows of a table that its table of contents does not name"), text);
        if (copied_.contains(table)) refuse(QStringLiteral("the rows of a table twice"), text);
        QStringList columns;
        if (m.capturedLength(3) > 0) {
            for (const QString& written : m.captured(3).split(QStringLiteral(", "))) {
                const QString c = unquoted(written);
                if (c.isEmpty() || columns.contains(c))
                    refuse(QStringLiteral("rows of the table %1 under a list of columns that is not one").arg(table), text);
                columns << c;
            }
        }
        makeTable(table, columns, text);
        const QString target = s_ + QLatin1Char('.') + table;
        bool cut = false;
        rows_ += db::copyInText(c_, target, columns, [&](QByteArray& out) {
            const Lines::Rows r = lines.rows(out);
            cut = r == Lines::Rows::Cut;
            return r == Lines::Rows::More;
        });
        if (cut) throw RestoreRefused(QStringLiteral("%1 holds the rows of the table %2 cut short, so nothing was run").arg(file_, table));
        copied_.insert(table);
    }

    // The table the rows go to, plain: one the set-up makes, of its columns' types in the order of
    // the file's (its keys, indexes and the rest come after the rows); another as the file's
    // definition names its columns.
    void makeTable(const QString& table, QStringList& columns, const QString& line) {
        QList<PlainColumn> defs;
        if (made_.hasTable(table)) {
            if (columns.isEmpty()) columns = made_.columnsOf(table);
            for (const QString& c : columns) {
                QString type = made_.columnType(table, c);
                // A column of an earlier edition that the installer drops, as on an upgrade.
                if (type.isEmpty() && droppedByInstaller(table, c)) type = QStringLiteral("text");
                if (type.isEmpty())
                    refuse(QStringLiteral("rows of the column %1 of table %2, which the set-up does not make").arg(c, table), line);
                defs.append({c, type});
            }
            if (columns.size() != made_.columnsOf(table).size()) earlier_ = true;
            db::execute(c_, QStringLiteral("DROP TABLE %1 CASCADE").arg(db::qualified(s_, table)));
        } else {
            defs = plain_.value(table);
            QStringList known;
            for (const PlainColumn& p : defs) known << p.name;
            if (columns.isEmpty()) columns = known;
            for (const QString& c : columns)
                if (!known.contains(c)) refuse(QStringLiteral("rows of the column %1 of table %2, which its definition does not hold").arg(c, table), line);
        }
        makePlainTable(c_, s_, table, defs);
    }

    void sequence(const QString& text) {
        static const QRegularExpression setval(
            QStringLiteral("^SELECT pg_catalog\\.setval\\('%1\\.%1', (-?[0-9]{1,19}), (true|false)\\);$").arg(kWritten));
        const QRegularExpressionMatch m = setval.match(text);
        const QString name = m.hasMatch() ? ofSchema(m.captured(1), m.captured(2)) : QString();
        if (name.isEmpty() || entry_ != name + QLatin1String("; Type: SEQUENCE SET; Schema: ") + s_ || !toc_.sequences.contains(name) ||
            seen_.contains(name))
            refuse(QStringLiteral("a sequence's value that is not one"), text);
        seen_.insert(name);
        values_.append({name, m.captured(3), m.captured(4) == QLatin1String("true")});
    }

    const QSqlDatabase& c_;
    QString s_, file_;
    const BackupContents& toc_;
    const SchemaModel& made_;
    const QHash<QString, QList<PlainColumn>>& plain_;
    QString key_;
    QString entry_;
    QSet<QString> copied_, seen_;
    QList<SequenceValue> values_;
    qint64 rows_ = 0;
    bool earlier_ = false;
};

}  // namespace

BackupContents readBackupList(const QByteArray& list, const QString& s, const QString& file) {
    static const QRegularExpression entryLine(QStringLiteral("^[0-9]+; [0-9]+ [0-9]+ (.*)$"));
    BackupContents toc;
    bool whole = false;
    for (const QByteArray& raw : list.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        const auto refuse = [&](const QString& why) {
            throw RestoreRefused(QStringLiteral("%1 holds %2, so nothing was run: %3").arg(file, why, line));
        };
        const QRegularExpressionMatch m = entryLine.match(line);
        if (!m.hasMatch()) refuse(QStringLiteral("a line in its table of contents that is no entry"));
        const QString rest = m.captured(1);
        if (rest == QLatin1String("SCHEMA - ") + s || rest.startsWith(QLatin1String("SCHEMA - ") + s + QLatin1Char(' '))) {
            whole = true;
            continue;
        }
        if (rest.startsWith(QLatin1String("SCHEMA "))) refuse(QStringLiteral("an entry of another schema than ") + s);
        QString desc;
        for (const char* k : kKinds)
            if (rest.startsWith(QLatin1String(k) + QLatin1Char(' '))) {
                desc = QLatin1String(k);
                break;
            }
        if (desc.isEmpty()) refuse(QStringLiteral("an entry of a kind that no backup of a company holds"));
        const QString after = rest.mid(desc.size() + 1);
        // The schema's own comment and rights stay as the set-up made them.
        if ((desc == QLatin1String("ACL") || desc == QLatin1String("COMMENT")) &&
            (after == QLatin1String("- SCHEMA ") + s || after.startsWith(QLatin1String("- SCHEMA ") + s + QLatin1Char(' '))))
            continue;
        if (after.section(QLatin1Char(' '), 0, 0) != s) refuse(QStringLiteral("an entry of another schema than ") + s);
        const bool table = desc == QLatin1String("TABLE"), rows = desc == QLatin1String("TABLE DATA"), value = desc == QLatin1String("SEQUENCE SET");
        if (!table && !rows && !value) continue;
        // "<schema> <name> <owner>"
        const QStringList words = after.split(QLatin1Char(' '));
        const QString name = words.size() == 3 ? words[1] : QString();
        if (!isPlain(name)) refuse(value ? QStringLiteral("a sequence whose name is not a plain name") : QStringLiteral("a table whose name is not a plain name"));
        if (table) {
            if (toc.tables.contains(name)) refuse(QStringLiteral("the definition of a table twice"));
            toc.tables << name;
            toc.tableLines << line;
        } else {
            QSet<QString>& into = rows ? toc.rows : toc.sequences;
            if (into.contains(name)) refuse(rows ? QStringLiteral("the rows of a table twice") : QStringLiteral("the value of a sequence twice"));
            into.insert(name);
            toc.dataLines << line;
        }
    }
    if (!whole) throw RestoreRefused(QStringLiteral("%1 is no backup of the whole schema %2").arg(file, s));
    if (toc.tables.isEmpty()) throw RestoreRefused(QStringLiteral("%1 holds nothing of the schema %2").arg(file, s));
    for (const QString& t : toc.rows)
        if (!toc.tables.contains(t))
            throw RestoreRefused(QStringLiteral("%1 holds rows of a table whose definition it does not hold, so nothing was run: %2").arg(file, t));
    return toc;
}

QHash<QString, QList<PlainColumn>> readPlainTables(const QByteArray& definitions, const QString& s, const QStringList& wanted,
                                                   const QString& file, const QString& key) {
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE %1\\.%1 \\($").arg(kWritten));
    static const QRegularExpression column(QStringLiteral(
        "^    %1 ((?:smallint|integer|bigint|numeric|real|double precision|text|character varying|character|bytea|boolean|date|time|"
        "timestamp|interval)(?:\\([0-9]+(?:,[0-9]+)?\\))?(?: with(?:out)? time zone)?(?:\\[\\])?)(?:[ ,].*)?$")
                                                  .arg(kWritten));
    QHash<QString, QList<PlainColumn>> tables;
    QString entry, table;
    bool busy = false;
    for (const QByteArray& raw : definitions.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const auto refuse = [&](const QString& why) {
            throw RestoreRefused(QStringLiteral("%1 holds %2%3, so nothing was run: %4")
                                     .arg(file, why, entry.isEmpty() ? QString() : QStringLiteral(" (its entry %1)").arg(entry), line));
        };
        if (busy) {
            if (line == QLatin1String(");")) {
                busy = false;
                continue;
            }
            // A table constraint is no column: not taken, never run.
            if (line.startsWith(QLatin1String("    CONSTRAINT "))) continue;
            const QRegularExpressionMatch m = column.match(line);
            const QString name = m.hasMatch() ? unquoted(m.captured(1)) : QString();
            if (name.isEmpty()) refuse(QStringLiteral("a column that is not a plain name of a plain type in the table ") + table);
            tables[table].append({name, m.captured(2)});
            continue;
        }
        if (line.startsWith(QLatin1String("-- "))) {
            const QString e = entryOf(raw);
            if (!e.isEmpty()) entry = e;
            continue;
        }
        if (isToolsOwnLine(raw, key)) continue;
        const QRegularExpressionMatch m = create.match(line);
        if (!m.hasMatch()) refuse(QStringLiteral("more than tables of the schema %1 in the definitions of its tables").arg(s));
        if (unquoted(m.captured(1)) != s) refuse(QStringLiteral("a table of another schema than ") + s);
        table = unquoted(m.captured(2));
        if (!wanted.contains(table) || !entry.startsWith(table + QLatin1String("; Type: TABLE; ")))
            refuse(QStringLiteral("a table that its table of contents does not name"));
        if (tables.contains(table)) refuse(QStringLiteral("the definition of a table twice"));
        tables[table];
        busy = true;
    }
    if (busy) throw RestoreRefused(QStringLiteral("%1 holds the definition of the table %2 cut short, so nothing was run").arg(file, table));
    for (const QString& w : wanted)
        if (tables.value(w).isEmpty()) throw RestoreRefused(QStringLiteral("%1 holds no definition with columns of its table %2, so nothing was run").arg(file, w));
    return tables;
}

Restored restoreCompany(const QSqlDatabase& c, const QString& owner, const QString& file, QTextStream& err) {
    const QString s = owner.toLower();
    const QString key = randomKey();
    const BackupContents toc = readBackupList(RestoreTool(file, {QStringLiteral("--list")}).all(file + QStringLiteral(" is not a dump of pg_dump's custom format")), s, file);

    db::Transaction tx(c);
    workAsOwnerRole(c, owner);
    // No set-up nor another restore of the database changes the catalogue meanwhile.
    lockCatalogue(c, owner);
    const QString schemaOid = db::scalar(c, QStringLiteral("SELECT oid::int8 FROM pg_catalog.pg_namespace WHERE nspname = ?"), {s}).toString();
    const QString rights = savedRights(c, schemaOid);

    // The schema as the set-up makes it, read back: what the file's tables and columns are checked against.
    dropSchemaObjects(c, owner);
    makeSchemaObjects(c, owner);
    const SchemaModel made = readSchemaModel(c, owner);
    QStringList setUpTables;
    for (db::Query q(c, QStringLiteral("SELECT relname::text FROM pg_catalog.pg_class WHERE relnamespace = %1 AND relkind IN ('r', 'p') ORDER BY 1").arg(schemaOid));
         q.next();)
        setUpTables << q.text(0);

    QStringList others, otherLines;
    for (qsizetype i = 0; i < toc.tables.size(); ++i)
        if (!made.hasTable(toc.tables[i])) {
            others << toc.tables[i];
            otherLines << toc.tableLines[i];
        }
    QHash<QString, QList<PlainColumn>> plain;
    if (!others.isEmpty()) {
        RestoreTool tool(file,
                         {QStringLiteral("--schema-only"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--no-tablespaces"),
                          QStringLiteral("--no-comments"), QStringLiteral("--restrict-key=") + key, QStringLiteral("--file=-")},
                         otherLines);
        plain = readPlainTables(tool.all(file + QStringLiteral(" could not be read to its end")), s, others, file, key);
    }
    DataLoader loader(c, s, file, toc, made, plain, key);
    const QList<SequenceValue> values = toc.dataLines.isEmpty() ? QList<SequenceValue>{} : loader.load();
    // A table the set-up does not make whose rows the file does not hold is made empty.
    for (const QString& t : others) {
        if (loader.made().contains(t)) continue;
        makePlainTable(c, s, t, plain.value(t));
    }

    // An earlier edition's backup in a database that holds the registry its edition shared
    // (system.DBMAST): the company's own registry is the copy of it that the set-up makes, which
    // it makes only where the company has none, letting the company read the shared one. Made
    // empty here, it would never be.
    const bool registryToCopy =
        !toc.tables.contains(QStringLiteral("dbmast")) &&
        db::exists(c, QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                     "WHERE n.nspname = 'system' AND c.relname = 'dbmast' AND c.relkind = 'r'"));
    // The set-up's tables that the file does not hold (a backup of an earlier edition) are the
    // installer's to make, as on an upgrade: some start as a copy of another table's rows.
    QStringList missing;
    for (const QString& t : setUpTables)
        if (!toc.tables.contains(t) && !(registryToCopy && t == QLatin1String("dbmast"))) missing << db::qualified(s, t);
    if (!missing.isEmpty()) db::execute(c, QStringLiteral("DROP TABLE %1 CASCADE").arg(missing.join(QStringLiteral(", "))));

    // An earlier edition's tables brought up to date by the installer, as on an upgrade; a backup
    // of this edition holds every table and column the set-up makes, and its rows stay as they
    // are (the installer's data fixes would change rows the program wrote in another shape).
    if (!missing.isEmpty() || registryToCopy || loader.earlierColumns()) {
        const int failed = runInstallerNonInteractive(c, owner, err);
        err.flush();
        if (failed != 0) throw RestoreRefused(QStringLiteral("%1 installer step(s) failed on %2").arg(failed).arg(owner));
    }
    // Everything else of the schema made as the set-up makes it.
    dropWhatTheSetUpDoesNotMake(c, owner, made);
    makeWhatIsMissing(c, owner, made);
    for (const SequenceValue& v : values) {
        const QString sequence = db::qualified(s, v.name);
        if (!db::exists(c, QStringLiteral("SELECT 1 FROM pg_catalog.pg_class WHERE oid = pg_catalog.to_regclass(?) AND relkind = 'S'"), {sequence})) continue;
        db::execute(c, QStringLiteral("SELECT pg_catalog.setval(?::pg_catalog.regclass, ?::int8, ?)"), {sequence, v.value, v.called});
    }
    if (registryToCopy) db::execute(c, QStringLiteral("DROP TABLE %1").arg(db::qualified(s, QStringLiteral("dbmast"))));
    settleRights(c, schemaOid, rights);
    const int tables =
        db::scalar(c, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class WHERE relnamespace = %1 AND relkind IN ('r', 'p')").arg(schemaOid)).toInt();
    tx.commit();
    return {tables, loader.rows(), registryToCopy};
}

int restoreCommand(const QString& owner, const QString& file, QTextStream& out, QTextStream& err) {
    const auto fail = [&](const QString& why) {
        err << "restore-company: " << why << "\n";
        err.flush();
        return 1;
    };
    static const QRegularExpression ownerName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!ownerName.match(owner).hasMatch()) return fail(owner + QStringLiteral(" is not a company's owner name (letters, digits, _ and $ not first)"));
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) return fail(file + QStringLiteral(" is not a readable file"));
    const QString s = owner.toLower();
    try {
        const QSqlDatabase c = db::openConnection(QStringLiteral("restore"), db::ConnectParams{});
        catalogFirst(c);
        const Restored done = restoreCompany(c, owner, file, err);
        out << "Restored the schema " << s << " from " << file << ": " << done.tables << " tables, " << done.rows << " rows.\n";
        if (done.registryToCopy)
            out << "Run scripts/new-company " << owner << " now: it makes the company's registry of segment databases, "
                << "a copy of the one its edition shared (system.DBMAST).\n";
        out.flush();
        return 0;
    } catch (const db::DbError& e) {
        if (e.lost() == db::DbError::Lost::AtCommit)
            return fail(QStringLiteral("the connection was lost as the restore committed: check the schema ") + s);
        fail(e.serverText());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
    return fail(QStringLiteral("nothing was changed: the schema %1 is as it was").arg(s));
}

}  // namespace schema
