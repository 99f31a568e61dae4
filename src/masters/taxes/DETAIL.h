#pragma once
// "Client Taxes Detail": before a posting, the clients of the trade date and exchange whose
// statutory charges are partly switched off; the operator continues the posting or stops it.

#include <QDialog>
#include <memory>

namespace Ui {
class DETAIL;
}

class DETAIL : public QDialog {
    Q_OBJECT
public:
    // The posting's trade date (dd-mm-yyyy), exchange (empty: NFO) and selective client.
    DETAIL(const QString& tradeDate, const QString& exchange, const QString& client, QWidget* parent = nullptr);
    ~DETAIL() override;

    // Shows the window modally; true when the posting goes on.
    static bool ask(QWidget* parent, const QString& tradeDate, const QString& exchange, const QString& client);

    // Rebuilds the list.
    void SHOWDATA();

    // True after "Continue"; false after "&Exit", Esc or closing the window.
    bool cont = false;

signals:
    void answered(bool cont);

private:
    std::unique_ptr<Ui::DETAIL> ui_;
    QString tradeDate_, exchange_, client_;
};
