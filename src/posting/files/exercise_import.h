#pragma once
// The exercise and assignment lines of a PS03 file as trades: for each line with an exercise and
// assignment value, an "AS" trade of the client and an "EX" trade of the clearing member, on the
// trade date of the file. The rows carry their own source mark, so a second import of the day
// replaces them and touches no other trade.

#include <QDate>
#include <QString>

#include "posting/files/file_frame.h"

namespace posting {

// The source mark of the rows this import writes.
inline const QString kExasSource = QStringLiteral("EXASIMP");

struct ExerciseRequest {
    QDate tradeDate;
    QString file;
    QString userId;           // whose data lock applies
    bool deleteOnly = false;  // "Delete For The Day": the day's rows of this import go, no file read
};

// Writes the day's pairs (or deletes them); returns the number of lines turned into pairs (or the
// rows deleted). Refuses a missing parameter row, a missing file, a locked or posted day, a line
// of another date or one that does not fit, and a file without exercise or assignment lines.
qint64 importExercises(const FileContext& ctx, const ExerciseRequest& r);

}  // namespace posting
