#pragma once
// "Contracts Without Closing Rates": the contracts traded on a date and exchange that have no
// closing rate; the operator types their rates, and the caller (bill posting) goes on only when
// V_Continue is true after the modal window closed.
//
// The caller's steps: ContRateUpd& w = ContRateUpd::instance(); w.tdate = date (dd-mm-yyyy);
// w.setExchange(exchange); w.ShowList(); kit::showKeptModal(&w, parent); then read w.V_Continue.

#include <QDate>
#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;

namespace Ui {
class ContRateUpd;
}

class ContRateUpd : public QDialog {
    Q_OBJECT
public:
    explicit ContRateUpd(QWidget* parent = nullptr);
    ~ContRateUpd() override;

    // The program's window: its members outlive each showing.
    static ContRateUpd& instance();

    QString tdate;            // the date to list; Exit empties it
    bool V_Continue = false;  // true: the caller may go on

    // The exchange list; the first touch after the window closed loads the window again.
    QComboBox* Combo1();
    // Chooses the exchange (added to the list when the list does not offer it).
    void setExchange(const QString& exchange);

    void ShowList();
    void Save();
    void Exit();

protected:
    void done(int r) override;

private:
    void load();
    // ShowList's work.
    void list();
    struct Listed {
        QDate date;
        QString exchange;
        bool operator==(const Listed&) const = default;
    };
    Listed current() const;

    std::unique_ptr<Ui::ContRateUpd> ui_;
    bool loaded_ = false;
    std::optional<Listed> listed_;
};
