#pragma once
// The company/year list: the companies and years of dblist.dbl; choosing one connects the session,
// brings the schema up to what a session needs, reads the company row and opens the login.

#include <QWidget>
#include <memory>
#include <vector>

#include "app/connection.h"

namespace Ui {
class DbList;
}

class Main;

class DbList : public QWidget {
    Q_OBJECT
public:
    explicit DbList(Main* main);
    ~DbList() override;

    // Connects with the credential set of the attempt counter, for the current row, then opens
    // the login; failures are shown.
    void LoginCode(int attempt);
    // A choice on the grid: acts only when column 1 (the marked one) is the current column.
    void choose();

    // Writes the last bill deletion into the main window's panel 4. Throws db::DbError.
    static void status();

    int attemptCounter() const { return attempt_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void load();
    // After connecting: the schema steps, the status timer and the company row.
    void startSession();

    std::unique_ptr<Ui::DbList> ui_;
    Main* main_;
    std::vector<app::DbListRow> rows_;
    int attempt_ = 1;
};
