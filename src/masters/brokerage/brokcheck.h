#pragma once
// "Brokerage Check ": the clients a run found without brokerage, one a row (code, reason), shown
// modally by the run before it goes on.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

namespace Ui {
class brokcheck;
}

class brokcheck : public QDialog {
    Q_OBJECT
public:
    explicit brokcheck(const QList<QStringList>& rows, QWidget* parent = nullptr);
    ~brokcheck() override;

    // Shows the rows modally; returns ContFlag: true once "Continue" was pressed. "Continue" stays
    // disabled (a posting goes on through its "Ignore Brokerage Check"), so this gives false.
    static bool show(QWidget* parent, const QList<QStringList>& rows);

    bool ContFlag = false;

private:
    std::unique_ptr<Ui::brokcheck> ui_;
};
