#pragma once
// "Contract Specification": finds a contract by instrument type, symbol and expiry, keeps its
// B and R codes, and deletes the contracts of a symbol and expiry.

#include <QWidget>
#include <memory>

namespace Ui {
class contspec;
}

class contspec : public QWidget {
    Q_OBJECT
public:
    explicit contspec(QWidget* parent = nullptr);
    ~contspec() override;

    // Opens the window modeless, one at a time.
    static contspec* open(QWidget* parent);

    QString conttype;  // the "Index Type" at the moment "Instrument Help" was pressed

    void getcontdata(const QString& symbol, const QString& expiry);
    void InstrumentHelp();
    void ExpiryLeft();
    void Save();
    void Delete();
    void Refresh();

private:
    std::unique_ptr<Ui::contspec> ui_;
};
