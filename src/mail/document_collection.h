#pragma once
// "Get Data" of the digital mail window without the window: the checks, the listing of the dated
// folder's documents of a client range, the copies into the upload folder and their record.

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace mailing {

// What the window's controls hand to Get Data and Proceed.
struct CollectionInput {
    QString digitalId;   // Combo2
    QString fileType;    // Combo3
    QString dateText;    // Text3, dd-mm-yyyy
    QString dataPath;    // Text1
    QString codeFrom;    // Text5
    QString codeTo;      // Text6
    QString segment;     // the segment code: "FO", "BSEFO", "CASH-NSE", "CASH-BSE"
};

// A check that failed: the message (title "Validate", warning icon) and the control that takes
// the focus.
struct FailedCheck {
    QString message;
    QString focus;  // object name
};

// The checks of Proceed (Digital Id, file type, date, data path), in order.
std::optional<FailedCheck> checkProceedInput(const CollectionInput& in);
// The checks of Get Data: those of Proceed, then the client range and the folder's name.
std::optional<FailedCheck> checkCollectionInput(const CollectionInput& in);

// <program folder>/<file type>/<segment>/<ddmmyyyy>.
QString uploadFolder(const QString& fileType, const QString& segment, const QDate& date);

// One grid row: code, name, date and time, source path, copy's path (or "Invalid File Name") and
// the mark ("X" for a name that fails, which Proceed passes over).
struct ListedFile {
    QString code;
    QString name;
    QString dateTime;
    QString sourcePath;
    QString uploadPath;
    QString mark;
    bool clientExists = false;
};

struct Collection {
    QList<ListedFile> files;
    int accepted = 0;  // listed files of a known client
    int rejected = 0;  // listed files of no known client (or with no client code)
    // "No. Of Rejected Files: n" and "No Of Accepted Files: n" on two lines.
    QString closingMessage() const;
};

struct CollectionHooks {
    std::function<void(int total)> started;        // the folder's file count
    std::function<void(int done)> advanced;        // after each file, listed or not
    std::function<void(int row)> copied;           // the grid row (from 1) of the last copy
};

// Runs Get Data after checkCollectionInput has passed. Each copy replaces a file of that name and
// gets a DIGITAL_UPLOAD row (committed at once). A name without a client code is listed as an
// invalid name and counted as rejected. Throws files::FileError when a copy fails, db::DbError on
// a database error; what was copied and recorded before stays.
Collection collectDocuments(const CollectionInput& in, const CollectionHooks& hooks = {});

}  // namespace mailing
