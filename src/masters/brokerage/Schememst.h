#pragma once
// "Scheme Master": the brokerage and charge schemes a client is on, per period.

#include <QDialog>
#include <memory>

namespace Ui {
class Schememst;
}

class Schememst : public QDialog {
    Q_OBJECT
public:
    explicit Schememst(QWidget* parent = nullptr, const QString& client = {});
    ~Schememst() override;

    // Modal, on the client master's client.
    static void open(QWidget* parent, const QString& client);

    void SHOWDATA();
    void LoadPeriods();
    void Save();
    void NewSlab();
    void Delete();

private:
    void clientLeft();

    std::unique_ptr<Ui::Schememst> ui_;
};
