#pragma once
// A dump of pg_dump's custom format (archive versions 1.14 to 1.16), read into its table of
// contents and data blocks and written back: what a tampered file is made of. A test changes an
// entry's text (its definition, its schema, its kind) or the rows of an uncompressed dump, and
// writes a file that pg_restore reads as it reads any dump.

#include <QByteArray>
#include <QList>
#include <QString>

namespace archive {

struct Entry {
    int dumpId = 0;
    int hadDumper = 0;
    QByteArray tableoid, oid, tag, desc;
    int section = 0;
    QByteArray defn, dropStmt, copyStmt, nspace, tablespace, tableam;
    int relkind = 0;  // 1.16 and later
    QByteArray owner, withOids;
    QList<QByteArray> deps;
    int dataState = 0;  // 1 not set, 2 set, 3 no data
};

class CustomArchive {
public:
    // Throws std::runtime_error for a file that is not such a dump.
    explicit CustomArchive(const QString& path);
    void write(const QString& path) const;

    QList<Entry>& entries() { return entries_; }
    // The entry of that kind and tag; throws std::runtime_error when there is none.
    Entry& entry(const QByteArray& desc, const QByteArray& tag);
    // The rows of an entry's data block (an uncompressed dump's, as COPY reads them).
    QByteArray rows(int dumpId) const;
    void setRows(int dumpId, const QByteArray& rows);

private:
    struct Block {
        int type = 0;
        int dumpId = 0;
        QList<QByteArray> chunks;
    };
    QByteArray head_;  // everything before the table of contents' count, as read
    int vmin_ = 0, intSize_ = 4, offSize_ = 8, compression_ = 0;
    QList<Entry> entries_;
    QList<Block> blocks_;
};

}  // namespace archive
