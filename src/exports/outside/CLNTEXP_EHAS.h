#pragma once
// "Client Profile Export for eHastakshar": the accounts opened within a date range, for the
// signing service. Opened modally from the client master.

#include <QWidget>
#include <memory>

namespace Ui {
class CLNTEXP_EHAS;
}

class CLNTEXP_EHAS : public QWidget {
    Q_OBJECT
public:
    explicit CLNTEXP_EHAS(QWidget* parent = nullptr);
    ~CLNTEXP_EHAS() override;
    static CLNTEXP_EHAS* open(QWidget* parent);

    // "Export(F12)".
    void Export();

private:
    std::unique_ptr<Ui::CLNTEXP_EHAS> ui_;
};
