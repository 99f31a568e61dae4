#pragma once
// What the schema helpers know of one owner's catalog: the tables and views with their columns,
// the indexes, the functions and the triggers. Names are asked for as the dictionary tests take
// them: the caller's text is compared upper-cased, exactly, so a lower-case name finds nothing.
//
// Until loadAll() each table is read the first time it is asked about (one statement), which suits
// a window that checks a column or two. After loadAll() every question is answered from memory;
// the helpers that change the schema say what they changed, and that is read again.

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace schema {

struct CatalogColumn {
    QString name;        // as the server stores it
    QString type;        // as the catalog formats it: "character varying(10)", "numeric(14,2)"
    bool notNull = false;
    QString defaultSql;  // empty when the column has no default
    bool generated = false;  // an identity or generated column
};

class Catalog {
public:
    Catalog(QSqlDatabase db, QString owner);

    // Reads everything of the owner (two statements) and answers from memory from then on.
    void loadAll();

    // A table (not a view) of that name.
    bool tableExists(const QString& table);
    // The column of a table or view; nothing when either is missing.
    std::optional<CatalogColumn> column(const QString& table, const QString& column);
    // The columns of a table or view in their order; empty when it is missing.
    std::vector<CatalogColumn> columns(const QString& table);
    bool indexExists(const QString& index);
    bool triggerExists(const QString& trigger);
    // A function of that name whose body is exactly this text.
    bool functionHasBody(const QString& function, const QString& body);

    // What a statement changed.
    void tableChanged(const QString& table);
    void indexAdded(const QString& index);
    void functionReplaced(const QString& function, const QString& body);
    // A statement that may have changed anything: everything is read again when next asked.
    void forgetAll();

private:
    struct Table {
        char kind = 'r';
        std::vector<CatalogColumn> columns;
    };
    // The tables read by one statement: all of the owner's, or the one named.
    QHash<QString, Table> readTables(const std::optional<QString>& only) const;
    std::optional<Table> readTable(const QString& stored) const;
    // The table as the server stores its name, reading it when it is not known yet.
    const Table* find(const QString& table);
    bool existsInSchema(const QString& sql, const QString& name, const QVariantList& more = {}) const;
    void refresh();

    QSqlDatabase db_;
    QString owner_;
    bool complete_ = false;
    bool reloadAll_ = false;
    QHash<QString, std::optional<Table>> tables_;  // stored name -> table; nullopt: known missing
    QSet<QString> indexes_, triggers_;
    QMultiHash<QString, QString> functions_;  // stored name -> body
};

}  // namespace schema
