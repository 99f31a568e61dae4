/*
 * Loads a PostgreSQL custom-format dump whole into memory, lets a caller change its entries and
 * rows, and writes it out again. The constructor parses header, table of contents and data blocks
 * with Reader; write() puts the same fields back in the same order with Writer, so a change to one
 * side needs its match in the other. The header is kept byte for byte, and the sizes and version
 * read from it govern both directions. Block offsets are not kept but worked out anew, so replaced
 * rows may differ in length.
 */
#include "exports/restore/custom_archive.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

namespace archive {

namespace {

// The first is the kind byte that opens a block; the other two are values of an entry's state
// byte.
constexpr int kBlockData = 1;
constexpr int kOffsetSet = 2;
constexpr int kNoData = 3;

struct Reader {
    const QByteArray& bytes;
    qsizetype at = 0;
    int intSize = 4;

    int byte() {
        if (at >= bytes.size()) throw std::runtime_error("the dump ends early");
        // Through unsigned char, since a plain char may be signed and 0xff would then come back as
        // -1.
        return static_cast<unsigned char>(bytes[at++]);
    }
    // A sign byte, then the value's bytes, least significant first.
    qint64 integer() {
        const bool negative = byte() != 0;
        quint64 v = 0;
        for (int i = 0; i < intSize; ++i) v |= quint64(byte()) << (8 * i);
        return negative ? -qint64(v) : qint64(v);
    }
    // A length, then as many bytes; a length of -1 stands for no text at all.
    QByteArray text() {
        const qint64 n = integer();
        if (n < 0) return {};
        if (at + n > bytes.size()) throw std::runtime_error("the dump ends early");
        QByteArray out = bytes.mid(at, n);
        // Null and empty mean different things here: null ends a dependency list and is written
        // back as -1, while empty is written as length 0.
        if (out.isNull()) out = QByteArray("");
        at += n;
        return out;
    }
};

struct Writer {
    QByteArray out;
    int intSize = 4;

    void byte(int b) { out.append(char(b)); }
    // With intSize 4, -1 becomes the bytes 01 01 00 00 00: the sign first, then the magnitude.
    void integer(qint64 v) {
        byte(v < 0 ? 1 : 0);
        const quint64 a = v < 0 ? quint64(-v) : quint64(v);
        for (int i = 0; i < intSize; ++i) byte(int((a >> (8 * i)) & 0xff));
    }
    void text(const QByteArray& t) {
        if (t.isNull()) {
            integer(-1);
            return;
        }
        integer(t.size());
        out.append(t);
    }
};

}  // namespace

CustomArchive::CustomArchive(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("PGDMP") || bytes.size() < 11) throw std::runtime_error(path.toStdString() + " is no custom-format dump");
    // Starts after the five bytes of "PGDMP"; the size check above covers these and the six single
    // bytes read next.
    Reader r{bytes, 5};
    const int vmaj = r.byte();
    vmin_ = r.byte();
    r.byte();
    // The reader needs the dump's own integer width before its first integer() call.
    intSize_ = r.intSize = r.byte();
    offSize_ = r.byte();
    if (r.byte() != 1 || vmaj != 1 || vmin_ < 14 || vmin_ > 16) throw std::runtime_error(path.toStdString() + " is of an archive version this reader does not know");
    // The field is a single byte from minor version 15 on, but a full integer in 14.
    compression_ = vmin_ >= 15 ? r.byte() : int(r.integer());
    for (int i = 0; i < 7; ++i) r.integer();  // the time it was made
    r.text();                                  // the database
    r.text();                                  // the server's version
    r.text();                                  // pg_dump's version
    // Ends just before the entry count, which write() produces itself.
    head_ = bytes.left(r.at);
    const qint64 count = r.integer();
    for (qint64 i = 0; i < count; ++i) {
        Entry e;
        e.dumpId = int(r.integer());
        e.hadDumper = int(r.integer());
        e.tableoid = r.text();
        e.oid = r.text();
        e.tag = r.text();
        e.desc = r.text();
        e.section = int(r.integer());
        e.defn = r.text();
        e.dropStmt = r.text();
        e.copyStmt = r.text();
        e.nspace = r.text();
        e.tablespace = r.text();
        e.tableam = r.text();
        if (vmin_ >= 16) e.relkind = int(r.integer());
        e.owner = r.text();
        e.withOids = r.text();
        // The list has no count; a null text closes it.
        for (QByteArray dep = r.text(); !dep.isNull(); dep = r.text()) e.deps << dep;
        e.dataState = r.byte();
        for (int b = 0; b < offSize_; ++b) r.byte();  // where its block is: written afresh
        entries_ << e;
    }
    while (r.at < bytes.size()) {
        Block b;
        b.type = r.byte();
        if (b.type != kBlockData) throw std::runtime_error("the dump holds a block of a kind this reader does not know");
        b.dumpId = int(r.integer());
        // A chunk of length 0 ends the block.
        for (QByteArray chunk = r.text(); !chunk.isEmpty(); chunk = r.text()) b.chunks << chunk;
        blocks_ << b;
    }
}

// The first match wins. The reference points into the archive, so changes made through it show up
// in the next write().
Entry& CustomArchive::entry(const QByteArray& desc, const QByteArray& tag) {
    for (Entry& e : entries_)
        if (e.desc == desc && e.tag == tag) return e;
    throw std::runtime_error("the dump has no entry " + desc.toStdString() + " " + tag.toStdString());
}

QByteArray CustomArchive::rows(int dumpId) const {
    // Chunks are held as they stand in the file, so only uncompressed ones can be handed out as
    // rows.
    if (compression_ != 0) throw std::runtime_error("the dump's rows are compressed");
    for (const Block& b : blocks_)
        if (b.dumpId == dumpId) return b.chunks.join();
    throw std::runtime_error("the dump has no rows for that entry");
}

// Puts one chunk in place of all the entry's old ones; an entry without a block is refused, not
// given a new one.
void CustomArchive::setRows(int dumpId, const QByteArray& rows) {
    if (compression_ != 0) throw std::runtime_error("the dump's rows are compressed");
    for (Block& b : blocks_)
        if (b.dumpId == dumpId) {
            b.chunks = {rows};
            return;
        }
    throw std::runtime_error("the dump has no rows for that entry");
}

void CustomArchive::write(const QString& path) const {
    // The blocks first, to know where each one starts after the table of contents.
    Writer blocks{{}, intSize_};
    QHash<int, qint64> at;
    for (const Block& b : blocks_) {
        // Counted from the start of the block area, as the table's length is not known yet.
        at.insert(b.dumpId, blocks.out.size());
        blocks.byte(b.type);
        blocks.integer(b.dumpId);
        for (const QByteArray& c : b.chunks) blocks.text(c);
        blocks.integer(0);
    }
    Writer toc{{}, intSize_};
    toc.integer(entries_.size());
    QList<qsizetype> states;
    for (const Entry& e : entries_) {
        toc.integer(e.dumpId);
        toc.integer(e.hadDumper);
        for (const QByteArray* t : {&e.tableoid, &e.oid, &e.tag, &e.desc}) toc.text(*t);
        toc.integer(e.section);
        for (const QByteArray* t : {&e.defn, &e.dropStmt, &e.copyStmt, &e.nspace, &e.tablespace, &e.tableam}) toc.text(*t);
        if (vmin_ >= 16) toc.integer(e.relkind);
        toc.text(e.owner);
        toc.text(e.withOids);
        for (const QByteArray& d : e.deps) toc.text(d);
        // A default QByteArray is null, so this writes the -1 that ends the dependencies.
        toc.text({});
        states << toc.out.size();
        // Reserving the full width now fixes the table's length, so filling it in later moves
        // nothing.
        toc.out.append(QByteArray(1 + offSize_, char(0)));  // where its block is, once that is known
    }
    // Each entry's block, where it now is.
    const qint64 start = head_.size() + toc.out.size();
    for (int i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const bool has = at.contains(e.dumpId);
        // An entry that claimed an offset but has no block is marked as having no data; other
        // states stay as read.
        toc.out[states[i]] = char(has ? kOffsetSet : e.dataState == kOffsetSet ? kNoData : e.dataState);
        // With a 60-byte header, a 400-byte table and a block at 25, this is 485, stored as e5 01
        // and then zeros.
        const quint64 where = has ? quint64(start + at.value(e.dumpId)) : 0;
        for (int b = 0; b < offSize_; ++b) toc.out[states[i] + 1 + b] = char((where >> (8 * b)) & 0xff);
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write " + path.toStdString());
    f.write(head_ + toc.out + blocks.out);
}

}  // namespace archive
